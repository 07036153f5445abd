#!/usr/bin/python3
"""regularise_fixtures.py <omrik_script> <mesh_check.py>

Meshes fixture domains with the script runner, then refines ("domrefine", "subrefine"), smooths
("pigra") and flips ("flipdiag") them, and has mesh_check.py check every mesh written after
that. After "flipdiag" the check includes the local Delaunay property. The random convex
polygons come from a fixed seed. Prints one line per fixture and exits with 1 when any fails."""
import contextlib
import importlib.util
import io
import json
import math
import os
import random
import re
import subprocess
import sys
import tempfile
import warnings

warnings.simplefilter("ignore")  # shapely's notices about its next version

program = os.path.abspath(sys.argv[1])
spec = importlib.util.spec_from_file_location("mesh_check", os.path.abspath(sys.argv[2]))
mesh_check = importlib.util.module_from_spec(spec)
spec.loader.exec_module(mesh_check)


def check(obj, domain):
    text = io.StringIO()
    passed = True
    with contextlib.redirect_stdout(text):
        try:
            mesh_check.main(obj, domain)
        except SystemExit:
            passed = False
        except Exception as error:
            print(f"FAILED: {error}")
            passed = False
    return passed, text.getvalue()


def loop_lines(points, first="subdomain"):
    lines = [f"{first} {points[0][0]!r}, {points[0][1]!r}"]
    for x, y in points[1:] + [points[0]]:
        lines.append(f"piece {x!r}, {y!r}")
    return lines


def square(size=1.0, x0=0.0):
    return [(x0, 0.0), (x0 + size, 0.0), (x0 + size, size), (x0, size)]


def script(h, body, after):
    return "\n".join([f"hsize {h!r}", "domain", *body, "enddomain", "mesh", "statistics", *after, "testmesh",
                      "statistics", "writegeo out", ""])


L_SHAPE = [(0.0, 0.0), (2.0, 0.0), (2.0, 1.0), (1.0, 1.0), (1.0, 2.0), (0.0, 2.0)]
HOLE = [(1.0, 1.0), (1.0, 2.0), (2.0, 2.0), (2.0, 1.0)]  # clockwise: the region is on its left
DISC = ["subdomain 2, 0", "piece 0, 2", "arc 2", "piece -2, 0", "arc 2", "piece 0, -2", "arc 2",
        "piece 2, 0", "arc 2", "newcomp 0.8, 0", "piece 0, -0.8", "arc -0.8", "piece -0.8, 0", "arc -0.8",
        "piece 0, 0.8", "arc -0.8", "piece 0.8, 0", "arc -0.8"]
TWO_SQUARES = (["subdomain 0, 0", "tag 1", "piece 1, 0", "piece 1, 1", "piece 0, 1", "piece 0, 0",
                "subdomain 1, 0", "tag 2", "piece 2, 0", "piece 2, 1", "piece 1, 1", "piece 1, 0", "faced"])
RESTRAINED = loop_lines(square(2.0)) + ["newrestrain 0.5, 0.5", "piece 1.5, 1.2", "piece 1.2, 1.6",
                                        "newrestrain 0.4, 1.5", "newrestrain 1.95, 0.3"]
RESTRAINED_DOMAIN = {"outline": square(2.0), "restraints": [[(0.5, 0.5), (1.5, 1.2), (1.2, 1.6)]],
                     "points": [(0.4, 1.5), (1.95, 0.3)]}


def turn(a, b, c):
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])


def crossing(p, q, r, t):
    return turn(p, q, r) * turn(p, q, t) < 0 and turn(r, t, p) * turn(r, t, q) < 0


def on_square_side(p, q):
    sides = [((0, 0), (2, 0)), ((2, 0), (2, 2)), ((2, 2), (0, 2)), ((0, 2), (0, 0))]
    return any(all(abs(turn(a, b, r)) < 1e-9 for r in (p, q)) for a, b in sides)


