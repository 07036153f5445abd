// The front loops and the advancing front: loop surgery on small hand-made fronts, angle_about,
// delinking, the failed nearest search and the driver's bookkeeping. Each test runs in its own
// process on a fresh context.

#include "framework/mesher/core/Front.h"
#include "framework/mesher/core/Context.h"
#include "framework/mesher/core/FrontLoops.h"
#include "framework/mesher/core/Messages.h"
#include "framework/mesher/core/Size.h"
#include "framework/mesher/language/Interpreter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace omrik;

namespace {

class OmrikFront : public testing::Test {
protected:
    void SetUp() override {
        initialize(0);
        Context& c = *context();
        c.current_mesh = new_mesh_record(nullptr);
        tree_create(-10, -10, 10, 10);
    }

    Node* node(float x, float y) {
        Node* n = new_node(x, y);
        register_node(n);
        return n;
    }

    // A front loop through the nodes, appended to the front, its edges in the quadtree.
    std::vector<FrontEdge*> loop(const std::vector<Node*>& nodes) {
        Context& c = *context();
        FrontLoop* l = new_front_loop();
        FrontLoop** tail = &c.front;
        while (*tail)
            tail = &(*tail)->next;
        *tail = l;
        std::vector<FrontEdge*> edges;
        for (Node* n : nodes)
            edges.push_back(new_front_edge(n, l));
        for (std::size_t i = 0; i < edges.size(); ++i) {
            edges[i]->next = edges[(i + 1) % edges.size()];
            edges[(i + 1) % edges.size()]->prev = edges[i];
            tree_insert(edges[i]);
        }
        l->first = edges[0];
        return edges;
    }

    static std::vector<Node*> walk(const FrontLoop* l) {
        std::vector<Node*> nodes;
        const FrontEdge* e = l->first;
        do {
            nodes.push_back(e->node);
            EXPECT_EQ(e->next->prev, e);
            EXPECT_EQ(e->loop, l);
            e = e->next;
        } while (e != l->first && nodes.size() < 10000);
        return nodes;
    }

    // The nodes of the loop starting from the given node.
    static std::vector<Node*> walk_from(const FrontLoop* l, const Node* start) {
        std::vector<Node*> nodes = walk(l);
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i] == start) {
                std::vector<Node*> turned(nodes.begin() + static_cast<long>(i), nodes.end());
                turned.insert(turned.end(), nodes.begin(), nodes.begin() + static_cast<long>(i));
                return turned;
            }
        return {};
    }

    static int loop_count() {
        int n = 0;
        for (FrontLoop* l = context()->front; l; l = l->next)
            ++n;
        return n;
    }
};

} // namespace

TEST_F(OmrikFront, AngleAboutCoincidentPointsIsThreePiWithItsMessage) {
    testing::internal::CaptureStdout();
    EXPECT_DOUBLE_EQ(angle_about(1.0, 2.0, 1.0, 2.0), 9.42477796076937);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "atan2 DOMAIN error...\n");
    const double pi = 4.0 * std::atan(1.0);
    EXPECT_DOUBLE_EQ(angle_about(0.0, -1.0, 0.0, 0.0), 1.5 * pi); // [0, 2 pi)
    EXPECT_DOUBLE_EQ(angle_about(-1.0, 0.0, 0.0, 0.0), pi);
}

TEST_F(OmrikFront, ThreeEdgeLoopIsConsumedByOneElement) {
    Node *a = node(0, 0), *b = node(1, 0), *c = node(0, 1);
    std::vector<FrontEdge*> e = loop({a, b, c});
    Element* t = attach_existing(e[0], e[1], e[2]);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->corner0, a);
    EXPECT_EQ(t->corner1, b);
    EXPECT_EQ(t->corner2, c);
    EXPECT_EQ(context()->front, nullptr);
    EXPECT_EQ(tree_state().count, 0u);
    EXPECT_EQ(front_edge_pool().live, 0);
}

