// The geotechnical and hydraulic check sections filled from results chosen in the test, in the
// shipped section files, and read back from the saved RTF (unrtf for the text, the RTF reader
// for the tables and their cell shading). Every printed value is the stored one times the
// factor of its column's unit; the reference is written beside each expected text.

#include "plugins/tests/integration/report/TolvarReportChecksSupport.h"

#include "engine/wall/checks/xLimitStates.h"

#include <functional>
#include <numbers>

namespace tolvar_report_check_sections_test {

using namespace tolvar_test;

namespace {

using Writer = void (*)(pReportContext&, pCalculationGroup&);

// Drives one section writer at a time on results chosen by the test. The using declarations make
// context and dir public, because the case lambdas and the plain TEST bodies work on a Fresh
// object from outside the class.
class CheckSections : public ReportTest {
public:
    using ReportTest::context;
    using ReportTest::dir;
    // Returned by reference: tests push records straight into the calculation's own results, and
    // must do so before write() runs the writer on them.
    xUltimateLimitStates& uls() { return calculation->getUlsCheckRes(); }

    // The shipped section file as the document, the writer run on it, the text read back.
    QString write(const char* file, Writer writer) {
        // The order matters: the section file has to be loaded before the writer looks for its
        // markers, and savedTables reads report.rtf from the disk, so it comes after text().
        load(file);
        writer(context, *calculation);
        written = text();
        tables = savedTables(dir.filePath("report.rtf").toStdString());
        return written;
    }

    // An anchor of the wall with a tendon material and a criterion, under the given id.
    pAnchorGroup* anchor(std::int32_t id) {
        // The material and the criterion are made on the first call and shared by the later
        // anchors of the same fixture; a null amat stands for both not being there yet.
        if (!amat) {
            amat = add<pAnchorMaterialGroup>(materials, "trefoli");
            acrit = add<pAnchorCriterionGroup>(criteria, "tiranti");
        }
        // The ref_ptr is local, so the raw pointer returned stays valid just as long as the scene
        // holds the anchor. A test that removes the anchor from its parent must not use the
        // pointer afterwards.
        osg::ref_ptr<pAnchorGroup> a = new pAnchorGroup;
        a->setUniqueId(id);
        a->set_amat(pAnchorMaterialObserver(amat));
        a->set_acrit(pAnchorCriterionObserver(acrit));
        layer->addChildObject(wall, a.get(), true);
        return a.get();
    }

