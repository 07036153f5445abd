// Border records, border functions, spline fitting, completion, the walks over pieces and the
// facing-piece search.

#include "framework/mesher/core/Borders.h"
#include "framework/mesher/core/Messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace omrik;

namespace {

const double pi = 4.0 * std::atan(1.0);

// The complete text printed for fatal number n, both paragraphs with their blank lines, so that a
// test can compare captured output for equality and notice a missing or an extra message.
std::string fatal(int n) {
    return "\nFatal: Error number " + std::to_string(n) + "\n\n\nFatal: Fatal error number " +
           std::to_string(n) + "\n\n";
}

// A closed loop through the nodes, each piece with a segment function from its node.
BorderRecord* make_loop(const std::vector<Node*>& nodes, std::vector<BorderRecord*>* pieces = nullptr) {
    // The head holds the first piece in ref, and the pieces are chained through next. With no
    // nodes the head stays as new_loop_head made it.
    BorderRecord* head = new_loop_head();
    BorderRecord* last = nullptr;
    for (Node* n : nodes) {
        BorderRecord* p = new_piece(n);
        p->function = new_border_function(FUNCTION_SEGMENT, 0);
        // The piece is the one holder of its function. Tests that share a function raise this
        // count by hand.
        p->function->refs = 1;
        // Only the start point is filled in. The rest of the segment is left for
        // complete_function, which needs the end point.
        p->function->coef[0] = n->x;
        p->function->coef[1] = n->y;
        if (last)
            last->next = p;
        else
            head->ref = p;
        last = p;
        if (pieces)
            pieces->push_back(p);
    }
    // The chain closes on the head and not on the first piece, which is how a walk can tell that
    // it has come round and how it gets from one loop to the next.
    if (last)
        last->next = head;
    return head;
}

// Addresses handed out by counting_alloc and not yet given back. An empty set after a release
// means that nothing allocated during the count is left over.
std::set<void*> outstanding;
void* counting_alloc(std::size_t size) {
    void* p = std::malloc(size);
    outstanding.insert(p);
    return p;
}
void counting_free(void* p) {
    // Erasing an address that is not in the set does nothing, so null or a block obtained earlier
    // leaves the count undisturbed.
    outstanding.erase(p);
    std::free(p);
}

} // namespace

// The piece starts at (0, 0) and is completed at (2, 1), so parameter 0.5 gives the midpoint (1,
// 0.5). With no further pieces in the list, the piece returned as the last one completed is p
// itself.
TEST(OmrikBorders, SegmentCompletedAtItsEndEvaluatesAlongTheChord) {
    BorderRecord* p = new_piece(new_node(0, 0));
    p->function = new_border_function(FUNCTION_SEGMENT, 0);
    EXPECT_EQ(complete_function(p, 2, 1, {}, false), p);
    EXPECT_DOUBLE_EQ(border_x(p->function, 0.5), 1.0);
    EXPECT_DOUBLE_EQ(border_y(p->function, 0.5), 0.5);
    EXPECT_EQ(p->function->tag, -1);
    EXPECT_EQ(p->function->drawprecision, 10);
    EXPECT_EQ(p->function->hmult, 1.0f);
}

// A quarter circle of radius 1 from angle 0 to pi/2 ends at (0, 1). Completing it there succeeds
// silently; asking for (0, 1.1) misses by 0.1, which yields null, the computed point in the
// message and fatal 28.
TEST(OmrikBorders, ArcCompletionCheck) {
    BorderRecord* p = new_piece(new_node(1, 0));
    BorderFunction* f = p->function = new_border_function(FUNCTION_ARC, 0);
    f->coef[2] = 1.0f;
    f->coef[3] = 0.0f;
    f->coef[4] = static_cast<float>(pi / 2);
    testing::internal::CaptureStdout();
    EXPECT_EQ(complete_function(p, 0, 1, {}, false), p);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    testing::internal::CaptureStdout();
    EXPECT_EQ(complete_function(p, 0, 1.1, {}, false), nullptr);
    std::fflush(stdout);
    const std::string output = testing::internal::GetCapturedStdout();
    // cos of the float32 angle pi/2 is a tiny non-zero number.
    const std::regex expected(
        "Fatal: La funzione di bordo non passa per P\n    punto calcolato: -?[0-9.]+e-[0-9]+, 1\n" +
        std::regex_replace(fatal(28), std::regex("\n"), "\n"));
    EXPECT_TRUE(std::regex_match(output, expected)) << output;
    EXPECT_TRUE(fatal_pending());
}