TEST_F(OmrikFront, CandidateBeforeALeavesAThreeEdgeLoop) {
    // A -> B -> C -> D -> A with candidate D: the front becomes D -> B -> C -> D.
    Node *a = node(0, 0), *b = node(1, 0), *c = node(1, 1), *d = node(0, 1);
    std::vector<FrontEdge*> e = loop({a, b, c, d});
    Element* t = attach_existing(e[0], e[1], e[3]);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->corner2, d);
    ASSERT_EQ(loop_count(), 1);
    EXPECT_EQ(walk_from(context()->front, d), (std::vector<Node*>{d, b, c}));
    EXPECT_EQ(tree_state().count, 3u);
}

TEST_F(OmrikFront, CandidateOnAnotherLoopMergesTheLoops) {
    // An outer square (counter-clockwise) and a hole (clockwise); the base is the outer bottom
    // side and the candidate a corner of the hole.
    Node *a = node(0, 0), *b = node(4, 0), *c = node(4, 4), *d = node(0, 4);
    Node *h1 = node(1, 1), *h2 = node(1, 3), *h3 = node(3, 3), *h4 = node(3, 1);
    std::vector<FrontEdge*> outer = loop({a, b, c, d});
    std::vector<FrontEdge*> hole = loop({h1, h2, h3, h4});
    const std::uint32_t splits = context()->split_count;
    Element* t = attach_existing(outer[0], outer[1], hole[0]);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->corner2, h1);
    EXPECT_EQ(context()->split_count, splits + 1);
    ASSERT_EQ(loop_count(), 1);
    // A -> H1, round the hole back to H1, H1 -> B, and on round the outer square.
    EXPECT_EQ(walk_from(context()->front, a), (std::vector<Node*>{a, h1, h2, h3, h4, h1, b, c, d}));
    EXPECT_EQ(tree_state().count, 9u);
}

TEST_F(OmrikFront, CandidateFurtherAlongTheSameLoopSplitsIt) {
    // A hexagon; the base is its bottom side and the candidate the opposite corner.
    Node *a = node(0, 0), *b = node(2, 0), *c = node(3, 1), *d = node(2, 2), *e = node(0, 2),
         *f = node(-1, 1);
    std::vector<FrontEdge*> edges = loop({a, b, c, d, e, f});
    const std::uint32_t splits = context()->split_count;
    Element* t = attach_existing(edges[0], edges[1], edges[3]);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->corner2, d);
    EXPECT_EQ(context()->split_count, splits + 1);
    ASSERT_EQ(loop_count(), 2);
    EXPECT_EQ(walk_from(context()->front, a), (std::vector<Node*>{a, d, e, f}));
    EXPECT_EQ(walk_from(context()->front->next, d), (std::vector<Node*>{d, b, c}));
    EXPECT_EQ(tree_state().count, 7u);
}

TEST_F(OmrikFront, CleaningDropsADoubledSpikeAndAZeroLengthEdge) {
    Node *a = node(0, 0), *b = node(1, 0), *c = node(1, 1), *d = node(0, 1);
    // a -> b -> a -> b -> c -> d: the spike b -> a -> b goes.
    std::vector<FrontEdge*> e = loop({a, b, a, b, c, d});
    clean_loop(context()->front);
    EXPECT_EQ(walk_from(context()->front, a), (std::vector<Node*>{a, b, c, d}));
    // c -> c: a zero-length edge.
    std::vector<FrontEdge*> f = loop({node(5, 5), c, c, node(6, 6)});
    clean_loop(context()->front->next);
    EXPECT_EQ(walk(context()->front->next).size(), 3u);
    EXPECT_EQ(tree_state().count, 7u);
}

TEST_F(OmrikFront, LoopOfAThousandEdgesWarnsOnEveryCleaningButIsHandled) {
    std::vector<Node*> nodes;
    for (int i = 0; i < 1200; ++i) {
        const double angle = 2.0 * 3.141592653589793 * i / 1200;
        nodes.push_back(
            node(static_cast<float>(5 * std::cos(angle)), static_cast<float>(5 * std::sin(angle))));
    }
    nodes.insert(nodes.begin() + 1, nodes[0]); // one zero-length edge at the start
    loop(nodes);
    testing::internal::CaptureStdout();
    clean_loop(context()->front);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Attenzione una componente potrebbe essere alloopata\n"
              "Attenzione una componente potrebbe essere alloopata\n");
    EXPECT_EQ(walk(context()->front).size(), 1200u);
}

