"""The frame CoordFrame::fromNormal builds for a normal equals the OCS that ezdxf builds for the
same extrusion vector (the arbitrary-axis algorithm of the DXF format), to 1e-12.

Usage: frame_vs_ezdxf.py <frame-dump program>
"""
import subprocess
import sys

try:
    from ezdxf.math import OCS
except ImportError as exc:  # a missing verifier fails the test; it never skips it
    sys.exit(f"FAIL: ezdxf is not installed for {sys.executable} ({exc}); install python3-ezdxf")

NORMALS = [
    (0, 0, 1), (0, 0, -1), (1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0),
    # near the z axis: both |x| and |y| below 1/64 of the unit normal use Y × N
    (0.01, 0.01, 1), (-0.015, 0.0149, 1), (0.0156, -0.0156, -1), (1e-9, -2e-9, 1),
    # just outside the near-z band in one coordinate: Z × N
    (0.0157, 0.0, 1), (0.0, -0.02, -1), (0.016, 0.001, 1),
    (1, 1, 1), (-2, 3, 0.5), (0.3, -0.5, 0.8), (5, -7, -11), (0.6, 0.8, 0), (-0.1, 0.9, -0.3), (3, 0, 4),
]


def main():
    exe = sys.argv[1]
    text = "".join(f"{x!r} {y!r} {z!r}\n" for x, y, z in NORMALS)
    out = subprocess.run([exe], input=text, capture_output=True, text=True, check=True).stdout.split("\n")
    failures = 0
    for n, line in zip(NORMALS, out):
        got = [float(v) for v in line.split()]
        ocs = OCS(n)
        want = [c for axis in (ocs.ux, ocs.uy, ocs.uz) for c in (axis.x, axis.y, axis.z)]
        worst = max(abs(a - b) for a, b in zip(got, want))
        status = "ok" if worst <= 1e-12 else "FAIL"
        failures += status != "ok"
        print(f"{status} normal {n}: max difference {worst:.3g}")
    if len(out) < len(NORMALS) or failures:
        sys.exit(f"FAIL: {failures} of {len(NORMALS)} frames differ from ezdxf's OCS")
    print(f"all {len(NORMALS)} frames equal ezdxf's OCS")


if __name__ == "__main__":
    main()
