#!/usr/bin/python3
"""random_regularise.py <omrik_script_asan> [runs]

Runs the sanitized script runner on random domain blocks (a fixed seed: loops of pieces over a
few points with arcs, faced sides, holes, restraints and tags), "mesh", and then a random
sequence of "domrefine", "subrefine", "refine", "pigra", "flipdiag", "testmesh" and "clear".
Whatever the mesh is, every run must end normally: no crash, no sanitizer report (leaks
included) and no hang; after a mesh that succeeded, no count mismatch of the refinement (message
55) and no element of negative area."""
import math
import os
import random
import subprocess
import sys
import tempfile

program = os.path.abspath(sys.argv[1])
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 60
points = ["0, 0", "1, 0", "1, 1", "0, 1", "0.5, 0.5", "2, 0", "2, 1", "0.3, 0.7"]
words = ["faced", "arc 1", "arc -0.8", "tag 2", "tag 3", "segment"]
steps = ["domrefine", "subrefine 2", "subrefine 3", "refine", "pigra", "flipdiag", "testmesh", "statistics"]
rng = random.Random(117)


def well_formed():
    """One or two subdomains that close: a square with a random tag, its neighbour across a faced
    side, a random convex polygon with arcs or a half disc, now and then a hole or restraints."""
    lines = ["subdomain 0, 0", f"tag {rng.randint(1, 3)}", "piece 1, 0", "piece 1, 1", "piece 0, 1", "piece 0, 0"]
    if rng.random() < 0.3:
        lines += ["newcomp 0.3, 0.3", "piece 0.3, 0.6", "piece 0.6, 0.6", "piece 0.6, 0.3", "piece 0.3, 0.3"]
    if rng.random() < 0.3:
        lines += ["newrestrain 0.2, 0.8", "piece 0.8, 0.75"]
    if rng.random() < 0.2:
        lines += ["newrestrain 0.85, 0.15"]
    r = rng.random()
    if r < 0.4:
        lines += ["subdomain 1, 0", f"tag {rng.randint(1, 3)}", "piece 2, 0", "piece 2, 1", "piece 1, 1", "piece 1, 0",
                  "faced"]
    elif r < 0.6:
        lines += ["subdomain 1, 0", f"tag {rng.randint(1, 3)}", "piece 3, 0", "piece 1, 0", "arc 1", "faced"]
    elif r < 0.8:
        angles = sorted(rng.uniform(0, 6.28) for _ in range(rng.randint(3, 7)))
        xy = [(round(3 + 0.8 * math.cos(a), 4), round(3 + 0.8 * math.sin(a), 4)) for a in angles]
        lines += [f"subdomain {xy[0][0]}, {xy[0][1]}", f"tag {rng.randint(1, 3)}"]
        lines += [f"piece {x}, {y}" for x, y in xy[1:] + xy[:1]]
    return lines
failures = meshed = 0
with tempfile.TemporaryDirectory() as folder:
    for run in range(runs):
        lines = [f"hsize {rng.choice([0.15, 0.2, 0.3, 0.5, 1])}", "domain"]
        if rng.random() < 0.7:
            lines += well_formed()
        for _ in range((1 if rng.random() < 0.2 else 0) if len(lines) > 2 else rng.randint(1, 3)):
            lines.append("subdomain " + rng.choice(points))
            lines.append(rng.choice(["tag 1", "tag 2", "tag 3"]))
            for _ in range(rng.randint(2, 7)):
                r = rng.random()
                if r < 0.08:
                    lines.append("newcomp " + rng.choice(points))
                elif r < 0.16:
                    lines.append("newrestrain " + rng.choice(points))
                else:
                    lines.append("piece " + rng.choice(points))
                    lines += [rng.choice(words) for _ in range(rng.randint(0, 1))]
        lines += ["enddomain", "mesh"]
        lines += [rng.choice(steps) for _ in range(rng.randint(1, 6))] + ["testmesh"]
        if rng.random() < 0.3:
            lines += ["clear", "statistics"]
        text = "\n".join(lines) + "\n"
        with open(os.path.join(folder, "random.ryx"), "w") as f:
            f.write(text)
        try:
            result = subprocess.run([program, "random.ryx"], cwd=folder, capture_output=True, timeout=60)
        except subprocess.TimeoutExpired:
            print(f"run {run}: no end after 60 s; script:\n{text}")
            failures += 1
            continue
        output = result.stdout.decode("latin-1")
        # A subdomain whose meshing failed keeps its elements out of its record but in the
        # element count, so the count check rightly reports 55 after such a mesh, and only then.
        before = output.split("Error number 55\n")[0]
        mesh_failed = "Error:" in before or "Fatal: Error number" in before or "ERRORE" in before
        meshed += not mesh_failed and "*>* elements are OK" in output
        if (result.returncode != 0 or b"Sanitizer" in result.stderr or b"runtime error" in result.stderr
                or ("Error number 55\n" in output and not mesh_failed) or "Nessun tipo" in output
                or (not mesh_failed and "negative element" in output)):
            print(f"run {run}: status {result.returncode}; script:\n{text}")
            print(result.stderr.decode("latin-1")[:2000])
            print("\n".join(line for line in output.split("\n") if "55" in line or "Nessun" in line or "negative" in line)[:500])
            failures += 1
print(f"{runs} random domains refined and regularised ({meshed} tested and found valid), {failures} failures")
sys.exit(1 if failures else 0)
