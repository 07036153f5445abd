// The limit-state part of the report for real calculations: the structural tables of the run
// tests' cantilever against Rankine's thrust, the recheck with the current reinforcement, the
// displacement limits against the engine's records; and the look of the whole part in a PDF.

#include "plugins/Tolvar/report/pReportCheckPlan.h"
#include "plugins/Tolvar/report/pReportStructuralChecks.h"
#include "plugins/tests/integration/pilewall/TolvarRunDocument.h"
#include "plugins/tests/integration/report/TolvarReportCalculation.h"
#include "plugins/tests/integration/report/TolvarReportChecksSupport.h"

#include "engine/wall/checks/xLimitStates.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <string>

namespace tolvar_report_limit_states_run_test {

using namespace tolvar_test;

namespace {

// The cantilever with the wall's structural check on in its one combination.
class Cantilever : public RunDocument {
protected:
    Cantilever() {
        context.manager->setControlHandle(&doc);
        context.docsFolder = shippedDocs();
        pCombinationSet set = scenario->get_combinations();
        set.getCombinations()[0].setCheckOn(CHECK_WALL_STRUCTURAL, true);
        scenario->set_combinations(set);
    }

    void SetUp() override {
        for (const iExceptionItem& item : run())
            ADD_FAILURE() << item.getId() << " " << item.getDescription();
        ASSERT_TRUE(calculation->get_isValid());
        ASSERT_FALSE(calculation->getUlsCheckRes().structural.bendShearRes.combResults.empty());
    }

    // The wall's section written into its file; the tables of the saved document.
    std::vector<ter::Table> writeWall() {
        EXPECT_TRUE(context.manager->loadMasterTemplate(shippedDocs() + "VerificheSTR_Paratia.rtf"));
        tolvar::writeWallStructuralCheck(context, *calculation);
        const QString path = dir.filePath("report.rtf");
        EXPECT_TRUE(context.manager->saveTo(path.toLocal8Bit().constData()));
        return savedTables(path.toStdString());
    }