def fixtures():
    """(name, script, domain for the check, expected elements as a function of those before)."""
    yield ("domrefine_two_triangles", script(1, loop_lines(square()), ["domrefine"]), {"outline": square()},
           lambda n: 8)
    # Splitting every triangle into four similar ones keeps the angles of a one-size mesh.
    yield ("domrefine_l_shape", script(0.2, loop_lines(L_SHAPE), ["domrefine"]),
           {"outline": L_SHAPE, "uniform": True}, lambda n: 4 * n)
    yield ("domrefine_square_with_hole",
           script(0.3, loop_lines(square(3.0)) + loop_lines(HOLE, "newcomp"), ["domrefine"]),
           {"outline": square(3.0), "holes": [HOLE], "uniform": True}, lambda n: 4 * n)
    # Every border node, the arc midpoints of the refinement included, lies on its circle.
    yield ("domrefine_disc_with_hole", script(0.3, DISC, ["domrefine"]),
           {"discs": [[0, 0, 2], [0, 0, 0.8]], "uniform": True}, lambda n: 4 * n)
    yield ("domrefine_restraints", script(0.2, RESTRAINED, ["domrefine"]), RESTRAINED_DOMAIN, lambda n: 4 * n)
    yield ("domrefine_twice", script(0.5, loop_lines(L_SHAPE), ["domrefine", "domrefine"]),
           {"outline": L_SHAPE, "uniform": True}, lambda n: 16 * n)
    # Only the mesh tagged 2 is split; its neighbours across the shared side are bisected.
    yield ("subrefine_two_squares", script(0.2, TWO_SQUARES, ["subrefine 2"]),
           {"outline": [(0, 0), (2, 0), (2, 1), (0, 1)]}, None)
    yield ("subrefine_then_flipdiag", script(0.2, TWO_SQUARES, ["subrefine 2", "pigra", "flipdiag"]),
           {"outline": [(0, 0), (2, 0), (2, 1), (0, 1)]}, None)
    yield ("pigra_l_shape", script(0.1, loop_lines(L_SHAPE), ["pigra"]), {"outline": L_SHAPE, "uniform": True},
           lambda n: n)
    yield ("flipdiag_fine_square", script(0.05, loop_lines(square()), ["flipdiag"]),
           {"outline": square(), "delaunay": True, "uniform": True}, lambda n: n)
    # The builder's sequence, mesh, pigra and flipdiag, on the fixture domains and on random
    # convex polygons.
    regularise = ["pigra", "flipdiag"]
    yield ("regularise_l_shape", script(0.1, loop_lines(L_SHAPE), regularise),
           {"outline": L_SHAPE, "uniform": True, "delaunay": True}, lambda n: n)
    yield ("regularise_square_with_hole", script(0.15, loop_lines(square(3.0)) + loop_lines(HOLE, "newcomp"),
                                                 regularise),
           {"outline": square(3.0), "holes": [HOLE], "uniform": True, "delaunay": True}, lambda n: n)
    yield ("regularise_disc_with_hole", script(0.15, DISC, regularise),
           {"discs": [[0, 0, 2], [0, 0, 0.8]], "uniform": True, "delaunay": True}, lambda n: n)
    yield ("regularise_restraints", script(0.1, RESTRAINED, regularise), dict(RESTRAINED_DOMAIN, delaunay=True),
           lambda n: n)
    yield ("refine_and_regularise_l_shape", script(0.3, loop_lines(L_SHAPE), ["domrefine", *regularise]),
           {"outline": L_SHAPE, "delaunay": True}, lambda n: 4 * n)
    # Random restraint polylines in a square with extra border nodes (seeded), each corner of a
    # polyline inside or at a border node, none along the border and none touching itself:
    # after the flips every restraint is still made of mesh edges.
    rng = random.Random(1170)
    made = 0
    while made < 24:
        bottom = sorted(round(rng.uniform(0.2, 1.8), 3) for _ in range(rng.randint(0, 3)))
        outline = [(0.0, 0.0)] + [(x, 0.0) for x in bottom] + [(2.0, 0.0), (2.0, 2.0), (0.0, 2.0)]
        points = [rng.choice(outline) if rng.random() < 0.3 else
                  (round(rng.uniform(0.3, 1.7), 3), round(rng.uniform(0.3, 1.7), 3))
                  for _ in range(rng.randint(2, 4))]
        h = round(rng.uniform(0.1, 0.5), 3)
        segments = list(zip(points, points[1:]))
        if len(set(points)) < len(points) or any(math.dist(p, q) <= 0.1 for p, q in segments):
            continue
        if any(on_square_side(p, q) for p, q in segments) or any(
                crossing(*segments[i], *segments[j]) for i in range(len(segments))
                for j in range(i + 2, len(segments))):
            continue
        body = loop_lines(outline) + [f"newrestrain {points[0][0]!r}, {points[0][1]!r}"] + \
            [f"piece {x!r}, {y!r}" for x, y in points[1:]]
        after = ["domrefine", *regularise] if made % 3 == 0 else regularise
        yield (f"random_restraint_{made}", script(h, body, after), {"outline": square(2.0), "restraints": [points]},
               (lambda n: 4 * n) if made % 3 == 0 else (lambda n: n))
        made += 1
    rng = random.Random(117)
    for k in range(30):
        n = rng.randint(3, 9)
        angles = sorted(rng.uniform(0, 2 * math.pi) for _ in range(n))
        radius = rng.uniform(0.5, 3.0)
        points = [(round(radius * math.cos(a), 6), round(radius * math.sin(a), 6)) for a in angles]
        kept = []
        for p in points:
            if not kept or math.dist(p, kept[-1]) > 0.05 * radius:
                kept.append(p)
        if len(kept) > 3 and math.dist(kept[0], kept[-1]) <= 0.05 * radius:
            kept.pop()
        if len(kept) < 3:
            continue
        h = round(rng.uniform(0.03, 0.2) * 2 * radius, 6)
        after = ["domrefine", *regularise] if k % 3 == 0 else regularise
        yield (f"convex_{k}", script(h, loop_lines(kept), after), {"outline": kept, "delaunay": True},
               (lambda n: 4 * n) if k % 3 == 0 else (lambda n: n))


failures = 0
with tempfile.TemporaryDirectory() as folder:
    for name, text, domain, expected in fixtures():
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
        for warning in ("Error", "Fatal", "Internal error", "ERRORE", "Nessun tipo", "TRYFLIPPA"):
            if warning in output:
                problems.append("printed " + warning)
        counts = [int(c) for c in re.findall(r"number of elements: +(\d+)", output)]
        if len(counts) != 2:
            problems.append("no element counts printed")
        elif expected and counts[1] != expected(counts[0]):
            problems.append(f"{counts[1]} elements from {counts[0]}, not {expected(counts[0])}")
        passed, report = check(os.path.join(work, "out-1.obj"), os.path.join(work, "domain.json"))
        summary = " ".join(report.split("\n")[:2])
        if not passed:
            problems.append(report.strip().split("\n")[-1])
        print(f"{name}: {'FAILED ' + '; '.join(problems) if problems else 'ok'} ({summary})")
        failures += bool(problems)
print(f"{failures} fixtures failed")
sys.exit(1 if failures else 0)
