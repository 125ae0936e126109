"""Picture layouts: expression portraits, standing pictures, match banners
and cut-ins, all built from the same heads."""

from svg import INK, document, group, num, reset_ids, path, text, linear, radial, clip, clipped, ellipse, circle
import parts
import cast

OUTLINE_PX = 3.0


def placed(items, x, y, k, face_left):
    sx = -k if face_left else k
    return group(items, "translate(%s,%s) scale(%s,%s)" % (num(x), num(y), num(sx), num(k)))


def bust(c, mark, w=290, h=340, k=0.7, cx=None, cy=150, face_left=False):
    """An expression portrait: head and shoulders, transparent around."""
    reset_ids()
    defs = []
    lw = OUTLINE_PX / k
    ex = cast.expression(c, mark)
    body = c["body"](c, lw, defs)
    items = parts.head(c, ex, lw, defs, with_body=body)
    if ex.get("hand"):
        sleeve = parts.limb([(150, 330), (128, 240)], 46, c["dress"], lw)
        items += sleeve
        items.append(parts.hand(128, 214, 1.5, 8, lw, defs, pose="point"))
    if cx is None:
        cx = w / 2
    return document(w, h, defs, [placed(items, cx, cy, k, face_left)])


def standing(c, mark="普", w=230, h=280, k=0.4, cx=None, cy=None, face_left=False):
    """A small full figure, feet near the bottom."""
    reset_ids()
    defs = []
    lw = OUTLINE_PX / k
    ex = cast.expression(c, mark)
    back, front = c["chibi"](c, lw, defs)
    items = parts.head(c, ex, lw, defs, with_body=back)
    items += front
    if cx is None:
        cx = w / 2
    if cy is None:
        cy = h - 6 - 480 * k
    return document(w, h, defs, [placed(items, cx, cy, k, face_left)])


JP = "VL PGothic"
SERIF = "DejaVu Serif"


def outlined_text(x, y, s, size, fill, family="DejaVu Sans", weight="bold", anchor="start",
                  stroke=INK, sw=4.0, extra=""):
    """Text with a dark rim: the same text stroked, then filled."""
    rim = text(x, y, s, size, stroke, family, weight, anchor,
               extra='stroke="%s" stroke-width="%s" stroke-linejoin="round" %s' % (stroke, num(sw), extra))
    return rim + text(x, y, s, size, fill, family, weight, anchor, extra=extra)


# The language of the texts on the pictures: "ja", or "en" for the English
# versions in media/en/ (make_characters.py --lang en).
LANG = "ja"

def in_language(ja, en):
    """The Japanese lettering, or the English one for media/en/."""
    return en if LANG == "en" else ja


# The English subtitles of the banners, by character.
BANNER_SUB_EN = {
    "pelli": "Ice Fairy — Round 1",
    "velka": "Card Witch — Round 2",
    "tomine": "Head Maid — Final",
    "wenna": "First Champion — Extra Match",
}

BANNER = {
    # name: (width, subtitle, strip colours)
    "pelli": (256, "ROUND 1  氷の妖精", ("#2f6fb8", "#8fd6f6")),
    "velka": (252, "ROUND 2  カード使いの魔女", ("#1f5a38", "#4fae74")),
    "tomine": (256, "FINAL  館のメイド長", ("#222650", "#5a66a8")),
    "wenna": (316, "EXTRA  初代チャンピオン", ("#3a1f66", "#9a6ad0")),
}


