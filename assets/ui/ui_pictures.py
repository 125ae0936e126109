#!/usr/bin/env python3
"""Keldrum's interface pictures, written as SVG.

Every picture of the game that is not a character (backgrounds, panels,
buttons, the number pad, the result screens, the pause veil, the credits
roll and the command-name lettering) is drawn here from code, in one flat
vector style: rounded shapes, soft gradients, a #2a2440 outline, deep
indigo for dark panels, cream paper for light ones, vermilion and gold
accents.

usage: ui_pictures.py OUTDIR [en]
writes OUTDIR/<name>.svg for every picture and OUTDIR/manifest.tsv with one
line per picture: svg file name, media file name, output kind (png, png8,
jpg).  With "en" only the pictures that carry Japanese text are written, in
English, for media/en/.  Only the Python standard library is used; the random motifs come from
fixed seeds, so every run writes the same files.
"""

import math
import os
import random
import sys
from xml.sax.saxutils import escape

# ---------------------------------------------------------------- palette --
OUTLINE = "#2a2440"
INDIGO_DEEP = "#15132b"
INDIGO = "#221e45"
INDIGO_MID = "#2f2a5c"
INDIGO_LIGHT = "#463f86"
NIGHT = "#182345"
CREAM = "#fbf3df"
CREAM_DARK = "#efdfbb"
PAPER = "#f7eed8"
VERMILION = "#e0452b"
VERMILION_DARK = "#b3321d"
GOLD = "#e9b949"
GOLD_DARK = "#b8862a"
GOLD_LIGHT = "#f7da8a"
TEXT_LIGHT = "#f6eedc"

JP = "VL PGothic"
LATIN = "DejaVu Sans"
LATIN_COND = "DejaVu Sans Condensed"


# ---------------------------------------------------------------- helpers --
def svg_doc(w, h, body, defs=""):
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
        f'viewBox="0 0 {w} {h}">\n<defs>{defs}</defs>\n{body}\n</svg>\n'
    )


def lin(gid, stops, x1=0, y1=0, x2=0, y2=1, units=None):
    u = f' gradientUnits="{units}"' if units else ""
    s = "".join(
        f'<stop offset="{o}" stop-color="{c}"'
        + (f' stop-opacity="{a}"' if a is not None else "")
        + "/>"
        for o, c, a in (st if len(st) == 3 else (st[0], st[1], None) for st in stops)
    )
    return f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}"{u}>{s}</linearGradient>'


def rad(gid, stops, cx=0.5, cy=0.5, r=0.5, units=None, fx=None, fy=None):
    u = f' gradientUnits="{units}"' if units else ""
    f = ""
    if fx is not None:
        f = f' fx="{fx}" fy="{fy}"'
    s = "".join(
        f'<stop offset="{o}" stop-color="{c}"'
        + (f' stop-opacity="{a}"' if a is not None else "")
        + "/>"
        for o, c, a in (st if len(st) == 3 else (st[0], st[1], None) for st in stops)
    )
    return f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}"{f}{u}>{s}</radialGradient>'


def blur(fid, sd):
    return (
        f'<filter id="{fid}" x="-50%" y="-50%" width="200%" height="200%">'
        f'<feGaussianBlur stdDeviation="{sd}"/></filter>'
    )


def text(x, y, s, size, family=LATIN, fill=OUTLINE, weight="normal", anchor="start",
         stroke=None, sw=0, style="normal", spacing=0, opacity=None, extra=""):
    st = ""
    if stroke:
        st = (f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round" '
              f'paint-order="stroke fill"')
    op = f' opacity="{opacity}"' if opacity is not None else ""
    ls = f' letter-spacing="{spacing}"' if spacing else ""
    return (
        f'<text x="{x}" y="{y}" font-family="{family}" font-size="{size}" '
        f'font-weight="{weight}" font-style="{style}" text-anchor="{anchor}" '
        f'fill="{fill}"{st}{ls}{op}{extra}>{escape(s)}</text>'
    )


def jp_bold(x, y, s, size, fill=OUTLINE, anchor="start", weight_px=0.9, spacing=0,
            halo=None, halo_w=0):
    """Japanese text with a thin stroke of its own colour (VL Gothic has no bold
    face); an optional halo stroke goes underneath."""
    out = ""
    if halo:
        out += text(x, y, s, size, JP, fill=halo, anchor=anchor, stroke=halo,
                    sw=halo_w, spacing=spacing)
    out += text(x, y, s, size, JP, fill=fill, anchor=anchor, stroke=fill,
                sw=weight_px, spacing=spacing)
    return out