TEST_F(OmrikFront, DelinkingASingleEdgeLoopWithDebugBit16) {
    context()->debug = 16;
    loop({node(0, 0)});
    testing::internal::CaptureStdout();
    mesh_subdomain(0, nullptr, false);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Warning: delinking a 1 node(s) component\n");
    EXPECT_EQ(context()->delink_count, 1u);
    EXPECT_EQ(context()->front, nullptr);
}

TEST_F(OmrikFront, NoNodeLeftOfTheBaseFailsTheSubdomainAndTheNextIsMeshed) {
    // The first subdomain's loop runs clockwise: no node lies left of any base.
    Context& c = *context();
    tree_destroy();
    c.current_mesh = nullptr;
    FILE* source = nullptr;
    std::string text = "hsize 1\ndomain\n"
                       "subdomain 0 0\npiece 0 1\npiece 1 1\npiece 1 0\npiece 0 0\n"
                       "subdomain 5 0\npiece 6 0\npiece 6 1\npiece 5 1\npiece 5 0\n"
                       "enddomain\nmesh\nstatistics\n";
    source = fmemopen(text.data(), text.size(), "r");
    testing::internal::CaptureStdout();
    run_script(source);
    std::fflush(stdout);
    const std::string output = testing::internal::GetCapturedStdout();
    std::fclose(source);
    EXPECT_EQ(output.substr(0, 35), "Error: Nearest point search failed\n");
    EXPECT_NE(output.find("number of elements:   2\n"), std::string::npos) << output;
    // The working subdomains follow the defined list (newest first), and meshes is in reverse
    // working order: the clockwise subdomain, meshed second, heads it.
    ASSERT_NE(c.meshes, nullptr);
    ASSERT_NE(c.meshes->next, nullptr);
    EXPECT_EQ(c.meshes->tag, 1u);
    EXPECT_EQ(c.meshes->elements, nullptr);
    EXPECT_EQ(c.meshes->count, 0u);
    EXPECT_EQ(c.meshes->next->tag, 2u);
    EXPECT_EQ(c.meshes->next->count, 2u);
    EXPECT_NE(c.meshes->next->elements, nullptr);
    EXPECT_EQ(orphan_elements(), nullptr); // it failed at its first base: nothing was made
    EXPECT_EQ(c.front, nullptr);
    // Freeing the mesh balances every count.
    testing::internal::CaptureStdout();
    TMESHSAVE();
    TELEMFREE();
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(element_pool().live, 0);
    EXPECT_EQ(front_edge_pool().live, 0);
    EXPECT_EQ(orphan_elements(), nullptr);
}

TEST_F(OmrikFront, UnitSquareOfFourNodesGivesTwoElementsAndMeshTwiceIsRefused) {
    tree_destroy();
    context()->current_mesh = nullptr;
    auto run = [](std::string text) {
        FILE* source = fmemopen(text.data(), text.size(), "r");
        testing::internal::CaptureStdout();
        run_script(source);
        std::fflush(stdout);
        std::fclose(source);
        return testing::internal::GetCapturedStdout();
    };
    EXPECT_EQ(run("hsize 1\ndomain\nsubdomain 0 0\npiece 1 0\npiece 1 1\npiece 0 1\npiece 0 0\nenddomain\n"
                  "mesh\ntestmesh\n"),
              "*>* elements are OK\n");
    const Context& c = *context();
    EXPECT_EQ(c.element_count, 2u);
    EXPECT_EQ(c.node_count, 4u);
    EXPECT_EQ(c.front, nullptr);
    EXPECT_EQ(tree_state().count, 0u);
    EXPECT_EQ(tree_state().root_kind, SLOT_EMPTY);
    EXPECT_EQ(cell_pool().live, 0);
    EXPECT_EQ(run("mesh\nadvfront\n"), "Error: Domain already meshed\nError: Domain already meshed\n");
    // Cleared, the same domain meshes to the same nodes again.
    EXPECT_EQ(run("hsize 0.2\nclearmesh\nmesh\n"), "");
    const std::uint32_t nodes = c.node_count;
    EXPECT_GT(nodes, 4u);
    EXPECT_EQ(run("clearmesh\nmesh\n"), "");
    EXPECT_EQ(c.node_count, nodes);
    EXPECT_EQ(c.dnode_count, 4u);
}