def banner(key, c):
    """The opponent's strip at the top of the match screens: face and name."""
    reset_ids()
    w, sub, (dark, light) = BANNER[key]
    h = 58
    defs = []
    gid, gdef = linear([(0, dark), (0.55, light), (1, dark)], 0, 0, 1, 0)
    defs.append(gdef)
    strip = "M 14,3 L %s,3 L %s,55 L 3,55 Z" % (num(w - 3), num(w - 14))
    cid, cdef = clip(strip)
    defs.append(cdef)
    k = 0.31
    lw = 2.6 / k
    ex = cast.expression(c, "普")
    body = c["body"](c, lw, defs)
    head = parts.head(c, ex, lw, defs, with_body=body)
    inside = [path(strip, fill="url(#%s)" % gid, stroke="none")]
    # light rays behind the name
    for i in range(6):
        x = 110 + i * 34
        inside.append(path("M %s,0 L %s,0 L %s,58 L %s,58 Z" % (num(x), num(x + 12), num(x - 4), num(x - 16)), fill="#ffffff", stroke="none", extra='opacity="0.08"'))
    face_x = 58 if key != "wenna" else 62
    inside.append(path("M 0,0 L 104,0 L 92,58 L 0,58 Z", fill=dark, stroke="none", extra='opacity="0.55"'))
    inside.append(placed(head, face_x, 25 - 22 * k, k, True))
    inside.append(path("M 104,0 L 92,58", stroke="#f0c040", sw=3))
    items = [clipped(cid, inside), path(strip, stroke=INK, sw=3)]
    items.append(path("M 17,7 L %s,7 L %s,51 L 7,51 Z" % (num(w - 8), num(w - 18)), stroke="#f0c040", sw=1.2, extra='opacity="0.8"'))
    items.append(outlined_text(112, 34, c["name"], 25, "#fff6e0", weight="bold", sw=5, extra='font-style="italic"'))
    if LANG == "en":
        items.append(outlined_text(112, 49, BANNER_SUB_EN[key], 9.5, "#ffe6a0", weight="bold", sw=3,
                                   extra='letter-spacing="0.6"'))
    else:
        items.append(outlined_text(112, 49, sub, 10.5, "#ffe6a0", family=JP, weight="bold", sw=3))
    return document(w, h, defs, items)


CUTIN = {
    # name: (band colours dark/light, accent, expression for the cut-in)
    "sayane": (("#7a1a22", "#e8452e"), "#ffe27a", dict(eyes="open", brows="angry", mouth="grin", gaze=0.1)),
    "pelli": (("#1f4f8a", "#8fd6f6"), "#e8fbff", dict(eyes="open", brows="smug", mouth="smirk", fang=True, gaze=0.1)),
    "velka": (("#173d2a", "#4fae74"), "#f0c040", dict(eyes="open", brows="smug", mouth="smile", gaze=0.1)),
    "tomine": (("#1a1d40", "#5a66a8"), "#dfe6ff", dict(eyes="calm", brows="normal", mouth="calm", gaze=0.1)),
    "wenna": (("#2c1450", "#9a6ad0"), "#f0c040", dict(eyes="open", brows="smug", mouth="smile", gaze=0.1)),
}


