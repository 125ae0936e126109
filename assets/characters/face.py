"""Faces: eyes, brows, mouths and the little marks of each expression.

Head coordinates: the face is about 190 units wide (x -96..96), the eyes sit
on y 22, the mouth on y 84 and the chin at y 126. The character looks towards
+x; pictures of characters who look left are mirrored as a whole.
Every function returns a list of SVG fragments and a list of defs.
"""

from svg import INK, path, ellipse, circle, group, linear, clip, clipped, num, teardrop

SKIN = "#fff0e6"
SKIN_SHADE = "#f6cdbb"
BLUSH = "#ff8d9e"
TEAR = "#bfe9ff"
MOUTH_IN = "#9c3140"
TONGUE = "#f27c8c"

EYE_Y = 22.0
FEATURE_SHIFT = 9.0      # how far the features sit towards the looking side
EYE_NEAR_X = -41.0       # eye nearer the viewer (on the left)
EYE_FAR_X = 44.0


# ---------------------------------------------------------------- eyes ----
# An eye is drawn in unit coordinates: x -0.5 (inner corner) .. 0.5 (outer
# corner), y -0.5 (top) .. 0.5 (bottom); then scaled to its size and, for the
# eye on the left of the picture, mirrored so that its outer corner is left.

SCLERA = ("M -0.5,-0.1 C -0.36,-0.5 0.3,-0.56 0.52,-0.28 "
          "C 0.52,0.1 0.36,0.5 0.0,0.5 C -0.34,0.5 -0.5,0.22 -0.5,-0.1 Z")
LASH = ("M -0.53,-0.06 C -0.42,-0.52 0.3,-0.64 0.6,-0.34 L 0.7,-0.2 "
        "C 0.44,-0.44 -0.28,-0.46 -0.45,0.0 Z")