    ter::TerDocument doc;
    pReportContext context;
    QTemporaryDir dir;
};

double number(const std::string& text) {
    return QString::fromStdString(text).toDouble();
}

} // namespace

// At the excavation level of the cantilever, Rankine's thrust on one spacing:
// K_a = tan²(45° - 30°/2) = 1/3, MEd = K_a γ H³ s / 6 = (1/3) 1800 · 64 · 0.8 / 6 = 5120 daN·m
// and Vd = K_a γ H² s / 2 = (1/3) 1800 · 16 · 0.8 / 2 = 3840 daN (kg taken as daN, the program's
// force unit), within the run test's relative 1e-4: what acts below the excavation adds nothing
// to the actions there. The engine stores two points at every node (the end of the element
// above, the start of the one below). The sampling lists the second, below the node's spring,
// whose reaction at the excavation level (no overburden in front, no passive pressure) is nil.
// The governing sections (the largest |MEd| and |Vd|, the smallest bending and shear factor) lie
// in the embedded part, where the retained soil still pushes: they are listed too, in depth
// order between the sampled ones.
TEST_F(Cantilever, TheWallTablesPrintRankinesThrustAtTheExcavationLevel) {
    manager->resetDbState();
    const std::vector<ter::Table> tables = writeWall();
    EXPECT_FALSE(manager->dbChanged()) << "the recheck changed no input";
    ASSERT_EQ(tables.size(), 2u);
    const std::vector<xSectionCheck>& points =
        calculation->getUlsCheckRes().structural.bendShearRes.combResults[0].sectionChecks;
    std::size_t largest = 0, largestShear = 0, weakest = 0, weakestShear = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (std::fabs(points[i].flex.M) > std::fabs(points[largest].flex.M))
            largest = i;
        if (std::fabs(points[i].shear.getVd()) > std::fabs(points[largestShear].shear.getVd()))
            largestShear = i;
        if (points[i].flex.getSf() < points[weakest].flex.getSf())
            weakest = i;
        if (points[i].shear.getSf() < points[weakestShear].shear.getSf())
            weakestShear = i;
    }
    const std::string largestAt = tolvar::formatNumber(points[largest].z * 0.001, 2);
    ASSERT_GT(points[largest].z, 4000.0) << "the largest moment lies below the excavation";
    ASSERT_LT(points[largest].z, 9000.0);
    ASSERT_GT(points[largestShear].z, 4000.0) << "below the excavation the shear still grows";
    // depth 4 m, length 9 m, springs every 0.1 m: the sampled depths (at a node the second of its
    // two points), then the governing points, all in the order of the stored points
    std::vector<bool> expected(points.size(), false);
    for (const char* z : {"0.00", "1.00", "2.00", "3.00", "4.00", "5.20", "6.50", "7.70", "9.00"}) {
        std::size_t last = points.size();
        for (std::size_t i = 0; i < points.size(); ++i)
            if (tolvar::formatNumber(points[i].z * 0.001, 2) == z)
                last = i;
        ASSERT_LT(last, points.size()) << z;
        expected[last] = true;
    }
    for (std::size_t i : {largest, largestShear, weakest, weakestShear})
        expected[i] = true;
    std::vector<std::string> sampled;
    std::size_t bendingRow = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (expected[i]) {
            sampled.push_back(tolvar::formatNumber(points[i].z * 0.001, 2));
            if (points[i].z == 4000.0)
                bendingRow = sampled.size();
        }
    std::vector<std::string> listed;
    for (std::size_t r = 1; r < tables[0].rows.size(); ++r)
        listed.push_back(cellText(tables[0].rows[r], 1));
    EXPECT_EQ(listed, sampled);
    ASSERT_EQ(tables[1].rows.size(), tables[0].rows.size());
    ASSERT_GT(bendingRow, 0u);
    ASSERT_LT(bendingRow, tables[0].rows.size());
    const ter::Row& bending = tables[0].rows[bendingRow];
    const ter::Row& shear = tables[1].rows[bendingRow];
    ASSERT_EQ(cellText(bending, 1), "4.00");
    EXPECT_NEAR(std::fabs(number(cellText(bending, 3))), 5120.0, 1e-4 * 5120.0) << cellText(bending, 3);

    // The two stored points at 4000 mm: the sampled row prints the second one.
    std::size_t below = 0;
    for (std::size_t i = 1; i < points.size() && !below; ++i)
        if (points[i].z == 4000.0 && points[i - 1].z == 4000.0)
            below = i;
    ASSERT_GT(below, 0u);
    EXPECT_NEAR(std::fabs(points[below - 1].shear.getVd() * 0.1), 3840.0, 1e-4 * 3840.0);
    EXPECT_EQ(cellText(shear, 2), tolvar::formatNumber(points[below].shear.getVd() * 0.1, 2));
    EXPECT_NEAR(std::fabs(number(cellText(shear, 2))), 3840.0, 0.005 * 3840.0) << cellText(shear, 2);
    // the rows of the largest moment and shear hold them
    const auto row = std::find_if(tables[0].rows.begin() + 1, tables[0].rows.end(),
                                  [&](const ter::Row& r) { return cellText(r, 1) == largestAt; });
    ASSERT_NE(row, tables[0].rows.end());
    EXPECT_EQ(cellText(*row, 3), tolvar::formatNumber(points[largest].flex.M * 0.0001, 2));
    const std::string largestShearText = tolvar::formatNumber(points[largestShear].shear.getVd() * 0.1, 2);
    EXPECT_TRUE(std::any_of(tables[1].rows.begin() + 1, tables[1].rows.end(),
                            [&](const ter::Row& r) { return cellText(r, 2) == largestShearText; }))
        << largestShearText;
    // the printed resistance is the recheck's, its factor MRd / MEd
    EXPECT_EQ(cellText(bending, 5), tolvar::formatNumber(points[below].flex.Mres * 0.0001, 2));
    // a circular layout: all its bars in the first column, "--" in the second
    EXPECT_NE(cellText(bending, 6).find("\xC3\x98"), std::string::npos) << cellText(bending, 6);
    EXPECT_EQ(cellText(bending, 7), "--");
    EXPECT_EQ(cellText(bending, 9), "Sodd.");
}

