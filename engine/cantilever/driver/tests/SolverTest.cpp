// The solve driver seen from its callbacks: the progress sequences and status messages that a
// caller receives, recorded by test callbacks and compared whole, the phase texts, the seismic
// runs, the skipped combinations, the walls on piles and of another type, the raised seismic
// coefficients of design code 2, the silenced callbacks, and two solves from two threads.

#include "engine/cantilever/common/MessageTable.h"
#include "engine/cantilever/driver/Solver.h"
#include "engine/cantilever/tests/fixtures/SmallWall.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <thread>
#include <vector>

namespace {

// What the callbacks saw, one line per call: "begin N", "step I | TEXT", "end",
// "status TYPE | TITLE | MESSAGE".
struct Trace {
    std::vector<std::string> lines;
};

void traceBegin(int count, void* user) {
    static_cast<Trace*>(user)->lines.push_back("begin " + std::to_string(count));
}
void traceStep(int step, const std::string& text, void* user) {
    static_cast<Trace*>(user)->lines.push_back("step " + std::to_string(step) + " | " + text);
}
void traceEnd(void* user) {
    static_cast<Trace*>(user)->lines.push_back("end");
}
void traceStatus(mStatusMessage* m) {
    static_cast<Trace*>(m->UserData)->lines.push_back("status " + std::to_string(m->Type) + " | " + m->Title +
                                                      " | " + m->Message);
}

void attach(FennicData& d, Trace& t) {
    d.BeginCallback = traceBegin;
    d.StepCallback = traceStep;
    d.EndCallback = traceEnd;
    d.ProgressUserData = &t;
    d.StatusCallback = traceStatus;
    d.StatusUserData = &t;
}

std::string message(FennicCode code) {
    mCodeDescription d;
    fennic::solverCodeDescription(code, d);
    return d.Text;
}

std::string statusLine(FennicCode code, const std::string& title) {
    mCodeDescription d;
    fennic::solverCodeDescription(code, d);
    return "status " + std::to_string(d.Type) + " | " + title + " | " + d.Text;
}

// The small wall as drawn: the backfill against the stem and on the heel, the foundation soil
// under the base; the inclined thrust section's stretch inside the heel carries no soil pressure.
FennicData solverWall() {
    return fennic::fixtures::smallWallData();
}

mCombFramework noChecks() {
    mCombFramework c = fennic::fixtures::oneCombination();
    c.setStrutturale(false);
    c.setRibaltamento(false);
    c.setScorrimento(false);
    c.setCaricoLimite(false);
    c.setStabilitaGlobale(false);
    c.setTensioniesercizio(false);
    c.setFessurazione(false);
    c.setSpostamenti(false);
    return c;
}

mCombFramework seismic(mCombFramework c) {
    c.setTypeComb(1);
    c.Spettro.setNameSpettro("Spettro di prova");
    c.Spettro.setKh(0.1);
    c.Spettro.setKv(0.05);
    c.Spettro.setSt(1.0);
    c.Spettro.setAmax(0.25);
    return c;
}

std::vector<std::string> lines(const Trace& t, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& l : t.lines) {
        if (l.rfind(prefix, 0) == 0) {
            out.push_back(l);
        }
    }
    return out;
}

// No combination: one Begin(1)/End pair per per-combination phase, bearing-capacity sub-phase and
// service phase, in the order of the phases; no structural stage, no status; 0.
TEST(Solve, EmptyCombinationList) {
    FennicData d = solverWall();
    Trace t;
    attach(d, t);
    mResults r;
    EXPECT_EQ(fennic::solve(d, {}, r), FENNIC_DONE);
    std::vector<std::string> expected;
    // Actions, overturning, sliding, shallow bearing capacity, global stability, service
    // stresses, cracking, displacements.
    for (int i = 0; i < 8; ++i) {
        expected.push_back("begin 1");
        expected.push_back("end");
    }
    EXPECT_EQ(t.lines, expected);
    EXPECT_TRUE(r.CombResults.empty());

    // A wall on piles has two bearing-capacity sequences; its pile shear (counted by default)
    // needs valid pile criteria, so the global stability reports that error instead of a
    // sequence of its own.
    d.Wall.Pile.setHASpile(true);
    d.Options.setShearStrengthPile(false);
    Trace piles;
    attach(d, piles);
    EXPECT_EQ(fennic::solve(d, {}, r), FENNIC_DONE);
    EXPECT_EQ(piles.lines.size(), 18u);
}

