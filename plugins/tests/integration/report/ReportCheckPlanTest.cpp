// The limit-state part of the report: which of the nine ultimate sections and whether the
// displacement section are printed, from results filled in the test, with the sentence of every
// check that did not run; the displacement section's values. Read back from the saved RTF.

#include "plugins/Tolvar/report/pReportCheckPlan.h"
#include "plugins/tests/integration/report/TolvarReportChecksSupport.h"

#include "engine/wall/checks/xLimitStates.h"

#include <functional>

namespace tolvar_report_check_plan_test {

using namespace tolvar_test;

namespace {

// Fixture for tests that put check results straight into the calculation instead of running it. A
// test first fills the lists behind uls() and sls(), then calls write(), and only after that reads
// `written` and `tables`, which hold nothing before. The members, with `context` raised to public,
// are open because some tests drive a document from outside, as a Fresh object.
class CheckPlan : public ReportTest {
public:
    using ReportTest::context;
    // Both accessors hand out references, so what a test pushes here is what the writers find when
    // they get the same calculation.
    xUltimateLimitStates& uls() { return calculation->getUlsCheckRes(); }
    xServiceabilityLimitStates& sls() { return calculation->getSlsCheckRes(); }

    // The master (a shipped file or a fixture) with the writers run on it; the text read back.
    void write(const std::string& master, const std::function<void()>& writers) {
        load(master);
        // The writers look for markers in the loaded master, so the load comes first, and results
        // have to be in place by now: a record added after this call does not reach the text.
        writers();
        written = text();
        // The tables are parsed from report.rtf in the test's folder, so this has to stay after
        // the calls that bring that file about.
        tables = savedTables(dir.filePath("report.rtf").toStdString());
    }
    void writeUls(const std::string& master = "VerificheULS.rtf") {
        write(master, [this] { tolvar::writeUlsChecks(context, *calculation); });
    }

    // The table whose first data row starts with `name`; null when none does.
    const ter::Table* tableOf(const std::string& name) const {
        // Row 0 holds the titles, so a table needs at least two rows to have a first data row. The
        // first match in document order wins. The pointer goes into `tables`, and the next write()
        // makes it invalid.
        for (const ter::Table& t : tables)
            if (t.rows.size() > 1 && cellText(t.rows[1], 0) == name)
                return &t;
        return nullptr;
    }

