// The "domain" block with its subdomains, loops and pieces: the border records it builds, node
// snapping, arcs, user types, splines, restraints and the messages of bad definitions. Every
// script ends with a line that the main level must read, so that each test also shows where the
// block hands back. Each test runs in its own process on a fresh context.

#include "framework/mesher/language/Definitions.h"
#include "framework/mesher/core/Borders.h"
#include "framework/mesher/core/Context.h"
#include "framework/mesher/core/Messages.h"
#include "framework/mesher/language/Interpreter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace omrik;

namespace {

const double pi = 4.0 * std::atan(1.0);

std::string fatal(int n) {
    return "\nFatal: Error number " + std::to_string(n) + "\n\n\nFatal: Fatal error number " +
           std::to_string(n) + "\n\n";
}

struct ScriptRun {
    int result;
    std::string output;
};

// Runs the text as a script on the current context and captures what it prints.
ScriptRun run(const std::string& text) {
    std::string copy = text;
    FILE* source = fmemopen(copy.data(), copy.size(), "r");
    testing::internal::CaptureStdout();
    const int result = run_script(source);
    std::fflush(stdout);
    ScriptRun r{result, testing::internal::GetCapturedStdout()};
    std::fclose(source);
    return r;
}

std::vector<BorderRecord*> loops_of(const Subdomain* s) {
    std::vector<BorderRecord*> loops;
    for (BorderRecord* h = s->loops; h; h = h->next)
        loops.push_back(h);
    return loops;
}

std::vector<BorderRecord*> pieces_of(BorderRecord* head) {
    std::vector<BorderRecord*> pieces;
    for (BorderRecord* p = first_piece(head); p && p != head; p = p->next)
        pieces.push_back(p);
    return pieces;
}

std::vector<Subdomain*> defined_subdomains() {
    std::vector<Subdomain*> list;
    for (Subdomain* s = context()->domain_subdomains; s; s = s->next)
        list.insert(list.begin(), s); // the list is newest first
    return list;
}

const char* const square = "domain\n"
                           "subdomain 0 0\n"
                           "piece 1 0\n"
                           "piece 1 1\n"
                           "piece 0 1\n"
                           "piece 0 0\n";

class OmrikDefinitions : public testing::Test {
protected:
    void SetUp() override { initialize(0); }
};

} // namespace

TEST_F(OmrikDefinitions, SquareGivesOneClosedLoopOfFourSegmentsAtFourVertices) {
    const ScriptRun r = run(std::string(square) + "enddomain\nprint next\n");
    EXPECT_EQ(r.output, "next\n");
    EXPECT_EQ(r.result, 1);
    const Context& c = *context();
    // The definitions moved to the defined domain; the working lists are as they were (empty).
    EXPECT_EQ(c.subdomains, nullptr);
    EXPECT_EQ(c.nodes, nullptr);
    EXPECT_EQ(c.node_count, 0u);
    EXPECT_EQ(c.dnode_count, 4u);
    EXPECT_EQ(c.subdomain_count, 1u);
    const std::vector<Subdomain*> subs = defined_subdomains();
    ASSERT_EQ(subs.size(), 1u);
    EXPECT_EQ(subs[0]->tag, 1u);
    const std::vector<BorderRecord*> loops = loops_of(subs[0]);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0]->kind, LOOP_CLOSED);
    const std::vector<BorderRecord*> pieces = pieces_of(loops[0]);
    ASSERT_EQ(pieces.size(), 4u);
    // Corner i and the side to corner i + 1.
    const double corners[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        const BorderRecord* p = pieces[static_cast<std::size_t>(i)];
        const Node* n = piece_node(p);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->kind, NODE_VERTEX);
        EXPECT_EQ(n->x, corners[i][0]);
        EXPECT_EQ(n->y, corners[i][1]);
        for (int j = 0; j < i; ++j)
            EXPECT_NE(piece_node(pieces[static_cast<std::size_t>(j)]), n);
        const BorderFunction* f = p->function;
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->type, FUNCTION_SEGMENT);
        EXPECT_EQ(f->refs, 1);
        EXPECT_EQ(f->tag, -1);
        EXPECT_EQ(f->drawprecision, 1);
        EXPECT_EQ(f->hmult, 1.0f);
        EXPECT_EQ(p->t, 0.0f);
        EXPECT_EQ(f->coef[0], corners[i][0]);
        EXPECT_EQ(f->coef[1], corners[i][1]);
        EXPECT_EQ(f->coef[2], corners[i + 1][0] - corners[i][0]);
        EXPECT_EQ(f->coef[3], corners[i + 1][1] - corners[i][1]);
    }
    // A second block is refused while this domain stands; its lines are read at the main level.
    const ScriptRun again = run("domain\nsubdomain\nenddomain\nprint next\n");
    EXPECT_EQ(again.output,
              "Warning: domain already defined\nunrecognized command\nunrecognized command\nnext\n");
}