// A seismic combination with only the overturning check: the two runs, +kv then −kv, each
// announced with the counter before it; the executor evaluates the two thrust sections of the
// small wall (its heel reaches beyond the start of the profile) and reports one step for each and
// one at its end, so the −kv run starts at index 3. Two entries.
TEST(Solve, SeismicOverturning) {
    FennicData d = solverWall();
    Trace t;
    attach(d, t);
    mCombFramework c = seismic(noChecks());
    c.setRibaltamento(true);
    mResults r;
    fennic::solve(d, {c}, r);
    ASSERT_EQ(r.CombResults.size(), 1u);
    ASSERT_EQ(r.CombResults[0].size(), 2u);
    const std::string plus = "Calcolo di prova, Verifica a ribaltamento, comb. 1 con sisma (+kv)";
    const std::string minus = "Calcolo di prova, Verifica a ribaltamento, comb. 1 con sisma (-kv)";
    const auto verdict = [](const mCombResults& e) {
        return e.OverturnVerify.getSF() >= 1.0 ? FENNIC_OVERTURNING_SATISFIED : FENNIC_OVERTURNING_NOT_SATISFIED;
    };
    ASSERT_TRUE(r.CombResults[0][0].OverturnVerify.getIsExecute());
    ASSERT_TRUE(r.CombResults[0][1].OverturnVerify.getIsExecute());
    const std::vector<std::string> overturning = {
        "begin 5",
        "step 0 | " + plus,
        "step 1 | " + plus,
        "step 2 | " + plus,
        "step 3 | " + plus,
        statusLine(verdict(r.CombResults[0][0]), plus),
        "step 3 | " + minus,
        "step 4 | " + minus,
        "step 5 | " + minus,
        "step 6 | " + minus,
        statusLine(verdict(r.CombResults[0][1]), minus),
        "end",
    };
    // The phases before it are the empty actions phase: begin 1, end.
    ASSERT_GE(t.lines.size(), 2u + overturning.size());
    const std::vector<std::string> head(t.lines.begin(), t.lines.begin() + 2);
    EXPECT_EQ(head, (std::vector<std::string>{"begin 1", "end"}));
    const std::vector<std::string> phase(t.lines.begin() + 2, t.lines.begin() + 2 + overturning.size());
    EXPECT_EQ(phase, overturning);
    // Both runs are checks of their own, each with its factor. Which run governs follows from the
    // classical split of the moments (the textbook wall's hand check in EndToEndTest: there the
    // +kv run, whose lighter wall holds less, governs).
    EXPECT_GT(r.CombResults[0][0].OverturnVerify.getSF(), 0.0);
    EXPECT_NE(r.CombResults[0][1].OverturnVerify.getSF(), r.CombResults[0][0].OverturnVerify.getSF());
}

TEST(Solve, InvalidCombinationIsReported) {
    FennicData d = solverWall();
    Trace t;
    attach(d, t);
    mCombFramework c = noChecks();
    c.setName("");
    c.setScorrimento(true);
    mResults r;
    fennic::solve(d, {c}, r);
    const std::vector<std::string> statuses = lines(t, "status");
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0], statusLine(FENNIC_ERR_INVALID_COMBINATION, "Calcolo di prova, Verifica a scorrimento, comb. 1"));
    ASSERT_EQ(r.CombResults.size(), 1u);
    EXPECT_TRUE(r.CombResults[0].empty());
    // Its sliding count still announces it: 1 + 2.
    EXPECT_EQ(lines(t, "begin")[2], "begin 3");

    // A seismic combination with an invalid spectrum: 41.
    Trace s;
    attach(d, s);
    mCombFramework bad = seismic(noChecks());
    bad.Spettro.setAmax(-1.0);
    bad.setScorrimento(true);
    fennic::solve(d, {bad}, r);
    ASSERT_EQ(lines(s, "status").size(), 1u);
    EXPECT_EQ(lines(s, "status")[0], statusLine(FENNIC_ERR_INVALID_SPECTRUM, "Calcolo di prova, Verifica a scorrimento, comb. 1"));
}