    QString written;
    std::vector<ter::Table> tables;
};

// GoogleTest's Test leaves TestBody pure virtual; the empty override makes the fixture an object
// that can be built by hand. A test can so have a new document for each case of a loop. The
// framework does not call SetUp on such an object, so it has just what the constructors prepare.
struct Fresh : CheckPlan {
    void TestBody() override {}
};

// Makes a record that carries a combination's name under index 0. The tests that depend on the
// index set it themselves, since here two records of different names would share it.
template <class Record> Record named(const char* combination) {
    Record r;
    r.setCheckID(-1, 0, combination);
    return r;
}

// One checked section at height `z` whose resistances are twice the actions, 2e6 against 1e6 in
// bending and 2000 against 1000 in shear, so that the record has plain, non-zero numbers to print.
xBendShearCombResults bendShear(const char* combination, double z) {
    auto r = named<xBendShearCombResults>(combination);
    xSectionCheck p;
    p.z = z;
    p.flex.M = 1e6;
    p.flex.Mres = 2e6;
    p.shear.setVd(1000.0);
    p.shear.setVRd(2000.0);
    r.sectionChecks.push_back(p);
    return r;
}

// Resistances of 2.0 over actions of 1.0 give a ratio of 2 for both force and moment, with no zero
// to divide by.
void addRigidBody(xUltimateLimitStates& uls) {
    auto r = named<rigidBodyMotionCheck>("CR1");
    r.forceAct = r.momentAct = 1.0;
    r.forceRes = r.momentRes = 2.0;
    uls.rigidBody.records.push_back(r);
}

// A head loss of 3.0 over a path of 6.0 is a mean gradient of 0.5, half the critical 1.0, with a
// factor of 1.0 that changes nothing.
void addPiping(xUltimateLimitStates& uls) {
    auto r = named<verificaSifonamento>("CS1");
    r.headLoss = 3.0;
    r.pathLength = 6.0;
    r.iCrit = 1.0;
    r.gammaR = 1.0;
    uls.hydraulic.pipingChecks.push_back(r);
}

// The ten sentences, in the order of their markers.
const char* const UlsSentences[] = {
    "Verifica atto di moto rigido non eseguita",
    "Verifica strutturale della paratia non eseguita",
    "Verifica trave coronamento della paratia non eseguita",
    "Verifica di stabilità globale non eseguita",
    "Verifica strutturale degli ancoraggi non eseguita",
    "Verifica geotecnica degli ancoraggi non eseguita",
    "Verifica a carico limite dei pali non eseguita",
    "Verifica del sollevamento del fondo scavo non eseguita",
    "Verifica del sifonamento non eseguita",
};
const char* const SlsSentence = "Verifica degli spostamenti non eseguita";

// Entry i is the marker whose place sentence i of UlsSentences takes when that check has no
// result. The tests pick sentences by index (0 rigid body, 2 beam, 8 piping), so a new section has
// to go into both arrays at the same position.
const char* const UlsMarkers[] = {"VerAttoMotoRigido",      "VerificheSTR_Paratia",  "VerificheSTR_TravePar",
                                  "VerificheStabGlobale",   "VerificheStrAncoraggi", "VerificheGeoAncoraggi",
                                  "VerGeoCaricoLimitePali", "VerSollevamento",       "VerSifonamento"};

} // namespace

// Without any result every check reads its sentence, each at its marker, in the markers' order.
TEST_F(CheckPlan, WithoutResultsEveryCheckReadsItsSentence) {
    write(reportFixtures() + "limit-states-master.rtf", [this] {
        // The two section files must be in the document before the writers run, because the
        // markers of the single checks stand inside them and not in the master.
        tolvar::insertPlan(context,
                           {{"VerificheULS", "VerificheULS.rtf"}, {"VerificheSLS", "VerificheSLS.rtf"}});
        tolvar::writeUlsChecks(context, *calculation);
        tolvar::writeSlsChecks(context, *calculation);
    });
    QStringList expected = {"Verifiche degli stati limite ultimi"};
    for (const char* s : UlsSentences)
        expected << QString::fromUtf8(s);
    // "Fine" is the fixture's text after both parts. Finding it last shows that the sentences went
    // in at their markers and were not appended to the end of the document.
    expected << "Verifiche degli stati limite di esercizio" << QString::fromUtf8(SlsSentence) << "Fine";
    EXPECT_TRUE(inOrder(written, expected));
    for (const char* marker : UlsMarkers)
        EXPECT_FALSE(hasWholeWord(written, marker)) << marker;
    EXPECT_FALSE(hasWholeWord(written, "VerificheSpostamenti"));
    // A check without results gets its sentence in place of its section file, so no table comes in
    // either.
    EXPECT_TRUE(tables.empty());
}

TEST_F(CheckPlan, OnlyRigidBodyAndPipingResultsPrintThoseTwoSectionsAndSevenSentences) {
    addRigidBody(uls());
    addPiping(uls());
    writeUls();
    EXPECT_TRUE(inOrder(written, {"Verifica ad atto di moto rigido", "CR1",
                                  QString::fromUtf8(UlsSentences[1]), QString::fromUtf8(UlsSentences[2]),
                                  QString::fromUtf8(UlsSentences[3]), QString::fromUtf8(UlsSentences[4]),
                                  QString::fromUtf8(UlsSentences[5]), QString::fromUtf8(UlsSentences[6]),
                                  QString::fromUtf8(UlsSentences[7]), "Sifonamento del fondo scavo", "CS1"}));
    // A check that printed its section must not print its sentence as well; entries 0 and 8 are
    // the two that have a result here.
    EXPECT_FALSE(written.contains(QString::fromUtf8(UlsSentences[0])));
    EXPECT_FALSE(written.contains(QString::fromUtf8(UlsSentences[8])));
    for (const char* marker : UlsMarkers)
        EXPECT_FALSE(hasWholeWord(written, marker)) << marker;
    // Stops the test on a wrong count, since both tables are indexed below. Two tables for nine
    // checks also means that the seven others brought none.
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(cellText(tables[0].rows.at(1), 0), "CR1");
    EXPECT_EQ(cellText(tables[1].rows.at(1), 0), "CS1");
}

// The fills take the first "tabresults" left: with the two sections swapped in the master the
// rigid-body rows land in the piping section and the other way round.
TEST_F(CheckPlan, TheOrderOfTheSectionsIsTheOrderOfTheirTables) {
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "swapped" : "in order");
        // A new document for each pass: results pushed in the first would still be in the lists in
        // the second and add rows.
        Fresh d;
        d.context.checkTheory = false;
        addRigidBody(d.uls());
        addPiping(d.uls());
        d.writeUls(swapped ? reportFixtures() + "uls-swapped.rtf" : "VerificheULS.rtf");
        ASSERT_EQ(d.tables.size(), 2u);
        if (swapped)
            EXPECT_TRUE(inOrder(
                d.written, {"Sifonamento del fondo scavo", "CR1", "Verifica ad atto di moto rigido", "CS1"}));
        else
            EXPECT_TRUE(inOrder(
                d.written, {"Verifica ad atto di moto rigido", "CR1", "Sifonamento del fondo scavo", "CS1"}));
    }
}