TEST_F(OmrikDefinitions, SquareThatDoesNotReturnToItsStartReports36AndDefinesNothing) {
    const ScriptRun r = run("domain\nsubdomain 0 0\npiece 1 0\npiece 1 1\npiece 0 1\npiece 0 0.5\n"
                            "endsubdomain\nenddomain\nprint never\n");
    // "endsubdomain" after a piece is not the piece level's end: it is unrecognized there.
    EXPECT_EQ(r.output, "unrecognized command\n" + fatal(36));
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(context()->domain_subdomains, nullptr);
    ASSERT_NE(context()->subdomains, nullptr); // what was defined stays in the working list
    EXPECT_EQ(pieces_of(context()->subdomains->loops).size(), 4u);
}

TEST_F(OmrikDefinitions, FacedSideTakesTheNeighboursCornersAndItsFunction) {
    const ScriptRun r = run(std::string(square) + "subdomain 1 0\n"
                                                  "tag 7\n"
                                                  "piece 2 0\npiece 2 1\npiece 1 1\n"
                                                  "piece 1 0\nfaced\n"
                                                  "enddomain\nprint next\n");
    EXPECT_EQ(r.output, "next\n");
    EXPECT_EQ(context()->dnode_count, 6u); // the shared side adds no node
    const std::vector<Subdomain*> subs = defined_subdomains();
    ASSERT_EQ(subs.size(), 2u);
    EXPECT_EQ(subs[0]->tag, 1u);
    EXPECT_EQ(subs[1]->tag, 7u);
    const std::vector<BorderRecord*> left = pieces_of(subs[0]->loops);
    const std::vector<BorderRecord*> right = pieces_of(subs[1]->loops);
    ASSERT_EQ(right.size(), 4u);
    BorderRecord* side = left[1];                      // (1, 0) to (1, 1)
    BorderRecord* faced = right[3];                    // (1, 1) to (1, 0)
    EXPECT_EQ(piece_node(faced), piece_node(left[2])); // its start (1, 1)
    EXPECT_EQ(piece_node(right[0]), piece_node(side)); // the loop's start (1, 0)
    EXPECT_EQ(faced->facing, side);
    EXPECT_EQ(side->facing, faced);
    EXPECT_EQ(faced->t, 1.0f);
    EXPECT_EQ(faced->function, side->function);
    EXPECT_EQ(side->function->refs, 2);
}

TEST_F(OmrikDefinitions, FacedSideWithoutAReverseSideReports29) {
    const ScriptRun r =
        run("domain\nsubdomain 0 0\npiece 1 0\nfaced\npiece 1 1\npiece 0 0\nenddomain\nprint never\n");
    EXPECT_EQ(r.output,
              "Warning: nodo affacciato non trovato\nFatal: lato affacciato non trovato!\n" + fatal(29));
    EXPECT_EQ(context()->domain_subdomains, nullptr);
}

