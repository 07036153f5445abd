// The project, model and spectrum data blocks of the report, filled into the shipped templates.

#include "plugins/tests/integration/report/TolvarReportSupport.h"

#include "plugins/Tolvar/report/pReportDataBlocks.h"

#include "framework/mainui/Sarnet.h"
#include "family/model/tests/FerrowTestSupport.h"

#include <cmath>

namespace tolvar_report_data_blocks_test {

using namespace tolvar_test;

namespace {

// A class of its own below the circular section: not described.
class tDerivedCircle : public mCircularSectionGroup {
    KORRIN_CLASS(tDerivedCircle, mCircularSectionGroup, 1)

public:
    tDerivedCircle() = default;
    tDerivedCircle(const tDerivedCircle& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : mCircularSectionGroup(source, copyop) {}

protected:
    // The destructor is protected, as is usual for osg reference-counted objects: instances live
    // on the heap and are released through an osg::ref_ptr, never on the stack or by a plain
    // delete.
    ~tDerivedCircle() override = default;
};

// The list comes in by value, so the caller's list keeps its own choice and the result has to be
// handed back through a setter. The index is not checked, which lets the tests pass -1 or an index
// past the end.
iStringList choose(iStringList list, int index) {
    list.current = index;
    return list;
}

} // namespace

KORRIN_REGISTER(tDerivedCircle)

class ReportDataBlocks : public ReportTest {
protected:
    // The name and version go in through static calls before the test body runs. The sentence
    // "programma Vesk, nella versione 1.0.4" expected below depends on both.
    ReportDataBlocks() {
        Sarnet::setAppName("Vesk");
        Sarnet::setAppVersion("1.0.4");
    }
};

TEST_F(ReportDataBlocks, TheGeneralInformationHoldsTheProjectDataAndTheProgramInOrder) {
    load("Info_Generali.rtf");
    tolvar::writeGeneralInfo(context);
    const QString t = text();
    EXPECT_TRUE(inOrder(t, {"Ing. Maria Bianchi", "Via Garibaldi 12, Torino", "011 5550101", "011 5550102",
                            "Paratia di pali per autorimessa interrata", "Moncalieri", "17/12/2026",
                            "programma Vesk, nella versione 1.0.4"}));
    // The order check skips over text between its matches, so a marker left beside its value would
    // pass it. Each marker name is therefore looked for on its own.
    for (const char* marker :
         {"nomeprogettista", "indirizzoprogettista", "telprogettista", "faxprogettista", "nome_progetto",
          "comune_progetto", "data_progetto", "nomeprogramma", "versioneprogramma"})
        EXPECT_FALSE(t.contains(marker)) << marker;
}

TEST_F(ReportDataBlocks, WithoutProjectDataTheSevenProjectFieldsReadTwoDashes) {
    // Taking the project node out of its parent is what makes the data missing, so it has to
    // happen before the block is written.
    project->getParent(0)->removeChild(project.get());
    load("Info_Generali.rtf");
    tolvar::writeGeneralInfo(context);
    const QString t = text();
    // Of the nine markers checked in the previous test, the program's name and version do not come
    // from the project, which leaves seven. The exact count also catches a field left blank.
    EXPECT_EQ(t.count("--"), 7) << t.toStdString();
    EXPECT_TRUE(inOrder(t, {"Nome --", "Indirizzo --", "Telefono --", "Fax --", "Titolo del progetto --",
                            "--", "data --", "programma Vesk, nella versione 1.0.4"}));
}

TEST_F(ReportDataBlocks, TheProfileTableListsThePointsFromTheSecondOn) {
    load("Stratigrafia.rtf");
    tolvar::writeProfileTable(context, strata[0]->getProfile());
    // The number in front of each row is the point's position in the profile counted from 1, so
    // the list starts at 2 although it is the first row.
    EXPECT_TRUE(inOrder(text(), {"Vertice X [m] Y [m] 2 4.00 0.00 3 9.50 1.25 4 30.00 1.25"}));

    // The first call has already filled the table, so the second case starts from a freshly loaded
    // template.
    load("Stratigrafia.rtf");
    tolvar::writeProfileTable(context, {osg::Vec2d(1.0, 2.0)});
    const QString t = text();
    EXPECT_FALSE(t.contains("tabprofilo"));
    // This is the y value of the only point; it would show up if the first point were listed.
    EXPECT_FALSE(t.contains("2.00"));
    // A level surface (its starting point only) has no vertex to list: the table goes with its
    // title, the soil-layer table follows the groundwater line.
    EXPECT_FALSE(t.contains("Vertice")) << t.toStdString();
    EXPECT_FALSE(t.contains("Profilo della superficie a monte"));
    EXPECT_TRUE(inOrder(t, {"Falda", "Successione degli strati"}));
}

// One square metre is 10 000 cm², so 3e7 kg/m² prints as 3000.00. The specific weight is printed
// without scaling.
TEST_F(ReportDataBlocks, TheMaterialPrintsYoungsModulusInKgPerSquareCentimetre) {
    material->set_youngmod(3e7); // kg/m²
    material->set_poissonratio(0.2);
    material->set_specweight(2500.0);
    load("Materiale.rtf");
    tolvar::writeMaterialFields(context, material);
    const QString t = text();
    EXPECT_TRUE(inOrder(t, {"Nome C25/30", "3000.00", "0.20", "2500.00"})) << t.toStdString();
}

TEST(ReportSectionText, CircleAndRectangleAreDescribedInCentimetresAndOtherClassesNot) {
    osg::ref_ptr<mCircularSectionGroup> circle = new mCircularSectionGroup;
    circle->set_radius(0.3);
    osg::ref_ptr<mRectangularSectionGroup> rectangle = new mRectangularSectionGroup;
    rectangle->set_base(0.8);
    rectangle->set_height(1.2);
    osg::ref_ptr<tDerivedCircle> derived = new tDerivedCircle;
    derived->set_radius(0.3);
    EXPECT_EQ(tolvar::describeSection(circle.get()), "circolare (diametro = 60.00 cm)");
    EXPECT_EQ(tolvar::describeSection(rectangle.get()), "rettangolare (b = 80.00 cm, h = 120.00 cm)");
    // The derived class has the same radius as the circle above, yet gives an empty text: the
    // description goes by the exact class, so a check that also accepts subclasses would break
    // this.
    EXPECT_EQ(tolvar::describeSection(derived.get()), "");
    EXPECT_EQ(tolvar::describeSection(nullptr), "");
}

TEST(ReportChoiceText, TheChosenItemOrTwoDashes) {
    // Indices count from 0, so 1 picks "B". With two items, -1 lies below the range and 2 is the
    // first index past it.
    const iStringList list({"A", "B"}, 1);
    EXPECT_EQ(tolvar::choiceText(list), "B");
    EXPECT_EQ(tolvar::choiceText(choose(list, -1)), "--");
    EXPECT_EQ(tolvar::choiceText(choose(list, 2)), "--");
}

class ReportSpectra : public ReportDataBlocks {
protected:
    ReportSpectra() { load(reportFixtures() + "spectra-master.rtf"); }
};

TEST_F(ReportSpectra, TwoSpectraGiveTwoFilledBlocksInOrderInFrontOfTheMarker) {
    auto* second = add<pNTSpectrumGroup>(spectra, "SLD Cuneo Trieste");
    // Only the limit state differs from a new spectrum; index 1 is SLD, which brings PVR 63 % and
    // with it the other return period.
    second->set_slu(choose(second->get_slu(), 1));
    ntc->set_latitudine(45.4642);
    ntc->set_longitudine(9.19);
    tolvar::writeSpectrumBlock(context, ntc);
    // Each call puts its block in front of the marker and leaves the marker in place, so the
    // report shows the spectra in the order of the calls.
    tolvar::writeSpectrumBlock(context, second);
    // The coordinates as written, blanks included.
    EXPECT_NE(doc.plainText().find("45.4642 N    9.1900 E"), std::string::npos);
    const QString t = text();
    // A name holding "Cu" and "Tr" takes neither the use coefficient nor the return period.
    EXPECT_TRUE(inOrder(t, {"Inizio degli spettri",
                            "Azione sismica SLV Moncalieri",
                            "Localit",
                            "--",
                            "Isola --",
                            "45.4642 N 9.1900 E",
                            "Categoria di sottosuolo A",
                            "Categoria topografica T1",
                            "ordinari",
                            "Vita nominale VN [anni] 50.0",
                            "uso II",
                            "CU 1.00",
                            "[anni] 50.0",
                            "stato limite SLV",
                            "PVR [%] 10.0",
                            "TR [anni] 474.561",
                            "rigido [g] 0.150",
                            "massima 2.500",
                            "SS 1.200",
                            "ST 1.000",
                            "0.180",
                            "Azione sismica SLD Cuneo Trieste",
                            "stato limite SLD",
                            "PVR [%] 63.0",
                            "TR [anni] 50.289",
                            "Spettro",
                            "Fine degli spettri"}))
        << t.toStdString();
    // The order check would also pass with a surplus block; the count rules that out.
    EXPECT_EQ(t.count("Azione sismica"), 2);
    // The return period is -VR / ln(1 - PVR): with VR 50 and PVR 0.63 this is -50 / ln(0.37) =
    // 50.289, rounded to three decimals.
    EXPECT_EQ(std::round(-50.0 / std::log(0.37) * 1000.0) / 1000.0, 50.289);
}

TEST_F(ReportSpectra, TheDerivedPeriodsOfTheSpectrumEachAgainstItsClosedForm) {
    struct Row {
        int life;
        int useClass;
        int limitState;
        const char *cu, *vr, *pvr, *tr;
        double closedForm;
    };
    // VR is the nominal life times CU, but at least 35 years: 100 x 2.00 gives 200.0. The closed
    // form then uses 1 - PVR, for instance 0.95 for 5 %.
    const Row rows[] = {
        {50, 1, 2, "1.00", "50.0", "10.0", "474.561", -50.0 / std::log(0.9)},
        {100, 3, 3, "2.00", "200.0", "5.0", "3899.145", -200.0 / std::log(0.95)},
        {10, 0, 0, "0.70", "35.0", "81.0", "21.075", -35.0 / std::log(0.19)}, // 7 computed, 35 the floor
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tr);
        // This ties the expected text to the formula first, so a mistyped row shows up here and
        // not as an error of the report.
        EXPECT_EQ(tolvar::formatNumber(row.closedForm, 3), row.tr);
        // Without a new load the blocks of earlier rows would stay in the document, and the order
        // check could match their values.
        load(reportFixtures() + "spectra-master.rtf");
        ntc->set_vita(row.life);
        ntc->set_classe(choose(ntc->get_classe(), row.useClass));
        ntc->set_slu(choose(ntc->get_slu(), row.limitState));
        tolvar::writeSpectrumBlock(context, ntc);
        const QString t = text();
        // VN and VR both carry the label "[anni]". Matching CU first moves the search past VN, so
        // the next "[anni]" is VR.
        EXPECT_TRUE(inOrder(t, {QString("CU ") + row.cu, QString("[anni] ") + row.vr,
                                QString("PVR [%] ") + row.pvr, QString("TR [anni] ") + row.tr}))
            << t.toStdString();
    }
}

TEST_F(ReportSpectra, TheHorizontalCoefficientIsTheSpectrumsOwnRule) {
    // Every factor is set here, so the expected 0.180 does not hang on the defaults of a new
    // spectrum.
    ntc->set_alpha(1.0);
    ntc->set_beta(1.0);
    ntc->set_ag(0.15);
    ntc->set_Ss(1.2);
    ntc->set_St(1.0);
    // max(0.2, 1 x 1) x 0.15 x 1.2 x 1 = 0.18
    tolvar::writeSpectrumBlock(context, ntc);
    EXPECT_TRUE(inOrder(text(), {"deformabilit", "1.00", "spostamento della paratia", "1.00", "Kh 0.180",
                                 "Kv 0.000", "Spettro"}));
}

TEST_F(ReportSpectra, AVersion1SpectrumRecordPrintsTheValuesOfANewSpectrum) {
    // A life of 100 differs from the default 50. If it came through, the report would show 100.0
    // years and a return period of 949.122.
    ntc->set_vita(100);
    const std::string record =
        ferrow_test::withPartVersion(ferrow_test::recordOf(ntc), "mSpettroNTC2018Group", 1, "");
    osg::ref_ptr<pNTSpectrumGroup> old = new pNTSpectrumGroup;
    ferrow_test::readRecord(old.get(), record);
    tolvar::writeSpectrumBlock(context, old.get());
    EXPECT_TRUE(inOrder(text(), {"[anni] 50.0", "stato limite SLV", "TR [anni] 474.561"}));
}

TEST_F(ReportSpectra, NoSpectrumOrNoMarkerWritesNothing) {
    tolvar::writeSpectrumBlock(context, nullptr);
    load(reportFixtures() + "plan-master.rtf");
    tolvar::writeSpectrumBlock(context, ntc);
    const QString t = text();
    EXPECT_FALSE(t.contains("Azione sismica"));
    // Text of the template itself is still there, so the missing heading above does not come from
    // an empty document.
    EXPECT_TRUE(t.contains("Gamma"));
}

} // namespace tolvar_report_data_blocks_test