// A beam result whose check did not run is not printed, whatever it holds.
TEST_F(CheckPlan, ABeamCheckThatDidNotRunReadsItsSentence) {
    // The result list is filled on purpose: a writer that only asked whether the list is empty
    // would print the section, so this pins the flag as what decides.
    uls().trave.checkDone = false;
    uls().trave.results.combResults = {bendShear("trave", 800.0)};
    writeUls();
    EXPECT_TRUE(written.contains(QString::fromUtf8(UlsSentences[2])));
    EXPECT_FALSE(written.contains("Verifica strutturale della trave di coronamento"));
    EXPECT_TRUE(tables.empty());
}

// Every list filled: the nine sections in the writers' order, each with its own table, and no
// marker of the part or of its sections left.
TEST_F(CheckPlan, AllNineSectionsInTheWritersOrderEachWithItsTable) {
    // Puts an anchor with its own material and criterion under the wall, for the anchor results to
    // refer to. The local ref_ptr lets go on return, so the raw pointer stays valid only through
    // the tree the anchor was added to.
    auto anchor = [this](std::int32_t id) {
        osg::ref_ptr<pAnchorGroup> a = new pAnchorGroup;
        a->setUniqueId(id);
        a->set_amat(pAnchorMaterialObserver(add<pAnchorMaterialGroup>(materials, "trefoli")));
        a->set_acrit(pAnchorCriterionObserver(add<pAnchorCriterionGroup>(criteria, "tiranti")));
        layer->addChildObject(wall, a.get(), true);
        return a.get();
    };
    addRigidBody(uls());
    uls().structural.bendShearRes.combResults = {bendShear("parete", 0.0)};
    uls().trave.checkDone = true;
    uls().trave.results.combResults = {bendShear("trave", 800.0)};
    xSlopeStability circle = named<xSlopeStability>("cerchio");
    circle.getstabChekData().radius = 10000.0;
    circle.getstabChekData().sf = 1.5;
    xClipData slice;
    slice.width = 1000.0;
    circle.getStripesMin() = {{slice}};
    uls().slope.results.push_back(circle);
    // Both anchor records below carry this id, which ties them to the anchor in the model; the id
    // is read back from the object so that the two cannot drift apart.
    const std::int64_t id = anchor(1000021)->getUniqueId();
    xStrAnchorResults tendon;
    auto t = named<xStrAnchorCombRes>("tirante-str");
    t.setIdObj(id);
    t.setSf(2.0);
    tendon.combList.push_back(t);
    uls().structAnchor.anchorList.push_back(tendon);
    xGeoAnchorResults bulb;
    auto g = named<xGeoAnchorCombRes>("tirante-geo");
    g.setIdObj(id);
    g.setSf(2.0);
    bulb.combList.push_back(g);
    uls().geoAnchor.anchorList.push_back(bulb);
    uls().pile.combList.push_back(named<xBearCapacityPile>("palo"));
    auto u = named<verificaSollevamento>("fondo");
    u.upliftForce = 1.0;
    u.prismWeight = 2.0;
    // With both factors at 1.0 the weight of 2.0 stands against the uplift of 1.0 unchanged.
    u.gammaDst = u.gammaStb = 1.0;
    uls().hydraulic.upliftChecks.push_back(u);
    addPiping(uls());

    writeUls();
    EXPECT_TRUE(inOrder(written, {"Verifica ad atto di moto rigido", "Verifica strutturale della paratia",
                                  "Verifica strutturale della trave di coronamento",
                                  "Modello di calcolo della trave di coronamento",
                                  QString::fromUtf8("Verifica di stabilità globale"),
                                  "Verifica strutturale dei tiranti", "Verifica geotecnica dei tiranti",
                                  "Verifica a carico limite verticale dei pali",
                                  "Sollevamento del fondo scavo", "Sifonamento del fondo scavo"}));
    for (const char* s : UlsSentences)
        EXPECT_FALSE(written.contains(QString::fromUtf8(s))) << s;
    // The list also holds the markers nested in the section files, not only the nine of the part.
    // They are compared as whole words because a short marker may be part of an ordinary word.
    for (const char* marker : {"VerAttoMotoRigido",
                               "VerificheSTR_Paratia",
                               "VerificheSTR_TravePar",
                               "VerificheStabGlobale",
                               "VerificheStrAncoraggi",
                               "VerificheGeoAncoraggi",
                               "VerGeoCaricoLimitePali",
                               "VerSollevamento",
                               "VerSifonamento",
                               "Teoria_MotoRigido",
                               "Modello_trave",
                               "sez_str",
                               "copr_str",
                               "tababstr",
                               "tabshstr",
                               "Teoria_StabGlobale",
                               "Resistenza_stabilita_globale",
                               "formulazione",
                               "tabcentersgrid",
                               "DatiStabGlobale",
                               "indicecombinazione",
                               "tabstrisce",
                               "tabconci",
                               "tabcarichi",
                               "tabancoraggi",
                               "Teoria_Ancoraggi",
                               "TeoriaCaricoLimitePali",
                               "ResistenzaAssialePali",
                               "datifalda",
                               "teoria_sollevamento",
                               "teoria_sifonamento",
                               "tabresults"})
        EXPECT_FALSE(hasWholeWord(written, marker)) << marker;
    // Each result in its own section's table: the tables in document order.
    std::vector<std::size_t> at;
    // The names are in the writers' order, and each must turn up in a later table than the one
    // before: with "CR1" in table 0, "parete" has to be in table 1 or beyond. So two results
    // cannot share a table.
    for (const char* name :
         {"CR1", "parete", "trave", "cerchio", "tirante-str", "tirante-geo", "palo", "fondo", "CS1"}) {
        // tables.size() stands for "not found" and also keeps the inner loops going; the first hit
        // changes it and ends the search. Two columns are searched because the name need not be in
        // the first.
        std::size_t found = tables.size();
        for (std::size_t i = 0; i < tables.size(); ++i)
            for (std::size_t r = 1; r < tables[i].rows.size() && found == tables.size(); ++r)
                for (std::size_t c = 0; c < 2 && found == tables.size(); ++c)
                    if (cellText(tables[i].rows[r], c) == name)
                        found = i;
        ASSERT_LT(found, tables.size()) << name;
        if (!at.empty()) {
            EXPECT_GT(found, at.back()) << name;
        }
        at.push_back(found);
    }
}

