// Writes, as JSON on standard output, the box, the regions and the homogeneous soil that
// omogSoilBox finds for a few cases; check_homogeneous_soil.py recomputes the weighted means
// from the same polygons with shapely.

#include "engine/cantilever/geotechnics/SoilLayers.h"
#include "engine/cantilever/tests/fixtures/LayeredWall.h"

#include <cmath>
#include <iostream>
#include <locale>
#include <string>
#include <vector>

namespace {

struct ProbeCase {
    std::string name;
    FennicPolyline box;
    std::vector<mBoundLayProperty> regions;
};

FennicPolyline probeRect(double x0, double y0, double x1, double y1) {
    return {FennicPoint{x0, y0}, FennicPoint{x1, y0}, FennicPoint{x1, y1}, FennicPoint{x0, y1},
            FennicPoint{x0, y0}};
}

void probeWritePolygon(std::ostream& out, const FennicPolyline& poly) {
    out << '[';
    for (std::size_t i = 0; i < poly.size(); ++i) {
        out << (i ? "," : "") << '[' << poly[i][0] << ',' << poly[i][1] << ']';
    }
    out << ']';
}

void probeWriteSoil(std::ostream& out, const mSoilProperty& s) {
    out << "{\"Fi\":" << s.getFi() << ",\"C\":" << s.getC() << ",\"Gamma\":" << s.getGamma()
        << ",\"GammaSat\":" << s.getGammaSat() << ",\"Poisson\":" << s.getPoisson() << ",\"E\":" << s.getE()
        << ",\"Eed\":" << s.getEed() << ",\"G\":" << s.getG() << '}';
}

} // namespace

int main() {
    const double deg = std::acos(-1.0) / 180.0;
    std::vector<ProbeCase> cases;

    // Two regions of areas 1 and 3 with φ 20° and 30° inside the box.
    ProbeCase two{"two rectangles", probeRect(-1, -1, 5, 2), std::vector<mBoundLayProperty>(2)};
    two.regions[0].Boundary = probeRect(0, 0, 1, 1);
    two.regions[1].Boundary = probeRect(1, 0, 4, 1);
    two.regions[0].Soil = fennic::fixtures::layeredSandSoil();
    two.regions[1].Soil = fennic::fixtures::layeredSiltSoil();
    two.regions[0].Soil.setFi(20.0 * deg);
    two.regions[1].Soil.setFi(30.0 * deg);
    cases.push_back(two);

    // A slanted quadrilateral across the sand, the silt with the heel notch, and the gravel of the
    // layered fixture wall.
    ProbeCase fixture{"layered wall",
                      {FennicPoint{1.5, -1.0}, FennicPoint{6.0, -0.5}, FennicPoint{5.0, 3.0},
                       FennicPoint{2.0, 2.6}, FennicPoint{1.5, -1.0}},
                      fennic::fixtures::layeredWallData().Layers};
    cases.push_back(fixture);

    std::cout.imbue(std::locale::classic());
    std::cout.precision(17);
    std::cout << "{\"cases\":[";
    for (std::size_t k = 0; k < cases.size(); ++k) {
        ProbeCase& c = cases[k];
        mSoilProperty result;
        const FennicCode code = fennic::omogSoilBox(c.box, c.regions, result);
        std::cout << (k ? "," : "") << "{\"name\":\"" << c.name << "\",\"code\":" << code << ",\"box\":";
        probeWritePolygon(std::cout, c.box);
        std::cout << ",\"regions\":[";
        for (std::size_t i = 0; i < c.regions.size(); ++i) {
            std::cout << (i ? "," : "") << "{\"boundary\":";
            probeWritePolygon(std::cout, c.regions[i].Boundary);
            std::cout << ",\"soil\":";
            probeWriteSoil(std::cout, c.regions[i].Soil);
            std::cout << '}';
        }
        std::cout << "],\"result\":";
        probeWriteSoil(std::cout, result);
        std::cout << '}';
    }
    std::cout << "]}\n";
    return 0;
}
