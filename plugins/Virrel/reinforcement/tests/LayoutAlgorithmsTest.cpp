// The bar layout of the piles on sections made by hand (engine units: mm from the top): the
// unification over minimum bar lengths, the extraction of bar runs with anchorages and hooks,
// the stirrup zones, the splitting of long bars with laps, and the write-back. Every expected
// value is worked out beside it. Default drawing parameters: cover 3.5 cm, hooks 15 cm, 40
// diameters of anchorage and of lap, bars of at most 12 m split at mid-length, 3 m minimum.

#include "plugins/Virrel/reinforcement/CarpParatia.h"

#include "product/model/pVeskReinforcementSetBaseGroup.h"

#include <gtest/gtest.h>

#include <cmath>

namespace virrel_layout_algorithms_test {

namespace {

constexpr double c = 0.035; // default cover, m

osg::ref_ptr<pVeskReinforcementSetBaseGroup> defaults() {
    return new pVeskReinforcementSetBaseGroup;
}

struct Rect {
    double z;
    xReinforcementBar vertex, valle, monte;
    xBracket stirrups;
};

// Owns the sections and hands them to the layout as the update does.
struct SectionList {
    std::vector<osg::ref_ptr<xReinfCrossSection>> owned;
    CarpPalo::Sections list;

    void rect(const Rect& r) {
        osg::ref_ptr<xReinfRectSection> s = new xReinfRectSection;
        s->z = r.z;
        s->vertex = r.vertex;
        s->valle = r.valle;
        s->monte = r.monte;
        s->setBracket(r.stirrups);
        add(s.get());
    }
    void circle(double z, xReinforcementBar bars, xBracket stirrups = xBracket(10, 2, 200)) {
        osg::ref_ptr<xReinfCircSection> s = new xReinfCircSection;
        s->z = z;
        s->bars = bars;
        s->setBracket(stirrups);
        add(s.get());
    }
    void add(xReinfCrossSection* s) {
        owned.push_back(s);
        list.push_back(s);
    }
    xReinforcementBar& at(std::size_t i, TipoFerro2d p) { return list[i]->getAf(p); }
};

// A pile layout of 10 m without beam: a rectangular 0.6 (faces apart) x 0.8 section, or a
// circular one of 0.6 m; the design's cover c = 0.035 to the bar centres.
CarpPalo pile(int kind) {
    CarpPalo p;
    p.shape = kind == 0 ? CarpForma{0, 0.6, 0.0} : CarpForma{kind, 0.6, 0.8};
    p.pileLength = 10.0;
    p.barAxis = 0.035;
    return p;
}

void expectPolyline(const CarpFerro& bar, const std::vector<Point2d>& expected) {
    ASSERT_EQ(bar.polyline.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_NEAR(bar.polyline[k].x, expected[k].x, 1e-12) << "point " << k;
        EXPECT_NEAR(bar.polyline[k].y, expected[k].y, 1e-12) << "point " << k;
    }
}

// ---- unification ------------------------------------------------------------------------------

TEST(Unification, AMinimumLengthBeyondTheSpanGivesEverySectionTheStrongestGroup) {
    // Four sections 1 m apart (span 3 m) and lminferro 5 m: trunc(3 / 5) = 0 windows of 5 m,
    // |3 - 0| > tolerance, so one window holding all four. The valle groups 4Ø20 and 16Ø10 have
    // the same area 400π mm²: the upper one (abscissa 1000) gives.
    SectionList s;
    s.rect({0, {}, {2, 16}, {}, xBracket(8, 2, 200)});     // Asw/s = 2 · 50.27 / 200 = 0.503
    s.rect({1000, {}, {4, 20}, {}, xBracket(10, 2, 200)}); // 2 · 78.54 / 200 = 0.785
    s.rect({2000, {}, {16, 10}, {}, xBracket(8, 2, 100)}); // 2 · 50.27 / 100 = 1.005, the strongest
    s.rect({3000, {}, {1, 26}, {}, xBracket(12, 2, 300)}); // 2 · 113.1 / 300 = 0.754
    ASSERT_EQ(s.at(1, FERRO_VALLE).area(), s.at(2, FERRO_VALLE).area());
    CarpPalo::unifyReinforcement(s.list, FERRO_VALLE, false, 5.0);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(s.at(i, FERRO_VALLE).nBars, 4u) << i;
        EXPECT_EQ(s.at(i, FERRO_VALLE).diameter, 20.0) << i;
    }
    EXPECT_EQ(s.list[0]->getBracket().getDiameter(), 8.0) << "stirrups are left alone";
    EXPECT_EQ(s.list[0]->getBracket().getStep(), 200.0);

