// Mesh preparation: the copy of the defined domain and the walk that puts border nodes along
// every piece, checked against hand-computed spacings and an independent evaluation of the
// local size. Each test runs in its own process on a fresh context.

#include "framework/mesher/core/Preparation.h"
#include "framework/mesher/core/Borders.h"
#include "framework/mesher/core/Context.h"
#include "framework/mesher/core/Messages.h"
#include "framework/mesher/core/Size.h"
#include "framework/mesher/language/Interpreter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace omrik;

namespace {

std::string fatal(int n) {
    return "\nFatal: Error number " + std::to_string(n) + "\n\n\nFatal: Fatal error number " +
           std::to_string(n) + "\n\n";
}

std::string run(const std::string& text) {
    std::string copy = text;
    FILE* source = fmemopen(copy.data(), copy.size(), "r");
    testing::internal::CaptureStdout();
    run_script(source);
    std::fflush(stdout);
    std::fclose(source);
    return testing::internal::GetCapturedStdout();
}

std::vector<BorderRecord*> pieces_of(BorderRecord* head) {
    std::vector<BorderRecord*> pieces;
    for (BorderRecord* p = first_piece(head); p && p != head; p = p->next)
        pieces.push_back(p);
    return pieces;
}

// The nodes of the working loop's pieces from the first one up to (without) the piece at (x, y).
std::vector<Node*> side_nodes(BorderRecord* head, float x, float y) {
    std::vector<Node*> nodes;
    for (BorderRecord* p : pieces_of(head)) {
        if (!nodes.empty() && piece_node(p)->x == x && piece_node(p)->y == y)
            break;
        nodes.push_back(piece_node(p));
    }
    return nodes;
}

std::string rectangle(double length, double height) {
    const std::string l = std::to_string(length), h = std::to_string(height);
    return "domain\nsubdomain 0, 0\npiece " + l + ", 0\npiece " + l + ", " + h + "\npiece 0, " + h +
           "\npiece 0, 0\nenddomain\n";
}

class OmrikPreparation : public testing::Test {
protected:
    void SetUp() override { initialize(0); }
};

} // namespace

TEST_F(OmrikPreparation, SideLengthsGiveAnEvenNumberOfEqualSteps) {
    struct Case {
        double length;
        std::size_t interior; // nodes strictly inside the side
        double step;
    } const cases[] = {
        {10.001, 9, 1.0}, // L = 10, n = 10 (even), h = 1
        {9.001, 9, 0.9},  // L = 9, n = 9 rounded up to 10, h = 0.9
        {1.5, 0, 1.0},    // the first step lands at 1.0; the 0.5 left is below 0.85
    };
    for (const Case& c : cases) {
        initialize(0);
        EXPECT_EQ(run("hsize 1\n" + rectangle(c.length, 0.5) + "bordmesh\n"), "");
        ASSERT_NE(context()->subdomains, nullptr);
        const std::vector<Node*> bottom =
            side_nodes(context()->subdomains->loops, static_cast<float>(c.length), 0.0f);
        ASSERT_EQ(bottom.size(), c.interior + 1) << c.length;
        for (std::size_t i = 0; i < bottom.size(); ++i) {
            EXPECT_NEAR(bottom[i]->x, static_cast<double>(i) * c.step, 1e-5) << c.length << " node " << i;
            EXPECT_EQ(bottom[i]->y, 0.0f);
            EXPECT_EQ(bottom[i]->kind, i == 0 ? NODE_VERTEX : NODE_BORDER);
        }
        // The short sides (0.5) get no node: 4 corners and the two long sides.
        EXPECT_EQ(context()->node_count, 4 + 2 * c.interior) << c.length;
        // Every inserted piece shares its side's function.
        const std::vector<BorderRecord*> pieces = pieces_of(context()->subdomains->loops);
        EXPECT_EQ(pieces[0]->function->refs, 2 + c.interior); // the defined piece, its copy, the new ones
        if (c.interior) {
            EXPECT_NEAR(pieces[1]->t, c.step / c.length, 1e-6);
        }
    }
}