// The report rechecks with the current layouts: fewer bars give a smaller resisting moment at
// once; a layout that went missing keeps the stored results, every combination's rows.
TEST_F(Cantilever, TheTablesShowWhatTheCurrentLayoutsGive) {
    xStructuralDesign& design = calculation->getUlsCheckRes().structural;
    const std::size_t points = design.bendShearRes.combResults[0].sectionChecks.size();
    const double before = design.bendShearRes.combResults[0].sectionChecks[0].flex.Mres;
    ASSERT_GT(before, 0.0);
    for (const osg::ref_ptr<xReinfCrossSection>& layout : design.checkReinf.sections) {
        auto* circle = dynamic_cast<xReinfCircSection*>(layout.get());
        ASSERT_NE(circle, nullptr);
        circle->bars.nBars = 4;
    }
    const std::vector<ter::Table> fewer = writeWall();
    ASSERT_EQ(fewer.size(), 2u);
    const double after = design.bendShearRes.combResults[0].sectionChecks[0].flex.Mres;
    EXPECT_LT(after, before);
    EXPECT_EQ(cellText(fewer[0].rows.at(1), 5), tolvar::formatNumber(after * 0.0001, 2));
    EXPECT_EQ(cellText(fewer[0].rows.at(1), 6).rfind("4\xC3\x98", 0), 0u) << cellText(fewer[0].rows.at(1), 6);

    // Without the layout of the toe the recheck stops there: the results stay as they were.
    design.checkReinf.sections.pop_back();
    const std::vector<ter::Table> kept = writeWall();
    ASSERT_EQ(design.bendShearRes.combResults.size(), 1u);
    EXPECT_EQ(design.bendShearRes.combResults[0].sectionChecks.size(), points);
    EXPECT_DOUBLE_EQ(design.bendShearRes.combResults[0].sectionChecks[0].flex.Mres, after);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].rows.size(), fewer[0].rows.size());
    EXPECT_EQ(cellText(kept[0].rows.back(), 6), "Errore no arm.");
}

// The limits print from the criterion; a valid calculation's records hold the same ones (mm).
TEST_F(Cantilever, TheDisplacementLimitsAreThoseOfTheRecords) {
    const auto& records = calculation->getSlsCheckRes().displacements.dispCombRes;
    ASSERT_EQ(records.size(), 1u);
    ASSERT_TRUE(context.manager->loadMasterTemplate(shippedDocs() + "VerificheSLS.rtf"));
    tolvar::writeSlsChecks(context, *calculation);
    const QString path = dir.filePath("report.rtf");
    ASSERT_TRUE(context.manager->saveTo(path.toLocal8Bit().constData()));
    const QString t = rtftools::unrtfText(path);
    EXPECT_TRUE(t.contains(
        QString::fromStdString("della paratia: " + tolvar::formatNumber(records[0].getHeadLim(), 2) + " mm")))
        << t.toStdString();
    EXPECT_TRUE(t.contains(
        QString::fromStdString("fondo scavo: " + tolvar::formatNumber(records[0].getJtsLim(), 2) + " mm")));
    EXPECT_TRUE(t.contains("1000.00 mm")); // 100 cm
    const std::vector<ter::Table> tables = savedTables(path.toStdString());
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(cellText(tables[0].rows.at(1), 1), tolvar::formatNumber(records[0].getHeaddisp(), 2));
    EXPECT_EQ(cellText(tables[0].rows.at(1), 3), tolvar::formatNumber(records[0].getSf(), 2));
}