// The serviceability part: the displacement section or its sentence.
// The ultimate sections print the results of ultimate combinations only. The document's
// scenario holds "sisma" (seismic, index 0) and "rara" (rare, index 1): the rare one's rows are
// left out everywhere, a check that only the rare one ran reads its sentence, and a record whose
// combination the scenario does not hold (by index and name, or by name) is printed.
TEST_F(CheckPlan, TheUltimateSectionsLeaveOutTheServiceCombinations) {
    // The record is taken by value, so the same `rigid` can be stamped with one combination after
    // another.
    auto ofCombination = [](auto record, const char* name, int index) {
        record.setCheckID(-1, index, name);
        return record;
    };
    rigidBodyMotionCheck rigid;
    // Negative actions are the ordinary direction and print without sign or mark. The row expected
    // below shows the scales: force 1000 prints as 100.00, moment 1e6 as 100.00, and the ratios
    // are 3000 / 1000 = 3.00 and 2e6 / 1e6 = 2.00.
    rigid.forceAct = -1000.0;
    rigid.forceRes = 3000.0;
    rigid.momentAct = -1e6;
    rigid.momentRes = 2e6;
    for (const auto& [name, index] : {std::pair<const char*, int>{"sisma", 0}, {"rara", 1}, {"altra", 5}})
        uls().rigidBody.records.push_back(ofCombination(rigid, name, index));
    // the rare combination under another index is still the rare one
    uls().rigidBody.records.push_back(ofCombination(rigid, "rara", 7));
    xBendShearCombResults seismic = bendShear("sisma", 0.0), rare = bendShear("rara", 0.0);
    // bendShear leaves both records at index 0, so each gets the index its name has in the
    // scenario.
    seismic.setCombIndex(0);
    rare.setCombIndex(1);
    uls().structural.bendShearRes.combResults = {seismic, rare};
    uls().pile.combList.push_back(ofCombination(xBearCapacityPile(), "rara", 1));
    writeUls();

    EXPECT_FALSE(hasWholeWord(written, "rara")) << written.toStdString();
    EXPECT_TRUE(written.contains(QString::fromUtf8("Verifica a carico limite dei pali non eseguita")));
    const ter::Table* rigidTable = tableOf("sisma");
    ASSERT_NE(rigidTable, nullptr);
    // Four records went in; the two named "rara", under index 1 and index 7, are dropped.
    ASSERT_EQ(rigidTable->rows.size(), 3u); // titles, "sisma", "altra"
    EXPECT_EQ(cellText(rigidTable->rows[2], 0), "altra");
    // forces and moments as magnitudes
    EXPECT_EQ(tableCells(*rigidTable)[1],
              (std::vector<std::string>{"sisma", "0.00", "100.00", "300.00", "100.00", "200.00", "3.00", "2.00", "Sodd."}));
    // "sisma" also starts a row of the rigid-body table, which has nine cells; the count of ten
    // picks out the wall's bending table.
    std::size_t wallRows = 0;
    for (const ter::Table& t : tables)
        for (std::size_t r = 1; r < t.rows.size(); ++r)
            wallRows += cellText(t.rows[r], 0) == "sisma" && t.rows[r].cells.size() == 10;
    EXPECT_EQ(wallRows, 1u) << "the wall's bending table: the seismic combination only";
}

