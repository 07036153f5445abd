// Refinement, the pigra smoothing pass and the diagonal flips, on meshes made by scripts and on
// small hand-made meshes. Each test runs in its own process on a fresh context.

#include "framework/mesher/core/Refine.h"
#include "framework/mesher/core/Borders.h"
#include "framework/mesher/core/Context.h"
#include "framework/mesher/core/Messages.h"
#include "framework/mesher/language/Interpreter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace omrik;

namespace {

const double pi = 4.0 * std::atan(1.0);

struct ScriptRun {
    int result;
    std::string output;
};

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

std::string square_script(double h, double x0 = 0.0, double size = 1.0) {
    const std::string a = std::to_string(x0), b = std::to_string(x0 + size), s = std::to_string(size);
    return "hsize " + std::to_string(h) + "\ndomain\nsubdomain " + a + ", 0\npiece " + b + ", 0\npiece " + b +
           ", " + s + "\npiece " + a + ", " + s + "\npiece " + a + ", 0\nenddomain\nmesh\n";
}

std::vector<Element*> elements_of(const MeshRecord* mesh) {
    std::vector<Element*> list;
    for (Element* e = mesh->elements; e; e = e->next)
        list.push_back(e);
    return list;
}

std::vector<Element*> all_elements() {
    std::vector<Element*> list;
    for (MeshRecord* mesh = context()->meshes; mesh; mesh = mesh->next)
        for (Element* e : elements_of(mesh))
            list.push_back(e);
    return list;
}

Node* corner(Element* e, int i) {
    return i == 0 ? e->corner0 : i == 1 ? e->corner1 : e->corner2;
}

using Point = std::pair<double, double>;
using Edge = std::pair<Point, Point>;

Edge edge_key(const Node* p, const Node* q) {
    Point a{p->x, p->y}, b{q->x, q->y};
    return a < b ? Edge{a, b} : Edge{b, a};
}

// Every edge of the mesh with the number of elements that have it; also checks that the element
// lists of the nodes hold exactly the elements that have them as corners.
std::map<Edge, int> edges_and_lists() {
    std::map<Edge, int> edges;
    std::map<const Node*, std::multiset<const Element*>> expected;
    for (Element* e : all_elements())
        for (int i = 0; i < 3; ++i) {
            ++edges[edge_key(corner(e, i), corner(e, (i + 1) % 3))];
            expected[corner(e, i)].insert(e);
        }
    for (Node* n = context()->nodes; n; n = n->next) {
        std::multiset<const Element*> listed;
        for (const ElementChunk* c = n->elements; c; c = c->next)
            for (int i = 0; i < c->count; ++i)
                listed.insert(c->entries[i]);
        EXPECT_EQ(listed, expected[n]) << "the element list of node (" << n->x << ", " << n->y << ")";
    }
    return edges;
}

// A hand-made mesh: nodes of the given kinds and counter-clockwise elements in one mesh record.
class OmrikHandMesh : public testing::Test {
protected:
    void SetUp() override {
        initialize(0);
        Context& c = *context();
        record = new_mesh_record(nullptr);
        c.current_mesh = record;
        c.meshes = record;
    }

    Node* node(double x, double y, std::uint16_t kind) {
        Node* n = new_node(static_cast<float>(x), static_cast<float>(y));
        n->kind = kind;
        register_node(n);
        return n;
    }

    Element* element(Node* a, Node* b, Node* c) {
        Element* e = new_element(a, b, c);
        record->elements = context()->elements;
        return e;
    }

