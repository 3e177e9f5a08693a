#!/usr/bin/env python3
"""Runs a link and fails it when Asyncify's list leaves out a function the modal wait can sleep under.

Used as the link's launcher: the rest of the arguments are the link. Two faults fail it:
- a pattern of the list that matches no function (Asyncify only warns of it);
- a function of the linked program from which an ASYNCIFY_IMPORTS import can be reached that no
  pattern matches. Left out, it is not instrumented and the About box shows without blocking.

The program is read from a second link of the same objects, run beside the first, that also writes
the names of its functions (--emit-symbol-map, which also reorders the imports): the shipped module
stays exactly as linked, and on a second core the check adds about a quarter of a second.

Indirect calls are resolved as C++ makes them: a call whose target is loaded from a vtable slot
(a load of a load) reaches what that slot holds in some vtable of the data; any other reaches the
functions of its type that are in no vtable, as C++ never takes a virtual function's address as a
plain pointer. Inside a function Asyncify instruments, the locals are rewritten, so there every
function of the type counts. What this cannot see: a call through a pointer to a virtual member, or
a function pointer that arrives as a parameter whose local also holds a vtable load; the page's About
box tests still play the box.
"""
import os
import re
import subprocess
import sys
import tempfile


def leb(data, at, signed=False):
    result = shift = 0
    while True:
        byte = data[at]
        at += 1
        result |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            if signed and byte & 0x40:
                result -= 1 << shift
            return result, at


