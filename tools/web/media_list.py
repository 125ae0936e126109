#!/usr/bin/env python3
"""Prints the files of the web folder the page fetches, as JSON [path, bytes,
first] rows, in the order the game wants them: the catalogue first (read
before the program starts: first = 1), the fonts (also first), then the media in the order the
asset table names them, batch by batch, each followed by its English
version, then every other file of media/.

    media_list.py STAGE_FOLDER src/app/assets.cpp"""
import json
import pathlib
import re
import sys

stage = pathlib.Path(sys.argv[1])
named = re.findall(r'"(media/[^"]+)"', pathlib.Path(sys.argv[2]).read_text(encoding="utf-8"))

rows, seen = [], set()


def add(path, first=0):
    if path in seen or not (stage / path).is_file():
        return
    seen.add(path)
    rows.append([path, (stage / path).stat().st_size, first])


for mo in sorted(stage.glob("locale/**/*.mo")):
    add(mo.relative_to(stage).as_posix(), 1)
# The faces, which the game opens as it starts.
add("media/VL-Gothic-Regular.ttf", 1)
add("media/VL-PGothic-Regular.ttf", 1)
for path in named:
    add(path)
    add("media/en/" + path[len("media/"):])
for path in sorted(p.relative_to(stage).as_posix() for p in (stage / "media").rglob("*") if p.is_file()):
    if not path.endswith(".copyright.txt"):
        add(path)
print(json.dumps(rows, ensure_ascii=False, separators=(",", ":")))
