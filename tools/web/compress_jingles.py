#!/usr/bin/env python3
"""Compresses the jingles' renderings (media/*.pcm as the Linux build makes
them, platform_sdl_jingles.cpp) in place for the web folder: the header is
kept, naming the MIDI file rendered, and the samples become an MP3 made
with lame, which the game's mixer decodes as it does its other sounds. The
header's format field then says so (CodedSamples) and its byte count is the
MP3's.

    compress_jingles.py RENDERING..."""
import os
import struct
import subprocess
import sys
import tempfile

CODED_SAMPLES = 0x4B43
AUDIO_S16LSB = 0x8010

for path in sys.argv[1:]:
    data = open(path, "rb").read()
    magic, midi_hash, midi_bytes, rate, sample_format, channels, size = struct.unpack_from("<8sQIIHHI", data)
    if magic != b"KLDJNGL2" or sample_format != AUDIO_S16LSB or len(data) != 32 + size:
        sys.exit(f"compress_jingles: {path} is not a whole 16-bit rendering")
    with tempfile.TemporaryDirectory() as folder:
        raw, coded = os.path.join(folder, "raw"), os.path.join(folder, "coded.mp3")
        open(raw, "wb").write(data[32:])
        subprocess.run(["lame", "--quiet", "-r", "-s", str(rate / 1000), "--bitwidth", "16", "--signed",
                        "--little-endian", "-m", "j" if channels == 2 else "m", "-V", "2", raw, coded], check=True)
        mp3 = open(coded, "rb").read()
    header = struct.pack("<8sQIIHHI", magic, midi_hash, midi_bytes, rate, CODED_SAMPLES, channels, len(mp3))
    open(path, "wb").write(header + mp3)
