"""Checks the homogeneous soil of a box against area-weighted means computed with shapely.

Usage: check_homogeneous_soil.py <probe executable>
The probe prints the box, the regions and the result of each case as JSON; the areas of the
box's intersection with every region come from shapely here, independently of the solver's
polygon booleans and centroids.
"""
import json
import math
import subprocess
import sys

try:
    from shapely.geometry import Polygon
except ImportError:
    sys.exit("FAIL: shapely is missing (Debian package python3-shapely)")

FIELDS = ["Fi", "C", "Gamma", "GammaSat", "Poisson", "E", "Eed", "G"]


def main():
    probe = sys.argv[1]
    data = json.loads(subprocess.run([probe], check=True, capture_output=True, text=True).stdout)
    failures = 0
    for case in data["cases"]:
        box = Polygon(case["box"])
        weights = []
        for region in case["regions"]:
            weights.append(box.intersection(Polygon(region["boundary"])).area)
        total = sum(weights)
        if case["code"] != 0 or total <= 0.0:
            print(f"FAIL {case['name']}: code {case['code']}, shapely area {total}")
            failures += 1
            continue
        for field in FIELDS:
            expected = sum(w * r["soil"][field] for w, r in zip(weights, case["regions"])) / total
            got = case["result"][field]
            if not math.isclose(got, expected, rel_tol=1e-6, abs_tol=1e-9):
                print(f"FAIL {case['name']} {field}: solver {got}, shapely {expected}")
                failures += 1
        print(f"{case['name']}: areas {[round(w, 6) for w in weights]}, "
              f"phi {math.degrees(case['result']['Fi']):.6f} deg")
    # The hand case: areas 1 and 3, phi 20 and 30 degrees give 27.5 degrees.
    first = data["cases"][0]
    if not math.isclose(math.degrees(first["result"]["Fi"]), 27.5, abs_tol=1e-9):
        print(f"FAIL two rectangles: phi {math.degrees(first['result']['Fi'])} instead of 27.5")
        failures += 1
    if failures:
        sys.exit(1)
    print("homogeneous soil agrees with shapely")


if __name__ == "__main__":
    main()