TEST_F(OmrikPreparation, DensityPointShortensTheStepsUntilTheMidpointSizeExceedsSixtyPercent) {
    EXPECT_EQ(run("hsize 1\ndenspoint 5, 0\nfar 3\nnear 0.5\nhmin 0.2\nenddenspoint\n" + rectangle(10, 4) +
                  "bordmesh\n"),
              "");
    // The local size written out again: base 1, factor 0.2 within 0.5 of (5, 0), blended
    // linearly to 1 at 3, and 1 beyond.
    auto size = [](double x, double y) {
        const double d = std::hypot(x - 5.0, y);
        if (d >= 3.0)
            return 1.0;
        if (d <= 0.5)
            return 0.2;
        const double t = (d - 0.5) / 2.5;
        return (1 - t) * 0.2 + t;
    };
    EXPECT_DOUBLE_EQ(H(5.0, 0.0), 0.2);
    EXPECT_DOUBLE_EQ(H(6.75, 0.0), size(6.75, 0.0));
    std::vector<Node*> bottom = side_nodes(context()->subdomains->loops, 10.0f, 0.0f);
    bottom.push_back(nullptr);
    double shortest = 1e9, longest = 0;
    for (std::size_t i = 0; i + 1 < bottom.size(); ++i) {
        const double x0 = bottom[i]->x, x1 = bottom[i + 1] ? bottom[i + 1]->x : 10.0;
        const double step = x1 - x0;
        ASSERT_GT(step, 0.0) << i;
        shortest = std::min(shortest, step);
        longest = std::max(longest, step);
        // The last stretch to the corner is what the walk left over (up to 1.85 steps).
        if (bottom[i + 1]) {
            EXPECT_GT(size((x0 + x1) / 2, 0.0), 0.6 * step - 1e-6) << "step " << i << " from " << x0;
        }
    }
    EXPECT_LT(shortest, 0.5 * longest);
    EXPECT_LT(shortest, 0.25); // near the point the size is 0.2
}

TEST_F(OmrikPreparation, ArcNodesLieOnTheirCircle) {
    // A quarter disc of radius 5. The arc from (5, 0) to (0, 5): chord 5 sqrt 2, beta = pi/4,
    // theta = 3 pi/4, so c3 = 0, c4 = pi/2 and the centre is (0, 0).
    EXPECT_EQ(run("hsize 0.5\ndomain\nsubdomain 0, 0\npiece 5, 0\npiece 0, 5\narc 5\npiece 0, 0\nenddomain\n"
                  "bordmesh\n"),
              "");
    std::size_t on_arc = 0;
    for (const BorderRecord* p : pieces_of(context()->subdomains->loops)) {
        const Node* n = piece_node(p);
        if (n->x > 1e-6 && n->y > 1e-6) {
            EXPECT_NEAR(std::hypot(n->x, n->y), 5.0, 1e-5) << n->x << ", " << n->y;
            ++on_arc;
        }
    }
    // The quarter circle is 5 pi / 2 = 7.85 long: with steps near 0.5, about 15 nodes.
    EXPECT_GE(on_arc, 14u);
    EXPECT_LE(on_arc, 16u);
}

