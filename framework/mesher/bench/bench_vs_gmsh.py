#!/usr/bin/python3
"""bench_vs_gmsh.py <omrik_bench> [--repeat N] [--gmsh PROGRAM] [--output table.md]

Meshes the unit square, the L-shape and the 3 x 3 square with a unit hole, each at three element
sizes, with omrik_bench (the mesher through iMeshBuilder: mesh, pigra, flipdiag) and with Debian's
gmsh (2-D, Frontal-Delaunay "front2d" and Delaunay "del2d", the characteristic length set to the
same size at every point and as its least and largest value). Every mesh first goes through
tests/mesh_check.py, so only valid meshes are compared. For each run it reports the triangle
count; the least angle, the 5th percentile and the mean of the triangles' least angles; the
share of triangles whose least angle is below 30 degrees; the mean and the largest ratio of edge
length to the size; the wall time of the whole process (the median of the repeats) and, for
Omrik, of iMeshBuilder::mesh alone. A benchmark, not a test: the numbers are a record.
"""
import argparse
import contextlib
import importlib.util
import io
import json
import math
import os
import platform
import statistics
import subprocess
import sys
import tempfile
import time
import warnings

import numpy as np

warnings.simplefilter("ignore")  # shapely's notices about its next version

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKER = os.path.join(HERE, "..", "tests", "mesh_check.py")

DOMAINS = [
    ("unit square", {"outline": [[0, 0], [1, 0], [1, 1], [0, 1]]}, [0.1, 0.03, 0.01]),
    ("L-shape", {"outline": [[0, 0], [2, 0], [2, 1], [1, 1], [1, 2], [0, 2]]}, [0.2, 0.06, 0.02]),
    ("square with hole", {"outline": [[0, 0], [3, 0], [3, 3], [0, 3]], "holes": [[[1, 1], [1, 2], [2, 2], [2, 1]]]},
     [0.3, 0.09, 0.03]),
]


def load_checker():
    spec = importlib.util.spec_from_file_location("mesh_check", CHECKER)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def check(checker, obj, domain_path):
    text = io.StringIO()
    with contextlib.redirect_stdout(text):
        try:
            checker.main(obj, domain_path)
        except SystemExit:
            return False, text.getvalue().strip().split("\n")[-1]
        except Exception as error:  # an unreadable file is a failed check too
            return False, str(error)
    return True, ""


def read_obj(path):
    vertices, faces = [], []
    for line in open(path):
        words = line.split()
        if words and words[0] == "v":
            vertices.append((float(words[1]), float(words[2])))
        elif words and words[0] == "f":
            faces.append(tuple(int(w) - 1 for w in words[1:4]))
    return np.array(vertices), faces


def geo_text(domain, h):
    """A gmsh geometry file of the domain: one curve loop per outline, the size at every point."""
    lines = [f"h = {h!r};"]
    point = curve = 0
    loops = []
    for outline in [domain["outline"]] + domain.get("holes", []):
        first = point + 1
        for x, y in outline:
            point += 1
            lines.append(f"Point({point}) = {{{x!r}, {y!r}, 0, h}};")
        ids = []
        for k in range(len(outline)):
            curve += 1
            a, b = first + k, first + (k + 1) % len(outline)
            lines.append(f"Line({curve}) = {{{a}, {b}}};")
            ids.append(curve)
        loops.append(len(loops) + 1)
        lines.append(f"Curve Loop({loops[-1]}) = {{{', '.join(map(str, ids))}}};")
    lines.append(f"Plane Surface(1) = {{{', '.join(map(str, loops))}}};")
    return "\n".join(lines) + "\n"


def msh_to_obj(msh, obj):
    """Nodes and 3-node triangles of a gmsh 2.2 ASCII file, written as the checker's OBJ form.
    gmsh orients a plane surface as a whole: when every triangle is clockwise all are turned."""
    with open(msh) as f:
        lines = f.read().split("\n")
    nodes, order, triangles = {}, [], []
    i = lines.index("$Nodes")
    for line in lines[i + 2:lines.index("$EndNodes")]:
        n, x, y, _ = line.split()
        nodes[int(n)] = len(order)
        order.append((float(x), float(y)))
    i = lines.index("$Elements")
    for line in lines[i + 2:lines.index("$EndElements")]:
        words = [int(w) for w in line.split()]
        if words[1] == 2:
            tags = words[2]
            triangles.append(tuple(nodes[n] for n in words[3 + tags:6 + tags]))

    def cross(t):
        (ax, ay), (bx, by), (cx, cy) = (order[k] for k in t)
        return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax)

    if triangles and all(cross(t) < 0 for t in triangles):
        triangles = [(a, c, b) for a, b, c in triangles]
    with open(obj, "w") as f:
        f.write("#Generated from Omrik\ng Omrik_mesh\n")
        for x, y in order:
            f.write(f"v {x:f} {y:f} 0.0\n")
        for a, b, c in triangles:
            f.write(f"f {a + 1} {b + 1} {c + 1}\n")


