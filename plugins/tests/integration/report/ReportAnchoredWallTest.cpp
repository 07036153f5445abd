// The whole report of an anchored wall as a new user models it: a 4 m cut in sand (γ 1800 /
// 2000 kg/m³, φ 30°, δ 20°, no cohesion), Ø600 piles at 0.80 m, 10 m long, an unprestressed Ø16
// anchor 1 m below the head at 15° (free 6 m, bulb 6 m), 1000 kg/m² (10 kPa) behind the wall,
// the water 3 m below the head behind and at the excavation bottom in front; an ultimate and a
// rare combination, both with the structural and geotechnical checks on. Calculated as the
// check manager does, built by the report builder, converted by LibreOffice: the ultimate part
// holds no row of the rare combination, the bending table the section of the largest moment,
// and the pages are A4 (screenshots/report-anchored-wall.rtf, .pdf and -N.png).

#include "plugins/Tolvar/report/pReportAssembly.h"
#include "plugins/tests/integration/pilewall/TolvarRunDocument.h"
#include "plugins/tests/integration/report/TolvarReportChecksSupport.h"

#include "plugins/Quendo/mQuendoLoads.h"

#include "engine/wall/checks/xLimitStates.h"
#include "family/model/mGroundwaterBaseGroup.h"
#include "family/model/mLoadConditionGroup.h"
#include "framework/mainui/Sarnet.h"
#include "framework/reports/ter/TerControl.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <numbers>

using namespace tolvar_test;

namespace {

class AnchoredWall : public RunDocument {
protected:
    AnchoredWall() {
        copyShippedTemplates();
        Sarnet::setAppName("Vesk");
        Sarnet::setAppVersion("1.0.4");
        wall->set_pileslength(10.0);
        sand->set_satspecweight(2000.0);
        sand->set_phisoilwall(20.0);
        calculation->set_nonseismcond(
            iSimpleMapListPtr(pCalculationGroup::nonSeismicFormulations(), FORMUL_COULOMB));
        // the ground in front of the wall from the excavation bottom down
        stratum->getClippedBoundary() = {rectangle(0.0, -30.0, 50.0, 0.0), rectangle(-50.0, -30.0, 0.0, -4.0)};
        osg::ref_ptr<mGroundwaterBaseGroup> water = new mGroundwaterBaseGroup;
        layer->addObject(water.get(), false);
        water->set_quota(3.0);
        water->getClippedBoundary() = {rectangle(0.0, -30.0, 50.0, -3.0), rectangle(-50.0, -30.0, 0.0, -4.0)};

        auto* steel = add<pAnchorMaterialGroup>(materials, "trefoli");
        steel->set_young(2e10);
        steel->set_poisson(0.3);
        auto* rules = add<pAnchorCriterionGroup>(criteria, "tiranti");
        rules->set_fyk(1600.0);
        rules->set_gammas(1.15);
        pAnchorGroup* anchor = addAnchor(steel, rules);
        anchor->set_dist_wall_top(1.0);
        anchor->set_angleDeg(15.0);
        anchor->set_freelength(6.0);
        anchor->set_bulblength(6.0);
        anchor->set_cableDiam(0.016);
        anchor->set_prestress(0.0);
        rules->set_csi3(1.8);
        this->rules = rules;

        surcharge = add<mLoadConditionGroup>(conditions, "Sovraccarico");
        osg::ref_ptr<mCaricoUniformeGroup> load = new mCaricoUniformeGroup;
        load->set_name("Piazzale");
        load->set_target(mGeometricVolumeObserver(stratum));
        load->set_loadcondition(mLoadConditionObserver(surcharge));
        load->set_q(1000.0);
        layer->addChildObject(stratum, load.get(), false);

        pCombinationSet set;
        set.setCombinations({combination("SLU A1+M1", COMB_NON_SEISMIC_SLU), combination("SLE rara", COMB_RARE)});
        set.addCondition(surcharge);
        scenario->set_combinations(set);
        control.resize(800, 600);
    }

    pCombination combination(const std::string& name, pCombinationTypes type) {
        pCombination c;
        c.name = name;
        c.type = type;
        for (pCheckTypes check : {CHECK_WALL_STRUCTURAL, CHECK_RIGID_BODY_MOTION, CHECK_ANCHOR_STRUCTURAL,
                                  CHECK_ANCHOR_PULLOUT, CHECK_PILE_BEARING, CHECK_DISPLACEMENTS})
            c.setCheckOn(check, true);
        return c;
    }