namespace {

// The report test document calculated with every check on, and bars too few for its moments:
// a maximum of 0.1 % of the section leaves bending verdicts that fail.
struct EveryCheck : CalculatedReportDocument {
    using CalculatedReportDocument::manager;
    EveryCheck() {
        circular->set_percMinArmCls(0.05);
        circular->set_percMaxArmCls(0.1);
        pCombinationSet set = scenario->get_combinations();
        for (pCombination& c : set.getCombinations())
            for (pCheckTypes check : {CHECK_WALL_STRUCTURAL, CHECK_BEAM_STRUCTURAL, CHECK_DISPLACEMENTS})
                c.setCheckOn(check, true);
        scenario->set_combinations(set);
    }
    void TestBody() override {}
};

// The cantilever with the wall's structural check and the pile bearing check only.
struct TwoChecks : RunDocument {
    TwoChecks() {
        pCombinationSet set = scenario->get_combinations();
        for (pCombination& c : set.getCombinations()) {
            c.setCheckOn(CHECK_DISPLACEMENTS, false);
            c.setCheckOn(CHECK_WALL_STRUCTURAL, true);
            c.setCheckOn(CHECK_PILE_BEARING, true);
        }
        scenario->set_combinations(set);
    }
    void TestBody() override {}
};

// Runs the calculation; failed design checks are allowed, any other error is not.
void calculate(CheckDocument& d, const std::vector<iExceptionItem>& items) {
    for (const iExceptionItem& item : items)
        if (item.getType() == iExceptionItem::Error && item.getId().rfind("xChecks::", 0) != 0)
            ADD_FAILURE() << item.getId() << " " << item.getDescription();
    EXPECT_TRUE(d.calculation->get_isValid());
}

void writeLimitStates(pReportContext& context, pCalculationGroup& calculation) {
    tolvar::insertPlan(context, {{"VerificheULS", "VerificheULS.rtf"}, {"VerificheSLS", "VerificheSLS.rtf"}});
    tolvar::writeUlsChecks(context, calculation);
    tolvar::writeSlsChecks(context, calculation);
}

} // namespace