    MeshRecord* record = nullptr;
};

TEST(OmrikRefine, DomrefineOfTwoTrianglesHalvesEachOfTheFiveSidesOnce) {
    initialize(0);
    run(square_script(1.0));
    ASSERT_EQ(context()->element_count, 2u);
    const ScriptRun r = run("domrefine\n");
    EXPECT_EQ(r.output, ""); // refine_check reports nothing
    EXPECT_EQ(context()->element_count, 8u);
    ASSERT_EQ(context()->meshes->count, 8u);
    EXPECT_EQ(context()->globalflags & 2u, 0u);
    // The nodes: the 4 corners and the midpoints of the 4 sides and of the diagonal.
    std::set<Point> nodes;
    for (Node* n = context()->nodes; n; n = n->next)
        nodes.insert({n->x, n->y});
    const std::set<Point> expected{{0, 0},   {1, 0},   {1, 1},   {0, 1},    {0.5, 0},
                                   {1, 0.5}, {0.5, 1}, {0, 0.5}, {0.5, 0.5}};
    EXPECT_EQ(nodes, expected);
    // Each triangle is an eighth of the square, counter-clockwise, with sides 0.5, 0.5 and
    // sqrt(0.5): each parent split into four halves-scaled copies.
    for (Element* e : all_elements()) {
        EXPECT_NEAR(element_area(e), 0.125, 1e-12);
        EXPECT_EQ(e->flags & ELEMENT_UNCOUNTED, 0);
    }
    // Conforming: 16 edges, the 8 on the border in one element, the 8 inside in two.
    const std::map<Edge, int> edges = edges_and_lists();
    EXPECT_EQ(edges.size(), 16u);
    int border = 0;
    for (const auto& [edge, count] : edges) {
        const bool on_border =
            (edge.first.first == edge.second.first && (edge.first.first == 0 || edge.first.first == 1)) ||
            (edge.first.second == edge.second.second && (edge.first.second == 0 || edge.first.second == 1));
        EXPECT_EQ(count, on_border ? 1 : 2);
        border += on_border;
    }
    EXPECT_EQ(border, 8);
    // The border midpoints became border nodes; the midpoint of the diagonal is interior.
    for (Node* n = context()->nodes; n; n = n->next) {
        if (n->x == 0.5f && n->y == 0.5f) {
            EXPECT_EQ(n->kind, NODE_INTERIOR);
        } else if (n->x == 0.5f || n->y == 0.5f) {
            EXPECT_EQ(n->kind, NODE_BORDER);
        }
    }
}

TEST(OmrikRefine, SubrefineSplitsOnlyTheTaggedMeshAndBisectsItsNeighboursInTheOtherOne) {
    initialize(0);
    // Two unit squares sharing the side x = 1, tagged 1 and 2.
    run("hsize 0.25\ndomain\nsubdomain 0, 0\ntag 1\npiece 1, 0\npiece 1, 1\npiece 0, 1\npiece 0, 0\n"
        "subdomain 1, 0\ntag 2\npiece 2, 0\npiece 2, 1\npiece 1, 1\npiece 1, 0\nfaced\nenddomain\nmesh\n");
    std::map<std::uint32_t, MeshRecord*> by_tag;
    for (MeshRecord* m = context()->meshes; m; m = m->next)
        by_tag[m->tag] = m;
    ASSERT_EQ(by_tag.size(), 2u);
    const std::size_t n1 = elements_of(by_tag[1]).size(), n2 = elements_of(by_tag[2]).size();
    // The elements of mesh 1 with a side on the shared line.
    std::size_t on_line = 0;
    for (Element* e : elements_of(by_tag[1]))
        for (int i = 0; i < 3; ++i)
            on_line += corner(e, i)->x == 1.0f && corner(e, (i + 1) % 3)->x == 1.0f;
    ASSERT_GT(on_line, 0u);
    const ScriptRun r = run("subrefine 2\n");
    EXPECT_EQ(r.output, "");
    // Every element of mesh 2 became four; each neighbour in mesh 1 was bisected once, and its
    // child stayed in mesh 1.
    EXPECT_EQ(elements_of(by_tag[2]).size(), 4 * n2);
    EXPECT_EQ(elements_of(by_tag[1]).size(), n1 + on_line);
    EXPECT_EQ(by_tag[1]->count, n1 + on_line);
    EXPECT_EQ(by_tag[2]->count, 4 * n2);
    for (Element* e : elements_of(by_tag[1]))
        for (int i = 0; i < 3; ++i)
            EXPECT_LE(corner(e, i)->x, 1.0f);
    for (Element* e : elements_of(by_tag[2]))
        for (int i = 0; i < 3; ++i)
            EXPECT_GE(corner(e, i)->x, 1.0f);
    // Conforming: no edge in more than two elements, and only the outline's edges in one.
    for (const auto& [edge, count] : edges_and_lists()) {
        const bool outline =
            (edge.first.first == edge.second.first && (edge.first.first == 0 || edge.first.first == 2)) ||
            (edge.first.second == edge.second.second && (edge.first.second == 0 || edge.first.second == 1));
        EXPECT_EQ(count, outline ? 1 : 2) << edge.first.first << "," << edge.first.second << " - "
                                          << edge.second.first << "," << edge.second.second;
    }
}

TEST(OmrikRefine, AMidpointOnAnArcBorderLiesOnTheArcAsABorderNode) {
    initialize(0);
    // A disc of radius 2 about (0, 0) made of four arcs.
    run("hsize 0.6\ndomain\nsubdomain 2, 0\npiece 0, 2\narc 2\npiece -2, 0\narc 2\npiece 0, -2\narc 2\n"
        "piece 2, 0\narc 2\nenddomain\nmesh\n");
    std::set<Node*> before;
    for (Node* n = context()->nodes; n; n = n->next)
        before.insert(n);
    std::size_t border_edges = 0;
    for (const auto& [edge, count] : edges_and_lists())
        border_edges += count == 1;
    ASSERT_GT(border_edges, 8u);
    const ScriptRun r = run("domrefine\ntestmesh\n");
    EXPECT_EQ(r.output, "*>* elements are OK\n");
    std::size_t on_border = 0;
    for (Node* n = context()->nodes; n; n = n->next) {
        if (before.count(n))
            continue;
        if (n->kind == NODE_BORDER) {
            ++on_border;
            EXPECT_NEAR(std::hypot(n->x, n->y), 2.0, 1e-6);
        } else {
            EXPECT_EQ(n->kind, NODE_INTERIOR);
            EXPECT_LT(std::hypot(n->x, n->y), 2.0 - 1e-3);
        }
    }
    // One new border node on each border side.
    EXPECT_EQ(on_border, border_edges);
    std::size_t border_after = 0;
    for (const auto& [edge, count] : edges_and_lists())
        border_after += count == 1;
    EXPECT_EQ(border_after, 2 * border_edges);
}

TEST(OmrikRefine, BorderMidpointsBesideARestraintPointStayBetweenTheirNodes) {
    initialize(0);
    // The restraint point (1.95, 0.3) is joined to a node of the side x = 2, whose border
    // function is then split there: the side's function goes on past that node.
    run("hsize 0.2\ndomain\nsubdomain 0, 0\npiece 2, 0\npiece 2, 2\npiece 0, 2\npiece 0, 0\n"
        "newrestrain 1.95, 0.3\nenddomain\nmesh\n");
    std::set<Node*> before;
    std::vector<double> side;
    for (Node* n = context()->nodes; n; n = n->next) {
        before.insert(n);
        if (n->x == 2.0f)
            side.push_back(n->y);
    }
    std::sort(side.begin(), side.end());
    side.erase(std::unique(side.begin(), side.end()), side.end());
    ASSERT_GT(side.size(), 5u);
    EXPECT_EQ(run("domrefine\ntestmesh\n").output, "*>* elements are OK\n");
    // Every new node on the side halves two neighbouring nodes of it, and each pair is halved once.
    std::vector<double> halves;
    for (Node* n = context()->nodes; n; n = n->next)
        if (!before.count(n) && n->kind == NODE_BORDER && std::fabs(n->x - 2.0f) < 1e-6f)
            halves.push_back(n->y);
    std::sort(halves.begin(), halves.end());
    ASSERT_EQ(halves.size(), side.size() - 1);
    for (std::size_t i = 0; i < halves.size(); ++i)
        EXPECT_NEAR(halves[i], (side[i] + side[i + 1]) / 2.0, 1e-6);
}

TEST(OmrikRefine, AFixedElementRefusesTheRequestsThatTouchIt) {
    initialize(0);
    run(square_script(1.0));
    std::vector<Element*> two = all_elements();
    ASSERT_EQ(two.size(), 2u);
    two[0]->flags |= ELEMENT_FIXED;
    const std::string refused = "\nFatal: Error number 3052\n\n\nInfo: Information number 52\n\n";
    // Both requests are refused: one is the fixed element's own, the other consults it.
    EXPECT_EQ(run("domrefine\n").output, refused + refused);
    EXPECT_EQ(all_elements().size(), 2u);
    EXPECT_EQ(context()->node_count, 4u);
    EXPECT_EQ(refine_requests(), nullptr);
    // A forced request splits the fixed element and bisects its neighbour.
    testing::internal::CaptureStdout();
    push_refine_request(REFINE_SPLIT | REFINE_FORCE, two[0]);
    refine();
    refine_check();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(all_elements().size(), 6u);
    EXPECT_EQ(context()->node_count, 7u);
}

TEST(OmrikRefine, ARequestOfNoTypeIsReportedAndDropped) {
    initialize(0);
    run(square_script(1.0));
    testing::internal::CaptureStdout();
    push_refine_request(5, all_elements()[0]);
    push_refine_request(0, all_elements()[0]);
    refine();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "*** Nessun tipo\n*** Nessun tipo\n");
    EXPECT_EQ(refine_requests(), nullptr);
    EXPECT_EQ(all_elements().size(), 2u);
}