    CarpPalo::unifyReinforcement(s.list, FERRO_VERTICE, true, 5.0);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(s.list[i]->getBracket().getDiameter(), 8.0) << i;
        EXPECT_EQ(s.list[i]->getBracket().getStep(), 100.0) << i;
    }
}

TEST(Unification, WindowsOfTheMinimumLengthAreTakenFromTheBottomUp) {
    // Span 3 m, lminferro 1.5 m: trunc(3 / 1.5) = 2 and |3 - 2 · 1.5| = 0 <= (1 + 1e-8) / 1000,
    // so two windows of 1.5 m: (1.5, 3] holds abscissae 2 and 3 m, [0, 1.5] holds 0 and 1 m.
    SectionList s;
    s.rect({0, {}, {2, 16}, {}, {}});
    s.rect({1000, {}, {3, 16}, {}, {}});
    s.rect({2000, {}, {5, 16}, {}, {}});
    s.rect({3000, {}, {1, 16}, {}, {}});
    CarpPalo::unifyReinforcement(s.list, FERRO_VALLE, false, 1.5);
    const unsigned expected[] = {3, 3, 5, 5};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(s.at(i, FERRO_VALLE).nBars, expected[i]) << i;

    // Sections further apart than the minimum length are not unified.
    SectionList far;
    far.rect({0, {}, {2, 16}, {}, {}});
    far.rect({4000, {}, {5, 16}, {}, {}});
    CarpPalo::unifyReinforcement(far.list, FERRO_VALLE, false, 3.0);
    EXPECT_EQ(far.at(0, FERRO_VALLE).nBars, 2u);

    // Two sections at one abscissa give no window: nothing changes, and the call ends.
    SectionList same;
    same.rect({500, {}, {2, 16}, {}, {}});
    same.rect({500, {}, {5, 16}, {}, {}});
    CarpPalo::unifyReinforcement(same.list, FERRO_VALLE, false, 3.0);
    EXPECT_EQ(same.at(0, FERRO_VALLE).nBars, 2u);
}

// ---- extraction -------------------------------------------------------------------------------

TEST(Extraction, ASectionWithFewerBarsBetweenTwoCarryingOnesDoesNotBreakTheRun) {
    // Valle bars at abscissae 0, 2, 4, 6, 8 m of a 10 m pile.
    struct Case {
        const char* name;
        std::vector<unsigned> counts; // Ø20 per section
        std::vector<int> runs;        // bars per record, in creation order
    } cases[] = {
        // The run of 2Ø20 starts at the section at 2 m, passes over the empty one at 4 m and
        // takes the one at 6 m: from -6 to -2 m.
        {"none between", {0, 2, 0, 2, 0}, {2}},
        // The thinnest (1Ø20 at 4 m) goes first, taking one bar from its neighbours (3 - 1 = 2
        // left each); then 2Ø20 from 2 m passes over the emptied section at 4 m to 6 m.
        {"fewer between", {0, 3, 1, 3, 0}, {1, 2}},
    };
    const auto params = defaults();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SectionList s;
        for (std::size_t i = 0; i < test.counts.size(); ++i)
            s.rect({2000.0 * i, {}, {test.counts[i], 20}, {}, {}});
        CarpPalo p = pile(1);
        p.extractBars(s.list, FERRO_VALLE, *params);
        ASSERT_EQ(p.bars.size(), test.runs.size());
        for (std::size_t b = 0; b < test.runs.size(); ++b) {
            const CarpFerro& bar = p.bars[b];
            EXPECT_EQ(bar.count, test.runs[b]);
            EXPECT_EQ(bar.diameter, 20);
            EXPECT_TRUE(bar.left);
            EXPECT_FALSE(bar.corner);
            // x = c - 0.6 / 2 = -0.265; anchorages min(distance to the end, 40 · 20 mm = 0.8 m).
            EXPECT_DOUBLE_EQ(bar.bottomAnchorage, 0.8);
            EXPECT_DOUBLE_EQ(bar.topAnchorage, 0.8);
            expectPolyline(bar, {{-0.265, -6.8}, {-0.265, -6.0}, {-0.265, -2.0}, {-0.265, -1.2}});
        }
        for (std::size_t i = 0; i < test.counts.size(); ++i)
            EXPECT_EQ(s.at(i, FERRO_VALLE).area(), 0.0) << "section " << i << " is used up";
    }
}

