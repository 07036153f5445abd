// The structural-check sections of the wall and of the capping beam, filled from engine results
// built in the test into the shipped section files and read back from the saved RTF (the RTF
// reader for the tables and their shading, unrtf for the text). The printed numbers are the
// stored ones times the factor of their column's unit, written beside each expectation.

#include "plugins/Tolvar/report/pReportCheckPlan.h"
#include "plugins/Tolvar/report/pReportDataBlocks.h"
#include "plugins/Tolvar/report/pReportStructuralChecks.h"
#include "plugins/tests/integration/report/TolvarReportChecksSupport.h"

#include "engine/wall/checks/xLimitStates.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace tolvar_report_structural_checks_test {

using namespace tolvar_test;

namespace {

using Writer = void (*)(pReportContext&, pCalculationGroup&);

class StructuralChecks : public ReportTest {
public:
    using ReportTest::context;
    xUltimateLimitStates& uls() { return calculation->getUlsCheckRes(); }

    // The shipped file (or a master) as the document, the writer run on it, the result read back.
    void write(const char* file, Writer writer) {
        load(file);
        writer(context, *calculation);
        written = text();
        tables = savedTables(dir.filePath("report.rtf").toStdString());
    }

    // The data rows of a table (the title row left out).
    std::vector<std::vector<std::string>> rows(std::size_t table) const {
        std::vector<std::vector<std::string>> cells = tableCells(tables.at(table));
        if (!cells.empty())
            cells.erase(cells.begin());
        return cells;
    }

    QString written;
    std::vector<ter::Table> tables;
};

struct Fresh : StructuralChecks {
    void TestBody() override {}
};

// A section check at z (mm) with the bending factor Mres / M and the shear factor VRd / Vd.
xSectionCheck point(double z, double N = 0.0, double M = 1e6, double Mres = 2e6, double Vd = 1000.0,
                    double VRd = 2000.0) {
    xSectionCheck p;
    p.z = z;
    p.flex.N = N;
    p.flex.M = M;
    p.flex.Mres = Mres;
    p.shear.setVd(Vd);
    p.shear.setVRds(VRd);
    p.shear.setVRdmax(2 * VRd);
    p.shear.setVRd(VRd);
    return p;
}

xBendShearCombResults combination(const char* name, std::vector<xSectionCheck> points) {
    xBendShearCombResults c;
    c.setCheckID(-1, 0, name);
    c.sectionChecks = std::move(points);
    return c;
}

// A rectangular layout at z: 4Ø20 at the corners, 3Ø16 upstream, 2Ø16 downstream, stirrups
// Ø10 at 200 mm with 2 legs.
osg::ref_ptr<xReinfRectSection> rectLayout(double z) {
    osg::ref_ptr<xReinfRectSection> r = new xReinfRectSection;
    r->z = z;
    r->vertex = xReinforcementBar(4, 20.0);
    r->monte = xReinforcementBar(3, 16.0);
    r->valle = xReinforcementBar(2, 16.0);
    r->setBracket(xBracket(10.0, 2, 200.0));
    return r;
}

const std::string Sign = "\xC3\x98"; // Ø

} // namespace

// The sampling of the wall's sections: the head, about every quarter of the excavation depth
// down to the excavation bottom, about every quarter of the embedded length, and the toe, for
// each combination anew; the name on the combination's first row.
TEST(StructuralCheckSampling, TheTablesListTheHeadTheQuartersAndTheToe) {
    struct Case {
        double depth, length, mesh; // m
        bool paired;                // two points per element, as the engine stores them: end, next start
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        // target steps of 250 x 8 = 2000 mm above the bottom and 250 x (16 - 8) = 2000 below
        {8, 16, 0.1, false, {"0.00", "2.00", "4.00", "6.00", "8.00", "10.00", "12.00", "14.00", "16.00"}},
        // 1000 mm above 4 m; the section at 4000 mm exactly steps by 250 x 5 = 1250: targets
        // 5250, 6500, 7750, 9000, met within the 100 mm gap by 5200, 6500, 7700 and the toe
        {4, 9, 0.1, false, {"0.00", "1.00", "2.00", "3.00", "4.00", "5.20", "6.50", "7.70", "9.00"}},
        {4, 9, 0.1, true, {"0.00", "1.00", "2.00", "3.00", "4.00", "5.20", "6.50", "7.70", "9.00"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.depth) + " " + std::to_string(test.length) +
                     (test.paired ? " paired" : ""));
        Fresh d;
        d.wall->set_pileslength(test.length);
        d.wall->set_depth(test.depth);
        std::vector<xSectionCheck> points;
        const int n = int(std::lround(test.length / test.mesh));
        for (int i = 0; i <= n; ++i) {
            const double z = i * test.mesh * 1000.0;
            points.push_back(point(z));
            if (test.paired && i > 0 && i < n)
                points.push_back(point(z));
        }
        for (const char* name : {"SLU 1", "SLU 2"})
            d.uls().structural.bendShearRes.combResults.push_back(combination(name, points));
        d.write("VerificheSTR_Paratia.rtf", tolvar::writeWallStructuralCheck);
        ASSERT_EQ(d.tables.size(), 2u);
        for (std::size_t table : {0u, 1u}) {
            const auto rows = d.rows(table);
            ASSERT_EQ(rows.size(), 2 * test.listed.size()) << "table " << table;
            for (std::size_t r = 0; r < rows.size(); ++r) {
                const std::size_t k = r % test.listed.size();
                EXPECT_EQ(rows[r][1], test.listed[k]) << "table " << table << " row " << r;
                EXPECT_EQ(rows[r][0], k ? "" : (r ? "SLU 2" : "SLU 1")) << "table " << table << " row " << r;
            }
        }
    }
}

