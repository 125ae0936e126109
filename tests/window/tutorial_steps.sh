# Tutorial steps of the window test (sourced by window_test.sh, on the title screen).

# Title -> menu -> Tutorial: the screenshots load, then page 1's dark line on the room.
click 320 240
expect_text "menu before the tutorial" tutorial-menu 400x20+40+350 5
click 100 60
expect_region "tutorial page 1 shows the room" tutorial-1 "$ROOT/media/wasitu.jpg" 600x300+20+140 10
dark=$(convert "$OUT/tutorial-1.png" -crop 300x20+20+88 +repage -colorspace gray -threshold 20% -negate \
    -format "%[fx:mean*w*h]" info:)
if awk "BEGIN{exit !($dark > 100)}"; then pass "page 1's line is dark ($dark pixels)"; else fail "page 1's line is dark ($dark pixels)"; fi

# Seven clicks to page 8: the secret-entry screenshot at (20, 30), framed by the room.
for _ in 1 2 3 4 5 6 7; do
    sleep 0.3
    click 320 240
done
convert "$ROOT/media/wasitu.jpg" "$ROOT/media/キャプチャ5.png" -geometry +20+30 -composite "$OUT/page-8-expect.png"
expect_region "tutorial page 8 shows the secret-entry screenshot at (20, 30)" tutorial-8 "$OUT/page-8-expect.png" \
    376x283+20+30 3
check_text "tutorial page 8 shows Tomine's lines on the bar" tutorial-8 400x20+40+380

key Escape
expect_region "Escape in the tutorial returns to the title" tutorial-title "$ROOT/media/title4.png" 640x480+0+0 10