TEST_F(OmrikPreparation, CopySharesFunctionsAndFacingPartnersAndCopiesEachNodeOnce) {
    EXPECT_EQ(run("domain\nsubdomain 0 0\npiece 1 0\npiece 1 1\npiece 0 1\npiece 0 0\n"
                  "subdomain 1 0\npiece 2 0\npiece 2 1\npiece 1 1\npiece 1 0\nfaced\nenddomain\n"),
              "");
    copy_domain();
    const Context& c = *context();
    EXPECT_EQ(copy_memo_size(), 0u);
    EXPECT_EQ(c.node_count, 6u);
    std::vector<Subdomain*> defined, working;
    for (Subdomain* s = c.domain_subdomains; s; s = s->next)
        defined.push_back(s);
    for (Subdomain* s = c.subdomains; s; s = s->next)
        working.push_back(s);
    ASSERT_EQ(working.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(working[i]->tag, defined[i]->tag); // the same order
        const std::vector<BorderRecord*> d = pieces_of(defined[i]->loops), w = pieces_of(working[i]->loops);
        ASSERT_EQ(d.size(), w.size());
        for (std::size_t k = 0; k < d.size(); ++k) {
            EXPECT_NE(w[k], d[k]);
            EXPECT_NE(piece_node(w[k]), piece_node(d[k]));
            EXPECT_EQ(piece_node(w[k])->x, piece_node(d[k])->x);
            EXPECT_EQ(piece_node(w[k])->kind, NODE_VERTEX);
            EXPECT_EQ(w[k]->function, d[k]->function);
            EXPECT_EQ(w[k]->t, d[k]->t);
        }
    }
    // The faced pair: the copies face each other, and the shared function has four pieces.
    BorderRecord* faced = pieces_of(defined[0]->loops)[3]; // newest first: the faced subdomain
    ASSERT_EQ(faced->t, 1.0f);
    BorderRecord* faced_copy = pieces_of(working[0]->loops)[3];
    ASSERT_NE(faced_copy->facing, nullptr);
    EXPECT_EQ(faced_copy->facing->facing, faced_copy);
    EXPECT_EQ(faced_copy->facing, pieces_of(working[1]->loops)[1]);
    EXPECT_EQ(faced->function->refs, 4);
    // A second copy is refused while the working nodes stand.
    testing::internal::CaptureStdout();
    copy_domain();
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), fatal(42));
}

TEST_F(OmrikPreparation, CopyRefusesAStaleCountAndANodeWithElements) {
    EXPECT_EQ(run("domain\nsubdomain 0 0\npiece 1 0\npiece 1 1\npiece 0 0\nenddomain\n"), "");
    context()->node_count = 1;
    testing::internal::CaptureStdout();
    copy_domain();
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), fatal(44));
    EXPECT_EQ(context()->subdomains, nullptr);
    context()->node_count = 0;
    reset_messages();
    // A defined node that already carries an element.
    Context& c = *context();
    c.current_mesh = new_mesh_record(nullptr);
    Node* corner = c.domain_nodes;
    new_element(corner, corner->next, corner->next->next);
    testing::internal::CaptureStdout();
    copy_domain();
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), fatal(43));
    EXPECT_EQ(copy_memo_size(), 0u);
}

TEST_F(OmrikPreparation, BordmeshTwiceIsRefusedAndClearmeshGivesTheSameNodesAgain) {
    const std::string first = run("hsize 0.3\n" + rectangle(2, 1) + "bordmesh\n");
    EXPECT_EQ(first, "");
    const std::uint32_t count = context()->node_count;
    // 2: L = 1.999, n = 6, h = 0.333, 5 nodes; 1: L = 0.999, n = 3 rounded up to 4, 3 nodes.
    EXPECT_EQ(count, 4u + 2 * 5 + 2 * 3);
    EXPECT_EQ(run("bordmesh\nprint never\n"), fatal(42));
    EXPECT_EQ(run("clearmesh\nbordmesh\n"), "");
    EXPECT_EQ(context()->node_count, count);
    EXPECT_EQ(context()->dnode_count, 4u);
}

TEST_F(OmrikPreparation, PieceWhoseFunctionDoesNotMoveGetsNoNode) {
    EXPECT_EQ(run("hsize 0.25\n" + rectangle(1, 1)), "");
    // The first side's function stands still: a constant point.
    BorderFunction* f = pieces_of(context()->domain_subdomains->loops)[0]->function;
    f->coef[2] = f->coef[3] = 0.0f;
    EXPECT_EQ(run("bordmesh\n"), "");
    const std::vector<Node*> bottom = side_nodes(context()->subdomains->loops, 1.0f, 0.0f);
    EXPECT_EQ(bottom.size(), 1u);
    EXPECT_EQ(context()->node_count, 4u + 3 * 3);
}

