#!/usr/bin/env python3
"""The link's modal path check (platform/web/check_modal_path.py) run on the game's own link, the build's
objects and flags as ninja has them, with lists a slip could leave: each fault fails the link and is
named, and the whole list links.

Arguments: the build folder and its ninja.
"""
import os
import shlex
import subprocess
import sys
import tempfile

build, ninja = sys.argv[1], sys.argv[2]
commands = subprocess.run([ninja, "-C", build, "-t", "commands", "page/nuberapo.js"], stdout=subprocess.PIPE,
                          check=True, text=True).stdout.splitlines()
words = shlex.split(commands[-1])
at = next(i for i, w in enumerate(words) if w.endswith("check_modal_path.py"))
launcher = words[at - 1:at + 1]
link = words[at + 1:words.index("&&", at)]
only = next(w for w in link if w.startswith("-sASYNCIFY_ONLY=@"))
with open(only[len("-sASYNCIFY_ONLY=@"):], encoding="utf-8") as listing:
    patterns = [line.strip() for line in listing if line.strip()]

cases = [
    # what, the list, the text the failure must hold (None: it links)
    ("the whole list links", patterns, None),
    ("without the game's handler", [p for p in patterns if not p.startswith("TForm1::FormMouseDown")],
     "reached from TForm1::FormMouseDown("),
    ("without the core's call of a form's mouse handler", [p for p in patterns if "__func" not in p],
     "reached from std::__2::__function::__func<void TForm::Publish<TForm1>"),
    ("without the page's press", [p for p in patterns if p != "nb_mouse_down"], "reached from nb_mouse_down,"),
    ("with a pattern that names no function", patterns + ["NoSuchHandler*"], "non-matching"),
]
failures = 0
with tempfile.TemporaryDirectory() as work:
    for what, listed, expected in cases:
        listing = os.path.join(work, "list.txt")
        with open(listing, "w", encoding="utf-8") as out:
            out.write("\n".join(listed) + "\n")
        output = os.path.join(work, "game.js")
        command = [w if w != only else "-sASYNCIFY_ONLY=@" + listing for w in link]
        command[command.index("-o") + 1] = output
        run = subprocess.run(launcher + command, cwd=build, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             text=True)
        if expected is None:
            ok = run.returncode == 0 and os.path.exists(output)
        else:
            ok = run.returncode != 0 and expected in run.stdout and not os.path.exists(output)
        print(("ok: " if ok else "FAILED: ") + what)
        if not ok:
            failures += 1
            print("  exit %d, output %s; it said:\n%s" % (run.returncode, "left" if os.path.exists(output) else "gone",
                                                          run.stdout[-3000:]))
        for made in (output, os.path.join(work, "game.wasm")):
            if os.path.exists(made):
                os.remove(made)
sys.exit(1 if failures else 0)
