#!/bin/bash
# Plays the built game as a player meets it: a real window under Xvfb, driven
# with xdotool, checked by screenshots. Usage: window_test.sh path/to/keldrum
# Screenshots are kept in build/window-test/ for a person to look at.
set -u
GAME=$(readlink -f "${1:-build/keldrum}")
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
OUT="$(dirname "$GAME")/window-test"
XWIN="/usr/bin/python3 $ROOT/tests/window/xwin.py"
rm -rf "$OUT" && mkdir -p "$OUT"

# The game runs in a scratch folder so the repository's save file is never touched.
WORK=$(mktemp -d)
ln -s "$ROOT/media" "$WORK/media"
cp "$ROOT/loga.gfa" "$WORK/loga.gfa"

. "$ROOT/tests/window/window_lib.sh"

GAME_PID=""
XVFB_PID=""
# The game and the X server are gone before their folder goes: nothing
# they write on the way out lands in a folder made again.
cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null && wait "$GAME_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
# A display nobody uses, unless WINDOW_TEST_DISPLAY gives one.
start_xvfb "${WINDOW_TEST_DISPLAY:-}" || exit 1

# Choices made with F11 and M, and any jingle the game renders, are kept in
# the scratch folder too, as is whatever the libraries keep in the home and
# the temporary folder.
mkdir -p "$WORK/home" "$WORK/tmp"
export XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" XDG_CACHE_HOME="$WORK/cache"
export HOME="$WORK/home" TMPDIR="$WORK/tmp"
# The game starts in Japanese whatever the machine's locale; the English
# steps switch with L.
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8

start_game

# Title: the title picture once the start-up files are loaded.
expect_region "title screen shows the title picture" title "$ROOT/media/title4.png" 640x480+0+0 10

# A click leads to the main menu over its room background.
click 320 240
expect_text "main menu shows its instructions" menu 400x20+40+350 5
expect_region "main menu shows its background" menu "$ROOT/media/heya.jpg" 360x280+270+20
e=$(region_error menu "$ROOT/media/heya.jpg" 200x50+50+230)
if awk "BEGIN{exit !($e < 0.06)}"; then pass "no Bonus button while locked (error $e)"; else fail "no Bonus button while locked (error $e)"; fi

# Escape returns to the title screen (after the one-time loading of the
# remaining files, which follows the first choice of the menu).
key Escape
expect_region "Escape returns to the title" title-again "$ROOT/media/title4.png" 640x480+0+0 30

[ -f "$ROOT/tests/window/vs_steps.sh" ] && . "$ROOT/tests/window/vs_steps.sh"
[ -f "$ROOT/tests/window/story_steps.sh" ] && . "$ROOT/tests/window/story_steps.sh"
[ -f "$ROOT/tests/window/tutorial_steps.sh" ] && . "$ROOT/tests/window/tutorial_steps.sh"
[ -f "$ROOT/tests/window/keys_steps.sh" ] && . "$ROOT/tests/window/keys_steps.sh"
[ -f "$ROOT/tests/window/english_steps.sh" ] && . "$ROOT/tests/window/english_steps.sh"
[ -f "$ROOT/tests/window/frames_steps.sh" ] && . "$ROOT/tests/window/frames_steps.sh"

# Closing the window as a window manager does ends the game with status 0.
close_game
# The result screens played the build's renderings of the jingles: none was
# rendered into the cache.
if [ -z "$(ls -A "$WORK/cache/keldrum" 2>/dev/null)" ]; then
    pass "the jingles played are the build's renderings"
else
    fail "the jingles played are the build's renderings (rendered: $(ls "$WORK/cache/keldrum"))"
fi

[ -f "$ROOT/tests/window/bonus_steps.sh" ] && . "$ROOT/tests/window/bonus_steps.sh" && close_game
[ -f "$ROOT/tests/window/records_steps.sh" ] && . "$ROOT/tests/window/records_steps.sh" && close_game
[ -f "$ROOT/tests/window/pad_steps.sh" ] && . "$ROOT/tests/window/pad_steps.sh" && close_game
[ -f "$ROOT/tests/window/close_steps.sh" ] && . "$ROOT/tests/window/close_steps.sh"
[ -f "$ROOT/tests/window/startup_box_steps.sh" ] && . "$ROOT/tests/window/startup_box_steps.sh"

echo "window-test: $PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
