// The model-data sections of the report: the wall with its sub-sections, the cross-section,
// the design criterion, the stratigraphy and the general-theory container, filled into the
// shipped templates.

#include "plugins/tests/integration/report/TolvarReportSupport.h"

#include "plugins/Tolvar/report/pReportDataBlocks.h"
#include "plugins/Tolvar/report/pReportModelSections.h"

#include "framework/mainui/Sarnet.h"

namespace tolvar_report_model_sections_test {

using namespace tolvar_test;

namespace {

// The data rows of the first table of the document that has `columns` columns.
const ter::Table* tableOf(const ter::TerDocument& doc, std::size_t columns) {
    // The width is read from the first row alone, so a table without rows is stepped over before
    // rows[0] is touched. The first match in document order wins and no match gives null. The
    // pointer reaches into the document, so it holds just as long as the document lives unchanged.
    for (const ter::Block& b : doc.blocks())
        if (b.isTable && !b.table.rows.empty() && b.table.rows[0].cells.size() == columns)
            return &b.table;
    return nullptr;
}

// The paragraphs of the cell are joined with nothing between them, so "a" and "b" read as "ab".
// The column is not checked against the row and has to exist.
std::string cellText(const ter::Row& row, int column) {
    std::u32string all;
    for (const ter::Paragraph& p : row.cells[std::size_t(column)].paragraphs)
        all += p.text();
    return ter::toUtf8(all);
}

} // namespace

class ReportModelSections : public ReportTest {};

TEST_F(ReportModelSections, TheWallFieldsAndItsLongitudinalDevelopment) {
    load("Dati_Paratia.rtf");
    tolvar::writeWallData(context);
    EXPECT_TRUE(inOrder(text(), {"Nome della paratia P1", "testa [m] 4.50", "Interasse dei pali [m] 0.80",
                                 "Lunghezza dei pali [m] 12.00", "Numero dei pali 10", "paratia [m] 7.20"}));

    // With one pile there is no interval left, (1 - 1) x 0.80 = 0.00. The section is loaded afresh
    // because the first writing has already put values in place of its fields.
    wall->set_numpiles(1);
    load("Dati_Paratia.rtf");
    tolvar::writeWallData(context);
    EXPECT_TRUE(inOrder(text(), {"Numero dei pali 1", "paratia [m] 0.00"}));
}

// The two phrases tell the criterion files apart, as one stands in the circular file and the other
// in the rectangular one. The wall starts on the circular criterion, then gets the rectangular
// one, and the phrase in the text has to change with it.
TEST_F(ReportModelSections, TheCriterionsClassChoosesItsFile) {
    const char* circularOnly = "Armatura longitudinale del palo: rapporto minimo";
    const char* rectangularOnly = "Lato di valle: rapporto minimo";
    load("Dati_Paratia.rtf");
    tolvar::writeWallData(context);
    QString t = text();
    EXPECT_TRUE(t.contains(circularOnly));
    EXPECT_FALSE(t.contains(rectangularOnly));
    EXPECT_TRUE(
        inOrder(t, {"Sezione dei pali", "circolare (diametro = 60.00 cm)", "Dati del materiale dei pali",
                    "Nome C25/30", "Criterio di verifica della paratia", "C25/30 - B450C",
                    "sul calcestruzzo [%] 1.00", "sul calcestruzzo [%] 6.00"}))
        << t.toStdString();

    // Only the link of the wall changes here; its section and material stay as they were, so a
    // different text comes from the class of the criterion.
    wall->set_criterion(pCriterionObserver(criterion)); // the rectangular one
    load("Dati_Paratia.rtf");
    tolvar::writeWallData(context);
    t = text();
    EXPECT_FALSE(t.contains(circularOnly));
    EXPECT_TRUE(inOrder(t, {"rectcrit", rectangularOnly}));
    // These are markers and fields of the wall file and the files put into it; one left as a word
    // means that a sub-section was inserted but not filled.
    for (const char* marker :
         {"Dati_Sezione", "Materiale", "Criterio_di_Verifica", "nomecriterio", "diammethod"})
        EXPECT_FALSE(hasWholeWord(t, marker)) << marker;
}

// The group is of the plain material class, which has no isotropic data to print. The marker has
// to go together with the sub-section, or its bare name would stand in the report.
TEST_F(ReportModelSections, AMaterialThatIsNotIsotropicLeavesNeitherMarkerNorSubSection) {
    auto* plain = add<mMaterialGroup>(materials, "generico");
    wall->set_material(osg::observer_ptr<mMaterialGroup>(plain));
    wall->set_criterion(pCriterionObserver()); // and no criterion either
    load("Dati_Paratia.rtf");
    tolvar::writeWallData(context);
    const QString t = text();
    EXPECT_FALSE(hasWholeWord(t, "Materiale"));
    EXPECT_FALSE(t.contains("Dati del materiale"));
    EXPECT_FALSE(t.contains("Criterio"));
    // What does not depend on the material or the criterion is still written: the wall's own
    // fields and the section of the piles.
    EXPECT_TRUE(inOrder(t, {"paratia [m] 7.20", "Sezione dei pali", "Palo D600"}));
}

TEST_F(ReportModelSections, TheSectionValuesInCentimetresAgainstTheRectanglesClosedForms) {
    // b = 0.8 m along x, h = 1.2 m: A = b h, Jx = b h³/12, Jy = h b³/12, r = (J/A)^½, W = J/(h/2), J/(b/2).
    section->set_base(0.8);
    section->set_height(1.2);
    load("Dati_Sezione.rtf");
    tolvar::writeSectionData(context, *section);
    const QString t = text();
    // The order of the list follows the order of the printed fields, so two values that changed
    // places, such as ix and iy, fail the check even though both are present.
    EXPECT_TRUE(inOrder(t, {"rect", "rettangolare (b = 80.00 cm, h = 120.00 cm)",
                            "9600.00",     // 0.96 m² x 1e4
                            "11520000.00", // 0.1152 m⁴ x 1e8 (ix)
                            "5120000.00",  // 0.0512 m⁴ x 1e8 (iy)
                            "34.64",       // (0.1152/0.96)^½ = 0.34641 m
                            "23.09",       // (0.0512/0.96)^½ = 0.23094 m
                            "192000.00",   // 0.1152/0.6 = 0.192 m³ x 1e6
                            "128000.00"})) // 0.0512/0.4 = 0.128 m³ x 1e6
        << t.toStdString();

    // With "autorecalc" off the stored values lag behind the dimensions; the report prints what
    // the calculation takes, the values of the dimensions as they are now.
    section->set_autorecalc(false);
    // These stored values are those of a circle of 0.40 m: area 3.14159 x 0.4² / 4 = 0.1256637 m²
    // and inertia 3.14159 x 0.4⁴ / 64 = 0.0012566 m⁴. They are far from the rectangle's, so the
    // text shows which of the two was printed.
    section->set_area(0.1256637);
    section->set_ix(0.0012566);
    load("Dati_Sezione.rtf");
    tolvar::writeSectionData(context, *section);
    EXPECT_TRUE(inOrder(text(), {"9600.00", "11520000.00", "5120000.00"})) << text().toStdString();
    // 1256.64 is the stored area in cm², 0.1256637 x 1e4; its absence proves that the stale value
    // was not taken.
    EXPECT_FALSE(text().contains("1256.64"));
}

// Without hardening the ratio ft/fy and the ultimate strain have no meaning, so both print two
// dashes instead of the numbers held by the criterion.
TEST_F(ReportModelSections, TheCriterionFieldsWithAndWithoutHardening) {
    circular->set_incrudimento(false);
    // The two diameters are printed differently: the pile's as 20.00, the beam's as a whole
    // number. The blank after "16" in the expected text keeps "16.00" from passing.
    circular->set_diamFerri(20);
    circular->set_diamFerri_trave(16);
    // The second argument is the position of the current item, counted from zero, so 1 selects
    // "Minimi", which the report prints in lower case.
    circular->set_valoriterreno(iStringList({"Medi", "Minimi"}, 1));
    load("Criterio_di_Verifica_Circ.rtf");
    tolvar::writeCriterionData(context, *circular);
    QString t = text();
    EXPECT_TRUE(
        inOrder(t, {"incrudimento No", "ft/fy [-] --", "dell'acciaio [%] --",
                    "nelle verifiche (valori) minimi", "longitudinali [mm] 20.00", "longitudinali [mm] 16 "}))
        << t.toStdString();

    circular->set_incrudimento(true);
    circular->set_kincrudimento(1.35);
    // The strain is stored as a fraction and printed as a percentage: 0.0675 x 100 = 6.75.
    circular->set_euk(0.0675);
    load("Criterio_di_Verifica_Circ.rtf");
    tolvar::writeCriterionData(context, *circular);
    t = text();
    EXPECT_TRUE(inOrder(t, {"incrudimento Si", "ft/fy [-] 1.35", "dell'acciaio [%] 6.75"}))
        << t.toStdString();
}

TEST_F(ReportModelSections, ARectangularCriterionWithoutALabelForItsDiameterMethodPrintsTwoDashes) {
    // The list keeps its map but gets the key 99, for which the test expects no label; the field
    // then prints two dashes and does not stay empty.
    criterion->set_diamMethod(iSimpleMapListPtr(criterion->get_diamMethod().map, 99));
    // These two are percentages already and are printed as stored, 0.40 and 50.00, unlike the
    // ultimate strain of the steel, which is multiplied by 100.
    criterion->set_percMinValle(0.4);
    criterion->set_percCompTesa(50.0);
    load("Criterio_di_Verifica_Rett.rtf");
    tolvar::writeRectangularCriterionFields(context, *criterion);
    const QString t = text();
    EXPECT_TRUE(inOrder(t, {"Calcolo del diametro equivalente del palo --", "rapporto minimo", "0.40",
                            "compressa e tesa [%] 50.00"}))
        << t.toStdString();
}

TEST_F(ReportModelSections, ThreeSoilLayersGiveThreeNumberedRowsOfFifteenColumns) {
    load("Stratigrafia.rtf");
    tolvar::writeStratigraphy(context);
    const QString t = text();
    EXPECT_TRUE(inOrder(t, {"3.50 m", "2 4.00 0.00 3 9.50 1.25 4 30.00 1.25"}));
    // The table is read back from a saved file, so the check covers the written RTF as well as the
    // document in memory.
    ASSERT_TRUE(context.manager->saveTo(dir.filePath("strati.rtf").toLocal8Bit().constData()));
    ter::TerDocument back;
    ASSERT_TRUE(back.load(dir.filePath("strati.rtf").toStdString()));
    const ter::Table* soils = tableOf(back, 15);
    ASSERT_NE(soils, nullptr);
    // The row count is an assertion that stops the test, since the loop below indexes rows 1 to 3
    // without looking.
    ASSERT_EQ(soils->rows.size(), 4u); // the titles and three layers
    const char* expected[3][15] = {
        {"1", "0.00", "0.00", "1800.00", "2000.00", "30.00", "20.00", "0.00", "0.00", "NO", "1.00", "200.00",
         "300.00", "0.25", "80.00"},
        {"2", "3.00", "5.00", "2000.00", "2000.00", "38.00", "20.00", "0.00", "0.00", "SI", "1.00", "200.00",
         "300.00", "0.25", "80.00"},
        {"3", "7.50", "0.00", "1800.00", "2000.00", "24.00", "20.00", "0.20", "0.00", "NO", "1.00", "200.00",
         "300.00", "0.25", "80.00"},
    };
    // Row 0 holds the titles, so layer r stands in table row r + 1.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 15; ++c)
            EXPECT_EQ(cellText(soils->rows[std::size_t(r + 1)], c), expected[r][c])
                << "row " << r << " column " << c;
}

TEST_F(ReportModelSections, ALayerWithoutSoilDropsTheSoilTableButNotTheProfile) {
    // An empty observer stands for a layer whose soil is missing. One such layer is enough to
    // leave out the rows of the other two as well, while the points of the profile, which need no
    // soil, are still printed.
    strata[1]->set_terreno(mTerrenoObserver());
    load("Stratigrafia.rtf");
    tolvar::writeStratigraphy(context);
    const QString t = text();
    EXPECT_TRUE(t.contains("2 4.00 0.00 3 9.50 1.25 4 30.00 1.25"));
    EXPECT_FALSE(t.contains("tabstrati"));
    EXPECT_FALSE(t.contains("1800.00"));
    // Here the table is looked up in the document in memory, not in a saved copy.
    const ter::Table* soils = tableOf(doc, 15);
    ASSERT_NE(soils, nullptr);
    EXPECT_EQ(soils->rows.size(), 2u); // the titles and the emptied template row
}

TEST_F(ReportModelSections, TheGeneralTheoryPutsTheSevenFilesAtTheirMarkers) {
    load("Teoria_Generale.rtf");
    // The folder is changed after the container has been loaded, so that the chapters come from
    // the short test files, recognised by "Capitolo di prova".
    context.docsFolder = reportFixtures() + "theory/";
    tolvar::writeGeneralTheory(context);
    const QString t = text();
    EXPECT_TRUE(inOrder(
        t, {"Richiami teorici", "Capitolo di prova Semplificazioni di Calcolo",
            "Capitolo di prova Formulazioni Spinta", "Capitolo di prova Coefficienti Sismici NT",
            "Capitolo di prova Teoria Effetto Coesione", "Capitolo di prova Teoria Spinta Falda",
            "Capitolo di prova Teoria Spinta Opere Rigide NT", "Capitolo di prova Teoria Spinte Carichi"}))
        << t.toStdString();
    // The chapter markers are written with underscores, so a text without one has no marker left.
    // The test files must therefore hold no underscore of their own.
    EXPECT_FALSE(t.contains("_"));
}

TEST_F(ReportModelSections, NamesWrittenEarlierNeverTakeALaterFieldsValue) {
    // A designer "Franck" holds a "k", a wall "Trave Stato" a "Tr" and an "St", a section
    // "Cuneo" a "Cu": once written they are values, which no later field search finds.
    Sarnet::setAppName("Vesk");
    Sarnet::setAppVersion("1.0.4");
    project->set_nomeprogettista("Franck");
    wall->set_name("Trave Stato");
    round->set_name("Cuneo");
    circular->set_incrudimento(true);
    circular->set_kincrudimento(1.35);
    load(reportFixtures() + "report-master.rtf");
    // Every marker of the master goes before the writers run, as in the report.
    tolvar::insertPlan(context, {{"Info_Generali", "Info_Generali.rtf"},
                                 {"Teoria_Generale", ""},
                                 {"Dati_Paratia", "Dati_Paratia.rtf"},
                                 {"Stratigrafia", "Stratigrafia.rtf"}});
    // The writers run from the names to the short fields: the designer, the wall and the section
    // are already in the text when the spectrum block, written last, looks for its fields.
    tolvar::writeGeneralInfo(context);
    tolvar::writeWallData(context);
    tolvar::writeStratigraphy(context);
    tolvar::writeSpectrumBlock(context, ntc);
    const QString t = text();
    // Both halves count: the names must come out whole, and the numbers must stand beside their
    // own labels instead of inside a name.
    EXPECT_TRUE(inOrder(t, {"Nome Franck", "Nome della paratia Trave Stato", "Nome della sezione Cuneo",
                            "ft/fy [-] 1.35", "CU 1.00", "TR [anni] 474.561", "ST 1.000"}))
        << t.toStdString();
}

} // namespace tolvar_report_model_sections_test
