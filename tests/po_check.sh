#!/bin/sh
# The translation catalogues against the texts marked in the sources: every
# marked text has an entry in every po/<language>.po, none is empty or fuzzy,
# and each keeps the format directives of its Japanese text (msgfmt --check).
# Usage: tests/po_check.sh [source-dir]
set -eu
SRC=$(cd "${1:-$(dirname "$0")/..}" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT INT TERM
cd "$SRC"
find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort > "$WORK/files"
xgettext --from-code=UTF-8 --language=C++ --keyword=Tr --keyword=TrN:1,1 --keyword=N_ --msgid-bugs-address=none \
    --files-from="$WORK/files" --output="$WORK/marked.pot"
status=0
for po in po/*.po; do
    # msgcmp leaves fuzzy and empty entries out, so a marked text they hold counts as missing.
    if ! msgcmp "$po" "$WORK/marked.pot" 2>"$WORK/msgcmp"; then
        echo "$po: marked texts without a translation:" >&2
        cat "$WORK/msgcmp" >&2
        status=1
    fi
    stats=$(msgfmt --check --statistics -o /dev/null "$po" 2>&1) || { echo "$po: $stats" >&2; status=1; }
    case "$stats" in
        *fuzzy*|*untranslated*) echo "$po: $stats" >&2; status=1 ;;
    esac
    # Entries no text marks any more belong out of the catalogue (tools/update-po).
    if msgattrib --only-obsolete "$po" | grep -q '^#~'; then
        echo "$po: holds obsolete entries" >&2
        status=1
    fi
    echo "$po: $stats"
done
exit $status