TEST_F(OmrikFront, IdealPointHeightFollowsTheSizeBetweenHalfAndOneAndAHalfBases) {
    // P = M + r N with N the left normal of length |AB| and r = min(1.5, h / |AB|), at least
    // 0.5 without stretching; S = M + 0.8 r N.
    struct Case {
        float bx;
        double h, r;
    } const cases[] = {
        {10.0f, 1.0, 0.5}, // a long base: half its length above it
        {1.0f, 1.0, 1.0},
        {0.5f, 1.0, 1.5}, // a short one: one and a half
        {2.0f, 1.5, 0.75},
    };
    for (const Case& k : cases) {
        set_glob_h(k.h);
        Node* a = node(0, 0);
        Node* b = node(k.bx, 0);
        const IdealPoint p = ideal_point(a, b);
        EXPECT_FLOAT_EQ(p.px, k.bx / 2) << k.bx;
        EXPECT_FLOAT_EQ(p.py, static_cast<float>(k.r * k.bx)) << k.bx;
        EXPECT_FLOAT_EQ(p.sx, k.bx / 2);
        EXPECT_FLOAT_EQ(p.sy, static_cast<float>(0.8 * k.r * k.bx)) << k.bx;
        EXPECT_DOUBLE_EQ(p.h, k.h);
    }
}

TEST_F(OmrikFront, SideOfTheElementAlreadyInTheLoopIsConsumedAndThePinchedPartCloses) {
    // One loop that passes B twice: A B D G H B C F. The element (A, B, C) consumes the later
    // edge B -> C; the part B D G H, which touched the rest only at B, becomes a loop of its own.
    Node *a = node(0, 0), *b = node(1, 0), *d = node(2, 0), *g = node(2, 2), *h = node(1.2f, 0.6f),
         *c = node(0.5f, 0.8f), *f = node(-1, 1);
    std::vector<FrontEdge*> edges = loop({a, b, d, g, h, b, c, f});
    Element* t = attach_existing(edges[0], edges[1], edges[6]);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->corner2, c);
    ASSERT_EQ(loop_count(), 2);
    EXPECT_EQ(walk_from(context()->front, a), (std::vector<Node*>{a, c, f}));
    EXPECT_EQ(walk_from(context()->front->next, b), (std::vector<Node*>{b, d, g, h}));
    EXPECT_EQ(tree_state().count, 7u);
    EXPECT_EQ(front_edge_pool().live, 7);

    // The mirror case: the loop passes A twice, and its later edge C -> A is consumed.
    // Loop A B X C A K J: the part A K J closes on its own, and C B X is left.
    free_front();
    Node *x = node(1.5f, 1), *k = node(-1, -1), *j = node(0.2f, -1.5f);
    edges = loop({a, b, x, c, a, k, j});
    t = attach_existing(edges[0], edges[1], edges[3]);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->corner2, c);
    ASSERT_EQ(loop_count(), 2);
    EXPECT_EQ(walk_from(context()->front, c), (std::vector<Node*>{c, b, x}));
    EXPECT_EQ(walk_from(context()->front->next, a), (std::vector<Node*>{a, k, j}));
}

namespace {
// Two triangles for the unit square's front: one on the bottom side's nodes (0,0) and (0.5,0),
// one on the right side's (1,0.5) and (1,1), given clockwise.
int pre_element_calls = 0;
int done_calls = 0;
int give_pre_elements(PreElement* t) {
    ++pre_element_calls;
    if (pre_element_calls == 1) {
        *t = PreElement{{0.0, 0.5, 0.25}, {0.0, 0.0, 0.3}, 64, 256};
        return 1;
    }
    if (pre_element_calls == 2) {
        *t = PreElement{{1.0, 0.6, 1.0}, {0.5, 0.6, 1.0}, 64, 256};
        return 1;
    }
    return 0;
}
void pre_elements_done() {
    ++done_calls;
}
} // namespace