TEST_F(OmrikPreparation, SavedBordersKeepNodesAndFunctionsButNoFacingLinks) {
    EXPECT_EQ(run("domain\nsubdomain 0 0\npiece 1 0\npiece 1 1\npiece 0 1\npiece 0 0\n"
                  "subdomain 1 0\npiece 2 0\npiece 2 1\npiece 1 1\npiece 1 0\nfaced\nenddomain\n"),
              "");
    copy_domain();
    save_borders();
    for (Subdomain* s = context()->subdomains; s; s = s->next) {
        ASSERT_NE(s->saved_loops, nullptr);
        EXPECT_EQ(s->saved_loops->kind, s->loops->kind);
        const std::vector<BorderRecord*> a = pieces_of(s->loops), b = pieces_of(s->saved_loops);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t k = 0; k < a.size(); ++k) {
            EXPECT_EQ(piece_node(b[k]), piece_node(a[k]));
            EXPECT_EQ(b[k]->function, a[k]->function);
            EXPECT_EQ(b[k]->t, a[k]->t);
            EXPECT_EQ(b[k]->facing, nullptr);
        }
    }
    // Everything goes with the working copy.
    TMESHSAVE();
    TELEMFREE();
    EXPECT_EQ(context()->subdomains, nullptr);
    EXPECT_EQ(node_pool().live, 6u); // the defined nodes
}

TEST_F(OmrikPreparation, RestraintPointOnABorderNodeIsDroppedAndATwoPieceRingOpens) {
    EXPECT_EQ(run("domain\nsubdomain 0 0\npiece 1 0\npiece 1 1\npiece 0 1\npiece 0 0\n"
                  "newrestrain 1 0\n"                                   // on the corner (1, 0)
                  "newrestrain 0.5 0.5\n"                               // inside
                  "newrestrain 0.2 0.2\npiece 0.8 0.8\npiece 0.2 0.2\n" // a ring of two pieces
                  "enddomain\n"),
              "");
    copy_domain();
    drop_restraint_points();
    std::vector<BorderRecord*> loops;
    for (BorderRecord* h = context()->subdomains->loops; h; h = h->next)
        loops.push_back(h);
    ASSERT_EQ(loops.size(), 3u);
    EXPECT_EQ(loops[1]->kind, LOOP_RESTRAINT_POINT);
    EXPECT_EQ(piece_node(first_piece(loops[1]))->x, 0.5f);
    EXPECT_EQ(loops[2]->kind, LOOP_OPEN_RESTRAINT);
    EXPECT_EQ(pieces_of(loops[2]).size(), 2u);
}

TEST_F(OmrikPreparation, ClosedRestraintGetsATwinRunningTheOtherWay) {
    EXPECT_EQ(run("domain\nsubdomain 0 0\npiece 3 0\npiece 3 3\npiece 0 3\npiece 0 0\n"
                  "newrestrain 1 1\npiece 2 1\npiece 1.5 2\npiece 1 1\nenddomain\n"),
              "");
    copy_domain();
    double_restraints();
    BorderRecord* ring = context()->subdomains->loops->next;
    ASSERT_NE(ring, nullptr);
    BorderRecord* twin = ring->next;
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->kind, LOOP_CLOSED_RESTRAINT);
    EXPECT_EQ(twin->next, nullptr);
    const std::vector<BorderRecord*> p = pieces_of(ring), t = pieces_of(twin);
    ASSERT_EQ(p.size(), 3u);
    ASSERT_EQ(t.size(), 3u);
    // The ring runs (1,1) (2,1) (1.5,2); its twin (1,1) (1.5,2) (2,1): the twin of p3, from
    // p1's node, comes first.
    EXPECT_EQ(piece_node(t[0]), piece_node(p[0]));
    EXPECT_EQ(piece_node(t[1]), piece_node(p[2]));
    EXPECT_EQ(piece_node(t[2]), piece_node(p[1]));
    for (std::size_t i = 0; i < 3; ++i) {
        BorderRecord* forward = p[2 - i];
        EXPECT_EQ(t[i]->facing, forward);
        EXPECT_EQ(forward->facing, t[i]);
        EXPECT_EQ(t[i]->function, forward->function);
        EXPECT_EQ(t[i]->t, 1.0f);
        EXPECT_EQ(forward->t, 0.0f);
    }
}