    QString written;
    // The tables of the last write() in document order, title row included, so row 1 is the first
    // row of data.
    std::vector<ter::Table> tables;
    pAnchorMaterialGroup* amat = nullptr;
    pAnchorCriterionGroup* acrit = nullptr;
};

// An empty TestBody makes the fixture a concrete class, so a test can create one as a local object
// for each case and start with empty results. GoogleTest does not call SetUp on such an object:
// what a case needs must come from the constructors.
struct Fresh : CheckSections {
    void TestBody() override {}
};

// Makes a default record of any result type that has setCheckID and gives it the combination name
// that the printed row shows. Fields the caller does not set keep the record's defaults.
template <class Record> Record named(const char* combination, int index = 0) {
    Record r;
    r.setCheckID(-1, index, combination);
    return r;
}

// A slice in the engine's millimetres, with x at the middle of its base: x 5000 and width 1000
// print the bounds 4.50 and 5.50. The other fields keep their defaults, and the slice label case
// relies on them: a slice not marked as submerged prints "no", and its volume and forces print
// 0.00.
xClipData slice(double x, double width) {
    xClipData s;
    s.basePoint(0) = x;
    s.basePoint(1) = -3000.0;
    s.width = width;
    return s;
}

// A slope result of one combination whose critical circle has the given strips.
xSlopeStability slopeResult(const char* combination, int index, std::vector<std::vector<xClipData>> strips,
                            double sf = 1.5) {
    // The outer vector holds the strips, the inner ones their slices, and an empty inner vector is
    // a strip without slices. The safety factor is stored apart from the moments: 3e9 / 2e9 agrees
    // with the default 1.5, but a caller may pass another factor and the moments stay as they are.
    xSlopeStability r;
    r.setCheckID(-1, index, combination);
    r.getstabChekData().xc = -2000.0;
    r.getstabChekData().yc = 1000.0;
    r.getstabChekData().radius = 12500.0;
    r.getstabChekData().Mstab = 3e9;
    r.getstabChekData().Mdestab = 2e9;
    r.getstabChekData().sf = sf;
    r.getStripesMin() = std::move(strips);
    return r;
}

} // namespace

// Stored value -> printed text, one case per column that scales, with its reference; the
// verdict and its colour on the row.
TEST(CheckSectionValues, EachColumnIsTheStoredValueTimesTheFactorOfItsUnit) {
    // One printed row to look for: fill stores the results, writer prints them into file, and red
    // tells whether the last cell of the row is shaded as a failed verdict.
    struct Case {
        const char* what;
        const char* file;
        Writer writer;
        std::function<void(Fresh&)> fill;
        std::vector<std::string> row; // the whole printed row
        bool red;
    };
    const Case cases[] = {
        {"pile: tip stress 12.3 N/mm² x 10 daN/cm², base resistance 1500 N x 0.1 daN, Nc before Nq",
         "VerGeoCaricoLimitePali.rtf",
         tolvar::writePileBearingCheck,
         [](Fresh& d) {
             // No safety factor is set on this record, so the 3.00 in the row has to come from Rd
             // / Fd. Nq is set before Nc while the row expects Nc first, so exchanged columns
             // would show.
             auto r = named<xBearCapacityPile>("SLU 1");
             r.setDepthStress(12.3);
             r.setNq(18.4);
             r.setNc(30.1);
             r.setPlim(1500.0);
             r.setSlim(2500.0);
             r.setFd(1000.0);
             r.setRd(3000.0); // SF = 3000 / 1000
             d.uls().pile.combList.push_back(r);
         },
         {"SLU 1", "123.00", "30.10", "18.40", "150.00", "250.00", "100.00", "300.00", "3.00", "Sodd."},
         false},
        {"structural anchor: cable 0.0152 m x 1000 mm, forces x 0.1 daN",
         "VerificheStrAncoraggi.rtf",
         tolvar::writeStrAnchorCheck,
         [](Fresh& d) {
             pAnchorGroup* a = d.anchor(1000015);
             a->set_cableDiam(0.0152);
             xStrAnchorResults group;
             auto r = named<xStrAnchorCombRes>("SLU 1");
             // The result knows its anchor by id alone. The row does not print that id but the
             // anchor's place on the wall, here 1.
             r.setIdObj(a->getUniqueId());
             r.setFd(52000.0);
             r.setRd(26000.0);
             r.setSf(0.5);
             group.combList.push_back(r);
             d.uls().structAnchor.anchorList.push_back(group);
         },
         {"1", "SLU 1", "5200.00", "2600.00", "0.50", "Non sodd."},
         true},
        {"rigid body: level -4500 mm x -0.001 m depth, forces and moments as magnitudes x 0.1 daN and x 0.0001 "
         "daN·m, verdict on the smaller factor",
         "VerificheAttoMotoRigido.rtf",
         tolvar::writeRigidBodyCheck,
         [](Fresh& d) {
             // One factor passes and the other fails: 2000 / 1000 = 2.00 for the forces and 0.9e6
             // / 1e6 = 0.90 for the moments. A verdict taken from the forces alone would wrongly
             // read "Sodd.".
             auto r = named<rigidBodyMotionCheck>("SLU 1");
             r.zRot = -4500.0;
             r.forceAct = -1000.0; // towards the excavation, printed as its magnitude
             r.forceRes = 2000.0;  // SF_T = 2.0
             r.momentAct = -1e6;
             r.momentRes = 0.9e6; // SF_R = 0.9
             d.uls().rigidBody.records.push_back(r);
         },
         {"SLU 1", "4.50", "100.00", "200.00", "100.00", "90.00", "2.00", "0.90", "Non sodd."},
         true},
        {"piping: i_E = 3 / 6, SF = (1.0 / 1.0) / 0.5",
         "verificasifonamento.rtf",
         tolvar::writePipingCheck,
         [](Fresh& d) {
             // The exit gradient is not stored but comes from headLoss / pathLength = 3 / 6 =
             // 0.50, so the path length must not be zero. The factor is then 1.0 / 1.0 / 0.50 =
             // 2.00.
             auto r = named<verificaSifonamento>("SLU 1");
             r.headLoss = 3.0;
             r.pathLength = 6.0;
             r.iCrit = 1.0;
             r.gammaR = 1.0;
             d.uls().hydraulic.pipingChecks.push_back(r);
         },
         {"SLU 1", "0.50", "1.00", "1.00", "2.00", "Sodd."},
         false},
        {"uplift: actions x 100 daN/m, SF = (0.9 · 57) / (1.1 · 50) = 0.933",
         "verificasollevamento.rtf",
         tolvar::writeUpliftCheck,
         [](Fresh& d) {
             // The partial factors decide the verdict: 57 / 50 = 1.14 would pass without them,
             // while 51.3 / 55 = 0.93 fails.
             auto r = named<verificaSollevamento>("SLU 1");
             r.upliftForce = 50.0;
             r.prismWeight = 57.0;
             r.gammaDst = 1.1;
             r.gammaStb = 0.9;
             d.uls().hydraulic.upliftChecks.push_back(r);
         },
         {"SLU 1", "5000.00", "5700.00", "1.10", "0.90", "0.93", "Non sodd."},
         true},
        {"uplift: a destabilising action of 1.5 N/mm prints 150.00 daN/m",
         "verificasollevamento.rtf",
         tolvar::writeUpliftCheck,
         [](Fresh& d) {
             // A fractional action shows that scaling comes before rounding: 1.5 x 100 gives
             // 150.00, where a value rounded to a whole number first would give 100.00 or 200.00.
             auto r = named<verificaSollevamento>("SLU 2");
             r.upliftForce = 1.5;
             r.prismWeight = 3.0;
             r.gammaDst = 1.0;
             r.gammaStb = 1.0; // SF = 3 / 1.5
             d.uls().hydraulic.upliftChecks.push_back(r);
         },
         {"SLU 2", "150.00", "300.00", "1.00", "1.00", "2.00", "Sodd."},
         false},
        {"global stability: centre and radius x 0.001 m, moments x 0.0001 daN·m, 0.999 prints 1.00 and fails",
         "VerificheStabGlobale.rtf",
         tolvar::writeGlobalStabilityCheck,
         [](Fresh& d) {
             // The verdict compares the stored factor and not the printed text: 0.999 rounds to
             // 1.00 in the cell and is still below 1.0, so the row is red.
             d.uls().slope.results.push_back(slopeResult("SLU 1", 0, {{slice(5000.0, 1000.0)}}, 0.999));
         },
         {"SLU 1", "-2.00", "1.00", "12.50", "300000.00", "200000.00", "1.00", "Non sodd."},
         true},
        {"global stability, strip: x 5000, width 1000 give (x ∓ w/2) · 0.001 and w · 0.001; π/6 prints "
         "30.00; "
         "cohesion and pore pressure x 10 daN/cm²",
         "VerificheStabGlobale.rtf",
         tolvar::writeGlobalStabilityCheck,
         [](Fresh& d) {
             // The angles are stored in radians and printed in degrees. Cohesion and pore pressure
             // get different values, 0.012 and 0.025, so that exchanged columns would not match
             // 0.12 and 0.25.
             xClipData s = slice(5000.0, 1000.0);
             s.alpha = std::numbers::pi / 6;
             s.phi = std::numbers::pi / 4;
             s.cohesion = 0.012;
             s.porePressure = 0.025;
             d.uls().slope.results.push_back(slopeResult("SLU 1", 0, {{s}}));
         },
         {"1", "4.50", "5.50", "1.00", "30.00", "45.00", "0.12", "0.25"},
         false},
        {"global stability, slice: barycentre x 0.001 m, volume 2.5e9 mm³ x 1e-9 m³, forces x 0.1 daN",
         "VerificheStabGlobale.rtf",
         tolvar::writeGlobalStabilityCheck,
         [](Fresh& d) {
             // The barycentre is set away from the base point (5100 against 5000, -2400 against
             // -3000), so the row matches only if the barycentre is printed. The seismic force and
             // the weight differ by a factor of ten to tell their columns apart.
             xClipData s = slice(5000.0, 1000.0);
             s.barycentre(0) = 5100.0;
             s.barycentre(1) = -2400.0;
             s.volume = 2.5e9;
             s.seismicForce = 4500.0;
             s.reducedWeight = 45000.0;
             s.submerged = true;
             d.uls().slope.results.push_back(slopeResult("SLU 1", 0, {{s}}));
         },
         {"1 - 1", "si", "5.10", "-2.40", "2.50", "450.00", "4500.00"},
         false},
        {"global stability, slice label: the third slice of strip 2 reads 2 - 3",
         "VerificheStabGlobale.rtf",
         tolvar::writeGlobalStabilityCheck,
         [](Fresh& d) {
             // The three slices start out equal and only the last gets a barycentre, so the
             // expected row can match no other slice. The label counts from 1: index 2 of the
             // second strip reads 2 - 3.
             std::vector<xClipData> second(3, slice(1500.0, 1000.0));
             second[2].barycentre(0) = 1450.0;
             second[2].barycentre(1) = -500.0;
             d.uls().slope.results.push_back(slopeResult("SLU 1", 0, {{slice(500.0, 1000.0)}, second}));
         },
         {"2 - 3", "no", "1.45", "-0.50", "0.00", "0.00", "0.00"},
         false},
    };
    // The assertion on the row ends the whole test when it fails, so the null row is not read
    // below and the cases after it do not run; the trace names the case that failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh d;
        // Without the theory files the document holds just the section and what its writer fills
        // in.
        d.context.checkTheory = false;
        c.fill(d);
        d.write(c.file, c.writer);
        const ter::Row* row = findRow(d.tables, c.row);
        ASSERT_NE(row, nullptr) << d.written.toStdString();
        // Strip and slice rows carry no verdict, so their cases expect a last cell that is not
        // red.
        EXPECT_EQ(lastCellRed(*row), c.red);
    }
}

