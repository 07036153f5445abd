// Writes, as JSON on standard output, the depth samples and the pressure diagrams and resultants
// that pushLoadGet gives for a few strip and line loads on a vertical section 4 m deep;
// check_surcharges.py recomputes them from the elastic solutions with numpy.

#include "engine/cantilever/geotechnics/SoilLayers.h"
#include "engine/cantilever/geotechnics/Surcharge.h"
#include "engine/cantilever/tests/fixtures/SmallWall.h"

#include <iostream>
#include <locale>
#include <string>
#include <vector>

namespace {

// Numbers take the stream's locale and precision, so main sets both before the first call. An
// empty list gives [].
void probeList(std::ostream& out, const std::vector<double>& values) {
    out << '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        out << (i ? "," : "") << values[i];
    }
    out << ']';
}

} // namespace

int main() {
    mDataCalc calc;
    calc.PushTop = FennicPoint{0.0, 4.0};
    calc.Heel = FennicPoint{0.0, 0.0};
    calc.PushInclination = {0.0};
    std::vector<mSoilLayProperty> layers(1);
    layers[0].Soil = fennic::fixtures::backfillSoil();
    layers[0].setH(4.0);
    std::vector<double> depths;
    // Must run before pushLoadGet, which takes these depths; the pressures printed later are read
    // against them.
    fennic::soilDepth(layers, depths);
    mWallProperty wall;
    wall.setL(1.0);

    mLoadCondition condition;
    condition.Name = "probe";
    // Each pair spans x to x + ext: 1 to 3, 0.3 to 5.3, and -1 to 2, which straddles the section.
    // A strip wholly on the wall's side gets no result, which would break the pairing by index in
    // the output loop.
    for (const auto& [x, ext] : std::vector<std::pair<double, double>>{{1.0, 2.0}, {0.3, 5.0}, {-1.0, 3.0}}) {
        nLoadProperty strip;
        strip.setX(x);
        strip.setExt(ext);
        strip.setQ0(1000.0);
        strip.setQ1(1000.0);
        condition.StripLoads.push_back(strip);
    }
    // With H = 4 the ratios m = x/H are 1, 0.5, 0.25 and 0.2, two on each side of the change of
    // formula at 0.4.
    for (const double x : {4.0, 2.0, 1.0, 0.8}) {
        linLoadProperty line;
        line.setX(x);
        line.setQy(1000.0);
        condition.LineLoads.push_back(line);
    }
    mResultsCond results;
    const FennicCode code = fennic::pushLoadGet(0, 0.0, 0.0, calc, wall, layers, condition, depths, results);

    // The classic locale keeps a decimal point and no digit grouping, as JSON needs; 17 digits let
    // each double be read back exactly.
    std::cout.imbue(std::locale::classic());
    std::cout.precision(17);
    // The code goes into the output, not the exit status, so the reader has to check it. H repeats
    // the layer height set above.
    std::cout << "{\"code\":" << code << ",\"H\":4.0,\"depths\":";
    probeList(std::cout, depths);
    std::cout << ",\"strips\":[";
    for (std::size_t i = 0; i < results.StripResults.size(); ++i) {
        const nLoadProperty& load = condition.StripLoads[i];
        std::cout << (i ? "," : "") << "{\"X\":" << load.getX() << ",\"Ext\":" << load.getExt()
                  << ",\"q\":1000.0,\"pressures\":";
        probeList(std::cout, results.StripResults[i].Pressures);
        std::cout << '}';
    }
    std::cout << "],\"lines\":[";
    for (std::size_t i = 0; i < results.LineResults.size(); ++i) {
        // The thrust points towards negative x, hence the sign change; with one layer, Layers[0]
        // holds all of it.
        std::cout << (i ? "," : "") << "{\"X\":" << condition.LineLoads[i].getX()
                  << ",\"Q\":1000.0,\"resultant\":" << -results.LineResults[i].Layers[0].Resultant[0] << '}';
    }
    std::cout << "]}\n";
    return 0;
}
