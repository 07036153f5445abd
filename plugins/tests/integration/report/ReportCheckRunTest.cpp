// The seven geotechnical and hydraulic check sections of a real calculation of the report test
// document, written in the report's order into a master holding their markers; the printed
// values against the stored results times their factors, and the look of the sections in a PDF.

#include "plugins/tests/integration/report/TolvarReportCalculation.h"
#include "plugins/tests/integration/report/TolvarReportChecksSupport.h"

#include "engine/wall/checks/xLimitStates.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tolvar_report_check_run_test {

using namespace tolvar_test;

namespace {

class CalculatedReport : public CalculatedReportDocument {
protected:
    CalculatedReport() {
        context.manager->setControlHandle(&doc);
        context.docsFolder = shippedDocs();
    }

    void SetUp() override {
        // Failed design checks are error items of their own ("xChecks::"), and the report
        // prints them in red; anything else stops the test.
        for (const iExceptionItem& item : run())
            if (item.getType() == iExceptionItem::Error && item.getId().rfind("xChecks::", 0) != 0)
                ADD_FAILURE() << item.getId() << " " << item.getDescription();
        ASSERT_TRUE(calculation->get_isValid());
        ASSERT_TRUE(context.manager->loadMasterTemplate(reportFixtures() + "checks-master.rtf"))
            << doc.lastError();
    }

    xUltimateLimitStates& uls() { return calculation->getUlsCheckRes(); }

    ter::TerDocument doc;
    pReportContext context;
    QTemporaryDir dir;
};

const char* const SectionMarkers[] = {
    // the sections' own markers
    "VerAttoMotoRigido", "VerificheStabGlobale", "VerificheStrAncoraggi", "VerificheGeoAncoraggi",
    "VerGeoCaricoLimitePali", "VerSollevamento", "VerSifonamento",
    // the markers of their sixteen files
    "Teoria_MotoRigido", "Teoria_StabGlobale", "Resistenza_stabilita_globale", "formulazione",
    "tabcentersgrid", "DatiStabGlobale", "indicecombinazione", "tabstrisce", "tabconci", "tabcarichi",
    "tabancoraggi", "Teoria_Ancoraggi", "TeoriaCaricoLimitePali", "ResistenzaAssialePali", "datifalda",
    "teoria_sollevamento", "teoria_sifonamento", "tabresults"};

} // namespace