TEST(OmrikRefine, ACountThatDoesNotMatchItsElementsIsReported) {
    initialize(0);
    run(square_script(1.0));
    context()->meshes->count = 3;
    testing::internal::CaptureStdout();
    refine_check();
    const std::string out = testing::internal::GetCapturedStdout();
    // The record's own count and the total both differ.
    EXPECT_EQ(out, std::string("\nFatal: Error number 55\n\n\nFatal: Fatal error number 55\n\n") +
                       "\nFatal: Error number 55\n\n\nFatal: Fatal error number 55\n\n");
}

TEST_F(OmrikHandMesh, PigraMovesOnlyInteriorNodesToTheMeanOfTheirNeighbours) {
    // A square ring about (0, 0) and a centre node off the middle; the mean of the ring is the
    // origin (each ring node is counted twice, by its two elements).
    const std::pair<std::uint16_t, bool> cases[] = {
        {NODE_INTERIOR, true},
        {NODE_BORDER, false},
        {NODE_VERTEX, false},
        {NODE_INTERIOR | NODE_FIXED, false},
    };
    for (const auto& [kind, moves] : cases) {
        initialize(0);
        SetUp();
        Node* ring[] = {node(-1, -1, NODE_VERTEX), node(1, -1, NODE_VERTEX), node(1, 1, NODE_VERTEX),
                        node(-1, 1, NODE_VERTEX)};
        Node* p = node(0.2, 0.3, kind);
        for (int i = 0; i < 4; ++i)
            element(p, ring[i], ring[(i + 1) % 4]);
        testing::internal::CaptureStdout();
        pigra();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(p->x, moves ? 0.0f : 0.2f) << "kind " << kind;
        EXPECT_EQ(p->y, moves ? 0.0f : 0.3f) << "kind " << kind;
        for (Node* r : ring)
            EXPECT_EQ(std::fabs(r->x) + std::fabs(r->y), 2.0f);
    }
}

