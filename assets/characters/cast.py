"""The five characters: palette, hair, head ornaments, outfits and the
expressions each picture name stands for."""

from svg import INK, path, ellipse, circle, group, num, linear, radial, clip, clipped, teardrop
from parts import shaded, hair_shine, hand, limb, fist, shoe, legs, skirt, torso
import face

# Expressions by the mark in the file name. Each is a dict for face.features.
EXPR = {
    "普": dict(eyes="open", brows="normal", mouth="smile"),
    "笑": dict(eyes="happy", brows="normal", mouth="grin", blush=True),
    "泣": dict(eyes="squeeze", brows="worried", mouth="wail", tears="stream"),
    "怒": dict(eyes="angry", brows="angry", mouth="shout", anger=True),
    "驚": dict(eyes="wide", brows="up", mouth="o", shock=True),
    "汗": dict(eyes="small", brows="worried", mouth="wavy", sweat="two", blush=True),
    "や": dict(eyes="half", brows="flat", mouth="flat", sweat="one"),
    "敗": dict(eyes="swirl", brows="worried", mouth="wail", sweat="one", gloom=True),
    "普２": dict(eyes="open", brows="normal", mouth="talk"),
}


def expression(c, mark):
    ex = dict(EXPR[mark])
    ex.update(c.get("expr", {}).get(mark, {}))
    return ex


# ===================================================================== Sayane
def sayane_hair_back(c, lw, defs):
    items = []
    # the big ribbon, behind the head
    rib = c["ribbon"]
    for sx in (-1, 1):
        loop = ("M 0,-150 C %s,-214 %s,-230 %s,-184 C %s,-146 %s,-120 0,-138 Z" % (
            num(sx * 40), num(sx * 150), num(sx * 164), num(sx * 170), num(sx * 90)))
        items += shaded(loop, rib, lw, [
            path("M 0,-150 C %s,-190 %s,-200 %s,-180 L %s,-120 L 0,-120 Z" % (num(sx * 60), num(sx * 120), num(sx * 170), num(sx * 170)), fill=c["ribbon_shade"], stroke="none"),
            path("M %s,-218 C %s,-206 %s,-184 %s,-158" % (num(sx * 120), num(sx * 150), num(sx * 160), num(sx * 150)), stroke="#ffffff", sw=lw * 2.2, extra='opacity="0.9"'),
        ], defs)
        items.append(path("M %s,-150 C %s,-176 %s,-196 %s,-200" % (num(sx * 14), num(sx * 50), num(sx * 90), num(sx * 118)), stroke=INK, sw=lw * 0.6))
    # long hair behind the shoulders
    d = ("M -100,-110 C -146,-40 -150,80 -140,180 C -136,230 -150,270 -156,300 L 160,300 "
         "C 150,262 140,226 144,180 C 152,80 148,-40 104,-110 Z")
    items += shaded(d, c["hair"], lw, [
        path("M -160,60 C -110,80 110,80 160,60 L 160,320 L -160,320 Z", fill=c["hair_shade"], stroke="none"),
    ], defs)
    return items


def sayane_hair_front(c, lw, defs):
    items = []
    cap = ("M -108,20 C -132,-80 -76,-170 6,-170 C 92,-170 138,-84 110,16 "
           "Q 104,-24 92,-50 Q 90,-14 82,12 Q 70,-30 54,-62 Q 48,-26 34,-4 "
           "Q 26,-42 14,-66 Q 6,-30 -8,-8 Q -16,-44 -28,-64 Q -38,-26 -52,0 "
           "Q -58,-36 -72,-58 Q -82,-22 -94,8 Q -100,-4 -108,20 Z")
    items += shaded(cap, c["hair"], lw, [
        path("M -120,-60 C -60,-80 60,-80 120,-60 L 120,40 L -120,40 Z", fill=c["hair_shade"], stroke="none", extra='opacity="0.7"'),
        hair_shine(0, -70, 100, 70, c["hair_light"], lw),
    ], defs)
    # side locks with their white-and-red binders
    for sx, top, w in ((-1, -40, 26), (1, -40, 20)):
        x0 = sx * 98
        d = ("M %s,%s C %s,40 %s,120 %s,206 L %s,222 L %s,206 C %s,120 %s,40 %s,%s Z" % (
            num(x0), num(top), num(x0 + sx * 14), num(x0 + sx * 10), num(x0 + sx * 6),
            num(x0 - sx * (w * 0.5) + sx * 6), num(x0 - sx * w + sx * 6), num(x0 - sx * w + sx * 2), num(x0 - sx * w - sx * 4), num(x0 - sx * w), num(top + 6)))
        items += shaded(d, c["hair"], lw, [path("M %s,-60 L %s,240 L %s,240 L %s,-60 Z" % (num(x0 + sx * 20), num(x0 + sx * 20), num(x0 - sx * 4), num(x0 - sx * 4)), fill=c["hair_shade"], stroke="none")], defs)
        by = 120
        bx = x0 + sx * 8 - sx * w * 0.5
        items.append(path("M %s,%s l %s,0 l 0,30 l %s,0 Z" % (num(bx - w * 0.62), num(by), num(w * 1.24), num(-w * 1.24)), fill="#ffffff", stroke=INK, sw=lw * 0.8))
        items.append(path("M %s,%s l %s,0 l 0,8 l %s,0 Z" % (num(bx - w * 0.62), num(by + 11), num(w * 1.24), num(-w * 1.24)), fill=c["ribbon"], stroke=INK, sw=lw * 0.5))
    return items


