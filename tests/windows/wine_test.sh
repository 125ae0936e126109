#!/bin/bash
# The Windows zip as a player meets it, under Wine on an Xvfb of its own:
# unpacked into a scratch folder, keldrum.exe prints its version, opens its
# window with the title picture, a click reaches the main menu, closing the
# window ends it with status 0, and every file it keeps (the save, the
# settings, the story's progress, the records) is in the Wine user's
# application-data folder, none beside the program. Usage: wine_test.sh dist/keldrum-<version>-windows-x64.zip
# Screenshots and logs are kept in build-windows/wine-test/.
set -u
ZIP=$(readlink -f "${1:?usage: wine_test.sh path/to/keldrum-...-windows-x64.zip}")
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
OUT=${WINE_TEST_OUT:-$ROOT/build-windows/wine-test}
XWIN="/usr/bin/python3 $ROOT/tests/window/xwin.py"
rm -rf "$OUT" && mkdir -p "$OUT"

. "$ROOT/tests/window/window_lib.sh"

WORK=$(mktemp -d)
GAME_PID=""
XVFB_PID=""
export WINEPREFIX="$WORK/prefix" WINEDEBUG=-all
# No prompt to fetch Wine's .NET and HTML engines: the game needs neither.
export WINEDLLOVERRIDES="mscoree=d;mshtml=d"
cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
    wineserver -k 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
start_xvfb "${WINDOW_TEST_DISPLAY:-}" || exit 1
# The game starts in Japanese whatever the machine's locale.
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8

(cd "$WORK" && unzip -q "$ZIP") || { fail "the zip unpacks"; exit 1; }
GAME_DIR=$(find "$WORK" -mindepth 1 -maxdepth 1 -type d -name 'keldrum-*')
if [ -f "$GAME_DIR/keldrum.exe" ] && [ -d "$GAME_DIR/media" ]; then
    pass "the zip holds one folder with keldrum.exe and media"
else
    fail "the zip holds one folder with keldrum.exe and media"
    exit 1
fi