// One section per combination; the factor text and the verdict against 1.0 with the unrounded
// factor, a failed verdict in a red cell.
TEST(StructuralCheckFactors, AboveTenPrintsAsSuchAndTheVerdictUsesTheUnroundedFactor) {
    struct Case {
        const char* what;
        bool shear;
        double factor;
        const char* text;
        const char* verdict;
        bool red;
    };
    const Case cases[] = {
        {"bending 10.00", false, 10.0, "10.00", "Sodd.", false},
        {"bending 10.01", false, 10.01, "> 10", "Sodd.", false},
        {"bending 0.999", false, 0.999, "1.00", "Non sodd.", true},
        {"shear 0.95", true, 0.95, "0.95", "Non sodd.", true},
        {"shear 1.00", true, 1.0, "1.00", "Sodd.", false},
    };
    Fresh d;
    for (const Case& test : cases) {
        // the other check of the section at a factor of 2
        const double M = 1e7, Vd = 1e4;
        const double Mres = test.shear ? 2 * M : test.factor * M;
        const double VRd = test.shear ? test.factor * Vd : 2 * Vd;
        d.uls().structural.bendShearRes.combResults.push_back(
            combination(test.what, {point(0.0, 0.0, M, Mres, Vd, VRd)}));
    }
    d.write("VerificheSTR_Paratia.rtf", tolvar::writeWallStructuralCheck);
    ASSERT_EQ(d.tables.size(), 2u);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& test = cases[i];
        SCOPED_TRACE(test.what);
        const ter::Table& checked = d.tables[test.shear ? 1 : 0];
        const ter::Table& other = d.tables[test.shear ? 0 : 1];
        ASSERT_GT(checked.rows.size(), i + 1);
        const ter::Row& row = checked.rows[i + 1];
        const std::size_t last = row.cells.size() - 1;
        EXPECT_EQ(cellText(row, 0), test.what);
        EXPECT_EQ(cellText(row, last - 1), test.text);
        EXPECT_EQ(cellText(row, last), test.verdict);
        EXPECT_EQ(lastCellRed(row), test.red);
        const ter::Row& otherRow = other.rows[i + 1];
        EXPECT_EQ(cellText(otherRow, otherRow.cells.size() - 2), "2.00");
        EXPECT_EQ(cellText(otherRow, otherRow.cells.size() - 1), "Sodd.");
        EXPECT_FALSE(lastCellRed(otherRow));
    }
}

