#!/bin/bash
# Installs the game and plays the installed copy as a user would: from
# another folder, under Xvfb, with fresh XDG folders.
#
#   install_test.sh path/to/build-dir    cmake --install into a scratch prefix
#   install_test.sh --deb keldrum_….deb  the Debian package: lintian, then
#       `apt install` into a fresh Debian 12 root made by mmdebstrap, the game
#       started as an ordinary user by its menu entry's command, and last
#       `apt remove` and `dpkg --purge`, which must leave no file of ours.
#       Making the root needs root and a Debian mirror (KELDRUM_DEBIAN_MIRROR,
#       as for tools/build-windows); without them the package is unpacked
#       with dpkg-deb and played from there.
set -u
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
XWIN="/usr/bin/python3 $ROOT/tests/window/xwin.py"
DEB=""
if [ "${1:-}" = "--deb" ]; then
    DEB=$(readlink -f "$2")
    OUT="$ROOT/build-deb/deb-test"
else
    BUILD=$(readlink -f "${1:-build}")
    OUT="$BUILD/install-test"
fi
rm -rf "$OUT" && mkdir -p "$OUT"

SCRATCH=$(mktemp -d)
GAME_PID=""
XVFB_PID=""
SYSROOT=""  # the Debian root, while its /proc and /dev are mounted
# The game and the X server are gone before their folder goes.
cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null && wait "$GAME_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    if [ -n "$SYSROOT" ]; then
        umount "$SYSROOT/dev" "$SYSROOT/proc" 2>/dev/null
        # Never remove the host's /dev through a mount left behind.
        if mountpoint -q "$SYSROOT/dev" || mountpoint -q "$SYSROOT/proc"; then
            echo "install-test: $SYSROOT is still mounted; left in place" >&2
            return
        fi
    fi
    rm -rf --one-file-system "$SCRATCH"
}
trap cleanup EXIT

. "$ROOT/tests/window/window_lib.sh"

# Where the installed files are seen from here ($INSTALLED: the prefix, /usr
# in the package's trees), and how a command is run on the installed system
# (run_installed COMMAND..., from the folder $PLACE, with the XDG folders
# below $HOME_DIR). PLACE and HOME_DIR are paths on that system; $VIEW is
# what stands before them here.
VIEW=""
PLACE=/tmp/keldrum-test/somewhere
HOME_DIR=/tmp/keldrum-test/home
BIN=bin
MAN=keldrum.6
DATA_OPTION=""
PATH_ON="/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games"
run_installed() {
    if [ -n "$SYSROOT" ]; then
        # As nobody, with a login's PATH: what a player of that system has.
        chroot --userspec=65534:65534 "$SYSROOT" env -i HOME="$HOME_DIR" PATH="$PATH_ON" \
            DISPLAY="${DISPLAY:-}" SDL_AUDIODRIVER=dummy \
            XDG_DATA_HOME="$HOME_DIR/data" XDG_CONFIG_HOME="$HOME_DIR/config" XDG_CACHE_HOME="$HOME_DIR/cache" \
            sh -c 'cd "$0" && exec "$@"' "$PLACE" "$@"
    else
        (cd "$VIEW$PLACE" && PATH="$INSTALLED/$BIN:$PATH" SDL_AUDIODRIVER=dummy \
            HOME="$VIEW$HOME_DIR" TMPDIR="$VIEW$HOME_DIR" XDG_DATA_HOME="$VIEW$HOME_DIR/data" XDG_CONFIG_HOME="$VIEW$HOME_DIR/config" \
            XDG_CACHE_HOME="$VIEW$HOME_DIR/cache" "$@" $DATA_OPTION)
    fi
}

# A fresh Debian 12 root with the package installed by apt; false (and the
# reason in $OUT) when no root can be made here.
make_sysroot() {
    local target="$SCRATCH/debian"
    [ "$(id -u)" -eq 0 ] && command -v mmdebstrap >/dev/null || return 1
    mmdebstrap --quiet --variant=apt bookworm "$target" \
        ${KELDRUM_DEBIAN_MIRROR:+"deb $KELDRUM_DEBIAN_MIRROR bookworm main"} \
        >"$OUT/mmdebstrap.log" 2>&1 || return 1
    mount -t proc proc "$target/proc" && SYSROOT=$target && mount --bind /dev "$target/dev" || return 1
    cp "$DEB" "$target/tmp/"
    PATH_ON=$(sed -n 's/^ENV_PATH[[:space:]]*PATH=//p' "$target/etc/login.defs")
    chroot "$target" apt-get update -q >"$OUT/apt.log" 2>&1 &&
        chroot "$target" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "/tmp/$(basename "$DEB")" \
            >>"$OUT/apt.log" 2>&1
}

