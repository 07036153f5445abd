"""Checks polygon-boolean results written by the Pellik tests against shapely.

Input file, one record per case:
    case <name>
    op <0 intersection | 2 difference>
    size <the size argument given to the booleans>
    clip x y x y ...
    subject x y x y ...      (one line per subject, in order)
    result x y x y ...       (one line per result ring, in the order returned)
    end

For every case: each result ring repeats its first vertex and runs counter-clockwise; the
rings, in order, belong to the subjects in subject order; their count equals the number of
polygonal parts shapely finds; their areas add up to shapely's area and their union covers
shapely's result (symmetric difference below a relative 1e-9).
Exit status 0 when every case agrees, 1 otherwise; 2 when shapely is missing.
"""

import sys

try:
    from shapely.geometry import Polygon, GeometryCollection, MultiPolygon
    from shapely.ops import unary_union
    from shapely.validation import make_valid
except ImportError as e:  # fail loudly: the check cannot be skipped
    print("shapely_check: shapely is not available (install python3-shapely): %s" % e)
    sys.exit(2)


def points(fields):
    v = [float(f) for f in fields]
    return list(zip(v[0::2], v[1::2]))


def polygonal_parts(geom):
    if geom.is_empty:
        return []
    if isinstance(geom, Polygon):
        return [geom]
    if isinstance(geom, (MultiPolygon, GeometryCollection)):
        parts = []
        for g in geom.geoms:
            parts.extend(polygonal_parts(g))
        return parts
    return []  # lines and points: no area


def signed_area(ring):
    s = 0.0
    for (x0, y0), (x1, y1) in zip(ring, ring[1:] + ring[:1]):
        s += x0 * y1 - x1 * y0
    return s / 2


def check(case):
    name, op, clip, subjects, results = case["name"], case["op"], case["clip"], case["subjects"], case["results"]
    errors = []
    clip_poly = make_valid(Polygon(clip))
    expected = []
    for s in subjects:
        subject = make_valid(Polygon(s))
        if op == 0:
            expected.append(subject.intersection(clip_poly))
        elif op == 2:
            expected.append(subject.difference(clip_poly))
        else:
            return ["unsupported operation %d" % op]
    expected_parts = [p for g in expected for p in polygonal_parts(g)]
    expected_area = sum(p.area for p in expected_parts)

    # The booleans work on a grid of 1/scale, scale = min(size, 2^50 / largest coordinate):
    # every result vertex lies within a grid step of the exact one, so the areas can differ by
    # up to a step times the length of the boundaries.
    xs = [x for r in [clip] + subjects for x, _ in r]
    ys = [y for r in [clip] + subjects for _, y in r]
    extent = max(max(xs) - min(xs), max(ys) - min(ys), 1e-300)
    largest = max(max(abs(v) for v in xs), max(abs(v) for v in ys))
    scale = 2.0 ** 50 / largest if largest > 0 else 2.0 ** 50
    if case["size"] > 0:
        scale = min(scale, float(case["size"]))
    perimeter = sum(make_valid(Polygon(r)).length for r in [clip] + subjects)
    tol = max(1e-12 * extent * extent, perimeter / scale)

    ours = []
    for k, ring in enumerate(results):
        if len(ring) < 4 or ring[0] != ring[-1]:
            errors.append("ring %d does not repeat its first vertex" % k)
        if signed_area(ring) <= 0:
            errors.append("ring %d is not counter-clockwise (signed area %r)" % (k, signed_area(ring)))
        ours.append(make_valid(Polygon(ring)))

    if len(results) != len(expected_parts):
        errors.append("%d rings, shapely finds %d polygonal parts" % (len(results), len(expected_parts)))
    our_area = sum(abs(signed_area(r)) for r in results)
    if abs(our_area - expected_area) > tol:
        errors.append("area %r, shapely %r" % (our_area, expected_area))
    union_ours = unary_union(ours) if ours else GeometryCollection()
    union_expected = unary_union(expected_parts) if expected_parts else GeometryCollection()
    diff = union_ours.symmetric_difference(union_expected).area
    if diff > tol:
        errors.append("symmetric difference with shapely's result has area %r" % diff)

    # Rings come in subject order: each lies in the result of the current or a later subject.
    s = 0
    for k, p in enumerate(ours):
        probe = p.representative_point()
        while s < len(expected) and not expected[s].buffer(tol ** 0.5).contains(probe):
            s += 1
        if s == len(expected):
            errors.append("ring %d is out of subject order" % k)
            break
    return ["%s: %s" % (name, e) for e in errors]


def read_cases(path):
    cases, case = [], None
    with open(path) as f:
        for line in f:
            fields = line.split()
            if not fields:
                continue
            key, rest = fields[0], fields[1:]
            if key == "case":
                case = {"name": " ".join(rest), "op": 0, "size": 0, "clip": [], "subjects": [], "results": []}
            elif key == "op":
                case["op"] = int(rest[0])
            elif key == "size":
                case["size"] = int(rest[0])
            elif key == "clip":
                case["clip"] = points(rest)
            elif key == "subject":
                case["subjects"].append(points(rest))
            elif key == "result":
                case["results"].append(points(rest))
            elif key == "end":
                cases.append(case)
    return cases


def main():
    cases = read_cases(sys.argv[1])
    if not cases:
        print("shapely_check: no cases in %s" % sys.argv[1])
        return 1
    errors = [e for c in cases for e in check(c)]
    for e in errors:
        print(e)
    print("shapely_check: %d cases, %d disagreements" % (len(cases), len(errors)))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