def sayane_body(c, lw, defs, arms=True):
    """Bust: white kimono top with a red under-collar, red hakama band."""
    items = []
    body = ("M -34,150 C -80,158 -132,168 -150,214 C -162,246 -164,280 -166,320 L 170,320 "
            "C 168,280 166,246 154,214 C 138,170 88,158 38,150 Z")
    items += shaded(body, "#ffffff", lw, [
        path("M 40,150 C 100,170 150,200 170,260 L 170,320 L 90,320 C 110,260 80,200 40,150 Z", fill="#e4e0f0", stroke="none"),
        path("M -150,250 C -120,262 -110,290 -112,320 L -170,320 Z", fill="#e4e0f0", stroke="none"),
    ], defs)
    # red under-collar V and the white collar band over it
    items.append(path("M -34,146 L 6,236 L 44,146 Z", fill=c["red"], stroke=INK, sw=lw))
    items.append(path("M -40,148 L -24,146 L 10,226 L 0,244 Z", fill="#ffffff", stroke=INK, sw=lw))
    items.append(path("M 46,148 L 30,146 L 4,212 L 12,228 Z", fill="#ffffff", stroke=INK, sw=lw))
    # hakama top with its tie
    items.append(path("M -150,300 C -60,292 60,292 156,298 L 160,330 L -156,330 Z", fill=c["red"], stroke=INK, sw=lw))
    items.append(path("M -16,300 C -30,280 -50,286 -40,300 C -50,316 -28,320 -16,304 Z M 22,300 C 36,280 56,286 46,300 C 56,316 34,320 22,304 Z",
                      fill=c["red"], stroke=INK, sw=lw * 0.8))
    # sleeve seams
    items.append(path("M -120,190 C -118,230 -128,270 -140,320 M 124,190 C 122,230 132,270 142,320", stroke=INK, sw=lw * 0.7))
    return items


SAYANE = dict(
    name="Sayane",
    hair="#2e2b45", hair_shade="#1d1a30", hair_light="#5a5680",
    eye="#c2413a", eye_dark="#6a1a22", eye_light="#ff9a6a", brow="#1c1216", brow_through=0.85,
    ribbon="#e8452e", ribbon_shade="#b8311e", red="#e0402e",
    hair_back=sayane_hair_back, hair_front=sayane_hair_front, body=sayane_body,
    expr={
        "普": dict(eyes="open", brows="normal", mouth="grin"),
        "笑": dict(eyes="happy", brows="normal", mouth="grin", blush=True, sparkle=True),
    },
)



# ====================================================================== Pelli
def snowflake(x, y, r, lw, fill="#ffffff"):
    arms = []
    for a in range(0, 360, 60):
        arms.append(path("M 0,0 L 0,%s M 0,%s L %s,%s M 0,%s L %s,%s" % (
            num(-r), num(-r * 0.55), num(-r * 0.3), num(-r * 0.8), num(-r * 0.55), num(r * 0.3), num(-r * 0.8)),
            stroke=INK, sw=lw * 1.9, extra='transform="rotate(%d)"' % a))
    inner = []
    for a in range(0, 360, 60):
        inner.append(path("M 0,0 L 0,%s M 0,%s L %s,%s M 0,%s L %s,%s" % (
            num(-r), num(-r * 0.55), num(-r * 0.3), num(-r * 0.8), num(-r * 0.55), num(r * 0.3), num(-r * 0.8)),
            stroke=fill, sw=lw * 0.9, extra='transform="rotate(%d)"' % a))
    return [group(arms + inner + [circle(0, 0, r * 0.18, fill=fill, stroke=INK, sw=lw * 0.5)], "translate(%s,%s)" % (num(x), num(y)))]


def ice_wings(c, lw, defs, y0=60, spread=1.0):
    """Three crystal shards on each side, spreading from the shoulder blades."""
    items = []
    for sx in (-1, 1):
        for (bx, by, tx, ty, wd) in ((96, 0, 214, -58, 22), (104, 40, 242, 40, 24), (96, 80, 200, 150, 20)):
            mx, my = bx + (tx - bx) * 0.62, by + (ty - by) * 0.62
            nx, ny = -(ty - by), (tx - bx)
            ln = (nx * nx + ny * ny) ** 0.5
            nx, ny = nx / ln * wd, ny / ln * wd
            pts = [(bx, by), (mx + nx, my + ny), (tx, ty), (mx - nx, my - ny)]
            d = "M " + " L ".join("%s,%s" % (num(sx * x * spread), num(y0 + y)) for x, y in pts) + " Z"
            items.append(path(d, fill=c["ice"], stroke=INK, sw=lw * 0.8, extra='fill-opacity="0.9"'))
            hl = "M %s,%s L %s,%s L %s,%s Z" % (num(sx * bx * spread), num(y0 + by), num(sx * (mx + nx * 0.7) * spread), num(y0 + my + ny * 0.7), num(sx * tx * spread), num(y0 + ty))
            items.append(path(hl, fill="#ffffff", stroke="none", extra='opacity="0.7"'))
            items.append(path("M %s,%s L %s,%s" % (num(sx * bx * spread), num(y0 + by), num(sx * tx * spread), num(y0 + ty)), stroke="#7ccbec", sw=lw * 0.5))
    return items


def pelli_hair_back(c, lw, defs):
    items = ice_wings(c, lw, defs, spread=0.82)
    # short twin tails, sticking out and curling down
    for sx in (-1, 1):
        d = ("M %s,-70 C %s,-90 %s,-40 %s,30 C %s,70 %s,110 %s,130 C %s,96 %s,60 %s,30 "
             "C %s,70 %s,90 %s,98 C %s,60 %s,0 %s,-30 Z") % (
            num(sx * 90), num(sx * 150), num(sx * 178), num(sx * 170), num(sx * 168), num(sx * 180), num(sx * 160),
            num(sx * 150), num(sx * 146), num(sx * 140), num(sx * 136), num(sx * 130), num(sx * 118),
            num(sx * 112), num(sx * 108), num(sx * 100))
        items += shaded(d, c["hair"], lw, [path("M %s,-80 L %s,140 L %s,140 L %s,-80 Z" % (num(sx * 150), num(sx * 150), num(sx * 200), num(sx * 200)), fill=c["hair_shade"], stroke="none")], defs)
        # ribbon ties of the tails
        items.append(path("M %s,-62 l %s,-14 l %s,28 Z M %s,-62 l %s,22 l %s,6 Z" % (
            num(sx * 116), num(sx * 26), num(sx * -4), num(sx * 116), num(sx * 24), num(sx * -30)), fill=c["ribbon"], stroke=INK, sw=lw * 0.8))
    d = ("M -100,-100 C -126,-20 -122,60 -112,106 L 112,106 C 122,60 126,-20 100,-100 Z")
    items += shaded(d, c["hair"], lw, [path("M -130,20 L 130,20 L 130,120 L -130,120 Z", fill=c["hair_shade"], stroke="none")], defs)
    return items


