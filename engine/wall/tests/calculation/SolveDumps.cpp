/*
 * Builds fixed walls and slopes, calculates them and writes each outcome in a form that can be
 * compared later. dumpMain reads the options and hands over to one of three writers: dump and
 * dumpWet solve a complete wall and share writeRun, while dumpSlopes runs just the
 * global-stability search on inputs of its own. The writers serialise into a memory buffer while
 * the stream notes the kind of each value, collect a readable text beside it, and pass all three
 * to writeFiles at the end. nodeDistance is shared state and has to be set before benchmarkWall
 * builds a wall.
 */
#include "SolveDumps.h"

#include "engine/wall/checks/xSlopeStability.h"
#include "engine/wall/model/xStream.h"
#include "engine/wall/tests/WallTestFixtures.h"
#include "platform/kestrum/iStream.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace solve_dumps {

// Read by benchmarkWall at the moment a wall is built, so a change acts on later walls and not on
// existing ones. The slope cases do not read it.
double nodeDistance = 50; // mm

// The sand wall of the calculation tests, 20 m long, excavated 4 m in front: the soil
// outline has the excavation step at the wall. Combinations with soil weight factors 1.00 to
// 1.38 and the soil strength factor 1.25 from the eleventh on; the wall, hydraulic,
// displacement and global-stability checks in each.
xSolver benchmarkWall() {
    xSolver solver = walltest::sandWall(20000, 20);
    xPile_Sheetpiling& wall = walltest::wallOf(solver);
    wall.material.setUnitWeight(2.5e-5);
    wall.checkSettings.reinfSettings = walltest::rcSettings();
    wall.checkSettings.setHeadDispLim(1e6);
    wall.checkSettings.setJtsDispLim(1e6);
    xSheetpilingData& data = solver.data;
    data.calcSettings.setStepMolle(nodeDistance);
    xBoundSoilLayer& sand = data.soilLayers[0];
    // The ground is at -wallH for x < 0, the excavated side, and at 0 for x > 0, the retained
    // side. The outline is closed by repeating its first point.
    sand.polygons = {{{-30000, -walltest::wallH},
                      {0, -walltest::wallH},
                      {0, 0},
                      {30000, 0},
                      {30000, -30000},
                      {-30000, -30000},
                      {-30000, -walltest::wallH}}};
    sand.soil.setCohesion(0.005);
    sand.soil.setSaturatedUnitWeight(2e-5);
    xSlopeStabilitySettings& slope = data.calcSettings.slopeSettings;
    slope.setFormulation(1);
    slope.setWidthstripe(500);
    slope.setStepradius(1000);
    slope.centersGrid.origin = {-8000, 1000};
    slope.centersGrid.setStep(800);
    // 19 steps give 20 centres in each direction, because both ends of the grid count.
    slope.centersGrid.setXsteps(19);
    slope.centersGrid.setYsteps(19);
    // Builds the points from the origin, step and counts, so it comes after those settings and
    // before the loop that gives each point its radii.
    slope.centersGrid.buildCentersGrid();
    for (xGridPoint& p : slope.centersGrid.points) {
        // The lowest point of a circle is at the centre's y minus its radius, so these limits put
        // it between y = -6000 and y = -16500 whatever the centre. With the 1000 mm radius step
        // that is 11 radii: offsets 6000, 7000 and so on to 16000, as 17000 would pass the limit.
        p.setMinRadius(p.centre(1) + 6000);
        p.setMaxRadius(p.centre(1) + 16500);
    }
    int c = 0;
    for (xLoadComb& comb : data.loadCombs) {
        comb.actions[0].set("Permanente strutturali", true, 1.0, 1.0);
        // c is the index of the combination: 0 gives 1.00, 10 gives 1.20 and 19 gives 1.38.
        comb.actions[1].set("Permanenti geotecniche", true, 1.0 + 0.02 * c, 1.0 + 0.02 * c);
        if (c >= 10)
            for (GeoCombFactor& f : comb.geoFactors)
                f.resistanceFactor = 1.25;
        // Comes before the flags are set, so that the choices of the loop below are the ones that
        // stand.
        xLoadComb::initChecks(comb.checks);
        for (int t : {3, 5, 7, 8, 9})
            comb.checks[static_cast<pCheckTypes>(t)] = true;
        comb.ulsFactors[ULS_GLOBAL_STABILITY] = 1.1;
        ++c;
    }
    return solver;
}

// Each call builds a new wall, so repeated runs share no solver state, and the time of a whole run
// includes building the input.
Run runOnce() {
    xSolver solver = benchmarkWall();
    Run r;
    r.code = solver.solve(r.results, r.uls, r.sls, r.messages);
    return r;
}