// The two tables follow different orders: the anchors by ascending id, the results as the engine
// stored them. What ties them together is the first column, the anchor's place on the wall, so the
// same number stands in different positions in the two tables.
TEST_F(CheckSections, AnchorsAreListedByIdAndTheirResultsInTheEnginesGroupOrder) {
    // The anchor of id ...7 stands first on the wall, that of id ...3 second.
    pAnchorGroup* seven = anchor(1000007);
    // The order of these calls sets the place on the wall: anchor 7 becomes number 1 and anchor 3
    // number 2, against the order of their ids.
    pAnchorGroup* three = anchor(1000003);
    // Each property differs between the two anchors, so a row filled from the wrong one cannot
    // match. Lengths in metres, angles in degrees and the prestress are expected unscaled.
    seven->set_bulbDiam(0.2);
    seven->set_dist_wall_top(1.0);
    seven->set_angleDeg(15.0);
    seven->set_freelength(6.0);
    seven->set_bulblength(8.0);
    seven->set_number(2);
    seven->set_prestress(1500.0);
    three->set_bulbDiam(0.15);
    three->set_dist_wall_top(3.5);
    three->set_angleDeg(20.0);
    three->set_freelength(5.0);
    three->set_bulblength(7.0);
    three->set_number(1);
    // A prestress of zero is printed as 0.00, not left blank.
    three->set_prestress(0.0);
    // The engine's groups: anchor 7, then anchor 3, each in two combinations.
    for (pAnchorGroup* a : {seven, three}) {
        xGeoAnchorResults group;
        for (int comb = 0; comb < 2; ++comb) {
            auto r = named<xGeoAnchorCombRes>(comb ? "SLU 2" : "SLU 1", comb);
            // The second combination doubles the action and halves the factor, so the two rows of
            // an anchor differ: 1000.00 with 4.00, then 2000.00 with 2.00.
            r.setIdObj(a->getUniqueId());
            r.setFd(10000.0 * (comb + 1));
            r.setRd(40000.0);
            r.setSf(4.0 / (comb + 1));
            group.combList.push_back(r);
        }
        uls().geoAnchor.anchorList.push_back(group);
    }
    context.checkTheory = false;
    write("VerificheGeoAncoraggi.rtf", tolvar::writeGeoAnchorCheck);
    // The sizes are asserted before the rows are indexed, so a missing table or row ends the test
    // instead of reading past the end.
    ASSERT_EQ(tables.size(), 2u);
    const auto anchors = tableCells(tables[0]);
    const auto results = tableCells(tables[1]);
    ASSERT_EQ(anchors.size(), 3u); // the title row and one row per anchor
    ASSERT_EQ(anchors[1].size(), 8u);
    // Ascending id: anchor 3 first, numbered by its place on the wall (second: 2).
    EXPECT_EQ(anchors[1],
              (std::vector<std::string>{"2", "0.15", "3.50", "20.00", "5.00", "7.00", "1", "0.00"}));
    EXPECT_EQ(anchors[2],
              (std::vector<std::string>{"1", "0.20", "1.00", "15.00", "6.00", "8.00", "2", "1500.00"}));
    // The title row and two combinations for each of the two anchors.
    ASSERT_EQ(results.size(), 5u);
    ASSERT_EQ(results[1].size(), 6u);
    // Number 1 is anchor 7: it leads here because its group was stored first, although it is the
    // second row of the anchor table.
    EXPECT_EQ(results[1], (std::vector<std::string>{"1", "SLU 1", "1000.00", "4000.00", "4.00", "Sodd."}));
    EXPECT_EQ(results[2], (std::vector<std::string>{"1", "SLU 2", "2000.00", "4000.00", "2.00", "Sodd."}));
    EXPECT_EQ(results[3][0], "2");
    EXPECT_EQ(results[4][0], "2");
}