def pelli_hair_front(c, lw, defs):
    items = []
    cap = ("M -110,50 C -134,-70 -80,-164 4,-164 C 90,-164 136,-78 112,46 "
           "C 104,26 100,8 96,-20 Q 92,-2 84,10 Q 76,-28 62,-56 Q 54,-20 38,-2 "
           "Q 30,-38 20,-62 Q 10,-26 -2,-4 Q -12,-40 -24,-62 Q -34,-26 -46,-4 "
           "Q -54,-36 -68,-56 Q -80,-20 -92,6 C -96,0 -100,20 -110,50 Z")
    items += shaded(cap, c["hair"], lw, [
        path("M -120,-60 C -60,-80 60,-80 120,-60 L 120,60 L -120,60 Z", fill=c["hair_shade"], stroke="none", extra='opacity="0.6"'),
        hair_shine(0, -72, 98, 68, c["hair_light"], lw),
    ], defs)
    # the cowlick on top
    items.append(path("M 0,-162 C 10,-196 40,-200 44,-184 C 28,-190 18,-182 14,-162 Z", fill=c["hair"], stroke=INK, sw=lw))
    # snowflake hairpin
    items += snowflake(-74, -100, 24, lw, fill="#eafaff")
    return items


def pelli_body(c, lw, defs, arms=True):
    items = []
    body = ("M -30,150 C -70,156 -108,168 -122,214 C -132,250 -134,290 -136,330 L 140,330 "
            "C 138,290 136,250 126,214 C 112,168 76,156 34,150 Z")
    items += shaded(body, c["dress"], lw, [
        path("M 40,150 C 90,170 124,200 140,260 L 140,330 L 80,330 C 96,260 76,200 40,150 Z", fill=c["dress_shade"], stroke="none"),
    ], defs)
    # white fluffy capelet
    cape = ("M -40,144 C -80,150 -118,170 -124,206 C -112,214 -104,206 -96,214 C -86,226 -72,216 -64,222 "
            "C -52,234 -40,222 -30,228 C -18,238 -6,228 4,232 C 16,238 26,228 36,230 C 48,236 58,224 68,222 "
            "C 78,226 90,214 100,214 C 110,208 118,214 128,204 C 120,170 84,150 44,144 Z")
    items += shaded(cape, "#ffffff", lw, [path("M 50,140 C 90,160 120,180 130,210 L 130,240 L 60,240 Z", fill="#dcecf8", stroke="none")], defs)
    # ribbon tie
    items.append(path("M 2,178 C -20,160 -44,168 -36,186 C -44,204 -20,206 2,188 C 24,206 48,204 40,186 C 48,168 24,160 2,178 Z",
                      fill=c["ribbon"], stroke=INK, sw=lw))
    items.append(path("M -6,188 L -16,236 L -2,228 L 4,240 L 12,190 Z", fill=c["ribbon"], stroke=INK, sw=lw * 0.9))
    items.append(circle(2, 184, 9, fill=c["ribbon_shade"], stroke=INK, sw=lw * 0.9))
    return items


PELLI = dict(
    name="Pelli",
    hair="#9fdcf7", hair_shade="#6cb8e4", hair_light="#e2f7ff",
    eye="#2e9fe0", eye_dark="#1a4f8a", eye_light="#8ff0ff", brow="#3a7ab2",
    ribbon="#2f5fc0", ribbon_shade="#244a98", dress="#7cc8f2", dress_shade="#58a6d8", ice="#d6f6ff",
    eye_h=62.0, eye_w=56.0,
    hair_back=pelli_hair_back, hair_front=pelli_hair_front, body=pelli_body,
    expr={
        "普": dict(eyes="open", brows="smug", mouth="smirk", fang=True),
        "笑": dict(eyes="happy", brows="smug", mouth="grin", fang=True, blush=True),
        "泣": dict(eyes="teary", brows="worried", mouth="pout", tears="drops", blush=True),
    },
)


# ====================================================================== Velka
def velka_hair_back(c, lw, defs):
    items = []
    d = ("M -104,-100 C -150,-30 -170,60 -150,140 C -176,180 -150,220 -168,270 C -150,300 -160,320 -150,336 "
         "L 156,336 C 166,320 156,300 174,270 C 156,220 182,180 156,140 C 176,60 156,-30 108,-100 Z")
    items += shaded(d, c["hair"], lw, [
        path("M -180,80 C -100,110 100,110 180,80 L 180,340 L -180,340 Z", fill=c["hair_shade"], stroke="none"),
        path("M -150,140 C -130,160 -140,200 -120,230 M 150,140 C 130,160 140,200 122,230", stroke=c["hair_shade"], sw=lw * 2),
    ], defs)
    return items