TEST_F(OmrikPreparation, OpenRestraintBecomesAClosedSlit) {
    EXPECT_EQ(run("domain\nsubdomain 0 0\npiece 1 0\npiece 1 1\npiece 0 1\npiece 0 0\n"
                  "newrestrain 0.2 0.5\npiece 0.5 0.5\npiece 0.8 0.6\nenddomain\n"),
              "");
    copy_domain();
    BorderRecord* slit = context()->subdomains->loops->next;
    const std::vector<BorderRecord*> given = pieces_of(slit); // p1, p2 and the end piece p3
    ASSERT_EQ(given.size(), 3u);
    double_restraints();
    const std::vector<BorderRecord*> p = pieces_of(slit);
    ASSERT_EQ(p.size(), 4u);
    // Nodes round the slit: (0.5,0.5) back to (0.2,0.5), then forward to (0.5,0.5), (0.8,0.6),
    // and from the end back to (0.5,0.5).
    const float xs[4] = {0.5f, 0.2f, 0.5f, 0.8f};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(piece_node(p[i])->x, xs[i]) << i;
    EXPECT_EQ(p[1], given[0]);
    EXPECT_EQ(p[0]->facing, given[0]);
    EXPECT_EQ(given[0]->facing, p[0]);
    EXPECT_EQ(p[0]->function, given[0]->function);
    EXPECT_EQ(given[2]->facing, given[1]);
    EXPECT_EQ(given[1]->facing, given[2]);
    EXPECT_EQ(p[0]->t, 1.0f);
    EXPECT_EQ(given[2]->t, 1.0f);
    EXPECT_EQ(given[0]->t, 0.0f);
    EXPECT_EQ(given[1]->t, 0.0f);
    EXPECT_EQ(slit->kind, LOOP_OPEN_RESTRAINT);
}

TEST_F(OmrikPreparation, RestraintPointFarFromTheBorderBecomesASlitOfLengthH) {
    // h = 0.25: the point (1, 1) is 1 away from every side, beyond 1.8 h = 0.45.
    EXPECT_EQ(run("hsize 0.25\n" + rectangle(2, 2).substr(0, rectangle(2, 2).size() - 10) +
                  "newrestrain 1, 1\nnewrestrain 1.9, 0.5\nenddomain\n"),
              "");
    copy_domain();
    discretise_borders();
    place_restraint_points();
    BorderRecord* slit = context()->subdomains->loops->next;
    ASSERT_NE(slit, nullptr);
    EXPECT_EQ(slit->kind, LOOP_OPEN_RESTRAINT);
    const std::vector<BorderRecord*> p = pieces_of(slit);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(piece_node(p[0])->x, 1.0f);
    EXPECT_FLOAT_EQ(piece_node(p[1])->x, 1.25f); // (Px + h, Py)
    EXPECT_EQ(piece_node(p[1])->y, 1.0f);
    EXPECT_EQ(piece_node(p[1])->kind, NODE_VERTEX);
    EXPECT_EQ(p[0]->function->type, FUNCTION_SEGMENT);
    EXPECT_FLOAT_EQ(p[0]->function->coef[2], 0.25f);
    EXPECT_EQ(p[0]->function->coef[3], 0.0f);
    EXPECT_EQ(p[1]->facing, p[0]);
    EXPECT_EQ(p[1]->t, 1.0f);
    EXPECT_EQ(p[0]->t, 0.0f);
    // The point (1.9, 0.5) lies 0.1 from the right side: it joins the nearest node there, and
    // its own loop is gone.
    EXPECT_EQ(slit->next, nullptr);
    const std::vector<BorderRecord*> border = pieces_of(context()->subdomains->loops);
    std::size_t at_point = 0;
    for (std::size_t i = 0; i < border.size(); ++i)
        if (piece_node(border[i])->x == 1.9f) {
            ++at_point;
            ASSERT_GT(i, 0u);
            EXPECT_EQ(border[i]->t, 1.0f);
            EXPECT_EQ(border[i]->facing, border[i - 1]);
            EXPECT_EQ(piece_node(border[i + 1]), piece_node(border[i - 1])); // back to the same node
            EXPECT_EQ(piece_node(border[i - 1])->x, 2.0f);
        }
    EXPECT_EQ(at_point, 1u);
    // The defined domain is not changed: its point still has its own function.
    EXPECT_EQ(first_piece(context()->domain_subdomains->loops->next)->function->coef[2], 0.0f);
}