// A driving force that points to the retained side prints its magnitude with the mark the
// section's note explains.
TEST_F(CheckPlan, ADrivingForceTowardsTheRetainedSideIsMarked) {
    auto r = named<rigidBodyMotionCheck>("CR1");
    // Positive, against the negative force of the unmarked case above; 500 prints as 50.00,
    // followed by the mark.
    r.forceAct = 500.0;
    r.forceRes = 1000.0;
    r.momentAct = r.momentRes = 1.0;
    uls().rigidBody.records.push_back(r);
    writeUls();
    const ter::Table* table = tableOf("CR1");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(cellText(table->rows[1], 2), "50.00 *");
    EXPECT_TRUE(written.contains(QString::fromUtf8("segnata con \u00ab*\u00bb"))) << written.toStdString();
}

TEST_F(CheckPlan, AnEmptyDisplacementListReadsItsSentence) {
    write("VerificheSLS.rtf", [this] { tolvar::writeSlsChecks(context, *calculation); });
    EXPECT_TRUE(written.contains(SlsSentence));
    EXPECT_FALSE(hasWholeWord(written, "VerificheSpostamenti"));
    // This text belongs to the displacement section, so its absence shows that the section was not
    // inserted at all, rather than inserted and left blank.
    EXPECT_FALSE(written.contains("Spostamento ammissibile"));
}