class Module:
    """What the check needs of a wasm binary: types, the table, the data, and each body's calls."""

    def __init__(self, data):
        if data[:4] != b"\0asm":
            raise ValueError("not a wasm module")
        self.types = []          # (params, results)
        self.func_types = []     # type index of every function, imports first
        self.imports = 0
        self.table = {}          # table slot -> function
        self.segments = []       # (address, bytes)
        self.bodies = []         # (start, end) of each defined function's code
        self.data = data
        at = 8
        while at < len(data):
            section = data[at]
            size, at = leb(data, at + 1)
            end = at + size
            reader = getattr(self, "_section%d" % section, None)
            if reader:
                reader(at)
            at = end

    def _vec(self, at):
        return leb(self.data, at)

    def _section1(self, at):
        count, at = self._vec(at)
        for _ in range(count):
            at += 1  # 0x60
            params, at = self._vec(at)
            p = tuple(self.data[at:at + params])
            at += params
            results, at = self._vec(at)
            r = tuple(self.data[at:at + results])
            at += results
            self.types.append((p, r))

    def _section2(self, at):
        count, at = self._vec(at)
        for _ in range(count):
            for _ in range(2):
                n, at = self._vec(at)
                at += n
            kind = self.data[at]
            at += 1
            if kind == 0:
                t, at = leb(self.data, at)
                self.func_types.append(t)
                self.imports += 1
            elif kind == 1:
                at += 1
                flags, at = leb(self.data, at)
                _, at = leb(self.data, at)
                if flags & 1:
                    _, at = leb(self.data, at)
            elif kind == 2:
                flags, at = leb(self.data, at)
                _, at = leb(self.data, at)
                if flags & 1:
                    _, at = leb(self.data, at)
            else:
                at += 2  # global: type, mutability

    def _section3(self, at):
        count, at = self._vec(at)
        for _ in range(count):
            t, at = leb(self.data, at)
            self.func_types.append(t)

    def _offset(self, at):
        if self.data[at] != 0x41:
            raise ValueError("a segment offset that is not a constant")
        value, at = leb(self.data, at + 1, signed=True)
        return value, at + 1  # end

    def _section9(self, at):
        count, at = self._vec(at)
        for _ in range(count):
            flags, at = leb(self.data, at)
            if flags not in (0, 2):
                raise ValueError("an element segment of kind %d" % flags)
            if flags == 2:
                _, at = leb(self.data, at)
            offset, at = self._offset(at)
            if flags == 2:
                at += 1  # elemkind
            n, at = self._vec(at)
            for i in range(n):
                f, at = leb(self.data, at)
                self.table[offset + i] = f

    def _section10(self, at):
        count, at = self._vec(at)
        for _ in range(count):
            size, at = leb(self.data, at)
            self.bodies.append((at, at + size))
            at += size

    def _section11(self, at):
        count, at = self._vec(at)
        for _ in range(count):
            flags, at = leb(self.data, at)
            if flags == 2:
                _, at = leb(self.data, at)
            offset = None
            if flags != 1:
                offset, at = self._offset(at)
            n, at = self._vec(at)
            if offset is not None:
                self.segments.append((offset, self.data[at:at + n]))
            at += n

    def vtable_slots(self):
        """Function -> the slot offsets it holds in the data's vtables.

        A vtable is a run of words that are table slots, after an offset to the top (zero or negative) and
        a type_info (an address in the data, or zero): other runs of small numbers are no vtable.
        """
        low = min((a for a, _ in self.segments), default=0)
        high = max((a + len(d) for a, d in self.segments), default=0)
        slots = {}
        for address, data in self.segments:
            def word(at):
                return int.from_bytes(data[at:at + 4], "little") if 0 <= at <= len(data) - 4 else None
            start = None
            for at in range((-address) % 4, len(data) - 3, 4):
                w = word(at)
                if w not in self.table:
                    start = None
                    continue
                if start is None:
                    type_info, to_top = word(at - 4), word(at - 8)
                    if (type_info is None or to_top is None or not (type_info == 0 or low <= type_info < high)
                            or not (to_top == 0 or (to_top >= 1 << 31 and to_top % 4 == 0))):
                        continue
                    start = at
                slots.setdefault(self.table[w], set()).add(at - start)
        return slots

    def calls(self, index):
        """The calls of defined function `index`: ("direct", callee) or ("indirect", type, slots or None)."""
        data = self.data
        at, end = self.bodies[index - self.imports]
        groups, at = leb(data, at)
        for _ in range(groups):
            _, at = leb(data, at)
            at += 1
        calls = []
        local_slots = {}   # local -> set of slots its sets load, None once any set is no vtable load
        last = []          # the two instructions before, as (opcode, memory offset)
        pending = []       # indirect calls whose target came from a local
        while at < end:
            op = data[at]
            at += 1
            offset = None
            if op in (0x02, 0x03, 0x04, 0x06):
                b = data[at]
                if b == 0x40 or b in (0x7F, 0x7E, 0x7D, 0x7C, 0x7B, 0x70, 0x6F):
                    at += 1
                else:
                    _, at = leb(data, at, signed=True)
            elif op in (0x07, 0x08, 0x09, 0x0C, 0x0D, 0x18, 0x12, 0x23, 0x24, 0x25, 0x26, 0xD2):
                _, at = leb(data, at)
            elif op == 0x10:
                callee, at = leb(data, at)
                calls.append(("direct", callee))
            elif op in (0x11, 0x13):
                t, at = leb(data, at)
                _, at = leb(data, at)
                if len(last) == 2 and last[0][0] == 0x28 and last[1][0] == 0x28:
                    calls.append(("indirect", t, {last[1][1]}))
                elif last and last[-1][0] == 0x20:
                    pending.append((t, last[-1][1]))
                else:
                    calls.append(("indirect", t, None))
            elif op == 0x0E:
                n, at = leb(data, at)
                for _ in range(n + 1):
                    _, at = leb(data, at)
            elif op == 0x1C:
                n, at = leb(data, at)
                at += n
            elif op in (0x20, 0x21, 0x22):
                local, at = leb(data, at)
                if op == 0x20:
                    offset = local  # kept to name the local a call's target came from
                else:
                    loaded = len(last) == 2 and last[0][0] == 0x28 and last[1][0] == 0x28
                    known = local_slots.get(local, set())
                    local_slots[local] = known | {last[1][1]} if loaded and known is not None else None
            elif 0x28 <= op <= 0x3E:
                _, at = leb(data, at)
                offset, at = leb(data, at)
            elif op in (0x3F, 0x40, 0xD0):
                at += 1
            elif op == 0x41:
                _, at = leb(data, at, signed=True)
            elif op == 0x42:
                _, at = leb(data, at, signed=True)
            elif op == 0x43:
                at += 4
            elif op == 0x44:
                at += 8
            elif op == 0xFC:
                sub, at = leb(data, at)
                if sub in (8, 12, 14):
                    _, at = leb(data, at)
                    if sub == 8:
                        at += 1
                    else:
                        _, at = leb(data, at)
                elif sub == 10:
                    at += 2
                elif sub == 11:
                    at += 1
                elif sub in (9, 13, 15, 16, 17):
                    _, at = leb(data, at)
            elif op in (0xFD, 0xFE):
                raise ValueError("vector or atomic instructions, which this check does not read")
            last = (last + [(op, offset)])[-2:]
        for t, local in pending:
            calls.append(("indirect", t, local_slots.get(local)))
        return calls


def names_from(symbols):
    names = {}
    with open(symbols, encoding="utf-8") as lines:
        for line in lines:
            index, _, name = line.rstrip("\n").partition(":")
            names[int(index)] = re.sub(r"\\([0-9a-fA-F]{2})", lambda m: chr(int(m.group(1), 16)), name)
    return names


def pattern(text):
    return re.compile(".*".join(re.escape(part) for part in text.split("*")) + r"\Z")