// A wall on piles: two bearing-capacity sequences (vertical, then horizontal) announcing the
// same count, no shallow-foundation check, and 18 for overturning and sliding.
TEST(Solve, WallOnPiles) {
    FennicData d = solverWall();
    d.Wall.Pile.setHASpile(true);
    d.Options.setShearStrengthPile(false);
    Trace t;
    attach(d, t);
    mCombFramework c = noChecks();
    c.setRibaltamento(true);
    c.setScorrimento(true);
    c.setCaricoLimite(true);
    mResults r;
    fennic::solve(d, {c}, r);
    const std::string over = "Calcolo di prova, Verifica a ribaltamento, comb. 1";
    const std::string slid = "Calcolo di prova, Verifica a scorrimento, comb. 1";
    const std::vector<std::string> statuses = lines(t, "status");
    ASSERT_GE(statuses.size(), 4u);
    EXPECT_EQ(statuses[0], statusLine(FENNIC_ERR_PILES_PRESENT, over));
    EXPECT_EQ(statuses[1], statusLine(FENNIC_ERR_PILES_PRESENT, slid));
    EXPECT_NE(statuses[2].find("Verifica a carico limite verticale pali, comb. 1"), std::string::npos);
    EXPECT_NE(statuses[3].find("Verifica a carico limite orizzontale pali, comb. 1"), std::string::npos);
    // Sequences: actions (1), overturning (3), sliding (3), vertical piles (3), horizontal piles
    // (3), global stability (1), service stresses (1), cracking (1), displacements (1).
    EXPECT_EQ(lines(t, "begin"), (std::vector<std::string>{"begin 1", "begin 3", "begin 3", "begin 3", "begin 3",
                                                           "begin 1", "begin 1", "begin 1", "begin 1"}));
    for (const std::string& l : t.lines) {
        EXPECT_EQ(l.find("Verifica a carico limite, comb."), std::string::npos) << l;
    }
}

// Every phase text, with its leading ", " and the trailing blank of the structural stages.
TEST(Solve, PhaseTexts) {
    FennicData d = solverWall();
    Trace t;
    attach(d, t);
    mCombFramework c = fennic::fixtures::oneCombination();
    c.setStabilitaGlobale(true);
    c.setSpostamenti(true);
    mCombFramework q = noChecks();
    q.setName("SLE QP");
    q.setTypeComb(4);
    q.setTensioniesercizio(true);
    q.setFessurazione(true);
    mResults r;
    fennic::solve(d, {c, q}, r);
    const std::string name = "Calcolo di prova";
    for (const std::string& title :
         {name + ", Calcolo sollecitazioni, comb. 1", name + ", Inviluppo sollecitazioni ",
          name + ", Calcolo armatura (per inviluppo sollecitazioni) ",
          name + ", Verifica strutturale (per inviluppo sollecitazioni) ",
          name + ", Verifica a ribaltamento, comb. 1", name + ", Verifica a scorrimento, comb. 1",
          name + ", Verifica a carico limite, comb. 1", name + ", Verifica di stabilita' globale, comb. 1",
          name + ", Verifica tensioni di esercizio, comb. 2", name + ", Verifica a fessurazione, comb. 2",
          name + ", Verifica spostamenti in elevazione, comb. 1"}) {
        bool seen = false;
        for (const std::string& l : t.lines) {
            seen = seen || l.find("| " + title + " |") != std::string::npos || l == "step 0 | " + title;
        }
        EXPECT_TRUE(seen) << title;
    }
}

