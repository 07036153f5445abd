// The actions of the report: the combination block, the load rows, and the sections of the load
// conditions, the response spectra, the scenario and the calculation settings, filled into the
// shipped templates and read back from the saved file (unrtf for the text, the RTF engine for
// the cells of the tables).

#include "plugins/tests/integration/report/TolvarReportSupport.h"

#include "plugins/Tolvar/input/pEngineInputSupport.h"
#include "plugins/Tolvar/report/pReportDataBlocks.h"
#include "plugins/Tolvar/report/pReportModelSections.h"
#include "plugins/Tolvar/report/pReportScenarioSections.h"

#include "engine/wall/model/xNameTables.h"
#include "framework/mainui/Sarnet.h"
#include "framework/reports/ovrend/iTextDocumentTable.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <functional>

namespace tolvar_report_scenario_sections_test {

using namespace tolvar_test;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The paragraphs are joined without a separator, and the column has to exist in the row.
std::string cellText(const ter::Row& row, std::size_t column) {
    std::u32string all;
    for (const ter::Paragraph& p : row.cells[column].paragraphs)
        all += p.text();
    return ter::toUtf8(all);
}

// The rows of every table of the file, in document order.
Rows tableRows(const QString& path) {
    // A file that cannot be read gives an empty list instead of an error; the tests then fail on
    // the rows they miss.
    ter::TerDocument back;
    Rows out;
    if (!back.load(path.toLocal8Bit().toStdString()))
        return out;
    for (const ter::Block& b : back.blocks()) {
        if (!b.isTable)
            continue;
        // The tables are flattened into one list with no mark where one ends and the next begins.
        // A row's index therefore counts through the whole file, and the helpers below have to
        // find a table by the text of its cells.
        for (const ter::Row& row : b.table.rows) {
            std::vector<std::string> cells;
            for (std::size_t c = 0; c < row.cells.size(); ++c)
                cells.push_back(cellText(row, c));
            out.push_back(cells);
        }
    }
    return out;
}

// The cells after the first one of the first row whose first cell is `label`.
std::vector<std::string> rowAfter(const Rows& rows, const std::string& label) {
    // The first match wins, so with several combinations in the file this reads the first block.
    // No match gives an empty vector, which differs from a vector holding one empty string: the
    // latter says that the row is there and its second cell is blank.
    for (const auto& row : rows)
        if (!row.empty() && row[0] == label)
            return std::vector<std::string>(row.begin() + 1, row.end());
    return {};
}

// The rows that follow the row whose first cell is `header`, up to the end of `rows`.
Rows rowsBelow(const Rows& rows, const std::string& header) {
    // The result runs on past the end of the table the header belongs to. A caller has to cut it
    // where the next table starts, unless the table is the last one.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].empty() && rows[i][0] == header)
            return Rows(rows.begin() + long(i) + 1, rows.end());
    return {};
}

// The comparison is case-sensitive, so the search text has to be spelled as the report prints it.
int count(const QString& text, const QString& part) {
    return text.count(part);
}

} // namespace

// The fixture adds a read-back step to the common report fixture. Its text and rows describe the
// last call of save(), so a document changed afterwards has to be saved again before they are
// checked.
class ReportScenario : public ReportTest {
protected:
    // Saves the document; its text as unrtf reads it, and its table rows.
    QString save() {
        // The order matters: tableRows reads report.rtf from the test folder, and it is text()
        // that saves the document there. The other way round, the rows would come from the file of
        // the previous call.
        text_ = text();
        rows = tableRows(dir.filePath("report.rtf"));
        return text_;
    }

    // Everything but the name and the type keeps the defaults of pCombination, so a test states
    // just the values it is about.
    pCombination plain(const std::string& name, pCombinationTypes type = COMB_NON_SEISMIC_SLU) {
        pCombination c;
        c.name = name;
        c.type = type;
        return c;
    }

    // The block of one combination in the shipped scenario section.
    void writeOne(pCombination c,
                  const std::vector<osg::observer_ptr<mLoadConditionGroup>>& conditions = {}) {
        // The section is loaded anew on each call, which lets a test write several combinations
        // one after another and find one block at a time in the rows. Index 0 prints as number 1.
        load("Scenario_di_Calcolo.rtf");
        tolvar::writeCombinationBlock(context, 0, conditions, c);
        save();
    }

    // The set is copied, changed and stored back. Its combinations stay as they are; the list of
    // conditions alone is replaced, in the order given. The links are observers, so they do not
    // keep a condition alive.
    void setConditions(std::initializer_list<mLoadConditionGroup*> list) {
        pCombinationSet set = actions->get_combinations();
        set.conditions.clear();
        for (mLoadConditionGroup* c : list)
            set.conditions.push_back(osg::observer_ptr<mLoadConditionGroup>(c));
        actions->set_combinations(set);
    }

    // Both are filled by save() and are empty before its first call.
    QString text_;
    Rows rows;
};

// ---------------------------------------------------------------------------------------------
// The combination block

TEST_F(ReportScenario, ThreeCombinationsGiveThreeNumberedBlocksInFrontOfTheMarker) {
    // The template is loaded once for the three calls, because the point is how the blocks pile up
    // in one document.
    load("Scenario_di_Calcolo.rtf");
    pCombination combinations[] = {plain("SLU STR", COMB_NON_SEISMIC_SLU), plain("SLV", COMB_SEISMIC),
                                   plain("Esercizio", COMB_RARE)};
    // Each block goes in front of the marker "combinazioni" and leaves it standing, so the next
    // call finds it again and the blocks follow one another in call order. The index counts from
    // zero and is printed plus one.
    for (int i = 0; i < 3; ++i)
        tolvar::writeCombinationBlock(context, i, {}, combinations[i]);
    const QString t = save();
    EXPECT_TRUE(inOrder(t, {"Combinazione n. 1: SLU STR", "Tipo Non Sismica (SLU)", "Combinazione n. 2: SLV",
                            "Tipo Sismica", "Combinazione n. 3: Esercizio", "Tipo Rara", "combinazioni"}))
        << t.toStdString();
    // The count catches a block written twice, which the ordered search above would let pass.
    EXPECT_EQ(count(t, "Combinazione n. "), 3);
    for (const char* field : {"indicecombinazione", "descrizione", "tipocombinazione", "verificheattive"})
        EXPECT_FALSE(hasWholeWord(t, field)) << field;
}

