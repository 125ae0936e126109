#!/bin/sh
# Makes the game's icon, three cards like those of the title picture: the window icon
# media/keldrum-icon.png and the menu icons desktop/icons/keldrum-SIZE.png.
# Needs ImageMagick's convert. The output is the same on every run.
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT INT TERM
PNG="-strip -define png:exclude-chunks=date,time"

# A rounded square of the title's night sky.
convert -size 256x256 gradient:'#3a2f6e'-'#141030' "$WORK/sky.png"
convert -size 256x256 xc:none -fill white -draw "roundrectangle 6,6 249,249 44,44" "$WORK/mask.png"
convert "$WORK/sky.png" "$WORK/mask.png" -alpha off -compose CopyOpacity -composite "$WORK/back.png"
# Three cards "3 8 1" as on the title, drawn here so they stay sharp when small.
FONT=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
card() {  # digit colour angle out
    convert -size 76x104 xc:none -fill '#fbf3df' -stroke '#c9962f' -strokewidth 4 \
        -draw "roundrectangle 2,2 73,101 8,8" -stroke none -fill "$2" -font "$FONT" \
        -pointsize 66 -gravity center -annotate +0+2 "$1" \
        -background none -rotate "$3" "$4"
}
card 3 '#c0392b' -8 "$WORK/c1.png"
card 8 '#27306b' 0 "$WORK/c2.png"
card 1 '#c0392b' 8 "$WORK/c3.png"
convert "$WORK/back.png" \
    "$WORK/c1.png" -gravity center -geometry -76+8 -composite \
    "$WORK/c3.png" -gravity center -geometry +76+8 -composite \
    "$WORK/c2.png" -gravity center -geometry +0+0 -composite \
    -fill none -stroke '#e8b04a' -strokewidth 5 -draw "roundrectangle 8,8 247,247 42,42" \
    "$WORK/icon.png"

convert "$WORK/icon.png" $PNG "PNG32:$ROOT/media/keldrum-icon.png"
mkdir -p "$ROOT/desktop/icons"
for size in 16 32 48 64 128 256; do
    convert "$WORK/icon.png" -filter Lanczos -resize ${size}x${size} $PNG "PNG32:$ROOT/desktop/icons/keldrum-$size.png"
done
echo "media/keldrum-icon.png desktop/icons/keldrum-*.png"