TEST_F(CheckPlan, TheDisplacementSectionPrintsTheLimitsInMillimetresAndOneRowPerCombination) {
    circular->set_jtsDispLim(2.54);  // cm x 10 = 25.40 mm
    circular->set_headDispLim(1.27); // 12.70 mm
    auto failed = named<xServiceLimitDispCombRes>("SLE rara");
    failed.setHeaddisp(10.0);
    failed.setJtsdisp(10.0);
    // The displacements are set before check(), which relates the limits to them. The row prints
    // the smaller ratio, 0.80, and being below 1 it fails. These limits are separate from the
    // criterion's, which only feed the two sentences with 12.70 and 25.40 mm.
    failed.check(15.0, 8.0); // head 8 / 10 = 0.8, excavation level 15 / 10 = 1.5
    auto met = named<xServiceLimitDispCombRes>("SLE frequente");
    met.setHeaddisp(-4.0);
    met.setJtsdisp(2.5);
    // The smaller ratio is exactly 1.00 and still counts as met. The head displacement keeps its
    // sign in the table, -4.00, while the ratio uses its magnitude.
    met.check(10.0, 4.0); // head |4 / -4| = 1.0, excavation level 4.0
    sls().displacements.dispCombRes = {failed, met};
    write("VerificheSLS.rtf", [this] { tolvar::writeSlsChecks(context, *calculation); });
    EXPECT_TRUE(written.contains("Spostamento ammissibile della testa della paratia: 12.70 mm"));
    EXPECT_TRUE(written.contains("Spostamento ammissibile a quota fondo scavo: 25.40 mm"));
    EXPECT_FALSE(written.contains(SlsSentence));
    ASSERT_EQ(tables.size(), 1u);
    using Cells = std::vector<std::vector<std::string>>;
    Cells rows = tableCells(tables[0]);
    // The title row is dropped, so that the comparison covers the data rows only, in the order of
    // the result list.
    rows.erase(rows.begin());
    EXPECT_EQ(rows, (Cells{{"SLE rara", "10.00", "10.00", "0.80", "Non sodd."},
                           {"SLE frequente", "-4.00", "2.50", "1.00", "Sodd."}}));
    EXPECT_TRUE(lastCellRed(tables[0].rows[1]));
    EXPECT_FALSE(lastCellRed(tables[0].rows[2]));
}

TEST(CheckPlanDisplacements, WithoutAWallOrACheckCriterionTheValuesStayUnwritten) {
    const std::pair<const char*, std::function<void(Fresh&)>> cases[] = {
        {"no wall", [](Fresh& d) { d.wall->getParent(0)->removeChild(d.wall); }},
        {"a criterion of another class",
         [](Fresh& d) {
             // The wall still has a criterion, but not of the class that holds the two
             // displacement limits.
             d.wall->set_criterion(pCriterionObserver(d.add<mCriterionGroup>(d.criteria, "generic")));
         }},
    };
    for (const auto& [what, spoil] : cases) {
        SCOPED_TRACE(what);
        Fresh d;
        // A result must be there: with an empty list the writer would print the sentence, and the
        // case under test would not be reached.
        d.sls().displacements.dispCombRes = {named<xServiceLimitDispCombRes>("SLE")};
        spoil(d);
        d.write("VerificheSLS.rtf", [&d] { tolvar::writeSlsChecks(d.context, *d.calculation); });
        EXPECT_TRUE(d.written.contains("Verifica degli spostamenti"));
        // The section is in the text but its markers are still whole words in it, the table's
        // included: without the limits the rows are not filled either.
        for (const char* marker : {"headDispLim", "jtsDispLim", "tabresults"})
            EXPECT_TRUE(hasWholeWord(d.written, marker)) << marker;
    }
}

} // namespace tolvar_report_check_plan_test