TEST(Extraction, CornerBarsSplitIntoALeftAndARightRecord) {
    struct Case {
        const char* name;
        int kind;
        unsigned count;
        int left, right;
    } cases[] = {
        {"a circular pile needing 4 bars is drawn with 6", 0, 4, 3, 3},
        {"a circular pile of 7 bars", 0, 7, 3, 4},
        {"5 rectangular corner bars", 1, 5, 2, 3},
    };
    const auto params = defaults();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SectionList s;
        for (double z : {0.0, 5000.0, 10000.0}) {
            if (test.kind == 0)
                s.circle(z, {test.count, 24});
            else
                s.rect({z, {test.count, 24}, {}, {}, {}});
        }
        CarpPalo p = pile(test.kind);
        p.extractBars(s.list, FERRO_VERTICE, *params);
        ASSERT_EQ(p.bars.size(), 2u);
        EXPECT_TRUE(p.bars[0].left);
        EXPECT_FALSE(p.bars[1].left);
        EXPECT_EQ(p.bars[0].count, test.left);
        EXPECT_EQ(p.bars[1].count, test.right);
        for (const CarpFerro& bar : p.bars) {
            EXPECT_TRUE(bar.corner);
            // From head to base: both ends at the cover, hooked (gancibasepalo, gancitestapalo).
            EXPECT_TRUE(bar.bottomHook);
            EXPECT_TRUE(bar.topHook);
            EXPECT_DOUBLE_EQ(bar.polyline[1].y, -10.0 + c);
            EXPECT_DOUBLE_EQ(bar.polyline[2].y, -c);
        }
    }
}

TEST(Extraction, TheThinnestSectionIsTheFirstOfTheSmallestGroups) {
    SectionList s;
    s.rect({0, {}, {3, 20}, {}, {}});
    s.rect({1000, {}, {2, 20}, {}, {}});
    s.rect({2000, {}, {0, 0}, {}, {}});
    s.rect({3000, {}, {2, 20}, {}, {}});
    EXPECT_EQ(CarpPalo::thinnestSection(s.list, FERRO_VALLE), 1);
    EXPECT_EQ(CarpPalo::thinnestSection(s.list, FERRO_MONTE), -1);
}

TEST(Extraction, ADiameterOfNoWholeMillimetreStillEnds) {
    // 4Ø16.5 at 0 and 10 m: runs of whole-millimetre Ø16 bars. 4Ø16 head to base leaves one
    // Ø16.5 in each (4 · 16.5² - 4 · 16² = 65 mm² / (π/4), one bar); 1Ø16 head to base leaves
    // a rest that Ø16 bars never take away (16.5² - 16² = 16.25): at the section where the run
    // starts it is dropped, at the other it remains and is drawn alone as 1Ø16 from the midpoint
    // -5 to the base. The design's 855 mm² become at least 5Ø16 = 1005 mm² everywhere.
    SectionList s;
    s.rect({0, {}, {4, 16.5}, {}, {}});
    s.rect({10000, {}, {4, 16.5}, {}, {}});
    CarpPalo p = pile(1);
    p.extractBars(s.list, FERRO_VALLE, *defaults());
    ASSERT_EQ(p.bars.size(), 3u);
    const int counts[] = {4, 1, 1};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(p.bars[i].count, counts[i]) << i;
        EXPECT_EQ(p.bars[i].diameter, 16) << i;
    }
    // Base hook, the base at c, the midpoint, then 40 · 16 mm = 0.64 m of anchorage above it.
    ASSERT_EQ(p.bars[2].polyline.size(), 4u);
    EXPECT_DOUBLE_EQ(p.bars[2].polyline[2].y, -5.0);
    EXPECT_DOUBLE_EQ(p.bars[2].polyline[3].y, -5.0 + 0.64);
    EXPECT_EQ(CarpPalo::thinnestSection(s.list, FERRO_VALLE), -1);
}

