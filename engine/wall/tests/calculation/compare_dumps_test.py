#!/usr/bin/python3
"""The comparison of dumps (compare_dumps.py) on the stored benchmark-wall dump and planted copies.

Each copy changes the stored dump in one way and must fail, except the unchanged copy and a
change of one double well inside the bound: a sign flip, a factor 2 and a factor 1.005 of one
stored double (six doubles spread over the dump, one at a time), an integer, the text of a
message, the order of two doubles, a missing last byte, a changed layout and a changed outcome
line. A sign flip changes one byte and a factor 2 two, which a comparison that reads the
changed bytes as the low bytes of some other double would let pass.
Exit status 1 when any copy gives the wrong verdict.
"""
import contextlib
import io
import os
import struct
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import compare_dumps  # noqa: E402

REFERENCE = os.path.join(HERE, "reference", "wall.dump")


def write_copy(folder, name, data, layout, outcomes):
    path = os.path.join(folder, name)
    open(path, "wb").write(data)
    open(path + ".layout", "w", encoding="ascii").write(layout)
    open(path + ".txt", "w", encoding="utf-8").write(outcomes)
    return path


def with_double(data, at, value):
    out = bytearray(data)
    struct.pack_into("<d", out, at, value)
    return bytes(out)


def main():
    data = open(REFERENCE, "rb").read()
    layout = open(REFERENCE + ".layout", encoding="ascii").read()
    outcomes = open(REFERENCE + ".txt", encoding="utf-8").read()
    values = compare_dumps.decode(data, compare_dumps.read_layout(REFERENCE + ".layout"))
    if values is None:
        print(f"the layout of {REFERENCE} does not describe it")
        return 1
    doubles = [(at, x) for kind, at, x in values if kind == "d" and x != 0 and abs(x) > 1e-300]
    ints = [(at, x) for kind, at, x in values if kind == "i"]
    strings = [(at, x) for kind, at, x in values if kind == "s" and len(x) > 0]
    pairs = [(a, b) for a, b in zip(values, values[1:])
             if a[0] == b[0] == "d" and b[1] == a[1] + 8 and a[2] != b[2]]
    if len(doubles) < 6 or not ints or not strings or not pairs:
        print("the stored dump lacks the values the cases need")
        return 1
    chosen = [doubles[k * (len(doubles) - 1) // 5] for k in range(6)]

    cases = [("unchanged", data, layout, outcomes, True)]
    for at, x in chosen:
        cases.append((f"sign of {x!r} at byte {at} flipped", with_double(data, at, -x), layout, outcomes, False))
        cases.append((f"{x!r} at byte {at} doubled", with_double(data, at, 2 * x), layout, outcomes, False))
        cases.append((f"{x!r} at byte {at} times 1.005", with_double(data, at, 1.005 * x), layout, outcomes,
                      False))
    at, x = chosen[2]
    cases.append((f"{x!r} at byte {at} times 1 + 1e-14 (inside the bound)",
                  with_double(data, at, x * (1 + 1e-14)), layout, outcomes, True))
    at, n = ints[len(ints) // 2]
    changed = bytearray(data)
    struct.pack_into("<i", changed, at, n + 1)
    cases.append((f"integer {n} at byte {at} plus one", bytes(changed), layout, outcomes, False))
    at, text = strings[0]
    changed = bytearray(data)
    changed[at + 4] = ord("X") if text[0] != ord("X") else ord("Y")
    cases.append((f"first letter of the text at byte {at} changed", bytes(changed), layout, outcomes, False))
    (_, at, x), (_, _, y) = pairs[len(pairs) // 2]
    cases.append((f"doubles {x!r} and {y!r} at byte {at} swapped",
                  with_double(with_double(data, at, y), at + 8, x), layout, outcomes, False))
    cases.append(("last byte missing", data[:-1], layout, outcomes, False))
    first_run = layout.split()[0]
    cases.append((f"layout's first run {first_run} said as doubles",
                  data, layout.replace(first_run, "d" + first_run[1:], 1), outcomes, False))
    cases.append(("one outcome line changed", data, layout, outcomes.replace("code 0", "code 1", 1), False))

    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        reference = write_copy(folder, "reference.dump", data, layout, outcomes)
        for k, (what, new_data, new_layout, new_outcomes, should_pass) in enumerate(cases):
            new = write_copy(folder, f"copy{k}.dump", new_data, new_layout, new_outcomes)
            printed = io.StringIO()
            with contextlib.redirect_stdout(printed):
                passed = compare_dumps.compare_files(reference, new)
            verdict = "passes" if passed else "fails"
            right = passed == should_pass
            failures += 0 if right else 1
            print(f"{'ok   ' if right else 'WRONG'} {what}: {verdict}")
            if not right:
                print(printed.getvalue())
            os.remove(new)
    print(f"{len(cases)} cases, {failures} with the wrong verdict")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