// A pile-shear error ends the global-stability phase before it begins: one status titled with the
// calculation's name and the phase's own text, no progress sequence of its own.
TEST(Solve, PileShearErrorTitle) {
    FennicData d = solverWall();
    d.Wall.Pile.setHASpile(true);
    d.Options.setShearStrengthPile(true); // with the pile criteria of a reset record
    Trace t;
    attach(d, t);
    mCombFramework c = noChecks();
    c.setStabilitaGlobale(true);
    mResults r;
    fennic::solve(d, {c}, r);
    const std::vector<std::string> statuses = lines(t, "status");
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_NE(statuses[0].find(" | Calcolo di prova, Verifica di stabilita' globale | "), std::string::npos)
        << statuses[0];
    EXPECT_EQ(statuses[0].rfind("status 2 | ", 0), 0u) << statuses[0];
    // Actions, two pile sub-phases, service stresses, cracking, displacements: no sequence for the
    // global stability between the piles and the service phases.
    EXPECT_EQ(lines(t, "begin").size(), 8u);
    EXPECT_TRUE(r.CombResults[0].empty());
}

// A centre grid whose every circle crosses the wall (the centre (−1, 5), radii 5.0 and 5.45,
// all below the 6.103 of the heel's bottom end, all above the 2.263 of the stem's head): the
// global stability reports, as an error, that every circle crosses the wall, and not code 27's
// request for a larger soil extent.
TEST(Solve, AGridWhoseCirclesAllCrossTheWall) {
    FennicData d = solverWall();
    d.Options.CentersGrid.Centres = {FennicPoint{-1.0, 5.0}};
    d.Options.CentersGrid.MinRadii = {5.0};
    d.Options.CentersGrid.MaxRadii = {5.9};
    d.Options.setStepradius(0.5);
    Trace t;
    attach(d, t);
    mCombFramework c = noChecks();
    c.setStabilitaGlobale(true);
    mResults r;
    fennic::solve(d, {c}, r);
    const std::vector<std::string> statuses = lines(t, "status");
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0], statusLine(FENNIC_ERR_SLIP_CIRCLES_THROUGH_WALL,
                                      "Calcolo di prova, Verifica di stabilita' globale, comb. 1"));
    EXPECT_NE(statuses[0].find("tutti i cerchi della griglia dei centri attraversano il muro"),
              std::string::npos)
        << statuses[0];
    EXPECT_EQ(statuses[0].find(message(FENNIC_ERR_SLIP_CIRCLES)), std::string::npos) << statuses[0];
    EXPECT_EQ(statuses[0].rfind("status 2 | ", 0), 0u) << statuses[0];
}

// A grid of two centres, the first of which has every circle through the wall ((−1, 5.5) with the
// radii 5.0 and 5.45), the second none ((−1, 5) with 6.5 … 8.1): the run reports the first centre
// by its number and coordinates with code 111's text and type 1, then the check's verdict, which
// the second centre's circles give.
TEST(Solve, ACentreWhoseCirclesAllCrossTheWallIsReportedBeforeTheVerdict) {
    FennicData d = solverWall();
    d.Options.CentersGrid.Centres = {FennicPoint{-1.0, 5.5}, FennicPoint{-1.0, 5.0}};
    d.Options.CentersGrid.MinRadii = {5.0, 6.5};
    d.Options.CentersGrid.MaxRadii = {5.9, 8.5};
    d.Options.setStepradius(0.5);
    Trace t;
    attach(d, t);
    mCombFramework c = noChecks();
    c.setStabilitaGlobale(true);
    mResults r;
    fennic::solve(d, {c}, r);
    const std::vector<std::string> statuses = lines(t, "status");
    ASSERT_EQ(statuses.size(), 2u);
    const std::string title = "Calcolo di prova, Verifica di stabilita' globale, comb. 1";
    EXPECT_EQ(statuses[0],
              statusLine(FENNIC_SLIP_CENTRE_THROUGH_WALL, title) + " (centro n. 1: x = -1 m, y = 5.5 m)");
    EXPECT_EQ(statuses[0].rfind("status 1 | ", 0), 0u) << statuses[0];
    ASSERT_EQ(r.CombResults.at(0).size(), 1u);
    const mSlopeVerify& slope = r.CombResults[0][0].SlopeVerify;
    ASSERT_TRUE(slope.getIsExecute());
    EXPECT_EQ(slope.getNgmin(), 1);
    EXPECT_EQ(statuses[1], statusLine(slope.getSF() >= 1.0 ? FENNIC_GLOBAL_STABILITY_SATISFIED
                                                           : FENNIC_GLOBAL_STABILITY_NOT_SATISFIED,
                                      title));
}

