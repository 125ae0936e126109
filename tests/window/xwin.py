#!/usr/bin/python3
"""Small X11 helpers for the window test and the bench: find the game's window
and close it the way a window manager does (a WM_DELETE_WINDOW client
message, taken by the server before this program ends); watch for the window
and its first picture; wait for text in a region; capture it again and again
to find black frames. Times are printed as seconds since the epoch."""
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


def wait_text(d, name, geometry, timeout, monotonic=False):
    """Waits until a region (WxH+X+Y) holds light text. Prints the time it
    was seen; with monotonic, the monotonic clock's microseconds (the game's
    present log's clock) as the look that saw it ended."""
    x, y, width, height = parse_geometry(geometry)
    deadline = time.time() + timeout
    w = find_window(d, name)
    while time.time() < deadline:
        if w is not None and lit_fraction(w, x, y, width, height, 180, 1) * width * height > 20:
            print(time.monotonic_ns() // 1000 if monotonic else "%.4f" % time.time())
            return 0
        time.sleep(0.005)
    return 1


def dark_share_of(data, width, step):
    """Share of the sampled pixels of a row of the window darker than 20 in
    every channel."""
    if isinstance(data, str):
        data = data.encode("latin-1")
    black = total = 0
    for px in range(0, width, step):
        i = px * 4
        total += 1
        if data[i] < 20 and data[i + 1] < 20 and data[i + 2] < 20:
            black += 1
    return black, total


def save_ppm(w, width, height, path):
    image = w.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF)
    data = image.data
    if isinstance(data, str):
        data = data.encode("latin-1")
    pixels = bytearray(width * height * 3)
    for p in range(width * height):
        pixels[p * 3], pixels[p * 3 + 1], pixels[p * 3 + 2] = data[p * 4 + 2], data[p * 4 + 1], data[p * 4]
    with open(path, "wb") as out:
        out.write(b"P6 %d %d 255\n" % (width, height))
        out.write(bytes(pixels))


def watch_frames(d, name, seconds, dark_share, save_path):
    """Captures the window every few milliseconds for a while (six rows
    across it each time, so a capture is quick) and counts the captures
    that are mostly black (at least dark_share of the sampled pixels darker
    than 20 in every channel). The window is saved as a PPM picture at the
    first such capture. Prints the counts and the longest dark run."""
    w = find_window(d, name)
    if w is None:
        return 1
    geometry = w.get_geometry()
    width, height = geometry.width, geometry.height
    rows = [height * k // 12 for k in (1, 3, 5, 7, 9, 11)]
    deadline = time.time() + seconds
    frames = dark = 0
    run_start = None
    longest = 0.0
    saved = False
    while time.time() < deadline:
        black = total = 0
        try:
            for y in rows:
                image = w.get_image(0, y, width, 1, X.ZPixmap, 0xFFFFFFFF)
                b, t = dark_share_of(image.data, width, 4)
                black += b
                total += t
        except Exception:
            time.sleep(0.005)
            continue
        now = time.time()
        frames += 1
        if total and black / total >= dark_share:
            dark += 1
            if run_start is None:
                run_start = now
            longest = max(longest, now - run_start)
            if not saved:
                save_ppm(w, width, height, save_path)
                saved = True
        else:
            run_start = None
    print("frames=%d dark=%d longest_ms=%d" % (frames, dark, int(longest * 1000)))
    return 0


def send_close(d, w):
    """Sends the window the request a window manager sends when its close
    button is pressed (WM_DELETE_WINDOW)."""
    event = protocol.event.ClientMessage(
        window=w, client_type=d.get_atom("WM_PROTOCOLS"),
        data=(32, [d.get_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
    w.send_event(event, event_mask=X.NoEventMask)
    d.flush()


def close_window(d, name):
    """Asks the named window to close. Returns the time the request went
    out, or None when there is no such window. Returns only once the server
    has handled the request: a server that finds a connection hung up before
    it has read the requests on it drops them (as it may on a busy machine,
    when this program's exit comes first), and the window would never hear
    of its close."""
    w = find_window(d, name)
    if w is None:
        return None
    # The atoms are looked up first (and kept), so the request goes out at once.
    d.get_atom("WM_PROTOCOLS")
    d.get_atom("WM_DELETE_WINDOW")
    send_close(d, w)
    sent = time.time()
    d.sync()
    return sent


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
    if cmd == "frames":
        return watch_frames(d, name, float(sys.argv[3]), float(sys.argv[4]), sys.argv[5])
    if cmd == "waittext":
        return wait_text(d, name, sys.argv[3], float(sys.argv[4]), sys.argv[5:] == ["--monotonic"])
    if cmd == "close":
        sent = close_window(d, name)
        if sent is None:
            return 1
        if len(sys.argv) > 3 and sys.argv[3] == "--time":
            print("%.4f" % sent)
        return 0
    return 2


if __name__ == "__main__":
    sys.exit(main())
