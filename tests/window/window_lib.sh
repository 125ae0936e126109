# Helpers of the real-window tests (sourced by window_test.sh and
# install_test.sh): results, screenshots of the game window $WID into $OUT,
# and clicks and keys through xdotool.

FAILED=0
PASSED=0

# Starts Xvfb and exports DISPLAY. With no display number given, Xvfb itself
# takes one nobody uses (-displayfd), so a display that is taken, or taken
# meanwhile by another test, is never a failure. XVFB_PID is its process.
start_xvfb() {  # [display number]
    local picked="$OUT/xvfb.display"
    rm -f "$picked"
    if [ -n "${1:-}" ]; then
        Xvfb ":$1" -screen 0 800x600x24 -nolisten tcp >"$OUT/xvfb.log" 2>&1 &
        XVFB_PID=$!
        echo "$1" >"$picked"
    else
        Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$picked" >"$OUT/xvfb.log" 2>&1 &
        XVFB_PID=$!
        for _ in $(seq 100); do [ -s "$picked" ] && break; sleep 0.05; done
    fi
    DISPLAY=":$(head -n 1 "$picked" 2>/dev/null)"
    export DISPLAY
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
    echo "FAIL - Xvfb did not start (see $OUT/xvfb.log)"
    return 1
}
pass() { echo "ok   - $1"; PASSED=$((PASSED + 1)); }
fail() { echo "FAIL - $1"; FAILED=$((FAILED + 1)); }

# A screenshot of the game window (640 x 480 client area).
shot() { import -window "$WID" "$OUT/$1.png" 2>/dev/null; }

# RMSE (0..1) between a region of a screenshot and the same region of a picture
# flattened over black.
region_error() {  # shot picture geometry(WxH+X+Y)
    convert "$2" -background black -flatten -crop "$3" +repage "$OUT/expect.png"
    convert "$OUT/$1.png" -crop "$3" +repage "$OUT/actual.png"
    compare -metric RMSE "$OUT/actual.png" "$OUT/expect.png" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p'
}
# Takes screenshots until the region matches (up to ${5:-3} seconds).
expect_region() {  # label shot picture geometry [seconds]
    local e tries
    tries=$(( ${5:-3} * 4 ))
    for _ in $(seq "$tries"); do
        shot "$2"
        e=$(region_error "$2" "$3" "$4")
        [ -n "$e" ] && awk "BEGIN{exit !($e < 0.06)}" && break
        sleep 0.25
    done
    if [ -n "$e" ] && awk "BEGIN{exit !($e < 0.06)}"; then pass "$1 (error $e)"; else fail "$1 (error ${e:-none})"; fi
}
# Count of light pixels (text in 225,225,225) in a region of a screenshot.
light_pixels() {  # shot geometry
    convert "$OUT/$1.png" -crop "$2" +repage -colorspace gray -threshold 70% -format "%[fx:mean*w*h]" info:
}
# Takes screenshots until the region holds text (up to ${4:-3} seconds).
expect_text() {  # label shot geometry [seconds]
    local n tries
    tries=$(( ${4:-3} * 4 ))
    for _ in $(seq "$tries"); do
        shot "$2"
        n=$(light_pixels "$2" "$3")
        awk "BEGIN{exit !($n > 20)}" && break
        sleep 0.25
    done
    if awk "BEGIN{exit !($n > 20)}"; then pass "$1 ($n text pixels)"; else fail "$1 ($n text pixels)"; fi
}
# Checks that a region of a screenshot already taken is at least this bright
# on average (0 black, 1 white).
check_level() {  # label shot geometry minimum
    local m
    m=$(convert "$OUT/$2.png" -crop "$3" +repage -colorspace gray -format "%[fx:mean]" info:)
    if awk "BEGIN{exit !($m >= $4)}"; then pass "$1 (level $m)"; else fail "$1 (level $m)"; fi
}
# Checks a region of a screenshot already taken.
check_text() {  # label shot geometry
    local n
    n=$(light_pixels "$2" "$3")
    if awk "BEGIN{exit !($n > 20)}"; then pass "$1 ($n text pixels)"; else fail "$1 ($n text pixels)"; fi
}
click() { xdotool mousemove --window "$WID" "$1" "$2" sleep 0.05 mousedown 1 sleep 0.08 mouseup 1; }
key() { xdotool key --clearmodifiers "$1"; }

# Starts the game in the scratch folder (with any options given) and waits
# for its window. GAME_RUNNER (wine, say) goes before the game's path, and
# WINDOW_WAIT says how many seconds the window may take (10).
start_game() {
    (cd "$WORK" && SDL_AUDIODRIVER=dummy exec ${GAME_RUNNER:-} "$GAME" "$@") >>"$OUT/game.log" 2>&1 &
    GAME_PID=$!
    WID=$($XWIN wait Keldrum "${WINDOW_WAIT:-10}")
    if [ -z "$WID" ]; then
        fail "the Keldrum window appears"
        exit 1
    fi
    pass "the Keldrum window appears"
    xdotool windowfocus "$WID" 2>/dev/null
}
# Closes the window as a window manager does; the game ends with status 0,
# within CLOSE_WAIT seconds (2).
close_game() {
    $XWIN close Keldrum
    game_ends
}
# The game, asked to close, ends with status 0 within CLOSE_WAIT seconds (2).
game_ends() {
    for _ in $(seq $((${CLOSE_WAIT:-2} * 10))); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$GAME_PID" 2>/dev/null; then
        fail "the game ends within ${CLOSE_WAIT:-2} seconds of the window's closing"
    else
        wait "$GAME_PID"
        STATUS=$?
        GAME_PID=""
        if [ "$STATUS" -eq 0 ]; then pass "the game ends with status 0"; else fail "the game ends with status 0 (got $STATUS)"; fi
    fi
}
