// Writes, as JSON on standard output, slip circles cut by getStripes and what the slice methods
// make of them; check_slope_stability.py recomputes the reference values outside the solver:
//   - "weight" cases: the total piece weight of a circle, against γ times the area of the part of
//     the circle below the ground that shapely finds on a 10,000-gon of the circle;
//   - "bishop" cases: every slice's W, α, b, l, u, c and φ, against the simplified Bishop method
//     written out from its textbook formula in the script.

#include "engine/cantilever/stability/SlopeStability.h"
#include "engine/cantilever/tests/fixtures/SmallWall.h"

#include <cmath>
#include <iomanip>
#include <iostream>
#include <string>

namespace {

FennicPolyline probeRect(double x0, double y0, double x1, double y1) {
    return {FennicPoint{x0, y0}, FennicPoint{x1, y0}, FennicPoint{x1, y1}, FennicPoint{x0, y1},
            FennicPoint{x0, y0}};
}

void probePolygon(std::ostream& out, const FennicPolyline& poly) {
    out << '[';
    for (std::size_t i = 0; i < poly.size(); ++i) {
        out << (i ? "," : "") << '[' << poly[i][0] << ',' << poly[i][1] << ']';
    }
    out << ']';
}

mCombFramework probeUnitCombination() {
    mCombFramework c = fennic::fixtures::oneCombination();
    c.Conditions.clear();
    for (mLoadConditionCoeff* f : {&c.CoeffStructural, &c.CoeffGeotechnical}) {
        f->setFav(1.0);
        f->setUnFav(1.0);
    }
    c.setR3(1.0);
    return c;
}

// A ground block with its surface at y = 7 and a centre 8 above the origin: the sliding mass
// reaches above the ordinate R = 6.
// The slices' bases are chords of the arc, so their mass falls short of the circle's by about
// Σ l³/(12R): the tolerance grows with the slice width.
void probeWeightCase(std::ostream& out, const std::string& name, double width, double tolerance) {
    FennicData data;
    mBoundLayProperty block;
    block.Boundary = probeRect(-20.0, -10.0, 20.0, 7.0);
    block.Polygons = {block.Boundary};
    block.Soil = fennic::fixtures::backfillSoil();
    data.Layers = {block};
    data.Options.setWidthstripe(width);
    data.Options.CentersGrid.Centres = {FennicPoint{0.0, 8.0}};
    data.Options.CentersGrid.MinRadii = {6.0};
    data.Options.CentersGrid.MaxRadii = {6.0};
    const mCombFramework comb = probeUnitCombination();
    fennic::FennicSliceList slices;
    FennicPolyline cut;
    const FennicCode code = fennic::getStripes(0, 6.0, data, comb, slices, cut);
    double weight = 0.0;
    for (const fennic::FennicSlice& s : slices) {
        for (const mClipData& piece : s) {
            weight += piece.PieceWeight;
        }
    }
    out << "{\"name\":\"" << name << "\",\"code\":" << code << ",\"centre\":[0,8],\"radius\":6,\"ground\":";
    probePolygon(out, block.Boundary);
    out << ",\"gamma\":" << block.Soil.getGamma() << ",\"weight\":" << weight
        << ",\"tolerance\":" << tolerance << '}';
}

void probeBishopCase(std::ostream& out, const std::string& name, const FennicData& data, int centre, double R,
                     const mCombFramework& comb) {
    fennic::FennicSliceList slices;
    FennicPolyline cut;
    const FennicCode code = fennic::getStripes(centre, R, data, comb, slices, cut);
    double resisting = 0.0, driving = 0.0;
    int passes = 0;
    const double F = fennic::gsBishop(centre, R, 0, data, 0.0, comb, slices, resisting, driving, &passes);
    out << "{\"name\":\"" << name << "\",\"code\":" << code << ",\"F\":" << F << ",\"passes\":" << passes
        << ",\"L\":" << data.Wall.getL() << ",\"slices\":[";
    bool firstSlice = true;
    for (const fennic::FennicSlice& s : slices) {
        double W = 0.0;
        for (const mClipData& piece : s) {
            W += piece.PieceWeight; // the geotechnical factors of the combination are 1
        }
        const mClipData& first = s.front();
        out << (firstSlice ? "" : ",") << "{\"W\":" << W << ",\"alpha\":" << first.Alpha
            << ",\"width\":" << first.Width << ",\"l\":" << first.BaseLength
            << ",\"u\":" << first.PorePressure << ",\"c\":" << first.Cohesion << ",\"phi\":" << first.Phi
            << '}';
        firstSlice = false;
    }
    out << "]}";
}

} // namespace

int main() {
    std::cout << std::setprecision(17);
    std::cout << "{\"weight\":[";
    probeWeightCase(std::cout, "centre 8 above the origin, R 6, slices 0.1", 0.1, 1e-3);
    std::cout << ',';
    probeWeightCase(std::cout, "centre 8 above the origin, R 6, slices 0.5", 0.5, 1e-2);
    std::cout << "],\"bishop\":[";

    // The fixture wall: sand with a little cohesion behind the wall, gravel under it, the water
    // table 0.5 m below the toe, a circle through the wall and both soils (slices on both sides of
    // the centre's vertical).
    {
        FennicData data = fennic::fixtures::smallWallData();
        data.Layers[0].Soil.setC(500.0);
        data.setHasFalda(true);
        data.setZFalda(3.9);
        data.Options.setWidthstripe(0.25);
        probeBishopCase(std::cout, "fixture wall with water", data, 0, 6.0, probeUnitCombination());
    }
    std::cout << ',';
    // A 45° slope of 5 m with the centre above its toe: every slice has α ≥ 0.
    {
        FennicData data;
        mBoundLayProperty slope;
        slope.Boundary = {FennicPoint{-20.0, -10.0}, FennicPoint{20.0, -10.0}, FennicPoint{20.0, 5.0},
                          FennicPoint{5.0, 5.0},     FennicPoint{0.0, 0.0},    FennicPoint{-20.0, 0.0},
                          FennicPoint{-20.0, -10.0}};
        slope.Polygons = {slope.Boundary};
        slope.Soil = fennic::fixtures::backfillSoil();
        slope.Soil.setC(1500.0);
        data.Layers = {slope};
        data.Options.setWidthstripe(0.5);
        data.Options.CentersGrid.Centres = {FennicPoint{0.0, 8.0}};
        data.Options.CentersGrid.MinRadii = {7.0};
        data.Options.CentersGrid.MaxRadii = {7.0};
        probeBishopCase(std::cout, "slope with alpha >= 0", data, 0, 7.0, probeUnitCombination());
    }
    std::cout << "]}\n";
    return 0;
}
