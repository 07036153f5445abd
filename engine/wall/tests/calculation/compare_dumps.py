#!/usr/bin/python3
"""Compares two dumps of dastel_solve_benchmark (--dump, --dump-wet, --dump-slopes).

The dumps are the engine's binary serialisation: the same structures give the same layout, so
two runs with the same discrete outcomes (counts, critical circles, verdicts, messages) have the
same length and differ, if at all, only inside doubles. Every differing stretch of bytes is read
as the little-endian double that covers it (the alignment with the smallest relative difference,
as a change in the last bits sits in the low bytes), and the largest relative difference is
printed per dump, with the number of differing values and the offset of the largest.
Beside each dump its writer puts FILE.txt, the run's discrete outcomes (codes, counts, message
texts, critical circles): where both dumps have one, the two must be equal line for line, as a
changed count or circle could otherwise pass as a small change inside a double.
Exit status 1 if the lengths differ, a difference does not fit in one double, the largest
relative difference exceeds the bound (1e-12 unless given), or the outcomes differ.
"""
import os
import math
import struct
import sys


def compare(a, b, bound):
    if len(a) != len(b):
        print(f"  lengths differ: {len(a)} against {len(b)} bytes")
        return False
    worst, worst_at, count, ok = 0.0, -1, 0, True
    worst_values = (0.0, 0.0)
    i, n = 0, len(a)
    while i < n:
        if a[i] == b[i]:
            i += 1
            continue
        j = i
        while j < n and a[j] != b[j]:
            j += 1
        # the differing stretch [i, j) must lie in one 8-byte window
        best = None
        for start in range(max(0, j - 8), i + 1):
            if start + 8 > n:
                continue
            x = struct.unpack_from("<d", a, start)[0]
            y = struct.unpack_from("<d", b, start)[0]
            if not (math.isfinite(x) and math.isfinite(y)):
                continue
            scale = max(abs(x), abs(y))
            rel = abs(x - y) / scale if scale > 0 else 0.0
            if best is None or rel < best[0]:
                best = (rel, start, x, y)
        if best is None:
            print(f"  bytes {i}..{j} differ and are no double")
            ok = False
        else:
            count += 1
            if best[0] > worst:
                worst, worst_at = best[0], best[1]
                worst_values = best[2:]
            i = max(j, best[1] + 8)
            continue
        i = j
    if count == 0:
        print("  identical byte for byte")
    else:
        print(f"  {count} values differ, largest relative difference {worst:.3e} at byte {worst_at} "
              f"({worst_values[0]!r} against {worst_values[1]!r})")
    return ok and worst <= bound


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
    values = compare(a, b, bound)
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