def star_path(cx, cy, r_out, r_in, points=5, rot=-90):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / points)
        pts.append(f"{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
    return "M" + " L".join(pts) + " Z"


def sparkle_path(cx, cy, r, thin=0.22):
    """Four-pointed sparkle."""
    t = r * thin
    return (f"M{cx},{cy - r} Q{cx + t},{cy - t} {cx + r},{cy} Q{cx + t},{cy + t} {cx},{cy + r} "
            f"Q{cx - t},{cy + t} {cx - r},{cy} Q{cx - t},{cy - t} {cx},{cy - r} Z")


def petal_path(cx, cy, s, ang):
    """A sakura petal of size s, rotated by ang degrees."""
    return (f'<path transform="translate({cx:.1f},{cy:.1f}) rotate({ang:.0f}) scale({s:.2f})" '
            'd="M0,-10 C6,-8 8,0 0,10 C-8,0 -6,-8 0,-10 Z M0,-10 L-1.6,-6.5 L0,-7.6 L1.6,-6.5 Z"/>')


def fmt(v):
    return f"{v:.1f}"


PICTURES = []  # (media name, kind, svg function)
LOCALISED = set()  # media names of the pictures that carry Japanese text

# The language of the lettering: "ja", or "en" for media/en/ (set by main).
LANG = "ja"


def picture(name, kind, localised=False):
    def wrap(fn):
        PICTURES.append((name, kind, fn))
        if localised:
            LOCALISED.add(name)
        return fn
    return wrap


def in_language(ja, en):
    return en if LANG == "en" else ja


# =============================================================== buttons ==
def card_face(w, h, gid, top, bottom, rx=10, inset_line=GOLD, inset_op=0.9, sw=3):
    """A rounded card filling w x h with outline and an inner accent line."""
    defs = lin(gid, [(0, top), (1, bottom)])
    body = (
        f'<rect x="{sw/2}" y="{sw/2}" width="{w - sw}" height="{h - sw}" rx="{rx}" '
        f'fill="url(#{gid})" stroke="{OUTLINE}" stroke-width="{sw}"/>'
    )
    if inset_line:
        i = sw + 2
        body += (f'<rect x="{i}" y="{i}" width="{w - 2 * i}" height="{h - 2 * i}" rx="{max(rx - 4, 2)}" '
                 f'fill="none" stroke="{inset_line}" stroke-width="1.3" opacity="{inset_op}"/>')
    # soft gloss on the upper half
    body += (f'<rect x="{sw + 1}" y="{sw + 1}" width="{w - 2 * sw - 2}" height="{(h - 2 * sw) * 0.42:.1f}" '
             f'rx="{max(rx - 3, 2)}" fill="#ffffff" opacity="0.16"/>')
    return defs, body


MENU_BUTTONS = [
    # media name, label, sub-label, icon; then the English label and sub-label
    ("tyuto.png", "チュートリアル", "TUTORIAL", "book", "TUTORIAL", "LEARN THE RULES"),
    ("sorvanetaisen.png", "ストーリー", "STORY MODE", "torii", "STORY", "THE TOURNAMENT"),
    ("vs1.png", "VS CPU", "フリー対戦", "cards", "VS CPU", "FREE MATCH"),
    ("sr.png", "おまけ", "BONUS", "star", "BONUS", "CREDITS"),
    # the story's start choice after a lost match, in the menu's style
    ("storyfirst.png", "はじめから", "FROM THE START", "torii", "START OVER", "FROM THE OPENING"),
    ("storyretry.png", "つづきから", "CONTINUE", "star", "RETRY", "THE LOST MATCH"),
]


def menu_icon(kind, cx, cy):
    c = CREAM
    if kind == "book":
        return (f'<path d="M{cx-11},{cy-7} Q{cx-5},{cy-10} {cx},{cy-6} L{cx},{cy+9} Q{cx-5},{cy+5} {cx-11},{cy+8} Z" fill="{c}"/>'
                f'<path d="M{cx+11},{cy-7} Q{cx+5},{cy-10} {cx},{cy-6} L{cx},{cy+9} Q{cx+5},{cy+5} {cx+11},{cy+8} Z" fill="{CREAM_DARK}"/>'
                f'<path d="M{cx},{cy-6} L{cx},{cy+9}" stroke="{OUTLINE}" stroke-width="1.2"/>')
    if kind == "torii":
        return (f'<path d="M{cx-13},{cy-9} Q{cx},{cy-12} {cx+13},{cy-9} L{cx+12},{cy-6} Q{cx},{cy-8} {cx-12},{cy-6} Z" fill="{c}"/>'
                f'<rect x="{cx-10}" y="{cy-3}" width="20" height="2.6" fill="{c}"/>'
                f'<rect x="{cx-8}" y="{cy-6}" width="3" height="16" fill="{c}"/>'
                f'<rect x="{cx+5}" y="{cy-6}" width="3" height="16" fill="{c}"/>')
    if kind == "cards":
        return (f'<rect x="{cx-12}" y="{cy-9}" width="13" height="18" rx="2.5" fill="{CREAM_DARK}" '
                f'transform="rotate(-14 {cx-5} {cy})"/>'
                f'<rect x="{cx-3}" y="{cy-9}" width="13" height="18" rx="2.5" fill="{c}" '
                f'transform="rotate(12 {cx+3} {cy})"/>'
                f'<path d="{star_path(cx + 3.5, cy, 4.2, 1.9, 4, -90)}" fill="{VERMILION}" transform="rotate(12 {cx+3} {cy})"/>')
    if kind == "star":
        return f'<path d="{star_path(cx, cy + 1, 12, 5.2)}" fill="{GOLD_LIGHT}" stroke="{c}" stroke-width="1"/>'
    return ""


def menu_button(label, sub, icon):
    w, h = 200, 50
    defs, body = card_face(w, h, "face", "#fffaf0", CREAM_DARK, rx=14)
    defs += lin("badge", [(0, "#ef6a4c"), (1, VERMILION_DARK)])
    body += f'<circle cx="27" cy="25" r="17" fill="url(#badge)" stroke="{OUTLINE}" stroke-width="2.5"/>'
    body += menu_icon(icon, 27, 25)
    latin_label = all(ord(ch) < 128 for ch in label)
    latin_sub = all(ord(ch) < 128 for ch in sub)
    # a long Latin label is set smaller, to keep clear of the badge and the edge
    latin_size = 21 if len(label) <= 8 else 18
    if latin_label and latin_sub:
        body += text(123, 29, label, latin_size, LATIN, fill=OUTLINE, weight="bold", anchor="middle")
        body += text(123, 43, sub, 9.5, LATIN, fill=VERMILION_DARK, weight="bold",
                     anchor="middle", spacing=1.5 if len(sub) <= 15 else 0.8)
    elif latin_label:
        body += text(123, 29, label, latin_size, LATIN, fill=OUTLINE, weight="bold", anchor="middle")
        body += jp_bold(123, 43, sub, 11, fill=VERMILION_DARK, anchor="middle", weight_px=0.3)
    else:
        size = 19 if len(label) > 5 else 21
        body += jp_bold(123, 29, label, size, fill=OUTLINE, anchor="middle", weight_px=0.8)
        body += text(123, 43, sub, 9.5, LATIN, fill=VERMILION_DARK, weight="bold",
                     anchor="middle", spacing=1.5)
    return svg_doc(w, h, body, defs)


for _name, _label, _sub, _icon, _en_label, _en_sub in MENU_BUTTONS:
    picture(_name, "png", localised=True)(
        lambda l=_label, s=_sub, i=_icon, el=_en_label, es=_en_sub: menu_button(
            in_language(l, el), in_language(s, es), i))


DIFFICULTY_BUTTONS = [
    # media name, label, Japanese, accent colour, filled pips (of 3), -1 = practice;
    # the English line that stands for the Japanese one
    ("pra.png", "PRACTICE", "練習", "#5fb39c", -1, "warm-up"),
    ("E.png", "EASY", "かんたん", "#79b4e3", 1, "gentle"),
    ("N.png", "NORMAL", "ふつう", GOLD, 2, "standard"),
    ("H.png", "HARD", "むずかしい", VERMILION, 3, "tough"),
]


def difficulty_button(label, jp, accent, pips, en):
    # The picture keeps the 200x50 click area, but the art ends at x 152 and
    # the rest is left clear: the hover hint is drawn in light text from x 160
    # of the button on, underneath the button.
    w, h = 200, 50
    fw = 152                      # width of the visible face
    defs = lin("face", [(0, INDIGO_LIGHT), (1, INDIGO)])
    body = (f'<rect x="1.5" y="1.5" width="{fw - 3}" height="47" rx="13" fill="url(#face)" '
            f'stroke="{OUTLINE}" stroke-width="3"/>'
            f'<rect x="4.5" y="4.5" width="{fw - 9}" height="41" rx="10" fill="none" stroke="{GOLD}" '
            f'stroke-width="1.3" opacity="0.85"/>'
            f'<path d="M4.5,14.5 a10,10 0 0 1 10,-10 h5 v41 h-5 a10,10 0 0 1 -10,-10 Z" fill="{accent}"/>'
            f'<rect x="5" y="5" width="{fw - 10}" height="16" rx="9" fill="#ffffff" opacity="0.08"/>')
    # the label, and the Japanese name under it
    size = 17 if len(label) > 6 else 18
    body += text(27, 27, label, size, LATIN_COND, fill=TEXT_LIGHT, weight="bold", spacing=0.4)
    if LANG == "en":
        body += text(28, 42, en, 10.5, LATIN, fill=GOLD_LIGHT, weight="bold", spacing=0.5)
    else:
        body += jp_bold(28, 42, jp, 10.5, fill=GOLD_LIGHT, weight_px=0.2)
    # level marks at the right end of the second row
    if pips == -2:
        pass  # no level marks: the caller draws its own
    elif pips < 0:
        # a little leaf for practice
        body += (f'<path d="M115,45 C113,37 119,31 129,30 C130,39 124,45 115,45 Z" fill="{accent}" '
                 f'stroke="{CREAM}" stroke-width="1.1"/>'
                 f'<path d="M116,44 L126,33" stroke="{CREAM}" stroke-width="1.1"/>')
    else:
        for i in range(3):
            cx = 107 + i * 13
            fill = accent if i < pips else "none"
            body += (f'<path d="{star_path(cx, 37.5, 6, 2.6)}" fill="{fill}" stroke="{CREAM}" '
                     f'stroke-width="1.1" stroke-linejoin="round" opacity="{1 if i < pips else 0.55}"/>')
    return svg_doc(w, h, body, defs)


for _name, _label, _jp, _acc, _pips, _en in DIFFICULTY_BUTTONS:
    picture(_name, "png", localised=True)(
        lambda l=_label, j=_jp, a=_acc, p=_pips, e=_en: difficulty_button(l, j, a, p, e))


def digit_card(d):
    # Drawn at half opacity until the mouse is on it: a bright face, a deep
    # digit and a coloured foot keep it reading as a live button over the
    # pad's tray.
    w, h = 55, 80
    defs, body = card_face(w, h, "face", "#fffdf7", "#f4e4bf", rx=9)
    pip = VERMILION if d >= 5 else INDIGO_LIGHT
    body += (f'<path d="M4.5,64 H50.5 V68.5 a7,7 0 0 1 -7,7 H11.5 a7,7 0 0 1 -7,-7 Z" fill="{pip}" '
             f'opacity="0.9"/>')
    body += f'<path d="{star_path(11, 12, 4.5, 1.9, 4)}" fill="{pip}"/>'
    body += text(27.5, 57, str(d), 50, LATIN, fill=INDIGO_DEEP, weight="bold", anchor="middle",
                 stroke="#ffffff", sw=2)
    return svg_doc(w, h, body, defs)


for _d in range(10):
    picture(f"{_d}.png", "png")(lambda d=_d: digit_card(d))


@picture("kiroku.png", "png", localised=True)
def records_entry():
    # The main menu's small entry for the records screen: the menu buttons'
    # cream card at a smaller size, with a little bar-chart badge.
    w, h = 130, 34
    defs, body = card_face(w, h, "face", "#fffaf0", CREAM_DARK, rx=11)
    defs += lin("badge", [(0, "#ef6a4c"), (1, VERMILION_DARK)])
    body += f'<circle cx="18" cy="17" r="12" fill="url(#badge)" stroke="{OUTLINE}" stroke-width="2"/>'
    for i, bh in enumerate((6, 11, 8)):
        body += f'<rect x="{11.5 + i * 5}" y="{22 - bh}" width="3.6" height="{bh}" rx="1" fill="{CREAM}"/>'
    if LANG == "en":
        body += text(76, 20, "Records", 15, LATIN, fill=OUTLINE, weight="bold", anchor="middle")
    else:
        body += jp_bold(76, 20, "戦績", 15, fill=OUTLINE, anchor="middle", weight_px=0.6)
    body += text(76, 29.5, in_language("RECORDS", "YOUR STATS"), 7.5, LATIN, fill=VERMILION_DARK, weight="bold", anchor="middle",
                 spacing=1.2)
    return svg_doc(w, h, body, defs)


@picture("daily.png", "png", localised=True)
def daily_button():
    # The difficulty screen's daily entry, in the difficulty buttons' style,
    # with a small calendar leaf in place of the level stars.
    svg = difficulty_button("DAILY", "今日の一問", "#d9739b", -2, "one a day")
    leaf = (f'<rect x="106" y="29" width="22" height="17" rx="3" fill="{CREAM}" stroke="{OUTLINE}" stroke-width="1"/>'
            f'<rect x="106" y="29" width="22" height="5.5" rx="2" fill="#d9739b"/>'
            f'<path d="M111,27.5 v4 M123,27.5 v4" stroke="{OUTLINE}" stroke-width="1.4" stroke-linecap="round"/>'
            f'<path d="M110.5,38.5 h13 M110.5,42 h9" stroke="{INDIGO_LIGHT}" stroke-width="1.3"/>')
    cut = svg.rfind("</svg>")
    return svg[:cut] + leaf + "\n" + svg[cut:]


def review_face(key_hint):
    # The result screens' button for the review of the match, naming the
    # key (or the pad's button) that opens it.
    w, h = 150, 40
    defs, body = card_face(w, h, "face", "#7486e0", "#4050a8", rx=12, inset_line=GOLD_LIGHT)
    body += (f'<circle cx="22" cy="18" r="8" fill="none" stroke="{GOLD_LIGHT}" stroke-width="3"/>'
             f'<path d="M27.5,24 L34,31" stroke="{GOLD_LIGHT}" stroke-width="3.5" stroke-linecap="round"/>')
    if LANG == "en":
        body += text(88, 23, "Review", 15, LATIN, fill=TEXT_LIGHT, weight="bold", anchor="middle")
    else:
        body += jp_bold(88, 23, "ふりかえり", 15, fill=TEXT_LIGHT, anchor="middle", weight_px=0.6)
    body += text(88, 34, key_hint, 8, LATIN, fill=GOLD_LIGHT, weight="bold", anchor="middle", spacing=1)
    return svg_doc(w, h, body, defs)


@picture("review.png", "png", localised=True)
def review_button():
    return review_face(in_language("REVIEW (V)", "KEY V"))


@picture("review_pad.png", "png", localised=True)
def review_pad_button():
    # The same, shown while the gamepad is played: its Y button opens it.
    return review_face(in_language("REVIEW (Y)", "BUTTON Y"))


@picture("bar.png", "png")
def chart_segment():
    # One block of the records screen's bar chart; the bars are stacks of it.
    w, h = 18, 6
    defs = lin("seg", [(0, GOLD_LIGHT), (1, GOLD_DARK)], 0, 0, 1, 0)
    body = f'<rect x="0.5" y="0.5" width="17" height="5" rx="1.5" fill="url(#seg)" stroke="{OUTLINE}" stroke-width="1"/>'
    return svg_doc(w, h, body, defs)


@picture("huinn.png", "png", localised=True)
def seal_overlay():
    # Drawn at full opacity over a ruled-out digit card: a light veil, a red
    # diagonal tape and a round "封" stamp; the digit still shows through.
    w, h = 55, 80
    body = (f'<rect x="1.5" y="1.5" width="52" height="77" rx="9" fill="{OUTLINE}" opacity="0.42"/>'
            f'<path d="M4,66 L51,14" stroke="{VERMILION}" stroke-width="5" stroke-linecap="round" opacity="0.55"/>'
            f'<g transform="rotate(-12 36 58)">'
            f'<circle cx="36" cy="58" r="16" fill="{VERMILION}" opacity="0.82" stroke="{VERMILION_DARK}" stroke-width="2"/>'
            f'<circle cx="36" cy="58" r="12.5" fill="none" stroke="{CREAM}" stroke-width="1.3" opacity="0.9"/>'
            + (text(36, 62, "OUT", 9.5, LATIN, fill=CREAM, weight="bold", anchor="middle")
               if LANG == "en" else jp_bold(36, 65.5, "封", 18, fill=CREAM, anchor="middle", weight_px=0.9))
            + '</g>')
    return svg_doc(w, h, body)


@picture("highlow.png", "png")
def highlow_button():
    w, h = 100, 70
    defs, body = card_face(w, h, "face", "#ffe9a6", "#efbd45", rx=12, inset_line=CREAM, inset_op=0.9)
    body += f'<path d="M14,31 L22,19 L30,31 Z" fill="{VERMILION}" stroke="{OUTLINE}" stroke-width="1.5" stroke-linejoin="round"/>'
    body += text(35, 31, "HIGH", 19, LATIN_COND, fill=OUTLINE, weight="bold")
    body += f'<path d="M14,43 L22,55 L30,43 Z" fill="{INDIGO_LIGHT}" stroke="{OUTLINE}" stroke-width="1.5" stroke-linejoin="round"/>'
    body += text(35, 56, "&LOW", 19, LATIN_COND, fill=OUTLINE, weight="bold")
    return svg_doc(w, h, body, defs)


@picture("slash.png", "png")
def slash_button():
    w, h = 100, 70
    defs, body = card_face(w, h, "face", "#7486e0", "#4050a8", rx=12, inset_line=GOLD_LIGHT)
    body += f'<path d="M60,8 L38,62" stroke="{GOLD_LIGHT}" stroke-width="9" stroke-linecap="round" opacity="0.28"/>'
    body += text(50, 38, "SLASH", 21, LATIN, fill=TEXT_LIGHT, weight="bold", anchor="middle",
                 stroke=OUTLINE, sw=3)
    body += text(50, 55, "max − min", 11, LATIN, fill=GOLD_LIGHT, weight="bold", anchor="middle")
    return svg_doc(w, h, body, defs)


@picture("cancel.png", "png")
def cancel_button():
    w, h = 100, 70
    defs, body = card_face(w, h, "face", "#fffaf2", "#e6dccf", rx=12, inset_line="#b8ada2")
    body += (f'<circle cx="50" cy="24" r="12" fill="{VERMILION}" stroke="{OUTLINE}" stroke-width="2"/>'
             f'<path d="M44.5,18.5 L55.5,29.5 M55.5,18.5 L44.5,29.5" stroke="{CREAM}" stroke-width="3" stroke-linecap="round"/>')
    body += text(50, 56, "CANCEL", 17, LATIN, fill=OUTLINE, weight="bold", anchor="middle")
    return svg_doc(w, h, body, defs)


@picture("starveil.png", "png")
def starveil_button():
    w, h = 90, 70
    defs, body = card_face(w, h, "face", "#5a55b8", "#2c2870", rx=12, inset_line=GOLD_LIGHT)
    defs += lin("veil", [(0, "#ffffff", 0.0), (0.5, "#f7da8a", 0.55), (1, "#ffffff", 0.0)], 0, 0, 1, 0)
    # small stars
    rnd = random.Random(7)
    for _ in range(9):
        x, y = rnd.uniform(10, 80), rnd.uniform(8, 40)
        body += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{rnd.uniform(0.6, 1.3):.2f}" fill="{CREAM}" opacity="0.8"/>'
    # the veil: a soft ribbon sweeping under the star
    body += f'<path d="M6,40 C24,22 44,46 62,30 C70,24 78,24 86,28 L86,36 C76,32 70,34 62,40 C44,54 24,32 6,48 Z" fill="url(#veil)"/>'
    body += (f'<path d="{star_path(45, 26, 15, 6.5)}" fill="{GOLD}" stroke="{OUTLINE}" stroke-width="2" stroke-linejoin="round"/>'
             f'<path d="{star_path(45, 26, 7, 3)}" fill="{GOLD_LIGHT}"/>')
    body += text(45, 60, "Starveil", 15, LATIN, fill=TEXT_LIGHT, weight="bold", style="italic",
                 anchor="middle", stroke=OUTLINE, sw=2.5)
    return svg_doc(w, h, body, defs)


# ================================================================ panels ==
@picture("ber.png", "png")
def text_bar():
    w, h = 600, 120
    defs = lin("bar", [(0, "#2b2759", 0.90), (1, "#14122b", 0.90)])
    body = (f'<rect x="2" y="2" width="596" height="116" rx="12" fill="url(#bar)" '
            f'stroke="{CREAM}" stroke-width="2.5"/>'
            f'<rect x="7" y="7" width="586" height="106" rx="8" fill="none" stroke="{GOLD}" '
            f'stroke-width="1" opacity="0.55"/>')
    # little vermilion knots in the corners
    for x, y in ((14, 14), (586, 14), (14, 106), (586, 106)):
        body += f'<path d="{star_path(x, y, 4.5, 2, 4)}" fill="{VERMILION}"/>'
    return svg_doc(w, h, body, defs)


@picture("back4.png", "png")
def name_plate():
    w, h = 172, 34
    defs = lin("plate", [(0, INDIGO_LIGHT), (1, INDIGO)])
    body = (f'<rect x="1.5" y="1.5" width="169" height="31" rx="8" fill="url(#plate)" '
            f'stroke="{CREAM}" stroke-width="2"/>'
            f'<path d="M1.5,9.5 a8,8 0 0 1 8,-8 h4 v31 h-4 a8,8 0 0 1 -8,-8 Z" fill="{VERMILION}"/>'
            f'<rect x="5" y="4" width="162" height="10" rx="5" fill="#ffffff" opacity="0.07"/>'
            f'<path d="{star_path(160, 17, 4, 1.8, 4)}" fill="{GOLD}"/>')
    return svg_doc(w, h, body, defs)


def paper_defs(seed):
    # a fine fibre texture for the paper panels (fixed seed keeps it stable)
    return (f'<filter id="fibre" x="0" y="0" width="100%" height="100%">'
            f'<feTurbulence type="fractalNoise" baseFrequency="0.9 0.25" numOctaves="2" seed="{seed}" result="n"/>'
            f'<feColorMatrix in="n" type="matrix" values="0 0 0 0 0.55  0 0 0 0 0.45  0 0 0 0 0.30  0 0 0 0.10 0"/>'
            f'<feComposite in2="SourceGraphic" operator="in"/></filter>')


@picture("back2.png", "png")
def board_backing():
    w, h = 250, 460
    defs = lin("paper", [(0, "#fcf6e6"), (1, "#f1e4c4")]) + paper_defs(3)
    body = (f'<rect x="1.5" y="1.5" width="247" height="457" rx="12" fill="url(#paper)" '
            f'stroke="{OUTLINE}" stroke-width="3"/>'
            f'<rect x="1.5" y="1.5" width="247" height="457" rx="12" fill="#fff" filter="url(#fibre)"/>'
            f'<rect x="6" y="6" width="238" height="448" rx="8" fill="none" stroke="{GOLD}" stroke-width="1.2" opacity="0.8"/>')
    # row rules (rows are drawn every 20 px from y 40 of the panel)
    for k in range(21):
        y = 38.5 + 20 * k
        op = 0.55 if k == 0 else 0.16
        col = VERMILION if k == 0 else GOLD_DARK
        sw = 1.4 if k == 0 else 1
        body += f'<path d="M12,{y} H238" stroke="{col}" stroke-width="{sw}" opacity="{op}"/>'
    # divider between the two columns
    body += f'<path d="M94.5,14 V448" stroke="{GOLD_DARK}" stroke-width="1" opacity="0.35" stroke-dasharray="3 3"/>'
    return svg_doc(w, h, body, defs)


# The story panel lies at (15, 60). Its call plate takes the call being
# entered (100, 80) and the call line (100, 70); the answers are drawn at
# y 100 and the bills at y 120, in dark text.
STORY_PANEL_AT = (15, 60)


@picture("back3.png", "png")
def story_panel():
    w, h = 346, 86
    px, py = STORY_PANEL_AT
    defs = (lin("paper", [(0, "#fcf6e6"), (1, "#f0e2c0")]) + paper_defs(5)
            + lin("slot", [(0, "#efe0bd"), (1, "#f6ecd4")]))
    body = (f'<rect x="1.5" y="1.5" width="343" height="83" rx="10" fill="url(#paper)" '
            f'stroke="{OUTLINE}" stroke-width="3"/>'
            f'<rect x="1.5" y="1.5" width="343" height="83" rx="10" fill="#fff" filter="url(#fibre)"/>'
            f'<path d="M14,6.5 H332 a7,7 0 0 1 7,7 V72.5 a7,7 0 0 1 -7,7 H14" fill="none" stroke="{GOLD}" stroke-width="1.2" opacity="0.8"/>'
            f'<path d="M330,10 h8 v8" fill="none" stroke="{VERMILION}" stroke-width="2"/>'
            f'<path d="M330,76 h8 v-8" fill="none" stroke="{VERMILION}" stroke-width="2"/>')
    # the call plate: a pressed-in slot from x 92 to 214, y 66 to 97 (window)
    sx, sy = 92 - px, 66 - py
    body += (f'<rect x="{sx}" y="{sy}" width="122" height="31" rx="6" fill="url(#slot)" '
             f'stroke="{GOLD_DARK}" stroke-width="1.1" stroke-opacity="0.7"/>'
             f'<path d="M{sx + 3},{sy + 2.5} H{sx + 119}" stroke="#c9b48e" stroke-width="1" opacity="0.6"/>')
    # a rule above the answer line and a fainter one above the bills line
    body += (f'<path d="M8,{99 - py + 0.5} H{w - 20}" stroke="{VERMILION}" stroke-width="1" opacity="0.45"/>'
             f'<path d="M8,{119 - py + 0.5} H{w - 20}" stroke="{GOLD_DARK}" stroke-width="1" opacity="0.3" '
             f'stroke-dasharray="3 3"/>')
    return svg_doc(w, h, body, defs)


# The band drawn over the story panel on the CPU's turn, under the CPU's
# call (40, 70) and answer (100, 100) in red: dark enough for 4.5:1.
ENEMY_BAND_AT = (26, 64)


@picture("enemyband.png", "png")
def enemy_band():
    w, h = 300, 60
    defs = lin("band", [(0, ANSWER_DARK_TOP), (0.4, ANSWER_DARK), (1, ANSWER_DARK)])
    body = (f'<rect x="1.5" y="1.5" width="{w - 3}" height="{h - 3}" rx="9" fill="url(#band)" '
            f'stroke="{OUTLINE}" stroke-width="3"/>'
            f'<rect x="5" y="5" width="{w - 10}" height="{h - 10}" rx="6" fill="none" stroke="{GOLD}" '
            f'stroke-width="1.1" opacity="0.7"/>'
            f'<path d="M9,31.5 H{w - 9}" stroke="{GOLD}" stroke-width="1" opacity="0.45"/>'
            f'<path d="{star_path(w - 16, 17, 4.5, 2, 4)}" fill="{VERMILION}"/>'
            f'<path d="{star_path(w - 16, 45, 3.5, 1.5, 4)}" fill="{GOLD}" opacity="0.8"/>')
    return svg_doc(w, h, body, defs)


@picture("koori.png", "png", localised=True)
def ice_cover():
    w, h = 250, 460
    rnd = random.Random(11)
    defs = (lin("ice", [(0, "#e9f7ff", 0.97), (0.45, "#a9d8f2", 0.95), (1, "#6fa9d6", 0.97)], 0, 0, 0.3, 1)
            + blur("soft", 3) + blur("soft2", 8))
    body = (f'<rect x="1.5" y="1.5" width="247" height="457" rx="14" fill="url(#ice)" '
            f'stroke="{OUTLINE}" stroke-width="3"/>')
    # facets: pale triangles scattered over the slab
    for _ in range(26):
        x, y = rnd.uniform(10, 240), rnd.uniform(10, 450)
        s = rnd.uniform(25, 70)
        a = rnd.uniform(0, math.tau)
        pts = []
        for k in range(3):
            ang = a + k * math.tau / 3 + rnd.uniform(-0.4, 0.4)
            pts.append(f"{x + s * math.cos(ang):.1f},{y + s * 0.8 * math.sin(ang):.1f}")
        op = rnd.uniform(0.08, 0.22)
        body += f'<polygon points="{" ".join(pts)}" fill="#ffffff" opacity="{op:.2f}"/>'
    body = f'<g clip-path="url(#slab)">{body}</g>'
    defs += '<clipPath id="slab"><rect x="1.5" y="1.5" width="247" height="457" rx="14"/></clipPath>'
    # cracks
    cracks = ""
    for _ in range(7):
        x, y = rnd.uniform(20, 230), rnd.uniform(20, 440)
        d = f"M{x:.0f},{y:.0f}"
        for _ in range(4):
            x += rnd.uniform(-30, 30)
            y += rnd.uniform(-35, 35)
            d += f" L{x:.0f},{y:.0f}"
        cracks += f'<path d="{d}" fill="none" stroke="#ffffff" stroke-width="1.4" opacity="0.7"/>'
    body += f'<g clip-path="url(#slab)">{cracks}</g>'
    # frost rim
    body += (f'<rect x="6" y="6" width="238" height="448" rx="11" fill="none" stroke="#ffffff" '
             f'stroke-width="6" opacity="0.55" filter="url(#soft)"/>')
    # a big snowflake in the middle and two small ones

    def flake(cx, cy, r, sw, op):
        g = ""
        for k in range(6):
            a = math.radians(k * 60 - 90)
            x2, y2 = cx + r * math.cos(a), cy + r * math.sin(a)
            g += f'<path d="M{cx},{cy} L{x2:.1f},{y2:.1f}"/>'
            for f in (0.45, 0.72):
                bx, by = cx + r * f * math.cos(a), cy + r * f * math.sin(a)
                for side in (-1, 1):
                    b = a + side * math.radians(42)
                    l = r * (0.32 if f < 0.6 else 0.22)
                    g += f'<path d="M{bx:.1f},{by:.1f} L{bx + l * math.cos(b):.1f},{by + l * math.sin(b):.1f}"/>'
        return (f'<g stroke="#ffffff" stroke-width="{sw}" stroke-linecap="round" fill="none" opacity="{op}">{g}</g>'
                f'<circle cx="{cx}" cy="{cy}" r="{sw * 1.4}" fill="#ffffff" opacity="{op}"/>')

    body += f'<g filter="url(#soft2)" opacity="0.8">{flake(125, 215, 70, 10, 0.9)}</g>'
    body += (f'<rect x="1.5" y="1.5" width="247" height="457" rx="14" fill="none" '
             f'stroke="{OUTLINE}" stroke-width="3"/>')
    body += flake(125, 215, 70, 5, 1)
    body += flake(60, 80, 22, 2.5, 0.85)
    body += flake(196, 380, 28, 3, 0.85)
    body += text(125, 330, "FROZEN", 26, LATIN, fill="#ffffff", weight="bold", anchor="middle",
                 stroke="#3d6f9e", sw=4, spacing=3)
    if LANG == "en":
        body += text(125, 354, "HISTORY ON ICE", 13, LATIN, fill="#2f5f8e", weight="bold", anchor="middle",
                     spacing=1)
    else:
        body += jp_bold(125, 356, "履歴凍結中", 15, fill="#2f5f8e", anchor="middle", weight_px=0.5)
    return svg_doc(w, h, body, defs)


@picture("enemyturn.png", "png", localised=True)
def enemy_turn_banner():
    w, h = 330, 170
    defs = (lin("rib", [(0, "#f06a4a"), (1, VERMILION_DARK)])
            + lin("tail", [(0, "#a42d1a"), (1, "#7d2213")]))
    body = ""
    # speed lines behind
    rnd = random.Random(5)
    for i in range(9):
        y = 40 + i * 11 + rnd.uniform(-3, 3)
        x0 = rnd.uniform(6, 40)
        body += f'<path d="M{x0:.0f},{y:.0f} H{x0 + rnd.uniform(60, 140):.0f}" stroke="{GOLD_LIGHT}" stroke-width="2.5" stroke-linecap="round" opacity="0.35"/>'
    # ribbon tails
    body += (f'<path d="M18,86 L4,104 L22,110 L14,128 L52,120 L50,92 Z" fill="url(#tail)" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>'
             f'<path d="M312,66 L326,84 L308,90 L316,108 L278,100 L280,72 Z" fill="url(#tail)" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>')
    # main slanted ribbon
    body += (f'<path d="M30,74 L300,48 Q306,48 306,54 L306,104 Q306,110 300,110 L30,136 Q24,136 24,130 L24,80 Q24,74 30,74 Z" '
             f'fill="url(#rib)" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>'
             f'<path d="M32,82 L298,56 M32,128 L298,102" stroke="{GOLD}" stroke-width="1.6" opacity="0.9"/>')
    body += (f'<g transform="rotate(-5.5 165 92)">'
             + text(165, 108, "ENEMY TURN", 38, LATIN_COND, fill=CREAM, weight="bold", anchor="middle",
                    stroke=OUTLINE, sw=6, spacing=1.5)
             + '</g>')
    # caption plate above
    body += (f'<g transform="rotate(-5.5 165 40)"><rect x="100" y="22" width="130" height="26" rx="13" fill="{INDIGO}" '
             f'stroke="{GOLD}" stroke-width="2"/>'
             + (text(165, 40, "RIVAL'S TURN", 12.5, LATIN, fill=GOLD_LIGHT, weight="bold", anchor="middle",
                     spacing=1) if LANG == "en"
                else jp_bold(165, 41, "相手のターン", 15, fill=GOLD_LIGHT, anchor="middle", weight_px=0.4))
             + '</g>')
    body += f'<path d="{sparkle_path(300, 30, 12)}" fill="{GOLD_LIGHT}"/>'
    body += f'<path d="{sparkle_path(40, 150, 8)}" fill="{GOLD_LIGHT}"/>'
    return svg_doc(w, h, body, defs)


# =========================================================== backgrounds ==
def seigaiha_pattern(pid, size, colour, opacity, sw=1.2):
    """Overlapping-wave tile, used very faintly on dark grounds."""
    r = size / 2
    arcs = ""
    for cx, cy in ((0, r), (size, r), (r, size), (0, size + r), (size, size + r), (r, 0)):
        for k in (1.0, 0.72, 0.44):
            arcs += (f'<circle cx="{cx}" cy="{cy}" r="{r * k:.2f}" fill="none" stroke="{colour}" '
                     f'stroke-width="{sw}"/>')
    return (f'<pattern id="{pid}" width="{size}" height="{size}" patternUnits="userSpaceOnUse">'
            f'<g opacity="{opacity}">{arcs}</g></pattern>')


# Where the match screens draw on the VS backdrop (window pixels). The
# backdrop gives each of them a designed place; the texts themselves are
# drawn by the game.
PAD_TRAY = (30, 2, 350, 386)        # the number pad: padTop 10 (VS) x 50-370, y 10-260, and
                                    # the story's secret entry, padTop 200, y 200-370;
                                    # the secret entry's lines from x 40, the difficulty
                                    # screen's prompt at (40, 360)
ENTRY_SLOT = (92, 195, 62, 26)      # the digits entered so far, at (100, 200)
ANSWER_PANEL = (26, 262, 352, 84)   # call line (40, 270), answers (100, 300), coins (100, 320)
TURN_PLATES_AT = (26, 192)          # the picture with the entry slot and the answer panel,
                                    # drawn on the VS turn screens only
CALL_TAB_RIGHT = 208                # the call plate is a tab on the panel, clear of the
CALL_ROW_BOTTOM = 293               # difficulty screen's Hard button (x 210-362, y 230-280)
BOARD_FRAME = (388, 20, 178, 454)   # the history board: headings y 30, rows y 50-466

# The CPU's red text (200, 100, 100) needs a ground this dark or darker for
# 4.5:1 contrast; the answer panel stays below it everywhere.
ANSWER_DARK_TOP = "#17142c"
ANSWER_DARK = "#0f0d1f"


def framed(x, y, w, h, fill, rx=12, sw=3, line=GOLD, line_op=0.7, shadow=True):
    """A dark framed panel: drop shadow, outline, inner gold hairline."""
    out = ""
    if shadow:
        out += (f'<rect x="{x + 3}" y="{y + 4}" width="{w}" height="{h}" rx="{rx}" fill="#000000" '
                f'opacity="0.35"/>')
    out += (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{fill}" '
            f'stroke="{OUTLINE}" stroke-width="{sw}"/>'
            f'<rect x="{x + 4.5}" y="{y + 4.5}" width="{w - 9}" height="{h - 9}" rx="{max(rx - 4, 2)}" '
            f'fill="none" stroke="{line}" stroke-width="1.2" opacity="{line_op}"/>')
    return out


def pad_tray(x, y, w, h, pad_top, gid, crest_y=None):
    """A lit lacquer tray under the number pad: the buttons, drawn half
    see-through until the mouse is on them, still sit on something bright.
    Empty (on the screens without the pad) it shows a faint crest.
    pad_top is the y of the pad's first row."""
    out = framed(x, y, w, h, f"url(#{gid})", rx=16, line=GOLD_LIGHT, line_op=0.55)
    cx, cy = x + w / 2, (y + h / 2 if crest_y is None else crest_y)
    out += (f'<g opacity="0.13" fill="none" stroke="{GOLD_LIGHT}" stroke-width="2">'
            f'<circle cx="{cx}" cy="{cy}" r="96"/><circle cx="{cx}" cy="{cy}" r="84"/>'
            f'<path d="{star_path(cx, cy, 72, 30, 8)}"/></g>'
            f'<path d="{star_path(cx, cy, 14, 6, 4)}" fill="{GOLD_LIGHT}" opacity="0.12"/>')
    # a soft sheen across the top
    out += (f'<path d="M{x + 8},{y + 8} H{x + w - 8} L{x + w - 8},{y + 40} Q{cx},{y + 64} {x + 8},{y + 40} Z" '
            f'fill="#ffffff" opacity="0.05"/>')
    # a hairline between the digits and the command row
    out += (f'<path d="M{x + 14},{pad_top + 175.5} H{x + w - 14}" stroke="{GOLD_LIGHT}" stroke-width="1" '
            f'opacity="0.3"/>')
    return out


def board_frame(x, y, w, h, heading_gid, body_gid, rows=21):
    """The history board's frame: a heading band for Player / Enemy, a
    column rule, a faint rule between rows."""
    out = framed(x, y, w, h, f"url(#{body_gid})", rx=12)
    out += (f'<rect x="{x + 5}" y="{y + 5}" width="{w - 10}" height="24" rx="7" fill="url(#{heading_gid})"/>'
            f'<path d="M{x + 8},{y + 29.5} H{x + w - 8}" stroke="{VERMILION}" stroke-width="1.6" opacity="0.9"/>')
    for k in range(1, rows):
        ry = 48.5 + 20 * k
        out += f'<path d="M{x + 10},{ry} H{x + w - 10}" stroke="#8f88d8" stroke-width="1" opacity="0.11"/>'
    out += (f'<path d="M{x + 86.5},{y + 34} V{y + h - 8}" stroke="{GOLD}" stroke-width="1" opacity="0.35" '
            f'stroke-dasharray="3 3"/>')
    out += f'<path d="{star_path(x + w - 12, y + 17, 4, 1.8, 4)}" fill="{GOLD}" opacity="0.8"/>'
    return out


# Where light texts fall on the plain backdrop when nothing covers it: the
# difficulty screen's hover texts and prompt, and the loading text. No star,
# seal or reflection is drawn there, so the texts keep their contrast.
BACKDROP_TEXT_ZONES = ((362, 58, 610, 272), (34, 354, 248, 382), (394, 394, 562, 424))


def in_text_zone(x, y, margin=0):
    return any(x0 - margin <= x <= x1 + margin and y0 - margin <= y <= y1 + margin
               for x0, y0, x1, y1 in BACKDROP_TEXT_ZONES)


def skyline(x0, base, seed, count, w_range, h_range, fill):
    """A row of roofs: plain blocks and curved temple roofs, side by side."""
    rnd = random.Random(seed)
    out, x = "", x0
    for _ in range(count):
        w, h = rnd.uniform(*w_range), rnd.uniform(*h_range)
        top = base - h
        if rnd.random() < 0.45:
            # a curved roof with a ridge
            out += (f'<path d="M{x:.1f},{base} V{top + 10:.1f} Q{x - 6:.1f},{top + 4:.1f} {x - 8:.1f},{top + 2:.1f} '
                    f'Q{x + w / 2:.1f},{top - 6:.1f} {x + w + 8:.1f},{top + 2:.1f} Q{x + w + 6:.1f},{top + 4:.1f} '
                    f'{x + w:.1f},{top + 10:.1f} V{base} Z" fill="{fill}"/>')
        else:
            out += f'<rect x="{x:.1f}" y="{top:.1f}" width="{w:.1f}" height="{h:.1f}" fill="{fill}"/>'
        x += w + rnd.uniform(-2, 4)
    return out


@picture("back.png", "png24")
def plain_back():
    # A backdrop that stands on its own: the night over the walled city
    # where the tournament is held, under the faint dome of its barrier. It
    # is the story's narration background, the loading screens' and the
    # difficulty screen's, and the ground of the VS match screens, which lay
    # their own pictures over it (pad tray, history board, answer panel).
    # The moon and the lit windows keep to the left and the bottom middle:
    # the right half of the sky stays dark for the difficulty screen's light
    # hover texts, and (400, 400) for the loading text.
    w, h = 640, 480
    defs = (lin("sky", [(0, "#0f0d26"), (0.55, "#1d1b4a"), (1, "#2f2c66")])
            + rad("moonglow", [(0, "#f3e6c0", 0.34), (0.35, "#b9aee8", 0.10), (1, "#b9aee8", 0)],
                  118, 104, 170, units="userSpaceOnUse")
            + rad("moon", [(0, "#fffaf0"), (0.75, "#f4ead0"), (1, "#e3d3ad")], 0.42, 0.38, 0.65)
            + lin("farhill", [(0, "#2a2860"), (1, "#1f1d4a")])
            + lin("nearhill", [(0, "#1a1840"), (1, "#141232")])
            + lin("lake", [(0, "#1a1944"), (1, "#0c0b20")])
            + lin("shimmer", [(0, GOLD_LIGHT, 0), (0.5, GOLD_LIGHT, 0.9), (1, GOLD_LIGHT, 0)], 0, 0, 1, 0)
            + seigaiha_pattern("wave", 36, "#8f88d8", 0.07)
            + lin("fade", [(0, "#ffffff", 0), (0.5, "#ffffff", 1), (1, "#ffffff", 1)])
            + f'<mask id="wavemask"><rect y="392" width="{w}" height="88" fill="url(#fade)"/></mask>'
            + blur("soft", 1.2) + blur("haze", 6))
    body = f'<rect width="{w}" height="{h}" fill="url(#sky)"/>'
    # stars, thinner towards the horizon
    rnd = random.Random(21)
    for _ in range(110):
        x, y = rnd.uniform(10, w - 10), rnd.uniform(10, 300) ** 1.0
        if y > rnd.uniform(120, 320) or in_text_zone(x, y, 2):
            continue
        body += (f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{rnd.uniform(0.5, 1.3):.2f}" fill="#e6e1ff" '
                 f'opacity="{rnd.uniform(0.2, 0.6):.2f}"/>')
    for x, y, r in ((262, 46, 5), (590, 40, 4), (336, 150, 3.5), (44, 226, 3.5), (618, 300, 3)):
        body += f'<path d="{sparkle_path(x, y, r)}" fill="#f1ecff" opacity="0.55"/>'
    # the moon
    body += f'<rect width="{w}" height="330" fill="url(#moonglow)"/>'
    body += f'<circle cx="118" cy="104" r="34" fill="url(#moon)"/>'
    for cx, cy, r, op in ((107, 95, 7, 0.07), (129, 115, 5, 0.06), (121, 88, 3, 0.05), (103, 116, 4, 0.05)):
        body += f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#b9a57a" opacity="{op}"/>'
    # the barrier: a dome of light over the city, a ring of faint seals on it
    cx, cy, r = 320, 560, 520
    body += (f'<g fill="none" stroke="{GOLD_LIGHT}">'
             f'<circle cx="{cx}" cy="{cy}" r="{r}" stroke-width="7" opacity="0.05" filter="url(#haze)"/>'
             f'<circle cx="{cx}" cy="{cy}" r="{r}" stroke-width="1.3" opacity="0.22"/>'
             f'<circle cx="{cx}" cy="{cy}" r="{r - 14}" stroke-width="0.8" opacity="0.13" stroke-dasharray="2 7"/>'
             '</g>')
    for k in range(-7, 8):
        a = math.radians(-90 + k * 9.5)
        sx, sy = cx + r * math.cos(a), cy + r * math.sin(a)
        if sy > 330 or in_text_zone(sx, sy, 6):
            continue
        body += (f'<g transform="translate({sx:.1f},{sy:.1f}) rotate({k * 9.5:.1f})" opacity="0.32">'
                 f'<path d="{star_path(0, 0, 5, 2.2, 4, rot=-45)}" fill="{GOLD_LIGHT}"/></g>')
    # far hills, the city on its rise, near hills
    body += (f'<path d="M0,318 Q60,282 130,300 T260,296 Q330,270 400,292 T520,286 Q590,268 640,290 V480 H0 Z" '
             f'fill="url(#farhill)"/>')
    city = "#15132e"
    body += skyline(150, 334, 7, 22, (8, 18), (12, 40), city)
    # the castle keep in the middle of the city, and its arena's tower
    body += (f'<path d="M286,334 V282 H294 V268 H300 V256 Q311,236 322,256 V268 H328 V282 H336 V334 Z" fill="{city}"/>'
             f'<path d="M296,256 Q311,226 326,256 Z" fill="{city}"/>'
             f'<rect x="309.5" y="226" width="3" height="14" fill="{city}"/>'
             f'<path d="M311,226 L324,230 L311,234 Z" fill="{VERMILION_DARK}" opacity="0.8"/>')
    # lit windows, warm and few
    rnd = random.Random(5)
    for _ in range(34):
        x, y = rnd.uniform(156, 470), rnd.uniform(302, 330)
        body += (f'<rect x="{x:.0f}" y="{y:.0f}" width="2" height="{rnd.choice((2, 3)):.0f}" fill="#ffc978" '
                 f'opacity="{rnd.uniform(0.45, 0.85):.2f}"/>')
    for x, y in ((306, 262), (314, 262), (304, 290), (316, 290)):
        body += f'<rect x="{x}" y="{y}" width="2" height="4" fill="#ffd08a" opacity="0.8"/>'
    body += (f'<path d="M0,344 Q80,322 170,338 Q220,346 250,340 L250,352 H0 Z" fill="url(#nearhill)"/>'
             f'<path d="M640,340 Q560,318 470,336 Q420,346 390,340 L390,352 H640 Z" fill="url(#nearhill)"/>'
             f'<rect y="334" width="{w}" height="18" fill="url(#nearhill)"/>')
    # the lake below, the moon's path on it, and the city's lights
    body += f'<rect y="350" width="{w}" height="130" fill="url(#lake)"/>'
    body += f'<rect y="350" width="{w}" height="130" fill="url(#wave)" mask="url(#wavemask)"/>'
    body += f'<path d="M0,350.5 H{w}" stroke="{GOLD_LIGHT}" stroke-width="1" opacity="0.18"/>'
    rnd = random.Random(11)
    for i in range(10):
        y = 386 + i * 9.5
        half = 26 - i * 1.2 + rnd.uniform(-5, 5)
        x = 118 + rnd.uniform(-6, 6)
        body += (f'<rect x="{x - half:.1f}" y="{y:.1f}" width="{2 * half:.1f}" height="1.6" rx="0.8" '
                 f'fill="url(#shimmer)" opacity="{0.55 - i * 0.035:.2f}"/>')
    for i in range(8):
        x = rnd.uniform(190, 360)
        body += (f'<rect x="{x:.1f}" y="{386 + i * 6:.1f}" width="{rnd.uniform(6, 16):.1f}" height="1.2" '
                 f'fill="#ffc978" opacity="{0.3 - i * 0.03:.2f}"/>')
    # thin gold frame with corner knots
    body += f'<rect x="8.5" y="8.5" width="623" height="463" rx="10" fill="none" stroke="{GOLD}" stroke-width="1" opacity="0.28"/>'
    for x, y in ((8.5, 8.5), (631.5, 8.5), (8.5, 471.5), (631.5, 471.5)):
        body += f'<path d="{star_path(x, y, 6, 2.4, 4)}" fill="{VERMILION}" opacity="0.55"/>'
    return svg_doc(w, h, body, defs)

@picture("sheet.png", "png24")
def records_sheet():
    # The backdrop of the records screen and the match review: the VS
    # backdrop's night sky and frame, with one wide dark panel for tables
    # and a heading band across its top (y 46-68).
    w, h = 640, 480
    defs = (lin("sky", [(0, "#1f1c42"), (1, "#110f26")])
            + rad("glow", [(0, "#3a3578", 0.55), (1, "#3a3578", 0)], 0.45, 0.4, 0.7)
            + seigaiha_pattern("wave", 40, "#8f88d8", 0.08)
            + lin("fade", [(0, "#ffffff", 0), (0.45, "#ffffff", 1), (1, "#ffffff", 1)])
            + f'<mask id="wavemask"><rect y="260" width="{w}" height="220" fill="url(#fade)"/></mask>'
            + lin("head", [(0, "#2c2760"), (1, "#211d4a")])
            + lin("body", [(0, "#17152f"), (1, "#100e24")]))
    body = (f'<rect width="{w}" height="{h}" fill="url(#sky)"/>'
            f'<rect width="{w}" height="{h}" fill="url(#glow)"/>'
            f'<rect y="260" width="{w}" height="220" fill="url(#wave)" mask="url(#wavemask)"/>')
    rnd = random.Random(23)
    for _ in range(30):
        x, y = rnd.uniform(0, w), rnd.uniform(0, 40)
        body += f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{rnd.uniform(0.5, 1.2):.2f}" fill="#d8d2ff" opacity="{rnd.uniform(0.08, 0.22):.2f}"/>'
    body += f'<rect x="8.5" y="8.5" width="623" height="463" rx="10" fill="none" stroke="{GOLD}" stroke-width="1" opacity="0.28"/>'
    for x, y in ((8.5, 8.5), (631.5, 8.5), (8.5, 471.5), (631.5, 471.5)):
        body += f'<path d="{star_path(x, y, 6, 2.4, 4)}" fill="{VERMILION}" opacity="0.55"/>'
    px, py, pw, ph = 18, 40, 604, 426
    body += framed(px, py, pw, ph, "url(#body)", rx=12)
    body += (f'<rect x="{px + 5}" y="{py + 5}" width="{pw - 10}" height="24" rx="7" fill="url(#head)"/>'
             f'<path d="M{px + 8},{py + 29.5} H{px + pw - 8}" stroke="{VERMILION}" stroke-width="1.6" opacity="0.9"/>')
    body += f'<path d="{star_path(px + pw - 14, py + 17, 4, 1.8, 4)}" fill="{GOLD}" opacity="0.8"/>'
    return svg_doc(w, h, body, defs)



def cut_out(x, y, w, h, body, defs):
    """A picture of its own for part of a screen laid out in window pixels:
    the canvas starts at (x, y), where the game draws it."""
    return svg_doc(w, h, f'<g transform="translate({-x} {-y})">{body}</g>', defs)


@picture("padtray.png", "png")
def pad_tray_picture():
    # Under the number pad on the VS turn screens and the secret entry (drawn
    # at PAD_TRAY's corner).
    x, y, w, h = PAD_TRAY
    defs = lin("tray", [(0, "#4d4690"), (1, "#3b3575")])
    return cut_out(x, y, w + 4, h + 5, pad_tray(x, y, w, h, 10, "tray", crest_y=134), defs)


@picture("boardframe.png", "png")
def board_frame_picture():
    # The history board's frame on the VS turn screens (drawn at BOARD_FRAME's
    # corner); the game writes the rows into it.
    x, y, w, h = BOARD_FRAME
    defs = (lin("boardhead", [(0, "#2c2760"), (1, "#211d4a")])
            + lin("boardbody", [(0, "#17152f"), (1, "#100e24")]))
    return cut_out(x, y, w + 4, h + 5, board_frame(x, y, w, h, "boardhead", "boardbody"), defs)

@picture("answerpanel.png", "png")
def answer_panel():
    # Drawn over the VS backdrop at TURN_PLATES_AT on the player's and the
    # CPU's turn: the panel under the call line and the answers (and the
    # CPU's red ones). A picture of its own, so the backdrop's tray stays
    # whole for the other screens drawn on it (the story's secret entry puts
    # its pad there). The entry slot above it is a picture of its own too.
    px, py = TURN_PLATES_AT
    w, h = ANSWER_PANEL[0] - px + ANSWER_PANEL[2] + 4, ANSWER_PANEL[1] - py + ANSWER_PANEL[3] + 5
    defs = lin("answer", [(0, ANSWER_DARK_TOP), (0.35, ANSWER_DARK), (1, ANSWER_DARK)])
    body = ""
    # the answer panel: the call plate as a tab on top, the answers below
    ax, ay, aw, ah = ANSWER_PANEL[0] - px + 1.5, ANSWER_PANEL[1] - py + 1.5, ANSWER_PANEL[2], ANSWER_PANEL[3]
    x0, x1, y0, y1, xt, ys = ax, ax + aw, ay, ay + ah, CALL_TAB_RIGHT - px, CALL_ROW_BOTTOM - py - 0.5

    def tab_panel(i, r, ri):
        return (f"M{x0 + i + r},{y0 + i} H{xt - i - r} Q{xt - i},{y0 + i} {xt - i},{y0 + i + r} "
                f"V{ys + i - ri} Q{xt - i},{ys + i} {xt - i + ri},{ys + i} H{x1 - i - r} "
                f"Q{x1 - i},{ys + i} {x1 - i},{ys + i + r} V{y1 - i - r} Q{x1 - i},{y1 - i} {x1 - i - r},{y1 - i} "
                f"H{x0 + i + r} Q{x0 + i},{y1 - i} {x0 + i},{y1 - i - r} V{y0 + i + r} Q{x0 + i},{y0 + i} {x0 + i + r},{y0 + i} Z")

    body += (f'<path d="{tab_panel(0, 12, 8)}" fill="#000000" opacity="0.35" transform="translate(3 4)"/>'
             f'<path d="{tab_panel(0, 12, 8)}" fill="url(#answer)" stroke="{OUTLINE}" stroke-width="3"/>'
             f'<path d="{tab_panel(4.5, 8, 4)}" fill="none" stroke="{GOLD}" stroke-width="1.2" opacity="0.7"/>'
             f'<path d="M{x0 + 8},{CALL_ROW_BOTTOM - py + 1} H{xt - 6}" stroke="{GOLD}" stroke-width="1.2" '
             f'opacity="0.55"/>'
             f'<path d="{star_path(xt - 14, y0 + 15, 4, 1.8, 4)}" fill="{VERMILION}"/>'
             f'<path d="{star_path(x1 - 16, y1 - 16, 3.5, 1.5, 4)}" fill="{GOLD}" opacity="0.8"/>')

    return svg_doc(w, h, body, defs)


@picture("entryslot.png", "png")
def entry_slot():
    # The slot where the call being entered shows on the VS turn screen,
    # drawn one pixel up and left of ENTRY_SLOT only while digits are being
    # entered: on the first press the half-transparent HIGH&LOW button lies
    # over its place.
    ex, ey, ew, eh = ENTRY_SLOT
    body = (f'<rect x="1" y="1" width="{ew}" height="{eh}" rx="6" fill="#15132b" opacity="0.6" '
            f'stroke="{GOLD}" stroke-width="1" stroke-opacity="0.55"/>')
    return svg_doc(ew + 2, eh + 2, body, "")


def shoji(x, y, w, h, cols, row_ys, paper_top, paper_bottom, gid, bar="#c9b48e", bar_op=0.6,
          frame="#8a6242", frame_w=9):
    """A sliding paper screen: frame, paper with its own light, thin lattice."""
    defs = lin(gid, [(0, paper_top), (1, paper_bottom)])
    body = (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="url(#{gid})"/>')
    lat = ""
    for i in range(1, cols):
        bx = x + w * i / cols
        lat += f'<path d="M{bx:.1f},{y} V{y + h}"/>'
    for ry in row_ys:
        lat += f'<path d="M{x},{ry} H{x + w}"/>'
    body += f'<g stroke="{bar}" stroke-width="2" opacity="{bar_op}">{lat}</g>'
    body += (f'<rect x="{x - frame_w / 2}" y="{y - frame_w / 2}" width="{w + frame_w}" height="{h + frame_w}" '
             f'fill="none" stroke="{frame}" stroke-width="{frame_w}"/>'
             f'<rect x="{x - frame_w}" y="{y - frame_w}" width="{w + 2 * frame_w}" height="{h + 2 * frame_w}" '
             f'fill="none" stroke="{OUTLINE}" stroke-width="2.5"/>'
             f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="none" stroke="{OUTLINE}" stroke-width="1.5" opacity="0.6"/>')
    return defs, body


@picture("heya.jpg", "jpg")
def menu_room():
    # Evening in the shrine's guest room.  The lit shoji on the upper right
    # carries the menu's dark hint texts; the floor below is in shadow for
    # the light instructions.
    w, h = 640, 480
    defs = (lin("wall", [(0, "#5b4a6e"), (1, "#3e3352")])
            + lin("floor", [(0, "#2a2346"), (1, "#17142b")])
            + rad("lamp", [(0, "#ffd9a0", 0.55), (1, "#ffd9a0", 0)], 0.5, 0.5, 0.5)
            + lin("beam", [(0, "#5a3e2e"), (1, "#3b281f")])
            + blur("b6", 6) + blur("b14", 14))
    body = f'<rect width="{w}" height="{h}" fill="url(#wall)"/>'
    # ceiling beam and a lintel over the screen
    body += (f'<rect x="0" y="0" width="{w}" height="24" fill="url(#beam)" stroke="{OUTLINE}" stroke-width="2.5"/>'
             f'<rect x="0" y="24" width="{w}" height="4" fill="{GOLD_DARK}" opacity="0.5"/>')
    # the glowing shoji: light paper behind the hint texts (x 262..620, y 44..292)
    sd, sb = shoji(252, 44, 380, 246, 5, [105, 165, 225], "#fff8e6", "#f3e4c2", "shoji",
                   bar="#d8c49c", bar_op=0.55, frame_w=6)
    defs += sd
    defs += rad("spill", [(0, "#ffdca0", 0.45), (1, "#ffdca0", 0)], 0.5, 0.5, 0.5)
    body += f'<ellipse cx="450" cy="170" rx="330" ry="200" fill="url(#spill)"/>'
    body += (f'<rect x="250" y="34" width="380" height="268" fill="#ffe9b8" opacity="0.35" filter="url(#b14)"/>')
    body += sb
    # bamboo shadows at the right end of the paper, away from the hint texts
    body += (f'<g opacity="0.10" fill="{OUTLINE}">'
             f'<rect x="616" y="44" width="5" height="246"/>'
             f'<path d="M621,80 C608,74 600,76 592,82 C602,84 612,84 621,86 Z"/>'
             f'<path d="M621,140 C610,132 602,134 596,138 C604,142 612,142 621,146 Z"/>'
             f'<path d="M616,262 C606,254 596,256 590,262 C598,266 606,266 616,268 Z"/></g>')
    # pillars
    body += (f'<rect x="14" y="28" width="14" height="280" fill="#6d4b36" stroke="{OUTLINE}" stroke-width="2.5"/>')
    # left wall: a hanging tournament pennant between the pillar and the buttons
    body += (f'<path d="M34,34 H46 V86 L40,80 L34,86 Z" fill="{VERMILION}" stroke="{OUTLINE}" stroke-width="2"/>'
             f'<path d="{star_path(40, 52, 4, 1.8)}" fill="{GOLD_LIGHT}"/>')
    # skirting and floor in shadow
    body += (f'<rect x="0" y="300" width="{w}" height="{h - 300}" fill="url(#floor)"/>'
             f'<rect x="0" y="296" width="{w}" height="10" fill="#4a3428" stroke="{OUTLINE}" stroke-width="2.5"/>')
    # tatami seams, barely there
    body += (f'<g fill="#110f22" opacity="0.75">'
             f'<rect x="0" y="390" width="640" height="5"/><rect x="212" y="306" width="5" height="84"/>'
             f'<rect x="428" y="306" width="5" height="84"/><rect x="318" y="395" width="5" height="85"/></g>'
             f'<g stroke="#3b3466" stroke-width="1" opacity="0.35">'
             + "".join(f'<path d="M0,{y} H640"/>' for y in range(312, 480, 7)) + '</g>')
    # the screen's light on the floor, fading out before the instruction lines
    defs += lin("reflect", [(0, "#ffe9b8", 0.16), (1, "#ffe9b8", 0)])
    body += f'<path d="M252,306 H632 L660,342 H236 Z" fill="url(#reflect)"/>'
    # an andon lamp in the corner, its glow kept away from the texts
    body += (f'<ellipse cx="608" cy="380" rx="60" ry="80" fill="url(#lamp)" filter="url(#b6)"/>'
             f'<rect x="590" y="330" width="36" height="56" rx="4" fill="#f5d28f" stroke="{OUTLINE}" stroke-width="2.5"/>'
             f'<path d="M590,349 H626 M590,368 H626" stroke="#c99a55" stroke-width="1.5"/>'
             f'<path d="M594,386 L588,404 M622,386 L628,404" stroke="{OUTLINE}" stroke-width="3" stroke-linecap="round"/>'
             f'<rect x="586" y="324" width="44" height="7" rx="2" fill="#4a3428" stroke="{OUTLINE}" stroke-width="2"/>')
    # a low table edge with two cards at the bottom right, in shade
    body += (f'<path d="M548,452 H640 V480 H540 Z" fill="#2e2030" stroke="{OUTLINE}" stroke-width="2.5"/>'
             f'<rect x="566" y="440" width="18" height="26" rx="3" fill="#6f6796" stroke="{OUTLINE}" stroke-width="1.5" transform="rotate(-16 575 453)"/>'
             f'<rect x="584" y="441" width="18" height="26" rx="3" fill="#8a81b5" stroke="{OUTLINE}" stroke-width="1.5" transform="rotate(9 593 454)"/>')
    # gentle vignette
    defs += rad("vig", [(0.6, "#000000", 0), (1, "#000000", 0.35)], 0.5, 0.45, 0.75)
    body += f'<rect width="{w}" height="{h}" fill="url(#vig)"/>'
    return svg_doc(w, h, body, defs)


@picture("wasitu.jpg", "jpg")
def tutorial_room():
    # A bright Japanese room by day: shoji on the left (the opening lines
    # are dark text there), the alcove with its scroll on the right, tatami
    # below for the text bar.
    w, h = 640, 480
    defs = (lin("wall", [(0, "#f1e5c9"), (1, "#e4d2ae")])
            + lin("tatami", [(0, "#cfc48d"), (1, "#a99f66")])
            + lin("alcove", [(0, "#eadbb9"), (1, "#d9c59c")])
            + lin("beam", [(0, "#8d6447"), (1, "#6d4a33")])
            + lin("scroll", [(0, "#fbf6ea"), (1, "#efe5cf")])
            + blur("b10", 10))
    body = f'<rect width="{w}" height="{h}" fill="url(#wall)"/>'
    body += (f'<rect x="0" y="0" width="{w}" height="20" fill="url(#beam)" stroke="{OUTLINE}" stroke-width="2.5"/>')
    # big shoji across the left: its bars sit between the text rows (y 90..230)
    sd, sb = shoji(14, 36, 446, 262, 7, [80, 140, 200, 260], "#fffdf6", "#f7eedb", "shoji",
                   bar="#d9c7a2", bar_op=0.5)
    defs += sd
    body += sb
    # sunlight glow through the paper
    body += f'<ellipse cx="200" cy="150" rx="180" ry="90" fill="#ffffff" opacity="0.35" filter="url(#b10)"/>'
    # pillar, alcove
    body += (f'<rect x="468" y="20" width="16" height="300" fill="#8d6447" stroke="{OUTLINE}" stroke-width="2.5"/>'
             f'<rect x="484" y="36" width="160" height="254" fill="url(#alcove)" stroke="{OUTLINE}" stroke-width="2.5"/>'
             f'<rect x="484" y="290" width="160" height="16" fill="#7a5136" stroke="{OUTLINE}" stroke-width="2.5"/>')
    # hanging scroll with a stylised sun and a brush stroke
    body += (f'<rect x="530" y="46" width="64" height="200" fill="url(#scroll)" stroke="{OUTLINE}" stroke-width="2"/>'
             f'<rect x="524" y="42" width="76" height="8" rx="3" fill="#5b3d2a" stroke="{OUTLINE}" stroke-width="1.5"/>'
             f'<rect x="524" y="244" width="76" height="8" rx="3" fill="#5b3d2a" stroke="{OUTLINE}" stroke-width="1.5"/>'
             f'<path d="M562,30 L562,42 M554,30 L570,30" stroke="{OUTLINE}" stroke-width="1.5"/>'
             f'<circle cx="562" cy="96" r="16" fill="{VERMILION}"/>'
             f'<path d="M552,130 C540,140 554,170 566,190 C548,200 560,214 564,226" fill="none" stroke="{OUTLINE}" stroke-width="4" stroke-linecap="round"/>')
    # vase with a sprig on the alcove floor
    body += (f'<path d="M614,290 C604,288 602,262 610,252 C606,246 608,240 614,240 C620,240 622,246 618,252 C626,262 624,288 614,290 Z" '
             f'fill="{INDIGO_LIGHT}" stroke="{OUTLINE}" stroke-width="2"/>'
             f'<path d="M614,242 C612,220 604,206 594,196 M614,236 C620,218 630,208 638,204" fill="none" stroke="#5b3d2a" stroke-width="2"/>'
             f'<circle cx="594" cy="196" r="5" fill="#f3a9b4" stroke="{OUTLINE}" stroke-width="1"/>'
             f'<circle cx="638" cy="204" r="5" fill="#f3a9b4" stroke="{OUTLINE}" stroke-width="1"/>'
             f'<circle cx="604" cy="210" r="4" fill="#f3a9b4" stroke="{OUTLINE}" stroke-width="1"/>')
    # tatami floor
    body += (             f'<rect x="0" y="316" width="{w}" height="{h - 316}" fill="url(#tatami)"/>'
             f'<rect x="0" y="306" width="{w}" height="10" fill="#7a5136"/>'
             f'<path d="M0,306 H640 M0,316 H640" stroke="{OUTLINE}" stroke-width="2"/>')
    tat = ""
    for y in range(322, 480, 6):
        tat += f'<path d="M0,{y} H640"/>'
    body += f'<g stroke="#8f8550" stroke-width="1" opacity="0.35">{tat}</g>'
    body += (f'<g fill="#3a3a2a" opacity="0.9"><rect x="0" y="392" width="{w}" height="6"/>'
             f'<rect x="300" y="316" width="6" height="76"/><rect x="180" y="398" width="6" height="82"/>'
             f'<rect x="470" y="398" width="6" height="82"/></g>')
    # zabuton cushion with a low table and tea
    body += (f'<rect x="470" y="330" width="120" height="44" rx="14" fill="{VERMILION}" stroke="{OUTLINE}" stroke-width="2.5"/>'
             f'<rect x="478" y="336" width="104" height="32" rx="10" fill="none" stroke="{GOLD_LIGHT}" stroke-width="1.5" opacity="0.7"/>')
    defs += rad("vig", [(0.65, "#5b3d2a", 0), (1, "#5b3d2a", 0.25)], 0.5, 0.45, 0.75)
    body += f'<rect width="{w}" height="{h}" fill="url(#vig)"/>'
    return svg_doc(w, h, body, defs)


@picture("table.png", "png24")
def card_table():
    # The tournament table from the player's seat: the hall with its lamps
    # and curtains above, the felt below (the number pad and the panels lie
    # on it in a story match).
    w, h = 640, 480
    defs = (lin("hall", [(0, "#3a2f5e"), (1, "#241d40")])
            + rad("felt", [(0, "#35508f"), (0.6, "#25386b"), (1, "#172347")], 0.5, 0.15, 0.95)
            + lin("rim", [(0, "#7a4e34"), (1, "#4b2e20")])
            + lin("curtain", [(0, "#c23a24"), (1, "#7e2415")], 0, 0, 1, 0)
            + rad("lampglow", [(0, "#ffe0a0", 0.7), (1, "#ffe0a0", 0)], 0.5, 0.5, 0.5)
            + blur("b4", 4) + blur("b12", 12))
    body = f'<rect width="{w}" height="{h}" fill="url(#hall)"/>'
    # faint wall panels
    for x in range(30, 640, 116):
        body += f'<rect x="{x}" y="26" width="96" height="120" rx="6" fill="none" stroke="#5a4d8a" stroke-width="2" opacity="0.6"/>'
    # hanging lamps
    for x in (120, 320, 520):
        body += (f'<ellipse cx="{x}" cy="70" rx="70" ry="50" fill="url(#lampglow)"/>'
                 f'<path d="M{x},0 V48" stroke="{OUTLINE}" stroke-width="2"/>'
                 f'<path d="M{x - 16},66 Q{x},40 {x + 16},66 Z" fill="{GOLD}" stroke="{OUTLINE}" stroke-width="2"/>'
                 f'<ellipse cx="{x}" cy="67" rx="9" ry="3" fill="#fff3c8"/>')
    # curtains at both sides
    body += (f'<path d="M0,0 H58 C46,50 64,110 40,170 H0 Z" fill="url(#curtain)" stroke="{OUTLINE}" stroke-width="2.5"/>'
             f'<path d="M640,0 H582 C594,50 576,110 600,170 H640 Z" fill="url(#curtain)" stroke="{OUTLINE}" stroke-width="2.5"/>'
             f'<path d="M18,0 C14,60 24,120 16,170 M622,0 C626,60 616,120 624,170" stroke="#6e1f12" stroke-width="2" fill="none" opacity="0.7"/>'
             f'<rect x="0" y="0" width="640" height="12" fill="{GOLD_DARK}" stroke="{OUTLINE}" stroke-width="2"/>')
    # the table: far rim, felt, gold inlay
    body += (f'<path d="M-10,178 Q320,150 650,178 L650,490 L-10,490 Z" fill="url(#felt)" stroke="{OUTLINE}" stroke-width="3"/>'
             f'<path d="M-10,166 Q320,138 650,166 L650,182 Q320,154 -10,182 Z" fill="url(#rim)" stroke="{OUTLINE}" stroke-width="3"/>'
             f'<path d="M-10,196 Q320,170 650,196" fill="none" stroke="{GOLD}" stroke-width="1.6" opacity="0.55"/>')
    # a faint emblem in the felt: a ring with an eight-point star
    body += (f'<g opacity="0.14" fill="none" stroke="{GOLD_LIGHT}" stroke-width="2">'
             f'<ellipse cx="320" cy="330" rx="150" ry="80"/><ellipse cx="320" cy="330" rx="136" ry="70"/>'
             f'<path d="{star_path(320, 330, 60, 24, 8)}" transform="translate(0 107) scale(1 0.675)"/></g>')
    # the pad's tray, inlaid in the felt (the story's pad: padTop 200)
    defs += lin("padtray", [(0, "#4f64a8"), (1, "#3a4c8a")])
    body += pad_tray(40, 192, 340, 266, 200, "padtray")
    # the player's own cards and chips at the near edge
    body += (f'<g transform="rotate(-8 470 420)"><rect x="440" y="380" width="50" height="72" rx="7" fill="{CREAM}" stroke="{OUTLINE}" stroke-width="2.5"/>'
             f'<path d="{star_path(465, 416, 12, 5)}" fill="{VERMILION}"/></g>'
             f'<g transform="rotate(6 520 420)"><rect x="490" y="382" width="50" height="72" rx="7" fill="{INDIGO_MID}" stroke="{OUTLINE}" stroke-width="2.5"/>'
             f'<rect x="496" y="388" width="38" height="60" rx="4" fill="none" stroke="{GOLD}" stroke-width="1.5"/>'
             f'<path d="{star_path(515, 418, 9, 4, 4)}" fill="{GOLD}"/></g>')
    for i, (cx, cy, col) in enumerate(((585, 420, VERMILION), (600, 440, GOLD), (575, 450, "#5fb39c"))):
        body += (f'<ellipse cx="{cx}" cy="{cy + 5}" rx="17" ry="8" fill="{OUTLINE}" opacity="0.8"/>'
                 f'<ellipse cx="{cx}" cy="{cy}" rx="17" ry="8" fill="{col}" stroke="{OUTLINE}" stroke-width="2"/>'
                 f'<ellipse cx="{cx}" cy="{cy}" rx="10" ry="4.5" fill="none" stroke="{CREAM}" stroke-width="1.5" stroke-dasharray="3 2"/>')
    defs += rad("vig", [(0.6, "#000000", 0), (1, "#000000", 0.4)], 0.5, 0.5, 0.75)
    body += f'<rect width="{w}" height="{h}" fill="url(#vig)"/>'
    return svg_doc(w, h, body, defs)


def result_band(defs_id="band"):
    """Light paper band behind the two result lines at y 350 and 370."""
    defs = lin(defs_id, [(0, "#fffaf0"), (1, "#f1e2c2")])
    body = (f'<rect x="72" y="334" width="496" height="64" rx="14" fill="{OUTLINE}" opacity="0.35" transform="translate(3 4)"/>'
            f'<rect x="72" y="334" width="496" height="64" rx="14" fill="url(#{defs_id})" stroke="{OUTLINE}" stroke-width="3"/>'
            f'<rect x="78" y="340" width="484" height="52" rx="10" fill="none" stroke="{GOLD}" stroke-width="1.3"/>'
            f'<path d="{star_path(86, 366, 5, 2, 4)}" fill="{VERMILION}"/>'
            f'<path d="{star_path(554, 366, 5, 2, 4)}" fill="{VERMILION}"/>')
    return defs, body


def rays(cx, cy, n, r, colour, opacity, phase=0.0):
    out = ""
    for i in range(n):
        a0 = phase + i * math.tau / n
        a1 = a0 + math.tau / n / 2
        out += (f'<path d="M{cx},{cy} L{cx + r * math.cos(a0):.1f},{cy + r * math.sin(a0):.1f} '
                f'L{cx + r * math.cos(a1):.1f},{cy + r * math.sin(a1):.1f} Z"/>')
    return f'<g fill="{colour}" opacity="{opacity}">{out}</g>'


@picture("youwin.png", "png24", localised=True)
def result_win():
    w, h = 640, 480
    defs = (rad("sky", [(0, "#fff4d2"), (0.55, "#f7d582"), (1, "#e9a94a")], 0.5, 0.38, 0.8)
            + lin("title", [(0, "#ff7a55"), (1, VERMILION_DARK)]))
    body = f'<rect width="{w}" height="{h}" fill="url(#sky)"/>'
    body += rays(320, 180, 24, 700, "#ffffff", 0.22)
    # seal behind the title
    body += (f'<circle cx="320" cy="170" r="112" fill="{CREAM}" stroke="{OUTLINE}" stroke-width="3"/>'
             f'<circle cx="320" cy="170" r="100" fill="none" stroke="{VERMILION}" stroke-width="5"/>'
             f'<circle cx="320" cy="170" r="92" fill="none" stroke="{GOLD}" stroke-width="2"/>')
    if LANG == "en":
        body += (f'<path d="{star_path(320, 188, 56, 24)}" fill="{VERMILION}" stroke="{VERMILION_DARK}" '
                 f'stroke-width="3" stroke-linejoin="round"/>'
                 f'<path d="{star_path(320, 188, 26, 11)}" fill="{GOLD_LIGHT}"/>')
    else:
        body += jp_bold(320, 224, "勝利", 64, fill=VERMILION, anchor="middle", weight_px=2, spacing=6)
    body += text(320, 132, "VICTORY", 16, LATIN, fill=GOLD_DARK, weight="bold", anchor="middle", spacing=6)
    # title on a ribbon
    body += (f'<path d="M64,262 L576,262 L592,286 L576,310 L64,310 L48,286 Z" fill="{INDIGO}" stroke="{OUTLINE}" stroke-width="3"/>'
             f'<path d="M68,268 H572 M68,304 H572" stroke="{GOLD}" stroke-width="1.5"/>')
    body += text(320, 302, "YOU WIN!", 40, LATIN, fill=GOLD_LIGHT, weight="bold", anchor="middle",
                 stroke=OUTLINE, sw=6, spacing=4)
    # confetti and petals, kept off the text band
    rnd = random.Random(31)
    conf = ""
    cols = [VERMILION, GOLD, "#5fb39c", "#79b4e3", INDIGO_LIGHT, "#f3a9b4"]
    for _ in range(70):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        if 250 < y < 414 and 36 < x < 604:
            continue
        if (x - 320) ** 2 + (y - 170) ** 2 < 118 ** 2:
            continue
        c = rnd.choice(cols)
        if rnd.random() < 0.5:
            conf += (f'<rect x="{x:.0f}" y="{y:.0f}" width="{rnd.uniform(5, 9):.1f}" height="{rnd.uniform(9, 15):.1f}" '
                     f'rx="1.5" fill="{c}" stroke="{OUTLINE}" stroke-width="1" transform="rotate({rnd.uniform(0, 180):.0f} {x:.0f} {y:.0f})"/>')
        else:
            conf += f'<g fill="{c}" stroke="{OUTLINE}" stroke-width="0.8">{petal_path(x, y, rnd.uniform(0.6, 1.0), rnd.uniform(0, 360))}</g>'
    body += conf
    bd, bb = result_band()
    defs += bd
    body += bb
    return svg_doc(w, h, body, defs)


@picture("youlose.png", "png24", localised=True)
def result_lose():
    w, h = 640, 480
    defs = (lin("sky", [(0, "#2a2a5c"), (1, "#121028")])
            + blur("b3", 3))
    body = f'<rect width="{w}" height="{h}" fill="url(#sky)"/>'
    rnd = random.Random(41)
    rain = ""
    for _ in range(120):
        x, y = rnd.uniform(-40, w), rnd.uniform(-20, h)
        l = rnd.uniform(14, 34)
        rain += f'<path d="M{x:.0f},{y:.0f} l{l * 0.25:.1f},{l:.1f}"/>'
    body += f'<g stroke="#9aa6e0" stroke-width="1.6" stroke-linecap="round" opacity="0.35">{rain}</g>'
    # fallen cards at the bottom
    for x, y, a, face in ((120, 440, -24, True), (210, 452, 12, False), (450, 446, 20, True), (530, 436, -8, False)):
        fill = CREAM if face else INDIGO_MID
        body += (f'<g transform="rotate({a} {x} {y})"><rect x="{x - 24}" y="{y - 34}" width="48" height="68" rx="6" '
                 f'fill="{fill}" stroke="{OUTLINE}" stroke-width="2.5" opacity="0.85"/>'
                 f'<path d="{star_path(x, y, 10, 4)}" fill="{VERMILION if face else GOLD}" opacity="0.8"/></g>')
    # moon-like seal
    body += (f'<circle cx="320" cy="170" r="112" fill="#3b3a78" stroke="{OUTLINE}" stroke-width="3"/>'
             f'<circle cx="320" cy="170" r="100" fill="none" stroke="#8f9ae0" stroke-width="4" opacity="0.8"/>'
             f'<circle cx="320" cy="170" r="92" fill="none" stroke="{GOLD}" stroke-width="1.5" opacity="0.6"/>')
    if LANG == "en":
        # a waning moon in place of the word
        body += (f'<circle cx="320" cy="186" r="46" fill="#c8d0ff"/>'
                 f'<circle cx="342" cy="172" r="42" fill="#3b3a78"/>')
    else:
        body += jp_bold(320, 224, "敗北", 64, fill="#c8d0ff", anchor="middle", weight_px=2, spacing=6)
    body += text(320, 132, "DEFEAT", 16, LATIN, fill="#8f9ae0", weight="bold", anchor="middle", spacing=6)
    # teardrops
    for x, y in ((212, 236), (430, 110)):
        body += f'<path d="M{x},{y - 12} C{x + 8},{y - 2} {x + 8},{y + 8} {x},{y + 8} C{x - 8},{y + 8} {x - 8},{y - 2} {x},{y - 12} Z" fill="#79b4e3" stroke="{OUTLINE}" stroke-width="2"/>'
    body += (f'<path d="M64,262 L576,262 L592,286 L576,310 L64,310 L48,286 Z" fill="#171433" stroke="#8f9ae0" stroke-width="2.5"/>'
             f'<path d="M68,268 H572 M68,304 H572" stroke="#5a5fa8" stroke-width="1.5"/>')
    body += text(320, 302, "YOU LOSE...", 40, LATIN, fill="#dfe4ff", weight="bold", anchor="middle",
                 stroke=OUTLINE, sw=6, spacing=4)
    bd, bb = result_band()
    defs += bd
    body += bb
    return svg_doc(w, h, body, defs)


@picture("draw.png", "png24", localised=True)
def result_draw():
    w, h = 640, 480
    defs = (lin("left", [(0, "#f7d582"), (1, "#e39a52")])
            + lin("right", [(0, "#4a4690"), (1, "#26224f")]))
    body = (f'<rect width="{w}" height="{h}" fill="url(#left)"/>'
            f'<path d="M360,0 H640 V480 H280 Z" fill="url(#right)"/>'
            f'<path d="M360,0 L280,480" stroke="{OUTLINE}" stroke-width="3"/>')
    body += rays(320, 170, 20, 700, "#ffffff", 0.10)
    # two cards leaning on each other
    body += (f'<g transform="rotate(-14 270 170)"><rect x="222" y="90" width="96" height="140" rx="12" fill="{CREAM}" stroke="{OUTLINE}" stroke-width="3"/>'
             f'<rect x="230" y="98" width="80" height="124" rx="8" fill="none" stroke="{GOLD}" stroke-width="1.5"/>'
             f'<path d="{star_path(270, 160, 22, 9)}" fill="{VERMILION}"/></g>'
             f'<g transform="rotate(14 370 170)"><rect x="322" y="90" width="96" height="140" rx="12" fill="{INDIGO_MID}" stroke="{OUTLINE}" stroke-width="3"/>'
             f'<rect x="330" y="98" width="80" height="124" rx="8" fill="none" stroke="{GOLD}" stroke-width="1.5"/>'
             f'<path d="{star_path(370, 160, 22, 9)}" fill="{GOLD}"/></g>')
    body += (f'<circle cx="320" cy="92" r="34" fill="{CREAM}" stroke="{OUTLINE}" stroke-width="3"/>'
             f'<circle cx="320" cy="92" r="28" fill="none" stroke="{VERMILION}" stroke-width="2.5"/>')
    if LANG == "en":
        body += text(320, 99, "TIE", 18, LATIN, fill=VERMILION, weight="bold", anchor="middle", spacing=1)
    else:
        body += jp_bold(320, 101, "引分", 22, fill=VERMILION, anchor="middle", weight_px=0.8)
    body += (f'<path d="M64,262 L576,262 L592,286 L576,310 L64,310 L48,286 Z" fill="{INDIGO}" stroke="{OUTLINE}" stroke-width="3"/>'
             f'<path d="M68,268 H572 M68,304 H572" stroke="{GOLD}" stroke-width="1.5"/>')
    body += text(320, 302, "DRAW", 40, LATIN, fill=GOLD_LIGHT, weight="bold", anchor="middle",
                 stroke=OUTLINE, sw=6, spacing=8)
    bd, bb = result_band()
    defs += bd
    body += bb
    return svg_doc(w, h, body, defs)


@picture("ru_ru2.png", "png", localised=True)
def pause_veil():
    w, h = 640, 480
    defs = lin("plate", [(0, "#2f2a5c", 0.95), (1, "#1a1738", 0.95)])
    body = f'<rect width="{w}" height="{h}" fill="#15132b" opacity="0.55"/>'
    body += (f'<rect x="160" y="150" width="320" height="180" rx="22" fill="url(#plate)" stroke="{CREAM}" stroke-width="3"/>'
             f'<rect x="168" y="158" width="304" height="164" rx="16" fill="none" stroke="{GOLD}" stroke-width="1.3" opacity="0.8"/>')
    body += (f'<circle cx="320" cy="200" r="24" fill="{VERMILION}" stroke="{OUTLINE}" stroke-width="2.5"/>'
             f'<rect x="310" y="188" width="7" height="24" rx="2" fill="{CREAM}"/>'
             f'<rect x="323" y="188" width="7" height="24" rx="2" fill="{CREAM}"/>')
    body += text(320, 268, "PAUSE", 46, LATIN, fill=CREAM, weight="bold", anchor="middle",
                 stroke=OUTLINE, sw=5, spacing=8)
    if LANG == "en":
        body += text(320, 300, "Space to go on / Esc for the title", 14, LATIN, fill=GOLD_LIGHT,
                     weight="bold", anchor="middle")
    else:
        body += jp_bold(320, 302, "スペースキーで再開 / Escでタイトルへ", 15, fill=GOLD_LIGHT,
                        anchor="middle", weight_px=0.3)
    return svg_doc(w, h, body, defs)


@picture("nek.png", "png24")
def credits_roll():
    # 640 x 2010: scrolls up one pixel a frame; frame 1520 shows y 1520..2000
    # with "Thank you for playing!" at y 1770.  Everything stays light so the
    # dark credit texts read over it.
    w, h = 640, 2010
    defs = (lin("sky", [(0, "#e7eefb"), (0.3, "#f5efe2"), (0.62, "#fbeede"), (0.85, "#fde2c8"), (1, "#f8cfae")])
            + blur("b8", 8) + blur("b20", 20)
            + rad("sun", [(0, "#fff6d8", 1), (0.5, "#ffe2a0", 0.6), (1, "#ffe2a0", 0)], 0.5, 0.5, 0.5))
    body = f'<rect width="{w}" height="{h}" fill="url(#sky)"/>'
    rnd = random.Random(51)
    # soft clouds
    clouds = ""
    for _ in range(22):
        x, y = rnd.uniform(-40, 680), rnd.uniform(60, 1650)
        rx = rnd.uniform(60, 140)
        clouds += f'<ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{rx:.0f}" ry="{rx * 0.28:.0f}"/>'
    body += f'<g fill="#ffffff" opacity="0.55" filter="url(#b20)">{clouds}</g>'
    # gentle petals and sparkles, drifting down the whole roll
    petals = ""
    for _ in range(90):
        x, y = rnd.uniform(0, w), rnd.uniform(0, 1960)
        petals += petal_path(x, y, rnd.uniform(0.5, 1.1), rnd.uniform(0, 360))
    body += f'<g fill="#f6b8c4" opacity="0.45">{petals}</g>'
    sparks = ""
    for _ in range(40):
        x, y = rnd.uniform(0, w), rnd.uniform(0, 1700)
        sparks += f'<path d="{sparkle_path(x, y, rnd.uniform(3, 7))}"/>'
    body += f'<g fill="{GOLD}" opacity="0.35">{sparks}</g>'
    # opening flourish: a gold rule with a star above the title line (y 230)
    body += (f'<path d="M20,205 H300" stroke="{GOLD}" stroke-width="1.5" opacity="0.8"/>'
             f'<path d="{star_path(312, 205, 9, 4)}" fill="{VERMILION}" opacity="0.85"/>'
             f'<path d="M20,270 H300" stroke="{GOLD}" stroke-width="1.5" opacity="0.8"/>')
    # sakura branch in the top-right corner
    body += (f'<path d="M640,40 C600,52 560,48 520,72 C500,84 480,86 462,84 M560,54 C556,80 548,94 532,104" '
             f'fill="none" stroke="#7a5136" stroke-width="5" stroke-linecap="round" opacity="0.65"/>')
    for x, y in ((520, 72), (470, 82), (536, 102), (590, 50), (612, 64), (560, 56)):
        body += (f'<g opacity="0.8"><circle cx="{x}" cy="{y}" r="9" fill="#f8c6cf"/>'
                 f'<circle cx="{x}" cy="{y}" r="3" fill="{VERMILION}" opacity="0.6"/></g>')
    # heading dividers (headings at 410, 730, 1050, 1390)
    for y in (404, 724, 1044, 1384):
        body += (f'<path d="M0,{y} H360" stroke="{GOLD}" stroke-width="1.2" opacity="0.5"/>'
                 f'<path d="{star_path(370, y, 5, 2, 4)}" fill="{VERMILION}" opacity="0.6"/>')
    # the final screen: sunrise, hills, a small torii, on the right of the thanks line
    body += f'<circle cx="500" cy="1800" r="170" fill="url(#sun)"/>'
    body += f'<circle cx="500" cy="1800" r="56" fill="#ffe9b0" opacity="0.9"/>'
    body += (f'<path d="M0,1880 C120,1840 220,1850 330,1876 C430,1900 520,1850 640,1860 V2010 H0 Z" fill="#d9d2ec"/>'
             f'<path d="M0,1930 C140,1900 260,1920 380,1940 C480,1956 560,1920 640,1930 V2010 H0 Z" fill="#c3badf"/>'
             f'<path d="M0,1972 C160,1956 320,1976 640,1966 V2010 H0 Z" fill="#ada3d2"/>')
    tx, ty = 500, 1860
    body += (f'<g stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round">'
             f'<path d="M{tx - 70},{ty - 96} Q{tx},{ty - 108} {tx + 70},{ty - 96} L{tx + 64},{ty - 84} Q{tx},{ty - 94} {tx - 64},{ty - 84} Z" fill="{VERMILION}"/>'
             f'<rect x="{tx - 56}" y="{ty - 72}" width="112" height="9" fill="{VERMILION}"/>'
             f'<rect x="{tx - 44}" y="{ty - 86}" width="12" height="92" fill="{VERMILION}"/>'
             f'<rect x="{tx + 32}" y="{ty - 86}" width="12" height="92" fill="{VERMILION}"/>'
             f'<rect x="{tx - 6}" y="{ty - 86}" width="12" height="14" fill="{VERMILION}"/></g>'
             f'<path d="M{tx - 66},{ty - 95} Q{tx},{ty - 106} {tx + 66},{ty - 95}" stroke="{OUTLINE}" stroke-width="5" fill="none"/>')
    # underline under the thanks line (y 1770..1800) and a few stars
    body += (f'<path d="M20,1812 H340" stroke="{GOLD}" stroke-width="2" opacity="0.85"/>'
             f'<path d="{star_path(352, 1812, 7, 3)}" fill="{VERMILION}"/>')
    for x, y, r in ((60, 1660, 9), (200, 1700, 6), (330, 1640, 7), (600, 1620, 8)):
        body += f'<path d="{sparkle_path(x, y, r)}" fill="{GOLD}" opacity="0.7"/>'
    return svg_doc(w, h, body, defs)


# ====================================================== command lettering ==
def snowflake(cx, cy, r, sw, colour="#ffffff", op=1.0):
    g = ""
    for k in range(6):
        a = math.radians(k * 60 - 90)
        x2, y2 = cx + r * math.cos(a), cy + r * math.sin(a)
        g += f'<path d="M{cx:.1f},{cy:.1f} L{x2:.1f},{y2:.1f}"/>'
        bx, by = cx + r * 0.55 * math.cos(a), cy + r * 0.55 * math.sin(a)
        for side in (-1, 1):
            b = a + side * math.radians(45)
            l = r * 0.32
            g += f'<path d="M{bx:.1f},{by:.1f} L{bx + l * math.cos(b):.1f},{by + l * math.sin(b):.1f}"/>'
    return (f'<g stroke="{colour}" stroke-width="{sw}" stroke-linecap="round" fill="none" '
            f'opacity="{op}">{g}</g>')


def note_path(x, y, s):
    """An eighth note, stem up, of height about 24*s."""
    return (f'<g transform="translate({x:.1f},{y:.1f}) scale({s:.2f})">'
            f'<ellipse cx="0" cy="0" rx="6" ry="4.4" transform="rotate(-20)"/>'
            f'<rect x="4.2" y="-24" width="2" height="23"/>'
            f'<path d="M6.2,-24 C10,-20 14,-18 12,-10 C11,-14 9,-16 6.2,-17 Z"/></g>')


def mask_path(x, y, s, fill, op):
    return (f'<g transform="translate({x:.1f},{y:.1f}) scale({s:.2f})" opacity="{op}">'
            f'<path d="M-30,-8 C-20,-16 -8,-12 0,-6 C8,-12 20,-16 30,-8 C32,4 22,14 10,10 C6,8 2,6 0,6 '
            f'C-2,6 -6,8 -10,10 C-22,14 -32,4 -30,-8 Z" fill="{fill}" stroke="{OUTLINE}" stroke-width="2.5"/>'
            f'<ellipse cx="-13" cy="-1" rx="7" ry="4" fill="{OUTLINE}"/>'
            f'<ellipse cx="13" cy="-1" rx="7" ry="4" fill="{OUTLINE}"/></g>')


COMMANDS = [
    # media name, display name, Japanese reading (in English, whose command it
    # is), band top/bottom, name glow, accent, motif
    ("reihu_s.png", "Starveil", "スターヴェール|SAYANE", "#2e2a7a", "#14122e", GOLD, GOLD_LIGHT, "stars"),
    ("touhu_s.png", "Frostbind", "フロストバインド|PELLI", "#7fc0ea", "#2c5f98", "#bfe9ff", "#ffffff", "frost"),
    ("koihu_s.png", "High Tide", "ハイタイド|VELKA", "#1d7f98", "#0f3556", "#7fe0e0", GOLD_LIGHT, "tide"),
    ("tominenosekai_s.png", "Maid's Encore", "メイド・アンコール|TOMINE", "#3a3550", "#121018", "#f3e2ff", CREAM, "encore"),
    ("kamen_s.png", "Masquerade", "マスカレード|WENNA", "#8a2a56", "#3a1238", "#ff9fc0", GOLD, "mask"),
]


def command_picture(name, reading, top, bottom, glow, accent, motif):
    w, h = 640, 480
    angle = -5
    cy = 345  # middle of the band
    defs = (lin("band", [(0, top, 0.9), (1, bottom, 0.92)])
            + lin("namefill", [(0, "#ffffff"), (0.55, "#ffffff"), (1, glow)], 0, cy - 40, 0, cy + 20,
                  units="userSpaceOnUse")
            + blur("glow", 7) + blur("soft", 3)
            + f'<clipPath id="bandclip"><rect x="-60" y="{cy - 52}" width="760" height="104"/></clipPath>')
    rnd = random.Random(hash(name) & 0xffff if False else sum(map(ord, name)))
    inner = ""
    # speed lines inside the band
    lines = ""
    for _ in range(26):
        y = rnd.uniform(cy - 48, cy + 48)
        x0 = rnd.uniform(-60, 640)
        lines += f'<path d="M{x0:.0f},{y:.1f} h{rnd.uniform(60, 220):.0f}"/>'
    inner += f'<g stroke="#ffffff" stroke-width="2" stroke-linecap="round" opacity="0.14">{lines}</g>'
    # motif inside the band
    if motif == "stars":
        inner += (f'<path d="M-60,{cy + 20} C100,{cy - 30} 240,{cy + 50} 400,{cy} C520,{cy - 36} 620,{cy + 10} 700,{cy - 10} '
                  f'L700,{cy + 14} C620,{cy + 34} 520,{cy - 12} 400,{cy + 24} C240,{cy + 74} 100,{cy - 6} -60,{cy + 44} Z" '
                  f'fill="{GOLD_LIGHT}" opacity="0.22"/>')
        for _ in range(30):
            inner += (f'<circle cx="{rnd.uniform(-40, 680):.0f}" cy="{rnd.uniform(cy - 48, cy + 48):.0f}" '
                      f'r="{rnd.uniform(0.8, 2):.1f}" fill="#ffffff" opacity="0.7"/>')
    elif motif == "frost":
        for _ in range(8):
            inner += snowflake(rnd.uniform(-20, 660), rnd.uniform(cy - 40, cy + 40), rnd.uniform(10, 22), 2, op=0.3)
    elif motif == "tide":
        waves = ""
        for k in range(-1, 12):
            x = k * 64
            for r in (30, 21, 12):
                waves += f'<path d="M{x - r},{cy + 52} A{r},{r} 0 0 1 {x + r},{cy + 52}"/>'
        inner += f'<g fill="none" stroke="#ffffff" stroke-width="2.5" opacity="0.22">{waves}</g>'
        for i, d in enumerate("56789"):
            inner += text(40 + i * 130, cy + 30, d, 80, LATIN, fill="#ffffff", weight="bold",
                          opacity=0.08)
    elif motif == "encore":
        lace = ""
        for k in range(-1, 40):
            x = k * 20
            lace += f'<circle cx="{x}" cy="{cy - 52}" r="10"/><circle cx="{x + 10}" cy="{cy + 52}" r="10"/>'
        inner += f'<g fill="#ffffff" opacity="0.18">{lace}</g>'
        for _ in range(8):
            inner += (f'<g fill="#ffffff" opacity="0.25">'
                      f'{note_path(rnd.uniform(0, 640), rnd.uniform(cy - 20, cy + 40), rnd.uniform(0.9, 1.5))}</g>')
    elif motif == "mask":
        for k in range(7):
            inner += mask_path(20 + k * 100 + rnd.uniform(-10, 10), cy + rnd.uniform(-26, 26),
                               rnd.uniform(0.7, 1.0), "#ffffff", 0.12)
    band = (f'<rect x="-60" y="{cy - 52}" width="760" height="104" fill="url(#band)"/>'
            f'<g clip-path="url(#bandclip)">{inner}</g>'
            f'<path d="M-60,{cy - 52} H700 M-60,{cy + 52} H700" stroke="{OUTLINE}" stroke-width="5"/>'
            f'<path d="M-60,{cy - 45} H700 M-60,{cy + 45} H700" stroke="{accent}" stroke-width="2.2"/>')
    # the name: glow, thick outline, light fill
    name_size = 70 if len(name) <= 10 else 60
    title = (text(326, cy + 24, name, name_size, LATIN, fill=glow, weight="bold", style="italic",
                  anchor="middle", stroke=glow, sw=14, extra=' filter="url(#glow)"', opacity=0.9)
             + text(326, cy + 24, name, name_size, LATIN, fill="url(#namefill)", weight="bold",
                    style="italic", anchor="middle", stroke=OUTLINE, sw=9))
    # caption plate above the band and the reading below it
    caption = (f'<rect x="40" y="{cy - 80}" width="210" height="30" rx="15" fill="{VERMILION}" '
               f'stroke="{OUTLINE}" stroke-width="3"/>'
               + text(145, cy - 59, "SPECIAL COMMAND", 15, LATIN, fill=CREAM, weight="bold",
                      anchor="middle", spacing=1.5))
    reading, owner = reading.split("|")
    if LANG == "en":
        read_w = 40 + 12 * len(owner)
        lettering = text(600 - read_w / 2, cy + 71, owner, 15, LATIN, fill=accent, weight="bold",
                         anchor="middle", spacing=2)
    else:
        read_w = 24 + 17 * len(reading)
        lettering = jp_bold(600 - read_w / 2, cy + 71, reading, 17, fill=accent, anchor="middle",
                            weight_px=0.4)
    caption += (f'<rect x="{600 - read_w}" y="{cy + 50}" width="{read_w}" height="30" rx="15" fill="{INDIGO}" '
                f'stroke="{accent}" stroke-width="2.5"/>' + lettering)
    body = f'<g transform="rotate({angle} 320 {cy})">{band}{title}{caption}</g>'
    # motif particles around the band, outside it
    extra = ""
    for _ in range(14):
        x = rnd.uniform(10, 630)
        y = rnd.choice([rnd.uniform(cy - 130, cy - 70), rnd.uniform(cy + 85, cy + 125)])
        if motif == "stars":
            extra += f'<path d="{sparkle_path(x, y, rnd.uniform(5, 12))}" fill="{GOLD_LIGHT}" stroke="{OUTLINE}" stroke-width="1.2"/>'
        elif motif == "frost":
            extra += snowflake(x, y, rnd.uniform(6, 12), 2.2, "#e6f7ff", 0.95)
        elif motif == "tide":
            r = rnd.uniform(3, 7)
            extra += f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{r:.1f}" fill="#cff4ff" stroke="{OUTLINE}" stroke-width="1.2" opacity="0.9"/>'
        elif motif == "encore":
            extra += f'<g fill="{CREAM}" stroke="{OUTLINE}" stroke-width="1">{note_path(x, y, rnd.uniform(0.7, 1.1))}</g>'
        elif motif == "mask":
            extra += f'<path d="{star_path(x, y, rnd.uniform(5, 9), 2.2, 4)}" fill="{GOLD}" stroke="{OUTLINE}" stroke-width="1"/>'
    body += extra
    if motif == "mask":
        body += mask_path(560, cy - 110, 1.5, GOLD_LIGHT, 1.0)
    return svg_doc(w, h, body, defs)


for _c in COMMANDS:
    picture(_c[0], "png", localised=True)(lambda c=_c: command_picture(*c[1:]))


# ================================================================== main ==
def main():
    global LANG
    if len(sys.argv) not in (2, 3) or (len(sys.argv) == 3 and sys.argv[2] not in ("ja", "en")):
        sys.stderr.write("usage: ui_pictures.py OUTDIR [en]\n")
        return 2
    out = sys.argv[1]
    LANG = sys.argv[2] if len(sys.argv) == 3 else "ja"
    os.makedirs(out, exist_ok=True)
    lines = []
    for name, kind, fn in PICTURES:
        if LANG != "ja" and name not in LOCALISED:
            continue
        stem = name.rsplit(".", 1)[0]
        svg_name = stem + ".svg"
        with open(os.path.join(out, svg_name), "w", encoding="utf-8") as f:
            f.write(fn())
        lines.append(f"{svg_name}\t{name}\t{kind}\n")
    with open(os.path.join(out, "manifest.tsv"), "w", encoding="utf-8") as f:
        f.writelines(lines)
    return 0


if __name__ == "__main__":
    sys.exit(main())
