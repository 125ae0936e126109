# Bonus steps of the window test (sourced by window_test.sh): a second run
# with a save file that holds the unlock marker.

printf 'keldrumopen77\n0\n' > "$WORK/loga.gfa"
start_game
expect_region "second run: the title" bonus-title "$ROOT/media/title4.png" 640x480+0+0 10
click 320 240
expect_text "second run: the menu" bonus-menu 400x20+40+350 5
e=$(region_error bonus-menu "$ROOT/media/heya.jpg" 200x50+50+230)
if awk "BEGIN{exit !($e > 0.06)}"; then pass "the menu shows the Bonus button (error $e)"; else fail "the menu shows the Bonus button (error $e)"; fi

# The roll: two screenshots a second apart; the second is the first moved up.
# The first choice of this run loads the remaining files first (dark loading
# screen), then plays the choice sound; the roll is a light picture.
click 150 255
for _ in $(seq 80); do
    shot roll-wait
    light=$(convert "$OUT/roll-wait.png" -colorspace gray -format "%[fx:mean]" info:)
    awk "BEGIN{exit !($light > 0.6)}" && break
    sleep 0.25
done
if awk "BEGIN{exit !($light > 0.6)}"; then pass "the roll starts (brightness $light)"; else fail "the roll starts (brightness $light)"; fi
sleep 0.5
shot roll-a
sleep 1
shot roll-b
# How far the second picture is the first moved up: a coarse search, then
# every pixel around the best step.
convert "$OUT/roll-b.png" -crop 640x300+0+0 +repage "$OUT/roll-b-part.png"
shift_error() {
    convert "$OUT/roll-a.png" -crop "640x300+0+$1" +repage "$OUT/roll-a-part.png"
    compare -metric RMSE "$OUT/roll-a-part.png" "$OUT/roll-b-part.png" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p'
}
best=1
best_shift=0
try_shifts() {
    local e
    for shift in "$@"; do
        e=$(shift_error "$shift")
        if [ -n "$e" ] && awk "BEGIN{exit !($e < $best)}"; then best=$e; best_shift=$shift; fi
    done
}
try_shifts $(seq 20 5 150)
try_shifts $(seq $((best_shift - 4)) $((best_shift + 4)))
if awk "BEGIN{exit !($best < 0.05 && $best_shift >= 40)}"; then
    pass "the roll moved up $best_shift pixels in a second (error $best)"
else
    fail "the roll moved up $best_shift pixels in a second (error $best)"
fi

key Escape
expect_region "Escape ends the roll on the title" bonus-title-again "$ROOT/media/title4.png" 640x480+0+0 10
