# Gamepad steps of the window test (sourced by window_test.sh once the game
# has ended): the game again with a virtual pad of SDL's plugged in through
# its test hook (KELDRUM_PAD_FIFO), and a day's daily number played to its
# result with the pad alone: the menu, the difficulty screen, the secret
# entry and the call on the number pad, the review opened with Y and left
# with A. The screenshots show the focus ring.

DAY=2026-12-18
NUMBER=$("$(dirname "$GAME")/keldrum-sim" --daily-number "$DAY")
mkfifo "$WORK/pad.fifo"
export KELDRUM_PAD_FIFO="$WORK/pad.fifo"
start_game --daily-date "$DAY"
unset KELDRUM_PAD_FIFO
exec 7<>"$WORK/pad.fifo"  # read and written here too, so writing never waits for the game
# Presses and lets go of each button named, one after the other.
pad() {
    local b
    for b in "$@"; do
        echo "down $b" >&7
        sleep 0.08
        echo "up $b" >&7
        sleep 0.15
    done
}
# The focus ring's light line runs 2 to 4 pixels outside the focused
# target: its left edge, over the target's height, is light.
expect_ring() {  # label shot x y height
    local n
    shot "$2"
    n=$(convert "$OUT/$2.png" -crop "3x$5+$(($3 - 4))+$4" +repage -fuzz 12% -fill white -opaque "rgb(247,218,138)" \
        -fill black +opaque white -format "%[fx:mean*w*h]" info:)
    if awk "BEGIN{exit !($n >= $5)}"; then pass "$1 ($n ring pixels)"; else fail "$1 ($n ring pixels)"; fi
}
# The number pad's digit d pressed from anywhere on it: to 1 at the top left first.
pad_digit() {  # d
    pad up up up left left left left left
    case "$1" in
        [1-5]) for _ in $(seq 2 "$1"); do pad right; done ;;
        *) pad down; for _ in $(seq 1 $(( ($1 + 4) % 5 ))); do pad right; done ;;
    esac
    pad a
}

expect_region "the game starts with a pad" pad-title "$ROOT/media/title4.png" 640x480+0+0 10
pad a
expect_text "A on the title opens the menu" pad-menu 400x20+40+350 5
pad up up up down down
expect_ring "the focus ring is round VS" pad-menu-vs 50 170 50
pad a
expect_region "the backdrop is up after the menu" pad-difficulty-backdrop "$ROOT/media/back.png" 100x100+500+350 15
expect_text "A on VS opens the difficulty screen" pad-difficulty 300x20+40+360 10
pad up up up up up down down down down
expect_ring "the focus ring is round the daily number" pad-difficulty-daily 210 290 50
pad a
expect_text "the daily match asks for the player's number" pad-secret 300x18+40+220 5
for digit in 9 8 7; do pad_digit "$digit"; done
sleep 1.5
shot pad-turn
for digit in $(echo "$NUMBER" | grep -o .); do pad_digit "$digit"; done
expect_region "the daily number is found in one call with the pad" pad-won "$ROOT/media/youwin.png" 300x200+170+60 10
convert "$ROOT/media/youwin.png" "$ROOT/media/review_pad.png" -geometry +470+428 -composite "$OUT/youwin-pad.png"
expect_region "the review button names the pad's Y" pad-won-button "$OUT/youwin-pad.png" 150x40+470+428 3
pad y
expect_region "Y on the result screen opens the review" pad-review "$ROOT/media/sheet.png" 200x60+400+300 5
pad a
expect_region "A leaves the review for the result screen" pad-won-again "$ROOT/media/youwin.png" 300x200+170+60 5
pad a
expect_region "A on the result screen leads to the title" pad-title-again "$ROOT/media/title4.png" 640x480+0+0 10
exec 7>&-
