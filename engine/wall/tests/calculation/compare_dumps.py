#!/usr/bin/python3
"""Compares two dumps of dastel_solve_dumps (--dump, --dump-wet, --dump-slopes) value by value.

Beside each dump its writer puts FILE.layout, the kind of every value in the order written
(runs such as "d37": 'i' int, 'u' unsigned int, 'l' 64-bit integer, 'd' double, 'b' bool,
's' string), and FILE.txt, the run's discrete outcomes (codes, counts, message texts, critical
circles). The two layouts must be equal and each must describe its dump to the last byte; then
every value is read at its own position in both dumps: integers, bools and strings must be
equal, and each double within the relative bound (1e-12 unless given) of its stored value,
|a - b| <= bound * max(|a|, |b|), bit-equal values (NaN included) always passing. The outcome
texts must be equal line for line. The largest relative difference of a double is printed with
its value index and byte offset, and the first values that fail.
Exit status 1 on any difference in length, layout (order or kind of the values), integer,
bool, text or outcome, or on a double beyond the bound.
"""
import math
import os
import struct
import sys

# Bytes of a value of each kind, and its struct code (strings: an int32 length, then the bytes).
SIZES = {"i": 4, "u": 4, "l": 8, "d": 8, "b": 1}
CODES = {"i": "i", "u": "I", "l": "q", "d": "d", "b": "B"}
SHOWN = 5  # failing values printed at most


def read_layout(path):
    """The runs of FILE.layout as a list of (kind, count), or None when there is none."""
    if not os.path.exists(path):
        return None
    runs = []
    for token in open(path, encoding="ascii").read().split():
        kind, count = token[0], token[1:]
        if (kind not in SIZES and kind != "s") or not count.isdigit() or int(count) == 0:
            raise ValueError(f"{path}: bad run {token!r}")
        runs.append((kind, int(count)))
    return runs


def decode(data, runs):
    """The values of a dump by its layout: a list of (kind, offset, value); None when the layout
    does not describe the bytes exactly (a value past the end, or bytes left over)."""
    values, at, n = [], 0, len(data)
    for kind, count in runs:
        if kind == "s":
            for _ in range(count):
                if at + 4 > n:
                    return None
                length = struct.unpack_from("<i", data, at)[0]
                if length < 0 or at + 4 + length > n:
                    return None
                values.append((kind, at, data[at + 4:at + 4 + length]))
                at += 4 + length
            continue
        size = SIZES[kind] * count
        if at + size > n:
            return None
        for k, value in enumerate(struct.unpack_from(f"<{count}{CODES[kind]}", data, at)):
            values.append((kind, at + k * SIZES[kind], value))
        at += size
    return values if at == n else None


def relative(x, y):
    scale = max(abs(x), abs(y))
    return abs(x - y) / scale if scale > 0 else 0.0


def compare(a, b, runs_a, runs_b, bound):
    """The values of dumps a (reference) and b (new), each read by its layout."""
    ok = True
    if len(a) != len(b):
        print(f"  lengths differ: {len(a)} against {len(b)} bytes")
        ok = False
    if runs_a is None or runs_b is None:
        print("  a layout is missing: the dumps cannot be read value by value")
        return False
    if runs_a != runs_b:
        kinds_a = "".join(kind * count for kind, count in runs_a)
        kinds_b = "".join(kind * count for kind, count in runs_b)
        k = next((k for k in range(min(len(kinds_a), len(kinds_b))) if kinds_a[k] != kinds_b[k]),
                 min(len(kinds_a), len(kinds_b)))
        print(f"  layouts differ at value {k}: {len(kinds_a)} against {len(kinds_b)} values "
              f"({kinds_a[k:k + 8]!r} against {kinds_b[k:k + 8]!r})")
        return False
    values_a, values_b = decode(a, runs_a), decode(b, runs_b)
    if values_a is None or values_b is None:
        print("  the layout does not describe the dump to its last byte")
        return False
    worst, worst_at, differing, failing = 0.0, None, 0, []
    for index, ((kind, at, x), (_, _, y)) in enumerate(zip(values_a, values_b)):
        if kind == "d":
            if struct.pack("<d", x) == struct.pack("<d", y):
                continue
            differing += 1
            rel = relative(x, y) if math.isfinite(x) and math.isfinite(y) else math.inf
            if worst_at is None or rel > worst:
                worst, worst_at = rel, (index, at, x, y)
            if rel > bound:
                failing.append((index, at, kind, x, y))
        elif x != y:
            differing += 1
            failing.append((index, at, kind, x, y))
    if differing == 0:
        print(f"  {len(values_a)} values, all equal")
    else:
        print(f"  {differing} of {len(values_a)} values differ, {len(failing)} beyond the bound {bound:g}")
        if worst_at is not None:
            index, at, x, y = worst_at
            print(f"  largest relative difference of a double {worst:.3e}: value {index} at byte {at} "
                  f"({x!r} against {y!r})")
    for index, at, kind, x, y in failing[:SHOWN]:
        print(f"  value {index} ({kind}) at byte {at}: {x!r} against {y!r}")
    return ok and not failing


def compare_outcomes(reference, new):
    """The outcome texts beside two dumps, line for line; True when neither has one."""
    a, b = reference + ".txt", new + ".txt"
    if not os.path.exists(a) and not os.path.exists(b):
        return True
    if not (os.path.exists(a) and os.path.exists(b)):
        print(f"  outcomes: only one of {a} and {b} exists")
        return False
    lines_a = open(a, encoding="utf-8").read().splitlines()
    lines_b = open(b, encoding="utf-8").read().splitlines()
    for k in range(max(len(lines_a), len(lines_b))):
        x = lines_a[k] if k < len(lines_a) else "(none)"
        y = lines_b[k] if k < len(lines_b) else "(none)"
        if x != y:
            print(f"  outcomes differ at line {k + 1}: {x!r} against {y!r}")
            return False
    print("  outcomes equal")
    return True


def compare_files(reference, new, bound=1e-12):
    print(f"{reference} against {new}:")
    a = open(reference, "rb").read()
    b = open(new, "rb").read()
    try:
        runs_a = read_layout(reference + ".layout")
        runs_b = read_layout(new + ".layout")
    except ValueError as error:
        print(f"  {error}")
        return False
    values = compare(a, b, runs_a, runs_b, bound)
    outcomes = compare_outcomes(reference, new)
    return values and outcomes


def main():
    if len(sys.argv) < 3:
        print("usage: compare_dumps.py REFERENCE NEW [BOUND]")
        return 2
    bound = float(sys.argv[3]) if len(sys.argv) > 3 else 1e-12
    return 0 if compare_files(sys.argv[1], sys.argv[2], bound) else 1


if __name__ == "__main__":
    sys.exit(main())
