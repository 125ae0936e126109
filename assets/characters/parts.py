"""Shared building blocks: shaded shapes, the head put together from a
character's hair and outfit, and the hands."""

from svg import INK, path, ellipse, circle, group, clip, clipped, num, linear
import face


def shaded(d, base, lw, shades=(), defs=None, outline=True):
    """A filled shape with cel-shading shapes clipped inside it and its
    outline drawn on top. shades: list of SVG fragments in the same space."""
    items = [path(d, fill=base, stroke="none")]
    if shades:
        cid, cdef = clip(d)
        defs.append(cdef)
        items.append(clipped(cid, list(shades)))
    if outline:
        items.append(path(d, stroke=INK, sw=lw))
    return items


def hair_shine(cx, cy, rx, ry, colour, lw, teeth=7):
    """The light ring across the top of glossy hair: a zigzag band."""
    import math
    top, bot = [], []
    n = teeth * 2
    for i in range(n + 1):
        a = math.pi * (1.1 + 0.8 * i / n)
        x = cx + rx * math.cos(a)
        y = cy + ry * math.sin(a)
        top.append((x, y - 7))
        depth = 16 if i % 2 == 0 else 5
        bot.append((x, y + depth))
    d = "M " + " L ".join("%s,%s" % (num(x), num(y)) for x, y in top)
    d += " L " + " L ".join("%s,%s" % (num(x), num(y)) for x, y in reversed(bot)) + " Z"
    return path(d, fill=colour, stroke="none", extra='opacity="0.85"')


def neck(c, lw, defs):
    d = "M -26,96 L -27,168 L 31,168 L 30,96 Z"
    return shaded(d, face.SKIN, lw, [path("M -40,90 L 40,90 L 40,122 C 20,134 -10,132 -40,118 Z", fill=face.SKIN_SHADE, stroke="none")], defs)


def head(c, ex, lw, defs, with_body=None):
    """The whole head (and the body given, drawn between back hair and face)."""
    items = []
    items += c["hair_back"](c, lw, defs)
    if with_body:
        items += with_body
    items += neck(c, lw, defs)
    fd = face.face_shape(lw)
    shade = [path("M -120,-80 L 120,-80 L 120,-16 C 80,-4 50,-22 20,-6 C -10,-24 -50,-6 -120,-20 Z",
                  fill=face.SKIN_SHADE, stroke="none", extra='opacity="0.8"')]
    if ex.get("gloom"):
        gid, gdef = linear([(0, "#6a5a9c", 0.55), (1, "#6a5a9c", 0)])
        defs.append(gdef)
        shade.append(path("M -120,-80 L 120,-80 L 120,40 L -120,40 Z", fill="url(#%s)" % gid, stroke="none"))
    items += shaded(fd, face.SKIN, lw, shade, defs)
    under, over, fdefs = face.features(c, ex, lw)
    defs += fdefs
    items += under
    items += c["hair_front"](c, lw, defs)
    items += over
    if c.get("head_top"):
        items += c["head_top"](c, lw, defs, ex)
    items += face.marks(ex, lw)
    return items


def hand(x, y, s, angle, lw, defs, pose="point", sleeve=None):
    """A small hand: pose 'point' (index finger up), 'open' (palm), 'fist'."""
    items = []
    if pose == "point":
        d = ("M -14,10 C -18,-4 -14,-14 -6,-16 L -4,-44 C -3,-52 6,-52 7,-44 L 8,-18 "
             "C 16,-18 20,-10 19,0 C 18,14 8,20 -2,20 C -10,20 -13,16 -14,10 Z")
        items += shaded(d, face.SKIN, lw, [path("M 4,-6 C 10,2 12,10 20,10 L 24,26 L -20,26 Z", fill=face.SKIN_SHADE, stroke="none")], defs)
        items.append(path("M -4,-8 C 2,-10 8,-8 12,-4 M -6,2 C 0,0 8,2 14,6", stroke=INK, sw=lw * 0.6))
    elif pose == "open":
        d = ("M -16,14 C -20,0 -20,-12 -18,-26 C -17,-32 -11,-32 -10,-26 L -9,-14 L -8,-38 C -7,-45 1,-45 1,-38 "
             "L 2,-16 L 4,-40 C 5,-47 13,-47 13,-40 L 12,-14 L 17,-32 C 19,-38 26,-36 25,-30 L 20,0 "
             "C 18,14 10,22 0,22 C -8,22 -14,20 -16,14 Z")
        items += shaded(d, face.SKIN, lw, [path("M 8,-4 C 12,6 14,12 24,12 L 24,30 L -20,30 Z", fill=face.SKIN_SHADE, stroke="none")], defs)
    else:
        d = "M -16,-10 C -16,-22 16,-22 18,-8 C 20,8 14,18 0,18 C -14,18 -18,6 -16,-10 Z"
        items += shaded(d, face.SKIN, lw, [], defs)
        items.append(path("M -8,-12 L -8,-2 M 0,-13 L 0,-2 M 8,-12 L 8,-2", stroke=INK, sw=lw * 0.6))
    if sleeve:
        items.insert(0, sleeve)
    return group(items, "translate(%s,%s) rotate(%s) scale(%s)" % (num(x), num(y), num(angle), num(s)))