TEST_F(OmrikDefinitions, SnapReusesANodeCloserThanFiveThousandthsInTheSumOfDistances) {
    Node* existing = new_node(1.0f, 1.0f);
    register_node(existing);
    struct Case {
        bool faced;
        double x, y;
        bool reused;
    } const cases[] = {
        {false, 1.002, 1.002, true},  // |dx| + |dy| = 0.004
        {false, 1.0, 0.996, true},    // 0.004 in y alone
        {false, 1.003, 1.003, false}, // 0.006
        {false, 0.994, 1.0, false},   // 0.006 in x alone
        {true, 40.0, -3.0, true},     // faced: the nearest at any distance
    };
    for (const Case& c : cases) {
        Node* before = context()->nodes;
        Node* n = snap_node(c.faced, c.x, c.y);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->kind, NODE_VERTEX);
        if (c.reused) {
            EXPECT_EQ(n, existing) << c.x << ", " << c.y;
            EXPECT_EQ(context()->nodes, before);
        } else {
            EXPECT_NE(n, existing) << c.x << ", " << c.y;
            EXPECT_EQ(context()->nodes, n); // registered
            EXPECT_FLOAT_EQ(n->x, static_cast<float>(c.x));
            NODEDROP(context()->nodes); // back to the one node
            context()->nodes = before;
        }
    }
    // Faced with no node at all: the warning, and a new node.
    context()->nodes = nullptr;
    testing::internal::CaptureStdout();
    Node* alone = snap_node(true, 2.0, 3.0);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Warning: nodo affacciato non trovato\n");
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->x, 2.0f);
    EXPECT_EQ(alone->kind, NODE_VERTEX);
}

TEST_F(OmrikDefinitions, ArcsOfSignedRadiusAndTheChordTooLong) {
    // A chord of length 1: half 0.5, beta = asin(0.5 / |R|) = pi/6 for |R| = 1.
    struct Case {
        const char* radius;
        double c3, c4, cx, cy, mid_y; // mid_y: the arc's point at t = 0.5
    } const cases[] = {
        // R = 1: c3 = 0 - (pi/2 + pi/6), c4 = 0 + (pi/6 - pi/2); centre (0.5, sqrt(3)/2) above,
        // so the arc passes below the chord at y = sqrt(3)/2 - 1.
        {"1", -2 * pi / 3, -pi / 3, 0.5, std::sqrt(3.0) / 2, std::sqrt(3.0) / 2 - 1},
        // R = -1 mirrors it in the chord.
        {"-1", 2 * pi / 3, pi / 3, 0.5, -std::sqrt(3.0) / 2, 1 - std::sqrt(3.0) / 2},
    };
    for (const Case& c : cases) {
        initialize(0);
        const ScriptRun r = run(std::string("domain\nsubdomain 0 0\npiece 1 0\narc ") + c.radius +
                                "\npiece 0, -3\npiece 0 0\nenddomain\nprint next\n");
        EXPECT_EQ(r.output, "next\n") << c.radius;
        const std::vector<Subdomain*> subs = defined_subdomains();
        ASSERT_EQ(subs.size(), 1u);
        const BorderFunction* f = pieces_of(subs[0]->loops)[0]->function;
        EXPECT_EQ(f->type, FUNCTION_ARC);
        EXPECT_EQ(f->drawprecision, 20);
        EXPECT_FLOAT_EQ(f->coef[2], 1.0f);
        EXPECT_NEAR(f->coef[3], c.c3, 1e-6) << c.radius;
        EXPECT_NEAR(f->coef[4], c.c4, 1e-6) << c.radius;
        EXPECT_NEAR(f->coef[0], c.cx, 1e-6) << c.radius;
        EXPECT_NEAR(f->coef[1], c.cy, 1e-6) << c.radius;
        EXPECT_NEAR(border_x(f, 0.0), 0.0, 1e-6);
        EXPECT_NEAR(border_x(f, 1.0), 1.0, 1e-6);
        EXPECT_NEAR(border_y(f, 0.5), c.mid_y, 1e-6) << c.radius;
    }
    // R = 0.5 equals the half chord; it is refused, and so are shorter radii.
    for (const char* radius : {"0.5", "0.2", "-0.4"}) {
        initialize(0);
        const ScriptRun r = run(std::string("domain\nsubdomain 0 0\npiece 1 0\narc ") + radius +
                                "\npiece 0 1\npiece 0 0\nenddomain\nprint never\n");
        EXPECT_EQ(r.output, fatal(40)) << radius;
        EXPECT_EQ(context()->domain_subdomains, nullptr);
        // The arc piece is not added: the loop holds the two other pieces, free of NaN.
        const std::vector<BorderRecord*> pieces = pieces_of(context()->subdomains->loops);
        ASSERT_EQ(pieces.size(), 2u) << radius;
        for (const BorderRecord* p : pieces)
            for (float v : p->function->coef)
                EXPECT_FALSE(std::isnan(v));
    }
}