def cutin(key, c):
    """640x480 cut-in: a tilted band with the face close up over the upper
    part of the screen, a thin name band below, the middle left open for the
    command's name."""
    reset_ids()
    (dark, light), accent, ex = CUTIN[key]
    face_left = key != "sayane"
    defs = []
    items = [path("M 0,0 L 640,0 L 640,480 L 0,480 Z", fill="#120f26", stroke="none", extra='opacity="0.35"')]
    # main band: from lower left to upper right
    band = "M 0,92 L 640,6 L 640,176 L 0,262 Z"
    gid, gdef = linear([(0, dark), (0.5, light), (1, dark)], 0, 0, 1, 0)
    defs.append(gdef)
    cid, cdef = clip(band)
    defs.append(cdef)
    inside = [path(band, fill="url(#%s)" % gid, stroke="none")]
    # speed lines along the band
    import random
    rnd = random.Random(key)
    for i in range(26):
        y = rnd.uniform(-20, 300)
        x = rnd.uniform(-100, 600)
        ln = rnd.uniform(120, 360)
        inside.append(path("M %s,%s l %s,%s" % (num(x), num(y), num(ln), num(-ln * 86 / 640)), stroke="#ffffff", sw=rnd.uniform(1.5, 4), extra='opacity="%s"' % num(rnd.uniform(0.15, 0.45))))
    k = 1.55
    lw = 3.2 / k
    head = parts.head(c, dict(ex), lw, defs, with_body=c["body"](c, lw, defs))
    fx = 420 if face_left else 220
    inside.append(group([placed(head, 0, -22 * k + 10, k, face_left)], "translate(%s,%s) rotate(-7.65)" % (num(fx), num(134 - (fx - 320) * 86 / 640))))
    items.append(clipped(cid, inside))
    items.append(path("M 0,92 L 640,6", stroke=accent, sw=7))
    items.append(path("M 0,262 L 640,176", stroke=accent, sw=7))
    items.append(path("M 0,92 L 640,6 M 0,262 L 640,176", stroke=INK, sw=2))
    items.append(path("M 0,80 L 640,-6", stroke=light, sw=3, extra='opacity="0.8"'))
    items.append(path("M 0,274 L 640,188", stroke=light, sw=3, extra='opacity="0.8"'))
    # lower name band
    nb = "M 0,392 L 640,330 L 640,372 L 0,434 Z"
    items.append(path(nb, fill=dark, stroke=INK, sw=2, extra='opacity="0.92"'))
    items.append(path("M 0,388 L 640,326 M 0,438 L 640,376", stroke=accent, sw=3))
    label = c["name"].upper()
    for i in range(3):
        x = 40 + i * 240
        y = 418 - (x + 60) * 62 / 640
        items.append(text(x, y, label, 30, "#ffffff", weight="bold",
                          extra='font-style="italic" opacity="%s" transform="rotate(-5.5 %s %s)"' % ("0.95" if i == 1 else "0.35", num(x), num(y))))
    return document(640, 480, defs, items)


def card(x, y, w, h, digit, angle, colour="#c8323c", back=False):
    items = [path("M 4,4 L %s,4 L %s,%s L 4,%s Z" % (num(w + 4), num(w + 4), num(h + 4), num(h + 4)), fill="#000000", stroke="none", extra='opacity="0.3"')]
    if back:
        items.append(path("M 0,0 L %s,0 L %s,%s L 0,%s Z" % (num(w), num(w), num(h), num(h)), fill="#3d3a86", stroke=INK, sw=3))
        items.append(path("M 6,6 L %s,6 L %s,%s L 6,%s Z" % (num(w - 6), num(w - 6), num(h - 6), num(h - 6)), stroke="#f0c040", sw=1.5))
        items.append(path("M %s,%s l 10,16 l -10,16 l -10,-16 Z" % (num(w / 2), num(h / 2 - 16)), fill="#f0c040", stroke="none"))
    else:
        items.append(path("M 0,0 L %s,0 L %s,%s L 0,%s Z" % (num(w), num(w), num(h), num(h)), fill="#fffaf0", stroke=INK, sw=3))
        items.append(path("M 6,6 L %s,6 L %s,%s L 6,%s Z" % (num(w - 6), num(w - 6), num(h - 6), num(h - 6)), stroke="#e0b040", sw=1.5))
        items.append(text(w / 2, h * 0.7, str(digit), h * 0.6, colour, family="DejaVu Serif", anchor="middle"))
    return group(items, "translate(%s,%s) rotate(%s)" % (num(x), num(y), num(angle)))