if [ -z "$DEB" ]; then
    VIEW=$SCRATCH
    INSTALLED="$SCRATCH/prefix"
    if cmake --install "$BUILD" --prefix "$INSTALLED" >"$OUT/install.log" 2>&1; then
        pass "cmake --install into a scratch prefix"
    else
        fail "cmake --install into a scratch prefix (see $OUT/install.log)"
        exit 1
    fi
else
    if lintian --fail-on error,warning "$DEB" >"$OUT/lintian.log" 2>&1; then
        pass "lintian finds no error nor warning"
    else
        fail "lintian finds no error nor warning: $(grep -E '^[EW]:' "$OUT/lintian.log" | tr '\n' ' ')"
    fi
    if dpkg-deb -f "$DEB" Depends | grep -q 'libsdl2-2.0-0.*fonts-vlgothic'; then
        pass "the package depends on its libraries and its font"
    else
        fail "the package depends on its libraries and its font"
    fi
    BIN=games
    MAN=keldrum.6.gz
    if make_sysroot; then
        pass "apt installs the package in a fresh Debian 12 root"
        VIEW=$SYSROOT
    else
        if [ -n "$SYSROOT" ]; then
            fail "apt installs the package in a fresh Debian 12 root (see $OUT/apt.log)"
            exit 1
        fi
        echo "install-test: no Debian root here (see $OUT/mmdebstrap.log); the package is played unpacked"
        VIEW="$SCRATCH/unpacked"
        dpkg-deb -x "$DEB" "$VIEW" || exit 1
        # The font comes from a package it depends on: this machine's.
        mkdir -p "$VIEW/usr/share/fonts/truetype"
        ln -s /usr/share/fonts/truetype/vlgothic "$VIEW/usr/share/fonts/truetype/vlgothic"
        DATA_OPTION="--data-dir $VIEW/usr/share/keldrum"
    fi
    INSTALLED="$VIEW/usr"
fi
mkdir -p "$VIEW$PLACE" "$VIEW$HOME_DIR"
[ -n "$SYSROOT" ] && chown 65534:65534 "$VIEW$PLACE" "$VIEW$HOME_DIR"

DESKTOP="$INSTALLED/share/applications/io.github.keldrum.Keldrum.desktop"
METAINFO="$INSTALLED/share/metainfo/io.github.keldrum.Keldrum.metainfo.xml"
for file in $BIN/keldrum share/keldrum/media/title4.png share/keldrum/media/keldrum-icon.png \
    share/keldrum/media/VL-Gothic-Regular.ttf share/keldrum/media/VL-PGothic-Regular.ttf \
    share/keldrum/media/win.pcm share/keldrum/media/lose.pcm share/keldrum/media/en/title4.png share/locale/en/LC_MESSAGES/keldrum.mo \
    share/applications/io.github.keldrum.Keldrum.desktop share/metainfo/io.github.keldrum.Keldrum.metainfo.xml \
    share/icons/hicolor/16x16/apps/keldrum.png share/icons/hicolor/256x256/apps/keldrum.png \
    share/doc/keldrum/NOTICES.txt share/man/man6/$MAN; do
    if [ -s "$INSTALLED/$file" ]; then pass "installed $file"; else fail "installed $file"; fi
done
if [ -n "$DEB" ]; then
    for file in copyright changelog.gz; do
        if [ -s "$INSTALLED/share/doc/keldrum/$file" ]; then pass "installed $file"; else fail "installed $file"; fi
    done
fi
if grep -q '^Exec=keldrum$' "$DESKTOP" && grep -q '^Icon=keldrum$' "$DESKTOP"; then
    pass "the menu entry starts keldrum with its icon"
else
    fail "the menu entry starts keldrum with its icon"
fi
if desktop-file-validate "$DESKTOP" >"$OUT/desktop.log" 2>&1; then
    pass "desktop-file-validate passes the menu entry"
else
    fail "desktop-file-validate passes the menu entry: $(tr '\n' ' ' <"$OUT/desktop.log")"