TEST_F(OmrikDefinitions, KindCommandsAfterAKindReport37) {
    struct Case {
        const char* piece;
        const char* output;
    } const cases[] = {
        {"segment\n", "next\n"},
        {"", "next\n"},
        {"arc 1\nsegment\n", nullptr},
        {"segment\nsegment\n", nullptr},
        {"type 1 2 1 0\narc 2\n", nullptr},
        {"splinebegin\nfaced\n", nullptr},
    };
    for (const Case& c : cases) {
        initialize(0);
        const ScriptRun r = run(std::string("domain\nsubdomain 0 0\npiece 1 0\n") + c.piece +
                                "piece 1 1\npiece 0 0\nenddomain\nprint next\n");
        if (c.output)
            EXPECT_EQ(r.output, c.output) << c.piece;
        else
            EXPECT_EQ(r.output.substr(0, fatal(37).size()), fatal(37)) << c.piece;
    }
}

TEST_F(OmrikDefinitions, PieceWordsAndTheInterpreterDefaults) {
    const ScriptRun r = run("defcond 4\ndefneumann\n"
                            "domain\nsubdomain 0 0\nhmult 0.5\nhfunc 3\n"
                            "piece 1 0\ntag 11\nhmult 2\nhfunc 5\ndrawprecision 7\ncondition 9\ndirichlet\n"
                            "piece 1 1\n"
                            "piece 0 0\ndefcond 6\ndefdirichlet\n"
                            "enddomain\nprint next\n");
    EXPECT_EQ(r.output, "next\n");
    const std::vector<Subdomain*> subs = defined_subdomains();
    ASSERT_EQ(subs.size(), 1u);
    EXPECT_EQ(subs[0]->hmult, 0.5f);
    EXPECT_EQ(subs[0]->hfunc, 3);
    const std::vector<BorderRecord*> p = pieces_of(subs[0]->loops);
    ASSERT_EQ(p.size(), 3u);
    const BorderFunction* f0 = p[0]->function;
    EXPECT_EQ(f0->tag, 11);
    EXPECT_EQ(f0->hmult, 2.0f);
    EXPECT_EQ(f0->hfunc, 5);
    EXPECT_EQ(f0->drawprecision, 7);
    EXPECT_EQ(f0->cond, 9);
    EXPECT_EQ(f0->flag, 1); // Neumann by default, then Dirichlet instead
    EXPECT_EQ(p[1]->function->cond, 4);
    EXPECT_EQ(p[1]->function->flag, 2);
    EXPECT_EQ(p[2]->function->cond, 6);
    EXPECT_EQ(p[2]->function->flag, 1);
    EXPECT_EQ(default_condition(), 6);
    EXPECT_EQ(default_flag(), 1);
}

TEST_F(OmrikDefinitions, UserTypeTakesNineParametersAndReadsOnInStep) {
    // Type 1 has no hook here and is evaluated as a segment: c0 = S.x - x(0) = S.x with c0 = 0.
    const ScriptRun r = run("domain\nsubdomain 0 0\n"
                            "piece 1 0\ntype 1 11 1 0 3 4 5 6 7 8 9 10 11\n"
                            "piece 1 1\npiece 0 0\nenddomain\nprint next\n");
    EXPECT_EQ(r.output, "Warning: type takes at most 9 parameters\nnext\n");
    const std::vector<Subdomain*> subs = defined_subdomains();
    ASSERT_EQ(subs.size(), 1u);
    const std::vector<BorderRecord*> p = pieces_of(subs[0]->loops);
    ASSERT_EQ(p.size(), 3u);
    const BorderFunction* f = p[0]->function;
    EXPECT_EQ(f->type, 1);
    EXPECT_EQ(f->drawprecision, 10);
    const float expected[11] = {0, 0, 1, 0, 3, 4, 5, 6, 7, 8, 9};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(f->coef[i], expected[i]) << i;
    // The next piece starts where the typed one ended: (1, 0) to (1, 1).
    EXPECT_EQ(piece_node(p[1])->x, 1.0f);
    EXPECT_EQ(p[1]->function->coef[3], 1.0f);

    // A user type that does not reach its end point fails the completion check.
    initialize(0);
    const ScriptRun miss = run("domain\nsubdomain 0 0\npiece 1 0\ntype 2 2 1 0.5\npiece 0 0\nenddomain\n");
    EXPECT_EQ(miss.output,
              "Fatal: La funzione di bordo non passa per P\n    punto calcolato: 1, 0.5\n" + fatal(28));
}