// TypeWall other than 0: the envelope is computed, but nothing is designed or checked and the
// service phases do not run.
TEST(Solve, OtherWallTypeStopsAtTheEnvelope) {
    FennicData d = solverWall();
    d.Wall.setTypeWall(1);
    Trace t;
    attach(d, t);
    mCombFramework c = noChecks();
    c.setStrutturale(true);
    mCombFramework q = noChecks();
    q.setName("SLE QP");
    q.setTypeComb(4);
    q.setTensioniesercizio(true);
    q.setFessurazione(true);
    mResults r;
    fennic::solve(d, {c, q}, r);
    EXPECT_TRUE(r.Envelope.getIsExecute());
    EXPECT_FALSE(r.Reinforcements.getIsCdExecute());
    int envelope = 0;
    for (const std::string& l : t.lines) {
        envelope += l == "step 0 | Calcolo di prova, Inviluppo sollecitazioni " ? 1 : 0;
        EXPECT_EQ(l.find("armatura"), std::string::npos) << l;
        EXPECT_EQ(l.find("strutturale"), std::string::npos) << l;
        EXPECT_EQ(l.find("esercizio"), std::string::npos) << l;
        EXPECT_EQ(l.find("fessurazione"), std::string::npos) << l;
    }
    EXPECT_EQ(envelope, 1);
    // Actions (1 + 2), envelope (1 run with diagrams), overturning, sliding, bearing capacity,
    // global stability, displacements.
    EXPECT_EQ(lines(t, "begin"),
              (std::vector<std::string>{"begin 3", "begin 1", "begin 1", "begin 1", "begin 1", "begin 1", "begin 1"}));
}

// A flagged service combination without designed bars: 105 for each qualifying combination.
TEST(Solve, ServiceWithoutDesign) {
    FennicData d = solverWall();
    Trace t;
    attach(d, t);
    mCombFramework q = noChecks();
    q.setName("SLE QP");
    q.setTypeComb(4);
    q.setTensioniesercizio(true);
    q.setFessurazione(true);
    mResults r;
    fennic::solve(d, {q}, r);
    EXPECT_EQ(lines(t, "status"),
              (std::vector<std::string>{
                  statusLine(FENNIC_ERR_NO_REINFORCEMENT, "Calcolo di prova, Verifica tensioni di esercizio, comb. 1"),
                  statusLine(FENNIC_ERR_NO_REINFORCEMENT, "Calcolo di prova, Verifica a fessurazione, comb. 1")}));
    EXPECT_TRUE(r.CombResults[0].empty());
}

// A service combination whose internal actions cannot be computed (a load on the heel whose
// point, (5, 0.2), lies beyond the heel's element from (2.5, 0.2) to (0.9, 0.2): 48) is not
// checked on half-built diagrams: the actions' code is reported in place of the check's, once per
// service phase, and the check's record stays unrun.
TEST(Solve, ServiceActionsThatFailAreReported) {
    FennicData d = solverWall();
    Trace t;
    attach(d, t);
    mCombFramework c = noChecks();
    c.setStrutturale(true);
    mCombFramework q = noChecks();
    q.setName("SLE QP");
    q.setTypeComb(4);
    q.setTensioniesercizio(true);
    q.setFessurazione(true);
    mLoadCondition off;
    off.Name = "Carico fuori dalla mensola";
    pLoadProperty f;
    f.setId(beamHeel);
    f.setX(5.0);
    f.setY(0.2);
    f.setFy(1000.0);
    off.WallPointLoads = {f};
    q.Conditions.push_back(off);
    mResults r;
    fennic::solve(d, {c, q}, r);
    ASSERT_TRUE(r.Reinforcements.getIsCdExecute());
    const std::vector<std::string> status = lines(t, "status");
    for (const std::string& title : {std::string("Calcolo di prova, Verifica tensioni di esercizio, comb. 2"),
                                     std::string("Calcolo di prova, Verifica a fessurazione, comb. 2")}) {
        EXPECT_NE(std::find(status.begin(), status.end(), statusLine(FENNIC_ERR_LOAD_OUTSIDE_ELEMENT, title)),
                  status.end())
            << title;
    }
    ASSERT_EQ(r.CombResults[1].size(), 1u);
    EXPECT_FALSE(r.getIsExecute(mVerifyStemStress, 1));
    EXPECT_FALSE(r.getIsExecute(mVerifyStemCrack, 1));
}