TEST(Extraction, BarsNeededAtOneSectionOnlyCoverItsStretch) {
    // lminferro 0 (no unification): 2Ø20 at 2, 4 and 6 m of a 10 m pile, 4Ø20 at 4 m only.
    // The two bars more at 4 m stand for 3 .. 5 m (the midpoints to the neighbours), with
    // 40 · 20 mm = 0.8 m of anchorage each side.
    SectionList s;
    s.rect({2000, {}, {2, 20}, {}, {}});
    s.rect({4000, {}, {4, 20}, {}, {}});
    s.rect({6000, {}, {2, 20}, {}, {}});
    CarpPalo p = pile(1);
    p.extractBars(s.list, FERRO_VALLE, *defaults());
    ASSERT_EQ(p.bars.size(), 2u);
    EXPECT_EQ(p.bars[1].count, 2);
    expectPolyline(p.bars[1], {{-0.265, -5.8}, {-0.265, -5.0}, {-0.265, -3.0}, {-0.265, -2.2}});
}

// ---- one bar ----------------------------------------------------------------------------------

TEST(MakeBar, RunsAreHookedAtTheEndsOfThePileAndAnchoredInsideIt) {
    const auto params = defaults();
    const CarpPalo p = pile(1);
    struct Case {
        const char* name;
        int d;
        double zb, zt;
        bool left;
        std::vector<Point2d> polyline;
        double bottomAnchorage, topAnchorage;
        bool bottomHook, topHook;
    } cases[] = {
        // At the base: zb = -10 + c = -9.965, a hook of 15 / 100 = 0.15 m pointing inward
        // (+x from the left face at x = c - 0.3 = -0.265). Stopping 4 m below the head:
        // 40 · 26 mm = 1.04 m of anchorage, less than the 4 m to the head.
        {"base hook, Ø26 anchored at the top",
         26,
         -10.0,
         -4.0,
         true,
         {{-0.115, -9.965}, {-0.265, -9.965}, {-0.265, -4.0}, {-0.265, -2.96}},
         0.0,
         1.04,
         true,
         false},
        // At the head on the right face: zt = -c, a hook toward -x; 0.5 m above the base the
        // anchorage is the 0.5 m left, not 40 · 20 mm = 0.8 m.
        {"head hook on the right, short anchorage below",
         20,
         -9.5,
         0.0,
         false,
         {{0.265, -10.0}, {0.265, -9.5}, {0.265, -0.035}, {0.115, -0.035}},
         0.5,
         0.0,
         false,
         true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CarpFerro bar;
        ASSERT_TRUE(p.makeBar(test.d, -10.0, 0.0, test.zb, test.zt, 0.6, test.left, *params, bar));
        expectPolyline(bar, test.polyline);
        EXPECT_NEAR(bar.bottomAnchorage, test.bottomAnchorage, 1e-12);
        EXPECT_NEAR(bar.topAnchorage, test.topAnchorage, 1e-12);
        EXPECT_EQ(bar.bottomHook, test.bottomHook);
        EXPECT_EQ(bar.topHook, test.topHook);
        EXPECT_EQ(bar.diameter, test.d);
    }

    params->set_gancibasepalo(false);
    CarpFerro plain;
    ASSERT_TRUE(p.makeBar(20, -10.0, 0.0, -10.0, -4.0, 0.6, true, *params, plain));
    EXPECT_FALSE(plain.bottomHook);
    EXPECT_DOUBLE_EQ(plain.polyline.front().y, -9.965);
    EXPECT_FALSE(p.makeBar(20, -10.0, 0.0, -4.0, -4.0005, 0.6, true, *params, plain)) << "shorter than 1 mm";
}

// ---- stirrup zones ----------------------------------------------------------------------------

TEST(StirrupZones, IdenticalStirrupsMergeAndTheZonesAreSortedDeepestFirst) {
    // Sections at 0, 1, 2, 3 m of a 4 m pile. Zones: from min(0, -c) = -0.035 down to the
    // midpoints -0.5, -1.5, -2.5, the last from -2.5 to max(-3, c - 4 = -3.965) = -3.
    SectionList s;
    s.rect({0, {}, {}, {}, xBracket(10, 2, 150)});
    s.rect({1000, {}, {}, {}, xBracket(10, 2, 150)});
    s.rect({2000, {}, {}, {}, xBracket(10, 2, 150)});
    s.rect({3000, {}, {}, {}, xBracket(12, 4, 100)});
    CarpPalo p = pile(1);
    p.pileLength = 4.0;
    p.buildStirrupZones(s.list, *defaults());
    ASSERT_EQ(p.zones.size(), 2u);
    // Deepest first: (lower + upper) -5.5 before -2.535.
    EXPECT_DOUBLE_EQ(p.zones[0].zLower, -3.0);
    EXPECT_DOUBLE_EQ(p.zones[0].zUpper, -2.5);
    EXPECT_EQ(p.zones[0].diameter, 12);
    EXPECT_DOUBLE_EQ(p.zones[0].spacing, 10.0); // 100 mm
    EXPECT_EQ(p.zones[0].legs, 4);
    EXPECT_DOUBLE_EQ(p.zones[1].zLower, -2.5);
    EXPECT_DOUBLE_EQ(p.zones[1].zUpper, -0.035);
    EXPECT_EQ(p.zones[1].diameter, 10);
    EXPECT_DOUBLE_EQ(p.zones[1].spacing, 15.0);
    EXPECT_EQ(p.zones[1].legs, 2);

    SectionList one;
    one.rect({0, {}, {}, {}, xBracket(10, 2, 150)});
    p.buildStirrupZones(one.list, *defaults());
    EXPECT_TRUE(p.zones.empty()) << "a single section gives no zone";
}

// ---- splitting --------------------------------------------------------------------------------

CarpFerro straightBar(double zb, double zt, int d) {
    CarpFerro bar;
    bar.diameter = d;
    bar.count = 3;
    bar.mark = 7;
    bar.left = true;
    bar.polyline = {{-0.265, zb}, {-0.265, zt}};
    return bar;
}

TEST(Splitting, ABarTwoAndAHalfTimesTheLongestIsCutIntoThreeLappedPieces) {
    // lmaxbarrepalo 4 m, no halving, Ø20: lap 40 · 20 / 1000 = 0.8 m, cut 4 - 0.8 = 3.2 m.
    // 10 m bar from -10: lower piece -10 .. -6.8 + lap = -6.0 (4.0 m), upper from -6.8 (6.8 m);
    // that one again: -6.8 .. -3.6 + lap = -2.8, upper from -3.6 to 0 (3.6 m, short enough).
    const auto params = defaults();
    params->set_lmaxbarrepalo(4.0);
    params->set_spezzaferripalo(false);
    CarpPalo p = pile(1);
    p.bars = {straightBar(-10.0, 0.0, 20)};
    p.splitLongBars(*params);
    ASSERT_EQ(p.bars.size(), 3u);
    expectPolyline(p.bars[0], {{-0.265, -10.0}, {-0.265, -6.8}, {-0.265, -6.0}});
    expectPolyline(p.bars[1], {{-0.265, -6.8}, {-0.265, -3.6}, {-0.265, -2.8}});
    expectPolyline(p.bars[2], {{-0.265, -3.6}, {-0.265, 0.0}});
    for (const CarpFerro& piece : p.bars) {
        EXPECT_EQ(piece.mark, 7);
        EXPECT_EQ(piece.count, 3);
        EXPECT_EQ(piece.diameter, 20);
        EXPECT_LE(piece.length(), 4.0 + 1e-12);
    }
    EXPECT_DOUBLE_EQ(p.bars[0].topAnchorage, 0.8) << "the lap above the cut";
    EXPECT_DOUBLE_EQ(p.bars[1].topAnchorage, 0.8);
    EXPECT_DOUBLE_EQ(p.bars[2].topAnchorage, 0.0);
}

TEST(Splitting, AtMidLengthTheCutIsHalfTheBarLessTheLap) {
    // Default halving with lmax 12 m: a 14 m Ø20 bar, cut min(7, 12) - 0.8 = 6.2 m from the
    // bottom: pieces -14 .. -7.8 + 0.8 = -7.0 and -7.8 .. 0 (7.8 m).
    CarpPalo p = pile(1);
    p.bars = {straightBar(-14.0, 0.0, 20)};
    p.splitLongBars(*defaults());
    ASSERT_EQ(p.bars.size(), 2u);
    expectPolyline(p.bars[0], {{-0.265, -14.0}, {-0.265, -7.8}, {-0.265, -7.0}});
    expectPolyline(p.bars[1], {{-0.265, -7.8}, {-0.265, 0.0}});
}

TEST(Splitting, LapsAsLongAsTheLongestBarStillEnd) {
    struct Case {
        const char* name;
        double lmax;
        bool halve;
    } cases[] = {
        // Ø32, 40 diameters: lap 1.28 m; lmax 2.5 < 2 · lap. Each halving leaves an upper piece
        // L/2 + 1.28 that tends to 2.56 > 2.5; the cut L/2 - 1.28 falls to 1 mm and stops.
        {"lmax below two laps, halving", 2.5, true},
        {"lap longer than lmax, halving", 1.0, true},
        {"lap longer than lmax", 1.0, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto params = defaults();
        params->set_lmaxbarrepalo(test.lmax);
        params->set_spezzaferripalo(test.halve);
        CarpPalo p = pile(1);
        p.bars = {straightBar(-12.0, 0.0, 32)};
        p.splitLongBars(*params);
        EXPECT_LT(p.bars.size(), 100u);
        // The pieces still cover the bar: the lowest starts at -12, one ends at the top.
        double lowest = 0.0, highest = -12.0;
        for (const CarpFerro& piece : p.bars) {
            lowest = std::min(lowest, piece.polyline.front().y);
            highest = std::max(highest, piece.polyline.back().y);
        }
        EXPECT_DOUBLE_EQ(lowest, -12.0);
        EXPECT_DOUBLE_EQ(highest, 0.0);
        if (test.lmax < 1.28) {
            EXPECT_EQ(p.bars.size(), 1u) << "nothing to cut: drawn as it is";
        }
    }
}

TEST(Splitting, ACutOnAHookIsNotMade) {
    // Halving off, lmax 12 m, Ø20: cut 12 - 0.8 = 11.2 m from the bottom. The bar: a 0.15 m
    // bottom hook, 11 m up, a 1.2 m top hook (12.35 m); 11.2 m lies on the horizontal top hook.
    const auto params = defaults();
    params->set_spezzaferripalo(false);
    CarpPalo p = pile(1);
    CarpFerro bar = straightBar(-11.0, 0.0, 20);
    bar.polyline.insert(bar.polyline.begin(), Point2d(-0.115, -11.0));
    bar.polyline.emplace_back(0.935, 0.0);
    bar.bottomHook = bar.topHook = true;
    ASSERT_NEAR(bar.length(), 12.35, 1e-12);
    p.bars = {bar};
    p.splitLongBars(*params);
    EXPECT_EQ(p.bars.size(), 1u);
}

// ---- polylines --------------------------------------------------------------------------------

TEST(Polylines, TrimmingKeepsTheGivenLengthFromTheStart) {
    std::vector<Point2d> p = {{0, 0}, {0, 1}, {0, 1}, {0, 3}};
    ASSERT_TRUE(virrel::trimPolyline(p, 2.0, 1e-8));
    ASSERT_EQ(p.size(), 4u); // the zero-length segment is skipped in the count, not removed
    EXPECT_DOUBLE_EQ(p.back().y, 2.0);
    std::vector<Point2d> q = {{0, 0}, {0, 1}};
    EXPECT_FALSE(virrel::trimPolyline(q, 2.0, 1e-8)) << "not that long";
    CarpFerro bar = straightBar(-5.0, -1.0, 20);
    bar.polyline = {{0, -5.8}, {0, -5.0}, {0, -1.0}, {0, -0.2}};
    bar.bottomAnchorage = bar.topAnchorage = 0.8;
    ASSERT_TRUE(bar.trimAnchorages(1e-8));
    ASSERT_EQ(bar.polyline.size(), 2u);
    EXPECT_DOUBLE_EQ(bar.polyline.front().y, -5.0);
    EXPECT_DOUBLE_EQ(bar.polyline.back().y, -1.0);
    EXPECT_EQ(bar.bottomAnchorage, 0.0);
    EXPECT_EQ(bar.topAnchorage, 0.0);
}

// ---- the whole rebuild and the write-back -----------------------------------------------------

TEST(WriteBack, TheSectionsCarryTheDrawnBarsAndZones) {
    // Rectangular pile of 10 m, sections every 2.5 m (0 .. 10 m), lminferro 2 m (no window
    // joins two sections 2.5 m apart). Valle 4Ø20 everywhere, monte 2Ø16 in the upper two,
    // corners 4Ø24 everywhere, stirrups Ø10/200 above, Ø12/150 in the lower three.
    const auto params = defaults();
    params->set_lminferro_m(2.0);
    SectionList s;
    for (int i = 0; i < 5; ++i)
        s.rect({2500.0 * i,
                {4, 24},
                {4, 20},
                i < 2 ? xReinforcementBar(2, 16) : xReinforcementBar(),
                i < 2 ? xBracket(10, 2, 200) : xBracket(12, 2, 150)});
    CarpPalo p = pile(1);
    p.rebuild(s.list, *params);
    ASSERT_TRUE(p.state & CarpPalo::validBit);
    // Bars: corner 2 + 2 Ø24 and valle 4Ø20 from head to base (10 - 2c + two hooks of 0.15 =
    // 10.23 m, below 12 m: not split), monte 2Ø16 from the head down to 2.5 m with
    // 40 · 16 mm = 0.64 m of anchorage below.
    ASSERT_EQ(p.bars.size(), 4u);
    EXPECT_EQ(p.bars[3].count, 2);
    EXPECT_DOUBLE_EQ(p.bars[3].bottomAnchorage, 0.64);
    for (std::size_t i = 0; i < p.bars.size(); ++i)
        EXPECT_EQ(p.bars[i].mark, static_cast<int>(i));
    // Zones: Ø10/20 from -c to -3.75 (midpoint of 2.5 and 5 m), Ø12/15 from -3.75 to -9.965.
    ASSERT_EQ(p.zones.size(), 2u);
    EXPECT_DOUBLE_EQ(p.zones[1].zLower, -3.75);
    // Write-back, one section per bar position. The section at 2.5 m is the lower end of the
    // monte run once its anchorage is trimmed (lower end <= z < upper end): 2Ø16.
    const xReinfRectSection& at25 = static_cast<const xReinfRectSection&>(*s.list[1]);
    EXPECT_EQ(at25.vertex.nBars, 4u); // 2 left + 2 right corner bars
    EXPECT_EQ(at25.vertex.diameter, 24.0);
    EXPECT_EQ(at25.valle.nBars, 4u);
    EXPECT_EQ(at25.monte.nBars, 2u);
    EXPECT_EQ(at25.monte.diameter, 16.0);
    EXPECT_EQ(at25.getBracket().getDiameter(), 10.0);
    EXPECT_EQ(at25.getBracket().getStep(), 200.0);
    const xReinfRectSection& at75 = static_cast<const xReinfRectSection&>(*s.list[3]);
    EXPECT_EQ(at75.monte.nBars, 0u);
    EXPECT_EQ(at75.valle.nBars, 4u);
    EXPECT_EQ(at75.getBracket().getDiameter(), 12.0);
    EXPECT_EQ(at75.getBracket().getStep(), 150.0);
    // The head (z = 0 moved to -1.001 c) and the base (moved to 1.001 c - 10) carry the bars.
    for (std::size_t i : {std::size_t(0), std::size_t(4)}) {
        const xReinfRectSection& end = static_cast<const xReinfRectSection&>(*s.list[i]);
        EXPECT_EQ(end.vertex.nBars, 4u) << i;
        EXPECT_EQ(end.valle.nBars, 4u) << i;
    }
}

} // namespace

} // namespace virrel_layout_algorithms_test