fi
if appstreamcli validate --no-net "$METAINFO" >"$OUT/appstream.log" 2>&1; then
    pass "appstreamcli validate passes the AppStream file"
else
    fail "appstreamcli validate passes the AppStream file: $(grep -E '^[EW]:' "$OUT/appstream.log" | tr '\n' ' ')"
fi
# Software centres show the screenshots from where the repository is
# published: each must be a file of docs/screenshots, of its given size.
shots=$(python3 - "$METAINFO" "$ROOT/docs/screenshots" <<'EOF'
import os, struct, sys, xml.etree.ElementTree as ET
bad = []
for image in ET.parse(sys.argv[1]).getroot().iter("image"):
    path = os.path.join(sys.argv[2], image.text.strip().rsplit("/docs/screenshots/", 1)[-1])
    try:
        with open(path, "rb") as f:
            size = struct.unpack(">II", f.read(24)[16:24])
    except OSError:
        size = None
    if size != (int(image.get("width")), int(image.get("height"))):
        bad.append(image.text.strip())
print(" ".join(bad))
EOF
)
if [ -z "$shots" ]; then pass "every screenshot is in docs/screenshots at its size"; else fail "screenshots missing or of another size: $shots"; fi
RELEASE=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$METAINFO" | head -n 1)
VERSION=$(run_installed keldrum --version)
if [ "$VERSION" = "keldrum $RELEASE" ]; then
    pass "--version is the AppStream file's newest release ($VERSION)"
else
    fail "--version is the AppStream file's newest release ('$VERSION', release $RELEASE)"
fi

# A folder without media/ or a save file, and XDG folders not made yet.
# A display nobody uses, unless INSTALL_TEST_DISPLAY gives one.
start_xvfb "${INSTALL_TEST_DISPLAY:-}" || exit 1

EXEC=$(sed -n 's/^Exec=//p' "$DESKTOP")
run_installed $EXEC >"$OUT/game.log" 2>&1 &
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
# A desktop matches the window to its menu entry by its class.
CLASS=$(sed -n 's/^StartupWMClass=//p' "$DESKTOP")
if xprop -id "$WID" WM_CLASS 2>/dev/null | grep -q "\"$CLASS\"\$"; then
    pass "the window's class is the menu entry's ($CLASS)"
else
    fail "the window's class is the menu entry's ($CLASS): $(xprop -id "$WID" WM_CLASS 2>&1)"
fi
click 320 240
expect_text "a click leads to the menu" menu 400x20+40+350 5
expect_region "the menu's background is found" menu "$ROOT/media/heya.jpg" 360x280+270+20

SAVE="$VIEW$HOME_DIR/data/keldrum/loga.gfa"
if [ -f "$SAVE" ] && cmp -s "$SAVE" "$ROOT/loga.gfa"; then
    pass "the first run wrote a fresh save file in XDG_DATA_HOME"
else
    fail "the first run wrote a fresh save file in XDG_DATA_HOME"
fi
if [ -z "$(ls -A "$VIEW$PLACE")" ]; then pass "nothing is written in the working folder"; else fail "nothing is written in the working folder"; fi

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

# Removed, the package leaves nothing of ours; purged, dpkg forgets it.
if [ -n "$SYSROOT" ]; then
    chroot "$SYSROOT" dpkg -L keldrum >"$OUT/files.txt"
    chroot "$SYSROOT" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q keldrum >>"$OUT/apt.log" 2>&1
    left=$(find "$SYSROOT" -xdev \( -path "$SYSROOT/tmp" -o -path "$SYSROOT/proc" -o -path "$SYSROOT/dev" \) -prune \
        -o -name '*keldrum*' -print | sed "s|^$SYSROOT||")
    while read -r path; do
        if [ -e "$SYSROOT$path" ] && [ ! -d "$SYSROOT$path" ]; then left="$left $path"; fi
    done <"$OUT/files.txt"
    if [ -z "$left" ]; then pass "apt remove leaves no file of ours"; else fail "apt remove leaves files of ours: $left"; fi
    chroot "$SYSROOT" dpkg --purge keldrum >>"$OUT/apt.log" 2>&1
    if chroot "$SYSROOT" dpkg-query -W -f='${Status}\n' keldrum 2>/dev/null | grep -q 'ok installed\|config-files'; then
        fail "dpkg --purge forgets the package"
    else
        pass "dpkg --purge forgets the package"
    fi
fi

echo "install-test: $PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
