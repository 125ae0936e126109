#!/bin/sh
# Renders Keldrum's interface pictures (everything but the characters) into
# media/ from the SVG written by assets/ui/ui_pictures.py.
# Needs python3, rsvg-convert (librsvg2-bin) and ImageMagick's convert.
# With --lang en it makes the English versions of the pictures that carry
# Japanese text into media/en/, under the same names.
# The output is the same on every run: no timestamps are written.
set -eu

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
OUT="$ROOT/media"
LANG_ARG=""
if [ "${1:-}" = "--lang" ]; then
    LANG_ARG="$2"
    shift 2
    [ "$LANG_ARG" = ja ] || OUT="$ROOT/media/$LANG_ARG"
fi
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT INT TERM

mkdir -p "$OUT"
python3 "$ROOT/assets/ui/ui_pictures.py" "$WORK/svg" $LANG_ARG

# Only the given names are rendered when some are passed: make_ui.sh ber.png
ONLY=" $* "

TAB=$(printf '\t')
while IFS="$TAB" read -r svg name kind; do
    case "$ONLY" in
        "  ") ;;
        *" $name "*) ;;
        *) continue ;;
    esac
    raw="$WORK/raw.png"
    rsvg-convert "$WORK/svg/$svg" -o "$raw"
    case "$kind" in
        png)   convert "$raw" -strip -define png:exclude-chunks=date,time -quality 95 "PNG32:$OUT/$name" ;;
        png24) convert "$raw" -strip -alpha off -define png:exclude-chunks=date,time -quality 95 "PNG24:$OUT/$name" ;;
        png8)  convert "$raw" -strip -alpha off -colors 256 -define png:exclude-chunks=date,time -quality 95 "PNG8:$OUT/$name" ;;
        jpg)   convert "$raw" -strip -alpha off -sampling-factor 2x2 -quality 88 "$OUT/$name" ;;
        *) echo "make_ui: unknown kind $kind for $name" >&2; exit 1 ;;
    esac
    echo "${OUT#"$ROOT"/}/$name"
done < "$WORK/svg/manifest.tsv"
