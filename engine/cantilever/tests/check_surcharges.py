"""Checks the strip and line load thrusts of the solver against the elastic solutions.

Usage: check_surcharges.py <probe executable>
Strip loads: the lateral stress on a rigid wall is twice the Boussinesq half-space stress of a
line load, (2q/pi) x^2 z / (x^2 + z^2)^2, integrated here with numpy over the part of the strip
beyond the section (its near edge 0.001 from it), step 1e-4; each diagram value must agree
within 1 %. Line loads: the resultant over the wall height H (NAVFAC DM-7.02, Terzaghi 1954) is
(2/pi) Q/(m^2 + 1) for m >= 0.4 (NAVFAC's rounded 0.64 Q/(m^2 + 1)) and
0.203 Q / 2 (1/0.16 - 1/1.16) = 0.547 Q for m < 0.4 (NAVFAC's 0.55 Q); within 1 %.
"""
import json
import math
import subprocess
import sys

try:
    import numpy as np
except ImportError:
    sys.exit("FAIL: numpy is missing (Debian package python3-numpy)")


def rigid_wall_strip(q, x0, x1, z):
    if z <= 0.0:
        return 0.0
    step = 1e-4
    x = np.arange(x0 + step / 2.0, x1, step)
    return float(np.sum(2.0 * 2.0 * q * step / math.pi * x * x * z / (x * x + z * z) ** 2))


def main():
    data = json.loads(subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout)
    failures = 0
    if data["code"] != 0:
        sys.exit(f"FAIL: pushLoadGet returned {data['code']}")
    depths = data["depths"]
    height = data["H"]
    for strip in data["strips"]:
        d = strip["X"]  # the section lies at x = 0
        # The part beyond the section, its near edge 0.001 from the section when the strip
        # starts on the wall's side, else the whole strip moved out by 0.001.
        x0 = d + 0.001 if d >= 0.0 else 0.001
        x1 = x0 + (strip["Ext"] if d >= 0.0 else strip["Ext"] + d)
        for i in range(5, len(depths), 5):
            expected = rigid_wall_strip(strip["q"], x0, x1, depths[i])
            got = strip["pressures"][i]
            if not math.isclose(got, expected, rel_tol=0.01):
                print(f"FAIL strip X {d} z {depths[i]}: solver {got}, Boussinesq {expected}")
                failures += 1
    for line in data["lines"]:
        m = line["X"] / height
        per_q = 2.0 / math.pi / (m * m + 1.0) if m >= 0.4 else 0.203 / 2.0 * (1.0 / 0.16 - 1.0 / 1.16)
        expected = per_q * line["Q"]
        if not math.isclose(line["resultant"], expected, rel_tol=0.01):
            print(f"FAIL line m {m}: solver {line['resultant']}, NAVFAC {expected}")
            failures += 1
        print(f"line m {m:.3f}: resultant {line['resultant']:.3f}, NAVFAC {expected:.3f}")
    if failures:
        sys.exit(1)
    print(f"{len(data['strips'])} strip diagrams and {len(data['lines'])} line resultants agree")


if __name__ == "__main__":
    main()