// The benchmark wall with the water 2 m below the head behind it and at the excavation level
// in front, and an anchor 1 m below the head.
xSolver wetWall() {
    xSolver solver = benchmarkWall();
    xSheetpilingData& data = solver.data;
    data.waterTable.setIsDefined(true);
    data.waterTable.setLivelloMonte(-2000);
    // Levels are heights from the head, negative downwards, whereas the anchor's headDepth below
    // is a positive depth.
    data.waterTable.setLivelloValle(-walltest::wallH);
    xAnchor anchor;
    anchor.headDepth = 1000;
    // 15° in radians, about 0.2618.
    anchor.setAngleRad(15.0 * std::acos(-1.0) / 180.0);
    anchor.setFreeLength(8000);
    anchor.setcableDiam(40);
    anchor.setNumber(walltest::wallOf(solver).getNumPiles());
    anchor.material.setElasticityModulus(200000);
    data.anchors = {anchor};
    for (xLoadComb& comb : data.loadCombs)
        comb.actions[2].set("Spinta idrostatica", true, 1.0, 1.0);
    return solver;
}

namespace {

// The discrete outcomes of a global-stability design: per combination the critical circle
// (centre and radius, grid values) and the number of centres and slices it holds.
void writeOutcomes(xSlopeStabilityDesign& design, std::ostream& text) {
    text << "slope results " << design.results.size() << "\n";
    for (xSlopeStability& result : design.results) {
        const stabChekData& circle = result.getstabChekData();
        char line[200];
        // 17 significant digits are enough to read back exactly the same double, so equal text
        // means equal circles. The longest possible line is about 150 characters and fits the
        // buffer; a longer format needs a larger one, since snprintf would cut off the end and its
        // newline.
        std::snprintf(line, sizeof line, "  circle (%.17g, %.17g) R %.17g, %zu centres, %zu slices\n",
                      circle.xc, circle.yc, circle.radius, result.get_gridPointRes().size(),
                      result.getStripesMin().size());
        text << line;
    }
}

void writeMessages(const std::vector<xParaError>& messages, std::ostream& text) {
    text << "messages " << messages.size() << "\n";
    for (const xParaError& m : messages)
        text << "  " << m.getText() << "\n";
}

// The kinds of the values in the order written (outstream::setLayout), as runs of one kind:
// "d37" for 37 doubles in a row, runs separated by blanks, about 100 characters a line.
std::string layoutRuns(const std::string& kinds) {
    std::string text, line;
    for (std::size_t i = 0; i < kinds.size();) {
        // j starts at i, where the character equals itself, so each pass takes at least one
        // character and the loop ends. For example "dddi" becomes "d3 i1".
        std::size_t j = i;
        while (j < kinds.size() && kinds[j] == kinds[i])
            ++j;
        const std::string run = kinds[i] + std::to_string(j - i);
        // The 1 counts the blank before the run. A run is not split: when it does not fit, the
        // line is closed and the run opens the next one.
        if (!line.empty() && line.size() + 1 + run.size() > 100) {
            text += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + run;
        i = j;
    }
    if (!line.empty())
        text += line + "\n";
    return text;
}

// The dump (FILE), its outcomes (FILE.txt) and its layout (FILE.layout).
bool writeFiles(const std::string& bytes, const std::string& outcomes, const std::string& kinds,
                const char* path) {
    // Binary mode keeps line ends as they are written on every platform. A file that cannot be
    // opened leaves its stream in a failed state, which makes the result false.
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    std::ofstream text(std::string(path) + ".txt", std::ios::binary);
    text << outcomes;
    std::ofstream layout(std::string(path) + ".layout", std::ios::binary);
    layout << layoutRuns(kinds);
    return file.good() && text.good() && layout.good();
}

// A run of the wall: its code, results, ultimate and serviceability limit states and
// messages; the outcomes also printed.
int writeRun(Run& r, const char* path) {
    std::stringbuf buf;
    iOutStream out(&buf);
    outstream os(&out);
    std::string kinds;
    // Set before the first value is written, so that the layout and the dump start together. The
    // stream keeps filling kinds, which must outlive the writing.
    os.setLayout(&kinds);
    os << static_cast<int>(r.code);
    r.results.pub_write(os);
    r.uls.pub_write(os);
    r.sls.pub_write(os);
    // The count goes before the texts, so a reader knows how many strings follow.
    os << static_cast<int>(r.messages.size());
    for (const xParaError& m : r.messages)
        os << m.getText();
    std::ostringstream text;
    text << "code " << r.code << "\ncombinations " << r.results.combinations.size() << "\n";
    writeMessages(r.messages, text);
    writeOutcomes(r.uls.slope, text);
    // The two safety factors go to the console alone and are not part of the .txt file.
    std::cout << text.str() << "slope sf min " << r.uls.slope.getSfMin(nullptr) << ", wall sf min "
              << r.uls.structural.bendShearRes.computeSfMin() << "\n";
    // The exit status tells whether the files were written. A calculation that fails is still
    // dumped, with its code as the first value.
    return writeFiles(buf.str(), text.str(), kinds, path) ? 0 : 1;
}

int dump(const char* path) {
    Run r = runOnce();
    return writeRun(r, path);
}

int dumpWet(const char* path) {
    // runOnce builds the dry wall, so the solve is done here on the wet one.
    xSolver solver = wetWall();
    Run r;
    r.code = solver.solve(r.results, r.uls, r.sls, r.messages);
    return writeRun(r, path);
}

// The slope cases of the engine's search tests: a slope 1:1.5 (H 6 m, c 10 kPa, φ 25°), Taylor's
// purely cohesive slope at 75° (both methods), the 2:1 benchmark slope 10 m high, a grid reaching
// below the model, and the 4 m cut with water and 10 kPa behind the wall on the stratigraphy's
// default block; each searched by xSlopeStabilityDesign, its results and messages written.
int dumpSlopes(const char* path) {
    using Point = arma::Col<double>::fixed<2>;
    using Polygon = std::vector<Point>;
    const double pi = std::acos(-1.0);
    // The toe is at the origin and the crest at (L, H); the ground runs level at 0 to the left as
    // far as x0 and at H to the right as far as x1, above a flat base.
    auto slope = [](double L, double H, double x0, double x1, double base) {
        return Polygon{Point{x0, base}, Point{x1, base}, Point{x1, H}, Point{L, H},
                       Point{0, 0},     Point{x0, 0},    Point{x0, base}};
    };
    struct Case {
        Polygon outline;
        // Unit weights in N/mm³, cohesion in N/mm² and friction in radians: 1.9e-5 is 19 kN/m³,
        // 0.01 is 10 kPa and 0.4363 is 25°.
        double gamma, gammaSat, c, phi;
        int formulation;
        double x0, y0, step;
        int nx, ny;
        // rlo and rhi are added to the centre's y to give the radius limits. Both at 0 select
        // fixed limits instead, and a wet case ignores them.
        double rlo, rhi, stepR;
        bool wet = false;
    };
    // The horizontal run of a 5000 mm high face at 75°, about 1340 mm.
    const double taylorL = 5000 / std::tan(75.0 * pi / 180.0);
    const std::vector<Case> cases = {
        {slope(9000, 6000, -25000, 40000, -15000), 1.9e-5, 1.9e-5, 0.01, 0.4363, 1, -2000, 7000, 1500, 4, 3, -1000, 5000, 500},
        {slope(taylorL, 5000, -25000, 40000, -15000), 2e-5, 2e-5, 0.02, 0.0, 0, -2500, 5500, 500, 6, 6, -1500, 1500, 100},
        {slope(taylorL, 5000, -25000, 40000, -15000), 2e-5, 2e-5, 0.02, 0.0, 1, -2500, 5500, 500, 6, 6, -1500, 1500, 100},
        {slope(20000, 10000, -20000, 50000, -5000), 2e-5, 2e-5, 0.003, 19.6 * pi / 180, 1, -6000, 20000, 1000, 14, 14, -2000, 3000, 250},
        {slope(20000, 10000, -20000, 50000, -5000), 2e-5, 2e-5, 0.003, 19.6 * pi / 180, 1, -6000, -8000, 2000, 7, 14, 0, 0, 1000},
        {Polygon{Point{-50000, -60000}, Point{15000, -60000}, Point{15000, 0}, Point{0, 0}, Point{0, -4000},
                 Point{-50000, -4000}, Point{-50000, -60000}},
         1.8e-5, 2.0e-5, 0.0, 30.0 * pi / 180, 1, 0, 1000, 1000, 10, 10, 0, 0, 500, true},
    };
    // One buffer, layout and text collect all the cases, so their order in the table is the order
    // in the dump, and adding or moving a case changes the files.
    std::stringbuf buf;
    iOutStream out(&buf);
    outstream os(&out);
    std::string kinds;
    os.setLayout(&kinds);
    std::ostringstream text;
    int index = 0;
    for (const Case& k : cases) {
        xSheetpilingData data;
        osg::ref_ptr<xPile_Sheetpiling> wall = new xPile_Sheetpiling;
        wall->setSpacing(k.wet ? 800 : 1000);
        data.wall = wall;
        xBoundSoilLayer layer;
        layer.polygons = {k.outline};
        layer.soil.setUnitWeight(k.gamma);
        layer.soil.setSaturatedUnitWeight(k.gammaSat);
        layer.soil.setCohesion(k.c);
        layer.soil.set_InternalFriction(k.phi);
        data.soilLayers = {layer};
        xLoadComb comb;
        comb.setCombName("C");
        comb.checks[CHECK_GLOBAL_STABILITY] = true;
        comb.ulsFactors[ULS_GLOBAL_STABILITY] = 1.0;
        if (k.wet) {
            data.waterTable.setIsDefined(true);
            data.waterTable.setLivelloMonte(-3000);
            data.waterTable.setLivelloValle(-4000);
            xLoadCond surcharge;
            osg::ref_ptr<xUniformLoad> q = new xUniformLoad;
            q->setValue(0.01);
            surcharge.soilLoads.push_back(q);
            data.loadConds = {surcharge};
            // The first three entries are for the structural, geotechnical and water actions, as
            // the walls above set them, so the first load condition has index 3.
            comb.actions.resize(4);
            comb.actions[3].set("q", true, 1.0, 1.0);
        }
        data.loadCombs = {comb};
        xSlopeStabilitySettings& s = data.calcSettings.slopeSettings;
        s.setFormulation(k.formulation);
        s.setWidthstripe(k.wet ? 500 : 100.1);
        s.setStepradius(k.stepR);
        s.centersGrid.origin = Point{k.x0, k.y0};
        s.centersGrid.setStep(k.step);
        s.centersGrid.setXsteps(k.nx);
        s.centersGrid.setYsteps(k.ny);
        s.centersGrid.buildCentersGrid();
        for (xGridPoint& p : s.centersGrid.points) {
            if (k.wet) {
                // The smallest circle passes through the point 10 m below the origin, and the
                // largest reaches down to y = -60000, the base of the outline. The centre (0,
                // 1000) gets radii from 11000 to 61000.
                p.setMinRadius(std::hypot(p.centre(0), p.centre(1) + 10000));
                p.setMaxRadius(p.centre(1) + 60000);
            } else if (k.rlo == 0 && k.rhi == 0) {
                p.setMinRadius(3000);
                // This grid starts at y = -8000, so the absolute value keeps the upper limit at
                // 30000 or more: that centre gets 38000.
                p.setMaxRadius(std::fabs(p.centre(1)) + 30000);
            } else {
                // In the first case a centre at y = 7000 gets radii from 6000 to 12000, with
                // lowest points from y = 1000 down to -5000.
                p.setMinRadius(p.centre(1) + k.rlo);
                p.setMaxRadius(p.centre(1) + k.rhi);
            }
        }
        xSlopeStabilityDesign design;
        std::vector<xParaError> messages;
        const DastelErrorType code = design.check(data, messages);
        // Written whether or not the search succeeded; the loop then goes on to the next case.
        os << static_cast<int>(code);
        design.pub_write(os);
        os << static_cast<int>(messages.size());
        for (const xParaError& m : messages)
            os << m.getText();
        text << "case " << index << ": code " << code << "\n";
        writeMessages(messages, text);
        writeOutcomes(design, text);
        std::cout << "case " << index++ << ": code " << code << ", sf " << design.getSf() << ", "
                  << messages.size() << " messages\n";
    }
    return writeFiles(buf.str(), text.str(), kinds, path) ? 0 : 1;
}

} // namespace

int dumpMain(int& argc, char**& argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--nodes") == 0) {
        nodeDistance = std::atof(argv[2]);
        // Moves the program name next to the remaining arguments, so they look as if --nodes had
        // not been given: "prog --nodes 25 --dump f" becomes "prog --dump f" with argc 3. The
        // caller sees the change through the references, and the benchmark's own option parser
        // relies on it.
        argv[2] = argv[0];
        argc -= 2;
        argv += 2;
    }
    // Each dump option needs exactly one file name and nothing after it. Other arguments fall
    // through to -1 and are left to the caller.
    if (argc == 3 && std::strcmp(argv[1], "--dump") == 0)
        return dump(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--dump-wet") == 0)
        return dumpWet(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--dump-slopes") == 0)
        return dumpSlopes(argv[2]);
    return -1;
}

} // namespace solve_dumps
