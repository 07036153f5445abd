#!/usr/bin/python3
"""The engine's results against the stored reference dumps.

Runs dastel_solve_dumps for the benchmark wall (--dump), the wet anchored wall (--dump-wet) and
the slope cases (--dump-slopes), at the node distance below, and compares each dump with its
reference in reference/ by compare_dumps.py, value by value at their own positions (each dump
carries its layout): equal lengths, layouts and outcomes (codes, counts, messages, critical
circles), integers and texts equal, every double within 1e-12 relative of its stored value.
Exit status 1 on any difference.

    results_unchanged.py DUMPER               compare
    results_unchanged.py DUMPER --regenerate  write the references anew (a change meant to
                                              move results does this in the same commit)
"""
import os
import shutil
import subprocess
import sys
import tempfile

import compare_dumps

HERE = os.path.dirname(os.path.abspath(__file__))
REFERENCE = os.path.join(HERE, "reference")
# 250 mm between nodes (80 elements on the 20 m wall): the three dumps in about a second, and
# references of about 5 MB.
NODES = "250"
DUMPS = [("--dump", "wall.dump"), ("--dump-wet", "wet.dump"), ("--dump-slopes", "slopes.dump")]


def run(dumper, option, path):
    done = subprocess.run([dumper, "--nodes", NODES, option, path], capture_output=True, text=True)
    if done.returncode != 0:
        print(f"{dumper} {option} failed ({done.returncode}):\n{done.stdout}{done.stderr}")
        return False
    return True


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    dumper = sys.argv[1]
    regenerate = "--regenerate" in sys.argv[2:]
    ok = True
    with tempfile.TemporaryDirectory() as scratch:
        for option, name in DUMPS:
            new = os.path.join(scratch, name)
            if not run(dumper, option, new):
                ok = False
                continue
            reference = os.path.join(REFERENCE, name)
            if regenerate:
                os.makedirs(REFERENCE, exist_ok=True)
                for suffix in ("", ".txt", ".layout"):
                    shutil.copyfile(new + suffix, reference + suffix)
                print(f"wrote {reference}, its outcomes and its layout")
                continue
            if not os.path.exists(reference):
                print(f"no reference {reference}: run this script with --regenerate")
                ok = False
                continue
            ok = compare_dumps.compare_files(reference, new) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