TEST_F(OmrikDefinitions, RestraintsPointsOpenAndClosedPolylines) {
    const ScriptRun r = run(std::string(square) +
                            "newrestrain 0.5 0.5\n"                                              // a point
                            "newrestrain 0.2 0.2\npiece 0.8 0.2\npiece 0.5 0.8\npiece 0.2 0.2\n" // closed
                            "newrestrain 0.1 0.9\npiece 0.9 0.9\n"                               // open
                            "newcomp 0.3 0.3\n"                                                  // empty loop
                            "endsubdomain\nenddomain\nprint next\n");
    EXPECT_EQ(r.output, "next\n");
    const std::vector<Subdomain*> subs = defined_subdomains();
    ASSERT_EQ(subs.size(), 1u);
    const std::vector<BorderRecord*> loops = loops_of(subs[0]);
    ASSERT_EQ(loops.size(), 5u);

    EXPECT_EQ(loops[1]->kind, LOOP_RESTRAINT_POINT);
    const std::vector<BorderRecord*> point = pieces_of(loops[1]);
    ASSERT_EQ(point.size(), 1u);
    EXPECT_EQ(piece_node(point[0])->x, 0.5f);
    EXPECT_EQ(piece_node(point[0])->y, 0.5f);
    EXPECT_EQ(point[0]->function->type, FUNCTION_SEGMENT);
    EXPECT_EQ(point[0]->function->refs, 1);

    EXPECT_EQ(loops[2]->kind, LOOP_CLOSED_RESTRAINT);
    const std::vector<BorderRecord*> closed = pieces_of(loops[2]);
    ASSERT_EQ(closed.size(), 3u);
    EXPECT_EQ(piece_node(closed[0])->x, 0.2f);
    EXPECT_EQ(piece_node(closed[1])->x, 0.8f);
    EXPECT_EQ(piece_node(closed[2])->y, 0.8f);

    // The open polyline gets one more piece at its end point.
    EXPECT_EQ(loops[3]->kind, LOOP_OPEN_RESTRAINT);
    const std::vector<BorderRecord*> open = pieces_of(loops[3]);
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(piece_node(open[0])->x, 0.1f);
    EXPECT_EQ(piece_node(open[1])->x, 0.9f);
    EXPECT_EQ(piece_node(open[1])->y, 0.9f);
    EXPECT_EQ(open[0]->function->coef[2], 0.8f);

    EXPECT_EQ(loops[4]->kind, LOOP_CLOSED);
    EXPECT_EQ(first_piece(loops[4]), loops[4]); // empty
    // 4 corners, the point, 3 + 2 polyline vertices.
    EXPECT_EQ(context()->dnode_count, 10u);
}

TEST_F(OmrikDefinitions, RestraintPieceCannotBeFaced) {
    const ScriptRun r =
        run(std::string(square) + "newrestrain 0.2 0.2\npiece 0.8 0.2\nfaced\nendsubdomain\nenddomain\n");
    EXPECT_EQ(r.output, fatal(37) + "unrecognized command\n");
    EXPECT_EQ(context()->domain_subdomains, nullptr);
}