def title():
    """The title screen: logo, Sayane, floating number cards, click prompt."""
    reset_ids()
    defs = []
    gid, gdef = linear([(0, "#120f2a"), (0.6, "#26225a"), (1, "#3a2a5e")])
    defs.append(gdef)
    items = [path("M 0,0 L 640,0 L 640,480 L 0,480 Z", fill="url(#%s)" % gid, stroke="none")]
    rg, rdef = radial([(0, "#f0c040", 0.35), (1, "#f0c040", 0)], 0.5, 0.5, 0.5)
    defs.append(rdef)
    items.append(ellipse(470, 200, 230, 230, fill="url(#%s)" % rg, stroke="none"))
    import random
    rnd = random.Random(7)
    for i in range(60):
        x, y, r = rnd.uniform(0, 640), rnd.uniform(0, 330), rnd.uniform(0.6, 1.8)
        items.append(circle(x, y, r, fill="#fff6d8", stroke="none", extra='opacity="%s"' % num(rnd.uniform(0.3, 0.9))))
    # big faint rings
    items.append(circle(470, 200, 190, stroke="#f0c040", sw=1.5, extra='opacity="0.35"'))
    items.append(circle(470, 200, 176, stroke="#f0c040", sw=0.8, extra='opacity="0.3"'))
    # floating cards behind
    for (x, y, d, a, b) in ((300, 40, 7, -14, False), (590, 300, 2, 16, True), (560, 40, 9, 12, False), (250, 250, 5, -8, True)):
        items.append(group([card(0, 0, 54, 76, d, a, back=b)], "translate(%s,%s)" % (num(x), num(y)), extra='opacity="0.75"'))
    # Sayane
    c = cast.SAYANE
    k = 0.84
    lw = 3.0 / k
    ex = cast.expression(c, "笑")
    head = parts.head(c, ex, lw, defs, with_body=c["body"](c, lw, defs))
    items.append(placed(head, 478, 226, k, True))
    # logo
    lg, ldef = linear([(0, "#fff3b0"), (0.5, "#f0c040"), (1, "#d07a20")])
    defs.append(lg and ldef)
    items.append(text(44, 148, "Keldrum", 86, INK, family=SERIF, weight="bold",
                      extra='font-style="italic" stroke="%s" stroke-width="12" stroke-linejoin="round"' % INK))
    items.append(text(44, 148, "Keldrum", 86, "url(#%s)" % lg, family=SERIF, weight="bold",
                      extra='font-style="italic" stroke="#7a1a22" stroke-width="2"'))
    items.append(path("M 48,166 L 372,166", stroke="#f0c040", sw=3))
    items.append(path("M 48,172 L 330,172", stroke="#e8452e", sw=2))
    if LANG == "en":
        items.append(outlined_text(50, 198, "The number-guessing card duel", 18, "#fff6e0", sw=4))
    else:
        items.append(outlined_text(50, 198, "数当てカードバトル  EAT & BITE", 19, "#fff6e0", family=JP, sw=4))
    # the three hidden digits
    for i, d in enumerate((3, 8, 1)):
        items.append(card(62 + i * 74, 232 + (i % 2) * 8, 62, 88, d, (-6, 3, 8)[i], colour=("#c8323c", "#2f3566", "#c8323c")[i]))
    if LANG == "en":
        items.append(outlined_text(58, 366, "3 EAT wins!", 18, "#ffe27a", weight="bold", sw=4))
    else:
        items.append(outlined_text(58, 366, "3 EAT で勝利！", 18, "#ffe27a", family=JP, sw=4))
    # prompt
    items.append(path("M 150,418 L 490,418 L 470,462 L 130,462 Z", fill="#120f26", stroke="#f0c040", sw=2, extra='opacity="0.85"'))
    if LANG == "en":
        items.append(outlined_text(320, 439, "Click to start", 19, "#fff6e0", weight="bold", anchor="middle", sw=4))
        items.append(text(320, 456, "EAT & BITE", 12, "#f0c040", anchor="middle"))
    else:
        items.append(outlined_text(320, 439, "クリックしてスタート", 18, "#fff6e0", family=JP, anchor="middle", sw=4))
        items.append(text(320, 456, "Click to start", 12, "#f0c040", anchor="middle"))
    return document(640, 480, defs, items)


def lantern(x, y, s, colour, lw=2.0):
    items = [path("M 0,-22 L 0,-30", stroke=INK, sw=lw),
             ellipse(0, 0, 15, 21, fill=colour, stroke=INK, sw=lw),
             ellipse(0, -2, 8, 14, fill="#fff2b0", stroke="none", extra='opacity="0.55"'),
             path("M -9,-19 L 9,-19 M -9,19 L 9,19", stroke=INK, sw=lw * 1.6)]
    return group(items, "translate(%s,%s) scale(%s)" % (num(x), num(y), num(s)))


