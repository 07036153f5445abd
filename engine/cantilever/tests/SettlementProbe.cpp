// Writes, as JSON on standard output, the settlement that the displacement check gives for the
// fixture footing under a centred load, with the base, the mean pressure, the soil modulus and
// the layer thicknesses; check_settlement.py recomputes it with numpy from Boussinesq's stress.

#include "engine/cantilever/geotechnics/Displacement.h"
#include "engine/cantilever/tests/fixtures/SmallWall.h"

#include <iostream>
#include <locale>

int main() {
    std::cout.imbue(std::locale::classic());
    std::cout.precision(17);
    std::cout << "{\"cases\":[";
    // Two depths of the settling soil (one layer of gravel each: 16 and 6 sublayers) and a
    // footing 4 m long.
    const double depths[] = {3.0, 1.0, 3.0};
    const double lengths[] = {1.0, 1.0, 4.0};
    for (int i = 0; i < 3; ++i) {
        FennicData d = fennic::fixtures::smallWallData();
        d.Wall.setL(lengths[i]);
        d.Options.setSignificantvolume(depths[i]);
        mDispVerify r;
        r.Actions.Resultant = FennicPoint{0.0, -10000.0 * lengths[i]};
        r.Actions.setM(0.0);
        const FennicCode code = fennic::dispVerExec(d, fennic::fixtures::oneCombination(), r);
        std::cout << (i ? "," : "") << "{\"code\":" << code << ",\"B\":" << d.Wall.Heel[0]
                  << ",\"L\":" << lengths[i] << ",\"q\":" << r.PressFond.getPmean()
                  << ",\"Eed\":" << d.Layers[1].Soil.getEed() << ",\"H\":" << depths[i]
                  << ",\"w\":" << r.DispW[1] << "}";
    }
    std::cout << "]}\n";
    return 0;
}