def velka_hair_front(c, lw, defs):
    items = []
    # bangs swept to one side
    cap = ("M -112,40 C -134,-60 -90,-150 0,-150 C 90,-150 134,-70 114,40 "
           "C 108,10 104,-10 98,-30 Q 88,-6 70,8 Q 74,-30 66,-64 Q 50,-24 24,-6 "
           "Q 32,-40 26,-70 Q 6,-30 -22,-10 Q -14,-44 -24,-72 Q -44,-30 -70,-8 "
           "Q -64,-40 -72,-62 Q -90,-24 -98,6 C -100,14 -106,24 -112,40 Z")
    items += shaded(cap, c["hair"], lw, [
        path("M -120,-60 C -60,-80 60,-80 120,-60 L 120,60 L -120,60 Z", fill=c["hair_shade"], stroke="none", extra='opacity="0.55"'),
        hair_shine(0, -66, 96, 60, c["hair_light"], lw),
    ], defs)
    # wavy side locks
    for sx in (-1, 1):
        d = ("M %s,-30 C %s,40 %s,80 %s,130 C %s,160 %s,190 %s,220 C %s,196 %s,160 %s,132 C %s,90 %s,40 %s,-20 Z") % (
            num(sx * 100), num(sx * 124), num(sx * 100), num(sx * 116), num(sx * 130), num(sx * 104), num(sx * 118),
            num(sx * 92), num(sx * 100), num(sx * 90), num(sx * 78), num(sx * 96), num(sx * 82))
        items += shaded(d, c["hair"], lw, [path("M %s,-40 L %s,230 L %s,230 L %s,-40 Z" % (num(sx * 112), num(sx * 112), num(sx * 140), num(sx * 140)), fill=c["hair_shade"], stroke="none")], defs)
    return items


def velka_hat(c, lw, defs, ex):
    items = []
    # brim behind the crown's front
    brim = "M -178,-104 C -150,-150 150,-156 186,-100 C 150,-76 -150,-70 -178,-104 Z"
    items += shaded(brim, c["hat"], lw, [path("M -190,-110 C -100,-90 100,-96 190,-112 L 190,-60 L -190,-60 Z", fill=c["hat_shade"], stroke="none")], defs)
    crown = "M -86,-118 C -70,-190 -30,-240 40,-262 C 70,-270 96,-254 112,-236 C 84,-244 66,-236 58,-214 C 64,-180 78,-150 90,-120 C 40,-104 -40,-104 -86,-118 Z"
    items += shaded(crown, c["hat"], lw, [path("M 20,-260 C 40,-200 50,-150 90,-110 L 130,-110 L 130,-280 Z", fill=c["hat_shade"], stroke="none")], defs)
    # gold band with a diamond card mark
    items.append(path("M -88,-124 C -40,-108 40,-108 92,-126 L 86,-146 C 40,-130 -40,-130 -82,-146 Z", fill=c["gold"], stroke=INK, sw=lw))
    items.append(path("M 0,-160 L 16,-136 L 0,-112 L -16,-136 Z", fill=c["card_red"], stroke=INK, sw=lw * 0.8))
    return items


def velka_body(c, lw, defs, arms=True):
    items = []
    cape = ("M -40,140 C -100,150 -150,170 -170,230 L -180,340 L 184,340 L 174,230 C 154,170 104,150 44,140 Z")
    items += shaded(cape, c["cape"], lw, [path("M 60,150 C 130,170 170,210 184,300 L 184,340 L 120,340 Z", fill=c["cape_shade"], stroke="none")], defs)
    dress = "M -44,150 C -70,170 -84,220 -88,340 L 92,340 C 88,220 74,170 48,150 Z"
    items += shaded(dress, c["dress"], lw, [path("M 40,150 C 70,190 80,260 92,340 L 60,340 C 60,260 50,190 30,150 Z", fill=c["dress_shade"], stroke="none")], defs)
    # gold collar and buttons
    items.append(path("M -46,142 C -30,170 30,172 50,142 L 56,156 C 30,188 -30,188 -52,156 Z", fill=c["gold"], stroke=INK, sw=lw))
    for y in (206, 246, 286):
        items.append(circle(2, y, 7, fill=c["gold"], stroke=INK, sw=lw * 0.8))
    # cape ties
    items.append(path("M -56,154 L -80,230 M 60,154 L 84,230", stroke=c["gold"], sw=lw * 1.6))
    return items


VELKA = dict(
    name="Velka",
    hair="#f4c85a", hair_shade="#d49b32", hair_light="#fff0b8",
    eye="#2f9e5c", eye_dark="#145034", eye_light="#9ef0a0", brow="#b0782a",
    hat="#2f7a4e", hat_shade="#1f5a38", gold="#f0c040", card_red="#e0402e",
    dress="#3f9a66", dress_shade="#2c7a4e", cape="#234a3c", cape_shade="#17352b",
    hair_back=velka_hair_back, hair_front=velka_hair_front, body=velka_body, head_top=velka_hat,
    expr={
        "普": dict(eyes="open", brows="smug", mouth="smile"),
        "笑": dict(eyes="happy", brows="normal", mouth="grin", blush=True),
        "や": dict(eyes="half", brows="flat", mouth="flat", sweat="one"),
    },
)


# ===================================================================== Tomine
def tomine_hair_back(c, lw, defs):
    items = []
    d = ("M -104,-100 C -140,-20 -140,60 -124,120 C -110,130 -90,126 -80,118 L 84,118 "
         "C 96,126 114,130 128,120 C 142,60 142,-20 108,-100 Z")
    items += shaded(d, c["hair"], lw, [path("M -150,40 L 150,40 L 150,140 L -150,140 Z", fill=c["hair_shade"], stroke="none")], defs)
    return items