TEST_F(OmrikHandMesh, PigraUndoesAMoveThatWouldInvertAnElement) {
    // An L-shaped ring (0,0) (4,0) (4,1) (1,1) (1,4) (0,4) about a node at (0.5, 0.5), inside
    // the unit square where every fan triangle is counter-clockwise. The mean of the ring,
    // (10/6, 10/6), lies outside the L, so the move would invert elements.
    const double xy[][2] = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};
    std::vector<Node*> ring;
    for (const auto& q : xy)
        ring.push_back(node(q[0], q[1], NODE_VERTEX));
    Node* p = node(0.5, 0.5, NODE_INTERIOR);
    for (std::size_t i = 0; i < ring.size(); ++i)
        element(p, ring[i], ring[(i + 1) % ring.size()]);
    for (Element* e : elements_of(record))
        ASSERT_GT(element_area(e), 0.0);
    testing::internal::CaptureStdout();
    pigra();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Warning: area test failed node not moved\n");
    EXPECT_EQ(p->x, 0.5f);
    EXPECT_EQ(p->y, 0.5f);
}

// Two triangles E = (a, b, e) and F = (b, a, f) over the diagonal a = (-1, 0), b = (1, 0), with
// e = (0, 1) and f = (0, -1 + d). For d = 0 all four points lie on the unit circle, and by the
// inscribed-angle theorem the angles at e and f (each subtending the diameter) are pi/2 each,
// summing to exactly pi. Moving f inward by d makes its angle 2 atan(1 / (1 - d)), which is
// pi/2 + d to first order: the sum is pi + d.
TEST_F(OmrikHandMesh, TheDiagonalFlipsWhenTheOppositeAnglesExceedPiByMoreThanTheTolerance) {
    const std::pair<double, bool> cases[] = {{0.0, false}, {0.5e-6, false}, {2e-6, true}, {0.1, true}};
    for (const auto& [d, flips] : cases) {
        initialize(0);
        SetUp();
        Node* a = node(-1, 0, NODE_BORDER);
        Node* b = node(1, 0, NODE_BORDER);
        Node* e = node(0, 1, NODE_BORDER);
        Node* f = node(0, -1 + d, NODE_BORDER);
        Element* ee = element(a, b, e);
        Element* ff = element(b, a, f);
        int t = 0;
        ASSERT_EQ(find_neighbour(ee, 3, &t), ff);
        ASSERT_EQ(t, 3);
        testing::internal::CaptureStdout();
        EXPECT_EQ(TRYFLIPPA(ee, 3, ff, 3), flips) << "d = " << d;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        if (flips) {
            EXPECT_EQ(ee->corner0, e);
            EXPECT_EQ(ee->corner1, f);
            EXPECT_EQ(ee->corner2, b);
            EXPECT_EQ(ff->corner0, f);
            EXPECT_EQ(ff->corner1, e);
            EXPECT_EQ(ff->corner2, a);
            EXPECT_GT(element_area(ee), 0.0);
            EXPECT_GT(element_area(ff), 0.0);
        } else {
            EXPECT_EQ(ee->corner0, a);
            EXPECT_EQ(ff->corner0, b);
        }
        edges_and_lists(); // the element lists follow the corners
    }
}

