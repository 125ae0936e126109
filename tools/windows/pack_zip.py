#!/usr/bin/python3
"""Packs the staged Windows folder into its zip, byte for byte the same from
the same files: entries in sorted order, every one stamped with the one time
given (the last commit's), fixed permissions, no owner or extra fields. Every
name is stored in UTF-8 with the zip's UTF-8 flag (general purpose bit 11),
which Python's zipfile sets for any name beyond ASCII: without it an unzip
tool may read the Japanese media names in another code page, and the game
then misses those files.

Usage: pack_zip.py ZIP STAGE NAME EPOCH  (packs STAGE/NAME as NAME/...)"""
import os
import sys
import time
import zipfile

zip_path, stage, name, epoch = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
# DOS times hold no zone: the time is written as UTC, in even seconds.
stamp = time.gmtime(epoch - epoch % 2)[:6]

entries = []
for folder, folders, files in os.walk(os.path.join(stage, name)):
    relative = os.path.relpath(folder, stage)
    entries.append(relative + "/")
    entries.extend(os.path.join(relative, file) for file in files)
entries.sort()

with zipfile.ZipFile(zip_path, "w") as archive:
    for entry in entries:
        info = zipfile.ZipInfo(entry, stamp)
        info.create_system = 3  # Unix, so the permissions below are read
        if entry.endswith("/"):
            info.external_attr = (0o40755 << 16) | 0x10
            archive.writestr(info, b"")
            continue
        info.external_attr = 0o100644 << 16
        info.compress_type = zipfile.ZIP_DEFLATED
        with open(os.path.join(stage, entry), "rb") as source:
            archive.writestr(info, source.read(), compresslevel=9)