// The points (0, 0), (1, 2), (2, 4) lie on a line at equal distances, so both cubics must lose
// their square and cube terms and advance by (1, 2) over a parameter range of 1.
TEST(OmrikBorders, NaturalSplineThroughCollinearEvenPointsIsStraight) {
    const double xs[] = {0, 1, 2}, ys[] = {0, 2, 4};
    SplineSegment s[2];
    ASSERT_TRUE(fit_spline(false, 2, xs, ys, s));
    for (const SplineSegment& seg : s) {
        // EXPECT_FLOAT_EQ allows a few units in the last place, which near zero is almost nothing.
        // Adding 1 to both sides turns it into an absolute tolerance of about 5e-7, so rounding
        // residue passes.
        EXPECT_FLOAT_EQ(seg.dx + 1.0f, 1.0f);
        EXPECT_FLOAT_EQ(seg.cx + 1.0f, 1.0f);
        EXPECT_FLOAT_EQ(seg.dy + 1.0f, 1.0f);
        EXPECT_FLOAT_EQ(seg.cy + 1.0f, 1.0f);
        EXPECT_FLOAT_EQ(seg.bx, 1.0f);
        EXPECT_FLOAT_EQ(seg.by, 2.0f);
    }
    EXPECT_EQ(s[1].x0, 1.0f);
    EXPECT_EQ(s[1].y0, 2.0f);
}

TEST(OmrikBorders, ClosedSplineThroughASquarePassesItsCornersAndClosesSmoothly) {
    // Four segments take five points: a closed spline repeats its first point at the end of the
    // arrays.
    const double xs[] = {0, 1, 1, 0, 0}, ys[] = {0, 0, 1, 1, 0};
    SplineSegment s[4];
    ASSERT_TRUE(fit_spline(true, 4, xs, ys, s));
    // A segment is x0 + b t + c t^2 + d t^3 with t from 0 to 1, so its end point is the plain sum
    // of the coefficients.
    auto end_x = [](const SplineSegment& g) { return g.x0 + g.bx + g.cx + g.dx; };
    auto end_y = [](const SplineSegment& g) { return g.y0 + g.by + g.cy + g.dy; };
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(end_x(s[i]), xs[i + 1], 1e-6) << i;
        EXPECT_NEAR(end_y(s[i]), ys[i + 1], 1e-6) << i;
        const SplineSegment& a = s[i];
        // The modulus pairs segment 3 with segment 0, which brings the closing joint under the
        // same checks as the inner ones.
        const SplineSegment& b = s[(i + 1) % 4];
        // First and second derivatives agree at every joint, the closing one included.
        EXPECT_NEAR(3 * a.dx + 2 * a.cx + a.bx, b.bx, 1e-6) << i;
        EXPECT_NEAR(3 * a.dy + 2 * a.cy + a.by, b.by, 1e-6) << i;
        // Both second derivatives are halved here: 6d + 2c at the end of one segment against 2c at
        // the start of the next.
        EXPECT_NEAR(3 * a.dx + a.cx, b.cx, 1e-6) << i;
        EXPECT_NEAR(3 * a.dy + a.cy, b.cy, 1e-6) << i;
    }
    // By symmetry the tangent at (0, 0) points along the diagonal (1, -1) of the square's turn.
    EXPECT_NEAR(s[0].bx, -s[0].by, 1e-6);
}

TEST(OmrikBorders, SplineCompletionStoresEverySegmentInItsPiece) {
    std::vector<BorderRecord*> pieces;
    make_loop({new_node(0, 0), new_node(1, 1)}, &pieces);
    // make_loop produces straight segments, so the type is changed before completion to request a
    // spline.
    for (BorderRecord* p : pieces)
        p->function->type = FUNCTION_SPLINE;
    // The pieces start at (0, 0) and (1, 1) and the end is (2, 2). One call fits the whole run,
    // with the later pieces passed in the list, and returns the last of them.
    EXPECT_EQ(complete_function(pieces[0], 2, 2, {pieces[1]}, false), pieces[1]);
    for (BorderRecord* p : pieces) {
        EXPECT_EQ(p->function->type, FUNCTION_SPLINE);
        EXPECT_NEAR(border_x(p->function, 1.0) - border_x(p->function, 0.0), 1.0, 1e-6);
        // coef[1] is the y of the piece's own start, 0 for the first and 1 for the second, so
        // halfway along y is 0.5 or 1.5.
        EXPECT_NEAR(border_y(p->function, 0.5), p->function->coef[1] + 0.5, 1e-6);
    }
}

