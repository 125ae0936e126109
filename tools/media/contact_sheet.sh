#!/bin/bash
# Puts every picture of media/ on a few contact-sheet pages with its name,
# over a checkerboard so transparent parts show:
# docs/contact-sheet/page-1.jpg, page-2.jpg, ...; the English pictures of
# media/en/ on en-page-1.jpg, ...
set -eu

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
OUT="$ROOT/docs/contact-sheet"
PER_PAGE=30
# a font with Japanese glyphs for the file names
FONT=$(fc-match -f '%{file}' 'VL Gothic' 2>/dev/null || true)

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT INT TERM

mkdir -p "$OUT"
rm -f "$OUT"/page-*.jpg "$OUT"/en-page-*.jpg

convert -size 16x16 pattern:checkerboard -fill '#9a9a9a' -opaque black -fill '#c8c8c8' -opaque white \
    "$WORK/checker.png" 2>/dev/null || convert -size 16x16 pattern:checkerboard "$WORK/checker.png"

sheets() {  # folder under media (or .), page-name prefix, title
    local folder=$1 prefix=$2 title=$3 total page chunk files f
    cd "$ROOT/media/$folder"
    rm -f "$WORK"/chunk-*
    find . -maxdepth 1 -type f \( -iname '*.png' -o -iname '*.jpg' -o -iname '*.jpeg' \) -printf '%f\n' \
        | LC_ALL=C sort > "$WORK/all.txt"
    total=$(wc -l < "$WORK/all.txt")
    if [ "$total" -eq 0 ]; then
        echo "contact_sheet: no pictures in media/$folder" >&2
        return 0
    fi
    split -l "$PER_PAGE" -d -a 2 "$WORK/all.txt" "$WORK/chunk-"
    page=1
    for chunk in "$WORK"/chunk-*; do
        files=()
        while IFS= read -r f; do files+=("$f"); done < "$chunk"
        args=(-background none -texture "$WORK/checker.png" -fill black -pointsize 13
              -label '%f\n%wx%h' -geometry '200x150>+10+6' -tile 6x)
        if [ -n "$FONT" ]; then args=(-font "$FONT" "${args[@]}"); fi
        montage "${args[@]}" "${files[@]}" -title "$title — page $page" \
            -quality 85 "$OUT/$prefix$page.jpg"
        echo "docs/contact-sheet/$prefix$page.jpg"
        page=$((page + 1))
    done
}
sheets . page- "Keldrum media"
[ -d "$ROOT/media/en" ] && sheets en en-page- "Keldrum media/en (English)"