// Stored results outlive the anchors they belong to, since a record keeps just an id. The writers
// must leave out the results whose id no longer leads to an anchor of the wall, for both kinds of
// check.
TEST(CheckSectionAnchors, AnAnchorDeletedAfterTheCalculationHasNoRow) {
    for (const bool structural : {false, true}) {
        SCOPED_TRACE(structural ? "structural" : "geotechnical");
        // One anchor stays, one is deleted; then none stays.
        for (const bool keepOne : {true, false}) {
            Fresh d;
            pAnchorGroup* kept = d.anchor(1000011);
            pAnchorGroup* gone = d.anchor(1000012);
            // The ids are read while both anchors are still attached, as they are when a
            // calculation stores its results.
            const std::int64_t ids[] = {kept->getUniqueId(), gone->getUniqueId()};
            for (const std::int64_t id : ids) {
                auto r = named<xStrAnchorCombRes>("SLU 1");
                r.setIdObj(id);
                r.setSf(2.0);
                if (structural) {
                    xStrAnchorResults group;
                    group.combList.push_back(r);
                    d.uls().structAnchor.anchorList.push_back(group);
                } else {
                    xGeoAnchorResults group;
                    xGeoAnchorCombRes g;
                    // The geotechnical record takes its identification from r; the safety factor
                    // is a value of its own and is set again.
                    g.setCheckID(r);
                    g.setSf(2.0);
                    group.combList.push_back(g);
                    d.uls().geoAnchor.anchorList.push_back(group);
                }
            }
            // The anchor is removed after the results are stored, so its record stays behind in
            // the list. Nothing may use the pointer from here on, as the parent may have held the
            // last reference.
            gone->getParent(0)->removeChild(gone);
            if (!keepOne)
                kept->getParent(0)->removeChild(kept);
            d.context.checkTheory = false;
            const QString t = structural ? d.write("VerificheStrAncoraggi.rtf", tolvar::writeStrAnchorCheck)
                                         : d.write("VerificheGeoAncoraggi.rtf", tolvar::writeGeoAnchorCheck);
            // The title row and the anchor kept; without one, both tables are left out with their
            // titles.
            const std::size_t columns = structural ? 6u : 8u;
            if (!keepOne) {
                EXPECT_TRUE(d.tables.empty());
                EXPECT_FALSE(t.contains("Dati dei tiranti")) << t.toStdString();
                EXPECT_FALSE(t.contains("Risultati della verifica"));
            } else {
                ASSERT_EQ(d.tables.size(), 2u);
                ASSERT_EQ(d.tables[0].rows.size(), 2u);
                ASSERT_EQ(d.tables[1].rows.size(), 2u);
                EXPECT_EQ(d.tables[0].rows[0].cells.size(), columns);
            }
            // The table markers must go in both cases, whether rows took their place or the table
            // was left out.
            EXPECT_FALSE(t.contains("tabancoraggi"));
            EXPECT_FALSE(t.contains("tabresults"));
            if (keepOne) {
                // The anchor kept was attached first, so its number is 1 and does not change when
                // the other is deleted.
                EXPECT_EQ(cellText(d.tables[1].rows[1], 0), "1");
            }
        }
    }
}