TEST_F(OmrikPreparation, RestraintChordBetweenTwoBorderNodesSplitsTheLoop) {
    // The border (0,0) (1,0) (2,0) (2,2) (0,2) (0,1); the restraint comes from (1.5,0.5), runs
    // along the chord (1,0)-(0,1) and goes on to (0.5,1.5).
    const std::string border = "domain\nsubdomain 0, 0\npiece 1, 0\npiece 2, 0\npiece 2, 2\npiece 0, 2\n"
                               "piece 0, 1\npiece 0, 0\n";
    EXPECT_EQ(run(border + "newrestrain 1.5, 0.5\npiece 1, 0\npiece 0, 1\npiece 0.5, 1.5\nenddomain\n"), "");
    copy_domain();
    BorderRecord* loop = context()->subdomains->loops;
    BorderRecord* restraint = loop->next;
    ASSERT_EQ(pieces_of(restraint).size(), 4u);
    BorderRecord* r = pieces_of(restraint)[1];
    ASSERT_EQ(piece_node(r), piece_node(pieces_of(loop)[1])); // the restraint shares the border's node
    split_by_restraints();
    auto corners = [](BorderRecord* head) {
        std::vector<std::pair<float, float>> xy;
        for (BorderRecord* p : pieces_of(head))
            xy.emplace_back(piece_node(p)->x, piece_node(p)->y);
        return xy;
    };
    using XY = std::vector<std::pair<float, float>>;
    // The loop keeps the cut-off corner, closed by r along the chord; the rest of the square is
    // a new closed loop that starts with the chord run backwards.
    EXPECT_EQ(corners(loop), (XY{{0, 1}, {0, 0}, {1, 0}}));
    EXPECT_EQ(pieces_of(loop)[2], r);
    BorderRecord* further = loop->next;
    ASSERT_NE(further, nullptr);
    EXPECT_EQ(further->kind, LOOP_OPEN_RESTRAINT); // what follows the chord is still a restraint
    EXPECT_EQ(corners(further), (XY{{0, 1}, {0.5f, 1.5f}}));
    BorderRecord* part = further->next;
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->kind, LOOP_CLOSED);
    EXPECT_EQ(corners(part), (XY{{0, 1}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}));
    EXPECT_EQ(pieces_of(part)[0]->facing, pieces_of(further)[0]);
    // The restraint keeps what came before the chord, ended at a new piece at r's node.
    EXPECT_EQ(part->next, restraint);
    EXPECT_EQ(corners(restraint), (XY{{1.5f, 0.5f}, {1, 0}}));
    EXPECT_NE(pieces_of(restraint)[1], r);
    EXPECT_EQ(restraint->next, nullptr);

    // A restraint that is only the chord: the loop is split and nothing of the restraint is left.
    EXPECT_EQ(run("clearmesh\ncleardomain\n" + border + "newrestrain 1, 0\npiece 0, 1\nenddomain\n"), "");
    copy_domain();
    loop = context()->subdomains->loops;
    split_by_restraints();
    EXPECT_EQ(corners(loop), (XY{{0, 1}, {0, 0}, {1, 0}}));
    ASSERT_NE(loop->next, nullptr);
    EXPECT_EQ(corners(loop->next), (XY{{0, 1}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}));
    EXPECT_EQ(loop->next->facing, nullptr);
    EXPECT_EQ(loop->next->next, nullptr);

    // A restraint along nodes that are neighbours on the loop splits nothing.
    EXPECT_EQ(run("clearmesh\ncleardomain\n" + border + "newrestrain 1, 0\npiece 2, 0\nenddomain\n"), "");
    copy_domain();
    loop = context()->subdomains->loops;
    split_by_restraints();
    EXPECT_EQ(pieces_of(loop).size(), 6u);
    EXPECT_EQ(loop->next->kind, LOOP_OPEN_RESTRAINT);
}

namespace {
// The fixed segment from t 0.3 to 0.6 of the bottom side's function, given once.
BorderFunction* fixed_function = nullptr;
int fix_calls = 0;
int give_fix_segment(FixSegment* s) {
    if (fix_calls++ > 0)
        return 0;
    *s = FixSegment{fixed_function, 0.6, 0.3, 0.6, 0.0, 0.3, 0.0, 64, 0}; // given reversed
    return 1;
}
} // namespace

