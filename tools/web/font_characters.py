#!/usr/bin/env python3
"""Prints the characters the game's texts can use, for cutting the font:
every character of the sources and the catalogues under the folders given,
and printable ASCII (the numbers, and whatever a player's own files bring)."""
import pathlib
import sys

characters = {chr(c) for c in range(0x20, 0x7F)}
for folder in sys.argv[1:]:
    for path in pathlib.Path(folder).rglob("*"):
        if path.suffix in (".cpp", ".h", ".po", ".pot"):
            characters.update(path.read_text(encoding="utf-8"))
print("".join(sorted(c for c in characters if c.isprintable() and c != "\n")))