TEST_F(OmrikDefinitions, ClosedSplinePassesItsPointsAndASecondSplineFollowsInTheNextSubdomain) {
    const ScriptRun r =
        run("domain\n"
            "subdomain 0 0\n"
            "piece 1 0\nsplinebegin\npiece 1 1\nspline\npiece 0 1\nspline\npiece 0 0\nsplineend\n"
            "subdomain 5 0\n"
            "piece 6 0\nsplinebegin\npiece 7 0\nspline\npiece 8 0\nsplineend\n"
            "piece 5 0\n"
            "enddomain\nprint next\n");
    EXPECT_EQ(r.output, "next\n");
    EXPECT_FALSE(spline_open());
    const std::vector<Subdomain*> subs = defined_subdomains();
    ASSERT_EQ(subs.size(), 2u);
    const std::vector<BorderRecord*> closed = pieces_of(subs[0]->loops);
    ASSERT_EQ(closed.size(), 4u);
    const double corners[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        const BorderFunction* f = closed[i]->function;
        EXPECT_EQ(f->type, FUNCTION_SPLINE);
        EXPECT_EQ(f->drawprecision, 10);
        EXPECT_NEAR(border_x(f, 0.0), corners[i][0], 1e-6);
        EXPECT_NEAR(border_y(f, 0.0), corners[i][1], 1e-6);
        EXPECT_NEAR(border_x(f, 1.0), corners[i + 1][0], 1e-6);
        EXPECT_NEAR(border_y(f, 1.0), corners[i + 1][1], 1e-6);
    }
    // Closed: the tangent at the end of the last segment is the first segment's at its start.
    EXPECT_NEAR(3 * closed[3]->function->coef[2] + 2 * closed[3]->function->coef[4] +
                    closed[3]->function->coef[6],
                closed[0]->function->coef[6], 1e-6);
    // The open spline through three collinear, evenly spaced points is the straight line.
    const std::vector<BorderRecord*> line = pieces_of(subs[1]->loops);
    ASSERT_EQ(line.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) {
        const float* c = line[i]->function->coef;
        EXPECT_NEAR(c[0], 5.0 + static_cast<double>(i), 1e-6);
        for (int k : {2, 3, 4, 5})
            EXPECT_NEAR(c[k], 0.0, 1e-6) << i << " " << k;
        EXPECT_NEAR(c[6], 1.0, 1e-6);
    }
    EXPECT_EQ(line[3]->function->type, FUNCTION_SEGMENT);
}

TEST_F(OmrikDefinitions, SplineLeftOpenMakesTheNextPlainPieceReport39) {
    const ScriptRun r =
        run("domain\nsubdomain 0 0\npiece 1 0\nsplinebegin\npiece 1 1\npiece 0 0\nenddomain\nprint never\n");
    EXPECT_EQ(r.output, fatal(39) + fatal(39)); // each later plain piece
    EXPECT_EQ(context()->domain_subdomains, nullptr);
    // "spline" with no open spline.
    initialize(0);
    const ScriptRun none = run("domain\nsubdomain 0 0\npiece 1 0\nspline\npiece 1 1\npiece 0 0\nenddomain\n");
    EXPECT_EQ(none.output.substr(0, fatal(39).size()), fatal(39));
    // A spline still open when the block ends would leave its pieces unfitted.
    initialize(0);
    const ScriptRun end =
        run("domain\nsubdomain 0 0\npiece 1 0\nsplinebegin\npiece 0 0\nspline\nenddomain\nprint never\n");
    EXPECT_EQ(end.output, fatal(39));
    EXPECT_FALSE(spline_open());
}

TEST_F(OmrikDefinitions, CoincidentSplinePointsAreRefusedWith28) {
    const ScriptRun r =
        run("domain\nsubdomain 0 0\npiece 1 0\nsplinebegin\npiece 1 0\nspline\npiece 1 1\nsplineend\n"
            "piece 0 0\nenddomain\nprint never\n");
    EXPECT_EQ(r.output, fatal(28));
    ASSERT_NE(context()->subdomains, nullptr);
    // The spline pieces keep what the definition gave them: their start points and no fit.
    const std::vector<BorderRecord*> p = pieces_of(context()->subdomains->loops);
    ASSERT_EQ(p.size(), 4u);
    for (std::size_t i = 0; i < 2; ++i)
        for (int k = 2; k < 8; ++k)
            EXPECT_EQ(p[i]->function->coef[k], 0.0f);
}

