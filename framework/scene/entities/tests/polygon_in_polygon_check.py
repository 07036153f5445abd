"""Checks polygonInPolygon answers against shapely.

Input file, one case per line:
    <answer 0|1> | x y x y ... (outer outline) | x y x y ... (inner outline)
The inner outline is inside when shapely's Polygon(outer) contains every inner point. Prints
"<n> disagreements" and exits 1 when there is any.
"""
import sys

from shapely.geometry import Point, Polygon


def pairs(text):
    values = [float(v) for v in text.split()]
    return list(zip(values[0::2], values[1::2]))


def main(path):
    disagreements = 0
    cases = 0
    with open(path) as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line:
                continue
            answer, outer, inner = (part.strip() for part in line.split("|"))
            outline = Polygon(pairs(outer))
            expected = all(outline.contains(Point(p)) for p in pairs(inner))
            cases += 1
            if expected != (answer == "1"):
                disagreements += 1
                print(f"line {number}: shapely says {expected}, polygonInPolygon says {answer == '1'}: {line}")
    if cases == 0:
        print("no cases read")
        return 1
    print(f"{cases} cases, {disagreements} disagreements")
    return 1 if disagreements else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