def unlisted(wasm, symbols, patterns, sleeping_imports):
    """The functions the imports can be reached from that no pattern names, each with one way there."""
    module = Module(open(wasm, "rb").read())
    names = names_from(symbols)
    listed = {f for f in range(module.imports, len(module.func_types))
              if any(p.match(names.get(f, "")) for p in patterns)}
    slots = module.vtable_slots()
    in_table = set(module.table.values())
    # A type_info address that is also a table slot would hide where a vtable starts.
    readable_slots = max(module.table, default=0) < min((a for a, _ in module.segments), default=0)
    by_type = {}
    for f in in_table:
        by_type.setdefault(module.func_types[f], set()).add(f)
    by_slot = {}
    for f, offsets in slots.items():
        for offset in offsets:
            by_slot.setdefault((module.func_types[f], offset), set()).add(f)

    callers = {}
    for f in range(module.imports, len(module.func_types)):
        for call in module.calls(f):
            if call[0] == "direct":
                targets = {call[1]}
            else:
                _, t, known = call
                if not readable_slots or (known is None and f in listed):
                    targets = by_type.get(t, set())
                elif known is not None:
                    targets = set().union(*(by_slot.get((t, s), set()) for s in known))
                else:
                    targets = {g for g in by_type.get(t, set()) if g not in slots}
            for g in targets:
                callers.setdefault(g, set()).add(f)

    sinks = [f for f in range(module.imports) if names.get(f) in sleeping_imports]
    if len(sinks) != len(sleeping_imports):
        raise ValueError("the program imports none of " + ", ".join(sorted(sleeping_imports)))
    towards = {f: None for f in sinks}  # function -> the next one on its way to the wait
    queue = list(sinks)
    while queue:
        g = queue.pop(0)
        for f in sorted(callers.get(g, ())):
            if f not in towards:
                towards[f] = g
                queue.append(f)
    missing = []
    for f in sorted(towards):
        if f < module.imports or f in listed:
            continue
        way, at = [], f
        while at is not None:
            way.append(names.get(at, "function %d" % at))
            at = towards[at]
        missing.append(way)
    return missing


def option(args, prefix):
    return next((a[len(prefix):] for a in args if a.startswith(prefix)), None)


def main(link):
    only = option(link, "-sASYNCIFY_ONLY=@")
    imports = option(link, "-sASYNCIFY_IMPORTS=")
    output = link[link.index("-o") + 1] if "-o" in link else None
    if not (only and imports and output):
        sys.stderr.write("check_modal_path.py: the link has no -sASYNCIFY_ONLY=@file, -sASYNCIFY_IMPORTS or -o\n")
        return 2
    with tempfile.TemporaryDirectory() as work:
        named = os.path.join(work, os.path.basename(output))
        second = list(link)
        second[second.index("-o") + 1] = named
        reader = subprocess.Popen(second + ["--emit-symbol-map"], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                  text=True)
        first = subprocess.run(link, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        _, reader_errors = reader.communicate()
        sys.stdout.write(first.stdout)
        if first.returncode != 0:
            return first.returncode
        faults = []
        stale = [line for line in first.stdout.splitlines()
                 if line.startswith("warning: Asyncify ") and "list contained" in line]
        if stale:
            faults.append("the modal path (NUBERAPO_MODAL_HANDLERS and platform/web/CMakeLists.txt) names a function "
                          "the program does not have; list each by its name in the wasm name section:")
            faults += ["  " + line for line in stale]
        if reader.returncode != 0:
            faults.append("the second link, for the program's names, failed:\n" + reader_errors)
        else:
            with open(only, encoding="utf-8") as listing:
                patterns = [pattern(line.strip()) for line in listing if line.strip()]
            sleeping = {name.split(".")[-1] for name in imports.strip("[]").split(",") if name}
            wasm = os.path.splitext(named)[0] + ".wasm"
            try:
                ways = unlisted(wasm, named + ".symbols", patterns, sleeping)
            except (OSError, ValueError, IndexError) as error:
                ways = []
                faults.append("the check cannot read the linked program: %s" % error)
            for way in ways:
                faults.append("the modal wait can be reached from %s, which the modal path does not list; add "
                              "\"%s*\" to the program's NUBERAPO_MODAL_HANDLERS (or, for the platform's own, to "
                              "web_modal_path). The way there:\n    %s"
                              % (way[0], way[0].split("(")[0], "\n -> ".join(way)))
    if not faults:
        return 0
    # Gone, so the next build links again instead of taking the failed output as up to date.
    for made in (output, os.path.splitext(output)[0] + ".wasm"):
        if os.path.exists(made):
            os.remove(made)
    sys.stderr.write("error: " + "\nerror: ".join(faults) + "\n")
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