// The theory parts: with the flag clear every theory marker goes and nothing takes its place;
// with it set each file stands where its marker stood. The sentence checked is one only that
// theory file holds.
TEST(CheckSectionTheory, TheTheoryFlagPutsEachTheoryFileAtItsMarkerOrRemovesIt) {
    struct Case {
        const char* file;
        Writer writer;
        std::vector<const char*> markers;
        std::vector<const char*> sentences; // one per theory file, in marker order
        const char* heading;                // of the section, before the theory
    };
    // The pile and stability sections hold two theory markers, the others one, and each marker has
    // its sentence at the same position in the next list.
    const Case cases[] = {
        {"VerGeoCaricoLimitePali.rtf",
         tolvar::writePileBearingCheck,
         {"TeoriaCaricoLimitePali", "ResistenzaAssialePali"},
         {"Capacità portante verticale del palo", "Resistenza di progetto a carico assiale"},
         "Verifica a carico limite verticale dei pali"},
        {"VerificheGeoAncoraggi.rtf",
         tolvar::writeGeoAnchorCheck,
         {"Teoria_Ancoraggi"},
         {"Resistenza allo sfilamento del bulbo"},
         "Verifica geotecnica dei tiranti"},
        {"VerificheAttoMotoRigido.rtf",
         tolvar::writeRigidBodyCheck,
         {"Teoria_MotoRigido"},
         {"Moto rigido della paratia"},
         "Verifica ad atto di moto rigido"},
        {"verificasifonamento.rtf",
         tolvar::writePipingCheck,
         {"teoria_sifonamento"},
         {"Gradiente di efflusso al fondo scavo"},
         "Sifonamento del fondo scavo"},
        {"verificasollevamento.rtf",
         tolvar::writeUpliftCheck,
         {"teoria_sollevamento"},
         {"Equilibrio del prisma di terreno a valle"},
         "Sollevamento del fondo scavo"},
        {"VerificheStabGlobale.rtf",
         tolvar::writeGlobalStabilityCheck,
         {"Teoria_StabGlobale", "Resistenza_stabilita_globale"},
         {"Metodo dei conci per la stabilità globale", "Coefficiente parziale della resistenza"},
         "Verifica di stabilità globale"},
    };
    for (const Case& c : cases)
        for (const bool theory : {false, true}) {
            SCOPED_TRACE(std::string(c.file) + (theory ? " with theory" : " without theory"));
            // This test adds no results, so the theory has to be placed or removed even when a
            // check has nothing to print.
            Fresh d;
            d.context.checkTheory = theory;
            const QString t = d.write(c.file, c.writer);
            for (const char* marker : c.markers)
                EXPECT_FALSE(t.contains(marker)) << marker;
            // The expected order starts with the section's heading and takes the sentences in
            // marker order. It is checked only with the flag set, because without it the sentences
            // are expected to be absent.
            QStringList order{QString::fromUtf8(c.heading)};
            for (const char* sentence : c.sentences) {
                EXPECT_EQ(t.contains(QString::fromUtf8(sentence)), theory) << sentence;
                order << QString::fromUtf8(sentence);
            }
            if (theory) {
                EXPECT_TRUE(inOrder(t, order));
            }
        }
}

