#!/bin/sh
# Draws the character pictures, the title and the ending into media/ from
# the sources in assets/characters (needs python3 and rsvg-convert; pngquant
# makes the files smaller when present).
set -e
cd "$(dirname "$0")/../.."
exec python3 assets/characters/make_characters.py --media media "$@"