def ticket(x, y, angle, lw=2.0):
    items = [path("M 0,0 L 64,0 L 64,34 L 0,34 Z", fill="#fff6d8", stroke=INK, sw=lw),
             path("M 48,0 L 48,34", stroke="#c8323c", sw=1.2, extra='stroke-dasharray="3 3"'),
             in_language(text(24, 24, "食券", 16, "#c8323c", family=JP, anchor="middle"),
                         text(24, 21, "MEAL", 10, "#c8323c", anchor="middle") + text(24, 30, "TICKET", 7, "#c8323c", anchor="middle")),
             circle(56, 17, 4, fill="#f0c040", stroke="none")]
    return group(items, "translate(%s,%s) rotate(%s)" % (num(x), num(y), num(angle)))


def ending():
    """Sayane at her shrine with the prize and the offerings, festival night.
    The lower part (from y 350) lies under the text bar."""
    reset_ids()
    defs = []
    sky, sdef = linear([(0, "#1b1840"), (0.55, "#4a3370"), (0.85, "#c8664a"), (1, "#f0a050")])
    defs.append(sdef)
    items = [path("M 0,0 L 640,0 L 640,480 L 0,480 Z", fill="url(#%s)" % sky, stroke="none")]
    import random
    rnd = random.Random(11)
    for i in range(40):
        items.append(circle(rnd.uniform(0, 640), rnd.uniform(0, 150), rnd.uniform(0.5, 1.6), fill="#fff6d8", stroke="none", extra='opacity="%s"' % num(rnd.uniform(0.3, 0.9))))
    # full moon
    mg, mdef = radial([(0, "#fff6d0", 0.6), (1, "#fff6d0", 0)])
    defs.append(mdef)
    items.append(circle(548, 70, 70, fill="url(#%s)" % mg, stroke="none"))
    items.append(circle(548, 70, 36, fill="#fff4c8", stroke="#f0c040", sw=2))
    # hills and the shrine hall
    items.append(path("M 0,250 C 120,210 240,230 330,214 C 430,196 540,222 640,206 L 640,480 L 0,480 Z", fill="#2a2452", stroke="none"))
    hall = [path("M 330,190 L 600,190 L 600,300 L 330,300 Z", fill="#7a3a2e", stroke=INK, sw=3),
            path("M 350,206 L 580,206 L 580,296 L 350,296 Z", fill="#f0dcb0", stroke=INK, sw=2)]
    for x in range(370, 580, 30):
        hall.append(path("M %d,206 L %d,296" % (x, x), stroke="#b08858", sw=2))
    hall.append(path("M 300,196 C 360,170 380,136 398,120 L 532,120 C 550,136 570,170 630,196 L 614,200 C 560,184 540,164 526,146 L 404,146 C 390,164 370,184 316,200 Z", fill="#3a3470", stroke=INK, sw=3))
    hall.append(path("M 398,120 L 532,120 L 520,104 L 410,104 Z", fill="#3a3470", stroke=INK, sw=3))
    hall.append(path("M 440,150 L 490,150 L 490,176 L 440,176 Z", fill="#f0c040", stroke=INK, sw=2))
    hall.append(in_language(text(465, 170, "恩高", 16, "#7a1a22", family=JP, anchor="middle"),
                            text(465, 168, "ONDAKA", 9.5, "#7a1a22", anchor="middle")))
    hall.append(path("M 464,180 L 464,230", stroke="#c8323c", sw=3))
    hall.append(circle(464, 236, 8, fill="#f0c040", stroke=INK, sw=2))
    items += hall
    # stone path and ground
    items.append(path("M 0,300 L 640,300 L 640,480 L 0,480 Z", fill="#4a4070", stroke="none"))
    items.append(path("M 250,480 L 330,300 L 420,300 L 520,480 Z", fill="#8a80a8", stroke=INK, sw=2))
    for y in (320, 348, 380, 416, 456):
        t = (y - 300) / 180
        items.append(path("M %s,%s L %s,%s" % (num(330 - 80 * t), num(y), num(420 + 100 * t), num(y)), stroke=INK, sw=1.2, extra='opacity="0.5"'))
    # torii on the left
    tor = [path("M 60,110 L 74,110 L 80,330 L 54,330 Z", fill="#e0402e", stroke=INK, sw=3),
           path("M 210,110 L 224,110 L 230,330 L 204,330 Z", fill="#e0402e", stroke=INK, sw=3),
           path("M 30,96 C 100,104 190,104 264,92 L 260,112 C 190,122 100,122 34,114 Z", fill="#2a2440", stroke=INK, sw=3),
           path("M 40,112 C 100,120 190,120 256,110 L 254,124 C 190,132 100,132 42,126 Z", fill="#e0402e", stroke=INK, sw=3),
           path("M 48,150 L 238,150 L 238,164 L 48,164 Z", fill="#e0402e", stroke=INK, sw=3),
           path("M 134,126 L 152,126 L 152,150 L 134,150 Z", fill="#2a2440", stroke=INK, sw=2)]
    items += tor
    # a string of festival lanterns
    items.append(path("M -10,30 Q 160,80 330,40 Q 480,10 650,46", stroke="#fff2b0", sw=2, extra='opacity="0.7"'))
    for i, (x, y) in enumerate(((40, 56), (110, 68), (180, 66), (250, 56), (400, 28), (470, 24), (610, 40))):
        items.append(lantern(x, y + 22, 1.0, "#e0402e" if i % 2 == 0 else "#fff2e0"))
    # offerings: rice bales, sake barrels, the offering box full of coins
    for (x, y) in ((22, 300), (80, 300), (50, 270)):
        items.append(ellipse(x + 28, y + 16, 30, 20, fill="#e8cf8a", stroke=INK, sw=2.5))
        items.append(path("M %s,%s L %s,%s M %s,%s L %s,%s" % (num(x + 12), num(y), num(x + 12), num(y + 32), num(x + 44), num(y), num(x + 44), num(y + 32)), stroke="#a07030", sw=3))
    for i, x in enumerate((540, 590)):
        items.append(path("M %s,252 L %s,252 L %s,320 L %s,320 Z" % (num(x), num(x + 46), num(x + 46), num(x)), fill="#f6efe0", stroke=INK, sw=2.5))
        items.append(path("M %s,262 L %s,262 M %s,310 L %s,310" % (num(x), num(x + 46), num(x), num(x + 46)), stroke="#2a2440", sw=3))
        items.append(in_language(text(x + 23, 296, ("奉", "納")[i], 20, "#c8323c", family=JP, anchor="middle"),
                                 text(x + 23, 292, "SAKE", 11, "#c8323c", anchor="middle")))
    box = [path("M 420,282 L 530,282 L 524,336 L 426,336 Z", fill="#8a5a32", stroke=INK, sw=3),
           path("M 412,270 L 538,270 L 530,284 L 420,284 Z", fill="#6a4024", stroke=INK, sw=3),
           in_language(text(475, 320, "賽銭", 18, "#f0c040", family=JP, anchor="middle"),
                       text(475, 316, "OFFERINGS", 11, "#f0c040", anchor="middle"))]
    for (x, y) in ((440, 262), (456, 258), (472, 264), (488, 256), (504, 262), (520, 260), (464, 250), (496, 248), (480, 242)):
        box.append(ellipse(x, y, 9, 6, fill="#f0c040", stroke=INK, sw=1.5))
    items += box
    for x, y in ((420, 236), (560, 220), (30, 240), (600, 140), (300, 170)):
        items += face.sparkle(x, y, 9) if False else []
    # Sayane, happy, holding up her meal tickets
    c = cast.SAYANE
    k = 0.5
    lw = 3.0 / k
    ex = cast.expression(c, "笑")
    back, front = c["chibi"](c, lw, defs)
    head = parts.head(c, ex, lw, defs, with_body=back)
    head += front
    for i, a in enumerate((-56, -30, -4, 22)):
        head.append(group([ticket(-12, -40, 0, lw * 0.7)], "translate(-118,20) rotate(%d) scale(1.5)" % a))
    head.append(group(parts.fist(-118, 24, 16, lw)))
    items.append(placed(head, 240, 162, k, False))
    return document(640, 480, defs, items)