TEST_F(OmrikDefinitions, EndsOfInputAndExitInsideTheBlocks) {
    // "quit" inside a piece ends the piece, the subdomain and the domain; the main level reads on.
    const ScriptRun quit = run("domain\nsubdomain 0 0\npiece 1 0\npiece 1 1\npiece 0 0\nquit\nprint next\n");
    EXPECT_EQ(quit.output,
              "END/EOF found during tract definition.\nEOF/END found during subdomain definition.\n"
              "EOF/END found during domain definition.\nnext\n");
    EXPECT_EQ(quit.result, 1);
    EXPECT_EQ(defined_subdomains().size(), 1u);
    initialize(0);
    const ScriptRun eof = run("domain\nsubdomain 0 0\npiece 1 0\npiece 1 1\npiece 0 0");
    EXPECT_EQ(eof.output,
              "END/EOF found during tract definition.\nEOF/END found during subdomain definition.\n"
              "EOF/END found during domain definition.\n");
    EXPECT_EQ(eof.result, 1);
    initialize(0);
    const ScriptRun words =
        run("domain\nhelp\nmesh\nbogus\nsubdomain 0 0\nbogus\nmesh\npiece 1 0\nbogus\nmesh\n"
            "endsubdomain\npiece 1 1\npiece 0 0\nsubdomain 3 3\nendsubdomain\nenddomain\nprint next\n");
    EXPECT_EQ(words.output, "Commands available while defining domain\n\n"
                            "enddomain      end domain definition\n"
                            "subdomain      subdomain definition\n"
                            "unrecognized command\n"
                            "Error: cannot find word bogus in dictionary\nparser error\n"
                            "Error: cannot find word bogus in dictionary\nparser error\n"
                            "unrecognized command\n"
                            "Error: cannot find word bogus in dictionary\nparser error\n"
                            "unrecognized command\n"
                            "unrecognized command\n"
                            "next\n");
    const std::vector<Subdomain*> subs = defined_subdomains();
    ASSERT_EQ(subs.size(), 2u);
    EXPECT_EQ(pieces_of(subs[0]->loops).size(), 3u);
    EXPECT_EQ(first_piece(subs[1]->loops), subs[1]->loops); // no pieces: an empty loop
}

TEST_F(OmrikDefinitions, ClearDomainFreesTheDefinitionForANewOne) {
    ASSERT_EQ(run(std::string(square) + "enddomain\n").output, "");
    const ScriptRun r = run("cleardomain\n" + std::string(square) + "enddomain\nstatistics\n");
    EXPECT_NE(r.output.find("number of dnodes:     4\n          subdomains: 1\n"), std::string::npos);
    EXPECT_EQ(node_pool().live, 4u);
}

TEST_F(OmrikDefinitions, BlockStoppedByAFatalMessageKeepsWhatTheWorkingListsHeld) {
    // A node already in the working list (a mesh's node) while a domain is defined.
    Node* mesh_node = new_node(9.0f, 9.0f);
    register_node(mesh_node);
    const ScriptRun r =
        run("domain\nsubdomain 0 0\npiece 1 0\npiece 1 1\npiece 0 0.5\nenddomain\nprint never\n");
    EXPECT_EQ(r.output, fatal(36));
    const Context& c = *context();
    EXPECT_EQ(c.domain_subdomains, nullptr);
    ASSERT_NE(c.subdomains, nullptr);
    // The three defined corners first, then the node that was there.
    std::vector<Node*> nodes;
    for (Node* n = c.nodes; n; n = n->next)
        nodes.push_back(n);
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes.back(), mesh_node);
    EXPECT_EQ(c.node_count, 4u);
    // The next run starts clean: nothing the stopped blocks pushed back is read first.
    EXPECT_EQ(run("print next\n").output, "next\n");
}

TEST_F(OmrikDefinitions, DensityPointsLastUntilTheContextIsInitialisedAgain) {
    EXPECT_EQ(run("denspoint 1 1\nenddenspoint\ndenspoint 2 2\nfar 1\nenddenspoint\n").output, "");
    ASSERT_NE(density_points, nullptr);
    EXPECT_EQ(density_points->x, 2.0);
    ASSERT_NE(density_points->next, nullptr);
    EXPECT_EQ(run("initialize\n").output, "");
    EXPECT_EQ(density_points, nullptr);
}