def tomine_hair_front(c, lw, defs):
    items = []
    cap = ("M -118,110 C -140,-60 -86,-160 4,-160 C 96,-160 146,-60 122,110 "
           "C 112,90 104,60 100,20 Q 96,-10 88,-40 Q 82,-6 70,10 Q 62,-30 48,-60 Q 40,-24 24,-4 "
           "Q 18,-40 8,-64 Q -2,-28 -16,-6 Q -22,-40 -34,-62 Q -44,-26 -58,-4 "
           "Q -64,-34 -76,-52 Q -88,-16 -98,20 C -102,60 -110,90 -118,110 Z")
    items += shaded(cap, c["hair"], lw, [
        path("M -130,-60 C -60,-80 60,-80 130,-60 L 130,130 L -130,130 Z", fill=c["hair_shade"], stroke="none", extra='opacity="0.5"'),
        path("M -130,40 L -96,40 C -100,80 -106,100 -110,130 L -130,130 Z", fill=c["hair_shade"], stroke="none"),
        path("M 130,40 L 100,40 C 104,80 110,100 114,130 L 130,130 Z", fill=c["hair_shade"], stroke="none"),
        hair_shine(0, -70, 100, 66, c["hair_light"], lw),
    ], defs)
    # braid on the near side
    for i in range(6):
        y = 100 + i * 22
        s = 1 - i * 0.05
        tilt = 24 if i % 2 == 0 else -24
        d = "M 0,-17 C -16,-12 -16,10 0,17 C 16,10 16,-12 0,-17 Z"
        seg = shaded(d, c["hair"], lw * 0.9, [path("M 2,-20 L 20,-20 L 20,20 L 2,20 Z", fill=c["hair_shade"], stroke="none")], defs)
        items.append(group(seg, "translate(%s,%s) rotate(%d) scale(%s)" % (num(-110 + (3 if i % 2 else -3)), num(y), tilt, num(s))))
    items.append(path("M -124,224 L -96,224 L -100,236 L -120,236 Z", fill=c["ribbon"], stroke=INK, sw=lw * 0.8))
    items.append(path("M -110,236 C -120,250 -118,262 -112,270 C -104,262 -100,250 -110,236 Z", fill=c["hair"], stroke=INK, sw=lw * 0.8))
    return items


def tomine_headdress(c, lw, defs, ex):
    items = []
    band = "M -100,-106 C -60,-146 64,-148 106,-104 L 96,-86 C 56,-124 -52,-124 -92,-88 Z"
    frill = "M -104,-104 "
    import math
    n = 11
    pts = []
    for i in range(n + 1):
        t = i / n
        a = math.pi * (1.08 + 0.84 * t)
        pts.append((2 + 114 * math.cos(a), -82 + 76 * math.sin(a)))
    d = "M %s,%s " % (num(pts[0][0]), num(pts[0][1]))
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        mx, my = (x0 + x1) / 2, (y0 + y1) / 2
        nx, ny = mx * 1.16, my * 1.16 - 18
        d += "Q %s,%s %s,%s " % (num(nx), num(ny), num(x1), num(y1))
    d += "C 60,-126 -56,-126 %s,%s Z" % (num(pts[0][0]), num(pts[0][1]))
    items += shaded(d, "#ffffff", lw, [path("M -120,-120 L 120,-120 L 120,-80 L -120,-80 Z", fill="#e2e0f0", stroke="none")], defs)
    items.append(path(band, fill=c["dress"], stroke=INK, sw=lw))
    return items


def tomine_body(c, lw, defs, arms=True):
    items = []
    body = ("M -30,150 C -76,158 -126,170 -142,216 C -154,250 -156,290 -158,330 L 162,330 "
            "C 160,290 158,250 146,216 C 130,170 80,158 34,150 Z")
    items += shaded(body, c["dress"], lw, [path("M 40,150 C 100,170 146,210 162,280 L 162,330 L 100,330 C 110,260 80,200 40,150 Z", fill=c["dress_shade"], stroke="none")], defs)
    # apron bib with frilled straps
    items.append(path("M -56,196 L 60,196 L 64,340 L -60,340 Z", fill="#ffffff", stroke=INK, sw=lw))
    for sx in (-1, 1):
        d = "M %s,160 C %s,180 %s,220 %s,260 L %s,256 C %s,220 %s,180 %s,160 Z" % (
            num(sx * 40), num(sx * 70), num(sx * 100), num(sx * 110), num(sx * 90), num(sx * 80), num(sx * 56), num(sx * 26))
        items.append(path(d, fill="#ffffff", stroke=INK, sw=lw * 0.9))
        for k in range(4):
            y = 170 + k * 24
            x = sx * (52 + k * 14)
            items.append(path("M %s,%s q %s,6 %s,16" % (num(x), num(y), num(sx * 14), num(sx * 8)), stroke=INK, sw=lw * 0.6))
    # white collar and ribbon
    for sx in (-1, 1):
        items.append(path("M %s,146 C %s,150 %s,176 %s,190 C %s,196 %s,186 0,170 Z" % (
            num(sx * 36), num(sx * 60), num(sx * 64), num(sx * 50), num(sx * 30), num(sx * 10)), fill="#ffffff", stroke=INK, sw=lw))
    items.append(path("M 0,176 C -18,160 -34,168 -28,180 C -34,194 -16,196 0,184 C 16,196 34,194 28,180 C 34,168 18,160 0,176 Z", fill=c["ribbon"], stroke=INK, sw=lw * 0.9))
    items.append(circle(0, 180, 6, fill=c["ribbon"], stroke=INK, sw=lw * 0.8))
    return items


TOMINE = dict(
    name="Tomine",
    hair="#e3e6f2", hair_shade="#aab1cc", hair_light="#ffffff",
    eye="#4f78b8", eye_dark="#22355e", eye_light="#a8d0ff", brow="#737a9c", brow_through=0.65,
    dress="#2f3566", dress_shade="#222650", ribbon="#c8323c",
    hair_back=tomine_hair_back, hair_front=tomine_hair_front, body=tomine_body, head_top=tomine_headdress,
    expr={
        "普": dict(eyes="calm", brows="normal", mouth="calm"),
        "普２": dict(eyes="open", brows="normal", mouth="talk", hand=True),
        "汗": dict(eyes="small", brows="worried", mouth="wavy", sweat="two", blush=True),
        "笑": dict(eyes="closed", brows="normal", mouth="smile", blush=True),
    },
)