# Every name beyond ASCII (the Japanese media names) carries the zip's UTF-8
# flag, so every unzip tool reads it as written; and keldrum.exe names its
# version in its properties.
VERSION=$(sed -n 's/^project(Keldrum VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")
if python3 - "$ZIP" "$GAME_DIR/keldrum.exe" "$VERSION" <<'EOF'
import sys, zipfile
names = [i for i in zipfile.ZipFile(sys.argv[1]).infolist() if not i.filename.isascii()]
unflagged = [i.filename for i in names if not i.flag_bits & 0x800]
print('(%d names beyond ASCII, %d without the UTF-8 flag %s)' % (len(names), len(unflagged), unflagged[:3]))
exe = open(sys.argv[2], 'rb').read()
version = ('ProductVersion\0' + sys.argv[3] + '\0').encode('utf-16-le')
sys.exit(not names or unflagged or version not in exe)
EOF
then
    pass "the Japanese names carry the UTF-8 flag, and keldrum.exe its version"
else
    fail "the Japanese names carry the UTF-8 flag, and keldrum.exe its version"
fi

# Each MIDI jingle comes rendered beside it: the rendering's header names
# the MIDI file's bytes (their FNV-1a hash and number; the game plays no
# rendering for a MIDI file it does not name), then 44100 Hz, signed 16-bit,
# two channels.
for midi in "$ROOT"/media/*.mid; do
    name=$(basename "$midi" .mid)
    if python3 - "$midi" "$GAME_DIR/media/$name.pcm" <<'EOF'
import struct, sys
midi = open(sys.argv[1], 'rb').read()
header = open(sys.argv[2], 'rb').read(32)
h = 0xcbf29ce484222325
for byte in midi:
    h = ((h ^ byte) * 0x100000001b3) & 0xffffffffffffffff
sys.exit(header[:28] != b'KLDJNGL2' + struct.pack('<QIIHH', h, len(midi), 44100, 0x8010, 2) or len(header) != 32)
EOF
    then
        pass "the $name jingle is shipped rendered from media/$name.mid"
    else
        fail "the $name jingle is shipped rendered from media/$name.mid"
    fi
done

started=$(date +%s)
wineboot --init >"$OUT/wineboot.log" 2>&1
wineserver -w
echo "(the Wine prefix took $(( $(date +%s) - started )) s to make)"

WINE_USER=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)
KEPT="$WINE_USER/AppData/Roaming/Keldrum"
# A story lost at its first match, for the game to find where it keeps it.
mkdir -p "$KEPT" && printf 'match=1\r\n' >"$KEPT/story-progress"
(cd "$WORK" && find . -path ./prefix -prune -o -print | LC_ALL=C sort) >"$OUT/files-before.txt"

got=$(cd "$GAME_DIR" && wine keldrum.exe --version 2>>"$OUT/game.log" | tr -d '\r')
if [ "$got" = "keldrum $VERSION" ]; then pass "keldrum.exe --version prints the version"; else fail "keldrum.exe --version prints the version (got '$got')"; fi
help=$(cd "$GAME_DIR" && wine keldrum.exe --help 2>>"$OUT/game.log" | tr -d '\r')
if printf '%s' "$help" | grep -qF '%APPDATA%\Keldrum\loga.gfa' && ! printf '%s' "$help" | grep -q 'local/share'; then
    pass "keldrum.exe --help names the Windows folders"
else
    fail "keldrum.exe --help names the Windows folders"
fi

# The daily number's CPU draws as pinned in tests/daily_draws_test.cpp: the
# same under Windows' C runtime (tools/build-windows builds the test beside
# the game; it finds the game's DLLs through WINEPATH).
DRAWS="$ROOT/build-windows/daily_draws_test.exe"
if [ -f "$DRAWS" ] && WINEPATH="$GAME_DIR" wine "$DRAWS" >"$OUT/daily-draws.log" 2>&1; then
    pass "the daily number's draws are the pinned ones under Windows"
else
    fail "the daily number's draws are the pinned ones under Windows (see $OUT/daily-draws.log)"
fi

# Started from another folder than its own, as a shortcut may: it finds
# its media beside the program.
# Under Wine the process also waits for Wine's own shutdown after the game
# has ended: the close may take some seconds.
GAME_RUNNER=wine GAME="$GAME_DIR/keldrum.exe" WINDOW_WAIT=60 CLOSE_WAIT=15
start_game

expect_region "title screen shows the title picture" title "$ROOT/media/title4.png" 640x480+0+0 30
check_level "the title screen is not black" title 640x480+0+0 0.05

click 320 240
expect_text "a click reaches the main menu" menu 400x20+40+350 10
expect_region "main menu shows its background" menu "$ROOT/media/heya.jpg" 360x280+270+20

# M is remembered in the settings; the story, with a match lost, offers to
# start again from it before its opening.
key m
click 150 135
expect_region "the story offers to start again from the lost match" story-start "$ROOT/media/heya.jpg" 360x140+270+160 10

close_game

# Direct3D 9, SDL's first choice on Windows, loses the picture's texture at a
# switch to full screen or back: the title, which waits without drawing
# again, is on show at once after F11 and after Alt+Enter.
SDL_RENDER_DRIVER=direct3d start_game
expect_region "title screen under Direct3D shows the title picture" d3d-title "$ROOT/media/title4.png" 640x480+0+0 30
key F11
sleep 2
shot d3d-fullscreen
check_level "after F11 under Direct3D the title is on show" d3d-fullscreen 400x300+200+150 0.05
key alt+Return
sleep 2
shot d3d-window
check_level "after Alt+Enter under Direct3D the title is on show" d3d-window 400x300+120+90 0.05
close_game

SAVE="$KEPT/loga.gfa"
# The fresh save: locked, no high score, with Windows' line breaks.
if printf '%s\r\n0\r\n' "$(head -n 1 "$ROOT/loga.gfa")" | cmp -s - "$SAVE"; then
    pass "a fresh save file is in the application-data folder (${SAVE#"$WINEPREFIX/"})"
else
    fail "a fresh save file is in the application-data folder (${SAVE#"$WINEPREFIX/"})"
    find "$WINEPREFIX/drive_c/users" -name 'loga.gfa' -exec od -c {} + >&2
fi
for file in settings records.sqlite3; do
    if [ -s "$KEPT/$file" ]; then pass "$file is in the application-data folder"; else fail "$file is in the application-data folder"; fi
done
grep -q '^mute=1' "$KEPT/settings" 2>/dev/null || fail "the settings file keeps M's choice"
(cd "$WORK" && find . -path ./prefix -prune -o -print | LC_ALL=C sort) >"$OUT/files-after.txt"
if cmp -s "$OUT/files-before.txt" "$OUT/files-after.txt"; then
    pass "nothing is written beside the program or in the folder it was started from"
else
    fail "nothing is written beside the program or in the folder it was started from"
    diff "$OUT/files-before.txt" "$OUT/files-after.txt" >&2
fi

# Started by a double click where it finds no media (keldrum.exe copied out
# of its folder), it has no console for stderr: a box says what is wrong
# and what to do, and OK ends it with status 255 (-1).
mkdir -p "$WORK/alone" && cp "$GAME_DIR"/*.exe "$GAME_DIR"/*.dll "$WORK/alone/"
(cd "$WORK/alone" && exec wine keldrum.exe) >>"$OUT/game.log" 2>&1 &
GAME_PID=$!
WID=$($XWIN wait Keldrum 60)
if [ -n "$WID" ]; then
    pass "with no media a message box says so"
    sleep 1
    shot no-media-box
    xdotool windowfocus "$WID" 2>/dev/null
    key Return
    CLOSE_WAIT=15
    for _ in $(seq 150); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
    wait "$GAME_PID"
    STATUS=$?
    GAME_PID=""
    if [ "$STATUS" -eq 255 ]; then pass "OK on the box ends the game with status 255"; else fail "OK on the box ends the game with status 255 (got $STATUS)"; fi
else
    fail "with no media a message box says so"
fi

echo "wine-test: $PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
