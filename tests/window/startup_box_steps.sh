# A game that cannot start says why in a message box when its stderr is not
# a terminal, as when it is started from a desktop menu: here a folder
# without media and a fontconfig that knows no face, so no font can draw
# its text. OK ends the game with status 255 (its -1), as before the box.
# (Sourced by window_test.sh, with no game running.)
BOX="$WORK/nothing-here"
mkdir -p "$BOX"
printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >"$BOX/fonts.conf"
(cd "$BOX" && unset KELDRUM_NO_MESSAGE_BOX && FONTCONFIG_FILE="$BOX/fonts.conf" SDL_AUDIODRIVER=dummy \
    exec "$GAME") >"$OUT/box.log" 2>&1 &
GAME_PID=$!
geometry=""
for _ in $(seq 40); do
    # The box is a top-level window of the game's title: WxH+X+Y.
    geometry=$(xwininfo -root -tree 2>/dev/null | sed -n 's/.*"Keldrum": ()  \([0-9]*x[0-9]*+[0-9]*+[0-9]*\).*/\1/p' | head -n 1)
    [ -n "$geometry" ] && break
    sleep 0.25
done
if [ -z "$geometry" ]; then
    fail "a game that cannot start shows a message box ($(tr '\n' ' ' <"$OUT/box.log"))"
    kill "$GAME_PID" 2>/dev/null
else
    sleep 0.5
    import -window root "$OUT/box.png" 2>/dev/null
    n=$(convert "$OUT/box.png" -crop "$geometry" +repage -colorspace gray -threshold 70% -format "%[fx:mean*w*h]" info:)
    if awk "BEGIN{exit !($n > 200)}"; then pass "the message box says why ($n text pixels)"; else fail "the message box says why ($n text pixels)"; fi
    # OK sits centred at the bottom of the box.
    read -r w h x y <<<"$(echo "$geometry" | tr 'x+' '  ')"
    xdotool mousemove $((x + w / 2)) $((y + h - 26)) click 1
    for _ in $(seq 20); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$GAME_PID" 2>/dev/null; then
        fail "OK on the message box ends the game"
        kill "$GAME_PID" 2>/dev/null
    else
        wait "$GAME_PID"
        STATUS=$?
        if [ "$STATUS" -eq 255 ]; then pass "OK on the message box ends the game (status 255)"; else fail "OK on the message box ends the game (status $STATUS)"; fi
    fi
fi
GAME_PID=""