TEST_F(OmrikHandMesh, FlipdiagRunsOverTheRecordAndAFixedElementNeverFlips) {
    Node* a = node(-1, 0, NODE_BORDER);
    Node* b = node(1, 0, NODE_BORDER);
    Node* e = node(0, 1, NODE_BORDER);
    Node* f = node(0, -0.5, NODE_BORDER);
    Element* ee = element(a, b, e);
    Element* ff = element(b, a, f);
    ff->flags |= ELEMENT_FIXED;
    EXPECT_EQ(flipdiag(), 0);
    ff->flags &= static_cast<std::uint16_t>(~ELEMENT_FIXED);
    EXPECT_EQ(flipdiag(), 1);
    EXPECT_EQ(ee->corner0, e);
    // The working marks are gone afterwards.
    EXPECT_EQ(ee->flags & (ELEMENT_FLIP_MARK1 | ELEMENT_FLIP_MARK2), 0);
    EXPECT_EQ(ff->flags & (ELEMENT_FLIP_MARK1 | ELEMENT_FLIP_MARK2), 0);
    EXPECT_EQ(flipdiag(), 0); // now locally Delaunay
}

TEST_F(OmrikHandMesh, AMismatchedSharedSideIsFatal32) {
    Node* a = node(-1, 0, NODE_BORDER);
    Node* b = node(1, 0, NODE_BORDER);
    Node* e = node(0, 1, NODE_BORDER);
    Node* f = node(0, -0.5, NODE_BORDER);
    Element* ee = element(a, b, e);
    Element* ff = element(b, a, f);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(TRYFLIPPA(ee, 3, ff, 1)); // F's side 1 runs from a to f
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nFatal: Error number 32\n\n\nFatal: Fatal error number 32\n\n");
    EXPECT_EQ(ee->corner0, a);
    EXPECT_EQ(ff->corner0, b);
}