TEST_F(ReportScenario, TheActiveChecksAreTheEnginesNamesInCheckOrder) {
    // The second case switches on global stability before rigid body motion and expects them the
    // other way round: the list follows the order of the checks, not that of the calls. The names
    // are joined by a comma without a blank, and no active check gives "Nessuna".
    struct Case {
        std::vector<pCheckTypes> on;
        const char* expected;
    } cases[] = {
        {{}, "Nessuna"},
        {{CHECK_GLOBAL_STABILITY, CHECK_RIGID_BODY_MOTION}, "Atto di moto rigido,Stabilita' globale"},
        {{CHECK_DISPLACEMENTS}, "Controllo degli spostamenti"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        pCombination combination = plain("SLU");
        for (pCheckTypes check : c.on)
            combination.setCheckOn(check, true);
        combination.setCheckOn(CHECK_UPLIFT, false); // an entry that is off is not listed
        writeOne(combination);
        EXPECT_EQ(rowAfter(rows, "Verifiche eseguite"), std::vector<std::string>{c.expected});
    }
}

TEST_F(ReportScenario, TheSeismicDataAreEmptyWhenTheSpectrumIsGone) {
    pCombination seismic = plain("SLV", COMB_SEISMIC);
    {
        // The reference in this inner scope is the sole owner of the group, while the combination
        // just observes it. At the closing brace the group is deleted and the link turns null, as
        // when a user deletes a spectrum still in use.
        osg::ref_ptr<pNTSpectrumGroup> gone = new pNTSpectrumGroup;
        gone->set_name("Cancellato");
        seismic.spectrum = gone.get();
    }
    ASSERT_FALSE(seismic.spectrum.valid());
    writeOne(seismic);
    // One empty string is expected, not an empty vector: the rows stay in the table and their
    // cells are blank, with the field names removed.
    EXPECT_EQ(rowAfter(rows, "Azione sismica adottata"), std::vector<std::string>{""});
    EXPECT_EQ(rowAfter(rows, "Intensit\u00e0 dell'azione sismica"), std::vector<std::string>{""});
    EXPECT_FALSE(hasWholeWord(text_, "spettro"));
    EXPECT_FALSE(hasWholeWord(text_, "fattoresisma"));

    // The same combination with a live spectrum prints both cells, which shows that the dead link
    // alone emptied them. The intensity is the seismic factor with two decimals.
    seismic.spectrum = ntc;
    seismic.seismicFactor = 1.0;
    writeOne(seismic);
    EXPECT_EQ(rowAfter(rows, "Azione sismica adottata"), std::vector<std::string>{"SLV Moncalieri"});
    EXPECT_EQ(rowAfter(rows, "Intensit\u00e0 dell'azione sismica"),
              std::vector<std::string>{"Fattore sisma: 1.00"});
}

TEST_F(ReportScenario, TheSoilFactorsPrintActionAndResistanceOfEachParameterInStoredOrder) {
    pCombination c = plain("M2");
    // In each pair the first number is the factor on the actions and the second the one on the
    // resistances. The values 1.4 in the third pair and 1.1 in the last break the symmetry, so a
    // swapped row or column shows.
    c.soilFactors = {pFacTerrenoPair(1.25, 1.0), pFacTerrenoPair(1.25, 1.0), pFacTerrenoPair(1.4, 1.0),
                     pFacTerrenoPair(1.0, 1.0), pFacTerrenoPair(1.0, 1.1)};
    writeOne(c);
    const Rows soil = rowsBelow(rows, "Parametro");
    // The list holds the rows of later tables too, hence at least five and not exactly five.
    ASSERT_GE(soil.size(), 5u);
    std::vector<std::string> printed;
    // The cells are gathered row by row, action before resistance. The third pair (1.4, 1.0) thus
    // becomes "1.40", "1.00" at positions 4 and 5 of the list.
    for (std::size_t r = 0; r < 5; ++r) {
        ASSERT_EQ(soil[r].size(), 3u);
        printed.push_back(soil[r][1]);
        printed.push_back(soil[r][2]);
    }
    EXPECT_EQ(printed, (std::vector<std::string>{"1.25", "1.00", "1.25", "1.00", "1.40", "1.00", "1.00",
                                                 "1.00", "1.00", "1.10"}));
    for (const char* field :
         {"tanfiA", "tanfiR", "cA", "cR", "cuA", "cuR", "gammaA", "gammaR", "kpermA", "kpermR"})
        EXPECT_FALSE(hasWholeWord(text_, field)) << field;
}

TEST_F(ReportScenario, EachResistanceFieldPrintsItsGroupsFactorBesideTheGroupsName) {
    pCombination c = plain("SLU");
    // The eight factors are all different, 1.10 for group 0 up to 1.1 + 0.1 x 7 = 1.80 for group
    // 7, so a value printed beside the wrong group cannot pass.
    for (int g = 0; g < 8; ++g)
        c.ulsFactors[checkUlsFactors(g)] = 1.1 + 0.1 * g;
    writeOne(c);

    // Where each field stands in the shipped block: its row among the table rows of the file.
    const Rows shipped = tableRows(QString::fromStdString(shippedDocs() + "Combinazioni_di Carico.rtf"));
    // An unreadable template would give no rows, and the searches below would then have nothing to
    // compare with.
    ASSERT_FALSE(shipped.empty());
    // The names come from the engine's own map, so a group renamed there has to be renamed in the
    // shipped template as well, or the comparison below fails.
    const auto& groups = *dastel::xcheckUlsFactorsMap();
    // The field names are no guide to what they print: "controllospostamenti" carries the factor
    // of the pile base and "caricolimiteverticale" that of the shaft in tension. The binding is
    // the one in this table, and the label in the first cell tells the reader which group it is.
    const struct {
        const char* field;
        checkUlsFactors group;
        const char* printed;
    } cases[] = {
        {"attomotorigido", ULS_DOWNSTREAM_SOIL, "1.10"},
        {"stabilitaglobale", ULS_GLOBAL_STABILITY, "1.20"},
        {"controllospostamenti", ULS_PILE_BASE, "1.30"},
        {"resistenzastrparatia", ULS_PILE_SHAFT_COMPRESSION, "1.40"},
        {"caricolimiteverticale", ULS_PILE_SHAFT_TENSION, "1.50"},
        {"resistenzastrancoraggi", ULS_ANCHORS, "1.60"},
        {"sifonamento", ULS_PIPING, "1.70"},
        {"sollevamento", ULS_UPLIFT, "1.80"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.field);
        // The size of the list stands for "not found", since no row has that index; the assertion
        // after the loop turns it into a clear failure before anything is indexed.
        std::size_t at = shipped.size();
        for (std::size_t r = 0; r < shipped.size(); ++r)
            if (shipped[r].size() == 2 && shipped[r][1] == test.field)
                at = r;
        ASSERT_LT(at, shipped.size());
        ASSERT_LT(at, rows.size());
        // The row index found in the template is used in the output too. This works while the
        // block's tables are the first in the scenario section and no row is added or dropped
        // above the resistance rows.
        EXPECT_EQ(shipped[at][0], groups.at(test.group)); // the template names the group
        EXPECT_EQ(rows[at], (std::vector<std::string>{groups.at(test.group), test.printed}));
    }
}

TEST_F(ReportScenario, TheResistanceTableNamesEachGroupOnceInTheEnginesOrder) {
    pCombination c = plain("SLU");
    // The same eight distinct factors are used here, but the table is compared as a whole: names,
    // values, order and number of rows.
    for (int g = 0; g < 8; ++g)
        c.ulsFactors[checkUlsFactors(g)] = 1.1 + 0.1 * g;
    writeOne(c);

    // The rows between the table's heading and the next table's heading.
    Rows printed;
    // The rows run on to the end of the file, so the loop stops at "Condizione", the heading of
    // the table that follows.
    for (const auto& row : rowsBelow(rows, "Gruppo di coefficienti parziali")) {
        if (!row.empty() && row[0] == "Condizione")
            break;
        printed.push_back(row);
    }
    Rows expected;
    // The expected rows are built by walking through the engine's map, so its order is the order
    // required of the printed table. The value is computed from the group's number, for example
    // 1.1 + 0.1 x 2 = 1.30.
    for (const auto& [group, name] : *dastel::xcheckUlsFactorsMap()) {
        char value[8];
        std::snprintf(value, sizeof value, "%.2f", 1.1 + 0.1 * int(group));
        expected.push_back({name, value});
    }
    EXPECT_EQ(printed, expected);
    // The first group is counted in the text as well, as a repeated row outside this table would
    // not show in the comparison above.
    EXPECT_EQ(count(text_, "Resistenza terreno a valle"), 1) << text_.toStdString();
    EXPECT_FALSE(hasWholeWord(text_, "sfilamentoancoraggi"));
}

TEST_F(ReportScenario, AResistanceGroupWithoutAValuePrintsZero) {
    pCombination c = plain("SLU");
    // The entry is removed, not set to zero. The writer has to cope with a missing key and prints
    // 0.00, while an untouched group such as "Sifonamento" still has its default of 1.00.
    c.ulsFactors.erase(ULS_PILE_SHAFT_TENSION);
    writeOne(c);
    EXPECT_EQ(rowAfter(rows, "Resistenza laterale pali in trazione"), std::vector<std::string>{"0.00"});
    EXPECT_EQ(rowAfter(rows, "Sifonamento"), std::vector<std::string>{"1.00"});
}

TEST_F(ReportScenario, TheConditionsTableHasTheSetPredefinedGroupsThenTheCheckedConditions) {
    osg::ref_ptr<mLoadConditionGroup> third = add<mLoadConditionGroup>(conditions, "Neve");
    // This condition is never added to the document, so the reference here is its one owner and
    // the test decides when it dies.
    osg::ref_ptr<mLoadConditionGroup> gone = new mLoadConditionGroup;
    gone->set_name("Cancellata");
    std::vector<osg::observer_ptr<mLoadConditionGroup>> links = {
        osg::observer_ptr<mLoadConditionGroup>(permanentLoads),
        osg::observer_ptr<mLoadConditionGroup>(gone.get()),
        osg::observer_ptr<mLoadConditionGroup>(variableLoads),
        osg::observer_ptr<mLoadConditionGroup>(third.get())};
    // The id is taken while the condition is alive, because the combinations built later need it
    // after the object is gone.
    const long goneId = gone->getUniqueId();

    // Builds a combination with an entry for each of the four conditions. The entry of the deleted
    // one is switched on, with 0.5 and 0.5, so it would appear in the table if the writer went by
    // the entries and not by the live links.
    auto weigh = [&](bool first, bool second, bool third_) {
        pCombination c = plain("SLU");
        c.addConditionPartialFactors(permanentLoads->getUniqueId(), {first, 1.0, 1.3});
        c.addConditionPartialFactors(goneId, {true, 0.5, 0.5});
        c.addConditionPartialFactors(variableLoads->getUniqueId(), {second, 0.0, 1.5});
        c.addConditionPartialFactors(third->getUniqueId(), {third_, 0.0, 1.05});
        return c;
    };
    // The last reference is dropped here. The second link of the list is now null but keeps its
    // place, so the writer has to step over it to reach the two links behind it.
    gone = nullptr; // the set's link to it is dead now
    ASSERT_FALSE(links[1].valid());
    const std::string header = "Condizione";

    // Only the hydrostatic thrust, no condition checked.
    pCombination only = weigh(false, false, false);
    // The predefined groups are addressed by position: 0 structural permanent, 1 geotechnical
    // permanent, 2 hydrostatic thrust, as the rows expected below show.
    only.predefinedFactors[0].active = false;
    only.predefinedFactors[1].active = false;
    only.predefinedFactors[2] = {true, 1.0, 1.3};
    writeOne(only, links);
    // The conditions table is the last one of the section, so the rows below its heading can be
    // compared whole: one row, and no trace of the three live but unchecked conditions.
    EXPECT_EQ(rowsBelow(rows, header), (Rows{{"Spinta idrostatica", "1.00", "1.30"}}));

    // All three groups and two of the three live conditions; the dead link's entry adds nothing.
    pCombination all = weigh(true, false, true);
    all.predefinedFactors = {pCheckablePartialFacPair(true, 1.0, 1.3),
                             pCheckablePartialFacPair(true, 1.0, 1.3),
                             pCheckablePartialFacPair(true, 1.0, 1.0)};
    writeOne(all, links);
    // Five rows: the three predefined groups, then the two checked conditions in the order of the
    // links. The variable loads are live but unchecked, and the deleted condition is checked but
    // dead; neither gives a row.
    EXPECT_EQ(rowsBelow(rows, header), (Rows{{"Strutturali Permanenti", "1.00", "1.30"},
                                             {"Geotecniche Permanenti", "1.00", "1.30"},
                                             {"Spinta idrostatica", "1.00", "1.00"},
                                             {"Permanenti portati", "1.00", "1.30"},
                                             {"Neve", "0.00", "1.05"}}));
    EXPECT_FALSE(text_.contains("Cancellata"));
}

TEST_F(ReportScenario, WritingTheScenarioLeavesTheDocumentsCombinationSetAsItWas) {
    pCombinationSet set = actions->get_combinations();
    set.getCombinations()[0].ulsFactors.erase(ULS_ANCHORS); // a look-up that adds would change it
    actions->set_combinations(set);
    // A copy taken before the writing is compared afterwards with the set in the document, so an
    // entry added by the writer makes the two differ.
    const pCombinationSet before = actions->get_combinations();
    load("Scenario_di_Calcolo.rtf");
    tolvar::writeScenario(context, *actionsCalculation);
    EXPECT_TRUE(actions->get_combinations() == before);
    save();
    // The erased factor belongs to the first combination, and rowAfter returns the first row with
    // that label, so this reads the block in question. The missing value is printed as 0.00.
    EXPECT_EQ(rowAfter(rows, "Resistenza ancoraggi"), std::vector<std::string>{"0.00"});
}

// ---------------------------------------------------------------------------------------------
// Load rows

TEST_F(ReportScenario, EachLoadGoesToTheTableOfItsKindWithTheValuesTheCalculationReads) {
    // A load that acts on nothing belongs to no table, even though its class is one that has a
    // table.
    osg::ref_ptr<mCaricoLineareGroup> loose = new mCaricoLineareGroup;
    loose->set_name("Senza bersaglio");
    struct Case {
        mCaricoGroup* load;
        const char* table; // "" for none
        std::vector<std::string> row;
    } cases[] = {
        {uniformLoad, "CaricoUniformeTerreno", {"Piazzale", "1500.00"}},
        {stripLoad,
         "CaricoNastriformeTerreno",
         {"Fondazione edificio", "2.00", "1000.00", "3.00", "1000.00", "2000.00"}},
        {groundLinearLoad, "CaricoLineareTerreno", {"Recinzione", "1.50", "-500.00"}},
        {wallLinearLoad, "CaricoLineareParatia", {"Trave di testa", "1.50", "-500.00", "100.00"}},
        {groundPointLoad, "CaricoPuntiformeTerreno", {"Palo illuminazione", "-300.00", "2.00"}},
        {wallPointLoad, "CaricoPuntiformeParatia", {"Puntone", "-300.00", "20.00", "2.00"}},
        {distributedCouple, "CoppiaDistribuitaParatia", {"Coppia distribuita", "3.00", "-10.00"}},
        {concentratedCouple, "CoppiaConcentrataParatia", {"Coppia in testa", "1.00", "4.00"}},
        {loose.get(), "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.load->getName());
        // The map starts empty for each load, so the one table found in it can have come from no
        // other load.
        std::map<std::string, iTextDocumentTable> tables;
        tolvar::addLoadRow(tables, c.load);
        // The empty name marks the case where nothing may be added; not even an empty table is
        // allowed.
        if (!*c.table) {
            EXPECT_TRUE(tables.empty());
            continue;
        }
        ASSERT_EQ(tables.size(), 1u);
        // The key of the map names the kind of load and what it acts on. A linear load on the
        // ground and one on the wall therefore go to different tables, with three and four
        // columns.
        EXPECT_EQ(tables.begin()->first, c.table);
        const iTextDocumentTable& t = tables.begin()->second;
        // The sizes are asserted before the cells are read, as the loop takes the number of
        // columns from the table and uses it to index the expected row.
        ASSERT_EQ(t.getRowCount(), 1);
        ASSERT_EQ(t.getColumnCount(), int(c.row.size()));
        for (int col = 0; col < t.getColumnCount(); ++col)
            EXPECT_EQ(t.getCellData(0, col), c.row[std::size_t(col)]) << "column " << col;
    }
}

TEST_F(ReportScenario, TwoStripLoadsGiveOneTableInCallOrderAndOtherClassesNothing) {
    // This load is added to the document after the fixture's strip load but is passed to
    // addLoadRow before it, so the rows show that the order of the calls counts.
    auto* second = addLoad<mCaricoNastriformeGroup>("Deposito", strata[0], strata[0], permanentLoads);
    second->set_qiniziale(500.0);
    // An object of the base class is no particular kind of load and adds nothing; a null pointer,
    // passed further down, is accepted in the same way.
    osg::ref_ptr<mCaricoGroup> other = new mCaricoGroup;
    std::map<std::string, iTextDocumentTable> tables;
    tolvar::addLoadRow(tables, second);
    tolvar::addLoadRow(tables, other.get());
    tolvar::addLoadRow(tables, stripLoad);
    tolvar::addLoadRow(tables, nullptr);
    ASSERT_EQ(tables.size(), 1u);
    const iTextDocumentTable& t = tables.at("CaricoNastriformeTerreno");
    // Two rows in one table: the second strip load extended the table opened by the first instead
    // of replacing it.
    ASSERT_EQ(t.getRowCount(), 2);
    EXPECT_EQ(t.getCellData(0, 0), "Deposito");
    EXPECT_EQ(t.getCellData(0, 2), "500.00");
    EXPECT_EQ(t.getCellData(1, 0), "Fondazione edificio");
}

// ---------------------------------------------------------------------------------------------
// The load conditions

TEST_F(ReportScenario, ThreeConditionsAreNumberedInListOrderAndAnEmptyOneSaysSo) {
    auto* empty = add<mLoadConditionGroup>(conditions, "Vuota");
    // The empty condition is placed between two that have loads, to show that it keeps its number
    // and that its message does not spill into its neighbours.
    setConditions({permanentLoads, empty, variableLoads});
    load("Condizioni_di_Carico.rtf");
    tolvar::writeLoadConditions(context, *actionsCalculation);
    const QString t = save();
    // Within a condition the headings come in the order of the table keys: CaricoLineareParatia,
    // CaricoNastriformeTerreno, CaricoUniformeTerreno, CoppiaDistribuitaParatia. The wall's linear
    // loads are thus printed before the strip loads on the ground.
    EXPECT_TRUE(inOrder(t, {"Condizione n. 1: Permanenti portati",
                            "Carichi lineari sulla paratia",
                            "Trave di testa",
                            "Carichi nastriformi sul terreno",
                            "Fondazione edificio",
                            "Carichi uniformi sul terreno",
                            "Piazzale",
                            "Coppie distribuite sulla paratia",
                            "-10.00",
                            "Condizione n. 2: Vuota",
                            "Nessun carico definito per questa condizione...",
                            "Condizione n. 3: Sovraccarichi variabili",
                            "Carichi lineari sul terreno",
                            "Recinzione",
                            "Carichi puntiformi sulla paratia",
                            "Puntone",
                            "Carichi puntiformi sul terreno",
                            "Palo illuminazione",
                            "Coppie concentrate sulla paratia",
                            "Coppia in testa"}))
        << t.toStdString();
    // The message stands once, for the empty condition alone.
    EXPECT_EQ(count(t, "Nessun carico definito"), 1);
    for (const char* marker : {"Condizione_di_Carico", "indicecondizione", "descrizione", "Tabella_carico",
                               "tabcarichiuniformi", "tabcarichinastriformi", "tabcoppieparatia"})
        EXPECT_FALSE(hasWholeWord(t, marker)) << marker;
    // The rows under the titled columns.
    EXPECT_EQ(rowAfter(rows, "Fondazione edificio"),
              (std::vector<std::string>{"2.00", "1000.00", "3.00", "1000.00", "2000.00"}));
    // The cells are the ones addLoadRow makes for this load, here read back from the saved file.
    EXPECT_EQ(rowAfter(rows, "Puntone"), (std::vector<std::string>{"-300.00", "20.00", "2.00"}));
}

TEST_F(ReportScenario, TheLoadSectionsOfAConditionFollowTheKeyOrderNotTheLoadOrder) {
    auto* mixed = add<mLoadConditionGroup>(conditions, "Mista");
    // The point load is created before the strip load, yet its table has to come second, since
    // "CaricoNastriformeTerreno" sorts before "CaricoPuntiformeParatia".
    auto* point = addLoad<mCaricoPuntiformeGroup>("Urto", wall, wall, mixed);
    point->set_asseriferimento(mCaricoApplicatoGroup::AsseY);
    addLoad<mCaricoNastriformeGroup>("Cumulo", strata[0], strata[0], mixed);
    setConditions({mixed});
    load("Condizioni_di_Carico.rtf");
    tolvar::writeLoadConditions(context, *actionsCalculation);
    const QString t = save();
    EXPECT_TRUE(inOrder(t, {"Condizione n. 1: Mista", "Carichi nastriformi sul terreno", "Cumulo",
                            "Carichi puntiformi sulla paratia", "Urto"}))
        << t.toStdString();
}

TEST_F(ReportScenario, WithoutConditionsTheMarkerSaysSoAndWithoutAWallItStays) {
    // The set keeps its combinations and loses its conditions, so the message that replaces the
    // marker comes from the empty list.
    setConditions({});
    load("Condizioni_di_Carico.rtf");
    tolvar::writeLoadConditions(context, *actionsCalculation);
    QString t = save();
    EXPECT_TRUE(t.contains("Nessuna condizione di carico definita..."));
    EXPECT_FALSE(hasWholeWord(t, "Condizione_di_Carico"));

    // A condition is put back first, so that in the second half the missing wall is the one reason
    // for writing nothing.
    setConditions({permanentLoads});
    // The extra reference keeps the wall alive after its removal from the layer; the fixture's
    // pointer to it would otherwise be left dangling.
    osg::ref_ptr<pPileSheetPilingGroup> keep = wall;
    layer->removeObject(wall, true);
    load("Condizioni_di_Carico.rtf");
    tolvar::writeLoadConditions(context, *actionsCalculation);
    t = save();
    // Without a wall the writer leaves the section as it was loaded, which differs from the case
    // above, where the marker is replaced by a sentence.
    EXPECT_TRUE(hasWholeWord(t, "Condizione_di_Carico"));
    EXPECT_FALSE(t.contains("Condizione n."));
}

TEST_F(ReportScenario, ADeadConditionIsSkippedAndItsLoadsAreInNoTable) {
    osg::ref_ptr<mLoadConditionGroup> gone = add<mLoadConditionGroup>(conditions, "Demolita");
    // The load stays in the document after its condition is deleted, so it is a real candidate
    // that the writer has to pass over.
    addLoad<mCaricoUniformeGroup>("Orfano", strata[0], strata[0], gone.get());
    setConditions({permanentLoads, gone.get(), variableLoads});
    // Removing the condition from its parent and then dropping the local reference releases the
    // object. The set still has three entries, the middle one now null.
    conditions->removeObject(gone.get(), true);
    gone = nullptr;
    load("Condizioni_di_Carico.rtf");
    tolvar::writeLoadConditions(context, *actionsCalculation);
    const QString t = save();
    // The number is the position in the set and not a running count of what is printed, so the
    // third condition stays number 3 and number 2 is missing.
    EXPECT_TRUE(
        inOrder(t, {"Condizione n. 1: Permanenti portati", "Condizione n. 3: Sovraccarichi variabili"}))
        << t.toStdString();
    EXPECT_FALSE(t.contains("Condizione n. 2"));
    EXPECT_FALSE(t.contains("Orfano"));
    EXPECT_FALSE(t.contains("Demolita"));

    // The calculation's own selection takes a null condition for the dead links.
    std::vector<osg::ref_ptr<osg::Node>> loads;
    // The nodes are collected for the stratigraphy, so loads that act on the wall are not among
    // them.
    tolvar::objectsOfClass(*layer, stratigraphy, "mCaricoGroup", loads);
    // The output list starts with one load in it on purpose: the call with a null condition has to
    // return false and also empty the list.
    std::vector<mCaricoGroup*> out = {uniformLoad};
    EXPECT_FALSE(tolvar::collectConditionLoads(loads, nullptr, out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(tolvar::collectConditionLoads(loads, permanentLoads, out));
    // Two loads and not three: the list is filled from scratch on each call. The linear load and
    // the couple that also belong to this condition act on the wall and are therefore not in the
    // collected nodes.
    EXPECT_EQ(out, (std::vector<mCaricoGroup*>{uniformLoad, stripLoad}));
}

// ---------------------------------------------------------------------------------------------
// The response spectra

TEST_F(ReportScenario, TwoSeismicCombinationsOnOneSpectrumGiveTwoBlocksOfIt) {
    load("Spettri_di_Risposta.rtf");
    tolvar::writeResponseSpectra(context, *actionsCalculation);
    const QString t = save();
    // The blocks follow the combinations, not the spectra: two seismic combinations that share one
    // spectrum print it twice, without merging.
    EXPECT_EQ(count(t, "Azione sismica SLV Moncalieri"), 2) << t.toStdString();
    EXPECT_FALSE(hasWholeWord(t, "Spettro"));
    EXPECT_FALSE(hasWholeWord(t, "nomespettro"));
}

TEST_F(ReportScenario, WithoutAnNtcSpectrumInAnyCombinationTheMarkerSaysSo) {
    struct Case {
        const char* name;
        // The calculation is fetched through a function so that the change to the combinations is
        // made when the case runs, not when the table of cases is built.
        std::function<pCalculationGroup*()> calculation;
    } cases[] = {
        {"no seismic combination",
         [this] {
             pCombinationSet set = actions->get_combinations();
             set.setCombinations({plain("SLU"), plain("Rara", COMB_RARE)});
             actions->set_combinations(set);
             return actionsCalculation;
         }},
        // The check document's seismic combination uses a family spectrum of another class.
        {"a seismic combination on a spectrum that is not an NTC one", [this] { return calculation; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Any change to the set has to come before the template is filled, as the writer reads the
        // combinations at the moment it is called.
        pCalculationGroup* calc = c.calculation();
        load("Spettri_di_Risposta.rtf");
        tolvar::writeResponseSpectra(context, *calc);
        const QString t = save();
        EXPECT_TRUE(t.contains("Nessuna combinazione sismica definita.")) << t.toStdString();
        // The blank at the end belongs to the search text: it is the heading of a spectrum block,
        // which is followed by the spectrum's name.
        EXPECT_FALSE(t.contains("Azione sismica "));
    }
}

// ---------------------------------------------------------------------------------------------
// The scenario and the settings

TEST_F(ReportScenario, TheScenarioNameGoesToItsFieldAndTheSettingsStillGetTheirOwn) {
    load(reportFixtures() + "actions-master.rtf");
    // An entry with an empty file name takes the marker out of the master without putting a
    // section in its place. All sections are inserted before the first writer runs, so both
    // writers work on the complete document.
    tolvar::insertPlan(context, {{"Scenario_di_Calcolo", "Scenario_di_Calcolo.rtf"},
                                 {"Settaggi_di_Calcolo", "Settaggi_di_Calcolo.rtf"},
                                 {"Condizioni_di_Carico", ""},
                                 {"Spettri_di_Risposta", ""}});
    // The scenario is written first, with the settings already in the document. Its field
    // "nomescen" is also the beginning of the settings' field "nomescenario", so a search that
    // accepted parts of words would spoil the field of the later section.
    tolvar::writeScenario(context, *actionsCalculation);
    tolvar::writeCalculationSettings(context, *actionsCalculation);
    const QString t = save();
    EXPECT_TRUE(inOrder(t, {"Scenario: Scenario NTC 2018", "Combinazione n. 1: SLU A1+M1",
                            "Combinazione n. 4: SLE rara", "Impostazioni del calcolo"}))
        << t.toStdString();
    EXPECT_FALSE(hasWholeWord(t, "combinazioni"));
    // The plain text search covers both fields at once, as the longer name contains the shorter.
    EXPECT_FALSE(t.contains("nomescen"));
    // The settings have printed the scenario's name in their own table, which proves that their
    // field survived the first writer.
    EXPECT_EQ(rowAfter(rows, "Scenario"), std::vector<std::string>{"Scenario NTC 2018"});
    EXPECT_EQ(rowAfter(rows, "Calcolo"), std::vector<std::string>{"Calcolo paratia"});
}

TEST_F(ReportScenario, TheSettingsPrintTheirChoicesOrTwoDashes) {
    // The map is static because the calculation is given its address and goes on using it, and
    // because the lambdas below can then use it without a capture. The numbers are keys, not
    // positions: 2 selects "Coulomb", the first entry, and 7 has no entry.
    static const iSimpleMapList formulations = {{"Coulomb", 2}, {"Rankine", 1}};
    struct Case {
        const char* name;
        std::function<void(pCalculationGroup&)> change;
        const char* label;
        const char* expected;
    } cases[] = {
        {"a method list with no current item",
         [](pCalculationGroup& c) {
             // Position -1 means that no item is current, which prints two dashes although the
             // list has two methods; position 1 in the next case gives "Bishop".
             c.set_formulation(iStringList({"Fellenius", "Bishop"}, -1));
         },
         "Metodo della verifica di stabilit\u00e0 globale", "--"},
        {"the chosen method",
         [](pCalculationGroup& c) {
             c.set_formulation(iStringList({"Fellenius", "Bishop"}, 1));
         },
         "Metodo della verifica di stabilit\u00e0 globale", "Bishop"},
        {"a non-seismic choice without a label",
         [](pCalculationGroup& c) { c.set_nonseismcond(iSimpleMapListPtr(&formulations, 7)); },
         "Formulazione della spinta in condizioni non sismiche", "--"},
        {"a seismic choice with its label",
         [](pCalculationGroup& c) { c.set_seismcond(iSimpleMapListPtr(&formulations, 2)); },
         "Formulazione della spinta in condizioni sismiche", "Coulomb"},
        {"the slice width", [](pCalculationGroup& c) { c.set_widthstripe(0.5); },
         "Ampiezza delle strisce [m]", "0.50"},
        {"the radius step", [](pCalculationGroup& c) { c.set_stepradius(0.1); },
         "Passo radiale della ricerca del cerchio critico [m]", "0.10"},
        {"no scenario", [](pCalculationGroup& c) { c.set_scenario(pScenarioObserver()); }, "Scenario", "--"},
    };
    // The cases run on the same calculation, so their changes add up. This does no harm because
    // each case looks at the one label it has just changed; the case without a scenario comes
    // last.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(*actionsCalculation);
        load("Settaggi_di_Calcolo.rtf");
        tolvar::writeCalculationSettings(context, *actionsCalculation);
        save();
        EXPECT_EQ(rowAfter(rows, c.label), std::vector<std::string>{c.expected});
        // The name of the calculation does not depend on any of the choices and has to stay in
        // every case.
        EXPECT_EQ(rowAfter(rows, "Calcolo"), std::vector<std::string>{"Calcolo paratia"});
    }
}

TEST_F(ReportScenario, WithoutAScenarioTheThreeScenarioSectionsKeepTheirMarkers) {
    // The calculation stays valid and loses just the link to its scenario, on which the
    // combinations, the conditions and the spectra depend.
    actionsCalculation->set_scenario(pScenarioObserver());
    load(reportFixtures() + "actions-master.rtf");
    tolvar::insertPlan(context, {{"Condizioni_di_Carico", "Condizioni_di_Carico.rtf"},
                                 {"Spettri_di_Risposta", "Spettri_di_Risposta.rtf"},
                                 {"Scenario_di_Calcolo", "Scenario_di_Calcolo.rtf"},
                                 {"Settaggi_di_Calcolo", "Settaggi_di_Calcolo.rtf"}});
    // The three writers that need the scenario find none and leave their sections untouched; the
    // settings writer, called last, still fills its own.
    tolvar::writeLoadConditions(context, *actionsCalculation);
    tolvar::writeResponseSpectra(context, *actionsCalculation);
    tolvar::writeScenario(context, *actionsCalculation);
    tolvar::writeCalculationSettings(context, *actionsCalculation);
    const QString t = save();
    // These are the markers of the three unwritten sections, one at least from each of them.
    for (const char* marker : {"Condizione_di_Carico", "Spettro", "nomescen", "combinazioni"})
        EXPECT_TRUE(hasWholeWord(t, marker)) << marker;
    // The settings belong to the calculation itself, so they are printed, with two dashes where
    // the scenario's name would stand.
    EXPECT_EQ(rowAfter(rows, "Scenario"), std::vector<std::string>{"--"});
}

// ---------------------------------------------------------------------------------------------
// The look: the four sections behind the model-data sections, saved as
// <build>/screenshots/report-scenario.rtf, made a PDF by LibreOffice and pages
// report-scenario-N.png by pdftoppm.

TEST_F(ReportScenario, TheActionsOfOneDocumentReadWellInAPdf) {
    load(reportFixtures() + "actions-master.rtf");
    tolvar::insertPlan(context, {{"Info_Generali", "Info_Generali.rtf"},
                                 {"Dati_Paratia", "Dati_Paratia.rtf"},
                                 {"Stratigrafia", "Stratigrafia.rtf"},
                                 {"Condizioni_di_Carico", "Condizioni_di_Carico.rtf"},
                                 {"Spettri_di_Risposta", "Spettri_di_Risposta.rtf"},
                                 {"Scenario_di_Calcolo", "Scenario_di_Calcolo.rtf"},
                                 {"Settaggi_di_Calcolo", "Settaggi_di_Calcolo.rtf"}});
    pCombinationSet set = actions->get_combinations();
    // This is a reference into the local copy of the set. The document sees the changes when the
    // set is stored back, after the last of them.
    pCombination& slu = set.getCombinations()[0];
    slu.setCheckOn(CHECK_GLOBAL_STABILITY, true);
    // Here the factors act on the resistances: the action side is 1.0 throughout and the
    // resistance side goes up to 1.4.
    slu.soilFactors = {pFacTerrenoPair(1.0, 1.25), pFacTerrenoPair(1.0, 1.25), pFacTerrenoPair(1.0, 1.4),
                       pFacTerrenoPair(1.0, 1.0), pFacTerrenoPair(1.0, 1.0)};
    slu.predefinedFactors = {pCheckablePartialFacPair(true, 1.0, 1.3),
                             pCheckablePartialFacPair(true, 1.0, 1.3),
                             pCheckablePartialFacPair(true, 1.0, 1.0)};
    // The first combination checks the variable loads with 0.0 and 1.5, so their row has to appear
    // in its table.
    slu.setConditionPartialFactors(variableLoads->getUniqueId(), {true, 0.0, 1.5});
    // Index 3 is the combination printed as number 4. Its entry for the same loads is switched
    // off, so the PDF shows blocks both with and without that row.
    set.getCombinations()[3].setConditionPartialFactors(variableLoads->getUniqueId(), {false, 1.0, 1.0});
    actions->set_combinations(set);

    // The writers run in the order of the sections in the plan, the model data before the actions,
    // on one document that already holds all the inserted files.
    tolvar::writeGeneralInfo(context);
    tolvar::writeWallData(context);
    tolvar::writeStratigraphy(context);
    tolvar::writeLoadConditions(context, *actionsCalculation);
    tolvar::writeResponseSpectra(context, *actionsCalculation);
    tolvar::writeScenario(context, *actionsCalculation);
    tolvar::writeCalculationSettings(context, *actionsCalculation);

    // The folder is built from the environment variable VESK_BINARY_DIR, which has to be set for
    // the pages to land in the build tree.
    const QString shots = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(shots);
    const QString rtf = shots + "/report-scenario.rtf";
    // The document is saved under its own name in the screenshots folder, apart from the
    // report.rtf used by save().
    ASSERT_TRUE(context.manager->saveTo(rtf.toLocal8Bit().constData()));
    const QStringList pdfs = rtftools::convert({rtf}, "pdf", shots);
    ASSERT_EQ(pdfs.size(), 1);
    ASSERT_TRUE(QFile::exists(pdfs[0])) << pdfs[0].toStdString();
    // The pages of an earlier run are removed first. Otherwise the check after pdftoppm could pass
    // on old pictures, and a report that has become shorter would keep pages it no longer has.
    for (const QString& old : QDir(shots).entryList({"report-scenario-*.png"}))
        QFile::remove(shots + "/" + old);
    // pdftoppm adds the page number and the extension to the last argument, at 80 dots per inch,
    // which gives the names that the pattern below looks for.
    rtftools::run("pdftoppm", {"-png", "-r", "80", pdfs[0], shots + "/report-scenario"});
    EXPECT_FALSE(QDir(shots).entryList({"report-scenario-*.png"}).isEmpty());

    // The layout option keeps the cells of a table row on one line but pads them with blanks;
    // simplified() shrinks each run of white space to one blank, so a phrase can be searched as it
    // is written.
    const QString pdfText =
        QString::fromUtf8(rtftools::run("pdftotext", {"-layout", pdfs[0], "-"})).simplified();
    for (const char* expected :
         {"Fattore sisma: 1.00", "Spinta idrostatica", "-10.00", "Sismica", "Non Sismica (SLU)", "Rara",
          "Atto di moto rigido,Stabilita' globale", "Forza finale", "Coppia [Kg*m/m]", "Fellenius"})
        EXPECT_TRUE(pdfText.contains(expected)) << expected;
    // Both seismic combinations have their spectrum block in the PDF too.
    EXPECT_EQ(pdfText.count("Azione sismica SLV Moncalieri"), 2);

    // No marker of the fourteen files is left as a word.
    const char* markers[] = {"Condizione_di_Carico",
                             "indicecondizione",
                             "descrizione",
                             "Tabella_carico",
                             "tabcarichilineariparatia",
                             "tabcarichilineariterreno",
                             "tabcarichinastriformi",
                             "tabcarichipuntiformiparatia",
                             "tabcarichipuntiformiterreno",
                             "tabcarichiuniformi",
                             "tabcoppieparatia",
                             "tabcoppiedistrparatia",
                             "Spettro",
                             "nomescen",
                             "combinazioni",
                             "indicecombinazione",
                             "verificheattive",
                             "tipocombinazione",
                             "spettro",
                             "fattoresisma",
                             "tanfiA",
                             "tanfiR",
                             "cA",
                             "cR",
                             "cuA",
                             "cuR",
                             "gammaA",
                             "gammaR",
                             "kpermA",
                             "kpermR",
                             "attomotorigido",
                             "caricolimiteverticale",
                             "sfilamentoancoraggi",
                             "stabilitaglobale",
                             "resistenzastrancoraggi",
                             "resistenzastrparatia",
                             "sifonamento",
                             "sollevamento",
                             "controllospostamenti",
                             "tabcondizionidicarico",
                             "nomecalcolo",
                             "nomescenario",
                             "formNonSism",
                             "formSism",
                             "formulazione",
                             "ampiezzastrisce",
                             "stepraggio",
                             "Condizioni_di_Carico",
                             "Spettri_di_Risposta",
                             "Scenario_di_Calcolo",
                             "Settaggi_di_Calcolo"};
    // The markers are searched as whole words because short ones such as "cA" or "cR" may well
    // occur inside ordinary words. The list also holds the section markers of the master, so a
    // section that was not inserted is found as well.
    for (const char* marker : markers)
        EXPECT_FALSE(hasWholeWord(pdfText, marker)) << marker;
}

// Names are printed as the user wrote them: "<" and "&" in a soil's, a load's or a condition's
// name are text, never markup, in the tables and the text of the report.
TEST_F(ReportScenario, NamesWithMarkupCharactersArePrintedVerbatim) {
    // The name looks like a tag with an entity sign behind it, so a step that read it as markup
    // would lose "<b>" or change the "&".
    const std::string name = "A<b>&c";
    sand->set_name(name);
    stripLoad->set_name(name);
    // The condition's name ends in a written-out entity, which has to stay as its five characters;
    // turning it into a single "&" would be as wrong as dropping it.
    permanentLoads->set_name(name + " &amp;");
    setConditions({permanentLoads, variableLoads});
    load("Condizioni_di_Carico.rtf");
    tolvar::writeLoadConditions(context, *actionsCalculation);
    const QString t = save();
    EXPECT_TRUE(t.contains(QString::fromStdString("Condizione n. 1: " + name + " &amp;"))) << t.toStdString();
    // The row is found by the exact name in its first cell, so this checks the text of the name
    // and also that the other cells have not moved.
    EXPECT_EQ(rowAfter(rows, name), (std::vector<std::string>{"2.00", "1000.00", "3.00", "1000.00", "2000.00"}));
    // The old name of the strip load must be gone, which shows that the row found above is the
    // renamed load.
    EXPECT_FALSE(t.contains("Fondazione edificio"));
}

} // namespace tolvar_report_scenario_sections_test