// The groundwater text does not depend on the theory flag: its marker must be filled in all four
// combinations, with the level where there is groundwater and with "Falda assente" where the
// object was removed.
TEST(CheckSectionTheory, ThePileSectionFillsTheGroundwaterWithAndWithoutTheory) {
    for (const bool theory : {false, true})
        for (const bool water : {false, true}) {
            SCOPED_TRACE(std::string(theory ? "theory" : "no theory") + (water ? ", water" : ", no water"));
            Fresh d;
            d.context.checkTheory = theory;
            if (!water)
                d.groundwater->getParent(0)->removeChild(d.groundwater);
            const QString t = d.write("VerGeoCaricoLimitePali.rtf", tolvar::writePileBearingCheck);
            EXPECT_FALSE(t.contains("datifalda"));
            EXPECT_TRUE(t.contains(water ? "3.50 m" : "Falda assente")) << t.toStdString();
        }
}

TEST_F(CheckSections, TheFormulationReadsTheChosenMethodOrTwoDashes) {
    // The index counts from 0: 1 chooses "Bishop", the second name in the list, and -1 means that
    // none is chosen, which must print two dashes.
    for (const int chosen : {-1, 1}) {
        // Each choice needs a document of its own, so the fixture of this test stays unused.
        Fresh d;
        d.calculation->set_formulation(iStringList({"Fellenius", "Bishop"}, chosen));
        d.uls().slope.results.push_back(slopeResult("SLU 1", 0, {}));
        const QString t = d.write("VerificheStabGlobale.rtf", tolvar::writeGlobalStabilityCheck);
        EXPECT_TRUE(t.contains(chosen < 0 ? "Metodo di calcolo: --" : "Metodo di calcolo: Bishop"))
            << t.toStdString();
        EXPECT_FALSE(t.contains("formulazione"));
    }
}