def _eye_open(c, e, gx, lw, kind):
    """An open eye; kind is open, wide, half, angry, teary, calm."""
    items, defs = [], []
    iris_rx, iris_ry, pupil = 0.34, 0.44, 0.19
    if kind == "wide":
        iris_rx, iris_ry, pupil = 0.25, 0.33, 0.09
    if kind == "small":
        iris_rx, iris_ry, pupil = 0.28, 0.36, 0.12
    cid, cdef = clip(SCLERA)
    defs.append(cdef)
    gid, gdef = linear([(0, c["eye_dark"]), (0.55, c["eye"]), (1, c["eye_light"])])
    defs.append(gdef)
    icx, icy = 0.02 + gx, 0.08
    inner = [
        path(SCLERA, fill="#ffffff", stroke="none"),
        # shadow of the upper lid on the white
        path("M -0.6,-0.6 L 0.7,-0.6 L 0.7,-0.14 C 0.3,-0.3 -0.3,-0.3 -0.6,-0.05 Z", fill="#d9d4ee", stroke="none"),
        ellipse(icx, icy, iris_rx, iris_ry, fill="url(#%s)" % gid, stroke=INK, sw=0.035),
        ellipse(icx, icy + 0.04, pupil, pupil * 1.25, fill=c["eye_dark"], stroke="none"),
        # darker top of the iris under the lid
        path("M -0.6,-0.6 L 0.7,-0.6 L 0.7,-0.1 C 0.3,-0.22 -0.3,-0.22 -0.6,-0.02 Z", fill=c["eye_dark"], stroke="none", extra='opacity="0.35"'),
        # light crescent at the bottom of the iris
        ellipse(icx, icy + iris_ry * 0.55, iris_rx * 0.7, iris_ry * 0.32, fill="#ffffff", stroke="none", extra='opacity="0.28"'),
    ]
    if kind == "teary":
        inner.append(path("M -0.6,0.22 C -0.3,0.3 0.2,0.12 0.6,0.2 L 0.6,0.7 L -0.6,0.7 Z", fill=TEAR, stroke="none", extra='opacity="0.75"'))
    lid_cover = None
    if kind == "half":
        lid_cover = "M -0.7,-0.8 L 0.8,-0.8 L 0.8,0.0 C 0.4,-0.06 -0.2,-0.04 -0.7,0.04 Z"
    elif kind == "angry":
        lid_cover = "M -0.7,-0.8 L 0.8,-0.8 L 0.8,-0.36 C 0.3,-0.3 -0.2,-0.16 -0.7,0.02 Z"
    elif kind == "calm":
        lid_cover = "M -0.7,-0.8 L 0.8,-0.8 L 0.8,-0.2 C 0.4,-0.24 -0.2,-0.2 -0.7,-0.04 Z"
    if lid_cover:
        inner.append(path(lid_cover, fill=SKIN, stroke="none"))
    items.append(clipped(cid, inner))
    # highlights
    hl = [circle(icx - 0.13, icy - 0.16, 0.11, fill="#ffffff", stroke="none"),
          circle(icx + 0.13, icy + 0.22, 0.05, fill="#ffffff", stroke="none")]
    if kind == "teary":
        hl += [circle(icx + 0.1, icy - 0.05, 0.07, fill="#ffffff", stroke="none"),
               circle(icx - 0.18, icy + 0.18, 0.045, fill="#ffffff", stroke="none")]
    if lid_cover:
        hid, hdef = clip(lid_cover_inverse(lid_cover))
        defs.append(hdef)
        items.append(clipped(hid, hl))
    else:
        items += hl
    # lash line
    if kind == "half":
        items.append(path("M -0.54,0.06 C -0.3,-0.04 0.3,-0.06 0.66,-0.02 L 0.72,0.06 C 0.3,0.02 -0.3,0.04 -0.5,0.12 Z", fill=INK, stroke=INK, sw=0.03))
        items.append(path("M -0.4,-0.18 C -0.1,-0.26 0.3,-0.26 0.5,-0.2", stroke=INK, sw=0.035, extra='opacity="0.55"'))
    elif kind == "angry":
        items.append(path("M -0.56,0.06 C -0.2,-0.14 0.3,-0.34 0.66,-0.38 L 0.72,-0.26 C 0.3,-0.24 -0.2,-0.04 -0.5,0.12 Z", fill=INK, stroke=INK, sw=0.03))
    elif kind == "calm":
        items.append(path("M -0.54,-0.02 C -0.3,-0.22 0.3,-0.28 0.64,-0.2 L 0.72,-0.1 C 0.3,-0.16 -0.3,-0.1 -0.48,0.06 Z", fill=INK, stroke=INK, sw=0.03))
        items.append(path("M -0.36,-0.34 C -0.1,-0.42 0.3,-0.42 0.52,-0.32", stroke=INK, sw=0.035, extra='opacity="0.5"'))
    else:
        items.append(path(LASH, fill=INK, stroke=INK, sw=0.03))
        items.append(path("M -0.3,-0.56 C -0.05,-0.66 0.3,-0.64 0.5,-0.5", stroke=INK, sw=0.035, extra='opacity="0.5"'))
    # lower lash
    items.append(path("M -0.12,0.53 C 0.1,0.54 0.28,0.46 0.4,0.34", stroke=INK, sw=0.045))
    if kind == "teary":
        items.append(path("M -0.42,0.42 C -0.2,0.6 0.2,0.62 0.42,0.42", stroke="#7cc8f0", sw=0.05))
    return items, defs


def lid_cover_inverse(d):
    """A clip that keeps what lies below a lid cover: the whole unit box minus
    the cover, written as the region under the cover's lower edge."""
    # The covers all end with their lower edge from x 0.8 back to x -0.7; the
    # area under it is that edge closed with the bottom of the box.
    body = d.split(" L 0.8,-0.8 L ")[1]
    # body looks like '0.8,Y C ... -0.7,Y2 Z'
    return "M " + body.replace(" Z", "") + " L -0.7,0.9 L 0.8,0.9 Z"


