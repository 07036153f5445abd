#!/usr/bin/python3
"""mesh_fixtures.py <omrik_script> <mesh_check.py> [fixture ...]

Meshes each fixture domain with the script runner, writes its exact outline beside it as JSON,
and has mesh_check.py check the written mesh. Prints one line per fixture and exits with 1
when any check fails. The random convex polygons come from a fixed seed."""
import contextlib
import importlib.util
import io
import json
import math
import os
import random
import subprocess
import sys
import tempfile
import warnings

warnings.simplefilter("ignore")  # shapely's notices about its next version

program = os.path.abspath(sys.argv[1])
checker = os.path.abspath(sys.argv[2])
only = set(sys.argv[3:])
spec = importlib.util.spec_from_file_location("mesh_check", checker)
mesh_check = importlib.util.module_from_spec(spec)
spec.loader.exec_module(mesh_check)


def check(obj, domain):
    """Runs the independent check in this process; returns (passed, its output)."""
    text = io.StringIO()
    passed = True
    with contextlib.redirect_stdout(text):
        try:
            mesh_check.main(obj, domain)
        except SystemExit:
            passed = False
        except Exception as error:  # an unreadable file is a failed check too
            print(f"FAILED: {error}")
            passed = False
    return passed, text.getvalue()


def loop_lines(points, first="subdomain"):
    lines = [f"{first} {points[0][0]!r}, {points[0][1]!r}"]
    for x, y in points[1:] + [points[0]]:
        lines.append(f"piece {x!r}, {y!r}")
    return lines


def square(size=1.0):
    return [(0.0, 0.0), (size, 0.0), (size, size), (0.0, size)]


def script(h, body, extra=()):
    return "\n".join([f"hsize {h!r}", *extra, "domain", *body, "enddomain", "mesh", "testmesh",
                      "statistics", "writegeo out", ""])