// Every column of both tables at a section with a layout and at one without.
TEST(StructuralCheckLayouts, TheBarsFoundAtTheSectionOrErroreNoArm) {
    Fresh d;
    d.wall->set_depth(4.0);
    d.wall->set_pileslength(12.0);
    // N 12345 N x 0.1 = 1234.50 daN; M 5.12e7 N·mm x 0.0001 = 5120.00 daN·m; Mres 1.024e8 N·mm
    // = 10240.00 daN·m (factor 2.00); Vd 38400 N = 3840.00 daN, VRds 9600.00, VRdmax 19200.00,
    // VRd 9600.00 daN (factor 2.50).
    d.uls().structural.bendShearRes.combResults.push_back(
        combination("SLU", {point(0.0, 12345.0, 5.12e7, 1.024e8, 38400.0, 96000.0),
                            point(12000.0, 12345.0, -5.12e7, 1.024e8, -38400.0, 96000.0)}));
    // The layout of the head only; the toe's is 12 mm off, beyond the abscissa tolerance.
    d.uls().structural.checkReinf.sections = {rectLayout(0.0), rectLayout(11988.0)};
    d.circular->set_copriFerroCalcolo(4.5);
    d.write("VerificheSTR_Paratia.rtf", tolvar::writeWallStructuralCheck);
    ASSERT_EQ(d.tables.size(), 2u);
    using Cells = std::vector<std::vector<std::string>>;
    EXPECT_EQ(d.rows(0),
              (Cells{{"SLU", "0.00", "1234.50", "5120.00", "1234.50", "10240.00",
                      "2" + Sign + "20+3" + Sign + "16", "2" + Sign + "20+2" + Sign + "16", "2.00", "Sodd."},
                     {"", "12.00", "1234.50", "-5120.00", "1234.50", "10240.00", "Errore no arm.", "", "2.00",
                      "Sodd."}}));
    // The stirrups: one set, Ø10, spacing 200 mm x 0.1 = 20 cm, 2 legs.
    EXPECT_EQ(d.rows(1),
              (Cells{{"SLU", "0.00", "3840.00", "9600.00", "19200.00", "9600.00", "1" + Sign + "10/20/2",
                      "2.50", "Sodd."},
                     {"", "12.00", "-3840.00", "9600.00", "19200.00", "9600.00", "", "2.50", "Sodd."}}));
    // The section and the piles' calculation cover of the criterion.
    EXPECT_TRUE(d.written.contains("Sezione dei pali: circolare (diametro = 60.00 cm)"))
        << d.written.toStdString();
    EXPECT_TRUE(d.written.contains("Copriferro di calcolo: 4.50 cm")) << d.written.toStdString();
    for (const char* marker : {"sez_str", "copr_str", "tababstr", "tabshstr"})
        EXPECT_FALSE(hasWholeWord(d.written, marker)) << marker;
}