TEST_F(OmrikFront, PreInsertedTrianglesJoinTheFrontAndTheMeshAroundThemIsValid) {
    tree_destroy();
    context()->current_mesh = nullptr;
    context()->pre_element_hook = reinterpret_cast<Hook>(give_pre_elements);
    context()->pre_element_done_hook = reinterpret_cast<Hook>(pre_elements_done);
    std::string text =
        "hsize 0.5\ndomain\nsubdomain 0 0\npiece 1 0\npiece 1 1\npiece 0 1\npiece 0 0\nenddomain\n"
        "mesh\ntestmesh\n";
    FILE* source = fmemopen(text.data(), text.size(), "r");
    testing::internal::CaptureStdout();
    run_script(source);
    std::fflush(stdout);
    std::fclose(source);
    // testmesh lists the tagged nodes (kind above 3) and then finds the elements sound.
    const std::string listing = testing::internal::GetCapturedStdout();
    EXPECT_EQ(listing.substr(listing.find("*>*")), "*>* elements are OK\n") << listing;
    EXPECT_EQ(listing.find("Warning"), std::string::npos) << listing;
    EXPECT_EQ(pre_element_calls, 3);
    EXPECT_EQ(done_calls, 1);
    const Context& c = *context();
    EXPECT_EQ(c.front, nullptr);
    ASSERT_NE(c.meshes, nullptr);
    // An independent look at the elements: counter-clockwise, covering the square's area once,
    // every side inside shared by two elements running it both ways, every side on the border
    // used once; Euler's relation T = 2 V - Vb - 2.
    double area = 0.0;
    std::map<std::pair<const Node*, const Node*>, int> sides;
    std::set<const Node*> nodes, border_nodes;
    int tagged = 0, count = 0;
    for (const Element* t = c.meshes->elements; t; t = t->next) {
        ++count;
        const Node* corner[3] = {t->corner0, t->corner1, t->corner2};
        const double cross =
            (static_cast<double>(corner[1]->x) - corner[0]->x) * (corner[2]->y - corner[0]->y) -
            (static_cast<double>(corner[1]->y) - corner[0]->y) * (corner[2]->x - corner[0]->x);
        EXPECT_GT(cross, 0.0);
        area += cross / 2.0;
        for (int i = 0; i < 3; ++i) {
            ++sides[{corner[i], corner[(i + 1) % 3]}];
            nodes.insert(corner[i]);
        }
        if (t->flags & 256) {
            ++tagged;
            for (const Node* n : corner)
                EXPECT_TRUE(n->kind & 64);
        }
    }
    EXPECT_EQ(tagged, 2);
    EXPECT_NEAR(area, 1.0, 1e-6);
    auto on_border = [](const Node* n) {
        return n->x == 0.0f || n->x == 1.0f || n->y == 0.0f || n->y == 1.0f;
    };
    std::size_t undirected = 0;
    for (const auto& [side, uses] : sides) {
        EXPECT_EQ(uses, 1);
        const bool inside = sides.count({side.second, side.first}) > 0;
        if (!inside) {
            // A border side: both ends on one side of the square.
            EXPECT_TRUE(on_border(side.first) && on_border(side.second));
            border_nodes.insert(side.first);
            ++undirected;
        } else if (side.first < side.second) {
            ++undirected;
        }
    }
    EXPECT_EQ(count, static_cast<int>(2 * nodes.size() - border_nodes.size() - 2));
    EXPECT_EQ(static_cast<long>(nodes.size()) - static_cast<long>(undirected) + count, 1); // V - E + T
    EXPECT_EQ(border_nodes.size(), 8u); // the corners and the side midpoints
}

namespace {
// A base-edge choice that gives one edge once and then nothing, so that one step runs.
FrontEdge* chosen_once = nullptr;
FrontEdge* choose_once() {
    FrontEdge* e = chosen_once;
    chosen_once = nullptr;
    return e;
}
} // namespace

class OmrikFrontStep : public OmrikFront {
protected:
    void SetUp() override {
        OmrikFront::SetUp();
        set_glob_h(1.0);
        Context& c = *context();
        c.xmin = c.ymin = -10;
        c.xmax = c.ymax = 10;
        c.choose_hook = reinterpret_cast<Hook>(choose_once);
        c.choose_mode = -1;
    }

