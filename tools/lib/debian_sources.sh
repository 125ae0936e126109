# Debian's own source packages for the cross-builds (tools/build-windows,
# tools/build-web), fetched through a private apt configuration: its own
# source list (deb-src lines only), package lists and download cache, kept
# under the caller's cache folder, so the machine's package lists stay as
# they are. POSIX sh; source it:
#
#   . "$ROOT/tools/lib/debian_sources.sh"
#   debian_sources_setup CACHE REFRESH   # REFRESH 1: fetch the lists again
#   private_apt apt-get source NAME...
#   dsc_of NAME                          # the .dsc file naming its version
#   source_dir NAME                      # its unpacked tree under $WORK
#
# Environment:
#   KELDRUM_DEBIAN_MIRROR    (default http://deb.debian.org/debian)
#   KELDRUM_DEBIAN_SECURITY  (default http://deb.debian.org/debian-security)
debian_sources_setup() {
    APTDIR=$1/apt
    _ds_refresh=$2
    _ds_mirror=${KELDRUM_DEBIAN_MIRROR:-http://deb.debian.org/debian}
    _ds_security=${KELDRUM_DEBIAN_SECURITY:-http://deb.debian.org/debian-security}
    _ds_keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    mkdir -p "$APTDIR/lists/partial" "$APTDIR/archives/partial" "$APTDIR/sources.list.d"
    cat > "$APTDIR/sources.list.new" <<EOF
deb-src [signed-by=$_ds_keyring] $_ds_mirror bookworm main
deb-src [signed-by=$_ds_keyring] $_ds_mirror bookworm-updates main
deb-src [signed-by=$_ds_keyring] $_ds_security bookworm-security main
EOF
    if cmp -s "$APTDIR/sources.list.new" "$APTDIR/sources.list"; then
        rm "$APTDIR/sources.list.new"
    else
        mv "$APTDIR/sources.list.new" "$APTDIR/sources.list"
        _ds_refresh=1
    fi
    if [ "$_ds_refresh" = 1 ] || [ -z "$(find "$APTDIR/lists" -maxdepth 1 -name '*Sources*' -mtime -7 2>/dev/null)" ]; then
        echo "== source lists (private to $APTDIR)"
        private_apt apt-get update
    fi
}

# Every folder apt reads or writes is the private one; the machine's own
# lists, cache and source list are never touched. Downloads run as the
# caller (apt would otherwise switch to its _apt user, which cannot write
# into a user's cache folder).
private_apt() {
    _ds_command="$1"
    shift
    "$_ds_command" \
        -o Dir::Etc::SourceList="$APTDIR/sources.list" \
        -o Dir::Etc::SourceParts="$APTDIR/sources.list.d" \
        -o Dir::State::Lists="$APTDIR/lists" \
        -o Dir::Cache="$APTDIR" \
        -o Dir::Cache::Archives="$APTDIR/archives" \
        -o Dir::Cache::pkgcache="" -o Dir::Cache::srcpkgcache="" \
        -o APT::Sandbox::User="$(id -un)" \
        -q "$@"
}

# The .dsc file of each source package names its version; the builds make
# their cache keys from them.
dsc_of() {
    private_apt apt-get source --print-uris "$1" | sed -n "s/^'[^']*' \([^ ]*\.dsc\) .*/\1/p" | head -n 1
}

source_dir() {
    find "$WORK" -mindepth 1 -maxdepth 1 -type d -name "$1-[0-9]*" | head -n 1
}

# SQLite's own build makes its one-file amalgamation, sqlite3.c, with
# tclsh on this machine, in DIR/build-native; the cross-builds compile it.
#   sqlite_amalgamation DIR LOG
sqlite_amalgamation() {
    mkdir -p "$1/build-native"
    (cd "$1/build-native" && ../configure --disable-tcl >"$2" 2>&1 &&
        nice make -j"${JOBS:-2}" sqlite3.c >>"$2" 2>&1) ||
        { tail -n 40 "$2" >&2; exit 1; }
}

# The amalgamation's headers and a pkg-config file for the library built
# from it, in $PREFIX.
#   sqlite_install_headers DIR
sqlite_install_headers() {
    mkdir -p "$PREFIX/lib/pkgconfig" "$PREFIX/include"
    cp "$1/build-native/sqlite3.h" "$1/build-native/sqlite3ext.h" "$PREFIX/include/" 2>/dev/null ||
        cp "$1/build-native/sqlite3.h" "$PREFIX/include/"
    _ds_version=$(sed -n 's/^#define SQLITE_VERSION  *"\(.*\)"/\1/p' "$PREFIX/include/sqlite3.h")
    cat > "$PREFIX/lib/pkgconfig/sqlite3.pc" <<EOF2
prefix=$PREFIX
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: SQLite
Description: SQL database engine
Version: $_ds_version
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
EOF2
}
