#!/usr/bin/env python3
"""Prints, as a JSON list for -sASYNCIFY_ADD, a pattern for every function
the game's own objects define (the archives and objects given, read with
llvm-nm). The program is linked with ASYNCIFY_IGNORE_INDIRECT: the
libraries' calls through pointers are taken never to be on the stack while
the game waits, and these patterns keep the game's own ones (the story's
hooks, the items' answers, the title's once-shown step) able to wait. Also
SDL's present, which yields to the browser through the renderer's and the
video driver's tables (whichever of them the optimizer left standing).

    asyncify_add.py OUTPUT NM OBJECT..."""
import json
import re
import subprocess
import sys

output, nm, objects = sys.argv[1], sys.argv[2], sys.argv[3:]
listing = subprocess.run([nm, "-C", "--defined-only", *objects], check=True, capture_output=True, text=True).stdout
# main() is the program's own too, in an object of its own.
patterns = {"main", "SDL_RenderPresent*", "SDL_GL_SwapWindow*", "GLES2_RenderPresent*"}
for line in listing.splitlines():
    parts = line.split(" ", 2)
    if len(parts) < 3 or parts[1] not in "tTwW" or parts[2].startswith("std::"):
        continue
    name = parts[2].replace("(anonymous namespace)::", "")
    # The name up to its parameters, as a pattern: no brackets or commas,
    # which the lists' parsing would split on.
    base = re.match(r"[A-Za-z_][A-Za-z0-9_:~]*", name)
    if base and "::$" not in name:
        patterns.add(("*" if name != parts[2] else "") + base.group(0) + "*")
with open(output, "w", encoding="utf-8") as out:
    json.dump(sorted(patterns), out)