def fixtures():
    yield "unit_square_h1", script(1, loop_lines(square())), {"outline": square()}, {"elements": 2}
    yield "unit_square_fine", script(0.05, loop_lines(square())), {"outline": square(), "uniform": True}, {}
    l_shape = [(0.0, 0.0), (2.0, 0.0), (2.0, 1.0), (1.0, 1.0), (1.0, 2.0), (0.0, 2.0)]
    yield "l_shape", script(0.1, loop_lines(l_shape)), {"outline": l_shape, "uniform": True}, {}
    hole = [(1.0, 1.0), (1.0, 2.0), (2.0, 2.0), (2.0, 1.0)]  # clockwise: the region is on its left
    yield ("square_with_hole", script(0.15, loop_lines(square(3.0)) + loop_lines(hole, "newcomp")[0:1] +
                                      loop_lines(hole, "newcomp")[1:]),
           {"outline": square(3.0), "holes": [hole], "uniform": True}, {})
    left = square()
    right = [(1.0, 0.0), (2.0, 0.0), (2.0, 1.0), (1.0, 1.0)]
    body = loop_lines(left) + loop_lines(right)[:-1] + ["piece 1.0, 0.0", "faced"]
    yield "faced_side", script(0.1, body), {"outline": [(0, 0), (2, 0), (2, 1), (0, 1)], "uniform": True}, {}
    restrained = loop_lines(square(2.0)) + ["newrestrain 0.5, 0.5", "piece 1.5, 1.2", "piece 1.2, 1.6",
                                            "newrestrain 0.4, 1.5", "newrestrain 1.95, 0.3"]
    yield ("restraints", script(0.1, restrained),
           {"outline": square(2.0), "restraints": [[(0.5, 0.5), (1.5, 1.2), (1.2, 1.6)]],
            "points": [(0.4, 1.5), (1.95, 0.3)], "uniform": True}, {})
    disc = ["subdomain 2, 0", "piece 0, 2", "arc 2", "piece -2, 0", "arc 2", "piece 0, -2", "arc 2",
            "piece 2, 0", "arc 2", "newcomp 0.8, 0", "piece 0, -0.8", "arc -0.8", "piece -0.8, 0", "arc -0.8",
            "piece 0, 0.8", "arc -0.8", "piece 0.8, 0", "arc -0.8"]
    yield "disc_with_hole", script(0.15, disc), {"discs": [[0, 0, 2], [0, 0, 0.8]], "uniform": True}, {}
    # A restraint from corner to corner divides the square in two.
    dividing = loop_lines(square(2.0)) + ["newrestrain 0, 0", "piece 0.8, 1.3", "piece 2, 2"]
    yield ("dividing_restraint", script(0.1, dividing),
           {"outline": square(2.0), "restraints": [[(0, 0), (0.8, 1.3), (2, 2)]], "uniform": True}, {})
    # A restraint that comes from inside, runs along a chord between two border nodes that cuts
    # off a corner, and goes inside again: with a short chord (no node between its ends) the
    # border loop is split along it, with a long one the slit touches the border twice.
    for name, h, d in (("short_restraint_chord", 0.25, 0.3), ("restraint_across_corner", 0.2, 0.8)):
        corner = [(0.0, 0.0), (d, 0.0), (2.0, 0.0), (2.0, 2.0), (0.0, 2.0), (0.0, d)]
        body = loop_lines(corner) + ["newrestrain 1.2, 0.6", f"piece {d!r}, 0", f"piece 0, {d!r}",
                                     "piece 0.9, 1.4"]
        yield (name, script(h, body),
               {"outline": square(2.0), "restraints": [[(1.2, 0.6), (d, 0), (0, d), (0.9, 1.4)]],
                "uniform": True}, {})
    yield ("density_point", script(0.2, loop_lines(square(4.0)),
                                   ["denspoint 2, 2", "far 1.5", "near 0.3", "hmin 0.2", "enddenspoint"]),
           {"outline": square(4.0)}, {"density": (2.0, 2.0)})
    # Random restraint polylines in a square with extra border nodes (seeded): each corner of a
    # polyline inside or at a border node, none running along the border; invariants only.
    rng = random.Random(1160)
    made = 0
    while made < 12:
        bottom = sorted(round(rng.uniform(0.2, 1.8), 3) for _ in range(rng.randint(0, 3)))
        left = sorted((round(rng.uniform(0.2, 1.8), 3) for _ in range(rng.randint(0, 2))), reverse=True)
        outline = [(0.0, 0.0)] + [(x, 0.0) for x in bottom] + [(2.0, 0.0), (2.0, 2.0), (0.0, 2.0)]
        outline += [(0.0, y) for y in left]
        points = [rng.choice(outline) if rng.random() < 0.3 else
                  (round(rng.uniform(0.3, 1.7), 3), round(rng.uniform(0.3, 1.7), 3))
                  for _ in range(rng.randint(2, 4))]
        h = round(rng.uniform(0.1, 0.5), 3)
        if len(set(points)) < len(points) or any(math.dist(p, q) <= 0.1 for p, q in zip(points, points[1:])):
            continue
        # No polyline that touches itself, and none along a side of the square.
        sides = [((0, 0), (2, 0)), ((2, 0), (2, 2)), ((2, 2), (0, 2)), ((0, 2), (0, 0))]
        def on_side(p, q):
            return any(all(abs((b[0] - a[0]) * (r[1] - a[1]) - (b[1] - a[1]) * (r[0] - a[0])) < 1e-9
                           for r in (p, q)) for a, b in sides)
        def cross(p, q, r, t):
            def turn(a, b, c):
                return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])
            return turn(p, q, r) * turn(p, q, t) < 0 and turn(r, t, p) * turn(r, t, q) < 0
        segments = list(zip(points, points[1:]))
        if any(on_side(p, q) for p, q in segments) or any(
                cross(*segments[i], *segments[j]) for i in range(len(segments))
                for j in range(i + 2, len(segments))):
            continue
        body = loop_lines(outline) + [f"newrestrain {points[0][0]!r}, {points[0][1]!r}"] + \
            [f"piece {x!r}, {y!r}" for x, y in points[1:]]
        yield (f"random_restraint_{made}", script(h, body),
               {"outline": square(2.0), "restraints": [points]}, {})
        made += 1
    rng = random.Random(116)
    for k in range(50):
        n = rng.randint(3, 9)
        angles = sorted(rng.uniform(0, 2 * math.pi) for _ in range(n))
        radius = rng.uniform(0.5, 3.0)
        points = [(round(radius * math.cos(a), 6), round(radius * math.sin(a), 6)) for a in angles]
        # Drop vertices too close to their neighbours, and keep the polygon convex.
        kept = []
        for p in points:
            if not kept or math.dist(p, kept[-1]) > 0.05 * radius:
                kept.append(p)
        if len(kept) > 3 and math.dist(kept[0], kept[-1]) <= 0.05 * radius:
            kept.pop()
        if len(kept) < 3:
            continue
        h = round(rng.uniform(0.02, 0.2) * 2 * radius, 6)
        yield f"convex_{k}", script(h, loop_lines(kept)), {"outline": kept}, {}


