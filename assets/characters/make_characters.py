#!/usr/bin/env python3
"""Draws the characters' pictures, the title and the ending into media/.

Usage: make_characters.py [--media DIR] [--svg DIR] [--no-quantize]

Each picture is composed as SVG from the shared parts in this folder and
rendered with rsvg-convert; when pngquant is installed the result is reduced
to an 8-bit palette with alpha. The same sources always give the same files.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cast      # noqa: E402
import compose   # noqa: E402

C = cast.CAST

# Expression portraits: (file stem, character, expressions)
PORTRAITS = [
    ("sayane", "sayane", ["普", "笑", "泣", "怒", "驚"]),
    ("pelli", "pelli", ["普", "笑", "泣"]),
    ("velka", "velka", ["普", "笑", "や"]),
    ("tomine", "tomine", ["普", "普２", "汗", "笑"]),
    ("wenna", "wenna", ["普", "笑", "敗"]),
]

# Portrait layout per character: size, scale, head centre
PORTRAIT_LAYOUT = {
    "sayane": dict(w=290, h=340, k=0.66, cy=160),
    "pelli": dict(w=290, h=340, k=0.64, cy=168),
    "velka": dict(w=290, h=340, k=0.62, cy=176),
    "tomine": dict(w=290, h=340, k=0.66, cy=160),
    "wenna": dict(w=360, h=390, k=0.8, cy=196),
}

# Standing pictures are small figures kept clear of the scene texts and the
# portraits' faces. An opponent's picture is drawn at (400, 200) over its
# portrait, so the figure stands in the picture's bottom-right corner, right
# of the text lines. Sayane's is drawn at (120, 200) beside her portrait and
# over the text lines, so she stands in the top-right corner, on the text
# bar's frame. Tomine's is also the tutorial guide's at (480, 250), where
# only the left 160 x 230 pixels show: she stands there, feet at row 228.
STANDING = {
    "Sayane": dict(key="sayane", k=0.24, cx=185, cy=56),
    "Pelli": dict(key="pelli", k=0.26, cx=172),
    "Velka": dict(key="velka", k=0.25, cx=172),
    "Tomine": dict(key="tomine", k=0.24, cx=120, cy=111),
    "Wenna": dict(key="wenna", k=0.26, cx=172),
}

BANNERS = {"pelli_u2": "pelli", "velka_u": "velka", "tomine_u2": "tomine", "wenna_u": "wenna"}


# The pictures that carry Japanese text, made again in English by --lang en.
LOCALISED = {"title4.png", "pelli_u2.png", "velka_u.png", "tomine_u2.png", "wenna_u.png", "ED.png"}


def pictures():
    """Yields (file name, svg text) for every picture."""
    for stem, key, marks in PORTRAITS:
        for m in marks:
            yield "%s(%s).png" % (stem, m), compose.bust(C[key], m, face_left=(key != "sayane"), **PORTRAIT_LAYOUT[key])
    for name, opt in STANDING.items():
        opt = dict(opt)
        key = opt.pop("key")
        yield "%s.png" % name, compose.standing(C[key], face_left=(key != "sayane"), **opt)
    for name, key in BANNERS.items():
        yield "%s.png" % name, compose.banner(key, C[key])
    for key in ("sayane", "pelli", "velka", "tomine", "wenna"):
        yield "%scut.png" % C[key]["name"], compose.cutin(key, C[key])
    yield "title4.png", compose.title()
    yield "ED.png", compose.ending()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--media", default=os.path.join(here, "..", "..", "media"))
    ap.add_argument("--svg", default=None, help="also keep the SVG sources here")
    ap.add_argument("--no-quantize", action="store_true")
    ap.add_argument("--lang", default="ja", choices=("ja", "en"),
                    help="en: only the pictures with text, in English (for media/en)")
    ap.add_argument("only", nargs="*", help="file names to make (default: all)")
    a = ap.parse_args()
    compose.LANG = a.lang
    rsvg = shutil.which("rsvg-convert")
    if not rsvg:
        sys.exit("rsvg-convert is needed (Debian package librsvg2-bin)")
    quant = None if a.no_quantize else shutil.which("pngquant")
    os.makedirs(a.media, exist_ok=True)
    tmp = tempfile.mkdtemp(prefix="keldrum-chars-")
    try:
        for name, svg in pictures():
            if a.only and name not in a.only:
                continue
            if a.lang != "ja" and name not in LOCALISED:
                continue
            src = os.path.join(tmp, "p.svg")
            with open(src, "w", encoding="utf-8") as f:
                f.write(svg)
            if a.svg:
                os.makedirs(a.svg, exist_ok=True)
                shutil.copy(src, os.path.join(a.svg, name[:-4] + ".svg"))
            out = os.path.join(a.media, name)
            raw = os.path.join(tmp, "p.png")
            subprocess.run([rsvg, "-o", raw, src], check=True)
            # the full-screen pictures keep full colour: their wide gradients band in a palette
            if quant and not (name.endswith("cut.png") or name in ("title4.png", "ED.png")):
                q = os.path.join(tmp, "q.png")
                r = subprocess.run([quant, "--quality", "70-95", "--speed", "1", "--strip", "--force", "--output", q, "256", raw])
                if r.returncode == 0:
                    raw = q
            shutil.copyfile(raw, out)
            print("%-22s %7d bytes" % (name, os.path.getsize(out)))
    finally:
        shutil.rmtree(tmp)


if __name__ == "__main__":
    main()