    // Runs one step on the base e; returns what it printed.
    static std::string step(FrontEdge* e) {
        chosen_once = e;
        testing::internal::CaptureStdout();
        mesh_subdomain(0, nullptr, false);
        std::fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(OmrikFrontStep, NodeNearerToTheSearchPointThanPointEightyFiveHIsUsed) {
    // Base (0,0)-(1,0), h 1: P = (0.5, 1), S = (0.5, 0.8). A front node X 0.14 from S is the
    // third corner; one 0.92 from S is not, and a new node is made at P.
    struct Case {
        float xx, xy;
        bool used;
    } const cases[] = {{0.6f, 0.9f, true}, {0.5f, 1.72f, false}};
    for (const Case& k : cases) {
        free_front();
        Node *a = node(0, 0), *b = node(1, 0), *q = node(1.5f, 2), *x = node(k.xx, k.xy), *r = node(-0.5f, 2);
        std::vector<FrontEdge*> edges = loop({a, b, q, x, r});
        const std::uint32_t nodes = context()->node_count;
        EXPECT_EQ(step(edges[0]), "");
        ASSERT_NE(context()->elements, nullptr);
        const Element* t = context()->elements;
        EXPECT_EQ(t->corner0, a);
        EXPECT_EQ(t->corner1, b);
        if (k.used) {
            EXPECT_EQ(t->corner2, x);
            EXPECT_EQ(context()->node_count, nodes);
        } else {
            EXPECT_EQ(t->corner2->x, 0.5f);
            EXPECT_EQ(t->corner2->y, 1.0f);
            EXPECT_EQ(context()->node_count, nodes + 1);
        }
    }
}

TEST_F(OmrikFrontStep, CandidateTriangleHoldingFrontNodesTakesTheLowestOfThem) {
    // The outer square (0,0) (1,0) (1,2) (0,2) and a small hole near A whose nodes are all
    // farther than 0.85 h from S but inside the triangle (A, B, P): the candidate moves from
    // node to node until its triangle holds none, which ends at Y.
    Node *a = node(0, 0), *b = node(1, 0), *q = node(1, 2), *r = node(0, 2);
    Node *y = node(0.05f, 0.02f), *y2 = node(0.06f, 0.04f), *y3 = node(0.07f, 0.03f);
    std::vector<FrontEdge*> outer = loop({a, b, q, r});
    loop({y, y2, y3}); // clockwise: a hole
    const std::uint32_t nodes = context()->node_count;
    EXPECT_EQ(step(outer[0]), "");
    ASSERT_NE(context()->elements, nullptr);
    EXPECT_EQ(context()->elements->corner2, y);
    EXPECT_EQ(context()->node_count, nodes);
}

TEST_F(OmrikFrontStep, CandidatesThatHoldEachOtherEndTestgenAfterItsLastVisitAndMeshingGoesOn) {
    // Two hole nodes at one point: each one's triangle holds the other, so the candidate
    // changes at every visit until the limit, then the step goes on with the last one.
    Node *a = node(0, 0), *b = node(1, 0), *q = node(1, 2), *r = node(0, 2);
    Node *y = node(0.05f, 0.02f), *y2 = node(0.06f, 0.04f), *twin = node(0.05f, 0.02f);
    std::vector<FrontEdge*> outer = loop({a, b, q, r});
    loop({y, y2, twin});
    const std::string printed = step(outer[0]);
    EXPECT_NE(printed.find("testgen - Max number of iterations reached, mesh can be invalid\n"),
              std::string::npos)
        << printed;
    ASSERT_NE(context()->elements, nullptr);
    const Node* third = context()->elements->corner2;
    EXPECT_TRUE(third == y || third == twin);
    EXPECT_EQ(printed.find("Error"), std::string::npos);
}

TEST_F(OmrikFrontStep, StretchedIdealPointFollowsTheStretchDirection) {
    // Stretching along y by 2: distances along y count half, so the ideal point of the base
    // (0,0)-(1,0) lies twice as high, and the half-base floor is not applied.
    context()->stretch = 1;
    context()->stretch_hook = reinterpret_cast<Hook>(+[](double, double, std::int32_t, double* c, double* s) {
        *c = 0.0;
        *s = 2.0;
    });
    Node *a = node(0, 0), *b = node(1, 0), *far = node(4, 0);
    IdealPoint p = ideal_point(a, b);
    EXPECT_NEAR(p.px, 0.5, 1e-6);
    EXPECT_NEAR(p.py, 2.0, 1e-6); // r = 1: one stretched unit, two real ones
    EXPECT_NEAR(p.sy, 1.6, 1e-6);
    EXPECT_DOUBLE_EQ(stretch_factor, 2.0);
    // A long base with h 0.5: r = 0.125 (below the unstretched floor of 0.5), height 0.5
    // stretched, 1 real.
    set_glob_h(0.5);
    p = ideal_point(a, far);
    EXPECT_NEAR(p.px, 2.0, 1e-6);
    EXPECT_NEAR(p.py, 1.0, 1e-6);
    // The transform itself: (1, 4) -> (1, 2), and the squared distance follows it.
    double x, yv;
    stretch_apply(1.0, 4.0, &x, &yv);
    EXPECT_NEAR(x, 1.0, 1e-12);
    EXPECT_NEAR(yv, 2.0, 1e-12);
    EXPECT_NEAR(dist2(0, 0, 0, 4), 4.0, 1e-12);
    EXPECT_NEAR(dist2(0, 0, 4, 0), 16.0, 1e-12);
    // Without a stretching function the message; the direction stays (its unit vector gives a
    // factor of 1).
    context()->stretch_hook = nullptr;
    testing::internal::CaptureStdout();
    setup_stretch(0, 0);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "get_stretching: *ERROR*, no stretching function defined\n");
    EXPECT_DOUBLE_EQ(stretch_cos, 0.0);
    EXPECT_DOUBLE_EQ(stretch_sin, 1.0);
    EXPECT_DOUBLE_EQ(stretch_factor, 1.0);
}

TEST_F(OmrikFrontStep, AngleRuleTakesTheNeighbourThatTheNewNodeWouldComeWithinTwentyFiveDegreesOf) {
    // Base (0,0)-(1,0), h 1: P = (0.5, 1) lies 63.4 degrees from the base at A. The front's
    // neighbour R of A, 2 away (beyond 0.85 h of S), at 80 degrees would leave a gap of 16.6
    // degrees: R is taken. At 95 degrees the gap is 31.6 degrees: a new node is made at P.
    const double pi = 4.0 * std::atan(1.0);
    struct Case {
        double degrees;
        bool taken;
    } const cases[] = {{80.0, true}, {95.0, false}};
    for (const Case& k : cases) {
        free_front();
        const double t = k.degrees * pi / 180.0;
        Node *a = node(0, 0), *b = node(1, 0), *q = node(3, 3);
        Node* r = node(static_cast<float>(2 * std::cos(t)), static_cast<float>(2 * std::sin(t)));
        std::vector<FrontEdge*> edges = loop({a, b, q, r});
        EXPECT_EQ(step(edges[0]), "");
        ASSERT_NE(context()->elements, nullptr);
        const Node* third = context()->elements->corner2;
        if (k.taken) {
            EXPECT_EQ(third, r) << k.degrees;
        } else {
            EXPECT_EQ(third->x, 0.5f) << k.degrees;
            EXPECT_EQ(third->y, 1.0f) << k.degrees;
        }
    }
}

TEST_F(OmrikFront, ThousandElementMeshTakesUnderOneSecond) {
    // The unit square with h 0.04 gives over 1000 elements; with h 0.05 (the fine square of the
    // mesh checks) over 600. The times are printed for the record.
    tree_destroy();
    context()->current_mesh = nullptr;
    for (const double h : {0.05, 0.04}) {
        std::string text =
            "clearmesh\nhsize " + std::to_string(h) +
            "\ndomain\nsubdomain 0 0\npiece 1 0\npiece 1 1\npiece 0 1\npiece 0 0\nenddomain\nmesh\n";
        FILE* source = fmemopen(text.data(), text.size(), "r");
        testing::internal::CaptureStdout();
        const auto start = std::chrono::steady_clock::now();
        run_script(source);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::fflush(stdout);
        std::fclose(source);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        const std::uint32_t elements = context()->element_count;
        std::printf("unit square, h %.2f: %u elements in %.4f s\n", h, elements, seconds);
        EXPECT_GT(elements, h < 0.045 ? 1000u : 600u);
        EXPECT_LT(seconds, 1.0);
        text = "cleardomain\n";
        source = fmemopen(text.data(), text.size(), "r");
        run_script(source);
        std::fclose(source);
    }
}
