#!/usr/bin/python3
"""Small X11 helpers for the window test and the bench: find the game's window
and close it the way a window manager does (a WM_DELETE_WINDOW client
message); watch for the window and its first picture; wait for text in a
region. Times are printed as seconds since the epoch."""
import sys
import time

from Xlib import X, display, protocol


def find_window(d, name):
    root = d.screen().root
    stack = [root]
    while stack:
        w = stack.pop()
        try:
            wm_name = w.get_wm_name()
            attrs = w.get_attributes()
        except Exception:
            continue
        if wm_name == name and attrs.map_state == X.IsViewable:
            return w
        try:
            stack.extend(w.query_tree().children)
        except Exception:
            pass
    return None


def lit_fraction(w, x, y, width, height, level, step):
    """Share of sampled pixels whose every channel is above level."""
    try:
        image = w.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
    except Exception:
        return 0.0
    data = image.data
    if isinstance(data, str):
        data = data.encode("latin-1")
    lit = total = 0
    row = width * 4
    for py in range(0, height, step):
        base = py * row
        for px in range(0, width, step):
            i = base + px * 4
            b, g, r = data[i], data[i + 1], data[i + 2]
            total += 1
            if min(r, g, b) > level:
                lit += 1
    return lit / total if total else 0.0


def parse_geometry(geometry):
    size, x, y = geometry.split("+")
    width, height = (int(v) for v in size.split("x"))
    return int(x), int(y), width, height


def watch(d, name, timeout, fraction, geometry, step):
    """Prints when the window is mapped and when a region (WxH+X+Y) of its
    picture first has the given share of non-black pixels."""
    x, y, width, height = parse_geometry(geometry)
    deadline = time.time() + timeout
    w = None
    while time.time() < deadline:
        w = find_window(d, name)
        if w is not None:
            print("window=%.4f" % time.time(), flush=True)
            break
        time.sleep(0.005)
    if w is None:
        return 1
    while time.time() < deadline:
        if lit_fraction(w, x, y, width, height, 16, step) >= fraction:
            print("shown=%.4f" % time.time(), flush=True)
            return 0
        time.sleep(0.005)
    return 1


def wait_text(d, name, geometry, timeout):
    """Waits until a region (WxH+X+Y) holds light text."""
    x, y, width, height = parse_geometry(geometry)
    deadline = time.time() + timeout
    w = find_window(d, name)
    while time.time() < deadline:
        if w is not None and lit_fraction(w, x, y, width, height, 180, 1) * width * height > 20:
            print("%.4f" % time.time())
            return 0
        time.sleep(0.005)
    return 1


def main():
    cmd, name = sys.argv[1], sys.argv[2]
    d = display.Display()
    if cmd == "wait":
        deadline = time.time() + float(sys.argv[3])
        while time.time() < deadline:
            w = find_window(d, name)
            if w is not None:
                print(w.id)
                return 0
            time.sleep(0.1)
        return 1
    if cmd == "watch":
        return watch(d, name, float(sys.argv[3]), float(sys.argv[4]), sys.argv[5], int(sys.argv[6]))
    if cmd == "waittext":
        return wait_text(d, name, sys.argv[3], float(sys.argv[4]))
    if cmd == "close":
        w = find_window(d, name)
        if w is None:
            return 1
        wm_protocols = d.intern_atom("WM_PROTOCOLS")
        wm_delete = d.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(
            window=w, client_type=wm_protocols, data=(32, [wm_delete, X.CurrentTime, 0, 0, 0]))
        w.send_event(event, event_mask=X.NoEventMask)
        d.flush()
        if len(sys.argv) > 3 and sys.argv[3] == "--time":
            print("%.4f" % time.time())
        return 0
    return 2


if __name__ == "__main__":
    sys.exit(main())
