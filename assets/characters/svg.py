"""Small SVG helpers shared by the character pictures.

Every picture is built as a list of SVG fragments. Ids for clip paths and
gradients come from a counter that starts again for each picture, so the
same picture always gives the same text.
"""

INK = "#2a2440"          # outline colour of every shape
_ids = [0]


def reset_ids():
    _ids[0] = 0


def uid(prefix):
    _ids[0] += 1
    return "%s%d" % (prefix, _ids[0])


def num(v):
    """Short, stable number formatting."""
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts(*coords):
    return " ".join(num(c) for c in coords)


def path(d, fill="none", stroke=INK, sw=3.0, extra=""):
    st = ""
    if stroke and stroke != "none" and sw > 0:
        st = ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, num(sw))
    return '<path d="%s" fill="%s"%s%s/>' % (d, fill, st, (" " + extra) if extra else "")


def ellipse(cx, cy, rx, ry, fill="none", stroke=INK, sw=3.0, extra=""):
    st = ""
    if stroke and stroke != "none" and sw > 0:
        st = ' stroke="%s" stroke-width="%s"' % (stroke, num(sw))
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s%s/>' % (
        num(cx), num(cy), num(rx), num(ry), fill, st, (" " + extra) if extra else "")


def circle(cx, cy, r, fill="none", stroke=INK, sw=3.0, extra=""):
    return ellipse(cx, cy, r, r, fill, stroke, sw, extra)


def group(items, transform=None, extra=""):
    t = ' transform="%s"' % transform if transform else ""
    e = (" " + extra) if extra else ""
    return "<g%s%s>%s</g>" % (t, e, "".join(items))


def linear(stops, x1=0, y1=0, x2=0, y2=1, units="objectBoundingBox"):
    """Returns (id, def) of a linear gradient; stops = [(offset, colour[, opacity])]."""
    gid = uid("lg")
    s = "".join(_stop(st) for st in stops)
    return gid, '<linearGradient id="%s" gradientUnits="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>' % (
        gid, units, num(x1), num(y1), num(x2), num(y2), s)


def radial(stops, cx=0.5, cy=0.5, r=0.5, units="objectBoundingBox"):
    gid = uid("rg")
    s = "".join(_stop(st) for st in stops)
    return gid, '<radialGradient id="%s" gradientUnits="%s" cx="%s" cy="%s" r="%s">%s</radialGradient>' % (
        gid, units, num(cx), num(cy), num(r), s)


def _stop(st):
    op = ""
    if len(st) > 2:
        op = ' stop-opacity="%s"' % num(st[2])
    return '<stop offset="%s" stop-color="%s"%s/>' % (num(st[0]), st[1], op)


def clip(d_or_items, transform=None):
    """Returns (id, def) of a clip path made of one path text or fragments."""
    cid = uid("cp")
    if isinstance(d_or_items, str):
        body = '<path d="%s"/>' % d_or_items
    else:
        body = "".join(d_or_items)
    t = ' transform="%s"' % transform if transform else ""
    return cid, '<clipPath id="%s"%s>%s</clipPath>' % (cid, t, body)


def clipped(cid, items):
    return '<g clip-path="url(#%s)">%s</g>' % (cid, "".join(items))


def text(x, y, s, size, fill, family="DejaVu Sans", weight="bold", anchor="start",
         extra=""):
    s = s.replace("&", "&amp;").replace("<", "&lt;")
    return ('<text x="%s" y="%s" font-family="%s" font-size="%s" font-weight="%s" '
            'text-anchor="%s" fill="%s"%s>%s</text>') % (
        num(x), num(y), family, num(size), weight, anchor, fill,
        (" " + extra) if extra else "", s)


def document(w, h, defs, items):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
            'viewBox="0 0 %d %d"><defs>%s</defs>%s</svg>\n') % (
        w, h, w, h, "".join(defs), "".join(items))


def teardrop(x, y, r, angle=0):
    """Path of a drop whose round end is centred at (x, y), tip pointing up
    (rotated by angle degrees)."""
    d = "M 0,%s C %s,%s %s,%s %s,0 A %s,%s 0 1 1 %s,0 C %s,%s %s,%s 0,%s Z" % (
        num(-2.2 * r), num(0.35 * r), num(-1.5 * r), num(r), num(-0.7 * r), num(r),
        num(r), num(r), num(-r), num(-r), num(-0.7 * r), num(-0.35 * r), num(-1.5 * r), num(-2.2 * r))
    return d, "translate(%s,%s) rotate(%s)" % (num(x), num(y), num(angle))