TEST(CheckSectionStability, TheCentreGridPrintsItsOriginStepAndCountsOrGoesWhenDeleted) {
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted" : "present");
        Fresh d;
        d.grid->set_orig(osg::Vec2d(-6.0, 1.5));
        d.grid->set_step(0.5);
        d.grid->set_nxsteps(12);
        d.grid->set_nysteps(8);
        if (deleted) {
            d.grid->getParent(0)->removeChild(d.grid);
            // Confirms the premise of the case: once removed from its parent, the grid is also
            // gone from the calculation's reference to it, which must read null and not dangle.
            ASSERT_EQ(d.calculation->get_centergrid().get(), nullptr);
        }
        // A critical circle without strips, so the strip, slice and load tables of its block have
        // no rows and are left out. That leaves the results table alone, or the grid and the
        // results, which gives the counts 1 and 2 below.
        d.uls().slope.results.push_back(slopeResult("SLU 1", 0, {}));
        d.context.checkTheory = false;
        const QString t = d.write("VerificheStabGlobale.rtf", tolvar::writeGlobalStabilityCheck);
        EXPECT_FALSE(t.contains("tabcentersgrid"));
        EXPECT_EQ(findRow(d.tables, {"-6.00", "1.50", "0.50", "12", "8"}) != nullptr, !deleted);
        // Without the grid its table goes with its title.
        EXPECT_EQ(t.contains("Griglia dei centri"), !deleted) << t.toStdString();
        EXPECT_EQ(d.tables.size(), deleted ? 1u : 2u);
        // The results are printed either way.
        EXPECT_TRUE(t.contains("SLU 1 -2.00 1.00 12.50")) << t.toStdString();
    }
}

TEST_F(CheckSections, EachCombinationGetsItsDataBlockInOrderBeforeTheResultsAndNoMarkerIsLeft) {
    const char* names[] = {"SLU alfa", "SLU beta", "SLU gamma"};
    // Each combination has its strip at another x, so the printed bounds show which block is which
    // and a block filled from another combination would break the order.
    for (int i = 0; i < 3; ++i)
        uls().slope.results.push_back(slopeResult(names[i], i, {{slice(1000.0 * (i + 1), 500.0)}}));
    context.checkTheory = false;
    const QString t = write("VerificheStabGlobale.rtf", tolvar::writeGlobalStabilityCheck);
    EXPECT_FALSE(t.contains("DatiStabGlobale"));
    EXPECT_FALSE(t.contains("indicecombinazione"));
    // Each block: its heading, its strip (x 1000 (i + 1) - 250), its slice captions, then the
    // next block; the results table after all of them.
    EXPECT_TRUE(inOrder(t, {"Combinazione SLU alfa: dati del cerchio critico", "1 0.75 1.25",
                            "Conci, combinazione SLU alfa", "Combinazione SLU beta: dati", "1 1.75 2.25",
                            "Conci, combinazione SLU beta", "Combinazione SLU gamma: dati", "1 2.75 3.25",
                            "Cerchi critici", "SLU alfa -2.00", "SLU beta -2.00", "SLU gamma -2.00"}))
        << t.toStdString();
}