failures = 0
with tempfile.TemporaryDirectory() as folder:
    # The checker itself must refuse broken meshes of the unit square.
    header = "#Generated from Omrik\ng Omrik_mesh\nv 0.000000 0.000000 0.0\nv 1.000000 0.000000 0.0\n" \
             "v 1.000000 1.000000 0.0\nv 0.000000 1.000000 0.0\nv 0.500000 0.500000 0.0\n"
    broken = {
        "a missing triangle": "f 1 2 3\n",
        "a clockwise triangle": "f 1 3 2\nf 1 3 4\n",
        "overlapping triangles": "f 1 2 3\nf 1 3 4\nf 1 2 5\n",
        "an index out of range": "f 1 2 3\nf 1 3 7\n",
        "a node inside the border only": "f 1 2 5\nf 2 3 5\nf 3 4 5\n",
    }
    square_json = os.path.join(folder, "square.json")
    with open(square_json, "w") as f:
        json.dump({"outline": square()}, f)
    for what, faces in broken.items():
        path = os.path.join(folder, "broken.obj")
        with open(path, "w") as f:
            f.write(header + faces)
        passed, report = check(path, square_json)
        print(f"checker on {what}: {'FAILED, accepted' if passed else 'refused'}")
        failures += passed
    # A valid mesh of one size with a sliver in it: the quality check refuses it.
    sliver = header.replace("v 0.500000 0.500000 0.0", "v 0.500000 0.010000 0.0")
    uniform_json = os.path.join(folder, "uniform.json")
    with open(uniform_json, "w") as f:
        json.dump({"outline": square(), "uniform": True}, f)
    with open(os.path.join(folder, "sliver.obj"), "w") as f:
        f.write(sliver + "f 1 2 5\nf 2 3 5\nf 3 4 5\nf 4 1 5\n")
    passed, report = check(os.path.join(folder, "sliver.obj"), uniform_json)
    print(f"checker on a sliver in a uniform mesh: {'FAILED, accepted' if passed else 'refused'}")
    failures += passed
    with open(os.path.join(folder, "good.obj"), "w") as f:
        f.write(header + "f 1 2 5\nf 2 3 5\nf 3 4 5\nf 4 1 5\n")
    passed, report = check(os.path.join(folder, "good.obj"), square_json)
    print(f"checker on a valid mesh: {'accepted' if passed else 'FAILED, refused: ' + report}")
    failures += not passed
    for name, text, domain, expect in fixtures():
        if only and name not in only:
            continue
        work = os.path.join(folder, name)
        os.mkdir(work)
        with open(os.path.join(work, "fixture.ryx"), "w") as f:
            f.write(text)
        with open(os.path.join(work, "domain.json"), "w") as f:
            json.dump(domain, f)
        run = subprocess.run([program, "fixture.ryx"], cwd=work, capture_output=True, text=True, timeout=120)
        output = run.stdout
        problems = []
        if run.returncode != 0:
            problems.append(f"runner status {run.returncode}")
        if "*>* elements are OK" not in output:
            problems.append("testmesh did not report the elements OK")
        for warning in ("Error:", "Fatal", "Internal error", "ERRORE", "testgen -"):
            if warning in output:
                problems.append("printed " + warning)
        passed, report = check(os.path.join(work, "out-1.obj"), os.path.join(work, "domain.json"))
        summary = " ".join(report.split("\n")[:2])
        if not passed:
            problems.append(report.strip().split("\n")[-1])
        if "elements" in expect and f"number of elements:   {expect['elements']}\n" not in output:
            problems.append(f"not {expect['elements']} elements")
        if "density" in expect and passed:
            # The mean edge length within 0.2 of the point is below half the far one.
            px, py = expect["density"]
            vertices, near, far = [], [], []
            for line in open(os.path.join(work, "out-1.obj")):
                words = line.split()
                if words and words[0] == "v":
                    vertices.append((float(words[1]), float(words[2])))
                elif words and words[0] == "f":
                    t = [int(w) - 1 for w in words[1:]]
                    for i in range(3):
                        a, b = vertices[t[i]], vertices[t[(i + 1) % 3]]
                        mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
                        d = math.dist(mid, (px, py))
                        (near if d < 0.2 else far if d > 1.5 else []).append(math.dist(a, b))
            if not near or sum(near) / len(near) >= 0.5 * sum(far) / len(far):
                problems.append("the size does not shrink near the density point")
        print(f"{name}: {'FAILED ' + '; '.join(problems) if problems else 'ok'} ({summary})")
        failures += bool(problems)
print(f"{failures} fixtures failed")
sys.exit(1 if failures else 0)
