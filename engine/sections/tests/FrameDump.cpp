// Reads normals "x y z" from standard input, one a line, and prints the axes of the frame that
// CoordFrame::fromNormal builds for each: "ax.x ax.y ax.z ay.x ay.y ay.z az.x az.y az.z".
#include "engine/sections/MarvishGeometry.h"

#include <cstdio>
#include <iostream>

int main() {
    double x, y, z;
    while (std::cin >> x >> y >> z) {
        marvish::CoordFrame f;
        f.fromNormal(marvish::Vec3d(x, y, z));
        std::printf("%.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n", f.ax.x, f.ax.y, f.ax.z, f.ay.x,
                    f.ay.y, f.ay.z, f.az.x, f.az.y, f.az.z);
    }
    return 0;
}
