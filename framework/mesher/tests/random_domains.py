#!/usr/bin/python3
"""random_domains.py <omrik_script_asan> [runs]

Runs the sanitized script runner on random domain blocks (a fixed seed): loops of pieces over a
few points, some close enough to snap together, with random kind commands, faced sides, holes
and restraints, then "mesh". Every run must end normally: no crash, no sanitizer report (leaks
included) and no hang."""
import os
import random
import subprocess
import sys
import tempfile

program = os.path.abspath(sys.argv[1])
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 60
points = ["0, 0", "1, 0", "1, 1", "0, 1", "0.5, 0.5", "2, 0", "2, 1", "1.002, 1.002"]
words = ["faced", "segment", "arc 1", "arc -0.8", "circle 3", "type 1 2 1 0", "type -1 3 1 0 1.5",
         "splinebegin", "spline", "splineend", "hmult 2", "tag 4", "dirichlet", "neumann", "drawprecision 0",
         "endsubdomain"]
rng = random.Random(115)
failures = 0
with tempfile.TemporaryDirectory() as folder:
    for run in range(runs):
        lines = ["domain"]
        for _ in range(rng.randint(1, 3)):
            lines.append("subdomain " + rng.choice(points))
            for _ in range(rng.randint(0, 8)):
                r = rng.random()
                if r < 0.1:
                    lines.append("newcomp " + rng.choice(points))
                elif r < 0.2:
                    lines.append("newrestrain " + rng.choice(points))
                else:
                    lines.append(rng.choice(["piece ", "tract "]) + rng.choice(points))
                    lines += [rng.choice(words) for _ in range(rng.randint(0, 2))]
            if rng.random() < 0.5:
                lines.append("endsubdomain")
        if rng.random() < 0.9:
            lines.append("enddomain")
        lines += ["hsize 0.3", "mesh", "testmesh"]
        lines += rng.sample(["statistics", "cleardomain", "domain", "enddomain", "showstatus", "clear"], 3)
        text = "\n".join(lines) + "\n"
        with open(os.path.join(folder, "random.ryx"), "w") as f:
            f.write(text)
        try:
            result = subprocess.run([program, "random.ryx"], cwd=folder, capture_output=True, timeout=60)
        except subprocess.TimeoutExpired:
            print(f"run {run}: no end after 60 s; script:\n{text}")
            failures += 1
            continue
        if result.returncode != 0 or b"Sanitizer" in result.stderr or b"runtime error" in result.stderr:
            print(f"run {run}: status {result.returncode}; script:\n{text}")
            print(result.stderr.decode("latin-1")[:2000])
            failures += 1
print(f"{runs} random domains, {failures} failures")
sys.exit(1 if failures else 0)