// Design code 2: kh' = min(1, 1.5 kh/Amax) · Amax and kv' = kh'/2 for the overturning runs.
TEST(Solve, RaisedSeismicCoefficients) {
    FennicData d = solverWall();
    struct Case {
        int code;
        double kh, kv, amax, khOut, kvOut;
    };
    const Case cases[] = {
        {2, 0.1, 0.05, 0.25, 0.15, 0.075},
        {2, 0.2, 0.05, 0.25, 0.25, 0.125}, // 1.5 · 0.2/0.25 = 1.2, capped at 1
        {2, 0.1, 0.03, 0.0, 0.1, 0.03},    // no peak acceleration: kh and kv kept
        {1, 0.1, 0.05, 0.25, 0.1, 0.05},
        {0, 0.1, 0.05, 0.25, 0.1, 0.05},
    };
    for (const Case& k : cases) {
        d.Options.DesignCode = k.code;
        mCombFramework c = seismic(noChecks());
        c.Spettro.setKh(k.kh);
        c.Spettro.setKv(k.kv);
        c.Spettro.setAmax(k.amax);
        const mCombFramework raised = fennic::overturningCombination(d, c);
        EXPECT_NEAR(raised.Spettro.getKh(), k.khOut, 1e-12) << k.code << " " << k.kh << " " << k.amax;
        EXPECT_NEAR(raised.Spettro.getKv(), k.kvOut, 1e-12) << k.code << " " << k.kh << " " << k.amax;
        EXPECT_EQ(raised.Spettro.getAmax(), k.amax);
    }

    // The raised coefficients reach the overturning check: a larger kh lowers its factor.
    mCombFramework c = seismic(noChecks());
    c.setRibaltamento(true);
    mResults plain, raised;
    d.Options.DesignCode = 1;
    fennic::solve(d, {c}, plain);
    d.Options.DesignCode = 2;
    fennic::solve(d, {c}, raised);
    EXPECT_LT(raised.CombResults[0][0].OverturnVerify.getSF(), plain.CombResults[0][0].OverturnVerify.getSF());
}

// Design code 2 has no crack-width table: no combination qualifies for the crack phase.
TEST(Solve, NoCrackCombinationsUnderCode2) {
    FennicData d = solverWall();
    d.Options.DesignCode = 2;
    Trace t;
    attach(d, t);
    mCombFramework q = noChecks();
    q.setName("SLE QP");
    q.setTypeComb(4);
    q.setFessurazione(true);
    mResults r;
    fennic::solve(d, {q}, r);
    EXPECT_TRUE(lines(t, "status").empty());
    EXPECT_TRUE(lines(t, "step").empty());
    // The count still counts the quasi-permanent combination: 1 + 2.
    EXPECT_EQ(lines(t, "begin")[6], "begin 3");
}

