// The shared report helpers: number and verdict texts, the check-table convention, the section
// plan, the groundwater field and the numbering of anchors.

#include "plugins/tests/integration/report/TolvarReportSupport.h"

#include "framework/reports/ovrend/iTextDocumentTable.h"

#include <locale>

namespace tolvar_report_helpers_test {

using namespace tolvar_test;

namespace {

// A German default: decimal comma and grouping by thousands.
struct GermanNumbers : std::numpunct<char> {
    // The three overrides make an unprotected number easy to spot: under this facet 12.35 would
    // print as 12,35.
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The string holds one character of value 3, and the last group size repeats, so 1234567 would
    // print as 1.234.567.
    std::string do_grouping() const override { return "\3"; }
};

// Swaps the global locale for the length of a scope. std::locale::global returns the locale it
// replaces; that one is kept and put back by the destructor, also when an assertion leaves the
// test early, so later tests in the process see the default they had.
struct GlobalLocale {
    explicit GlobalLocale(const std::locale& l) : previous(std::locale::global(l)) {}
    ~GlobalLocale() { std::locale::global(previous); }
    std::locale previous;
};

} // namespace

TEST(ReportNumbers, FixedDecimalsInTheClassicLocaleAndTinyValuesAsZero) {
    // Only the number punctuation differs from the classic locale. The locale owns the facet and
    // deletes it, so the bare new needs no delete. Streams built from here on start with this
    // locale, which is how a formatter that does not ask for the classic one would show up.
    const GlobalLocale german(std::locale(std::locale::classic(), new GermanNumbers));
    struct Row {
        double value;
        int decimals;
        const char* text;
    };
    // Each row fixes one rule: rounding (12.3456 gives 12.35), padding with zeros (7 gives 7.000),
    // no exponent for 4e-7 or 1e10, and a sign that survives rounding to zero (-0.004 gives
    // -0.00).
    const Row rows[] = {
        {12.3456, 2, "12.35"}, {-3.5, 1, "-3.5"},    {7, 3, "7.000"},
        {4e-7, 2, "0.00"},     {-0.004, 2, "-0.00"}, {1e10, 2, "10000000000.00"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(tolvar::formatNumber(row.value, row.decimals), row.text) << row.value;
    EXPECT_EQ(tolvar::formatInteger(12), "12");
    EXPECT_EQ(tolvar::formatInteger(-3), "-3");
    // The integer long enough to be grouped: with the global locale applied it would come out as
    // 1.234.567, while 12 and -3 read the same either way.
    EXPECT_EQ(tolvar::formatInteger(1234567), "1234567");
}

// The first argument is the factor, the second the required one. The comparison includes equality:
// 1.0 against 1.0 passes, 0.99 against 1.0 does not.
TEST(ReportVerdicts, AFactorEqualToTheRequiredOneIsSatisfied) {
    EXPECT_EQ(tolvar::verdictText(1.0, 1.0), "Sodd.");
    EXPECT_EQ(tolvar::verdictText(0.99, 1.0), "Non sodd.");
    EXPECT_EQ(tolvar::verdictText(1e10, 1.0), "Sodd.");
}

class ReportHelpers : public ReportTest {};

TEST_F(ReportHelpers, ACheckTableShowsAFailedFactorInARedCellAndAMetOneInTheTemplatesLook) {
    load(reportFixtures() + "checktable.rtf");
    iTextDocumentTable table(0, 3);
    const double factors[] = {0.999, 1.00};
    for (double factor : factors) {
        // appendRow gives the number of rows after the append, so the index of the new row is one
        // less: 0 for the first factor, 1 for the second.
        const int row = table.appendRow() - 1;
        table.setCellData(row, 0, "Comb " + tolvar::formatInteger(row + 1));
        table.setCellData(row, 1, tolvar::formatNumber(factor, 2));
        // The verdict takes the unrounded factor, not the text of the cell beside it. 0.999 prints
        // as 1.00 at two decimals, and a verdict drawn from that text would wrongly pass.
        tolvar::setVerdictCell(table, row, 2, factor);
    }
    EXPECT_EQ(table.getCellColor(0, 2).red, 255);
    // A met factor leaves the colour unset instead of setting white, so the template's own shading
    // stays in force.
    EXPECT_FALSE(table.getCellColor(1, 2).isSet());
    ASSERT_TRUE(context.manager->fillTableColor("tabverifiche", table));

    // 0.999 reads 1.00 and still fails; 1.00 is met.
    EXPECT_TRUE(inOrder(text(), {"Comb 1 1.00 Non sodd.", "Comb 2 1.00 Sodd.", "Fine"}));

    // The saved file read back: red shading and black text in the failed verdict cell only.
    ter::TerDocument back;
    ASSERT_TRUE(back.load(dir.filePath("report.rtf").toStdString()));
    const ter::Table* found = nullptr;
    for (const ter::Block& b : back.blocks())
        if (b.isTable)
            found = &b.table;
    ASSERT_NE(found, nullptr);
    // Two rows were appended but three are saved: row 0 is the template's heading, so the data
    // start at index 1.
    ASSERT_EQ(found->rows.size(), 3u);
    const ter::Row& failed = found->rows[1];
    const ter::Row& met = found->rows[2];
    EXPECT_EQ(failed.defs[2].shading, ter::makeColor(255, 0, 0));
    EXPECT_NE(failed.defs[1].shading, ter::makeColor(255, 0, 0));
    EXPECT_EQ(met.defs[2].shading, met.defs[1].shading); // the look of its row
    ter::CharFormat look;
    // Guards the index into the runs on the next line; the format stored in a run is a key that
    // charFormat resolves into look.
    ASSERT_FALSE(failed.cells[2].paragraphs[0].runs.empty());
    ASSERT_TRUE(back.charFormat(failed.cells[2].paragraphs[0].runs[0].format, look));
    EXPECT_EQ(look.color, ter::makeColor(0, 0, 0));
}

TEST_F(ReportHelpers, APlanIsVisitedInByteOrderOfItsFieldsWhateverTheirPlaceInTheDocument) {
    load(reportFixtures() + "plan-master.rtf");
    context.docsFolder = reportFixtures();
    // The master holds Gamma before Alfa; only Alfa's section holds Beta. Beta comes between
    // the two in byte order, so its section goes in only when Alfa's went in first.
    tolvar::SectionPlan plan;
    // Filled in the reverse of byte order, so a plan that kept the order of assignment would reach
    // Beta before Alfa's section had brought its marker, and the beta text would be absent.
    plan["Gamma"] = "plan-gamma.rtf";
    plan["Beta"] = "plan-beta.rtf";
    plan["Alfa"] = "plan-alfa.rtf";
    tolvar::insertPlan(context, plan);
    const QString t = text();
    // Gamma is visited last yet reads first, because each section lands where its marker stands.
    // The beta text sits between the beginning and the end of the alfa section that holds its
    // marker.
    EXPECT_TRUE(
        inOrder(t, {"Apertura del documento", "Testo della sezione gamma", "Testo della sezione alfa",
                    "Testo della sezione beta", "Fine della sezione alfa", "Chiusura del documento"}));
    // The section texts name alfa, beta and gamma in lower case, so this check relies on a match
    // that respects case.
    for (const char* marker : {"Alfa", "Beta", "Gamma"})
        EXPECT_FALSE(hasWholeWord(t, marker)) << marker;
    EXPECT_TRUE(tolvar::isPlanned(plan, "Beta"));
    EXPECT_FALSE(tolvar::isPlanned(plan, "Delta"));
    // The key stays in the map with an empty file name: a section counts as planned only when it
    // has a file.
    plan["Beta"] = "";
    EXPECT_FALSE(tolvar::isPlanned(plan, "Beta"));
}

TEST_F(ReportHelpers, AMissingMarkerInsertsNothingAndAMissingFileOnlyRemovesItsMarker) {
    load(reportFixtures() + "plan-master.rtf");
    context.docsFolder = reportFixtures();
    // "Beta" is in no text of the document: its section must not land where the cursor stood
    // after Alfa's section.
    tolvar::insertPlan(context,
                       {{"Alfa", "plan-gamma.rtf"}, {"Beta", "plan-beta.rtf"}, {"Gamma", "assente.rtf"}});
    const QString t = text();
    EXPECT_FALSE(t.contains("Testo della sezione beta")) << t.toStdString();
    EXPECT_TRUE(
        inOrder(t, {"Apertura del documento", "Testo della sezione gamma", "Chiusura del documento"}));
    EXPECT_FALSE(hasWholeWord(t, "Gamma"));
    EXPECT_FALSE(hasWholeWord(t, "Alfa"));
    // One text in all: the gamma file that Alfa's marker received. A stray beta section would make
    // it two.
    EXPECT_EQ(t.count("Testo della sezione"), 1);
}

TEST_F(ReportHelpers, TheGroundwaterFieldReadsTheDepthOrThatThereIsNone) {
    load("Stratigrafia.rtf");
    tolvar::writeGroundwaterField(context);
    EXPECT_TRUE(text().contains("datifalda") == false);
    EXPECT_TRUE(text().contains("stratigrafia): 3.50 m")) << text().toStdString();

    // Without the groundwater node the same field has to state its absence. The first write used
    // up the marker, so the template is loaded again before the second.
    groundwater->getParent(0)->removeChild(groundwater);
    load("Stratigrafia.rtf");
    tolvar::writeGroundwaterField(context);
    EXPECT_TRUE(text().contains("stratigrafia): Falda assente")) << text().toStdString();
}

TEST_F(ReportHelpers, AnchorsAreNumberedByTheirPlaceAmongTheAnchorsTheCalculationUses) {
    auto* amat = add<pAnchorMaterialGroup>(materials, "trefoli");
    auto* acrit = add<pAnchorCriterionGroup>(criteria, "tiranti");
    pAnchorGroup* first = addAnchor(amat, acrit);
    pAnchorGroup* second = addAnchor(amat, acrit);
    // An anchor without a material, which the mapping has to leave out.
    pAnchorGroup* unusable = addAnchor(nullptr, acrit);
    pAnchorGroup* fourth = addAnchor(amat, acrit);
    std::map<std::int64_t, std::pair<int, pAnchorGroup*>> numbers;
    // The list mixes two usable anchors, the one without material and an id that no anchor here is
    // meant to have. The usable ones become 1 and 2, not 2 and 4 as their order of creation would
    // give; first is not listed and gets no entry.
    tolvar::mapAnchorNumbers({second->getUniqueId(), fourth->getUniqueId(), unusable->getUniqueId(), 987654},
                             numbers);
    // Stops the test here if an entry is absent, since at() below would throw.
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(numbers.at(second->getUniqueId()), std::make_pair(1, second));
    EXPECT_EQ(numbers.at(fourth->getUniqueId()), std::make_pair(2, fourth));
    EXPECT_EQ(numbers.count(first->getUniqueId()), 0u);
}

} // namespace tolvar_report_helpers_test