# ====================================================================== Wenna
def mask(c, lw, defs, x, y, s, angle):
    items = []
    d = ("M -60,0 C -62,-22 -40,-30 -20,-22 C -10,-18 -4,-12 0,-8 C 4,-12 10,-18 20,-22 "
         "C 40,-30 62,-22 60,0 C 58,20 34,26 16,16 C 8,12 4,6 0,6 C -4,6 -8,12 -16,16 C -34,26 -58,20 -60,0 Z")
    items.append(path("M 30,-18 C 40,-60 70,-80 96,-76 C 80,-62 60,-40 42,-14 Z", fill=c["feather"], stroke=INK, sw=lw * 0.8))
    items.append(path("M 36,-16 C 56,-50 80,-66 110,-52 C 90,-44 70,-30 46,-10 Z", fill=c["feather2"], stroke=INK, sw=lw * 0.8))
    items += shaded(d, c["mask"], lw, [path("M -70,2 C -30,10 30,10 70,2 L 70,30 L -70,30 Z", fill=c["mask_shade"], stroke="none")], defs)
    for sx in (-1, 1):
        items.append(path("M %s,-2 C %s,-14 %s,-14 %s,-2 C %s,8 %s,8 %s,-2 Z" % (
            num(sx * 44), num(sx * 36), num(sx * 18), num(sx * 12), num(sx * 18), num(sx * 36), num(sx * 44)), fill="#2a2440", stroke=c["gold"], sw=lw * 0.8))
    items.append(path(d, stroke=c["gold"], sw=lw * 0.7, extra='transform="scale(0.9)"'))
    items.append(circle(0, -16, 5, fill=c["gold"], stroke=INK, sw=lw * 0.6))
    return group(items, "translate(%s,%s) rotate(%s) scale(%s)" % (num(x), num(y), num(angle), num(s)))


def wenna_hair_back(c, lw, defs):
    items = []
    d = ("M -104,-100 C -150,-20 -156,100 -150,200 C -148,260 -160,300 -166,360 L 170,360 "
         "C 162,300 152,260 154,200 C 160,100 154,-20 108,-100 Z")
    items += shaded(d, c["hair"], lw, [
        path("M -180,60 C -100,90 100,90 180,60 L 180,380 L -180,380 Z", fill=c["hair_shade"], stroke="none"),
        path("M -130,120 L -126,340 M 128,120 L 124,340", stroke=c["hair_light"], sw=lw * 1.4, extra='opacity="0.5"'),
    ], defs)
    return items


def wenna_hair_front(c, lw, defs):
    items = []
    cap = ("M -110,40 C -134,-70 -86,-166 4,-166 C 94,-166 140,-70 114,40 "
           "L 104,-14 L 92,-2 L 82,-34 L 68,-4 L 56,-40 L 40,-8 L 28,-44 L 12,-10 "
           "L -2,-46 L -18,-8 L -32,-42 L -46,-6 L -60,-40 L -72,-2 L -86,-34 L -96,-6 Z")
    items += shaded(cap, c["hair"], lw, [
        path("M -120,-60 C -60,-80 60,-80 120,-60 L 120,60 L -120,60 Z", fill=c["hair_shade"], stroke="none", extra='opacity="0.55"'),
        hair_shine(0, -74, 100, 70, c["hair_light"], lw),
    ], defs)
    # straight side locks cut at the chin
    for sx in (-1, 1):
        x0 = sx * 100
        d = "M %s,-30 L %s,130 L %s,130 L %s,-10 Z" % (num(x0 + sx * 8), num(x0 + sx * 10), num(x0 - sx * 22), num(x0 - sx * 14))
        items += shaded(d, c["hair"], lw, [path("M %s,-40 L %s,140 L %s,140 L %s,-40 Z" % (num(x0 + sx * 2), num(x0 + sx * 2), num(x0 + sx * 20), num(x0 + sx * 20)), fill=c["hair_shade"], stroke="none")], defs)
    return items


def wenna_head_top(c, lw, defs, ex):
    return [mask(c, lw, defs, 76, -132, 0.95, 24)]


def wenna_body(c, lw, defs, arms=True):
    items = []
    body = ("M -30,150 C -80,160 -132,172 -150,220 C -162,256 -164,300 -166,380 L 170,380 "
            "C 168,300 166,256 154,220 C 138,172 84,160 34,150 Z")
    items += shaded(body, c["dress"], lw, [
        path("M 40,150 C 100,170 150,210 170,290 L 170,380 L 100,380 C 114,280 84,200 40,150 Z", fill=c["dress_shade"], stroke="none"),
    ], defs)
    # gold trimmed neckline
    items.append(path("M -80,168 C -50,230 50,230 84,168", stroke=c["gold"], sw=lw * 2.6))
    items.append(path("M -80,168 C -50,230 50,230 84,168", stroke=INK, sw=lw * 0.6, extra='transform="translate(0,5)"'))
    # white lace ruff around the neck
    ruff = "M -50,126 C -60,150 -40,160 -30,152 C -24,166 -6,166 0,156 C 8,166 26,166 32,152 C 44,162 62,150 54,126 C 20,140 -16,140 -50,126 Z"
    items.append(path(ruff, fill="#ffffff", stroke=INK, sw=lw))
    # brooch
    items.append(path("M 2,196 L 18,214 L 2,236 L -14,214 Z", fill=c["jewel"], stroke=INK, sw=lw))
    items.append(path("M 2,196 L 18,214 L 2,236 L -14,214 Z", stroke=c["gold"], sw=lw * 0.6, extra='transform="translate(0,3) scale(1,0.86)"'))
    return items