TEST(Solve, MissingCallbacksSilenceOnlyTheReports) {
    mCombFramework c = fennic::fixtures::oneCombination();
    FennicData d = solverWall();
    Trace full;
    attach(d, full);
    mResults reference;
    fennic::solve(d, {c}, reference);
    ASSERT_FALSE(lines(full, "step").empty());
    ASSERT_FALSE(lines(full, "status").empty());

    Trace noStep;
    attach(d, noStep);
    d.StepCallback = nullptr;
    mResults r1;
    fennic::solve(d, {c}, r1);
    EXPECT_TRUE(lines(noStep, "begin").empty());
    EXPECT_TRUE(lines(noStep, "end").empty());
    EXPECT_EQ(lines(noStep, "status"), lines(full, "status"));

    Trace noUser;
    attach(d, noUser);
    d.StatusUserData = nullptr;
    mResults r2;
    fennic::solve(d, {c}, r2);
    EXPECT_TRUE(lines(noUser, "status").empty());
    EXPECT_EQ(lines(noUser, "step"), lines(full, "step"));
    EXPECT_EQ(r2.CombResults[0][0].OverturnVerify.getSF(), reference.CombResults[0][0].OverturnVerify.getSF());
    EXPECT_EQ(r2.CombResults[0][0].SlidingVerify.getSF(), reference.CombResults[0][0].SlidingVerify.getSF());
}

// Two threads solving at once wait for each other: the same results and traces as two solves in
// a row.
TEST(Solve, TwoThreads) {
    const std::vector<mCombFramework> combs = {fennic::fixtures::oneCombination(),
                                               seismic(fennic::fixtures::oneCombination())};
    FennicData d = solverWall();
    Trace first, second;
    mResults r1, r2;
    FennicData d1 = d, d2 = d;
    attach(d1, first);
    attach(d2, second);
    fennic::solve(d1, combs, r1);
    fennic::solve(d2, combs, r2);
    ASSERT_EQ(first.lines, second.lines);

    Trace a, b;
    mResults ra, rb;
    FennicData da = d, db = d;
    attach(da, a);
    attach(db, b);
    std::thread ta([&] { fennic::solve(da, combs, ra); });
    std::thread tb([&] { fennic::solve(db, combs, rb); });
    ta.join();
    tb.join();
    EXPECT_EQ(a.lines, first.lines);
    EXPECT_EQ(b.lines, first.lines);
    for (const mResults* r : {&ra, &rb}) {
        ASSERT_EQ(r->CombResults.size(), 2u);
        ASSERT_EQ(r->CombResults[1].size(), 2u);
        EXPECT_EQ(r->CombResults[1][1].OverturnVerify.getSF(), r1.CombResults[1][1].OverturnVerify.getSF());
        EXPECT_EQ(r->CombResults[0][0].SlidingVerify.getSF(), r1.CombResults[0][0].SlidingVerify.getSF());
    }
}

// The verification queries after a real solve of one combination in which only the overturning
// check ran.
TEST(Solve, VerificationScenario) {
    FennicData d = solverWall();
    mCombFramework c = noChecks();
    c.setRibaltamento(true);
    mResults r;
    fennic::solve(d, {c}, r);
    struct Row {
        mVerifyType type;
        int combination; // −1: over the whole calculation
        bool expected;
    };
    const Row rows[] = {
        {mVerifyOverturning, -1, true}, {mVerifyOverturning, 0, true},  {mVerifySliding, -1, false},
        {mVerifyOverturning, 1, false}, {mVerifyStem, -1, false},       {mVerifyStem, 0, false},
        {mVerifyDisplacement, 0, false}, {static_cast<mVerifyType>(13), -1, false},
        {static_cast<mVerifyType>(-1), 0, false},
    };
    for (const Row& row : rows) {
        const bool got = row.combination < 0 ? r.getIsExecute(row.type) : r.getIsExecute(row.type, row.combination);
        EXPECT_EQ(got, row.expected) << row.type << " " << row.combination;
    }
}

// The code of solve is the last displacement check's.
TEST(Solve, ReturnsTheDisplacementCode) {
    FennicData d = solverWall();
    mCombFramework c = noChecks();
    c.setSpostamenti(true);
    mResults r;
    const FennicCode code = fennic::solve(d, {c}, r);
    ASSERT_EQ(r.CombResults[0].size(), 1u);
    EXPECT_EQ(code, r.CombResults[0][0].DispVerify.getSF() >= 1.0 ? FENNIC_DISPLACEMENT_SATISFIED
                                                                  : FENNIC_DISPLACEMENT_NOT_SATISFIED);
    EXPECT_EQ(message(code).empty(), false);
}

} // namespace
