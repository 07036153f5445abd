#!/usr/bin/python3
"""Checks a triangle mesh written as a Wavefront OBJ file against the domain it should cover.

mesh_check.py <mesh.obj> <domain.json>

The JSON file holds "outline" (a list of [x, y]), optionally "holes" (lists of outlines),
"restraints" (polylines, lists of [x, y]), "points" (restraint points [x, y]), "circles"
(for outlines given by border nodes on arcs: {"centre": [x, y], "radius": r, "from": i,
"to": j} saying that outline vertices i to j lie on that circle), "discs" (instead of an
outline: [[cx, cy, r], ...], the outer circle first; the domain is then the polygon of the
mesh's border nodes, each of which must lie on one of the circles), "uniform" (true when the
mesh was made with one element size: the least angle must exceed 15 degrees, the 5th percentile of the triangles' least angles must
exceed 25 degrees and their mean 45 degrees), "delaunay" (true when the diagonals were
flipped: at every interior edge the two angles opposite it add up to at most pi + 1e-4, the
local Delaunay property within the 6 decimals of the file) and "area"
(the exact area, when the outline is only a polygon through the border nodes). The program
knows nothing of how the mesh was made; it prints its findings and exits with 1 on the first
failed check.
"""
import json
import math
import sys

import numpy as np
from shapely.geometry import LineString, Point, Polygon
from shapely.ops import unary_union
from shapely.strtree import STRtree

# "%f" keeps 6 decimals: every coordinate may be off by 5e-7.
ROUND = 1e-6


def fail(message):
    print("FAILED: " + message)
    sys.exit(1)


def read_obj(path):
    with open(path) as f:
        lines = f.read().split("\n")
    if lines[0] != "#Generated from Omrik" or lines[1] != "g Omrik_mesh":
        fail("the OBJ file does not start with its two header lines")
    vertices, faces = [], []
    for line in lines[2:]:
        if not line:
            continue
        words = line.split()
        if words[0] == "v":
            if len(words) != 4 or words[3] != "0.0":
                fail("bad vertex line: " + line)
            vertices.append((float(words[1]), float(words[2])))
        elif words[0] == "f":
            if len(words) != 4:
                fail("bad face line: " + line)
            face = tuple(int(w) for w in words[1:])
            for i in face:
                if i < 1 or i > len(vertices):
                    fail("face index out of range: " + line)
            faces.append(tuple(i - 1 for i in face))
        else:
            fail("unexpected line: " + line)
    return np.array(vertices), faces


def border_of_discs(v, faces, discs):
    """For a domain bounded by circles ("discs": [[cx, cy, r], ...], the first the outer one):
    the border edges of the mesh (those of one triangle) chained into loops, every node on one
    of the circles, the largest loop the outline and the others holes."""
    count = {}
    for t in faces:
        for k in range(3):
            edge = (t[k], t[(k + 1) % 3])
            key = tuple(sorted(edge))
            count[key] = count.get(key, 0) + 1
    following = {}
    for t in faces:
        for k in range(3):
            p, q = t[k], t[(k + 1) % 3]
            if count[tuple(sorted((p, q)))] == 1:
                following[p] = q
    for p in following:
        x, y = v[p]
        if min(abs(math.hypot(x - cx, y - cy) - r) for cx, cy, r in discs) > 1e-5:
            fail(f"border node ({x}, {y}) lies on none of the circles")
    loops, seen = [], set()
    for start in following:
        if start in seen:
            continue
        loop, p = [], start
        while p not in seen:
            seen.add(p)
            loop.append(tuple(v[p]))
            p = following[p]
        loops.append(loop)
    loops.sort(key=lambda loop: -Polygon(loop).area)
    return loops[0], loops[1:]


