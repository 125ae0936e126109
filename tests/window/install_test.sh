#!/bin/bash
# Installs the built game into a scratch prefix (cmake --install) and plays
# the installed copy as a user would: from another folder, under Xvfb, with
# fresh XDG folders. Usage: install_test.sh path/to/build-dir
set -u
BUILD=$(readlink -f "${1:-build}")
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
OUT="$BUILD/install-test"
XWIN="/usr/bin/python3 $ROOT/tests/window/xwin.py"
rm -rf "$OUT" && mkdir -p "$OUT"

SCRATCH=$(mktemp -d)
PREFIX="$SCRATCH/prefix"
GAME_PID=""
XVFB_PID=""
# The game and the X server are gone before their folder goes.
cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null && wait "$GAME_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    rm -rf "$SCRATCH"
}
trap cleanup EXIT

. "$ROOT/tests/window/window_lib.sh"

if cmake --install "$BUILD" --prefix "$PREFIX" >"$OUT/install.log" 2>&1; then
    pass "cmake --install into a scratch prefix"
else
    fail "cmake --install into a scratch prefix (see $OUT/install.log)"
    exit 1
fi
for file in bin/keldrum share/keldrum/media/title4.png share/keldrum/media/keldrum-icon.png \
    share/keldrum/media/win.pcm share/keldrum/media/lose.pcm share/keldrum/media/en/title4.png share/locale/en/LC_MESSAGES/keldrum.mo \
    share/applications/keldrum.desktop share/icons/hicolor/16x16/apps/keldrum.png \
    share/icons/hicolor/256x256/apps/keldrum.png share/doc/keldrum/NOTICES.txt; do
    if [ -s "$PREFIX/$file" ]; then pass "installed $file"; else fail "installed $file"; fi
done
if grep -q '^Exec=keldrum$' "$PREFIX/share/applications/keldrum.desktop" &&
    grep -q '^Icon=keldrum$' "$PREFIX/share/applications/keldrum.desktop"; then
    pass "the menu entry starts keldrum with its icon"
else
    fail "the menu entry starts keldrum with its icon"
fi
if "$PREFIX/bin/keldrum" --version | grep -q '^keldrum [0-9]'; then pass "--version"; else fail "--version"; fi

# A folder without media/ or a save file, and XDG folders not made yet.
PLACE="$SCRATCH/somewhere"
mkdir -p "$PLACE"
export XDG_DATA_HOME="$SCRATCH/xdg-data" XDG_CONFIG_HOME="$SCRATCH/xdg-config" XDG_CACHE_HOME="$SCRATCH/xdg-cache"
mkdir -p "$SCRATCH/home" "$SCRATCH/tmp"
export HOME="$SCRATCH/home" TMPDIR="$SCRATCH/tmp"
# A display nobody uses, unless INSTALL_TEST_DISPLAY gives one.
start_xvfb "${INSTALL_TEST_DISPLAY:-}" || exit 1

cd "$PLACE"
SDL_AUDIODRIVER=dummy "$PREFIX/bin/keldrum" >"$OUT/game.log" 2>&1 &
GAME_PID=$!
WID=$($XWIN wait Keldrum 10)
if [ -z "$WID" ]; then
    fail "the installed game's window appears"
    exit 1
fi
pass "the installed game's window appears"
xdotool windowfocus "$WID" 2>/dev/null

expect_region "the installed game shows its title" title "$ROOT/media/title4.png" 640x480+0+0 10
if xprop -id "$WID" _NET_WM_ICON 2>/dev/null | grep -q '^_NET_WM_ICON(CARDINAL)'; then
    pass "the window has the game's icon"
else
    fail "the window has the game's icon"
fi
click 320 240
expect_text "a click leads to the menu" menu 400x20+40+350 5
expect_region "the menu's background is found" menu "$ROOT/media/heya.jpg" 360x280+270+20

SAVE="$XDG_DATA_HOME/keldrum/loga.gfa"
if [ -f "$SAVE" ] && cmp -s "$SAVE" "$ROOT/loga.gfa"; then
    pass "the first run wrote a fresh save file in XDG_DATA_HOME"
else
    fail "the first run wrote a fresh save file in XDG_DATA_HOME"
fi
if [ -z "$(ls -A "$PLACE")" ]; then pass "nothing is written in the working folder"; else fail "nothing is written in the working folder"; fi

$XWIN close Keldrum
for _ in $(seq 20); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$GAME_PID" 2>/dev/null; then
    fail "the installed game ends when its window is closed"
else
    wait "$GAME_PID"
    STATUS=$?
    GAME_PID=""
    if [ "$STATUS" -eq 0 ]; then pass "the installed game ends with status 0"; else fail "the installed game ends with status 0 (got $STATUS)"; fi
fi
if grep -q "cannot" "$OUT/game.log"; then fail "no complaints on stderr: $(grep cannot "$OUT/game.log")"; else pass "no complaints on stderr"; fi

echo "install-test: $PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
