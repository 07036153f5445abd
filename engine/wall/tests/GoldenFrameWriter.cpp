// Writes a few framed engine objects to the file named by its argument, for the outside
// decoder decode_frames.py.

#include "engine/wall/model/xElasticProps.h"
#include "engine/wall/model/xObjectID.h"
#include "engine/wall/model/xPoint2d.h"
#include "platform/kestrum/iStream.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    iOutStream out(file.rdbuf());
    outstream os(&out);

    xPoint2d(1.5, -2.0).pub_write(os);

    xObjectID id;
    id.setObjectID(-7, "Paratia");
    id.pub_write(os);

    xSheetpilingMaterial material;
    material.setName("C25/30");
    material.setElasticityModulus(31000.0);
    material.setPoissonRatio(0.2);
    material.computeShearModulus();
    material.setUnitWeight(2.5e-5);
    material.pub_write(os);

    // These two values go out bare, with no begin or end marker, so a reader must know their
    // widths and that they follow the last frame.
    os << 0xA1B2C3D4u << xint64(-2);

    // The flush precedes the state check so that a failure in writing buffered bytes can still
    // turn the exit status into 1.
    out.flush();
    return out.good() && file.good() ? 0 : 1;
}