TEST_F(CalculatedReport, EverySectionHoldsOneRowPerStoredResultInTheReportsOrder) {
    // Every check produced results.
    ASSERT_FALSE(uls().rigidBody.records.empty());
    ASSERT_FALSE(uls().slope.results.empty());
    ASSERT_EQ(uls().structAnchor.anchorList.size(), 2u);
    ASSERT_EQ(uls().geoAnchor.anchorList.size(), 2u);
    ASSERT_FALSE(uls().pile.combList.empty());
    ASSERT_FALSE(uls().hydraulic.upliftChecks.empty());
    ASSERT_FALSE(uls().hydraulic.pipingChecks.empty());

    writeGeotechnicalChecks(context, *calculation);
    const QString path = dir.filePath("report.rtf");
    ASSERT_TRUE(context.manager->saveTo(path.toLocal8Bit().constData()));
    const QString t = rtftools::unrtfText(path);
    for (const char* marker : SectionMarkers)
        EXPECT_FALSE(hasWholeWord(t, marker)) << marker;

    // The sections in the writers' order, each with its theory.
    EXPECT_TRUE(
        inOrder(t, {"Verifica ad atto di moto rigido", "Moto rigido della paratia",
                    "Verifica di stabilità globale", "Metodo dei conci", "Metodo di calcolo: Bishop",
                    "Cerchi critici", "Verifica strutturale dei tiranti", "Verifica geotecnica dei tiranti",
                    "Resistenza allo sfilamento del bulbo", "Verifica a carico limite verticale dei pali",
                    "Falda", "3.50 m", "Sollevamento del fondo scavo", "Sifonamento del fondo scavo"}));

    // One row per stored result: the tables in document order, each with its title row. A
    // data block's load table goes when no strip of the block carries a surface load.
    const std::vector<ter::Table> tables = savedTables(path.toStdString());
    const std::size_t combinations = uls().slope.results.size();
    struct Block {
        std::size_t strips, slices, loaded;
    };
    std::vector<Block> blocks;
    for (std::size_t c = 0; c < combinations; ++c) {
        Block b{0, 0, 0};
        for (const auto& strip : uls().slope.results[c].getStripesMin()) {
            b.strips += !strip.empty();
            b.slices += strip.size();
            b.loaded += !strip.empty() && (strip[0].hasLoad[0] || strip[0].hasLoad[1]);
        }
        ASSERT_GT(b.strips, 0u);
        blocks.push_back(b);
    }
    std::vector<std::size_t> expected = {1 + uls().rigidBody.records.size(), 2};
    for (const Block& b : blocks) {
        expected.push_back(1 + b.strips);
        expected.push_back(1 + b.slices);
        if (b.loaded)
            expected.push_back(1 + b.loaded);
    }
    std::size_t structural = 0, geotechnical = 0;
    for (const auto& group : uls().structAnchor.anchorList)
        structural += group.combList.size();
    for (const auto& group : uls().geoAnchor.anchorList)
        geotechnical += group.combList.size();
    for (std::size_t n : {1 + combinations, std::size_t(3), 1 + structural, std::size_t(3), 1 + geotechnical,
                          1 + uls().pile.combList.size(), 1 + uls().hydraulic.upliftChecks.size(),
                          1 + uls().hydraulic.pipingChecks.size()})
        expected.push_back(n);
    ASSERT_EQ(tables.size(), expected.size());
    for (std::size_t i = 0; i < tables.size(); ++i)
        EXPECT_EQ(tables[i].rows.size(), expected[i]) << "table " << i;

    // Three values against the stored results times their factors.
    xSlopeStability& circle = uls().slope.results[0];
    const rigidBodyMotionCheck& rigid = uls().rigidBody.records[0];
    const xBearCapacityPile& pile = uls().pile.combList[0];
    EXPECT_NE(
        findRow(tables, {circle.getCombName(), tolvar::formatNumber(circle.getXC() * 0.001, 2),
                         tolvar::formatNumber(circle.getYC() * 0.001, 2),
                         tolvar::formatNumber(circle.getRadius() * 0.001, 2),
                         tolvar::formatNumber(circle.getMstab() * 0.0001, 2),
                         tolvar::formatNumber(circle.getMdestab() * 0.0001, 2),
                         tolvar::formatNumber(circle.getSf(), 2), tolvar::verdictText(circle.getSf(), 1.0)}),
        nullptr);
    EXPECT_EQ(cellText(tables[0].rows[1], 1), tolvar::formatNumber(rigid.zRot * -0.001, 2));
    // Forces and moments as magnitudes: the driving force points to the excavation.
    EXPECT_LT(rigid.forceAct, 0.0);
    EXPECT_EQ(cellText(tables[0].rows[1], 2), tolvar::formatNumber(-rigid.forceAct * 0.1, 2));
    EXPECT_EQ(cellText(tables[0].rows[1], 4), tolvar::formatNumber(std::fabs(rigid.momentAct) * 0.0001, 2));
    const ter::Table& piles = tables[tables.size() - 3];
    EXPECT_EQ(cellText(piles.rows[1], 1), tolvar::formatNumber(pile.getDepthStress() * 10.0, 2));
    EXPECT_EQ(cellText(piles.rows[1], 7), tolvar::formatNumber(pile.getRd() * 0.1, 2));
}