// The stops of the wall writer: what was filled before stays, the rest of its markers too.
TEST(StructuralCheckStops, WithoutWallSectionOrCheckCriterionTheWallWriterStops) {
    struct Case {
        const char* what;
        std::function<void(Fresh&)> spoil;
        std::vector<const char*> left;
    };
    const Case cases[] = {
        {"no wall",
         [](Fresh& d) { d.wall->getParent(0)->removeChild(d.wall); },
         {"sez_str", "copr_str", "tababstr", "tabshstr"}},
        {"no section link",
         [](Fresh& d) { d.wall->set_pilesection(mSectionObserver()); },
         {"sez_str", "copr_str", "tababstr", "tabshstr"}},
        {"a criterion of another class",
         [](Fresh& d) {
             d.wall->set_criterion(pCriterionObserver(d.add<mCriterionGroup>(d.criteria, "generic")));
         },
         {"copr_str", "tababstr", "tabshstr"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Fresh d;
        d.uls().structural.bendShearRes.combResults.push_back(combination("SLU", {point(0.0)}));
        test.spoil(d);
        d.write("VerificheSTR_Paratia.rtf", tolvar::writeWallStructuralCheck);
        for (const char* marker : {"sez_str", "copr_str", "tababstr", "tabshstr"}) {
            const bool left = std::find_if(test.left.begin(), test.left.end(), [&](const char* m) {
                                  return std::string(m) == marker;
                              }) != test.left.end();
            EXPECT_EQ(hasWholeWord(d.written, marker), left) << marker;
        }
    }
}

// The beam: every section of every combination, "--" for the position, the beam's single layout.
TEST(StructuralCheckBeam, EverySectionIsListedWithTheBeamsLayout) {
    struct Case {
        const char* what;
        bool layout;
        std::vector<std::string> bars; // the two bar columns of every row
        std::string stirrups;
    };
    const Case cases[] = {
        {"no layout", false, {"Errore no arm.", ""}, ""},
        {"a rectangular layout",
         true,
         {"2" + Sign + "20+3" + Sign + "16", "2" + Sign + "20+2" + Sign + "16"},
         "1" + Sign + "10/20/2"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Fresh d;
        TraveResults& beam = d.uls().trave;
        beam.checkDone = true;
        beam.Btrave = 600.0;
        beam.Htrave = 800.0;
        if (test.layout)
            beam.checkReinf = rectLayout(0.0);
        beam.results.combResults = {combination("SLU 1", {point(800.0), point(1600.0)}),
                                    combination("SLU 2", {point(800.0)})};
        d.write("VerificheSTR_TravePar.rtf", tolvar::writeBeamStructuralCheck);
        ASSERT_EQ(d.tables.size(), 2u);
        const auto bending = d.rows(0), shear = d.rows(1);
        ASSERT_EQ(bending.size(), 3u);
        ASSERT_EQ(shear.size(), 3u);
        const char* names[] = {"SLU 1", "", "SLU 2"};
        for (std::size_t r = 0; r < 3; ++r) {
            EXPECT_EQ(bending[r][0], names[r]);
            EXPECT_EQ(shear[r][0], names[r]);
            EXPECT_EQ(bending[r][1], "--");
            EXPECT_EQ(shear[r][1], "--");
            EXPECT_EQ(bending[r][6], test.bars[0]);
            EXPECT_EQ(bending[r][7], test.bars[1]);
            EXPECT_EQ(shear[r][6], test.stirrups);
        }
    }
}

// The beam's section, cover and model part; nothing at all when its check did not run.
TEST(StructuralCheckBeam, TheBeamSectionTheCoverAndTheModelWithTheTheoryFlag) {
    for (const bool theory : {true, false}) {
        SCOPED_TRACE(theory ? "theory" : "no theory");
        Fresh d;
        d.context.checkTheory = theory;
        d.circular->set_copriFerroCalcolo_trave(3.5);
        d.uls().trave.checkDone = true;
        d.uls().trave.results.combResults = {combination("SLU", {point(800.0)})};
        const int sectionsBefore = d.sections->getObjects()->getNumChildren();
        const int geometricsBefore = d.layer->getObjects()->getNumChildren();
        d.write("VerificheSTR_TravePar.rtf", tolvar::writeBeamStructuralCheck);
        // The wall's capping beam of 0.6 by 0.8 m, described as a rectangle, in no layer.
        EXPECT_TRUE(d.written.contains("Sezione della trave: rettangolare (b = 60.00 cm, h = 80.00 cm)"))
            << d.written.toStdString();
        EXPECT_EQ(int(d.sections->getObjects()->getNumChildren()), sectionsBefore);
        EXPECT_EQ(int(d.layer->getObjects()->getNumChildren()), geometricsBefore);
        EXPECT_TRUE(d.written.contains("Copriferro di calcolo: 3.50 cm"));
        EXPECT_EQ(d.written.contains("Modello di calcolo della trave di coronamento"), theory);
        EXPECT_FALSE(hasWholeWord(d.written, "Modello_trave"));
    }

    Fresh d;
    d.uls().trave.checkDone = false;
    d.uls().trave.results.combResults = {combination("SLU", {point(800.0)})};
    d.write("VerificheSTR_TravePar.rtf", tolvar::writeBeamStructuralCheck);
    for (const char* marker : {"Modello_trave", "sez_str", "copr_str", "tababstr", "tabshstr"})
        EXPECT_TRUE(hasWholeWord(d.written, marker)) << marker;
    // The stored results are not rechecked either.
    EXPECT_DOUBLE_EQ(d.uls().trave.results.combResults[0].sectionChecks[0].flex.Mres, 2e6);
}

TEST(StructuralCheckBeam, TheBeamSectionIsARectangleOfTheGivenSizeOwnedByTheCaller) {
    auto d = ReportDocument::make();
    const osg::ref_ptr<mSectionGroup> section = tolvar::makeBeamSection(0.6, 0.8);
    ASSERT_TRUE(section.valid());
    EXPECT_STREQ(section->getClassName(), "mRectangularSectionGroup");
    EXPECT_EQ(tolvar::describeSection(section.get()), "rettangolare (b = 60.00 cm, h = 80.00 cm)");
    EXPECT_EQ(section->referenceCount(), 1);
    EXPECT_EQ(section->getNumParents(), 0u);
}

// When the wall's writer stops before its markers, the beam's writer fills them: the markers
// are found from the document's start, so the order of the sections is the order of the fills.
TEST(StructuralCheckOrder, AWallWriterThatStopsEarlyLeavesItsMarkersToTheBeamWriter) {
    Fresh d;
    d.wall->set_pilesection(mSectionObserver());
    d.uls().structural.bendShearRes.combResults = {combination("parete", {point(0.0)})};
    d.uls().trave.checkDone = true;
    d.uls().trave.results.combResults = {combination("trave", {point(800.0)})};
    d.write("VerificheULS.rtf", tolvar::writeUlsChecks);
    EXPECT_TRUE(inOrder(d.written,
                        {"Verifica strutturale della paratia", "Sezione dei pali: rettangolare",
                         "Verifica strutturale della trave di coronamento", "Sezione della trave: sez_str"}));
    // The beam's rows stand in the wall's tables; the beam's tables keep their markers.
    ASSERT_GE(d.tables.size(), 4u);
    EXPECT_EQ(cellText(d.tables[0].rows.at(1), 0), "trave");
    EXPECT_EQ(cellText(d.tables[2].rows.at(1), 0), "tababstr");
}

} // namespace tolvar_report_structural_checks_test