def quality(obj, h):
    v, faces = read_obj(obj)
    least, edges = [], set()
    for t in faces:
        a, b, c = v[t[0]], v[t[1]], v[t[2]]
        sides = [np.linalg.norm(b - c), np.linalg.norm(c - a), np.linalg.norm(a - b)]
        angles = []
        for k in range(3):
            p, q, r = sides[k], sides[(k + 1) % 3], sides[(k + 2) % 3]
            angles.append(math.degrees(math.acos(max(-1.0, min(1.0, (q * q + r * r - p * p) / (2 * q * r))))))
        least.append(min(angles))
        for k in range(3):
            edges.add(tuple(sorted((t[k], t[(k + 1) % 3]))))
    ratios = [np.linalg.norm(v[p] - v[q]) / h for p, q in edges]
    return {
        "triangles": len(faces),
        "least": min(least),
        "p5": float(np.percentile(least, 5)),
        "mean": float(np.mean(least)),
        "below30": 100.0 * sum(1 for a in least if a < 30.0) / len(least),
        "ratio_mean": float(np.mean(ratios)),
        "ratio_max": float(max(ratios)),
    }


def timed(command, cwd):
    start = time.perf_counter()
    run = subprocess.run(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                         timeout=600)
    return time.perf_counter() - start, run


def machine():
    model = platform.processor() or "unknown processor"
    try:
        for line in open("/proc/cpuinfo"):
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    except OSError:
        pass
    return f"{model}, {os.cpu_count()} cores, {platform.system()} {platform.release()}"


def build_type(bench):
    cache = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(bench))), "CMakeCache.txt")
    try:
        for line in open(cache):
            if line.startswith("CMAKE_BUILD_TYPE:"):
                return line.split("=", 1)[1].strip()
    except OSError:
        pass
    return "unknown"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("bench", help="the omrik_bench program")
    parser.add_argument("--repeat", type=int, default=3, help="runs of each process (the median time is kept)")
    parser.add_argument("--gmsh", default="gmsh")
    parser.add_argument("--output", help="also write the table into this file")
    args = parser.parse_args()
    checker = load_checker()
    asked = subprocess.run([args.gmsh, "--version"], capture_output=True, text=True)
    version = (asked.stdout.strip() or asked.stderr.strip()).split("\n")[-1]
    rows = []
    with tempfile.TemporaryDirectory() as folder:
        for name, domain, sizes in DOMAINS:
            domain_path = os.path.join(folder, name.replace(" ", "_") + ".json")
            with open(domain_path, "w") as f:
                json.dump(domain, f)
            for h in sizes:
                runs = []
                obj = os.path.join(folder, "omrik.obj")
                walls, inner = [], []
                for _ in range(args.repeat):
                    wall, run = timed([os.path.abspath(args.bench), domain_path, repr(h), obj], folder)
                    walls.append(wall)
                    words = run.stderr.split()
                    if run.returncode == 0 and "mesh_seconds" in words:
                        inner.append(float(words[words.index("mesh_seconds") + 1]))
                runs.append(("Omrik", obj, statistics.median(walls), statistics.median(inner) if inner else None,
                             run.returncode))
                for algo in ("front2d", "del2d"):
                    geo = os.path.join(folder, "domain.geo")
                    with open(geo, "w") as f:
                        f.write(geo_text(domain, h))
                    msh = os.path.join(folder, f"{algo}.msh")
                    walls = []
                    for _ in range(args.repeat):
                        wall, run = timed([args.gmsh, geo, "-2", "-algo", algo, "-clmin", repr(h), "-clmax", repr(h),
                                           "-format", "msh2", "-o", msh], folder)
                        walls.append(wall)
                    gobj = os.path.join(folder, f"{algo}.obj")
                    if run.returncode == 0:
                        msh_to_obj(msh, gobj)
                    runs.append((f"gmsh {algo}", gobj, statistics.median(walls), None, run.returncode))
                for mesher, path, wall, mesh_time, status in runs:
                    row = {"domain": name, "h": h, "mesher": mesher, "wall": wall, "mesh": mesh_time}
                    if status != 0:
                        row["invalid"] = f"exit status {status}"
                    else:
                        passed, why = check(checker, path, domain_path)
                        if passed:
                            row.update(quality(path, h))
                        else:
                            row["invalid"] = why
                    rows.append(row)
                    print(json.dumps(row), file=sys.stderr)
    header = ("| domain | h | mesher | triangles | least angle | 5th pct | mean least | < 30° | "
              "edge/h mean | edge/h max | process s | mesh s |")
    table = [f"Machine: {machine()}; Omrik build type {build_type(args.bench)}; gmsh {version.splitlines()[0] if version else '(version unknown)'}; "
             f"median of {args.repeat} runs.", "", header, "|" + "---|" * 12]
    for r in rows:
        if "invalid" in r:
            table.append(f"| {r['domain']} | {r['h']:g} | {r['mesher']} | invalid: {r['invalid']} |" + " |" * 8)
            continue
        mesh = f"{r['mesh']:.4f}" if r["mesh"] is not None else "–"
        table.append(f"| {r['domain']} | {r['h']:g} | {r['mesher']} | {r['triangles']} | {r['least']:.1f}° | "
                     f"{r['p5']:.1f}° | {r['mean']:.1f}° | {r['below30']:.1f} % | {r['ratio_mean']:.3f} | "
                     f"{r['ratio_max']:.3f} | {r['wall']:.3f} | {mesh} |")
    text = "\n".join(table) + "\n"
    print(text)
    if args.output:
        with open(args.output, "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