WENNA = dict(
    name="Wenna",
    hair="#8d62c8", hair_shade="#5f3b96", hair_light="#c9adf2",
    eye="#e6a23a", eye_dark="#7a4a10", eye_light="#ffe08a", brow="#45287a", brow_through=0.7,
    brow_dy=0.2,        # her long fringe: brows sit a little lower to show
    dress="#4a2c7a", dress_shade="#341d5c", gold="#f0c040", jewel="#d0406a",
    mask="#6a3aa8", mask_shade="#4c2684", feather="#e05a8a", feather2="#f0c040",
    hair_back=wenna_hair_back, hair_front=wenna_hair_front, body=wenna_body, head_top=wenna_head_top,
    expr={
        "普": dict(eyes="open", brows="smug", mouth="smile"),
        "笑": dict(eyes="happy", brows="smug", mouth="grin", blush=True),
        "敗": dict(eyes="swirl", brows="worried", mouth="wail", sweat="one", gloom=True),
    },
)



# ============================================================ standing bodies
# Small full figures: the head as in the portraits, a short body below it
# (waist near y 260, feet near y 490). Each gives (behind the head, in front).

def gohei(x, y, lw):
    items = [path("M %s,%s L %s,%s" % (num(x), num(y), num(x + 10), num(y + 200)), stroke=INK, sw=9), path("M %s,%s L %s,%s" % (num(x), num(y), num(x + 10), num(y + 200)), stroke="#c89a5a", sw=5)]
    for sx in (-1, 1):
        d = "M %s,%s l %s,8 l %s,14 l %s,8 l %s,14 l %s,8 l %s,14 l %s,-6 l %s,-14 l %s,-8 l %s,-14 l %s,-8 Z" % (
            num(x), num(y + 4), num(sx * 22), num(sx * -10), num(sx * 16), num(sx * -10), num(sx * 16), num(sx * -10),
            num(sx * -8), num(sx * 10), num(sx * -16), num(sx * 10), num(sx * -16))
        items.append(path(d, fill="#ffffff", stroke=INK, sw=lw * 0.8))
    items.append(circle(x, y, 6, fill="#f0c040", stroke=INK, sw=lw * 0.8))
    return items


def sayane_chibi(c, lw, defs):
    back, front = [], []
    back += legs(lw, "#ffffff", "#e0402e", top=440, bottom=470, apart=24)
    back += skirt(236, 462, 56, 108, c["red"], "#b8311e", lw, defs, pleats=3)
    back += torso(150, 250, 66, 56, "#ffffff", "#e4e0f0", lw, defs)
    back.append(path("M -22,148 L 2,206 L 26,148 Z", fill=c["red"], stroke=INK, sw=lw))
    back.append(path("M -28,150 L -16,148 L 4,200 L -2,214 Z M 32,150 L 20,148 L 2,188 L 8,200 Z", fill="#ffffff", stroke=INK, sw=lw * 0.9))
    back.append(path("M -58,240 C -20,234 20,234 60,240 L 60,262 C 20,256 -20,256 -58,262 Z", fill=c["red"], stroke=INK, sw=lw))
    back.append(path("M 0,252 C -14,238 -32,244 -24,254 C -32,266 -14,270 0,258 C 14,270 32,266 24,254 C 32,244 14,238 0,252 Z", fill=c["red"], stroke=INK, sw=lw * 0.8))
    # waving arm with its wide sleeve
    back.append(path("M -56,160 C -96,150 -128,110 -132,70 C -112,60 -96,70 -90,90 C -80,130 -62,160 -40,176 Z", fill="#ffffff", stroke=INK, sw=lw))
    back.append(path("M -134,72 C -150,120 -140,170 -112,200 C -104,170 -98,130 -92,92 Z", fill="#ffffff", stroke=INK, sw=lw))
    back.append(path("M -134,72 C -126,66 -102,64 -92,92", stroke=c["red"], sw=lw * 1.4))
    front.append(hand(-116, 40, 1.1, -16, lw, defs, pose="open"))
    # other arm down holding the wand
    back.append(path("M 56,160 C 86,176 102,230 100,266 C 90,270 78,268 70,262 C 70,230 62,200 40,180 Z", fill="#ffffff", stroke=INK, sw=lw))
    back.append(path("M 100,264 C 112,300 104,330 84,340 C 74,320 70,290 70,262 Z", fill="#ffffff", stroke=INK, sw=lw))
    front += gohei(112, 150, lw)
    front += fist(100, 270, 15, lw)
    return back, front


def pelli_chibi(c, lw, defs):
    back, front = [], []
    back += legs(lw, "#ffffff", c["ribbon"], top=370, bottom=458, apart=24)
    back += skirt(230, 384, 52, 104, c["dress"], c["dress_shade"], lw, defs)
    back.append(path("M -100,380 Q 0,398 104,380 L 102,372 Q 0,388 -98,372 Z", fill="#ffffff", stroke=INK, sw=lw * 0.8))
    back += torso(150, 240, 58, 50, c["dress"], c["dress_shade"], lw, defs)
    # hands on hips
    for sx in (-1, 1):
        back += limb([(sx * 54, 168), (sx * 92, 214), (sx * 58, 246)], 26, c["dress"], lw)
        front += fist(sx * 56, 246, 14, lw)
    cape = ("M -30,144 C -60,150 -78,166 -82,196 C -70,204 -60,196 -50,204 C -38,212 -26,202 -16,208 "
            "C -4,214 8,204 18,208 C 30,214 42,204 52,204 C 62,200 72,206 84,194 C 78,166 60,150 32,144 Z")
    back.append(path(cape, fill="#ffffff", stroke=INK, sw=lw))
    back.append(path("M 2,170 C -16,156 -34,162 -28,176 C -34,190 -16,192 2,180 C 20,192 38,190 32,176 C 38,162 20,156 2,170 Z", fill=c["ribbon"], stroke=INK, sw=lw * 0.9))
    return back, front