TEST(OmrikFlip, ARestraintStaysMadeOfMeshEdges) {
    initialize(0);
    // A restraint polyline whose sides have long thin triangles on them: the opposite angles of
    // some of its sides add up to more than pi.
    run("hsize 0.255\ndomain\nsubdomain 0, 0\npiece 0.486, 0\npiece 0.743, 0\npiece 2, 0\npiece 2, 2\n"
        "piece 0, 2\npiece 0, 0\nnewrestrain 0.345, 0.452\npiece 0.349, 1.29\npiece 0.486, 0\n"
        "piece 0.359, 0.948\nenddomain\nmesh\n");
    EXPECT_GT(flipdiag(), 0);
    const double polyline[][2] = {{0.345, 0.452}, {0.349, 1.29}, {0.486, 0}, {0.359, 0.948}};
    const std::map<Edge, int> edges = edges_and_lists();
    for (int k = 0; k + 1 < 4; ++k) {
        const double px = polyline[k][0], py = polyline[k][1];
        const double dx = polyline[k + 1][0] - px, dy = polyline[k + 1][1] - py;
        const double length = std::hypot(dx, dy);
        // The nodes on the segment, in order along it: each two neighbours make a mesh edge.
        std::vector<std::pair<double, Node*>> along;
        for (Node* n = context()->nodes; n; n = n->next) {
            const double s = ((n->x - px) * dx + (n->y - py) * dy) / (length * length);
            const double off = std::fabs((n->x - px) * dy - (n->y - py) * dx) / length;
            if (s > -1e-6 && s < 1 + 1e-6 && off < 1e-5)
                along.push_back({s, n});
        }
        std::sort(along.begin(), along.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
        ASSERT_GE(along.size(), 2u);
        EXPECT_NEAR(along.front().first, 0.0, 1e-5);
        EXPECT_NEAR(along.back().first, 1.0, 1e-5);
        for (std::size_t i = 0; i + 1 < along.size(); ++i)
            EXPECT_EQ(edges.count(edge_key(along[i].second, along[i + 1].second)), 1u)
                << "segment " << k << " between nodes " << i << " and " << i + 1;
    }
}

TEST(OmrikFlip, FlipdiagNeverPairsElementsOfTwoMeshRecords) {
    initialize(0);
    // Two squares sharing x = 1; the diagonals along the shared side would flip across it if
    // the records were not kept apart.
    run("hsize 0.2\ndomain\nsubdomain 0, 0\ntag 1\npiece 1, 0\npiece 1, 1\npiece 0, 1\npiece 0, 0\n"
        "subdomain 1, 0\ntag 2\npiece 2, 0\npiece 2, 1\npiece 1, 1\npiece 1, 0\nfaced\nenddomain\nmesh\n");
    EXPECT_GT(flipdiag(), 0);
    for (MeshRecord* m = context()->meshes; m; m = m->next)
        for (Element* e : elements_of(m))
            for (int i = 0; i < 3; ++i) {
                if (m->tag == 1)
                    EXPECT_LE(corner(e, i)->x, 1.0f);
                else
                    EXPECT_GE(corner(e, i)->x, 1.0f);
            }
    // Within each record every interior edge is now locally Delaunay (float32 coordinates).
    for (MeshRecord* m = context()->meshes; m; m = m->next)
        for (Element* e : elements_of(m))
            for (int s = 1; s <= 3; ++s) {
                int t = 0;
                Element* f = find_neighbour(e, s, &t);
                if (!f)
                    continue;
                bool same = false;
                for (Element* g : elements_of(m))
                    same |= g == f;
                if (!same)
                    continue;
                auto angle = [](const Node* o, const Node* p, const Node* q) {
                    const double ux = p->x - o->x, uy = p->y - o->y, vx = q->x - o->x, vy = q->y - o->y;
                    return std::acos((ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy)));
                };
                Node* a = corner(e, s % 3);
                Node* b = corner(e, (s + 1) % 3);
                EXPECT_LE(angle(corner(e, (s + 2) % 3), a, b) + angle(corner(f, (t + 2) % 3), a, b),
                          pi + 1e-5);
            }
}

} // namespace
