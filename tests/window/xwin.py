#!/usr/bin/python3
"""Small X11 helpers for the window test: find the game's window and close it
the way a window manager does (a WM_DELETE_WINDOW client message)."""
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
        return 0
    return 2


if __name__ == "__main__":
    sys.exit(main())