    mLoadConditionGroup* surcharge = nullptr;
    pAnchorCriterionGroup* rules = nullptr;
    ter::TerControl control;
    pReportContext context;
};

// The page sizes pdfinfo gives for every page, in points.
std::vector<std::pair<double, double>> pageSizes(const QString& pdf) {
    const QString info = QString::fromUtf8(rtftools::run("pdfinfo", {"-f", "1", "-l", "999", pdf}));
    std::vector<std::pair<double, double>> sizes;
    const QRegularExpression size(R"(Page\s+\d+\s+size:\s+([\d.]+)\s+x\s+([\d.]+)\s+pts)");
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        sizes.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return sizes;
}

} // namespace

TEST_F(AnchoredWall, TheReportPrintsNoServiceRowAmongTheUltimateChecksTheLargestMomentAndA4Pages) {
    for (const iExceptionItem& item : run())
        if (item.getType() == iExceptionItem::Error && item.getId().rfind("xChecks::", 0) != 0)
            ADD_FAILURE() << item.getId() << " " << item.getDescription();
    ASSERT_TRUE(calculation->get_isValid());
    const xUltimateLimitStates& uls = calculation->getUlsCheckRes();
    // The engine checked both combinations at the ultimate limit states.
    ASSERT_EQ(uls.structural.bendShearRes.combResults.size(), 2u);
    ASSERT_EQ(uls.structural.bendShearRes.combResults[1].getCombName(), "SLE rara");

    const QString shots = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(shots);
    const QString rtf = shots + "/report-anchored-wall.rtf";
    ASSERT_TRUE(tolvar::buildReport(context, &control, calculation, QFile::encodeName(rtf).constData()));

    // The ultimate part: the rare combination nowhere, the ultimate one in every section.
    const QString text = rtftools::unrtfText(rtf);
    const int ultimate = text.indexOf("Verifiche degli stati limite ultimi");
    const int service = text.indexOf("Verifiche degli stati limite di esercizio");
    ASSERT_GE(ultimate, 0);
    ASSERT_GT(service, ultimate);
    const QString ultimatePart = text.mid(ultimate, service - ultimate);
    EXPECT_FALSE(ultimatePart.contains("SLE")) << ultimatePart.toStdString();
    EXPECT_GE(ultimatePart.count("SLU A1+M1"), 5) << ultimatePart.toStdString();
    EXPECT_TRUE(text.mid(service).contains("SLE rara")) << "the displacements of the rare combination";

    // The bending table holds the section of the largest |MEd| of the ultimate combination.
    const std::vector<xSectionCheck>& points = uls.structural.bendShearRes.combResults[0].sectionChecks;
    ASSERT_FALSE(points.empty());
    std::size_t largest = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        if (std::fabs(points[i].flex.M) > std::fabs(points[largest].flex.M))
            largest = i;
    const std::vector<std::string> row = {tolvar::formatNumber(points[largest].z * 0.001, 2),
                                          tolvar::formatNumber(points[largest].flex.N * 0.1, 2),
                                          tolvar::formatNumber(points[largest].flex.M * 0.0001, 2)};
    const std::vector<ter::Table> tables = savedTables(rtf.toStdString());
    bool found = false;
    for (const ter::Table& t : tables)
        for (const ter::Row& r : t.rows)
            found = found || (r.cells.size() == 10 && cellText(r, 1) == row[0] && cellText(r, 2) == row[1] &&
                              cellText(r, 3) == row[2]);
    EXPECT_TRUE(found) << "no bending row at " << row[0] << " m with MEd " << row[2];
    // The rigid-body forces print as magnitudes.
    ASSERT_FALSE(uls.rigidBody.records.empty());
    const rigidBodyMotionCheck& rigid = uls.rigidBody.records[0];
    EXPECT_NE(findRow(tables, {"SLU A1+M1", tolvar::formatNumber(rigid.zRot * -0.001, 2),
                               tolvar::formatNumber(std::fabs(rigid.forceAct) * 0.1, 2) + (rigid.forceAct > 0 ? " *" : ""),
                               tolvar::formatNumber(std::fabs(rigid.forceRes) * 0.1, 2),
                               tolvar::formatNumber(std::fabs(rigid.momentAct) * 0.0001, 2),
                               tolvar::formatNumber(std::fabs(rigid.momentRes) * 0.0001, 2),
                               tolvar::formatNumber(rigid.SFTrasl(), 2), tolvar::formatNumber(rigid.SfRot(), 2),
                               tolvar::verdictText(std::min(rigid.SFTrasl(), rigid.SfRot()), 1.0)}),
              nullptr);
    // No table stands empty (the level ground's profile has no vertex to list): every table has a
    // filled row besides its titles.
    for (const ter::Table& t : tables) {
        ASSERT_GE(t.rows.size(), 2u);
        bool filled = false;
        for (std::size_t c = 0; c < t.rows[1].cells.size(); ++c)
            filled = filled || !cellText(t.rows[1], c).empty();
        EXPECT_TRUE(filled) << "an empty table under " << cellText(t.rows[0], 0);
    }
    EXPECT_FALSE(text.contains("Profilo della superficie a monte"));

    // LibreOffice lays it out on A4 pages.
    const QStringList pdfs = rtftools::convert({rtf}, "pdf", shots);
    ASSERT_EQ(pdfs.size(), 1);
    ASSERT_TRUE(QFile::exists(pdfs[0])) << pdfs[0].toStdString();
    const auto sizes = pageSizes(pdfs[0]);
    ASSERT_GE(sizes.size(), 3u);
    for (const auto& [width, height] : sizes) {
        EXPECT_NEAR(width, 595.0, 1.0);
        EXPECT_NEAR(height, 842.0, 1.0);
    }
    for (const QString& old : QDir(shots).entryList({"report-anchored-wall-*.png"}))
        QFile::remove(shots + "/" + old);
    rtftools::run("pdftoppm", {"-png", "-r", "70", pdfs[0], shots + "/report-anchored-wall"});
    EXPECT_FALSE(QDir(shots).entryList({"report-anchored-wall-*.png"}).isEmpty());
    const QString pdfText = QString::fromUtf8(rtftools::run("pdftotext", {"-layout", pdfs[0], "-"})).simplified();
    EXPECT_TRUE(pdfText.contains("Schema di calcolo"));
    EXPECT_TRUE(pdfText.contains("Forze e momenti sono riportati in valore assoluto"));
    EXPECT_TRUE(text.contains("H spingente verso valle"));
    EXPECT_FALSE(pdfText.contains("fasi di scavo e"));
}