def limb(points, width, fill, lw, cap="round"):
    """A sleeve or leg: a thick line with an outline."""
    d = "M " + " L ".join("%s,%s" % (num(x), num(y)) for x, y in points)
    ext = 'stroke-linecap="%s"' % cap
    return ['<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="%s"/>' % (d, INK, num(width + 2 * lw), cap),
            '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="%s"/>' % (d, fill, num(width), cap)]


def fist(x, y, r, lw):
    return [circle(x, y, r, fill=face.SKIN, stroke=INK, sw=lw)]


def shoe(x, y, w, colour, lw):
    d = "M %s,%s C %s,%s %s,%s %s,%s C %s,%s %s,%s %s,%s Z" % (
        num(x - w * 0.5), num(y), num(x - w * 0.6), num(y + 22), num(x + w * 0.7), num(y + 24), num(x + w * 0.6), num(y + 4),
        num(x + w * 0.4), num(y - 6), num(x - w * 0.4), num(y - 6), num(x - w * 0.5), num(y))
    return [path(d, fill=colour, stroke=INK, sw=lw)]


def legs(lw, stock, shoe_col, top=390, bottom=470, apart=26):
    items = []
    for sx in (-1, 1):
        items += limb([(sx * apart, top), (sx * (apart + 2), bottom)], 28, stock, lw, cap="butt")
        items += shoe(sx * (apart + 4), bottom, 40, shoe_col, lw)
    return items


def skirt(top, hem, wt, wb, colour, shade, lw, defs, pleats=0):
    d = "M %s,%s C %s,%s %s,%s %s,%s Q 0,%s %s,%s C %s,%s %s,%s %s,%s Z" % (
        num(-wt), num(top), num(-wt - 10), num(top + 40), num(-wb + 10), num(hem - 40), num(-wb), num(hem),
        num(hem + 16), num(wb), num(hem), num(wb - 10), num(hem - 40), num(wt + 10), num(top + 40), num(wt), num(top))
    sh = [path("M %s,%s L %s,%s L %s,%s L %s,%s Z" % (num(wt * 0.3), num(top), num(wt + 30), num(top), num(wb + 30), num(hem + 30), num(wb * 0.4), num(hem + 30)), fill=shade, stroke="none")]
    items = shaded(d, colour, lw, sh, defs)
    for i in range(pleats):
        t = (i + 1) / (pleats + 1)
        xt = -wt + 2 * wt * t
        xb = -wb + 2 * wb * t
        items.append(path("M %s,%s L %s,%s" % (num(xt), num(top + 20), num(xb), num(hem + 4)), stroke=INK, sw=lw * 0.6))
    return items


def torso(top, waist, ws, ww, colour, shade, lw, defs):
    d = "M %s,%s C %s,%s %s,%s %s,%s L %s,%s C %s,%s %s,%s %s,%s Z" % (
        num(-24), num(top), num(-ws), num(top + 2), num(-ws - 4), num(top + 30), num(-ww), num(waist),
        num(ww), num(waist), num(ws + 4), num(top + 30), num(ws), num(top + 2), num(24), num(top))
    return shaded(d, colour, lw, [path("M 10,%s L %s,%s L %s,%s L 10,%s Z" % (num(top), num(ws + 10), num(top), num(ww + 10), num(waist), num(waist)), fill=shade, stroke="none")], defs)