// The limit-state parts of two calculations one after the other: every section of the first,
// two checks and seven sentences of the second; saved beside the screenshots with its PDF pages.
TEST(LimitStatesLook, TheLimitStatePartsReadWellInAPdf) {
    ter::TerDocument doc;
    pReportContext context;
    context.manager->setControlHandle(&doc);
    context.docsFolder = shippedDocs();
    ASSERT_TRUE(context.manager->loadMasterTemplate(reportFixtures() + "limit-states-two.rtf"))
        << doc.lastError();
    std::size_t failedBending = 0;
    std::string beamBars, beamBarsOther; // the beam's rectangular layout
    {
        EveryCheck first;
        calculate(first, first.run());
        xUltimateLimitStates& uls = first.calculation->getUlsCheckRes();
        ASSERT_FALSE(uls.rigidBody.records.empty());
        ASSERT_FALSE(uls.structural.bendShearRes.combResults.empty());
        ASSERT_TRUE(uls.trave.checkDone);
        ASSERT_FALSE(uls.slope.results.empty());
        ASSERT_FALSE(uls.structAnchor.anchorList.empty());
        ASSERT_FALSE(uls.geoAnchor.anchorList.empty());
        ASSERT_FALSE(uls.pile.combList.empty());
        ASSERT_FALSE(uls.hydraulic.upliftChecks.empty());
        ASSERT_FALSE(uls.hydraulic.pipingChecks.empty());
        ASSERT_FALSE(first.calculation->getSlsCheckRes().displacements.dispCombRes.empty());
        ASSERT_TRUE(uls.trave.checkReinf.valid());
        uls.trave.checkReinf->getBarString("\xC3\x98", beamBars, beamBarsOther);
        first.manager->resetDbState();
        writeLimitStates(context, *first.calculation);
        EXPECT_FALSE(first.manager->dbChanged()) << "the rechecks changed no input";
        for (const xBendShearCombResults& c : uls.structural.bendShearRes.combResults)
            for (const xSectionCheck& p : c.sectionChecks)
                failedBending += p.flex.getSf() < 1.0;
    }
    EXPECT_GT(failedBending, 0u) << "no failed bending verdict to show";
    {
        TwoChecks second;
        calculate(second, second.run());
        ASSERT_FALSE(second.calculation->getUlsCheckRes().pile.combList.empty());
        writeLimitStates(context, *second.calculation);
    }

    const QString shots = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(shots);
    const QString rtf = shots + "/report-checks.rtf";
    ASSERT_TRUE(context.manager->saveTo(rtf.toLocal8Bit().constData()));
    const QString t = rtftools::unrtfText(rtf);
    for (const char* marker : {"VerificheULS",
                               "VerificheSLS",
                               "VerAttoMotoRigido",
                               "VerificheSTR_Paratia",
                               "VerificheSTR_TravePar",
                               "VerificheStabGlobale",
                               "VerificheStrAncoraggi",
                               "VerificheGeoAncoraggi",
                               "VerGeoCaricoLimitePali",
                               "VerSollevamento",
                               "VerSifonamento",
                               "VerificheSpostamenti",
                               "Modello_trave",
                               "sez_str",
                               "copr_str",
                               "tababstr",
                               "tabshstr",
                               "tabresults",
                               "tabancoraggi",
                               "headDispLim",
                               "jtsDispLim"})
        EXPECT_FALSE(hasWholeWord(t, marker)) << marker;

    const QStringList pdfs = rtftools::convert({rtf}, "pdf", shots);
    ASSERT_EQ(pdfs.size(), 1);
    ASSERT_TRUE(QFile::exists(pdfs[0])) << pdfs[0].toStdString();
    for (const QString& old : QDir(shots).entryList({"report-checks-?.png", "report-checks-??.png"}))
        QFile::remove(shots + "/" + old);
    rtftools::run("pdftoppm", {"-png", "-r", "80", pdfs[0], shots + "/report-checks"});
    EXPECT_FALSE(QDir(shots).entryList({"report-checks-*.png"}).isEmpty());
    const QString pdfText =
        QString::fromUtf8(rtftools::run("pdftotext", {"-layout", pdfs[0], "-"})).simplified();
    EXPECT_TRUE(pdfText.contains("5120.00"));
    EXPECT_TRUE(pdfText.contains(QString::fromUtf8("\xC3\x98")));
    EXPECT_TRUE(pdfText.contains(QString::fromStdString(beamBars))) << beamBars;
    EXPECT_TRUE(pdfText.contains(QString::fromStdString(beamBarsOther))) << beamBarsOther;
    EXPECT_TRUE(pdfText.contains("Non sodd."));
    // The second calculation: its two sections among the seven sentences.
    const int second = pdfText.indexOf("Secondo calcolo");
    ASSERT_GE(second, 0);
    const QString part = pdfText.mid(second);
    for (const char* sentence :
         {"Verifica atto di moto rigido non eseguita",
          "Verifica trave coronamento della paratia non eseguita",
          "Verifica di stabilità globale non eseguita", "Verifica strutturale degli ancoraggi non eseguita",
          "Verifica geotecnica degli ancoraggi non eseguita",
          "Verifica del sollevamento del fondo scavo non eseguita", "Verifica del sifonamento non eseguita",
          "Verifica degli spostamenti non eseguita"})
        EXPECT_TRUE(part.contains(QString::fromUtf8(sentence))) << sentence;
    EXPECT_TRUE(part.contains("Verifica strutturale della paratia"));
    EXPECT_TRUE(part.contains("Verifica a carico limite verticale dei pali"));
    EXPECT_FALSE(pdfText.left(second).contains("non eseguita"));
}

} // namespace tolvar_report_limit_states_run_test