def _eye_line(kind, lw):
    """Closed eyes drawn as lines."""
    if kind == "happy":      # ^ : smiling shut eye
        return [path("M -0.5,0.16 C -0.3,-0.3 0.25,-0.34 0.52,0.08", stroke=INK, sw=0.11),
                path("M 0.5,0.06 L 0.64,0.0", stroke=INK, sw=0.08)]
    if kind == "closed":     # gentle closed eye, curving down
        return [path("M -0.5,0.0 C -0.25,0.3 0.25,0.32 0.54,0.0", stroke=INK, sw=0.1),
                path("M 0.32,0.2 L 0.4,0.36 M 0.12,0.26 L 0.14,0.42", stroke=INK, sw=0.06)]
    if kind == "squeeze":    # > < : shut tight
        return [path("M 0.46,-0.34 L -0.36,0.02 L 0.46,0.34", stroke=INK, sw=0.12)]
    if kind == "swirl":      # dizzy, beaten
        d = "M 0,0 "
        import math
        steps = 40
        for i in range(1, steps + 1):
            t = i / steps * 3.2 * math.pi
            r = 0.04 + 0.38 * i / steps
            d += "L %s,%s " % (num(r * math.cos(t) * 1.0), num(r * math.sin(t) * 1.15))
        return [ellipse(0, 0, 0.48, 0.52, fill="#ffffff", stroke=INK, sw=0.05), path(d, stroke=INK, sw=0.07)]
    return []


def eye(c, kind, cx, cy, w, h, side, gaze, lw):
    """One eye. side -1: the eye on the left of the picture, 1: on the right."""
    gx = gaze * side
    if kind in ("happy", "closed", "squeeze", "swirl"):
        items, defs = _eye_line(kind, lw), []
    else:
        items, defs = _eye_open(c, None, gx, lw, kind)
    t = "translate(%s,%s) scale(%s,%s)" % (num(cx), num(cy), num(w * side), num(h))
    return [group(items, t)], defs


# ---------------------------------------------------------------- brows ---
# A brow is a thin stroke that tapers to a point at its outer end. Its
# centre line is a curve through three heights (inner end, middle, outer
# end) given relative to the eye centre, in units of eye height.
BROWS = {
    # (inner y, middle y, outer y, thickness)
    "normal": (-0.84, -1.0, -0.88, 1.0),
    "angry": (-0.56, -0.84, -1.06, 1.2),      # slanting down to the centre
    "worried": (-1.12, -1.02, -0.76, 0.95),   # up in the middle
    "up": (-1.14, -1.28, -1.1, 0.95),         # raised high
    "flat": (-0.8, -0.82, -0.8, 1.0),
    "smug": (-0.82, -1.04, -0.98, 1.0),
}
BROW_X = (-0.44, 0.58)     # inner and outer end, in units of eye width
BROW_THICK = 0.1           # at its widest, in units of eye height
BROW_SEE_THROUGH = 0.62    # how much the fringe lets the brow through


def _brow_line(kind, cx, cy, w, h, side, dy=0.0, n=18):
    """Points of the brow's centre line from the inner to the outer end (head
    coordinates) and the half thickness at each; dy lowers the whole brow."""
    iy, my, oy, thick = BROWS[kind]
    iy, my, oy = iy + dy, my + dy, oy + dy
    x0, x1 = BROW_X
    qx, qy = 0.1, my * 2 - (iy + oy) / 2
    pts = []
    for i in range(n + 1):
        t = i / n
        ux = (1 - t) ** 2 * x0 + 2 * (1 - t) * t * qx + t * t * x1
        uy = (1 - t) ** 2 * iy + 2 * (1 - t) * t * qy + t * t * oy
        # blunt inner end, widest a third along, a sharp tip outside
        if t < 0.3:
            f = 0.62 + 0.38 * (t / 0.3) ** 0.7
        else:
            f = 1.0 - ((t - 0.3) / 0.7) ** 1.5 * 0.96
        pts.append((cx + ux * w * side, cy + uy * h, 0.5 * BROW_THICK * thick * h * f))
    return pts