def main(mesh_path, domain_path):
    with open(domain_path) as f:
        domain = json.load(f)
    v, faces = read_obj(mesh_path)
    if not faces:
        fail("no triangles")
    if "discs" in domain:
        outline, holes = border_of_discs(v, faces, domain["discs"])
    else:
        outline = [tuple(p) for p in domain["outline"]]
        holes = [[tuple(p) for p in h] for h in domain.get("holes", [])]
    region = Polygon(outline, holes)
    if not region.is_valid:
        fail("the domain in the JSON file is not a valid polygon")

    # Orientation and positive area.
    triangles = []
    least_angles = []
    for t in faces:
        a, b, c = v[t[0]], v[t[1]], v[t[2]]
        cross = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])
        if cross <= 0:
            fail(f"triangle {t} is not counter-clockwise (cross product {cross})")
        triangles.append(Polygon([tuple(a), tuple(b), tuple(c)]))
        sides = [np.linalg.norm(b - c), np.linalg.norm(c - a), np.linalg.norm(a - b)]
        angles = []
        for i in range(3):
            p, q, r = sides[i], sides[(i + 1) % 3], sides[(i + 2) % 3]
            cosine = (q * q + r * r - p * p) / (2 * q * r)
            angles.append(math.degrees(math.acos(max(-1.0, min(1.0, cosine)))))
        least_angles.append(min(angles))

    # No two triangles overlap.
    tree = STRtree(triangles)
    index_of = {id(t): i for i, t in enumerate(triangles)}
    for i, t in enumerate(triangles):
        for other in tree.query(t):
            j = index_of[id(other)] if not isinstance(other, (int, np.integer)) else int(other)
            if j <= i:
                continue
            overlap = t.intersection(triangles[j]).area
            if overlap > 1e-9 * min(t.area, triangles[j].area):
                fail(f"triangles {faces[i]} and {faces[j]} overlap by {overlap}")

    # Coverage.
    total = sum(t.area for t in triangles)
    exact = domain.get("area", region.area)
    if abs(total - exact) > 1e-4 * exact:
        fail(f"the triangles cover {total}, the domain is {exact}")
    union = unary_union(triangles)
    difference = union.symmetric_difference(region).area
    if difference > 1e-4 * region.area:
        fail(f"the union of the triangles differs from the domain by {difference}")

    # Conformity: interior edges in two triangles, border edges in one and on the border.
    edges = {}
    for t in faces:
        for k in range(3):
            key = tuple(sorted((t[k], t[(k + 1) % 3])))
            edges[key] = edges.get(key, 0) + 1
    border = region.boundary
    border_vertices = set()
    for (p, q), count in edges.items():
        if count > 2:
            fail(f"edge {p}-{q} belongs to {count} triangles")
        if count == 1:
            middle = (v[p] + v[q]) / 2
            for point in (v[p], v[q], middle):
                if Point(tuple(point)).distance(border) > 1e-5:
                    fail(f"border edge {p}-{q} does not lie on the domain's border")
            border_vertices.update((p, q))
    # Nodes on arcs lie on their circles.
    for circle in domain.get("circles", []):
        cx, cy = circle["centre"]
        for i in range(circle["from"], circle["to"] + 1):
            x, y = outline[i]
            if abs(math.hypot(x - cx, y - cy) - circle["radius"]) > 1e-5:
                fail(f"outline node {i} is not on its circle")

    # Euler's relation for a connected domain with h holes.
    used = sorted({i for t in faces for i in t})
    vertices, edge_count, triangle_count = len(used), len(edges), len(faces)
    h = len(holes)
    if vertices - edge_count + triangle_count != 1 - h:
        fail(f"Euler: V {vertices} - E {edge_count} + T {triangle_count} != 1 - {h}")

    # Restraints: segments made of mesh edges, points that are nodes.
    # Only the edges near a restraint are merged and widened (once), which keeps this fast.
    restraint_lines = [LineString([tuple(p) for p in line]) for line in domain.get("restraints", [])]
    near = [LineString([tuple(v[p]), tuple(v[q])]) for (p, q) in edges
            if any(LineString([tuple(v[p]), tuple(v[q])]).distance(r) <= ROUND for r in restraint_lines)]
    widened = unary_union(near).buffer(ROUND) if near else Polygon()
    for line in domain.get("restraints", []):
        for k in range(len(line) - 1):
            segment = LineString([tuple(line[k]), tuple(line[k + 1])])
            covered = segment.intersection(widened).length
            if abs(covered - segment.length) > 1e-5:
                fail(f"restraint segment {line[k]}-{line[k + 1]} is not made of mesh edges")
    for point in domain.get("points", []):
        if min(math.hypot(x - point[0], y - point[1]) for x, y in v[used]) > 1e-5:
            fail(f"restraint point {point} is not a mesh node")

    # The local Delaunay property: the angles opposite each interior edge add up to at most pi.
    if domain.get("delaunay"):
        opposite = {}
        for t in faces:
            for k in range(3):
                p, q, r = t[k], t[(k + 1) % 3], t[(k + 2) % 3]
                u, w = v[p] - v[r], v[q] - v[r]
                angle = math.acos(max(-1.0, min(1.0, np.dot(u, w) / (np.linalg.norm(u) * np.linalg.norm(w)))))
                opposite.setdefault(tuple(sorted((p, q))), []).append(angle)
        for (p, q), angles in opposite.items():
            if len(angles) == 2 and angles[0] + angles[1] > math.pi + 1e-4:
                fail(f"edge {p}-{q} is not locally Delaunay: its opposite angles add up to "
                     f"{angles[0] + angles[1]:.6f}")

    least = min(least_angles)
    print(f"triangles {triangle_count}, nodes {vertices}, area {total:.6f}")
    print(f"least angle {least:.2f}, 5th percentile {np.percentile(least_angles, 5):.2f}, "
          f"mean {np.mean(least_angles):.2f}")
    # With one element size most triangles are near equilateral, and none is a sliver.
    if domain.get("uniform"):
        if least <= 15.0:
            fail("the least angle is not above 15 degrees")
        if np.percentile(least_angles, 5) <= 25.0:
            fail("the 5th percentile of the least angles is not above 25 degrees")
        if np.mean(least_angles) <= 45.0:
            fail("the mean least angle is not above 45 degrees")
    print("OK")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