// The strip table of the critical circle: each strip's own bounds and width as the engine cut
// it, so that neighbouring strips join end to end, the first begins where the circle enters
// the ground in front of the wall (at the excavation level, −4.5 m) and the last ends where it
// leaves the ground behind it (y = 0): both from the circle itself.
TEST_F(CalculatedReport, TheStripTableGivesEachStripItsOwnBounds) {
    writeGeotechnicalChecks(context, *calculation);
    const QString path = dir.filePath("report.rtf");
    ASSERT_TRUE(context.manager->saveTo(path.toLocal8Bit().constData()));
    const std::vector<ter::Table> tables = savedTables(path.toStdString());
    // The rigid-body table, the centre grid, then the first combination's strips.
    ASSERT_GT(tables.size(), 2u);
    const ter::Table& strips = tables[2];
    ASSERT_GT(strips.rows.size(), 3u);
    auto number = [](std::string text) {
        std::replace(text.begin(), text.end(), ',', '.');
        return std::stod(text);
    };
    const xSlopeStability& circle = uls().slope.results[0];
    const double xc = const_cast<xSlopeStability&>(circle).getXC() * 0.001;
    const double yc = const_cast<xSlopeStability&>(circle).getYC() * 0.001;
    const double R = circle.getRadius() * 0.001;
    const double leaves = xc + std::sqrt(R * R - yc * yc);
    const double enters = xc - std::sqrt(R * R - (yc + 4.5) * (yc + 4.5));
    ASSERT_LT(enters, 0.0) << "the circle enters the ground in front of the wall";
    int previous = -1;
    double right = 0.0;
    for (std::size_t k = 1; k < strips.rows.size(); ++k) {
        const ter::Row& row = strips.rows[k];
        const int n = std::stoi(cellText(row, 0));
        const double from = number(cellText(row, 1)), to = number(cellText(row, 2));
        EXPECT_NEAR(number(cellText(row, 3)), to - from, 0.011) << "strip " << n;
        EXPECT_GT(to, from) << "strip " << n;
        if (previous >= 0 && n == previous + 1) {
            EXPECT_EQ(cellText(row, 1), cellText(strips.rows[k - 1], 2)) << "strips " << previous << " and " << n;
        }
        if (k == 1) {
            EXPECT_NEAR(from, enters, 0.006) << "the first strip";
        }
        previous = n;
        right = to;
    }
    EXPECT_NEAR(right, leaves, 0.006) << "the last strip ends where the circle leaves the ground";
    std::printf("critical circle (%.3f, %.3f) m, R %.3f m: enters the ground at x %.3f m, leaves it at %.3f m; "
                "the strip table runs from %s to %s\n",
                xc, yc, R, enters, leaves, cellText(strips.rows[1], 1).c_str(), cellText(strips.rows.back(), 2).c_str());
}

TEST_F(CalculatedReport, TheSectionsReadWellInAPdf) {
    writeGeotechnicalChecks(context, *calculation);
    const QString shots = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(shots);
    const QString rtf = shots + "/report-checks-geo.rtf";
    ASSERT_TRUE(context.manager->saveTo(rtf.toLocal8Bit().constData()));
    const QStringList pdfs = rtftools::convert({rtf}, "pdf", shots);
    ASSERT_EQ(pdfs.size(), 1);
    ASSERT_TRUE(QFile::exists(pdfs[0])) << pdfs[0].toStdString();
    for (const QString& old : QDir(shots).entryList({"report-checks-geo-*.png"}))
        QFile::remove(shots + "/" + old);
    rtftools::run("pdftoppm", {"-png", "-r", "80", pdfs[0], shots + "/report-checks-geo"});
    EXPECT_FALSE(QDir(shots).entryList({"report-checks-geo-*.png"}).isEmpty());
    const QString pdfText =
        QString::fromUtf8(rtftools::run("pdftotext", {"-layout", pdfs[0], "-"})).simplified();
    EXPECT_TRUE(pdfText.contains("Sodd."));
    const QString radius =
        QString::fromStdString(tolvar::formatNumber(uls().slope.results[0].getRadius() * 0.001, 2));
    EXPECT_TRUE(pdfText.contains(radius)) << radius.toStdString();
}

} // namespace tolvar_report_check_run_test
