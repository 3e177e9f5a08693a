#!/usr/bin/env python3
"""Runs a link and fails it when Asyncify's list names a function the linked program does not have.

Asyncify only warns of such a pattern; left in, the functions it meant stay uninstrumented and the
About box shows without blocking. Used as the link's launcher: the rest of the arguments are the link.
"""
import subprocess
import sys

link = subprocess.run(sys.argv[1:], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
sys.stdout.write(link.stdout)
stale = [line for line in link.stdout.splitlines()
         if line.startswith("warning: Asyncify ") and "list contained" in line]
if link.returncode == 0 and stale:
    sys.stderr.write("error: the modal path (NUBERAPO_MODAL_HANDLERS and platform/web/CMakeLists.txt) names a "
                     "function the program does not have; list each by its name in the wasm name section:\n")
    for line in stale:
        sys.stderr.write("  " + line + "\n")
    sys.exit(1)
sys.exit(link.returncode)