TEST_F(CheckSections, EachBlockShowsTheStripsWithSlicesTheirSlicesAndTheLoadedStrips) {
    // Two combinations with two strips each, the second strip without slices; a third strip
    // of three slices in the second combination, the lowest below the water, carrying a strip
    // load of the second action type only; the first strip carries no surface load.
    auto strips = [](bool third) {
        // The second strip is empty on purpose: it must get no row yet keep its number, so that
        // the strip after it is still 3.
        std::vector<std::vector<xClipData>> s = {{slice(500.0, 1000.0)}, {}};
        if (third) {
            std::vector<xClipData> three(3, slice(2500.0, 1000.0));
            // The water flag and the load go on the first slice of the strip alone. The other two
            // must still print "no" for the water, and the load must give one row for the strip,
            // not one per slice.
            three[0].submerged = true;
            three[0].hasLoad[1] = true;
            // The value needs the flag set above beside it: hasLoad tells that the strip is
            // loaded, loads holds the amount. 1234 x 0.1 prints as 123.40.
            three[0].loads[1][1] = 1234.0;
            s.push_back(three);
        }
        return s;
    };
    uls().slope.results.push_back(slopeResult("SLU 1", 0, strips(false)));
    uls().slope.results.push_back(slopeResult("SLU 2", 1, strips(true)));
    context.checkTheory = false;
    const QString t = write("VerificheStabGlobale.rtf", tolvar::writeGlobalStabilityCheck);

    // Tables in order: grid; block 1 (strips, slices; its load table has no row and is left
    // out with its title); block 2 (strips, slices, loads); results.
    std::vector<std::vector<std::vector<std::string>>> cells;
    for (const ter::Table& table : tables)
        cells.push_back(tableCells(table));
    // One grid table, two tables for block 1, three for block 2 and one for the results make
    // seven; an empty load table left in block 1 would make eight and shift the indices below.
    ASSERT_EQ(cells.size(), 7u) << t.toStdString();
    EXPECT_FALSE(t.contains("Carichi superficiali sulle strisce, combinazione SLU 1")) << t.toStdString();
    // Block 1: strip 1 only; the strip without slices counts but has no row.
    ASSERT_EQ(cells[1].size(), 2u);
    EXPECT_EQ(cells[1][1][0], "1");
    ASSERT_EQ(cells[2].size(), 2u);
    EXPECT_EQ(cells[2][1][0], "1 - 1");
    EXPECT_EQ(cells[2][1][1], "no");
    // Block 2: strips 1 and 3, slices 1 - 1 and 3 - 1 ... 3 - 3.
    ASSERT_EQ(cells[3].size(), 3u);
    EXPECT_EQ(cells[3][1][0], "1");
    EXPECT_EQ(cells[3][2][0], "3");
    // The title row, one slice of strip 1 and three of strip 3: row 2 is therefore the submerged
    // slice 3 - 1 and row 4 the last one, 3 - 3.
    ASSERT_EQ(cells[4].size(), 5u);
    EXPECT_EQ(cells[4][2][0], "3 - 1");
    EXPECT_EQ(cells[4][2][1], "si");
    EXPECT_EQ(cells[4][4][0], "3 - 3");
    EXPECT_EQ(cells[4][4][1], "no");
    // Loads: strip 3 only, the second-type strip load C3 x 0.1.
    ASSERT_EQ(cells[5].size(), 2u) << "loads of block 2";
    EXPECT_EQ(cells[5][1], (std::vector<std::string>{"3", "0.00", "0.00", "0.00", "123.40", "0.00", "0.00",
                                                     "0.00", "0.00"}));
    EXPECT_FALSE(t.contains("tabcarichi"));
    EXPECT_FALSE(t.contains("indicecombinazione"));
    EXPECT_TRUE(inOrder(
        t, {"Carichi superficiali sulle strisce, combinazione SLU 2", "Cerchi critici", "SLU 1", "SLU 2"}));
}

// A block file without its own marker: the first combination's removal takes the section's
// marker, later combinations get their result rows but no block, and nothing more is removed.
TEST_F(CheckSections, ABlockFileWithoutItsMarkerGivesOneBlockAndEveryResultRow) {
    QTemporaryDir docs;
    QFile source(QString::fromStdString(reportFixtures() + "DatiStabGlobaleSenzaMarcatore.rtf"));
    // The fixture is copied under the name of the shipped block file, so the writer picks it up in
    // place of that one. QFile::copy does not overwrite, which is no obstacle in a new temporary
    // folder.
    ASSERT_TRUE(source.copy(docs.filePath("DatiStabGlobale.rtf")));
    context.docsFolder = docs.path().toStdString() + "/";
    // The documents folder now holds just the block file, so the theory files could not be read
    // from it.
    context.checkTheory = false;
    uls().slope.results.push_back(slopeResult("SLU 1", 0, {{slice(500.0, 1000.0)}}));
    uls().slope.results.push_back(slopeResult("SLU 2", 1, {{slice(500.0, 1000.0)}}));
    const QString t = write("VerificheStabGlobale.rtf", tolvar::writeGlobalStabilityCheck);
    // The second combination finds no marker to put its block at, so the text of the block appears
    // once, while the results table still lists both combinations.
    EXPECT_EQ(t.count("Blocco senza marcatore"), 1);
    EXPECT_TRUE(inOrder(t, {"Blocco senza marcatore SLU 1", "Cerchi critici", "SLU 1 -2.00", "SLU 2 -2.00"}));
    EXPECT_FALSE(t.contains("DatiStabGlobale"));
}

} // namespace tolvar_report_check_sections_test