def velka_chibi(c, lw, defs):
    back, front = [], []
    back.append(path("M -40,144 C -90,160 -120,260 -130,420 C -60,440 60,440 134,420 C 124,260 94,160 44,144 Z", fill=c["cape"], stroke=INK, sw=lw))
    back += legs(lw, "#3a2a50", "#6a3a20", top=380, bottom=462, apart=24)
    back += skirt(236, 396, 50, 100, c["dress"], c["dress_shade"], lw, defs)
    back.append(path("M -100,390 Q 0,410 100,390", stroke=c["gold"], sw=lw * 2))
    back += torso(150, 246, 58, 48, c["dress"], c["dress_shade"], lw, defs)
    back.append(path("M -36,146 C -20,170 24,170 40,146 L 44,158 C 24,186 -20,186 -40,158 Z", fill=c["gold"], stroke=INK, sw=lw))
    for y in (196, 224):
        back.append(circle(2, y, 6, fill=c["gold"], stroke=INK, sw=lw * 0.8))
    back += limb([(56, 166), (80, 230), (82, 290)], 26, c["dress"], lw)
    front += fist(82, 292, 14, lw)
    back += limb([(-54, 166), (-84, 232), (-36, 232)], 26, c["dress"], lw)
    # a fan of cards held in front
    for i, a in enumerate((-34, -12, 10)):
        card = group([path("M -18,-30 L 18,-30 L 18,30 L -18,30 Z", fill="#fffaf0", stroke=INK, sw=lw * 0.9),
                      path("M -12,-24 L 12,-24 L 12,24 L -12,24 Z", stroke=c["gold"] if i != 1 else c["card_red"], sw=lw * 0.6),
                      path("M 0,-12 L 8,0 L 0,12 L -8,0 Z", fill=c["card_red"] if i != 1 else c["hat"], stroke="none")],
                     "translate(-36,204) rotate(%d) translate(0,-22)" % a)
        front.append(card)
    front += fist(-36, 232, 14, lw)
    return back, front


def tomine_chibi(c, lw, defs):
    back, front = [], []
    back += legs(lw, "#2a2440", "#2a2440", top=420, bottom=466, apart=22)
    back += skirt(236, 436, 50, 96, c["dress"], c["dress_shade"], lw, defs)
    back.append(path("M -46,250 L 48,250 C 60,320 66,380 70,420 Q 0,434 -68,420 C -62,380 -56,320 -46,250 Z", fill="#ffffff", stroke=INK, sw=lw))
    back.append(path("M -68,420 Q -60,432 -50,424 Q -40,436 -30,426 Q -20,438 -10,428 Q 0,440 10,428 Q 20,438 30,426 Q 40,436 50,424 Q 60,432 70,420", stroke=INK, sw=lw * 0.7))
    back += torso(150, 250, 58, 48, c["dress"], c["dress_shade"], lw, defs)
    back.append(path("M -32,184 L 34,184 L 38,256 L -36,256 Z", fill="#ffffff", stroke=INK, sw=lw))
    for sx in (-1, 1):
        back.append(path("M %s,146 C %s,150 %s,170 %s,180 C %s,184 %s,176 0,164 Z" % (
            num(sx * 30), num(sx * 48), num(sx * 50), num(sx * 40), num(sx * 24), num(sx * 8)), fill="#ffffff", stroke=INK, sw=lw))
    back.append(path("M 0,168 C -14,156 -26,162 -22,172 C -26,182 -12,184 0,174 C 12,184 26,182 22,172 C 26,162 14,156 0,168 Z", fill=c["ribbon"], stroke=INK, sw=lw * 0.8))
    for sx in (-1, 1):
        back += limb([(sx * 54, 166), (sx * 70, 236), (sx * 14, 272)], 26, c["dress"], lw)
    front += fist(10, 272, 14, lw) + fist(-10, 276, 14, lw)
    return back, front


def wenna_chibi(c, lw, defs):
    back, front = [], []
    back += skirt(236, 468, 54, 124, c["dress"], c["dress_shade"], lw, defs)
    back.append(path("M -124,460 Q 0,486 124,460", stroke=c["gold"], sw=lw * 2.2))
    back += shoe(-30, 472, 36, "#2a2440", lw) + shoe(34, 472, 36, "#2a2440", lw)
    back += torso(150, 250, 60, 48, c["dress"], c["dress_shade"], lw, defs)
    back.append(path("M -52,164 C -30,214 34,214 56,164", stroke=c["gold"], sw=lw * 2))
    back.append(path("M -40,126 C -48,146 -30,154 -22,146 C -16,158 -4,158 0,150 C 6,158 20,158 26,146 C 34,154 50,146 44,126 C 16,138 -12,138 -40,126 Z", fill="#ffffff", stroke=INK, sw=lw))
    back.append(path("M 2,184 L 14,198 L 2,214 L -10,198 Z", fill=c["jewel"], stroke=INK, sw=lw * 0.9))
    # one hand on the hip, the other holding a fan by her cheek
    back += limb([(-56, 166), (-92, 216), (-56, 248)], 26, c["dress"], lw)
    front += fist(-56, 248, 14, lw)
    back += limb([(56, 166), (112, 196), (112, 130)], 26, c["dress"], lw)
    fan = []
    for i in range(7):
        a = -70 + i * 23
        fan.append(path("M 0,0 L %s,%s" % (num(86 * __import__('math').sin(a * 3.14159 / 180)), num(-86 * __import__('math').cos(a * 3.14159 / 180))), stroke=INK, sw=lw * 0.6))
    fan_d = "M 0,0 L -80,-30 A 86,86 0 0 1 80,-30 Z"
    front.append(group([path(fan_d, fill=c["mask"], stroke=INK, sw=lw), path("M -62,-24 A 66,66 0 0 1 62,-24", stroke=c["gold"], sw=lw * 1.2)] + fan,
                       "translate(112,126) rotate(-20) scale(0.9)"))
    front += fist(112, 128, 14, lw)
    return back, front


SAYANE["chibi"] = sayane_chibi
PELLI["chibi"] = pelli_chibi
VELKA["chibi"] = velka_chibi
TOMINE["chibi"] = tomine_chibi
WENNA["chibi"] = wenna_chibi

CAST = {"sayane": SAYANE, "pelli": PELLI, "velka": VELKA, "tomine": TOMINE, "wenna": WENNA}