// The pull-out resistance with the active coefficient, by hand from the model's inputs. The bulb
// (Ø150, 6 m) starts 1 + 6 sin 15° = 2.5529 m below the head and ends at 1 + 12 sin 15° = 4.1058 m;
// σ'v = 18 z above the water at 3 m and 54 + (20 - 10)(z - 3) kPa below it (the surcharge is not
// counted, on the safe side). Along the bulb the mean σ'v is the integral over its depth range
// divided by that range: (18 (3² - 2.5529²)/2 + 54 · 1.1058 + 10 · 1.1058²/2) / 1.5529 = 56.78 kPa.
// Ka = tan²(45° - 30°/2) = 1/3 (φ 30°, not the interface friction δ 20°), no adhesion:
// R = tan 20° · Ka · σ'v · π · 0.15 · 6; Rd = R / ξ3 / γR with ξ3 1.8 and γR 1.2.
TEST_F(AnchoredWall, ThePullOutResistanceWithTheActiveCoefficientIsTheHandValue) {
    rules->set_soilcoefftype(iSimpleMapListPtr(pAnchorCriterionGroup::getSoilCoeffTypes(), SOILK_KA));
    pCombinationSet set = scenario->get_combinations();
    std::vector<pCombination> combinations = set.getCombinations();
    for (pCombination& c : combinations)
        c.ulsFactors[ULS_ANCHORS] = 1.2;
    set.setCombinations(combinations);
    scenario->set_combinations(set);
    for (const iExceptionItem& item : run())
        if (item.getType() == iExceptionItem::Error && item.getId().rfind("xChecks::", 0) != 0)
            ADD_FAILURE() << item.getId() << " " << item.getDescription();
    ASSERT_TRUE(calculation->get_isValid());

    const double deg = std::numbers::pi / 180.0;
    const double z1 = 1.0 + 6.0 * std::sin(15 * deg), z2 = 1.0 + 12.0 * std::sin(15 * deg), zw = 3.0;
    const double integral = 18.0 * (zw * zw - z1 * z1) / 2 + 54.0 * (z2 - zw) + 10.0 * (z2 - zw) * (z2 - zw) / 2;
    const double sigma = integral / (z2 - z1);                                          // kPa
    const double R = std::tan(20 * deg) / 3.0 * sigma * std::numbers::pi * 0.15 * 6.0; // kN
    const double Rd = R / 1.8 / 1.2 * 1000.0;                                            // N

    const xGeotechnicalAnchorDesign& pullOut = calculation->getUlsCheckRes().geoAnchor;
    ASSERT_EQ(pullOut.anchorList.size(), 1u);
    ASSERT_FALSE(pullOut.anchorList[0].combList.empty());
    const xGeoAnchorCombRes& ultimate = pullOut.anchorList[0].combList[0];
    EXPECT_NEAR(ultimate.getRd(), Rd, 0.005 * Rd) << "hand Rd " << Rd << " N";
    for (const xBulbAnchor& piece : ultimate.bulbs)
        EXPECT_NEAR(piece.getSoilCoeff(), 1.0 / 3.0, 1e-12);
    ASSERT_GT(ultimate.getFd(), 0.0);
    EXPECT_NEAR(ultimate.getSf(), Rd / ultimate.getFd(), 0.005 * Rd / ultimate.getFd());
}
