# Black-frame steps of the window test (sourced by window_test.sh, on the
# title screen): an Easy VS match played with keys while the window is
# captured every few milliseconds through several turns (the call, its
# answer, the CPU's turn, the next turn). No capture may be mostly black:
# nothing in these screens is black on purpose.

key Return
expect_text "menu for the black-frame match" frames-menu 400x20+40+350 5
key 3
# The menu's own instructions lie where the difficulty prompt does and
# stay up while the choice sound plays: wait for the backdrop first.
expect_region "the backdrop is up after the menu" frames-difficulty-backdrop "$ROOT/media/back.png" 100x100+500+350 15
expect_text "difficulty screen for the black-frame match" frames-difficulty 300x20+40+360 10
key 2
expect_text "secret entry for the black-frame match" frames-secret 300x18+40+220 5
for digit in 1 2 3; do key "$digit"; sleep 0.15; done
sleep 1.2

$XWIN frames Keldrum 9 0.9 "$OUT/frames-dark.ppm" >"$OUT/frames.txt" &
WATCH_PID=$!
sleep 0.3
for call in "4 5 6" "7 8 9" "5 0 4"; do
    for digit in $call; do key "$digit"; sleep 0.12; done
    sleep 2.6
done
wait "$WATCH_PID"
# On a busy machine the last answer may come after the capture: the keys are
# kept, so wait for its row rather than a fixed time.
expect_text "the three calls were played during the capture" frames-after 70x16+400+90 10
read -r FRAMES < "$OUT/frames.txt"
dark=$(echo "$FRAMES" | sed -n 's/.*dark=\([0-9]*\).*/\1/p')
count=$(echo "$FRAMES" | sed -n 's/frames=\([0-9]*\).*/\1/p')
if [ -n "$count" ] && [ "$count" -gt 200 ] && [ "${dark:-1}" -eq 0 ]; then
    pass "no black frame through three turns ($FRAMES)"
else
    fail "no black frame through three turns ($FRAMES; see frames-dark.ppm)"
fi

key Escape
expect_region "Escape leaves the black-frame match" frames-title "$ROOT/media/title4.png" 640x480+0+0 10