TEST(OmrikBorders, NextPieceDropsARepeatedNode) {
    Node* a = new_node(0, 0);
    Node* b = new_node(1, 0);
    std::vector<BorderRecord*> pieces;
    BorderRecord* head = make_loop({a, b, b, new_node(1, 1)}, &pieces);
    // The piece after pieces[1] sits at the same node b. The walk unlinks it and goes on to
    // pieces[3], so a call that looks like a plain read changes the chain.
    EXPECT_EQ(next_piece(pieces[1]), pieces[3]);
    EXPECT_EQ(pieces[1]->next, pieces[3]);
    // The last piece leads back to the first.
    EXPECT_EQ(next_piece(pieces[3]), pieces[0]);
    EXPECT_EQ(prev_piece(pieces[0]), pieces[3]);
    EXPECT_EQ(loop_head_of(pieces[0]), head);
    // Dropped, not released, by next_piece: it goes with its loop.
    EXPECT_EQ(dropped_piece_count(), 1u);
    free_border_loops(head);
    EXPECT_EQ(dropped_piece_count(), 0u);
}

TEST(OmrikBorders, LoopWhosePiecesAllRepeatOneNodeEndsAsItsOnePiece) {
    // Every piece at one node: the dropping comes round to the piece the walk began at.
    Node* a = new_node(0, 0);
    std::vector<BorderRecord*> pieces;
    BorderRecord* head = make_loop({a, a, a}, &pieces);
    EXPECT_EQ(next_piece(pieces[0]), pieces[0]);
    // Both repeats are gone and the remaining piece leads straight to the head. Without a stop at
    // the starting piece the walk would have no different node to end on.
    EXPECT_EQ(pieces[0]->next, head);
    EXPECT_EQ(first_piece(head), pieces[0]);
    EXPECT_EQ(prev_piece(pieces[0]), pieces[0]);
    // A dropped piece is no longer in the chain: the walk round the loop does not meet it.
    EXPECT_EQ(prev_piece(pieces[1]), nullptr);
    EXPECT_EQ(dropped_piece_count(), 2u);
    free_border_loops(head);
    EXPECT_EQ(dropped_piece_count(), 0u);
}

TEST(OmrikBorders, SplineThroughCoincidentPointsIsRefusedWith28) {
    // (1, 0) twice in a row: a segment of no length.
    const double xs[] = {0, 1, 1, 2}, ys[] = {0, 0, 0, 1};
    // Zeroed so that a zero bx after the call shows that the refused fit wrote no result there.
    SplineSegment out[3] = {};
    for (bool closed : {false, true}) {
        // Each round starts with the messages reset, so the fatal of the open spline cannot affect
        // what the closed one reports.
        reset_messages();
        testing::internal::CaptureStdout();
        EXPECT_FALSE(fit_spline(closed, 3, xs, ys, out));
        std::fflush(stdout);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), fatal(28));
        EXPECT_EQ(out[0].bx, 0.0f); // nothing stored
    }
    // A closed spline of one piece from a point back to itself has no length either.
    const double px[] = {3, 3}, py[] = {4, 4};
    reset_messages();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(fit_spline(true, 1, px, py, out));
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), fatal(28));
}

TEST(OmrikBorders, WalkerFailuresReportTheirFatalNumbers) {
    struct Case {
        int n;
        // A plain function pointer accepts only lambdas without captures, which is why the records
        // they use are static.
        BorderRecord* (*walk)();
    };
    static BorderRecord lone{};
    static BorderRecord odd_head{};
    static BorderRecord before_odd{};
    lone.kind = BORDER_PIECE;
    // Neither a piece nor a loop head, so the step from before_odd meets a record of unknown kind
    // and ends with fatal 3. The lone piece has a null next instead, which gives fatal 2.
    odd_head.kind = 5;
    before_odd.kind = BORDER_PIECE;
    before_odd.next = &odd_head;
    const Case cases[] = {
        {1, [] { return next_piece(nullptr); }},      {2, [] { return next_piece(&lone); }},
        {3, [] { return next_piece(&before_odd); }},  {4, [] { return loop_head_of(nullptr); }},
        {5, [] { return next_border_piece(&lone); }},
    };
    for (const Case& c : cases) {
        reset_messages();
        testing::internal::CaptureStdout();
        EXPECT_EQ(c.walk(), nullptr) << c.n;
        std::fflush(stdout);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), fatal(c.n));
    }
}

