# A close request the X server takes in late (as on a busy machine, where
# the program that sent it may have ended first) still closes the game: the
# server is paused between the request going out and being read, and the
# helper must not hang up before it is taken, or the server drops it unread.
# (Sourced by window_test.sh.)
start_game
expect_region "the title shows again for a late close" title-late-close "$ROOT/media/title4.png" 640x480+0+0 10
if /usr/bin/python3 -B - "$ROOT/tests/window" "$XVFB_PID" <<'PY'
import os, signal, subprocess, sys, time
sys.path.insert(0, sys.argv[1])
import xwin
from Xlib import display

server = int(sys.argv[2])
send = xwin.send_close

def stopped():
    with open("/proc/%d/stat" % server) as stat:
        return stat.read().rsplit(")", 1)[1].split()[0] == "T"

def send_while_paused(d, w):
    os.kill(server, signal.SIGSTOP)
    for _ in range(200):
        if stopped():
            break
        time.sleep(0.005)
    subprocess.Popen(["sh", "-c", "sleep 0.5; kill -CONT %d" % server])
    send(d, w)

xwin.send_close = send_while_paused
sys.exit(0 if xwin.close_window(display.Display(), "Keldrum") is not None else 1)
PY
then
    game_ends
else
    fail "the close request is sent while the X server is paused"
fi