def _brow_outline(pts):
    top, bot = [], []
    for i, (x, y, r) in enumerate(pts):
        a = pts[max(i - 1, 0)]
        b = pts[min(i + 1, len(pts) - 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        ln = (dx * dx + dy * dy) ** 0.5 or 1.0
        nx, ny = -dy / ln, dx / ln
        if ny > 0:          # keep "top" above the line on both sides
            nx, ny = -nx, -ny
        # the upper edge bulges a little more than the lower one
        top.append((x + nx * r * 1.15, y + ny * r * 1.15))
        bot.append((x - nx * r * 0.85, y - ny * r * 0.85))
    ring = top + list(reversed(bot))
    return "M " + " L ".join("%s,%s" % (num(x), num(y)) for x, y in ring) + " Z"


def brows(c, kind):
    """Both brows as filled shapes in head coordinates."""
    eh = c.get("eye_h", 60.0)
    ew = c.get("eye_w", 52.0)
    s = FEATURE_SHIFT
    shapes = []
    for cx, w, side in ((EYE_NEAR_X + s, ew, -1), (EYE_FAR_X + s, ew * 0.9, 1)):
        pts = _brow_line(kind, cx, EYE_Y, w, eh, side, c.get("brow_dy", 0.0))
        shapes.append(_brow_outline(pts))
    return shapes


def brow_items(c, kind, opacity=None):
    shapes = brows(c, kind)
    extra = 'opacity="%s"' % num(opacity) if opacity is not None else ""
    return [path(d, fill=c["brow"], stroke="none", extra=extra) for d in shapes]


# ---------------------------------------------------------------- mouths --
def mouth(kind, x, y, lw, fang=False):
    items, defs = [], []
    s = lw
    if kind == "neutral":
        items.append(path("M -9,0 Q 0,3 9,-1", stroke=INK, sw=s))
    elif kind == "smile":
        items.append(path("M -14,-3 Q 0,10 14,-4", stroke=INK, sw=s))
    elif kind == "calm":
        items.append(path("M -10,-1 Q 0,5 10,-2", stroke=INK, sw=s))
    elif kind in ("grin", "talk", "shout", "wail", "o", "gasp"):
        if kind == "grin":
            d = "M -17,-5 Q 0,-1 17,-6 Q 14,18 0,19 Q -14,18 -17,-5 Z"
        elif kind == "talk":
            d = "M -10,-3 Q 0,-1 10,-3 Q 7,9 0,10 Q -7,9 -10,-3 Z"
        elif kind == "shout":
            d = "M -17,-8 Q 0,-4 17,-9 Q 14,16 0,17 Q -14,16 -17,-8 Z"
        elif kind == "wail":
            d = "M -20,-2 Q -10,-9 0,-4 Q 10,-9 20,-2 Q 15,22 0,21 Q -15,22 -20,-2 Z"
        elif kind == "gasp":
            d = "M -9,-4 Q 0,-9 9,-4 Q 10,12 0,13 Q -10,12 -9,-4 Z"
        else:
            d = "M -7,-6 Q 0,-10 7,-6 Q 9,6 0,10 Q -9,6 -7,-6 Z"
        cid, cdef = clip(d)
        defs.append(cdef)
        inner = [path(d, fill=MOUTH_IN, stroke="none"),
                 ellipse(0, 20, 14, 10, fill=TONGUE, stroke="none")]
        if kind == "shout":
            inner.append(path("M -18,-12 L 18,-12 L 18,-4 Q 0,0 -18,-3 Z", fill="#ffffff", stroke="none"))
        items.append(clipped(cid, inner))
        items.append(path(d, stroke=INK, sw=s * 0.9))
        if fang:
            items.append(path("M 4,-3.5 L 10,-4.4 L 7.2,3 Z", fill="#ffffff", stroke=INK, sw=s * 0.5))
    elif kind == "smirk":
        items.append(path("M -12,1 Q 2,7 14,-6", stroke=INK, sw=s))
        if fang:
            items.append(path("M 2,3.5 L 8,1.5 L 6.5,8 Z", fill="#ffffff", stroke=INK, sw=s * 0.5))
    elif kind == "cat":
        items.append(path("M -13,-3 Q -7,5 0,-1 Q 7,5 13,-4", stroke=INK, sw=s))
    elif kind == "wavy":
        items.append(path("M -14,2 Q -9,-4 -4,1 Q 1,6 6,1 Q 10,-3 14,2", stroke=INK, sw=s))
    elif kind == "pout":
        items.append(path("M -11,4 Q -5,-3 0,1 Q 5,-3 11,4", stroke=INK, sw=s))
    elif kind == "flat":
        items.append(path("M -12,1 L 11,-1", stroke=INK, sw=s))
    elif kind == "frown":
        items.append(path("M -12,5 Q 0,-4 12,5", stroke=INK, sw=s))
    return [group(items, "translate(%s,%s)" % (num(x), num(y)))], defs


# ---------------------------------------------------------------- marks ---
def blush(x1, x2, y, lw, strong=False):
    items = []
    op = "0.55" if strong else "0.4"
    for x in (x1, x2):
        items.append(ellipse(x, y, 17, 7.5, fill=BLUSH, stroke="none", extra='opacity="%s"' % op))
        for k in (-7, 0, 7):
            items.append(path("M %s,%s l -4,6" % (num(x + k + 2), num(y - 3)), stroke="#e0607a", sw=lw * 0.6))
    return items


def tear_stream(x, y, length, lw, lean=0):
    d = "M %s,%s C %s,%s %s,%s %s,%s L %s,%s C %s,%s %s,%s %s,%s Z" % (
        num(x - 8), num(y), num(x - 9 + lean), num(y + length * 0.4), num(x - 7 + lean), num(y + length * 0.8), num(x - 5 + lean), num(y + length),
        num(x + 7 + lean), num(y + length), num(x + 7 + lean), num(y + length * 0.8), num(x + 9 + lean), num(y + length * 0.4), num(x + 8), num(y))
    return [path(d, fill=TEAR, stroke=INK, sw=lw * 0.6),
            path("M %s,%s l 0,%s" % (num(x - 2 + lean * 0.5), num(y + 6), num(length * 0.5)), stroke="#ffffff", sw=lw * 0.8)]


def drop(x, y, r, lw, angle=0, fill=TEAR):
    d, t = teardrop(x, y, r, angle)
    return [path(d, fill=fill, stroke=INK, sw=lw * 0.7, extra='transform="%s"' % t),
            ellipse(x - r * 0.35, y - r * 0.1, r * 0.22, r * 0.38, fill="#ffffff", stroke="none",
                    extra='transform="rotate(%s %s %s)"' % (num(angle), num(x), num(y)))]


def anger_mark(x, y, s, lw):
    arms = []
    for a in (0, 90, 180, 270):
        arms.append(path("M 3,-10 Q 3,-3 10,-3", stroke="#e23b3b", sw=3.4, extra='transform="rotate(%d)"' % a))
    return [group(arms, "translate(%s,%s) scale(%s)" % (num(x), num(y), num(s)))]


def gloom(x0, x1, y0, y1, lw):
    items = []
    n = 6
    for i in range(n):
        x = x0 + (x1 - x0) * i / (n - 1)
        items.append(path("M %s,%s L %s,%s" % (num(x), num(y0), num(x), num(y1 - (i % 2) * 14)), stroke="#6a5a9c", sw=lw * 0.9, extra='opacity="0.7"'))
    return items


def shock_lines(x, y, lw):
    items = []
    for a, l in ((-60, 16), (-30, 20), (0, 16)):
        items.append(path("M 0,-4 L 0,%s" % (-4 - l), stroke=INK, sw=lw, extra='transform="translate(%s,%s) rotate(%d)"' % (num(x), num(y), a)))
    return items


def sparkle(x, y, r, fill="#ffe27a"):
    d = "M 0,%s Q %s,%s %s,0 Q %s,%s 0,%s Q %s,%s %s,0 Q %s,%s 0,%s Z" % (
        num(-r), num(r * 0.15), num(-r * 0.15), num(r), num(r * 0.15), num(r * 0.15), num(r),
        num(-r * 0.15), num(r * 0.15), num(-r), num(-r * 0.15), num(-r * 0.15), num(-r))
    return [path(d, fill=fill, stroke=INK, sw=1.5, extra='transform="translate(%s,%s)"' % (num(x), num(y)))]


# ---------------------------------------------------------------- face ----
def features(c, ex, lw):
    """Eyes, brows, nose, mouth, blush and tears of one expression.
    Returns (items under the front hair, items over it, defs)."""
    under, over, defs = [], [], []
    s = FEATURE_SHIFT
    eh = c.get("eye_h", 60.0)
    ew = c.get("eye_w", 52.0)
    kind = ex["eyes"]
    gaze = ex.get("gaze", 0.07)
    near_x, far_x = EYE_NEAR_X + s, EYE_FAR_X + s
    if ex.get("blush"):
        under += blush(near_x - 18, far_x + 18, 62, lw, ex.get("blush") == "strong")
    for cx, w, side in ((near_x, ew, -1), (far_x, ew * 0.9, 1)):
        k = kind
        if isinstance(kind, tuple):
            k = kind[0] if side < 0 else kind[1]
        it, df = eye(c, k, cx, EYE_Y, w, eh, side, gaze, lw)
        under += it
        defs += df
    # nose
    under.append(path("M %s,58 l 3,6 l -4,1" % num(s + 7), stroke="#c9907e", sw=lw * 0.7))
    it, df = mouth(ex["mouth"], s + 4, 86, lw, ex.get("fang", False))
    under += it
    defs += df
    # the brows lie under the fringe, which is a little see-through over them
    under += brow_items(c, ex.get("brows", "normal"))
    over += brow_items(c, ex.get("brows", "normal"), c.get("brow_through", BROW_SEE_THROUGH))
    if ex.get("tears") == "stream":
        over += tear_stream(near_x - 4, EYE_Y + 26, 66, lw, -3)
        over += tear_stream(far_x + 4, EYE_Y + 26, 62, lw, 3)
        over += drop(near_x - 30, EYE_Y - 10, 6, lw, -30)
        over += drop(far_x + 32, EYE_Y - 12, 6, lw, 30)
    elif ex.get("tears") == "drops":
        over += drop(near_x - 8, EYE_Y + 52, 6.5, lw, 10)
        over += drop(far_x + 10, EYE_Y + 46, 5.5, lw, -10)
    elif ex.get("tears") == "one":
        over += drop(far_x + 12, EYE_Y + 44, 6, lw, -10)
    return under, over, defs


def marks(ex, lw):
    """Marks drawn over everything: sweat, anger, gloom, shock, sparkles."""
    items = []
    if ex.get("sweat"):
        items += drop(112, -20, 13, lw, 12)
        if ex.get("sweat") == "two":
            items += drop(126, 22, 8, lw, 15)
    if ex.get("anger"):
        items += anger_mark(88, -118, 1.6, lw)
    if ex.get("gloom"):
        items += gloom(-60, 70, -60, -20, lw)
    if ex.get("shock"):
        items += shock_lines(-100, -100, lw)
    if ex.get("sparkle"):
        items += sparkle(120, -70, 12) + sparkle(136, -40, 7)
    return items


def face_shape(lw):
    """The skin of the face, without the neck (chin at y 126)."""
    d = ("M -97,-70 C -99,0 -94,46 -72,86 C -52,114 -22,126 6,127 "
         "C 34,124 60,104 76,80 C 92,52 95,10 94,-70 C 80,-150 -84,-150 -97,-70 Z")
    return d