TEST(OmrikBorders, NextBorderPieceWalksEveryLoop) {
    std::vector<BorderRecord*> first, second;
    BorderRecord* l1 = make_loop({new_node(0, 0), new_node(1, 0)}, &first);
    BorderRecord* empty = new_loop_head();
    BorderRecord* l2 = make_loop({new_node(5, 5)}, &second);
    l1->next = empty;
    empty->next = l2;
    context()->current_border = l1;
    std::vector<BorderRecord*> walked;
    // Null starts the walk at current_border. From the last piece of a loop the walk passes
    // through the head to the next loop, and the loop without pieces is stepped over.
    for (BorderRecord* p = next_border_piece(nullptr); p; p = next_border_piece(p))
        walked.push_back(p);
    EXPECT_EQ(walked, (std::vector<BorderRecord*>{first[0], first[1], second[0]}));
    // Cleared before the loops are released, so the context is not left pointing at freed records.
    context()->current_border = nullptr;
    free_border_loops(l1);
}

TEST(OmrikBorders, FacingPieceIsFoundInAnEarlierSubdomainOrReported) {
    // Square (0,0) (1,0) (1,1) (0,1) and its neighbour on the right sharing the side x = 1.
    Node* n00 = new_node(0, 0);
    Node* n10 = new_node(1, 0);
    Node* n11 = new_node(1, 1);
    Node* n01 = new_node(0, 1);
    std::vector<BorderRecord*> left;
    Subdomain* s1 = new_subdomain(make_loop({n00, n10, n11, n01}, &left));
    context()->subdomains = s1;
    // The neighbour's side from (1, 1) down to (1, 0): its piece at n11, closed towards n10.
    BorderRecord* p = new_piece(n11);
    BorderRecord* endp = new_piece(n10);
    // The two records point at each other, so the side described by p runs from (1, 1) to its next
    // node (1, 0). In the left square left[1] runs from (1, 0) to (1, 1), the same side the other
    // way round.
    p->next = endp;
    endp->next = p;
    EXPECT_TRUE(find_facing(endp, p));
    EXPECT_EQ(p->facing, left[1]);
    EXPECT_EQ(left[1]->facing, p);
    // The facing pieces share one function, and its count rises to 2 so that releasing one of them
    // does not take it from the other.
    EXPECT_EQ(p->function, left[1]->function);
    EXPECT_EQ(p->function->refs, 2);
    // The shared function runs from (1, 0) to (1, 1), so p starts at its end, where the parameter
    // is 1.
    EXPECT_EQ(p->t, 1.0f);

    // A side that no subdomain runs the other way.
    BorderRecord* q = new_piece(n00);
    BorderRecord* endq = new_piece(n11);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(find_facing(endq, q));
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Fatal: lato affacciato non trovato!\n" + fatal(29));
    EXPECT_EQ(q->facing, nullptr);
    EXPECT_EQ(context()->current_border, nullptr);
}

TEST(OmrikBorders, NearestNodeByTheSumOfCoordinateDistances) {
    Node* a = new_node(0, 0);
    Node* b = new_node(1, 1);
    register_node(a);
    register_node(b);
    // Limit on the way in, distance found on the way out. The first point is 0.002 + 0.002 = 0.004
    // from b and is accepted. The second is 0.006 away and is refused with the limit unchanged,
    // although its straight-line distance of about 0.0042 would have passed.
    double bound = 0.005;
    EXPECT_EQ(nearest_node_l1(1.002, 0.998, &bound), b);
    EXPECT_NEAR(bound, 0.004, 1e-6);
    bound = 0.005;
    EXPECT_EQ(nearest_node_l1(1.003, 1.003, &bound), nullptr);
    EXPECT_EQ(bound, 0.005);
}

TEST(OmrikBorders, FreeingLoopsReleasesPiecesAndSharedFunctions) {
    Node* nodes[4] = {new_node(0, 0), new_node(1, 0), new_node(1, 1), new_node(2, 2)}; // before counting
    set_allocator(counting_alloc, counting_free);
    std::vector<BorderRecord*> pieces;
    BorderRecord* loop = make_loop({nodes[0], nodes[1], nodes[2]}, &pieces);
    BorderRecord* other = make_loop({nodes[3]});
    // Chaining the second loop behind the first lets the one release call below cover both.
    loop->next = other;
    // A piece sharing the first piece's function.
    pieces[2]->function->refs = 1;
    // The count goes up for the second holder before the pointer is shared, and the function being
    // replaced is freed first, since no pointer to it remains afterwards. The release must then
    // free the shared function once, with its last holder.
    ++pieces[0]->function->refs;
    mesher_free(pieces[2]->function);
    pieces[2]->function = pieces[0]->function;
    free_border_loops(loop);
    EXPECT_TRUE(outstanding.empty()) << outstanding.size() << " blocks left";
    set_allocator(nullptr, nullptr);
}