TEST_F(OmrikPreparation, FixedSegmentKeepsNoNodeBetweenItsEnds) {
    EXPECT_EQ(run("hsize 0.1\n" + rectangle(1, 1)), "");
    copy_domain();
    BorderRecord* loop = context()->subdomains->loops;
    fixed_function = first_piece(loop)->function;
    context()->fix_segment_hook = reinterpret_cast<Hook>(give_fix_segment);
    discretise_borders();
    EXPECT_EQ(fix_calls, 2);
    // From 0 to 0.3: L = 0.299, n = 2, h = 0.1495, and the next step (0.0999, below) would end
    // 0.0506 before 0.3, less than 0.85 h. Then the fixed 0.3 to 0.6. From 0.6: L = 0.399, n = 3
    // rounded up to 4, a first step of 0.09975; after it the step follows the function's whole
    // length |D| = 1: L = 0.999, n = 9 rounded up to 10, h = 0.0999.
    const std::vector<Node*> bottom = side_nodes(loop, 1.0f, 0.0f);
    const double xs[] = {0.0, 0.1495, 0.3, 0.6, 0.69975, 0.69975 + 0.0999, 0.69975 + 2 * 0.0999};
    ASSERT_EQ(bottom.size(), std::size(xs));
    for (std::size_t i = 0; i < bottom.size(); ++i) {
        EXPECT_NEAR(bottom[i]->x, xs[i], 1e-5) << i;
        EXPECT_EQ(bottom[i]->y, 0.0f);
    }
    // The ends carry the tag, and the mark that kept the segment whole is gone again.
    EXPECT_EQ(bottom[2]->kind, NODE_BORDER | 64);
    EXPECT_EQ(bottom[3]->kind, NODE_BORDER | 64);
    EXPECT_EQ(bottom[1]->kind, NODE_BORDER);

    // A function on no working border: a warning, and nothing changes.
    BorderFunction* loose = new_border_function(FUNCTION_SEGMENT, 0);
    testing::internal::CaptureStdout();
    apply_fix_segment(FixSegment{loose, 0.2, 0.4, 0, 0, 0, 0, 0, 0});
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Warning: fix segment not found along border!!!\n");
    EXPECT_EQ(side_nodes(loop, 1.0f, 0.0f).size(), std::size(xs));
    mesher_free(loose);
}

TEST_F(OmrikPreparation, StretchedWalkTakesStepsOfTheStretchedLength) {
    // Stretching along x by 2: a step of h = 0.5 in stretched length is 1 along x. The bottom
    // side (length 4): the first step from L = 3.999, n = 7 rounded up to 8, h = 0.499875, is
    // 0.99975 along x; then |D| = 2 stretched: L = 1.999, n = 3 rounded up to 4, h = 0.49975,
    // 0.9995 along x each. The node at 3.99875 would be 0.0006 from the end: none. The left
    // side (along y, not stretched) gets one node at 0.5.
    EXPECT_EQ(run("hsize 0.5\nstretch 1\n" + rectangle(4, 1)), "Using stretched triangles\n");
    context()->stretch_hook = reinterpret_cast<Hook>(+[](double, double, std::int32_t, double* c, double* s) {
        *c = 2.0;
        *s = 0.0;
    });
    copy_domain();
    discretise_borders();
    BorderRecord* loop = context()->subdomains->loops;
    const std::vector<Node*> bottom = side_nodes(loop, 4.0f, 0.0f);
    const double xs[] = {0.0, 0.99975, 0.99975 + 0.9995, 0.99975 + 2 * 0.9995};
    ASSERT_EQ(bottom.size(), std::size(xs));
    for (std::size_t i = 0; i < bottom.size(); ++i)
        EXPECT_NEAR(bottom[i]->x, xs[i], 1e-5) << i;
    std::size_t left = 0;
    for (BorderRecord* p : pieces_of(loop))
        if (piece_node(p)->x == 0.0f && piece_node(p)->y > 0.0f && piece_node(p)->y < 1.0f) {
            ++left;
            EXPECT_NEAR(piece_node(p)->y, 0.5, 1e-6);
        }
    EXPECT_EQ(left, 1u);
}
