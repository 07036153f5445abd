// The front-edge quadtree: leaves, collapse, first, lookup, visit and nearest, and a randomised
// run against a plain list.

#include "framework/mesher/core/Quadtree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace omrik;

namespace {

FrontEdge* edge_at(Node* node) {
    auto* e = static_cast<FrontEdge*>(pool_alloc(front_edge_pool()));
    e->node = node;
    return e;
}

QuadCell* root_cell() {
    return tree_state().root_kind == SLOT_CELL ? static_cast<QuadCell*>(tree_state().root_ref) : nullptr;
}

bool collect(FrontEdge* e, void* data) {
    static_cast<std::vector<FrontEdge*>*>(data)->push_back(e);
    return false;
}

} // namespace

TEST(OmrikQuadtree, TwoEdgesOfOneNodeMakeAListLeafThatShrinksBack) {
    tree_create(0, 0, 4, 4);
    Node* n = new_node(1, 1);
    FrontEdge* a = edge_at(n);
    FrontEdge* b = edge_at(n);
    tree_insert(a);
    tree_insert(b);
    ASSERT_EQ(tree_state().root_kind, SLOT_LIST);
    auto* list = static_cast<EdgeListCell*>(tree_state().root_ref);
    EXPECT_EQ(list->edge, b); // the new edge first
    EXPECT_EQ(list->next->edge, a);
    int kind = 0;
    EXPECT_EQ(tree_lookup(1, 1, &kind), b);
    EXPECT_EQ(kind, SLOT_LIST);
    DELNODETREE(b);
    EXPECT_EQ(tree_state().root_kind, SLOT_EDGE);
    EXPECT_EQ(tree_state().root_ref, a);
    DELNODETREE(a);
    EXPECT_EQ(tree_state().root_kind, SLOT_EMPTY);
    EXPECT_EQ(tree_state().count, 0u);
}

TEST(OmrikQuadtree, FourQuartersMakeOneCellAndFirstIsLowerLeft) {
    tree_create(0, 0, 4, 4);
    // Upper right, lower right, upper left, lower left; (2, 2) lies on both split lines and so
    // belongs to the lower-left quarter.
    Node* nodes[4] = {new_node(3, 3), new_node(3, 1), new_node(1, 3), new_node(2, 2)};
    FrontEdge* edges[4];
    for (int i = 0; i < 4; ++i) {
        edges[i] = edge_at(nodes[i]);
        tree_insert(edges[i]);
    }
    QuadCell* cell = root_cell();
    ASSERT_NE(cell, nullptr);
    for (int q = 0; q < 4; ++q)
        EXPECT_EQ(cell->kind[q], SLOT_EDGE) << q;
    EXPECT_EQ(cell->ref[0], edges[3]);
    EXPECT_EQ(cell->ref[1], edges[1]);
    EXPECT_EQ(cell->ref[2], edges[2]);
    EXPECT_EQ(cell->ref[3], edges[0]);
    EXPECT_EQ(tree_first(), edges[3]);
    EXPECT_EQ(cell_pool().live, 1);

    // Deleting all collapses the cell; the root ends empty.
    for (FrontEdge* e : edges)
        DELNODETREE(e);
    EXPECT_EQ(tree_state().root_kind, SLOT_EMPTY);
    EXPECT_EQ(cell_pool().live, 0);
    EXPECT_EQ(tree_first(), nullptr);
}

TEST(OmrikQuadtree, DeletingAnEdgeThatIsNotStoredWarns) {
    tree_create(0, 0, 4, 4);
    FrontEdge* stored = edge_at(new_node(1, 1));
    FrontEdge* other = edge_at(new_node(1, 1));
    tree_insert(stored);
    testing::internal::CaptureStdout();
    DELNODETREE(other);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Warning: DELNODETREE: node not found\n");
    EXPECT_EQ(tree_state().root_ref, stored);
}

TEST(OmrikQuadtree, NearestTakesOnlyNodesStrictlyLeftOfTheBase) {
    tree_create(0, 0, 10, 10);
    // Base A (2, 5) -> B (8, 5): left is y > 5.
    Node* on_line = new_node(5, 5);   // on the base line, nearest of all to S
    Node* right = new_node(5, 4.9f);  // right of the base
    Node* left_far = new_node(9, 9);  // left, far
    Node* left_near = new_node(4, 7); // left, nearer to S (5, 5.5)
    for (Node* n : {on_line, right, left_far})
        tree_insert(edge_at(n));
    FrontEdge* near_edge = edge_at(left_near);
    EXPECT_EQ(tree_nearest(5, 5.5, 2, 5, 8, 5)->node, left_far);
    tree_insert(near_edge);
    EXPECT_EQ(tree_nearest(5, 5.5, 2, 5, 8, 5), near_edge);
    // Reversing the base: only the node right of the old base is left of the new one.
    EXPECT_EQ(tree_nearest(5, 5.5, 8, 5, 2, 5)->node, right);
    // A base along the top, left to right: its left side is above, where no node lies.
    EXPECT_EQ(tree_nearest(5, 5, 0, 10, 10, 10), nullptr);
}

TEST(OmrikQuadtree, VisitFindsEveryEdgeWithinTheRadius) {
    tree_create(0, 0, 16, 16);
    std::vector<FrontEdge*> all;
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) {
            all.push_back(edge_at(new_node(float(i) + 0.5f, float(j) + 0.5f)));
            tree_insert(all.back());
        }
    std::vector<FrontEdge*> seen;
    EXPECT_FALSE(tree_visit(7.2, 8.1, 2.0, collect, &seen));
    for (FrontEdge* e : all) {
        const double d = std::hypot(e->node->x - 7.2, e->node->y - 8.1);
        if (d < 2.0) {
            EXPECT_NE(std::find(seen.begin(), seen.end(), e), seen.end()) << e->node->x << ", " << e->node->y;
        }
    }
    EXPECT_LT(seen.size(), all.size()); // far quarters were pruned
    // A test that stops ends the visit at once.
    int calls = 0;
    EXPECT_TRUE(tree_visit(
        7.2, 8.1, 2.0, [](FrontEdge*, void* data) { return ++*static_cast<int*>(data) == 3; }, &calls));
    EXPECT_EQ(calls, 3);
}

TEST(OmrikQuadtree, DistinctNodesAtEqualCoordinatesEndInOneListLeaf) {
    tree_create(0, 0, 1, 1);
    Node* near = new_node(0.25f, 0.25f);
    Node* a = new_node(0.75f, 0.75f);
    Node* b = new_node(0.75f, 0.75f);
    FrontEdge* ea = edge_at(a);
    FrontEdge* eb = edge_at(b);
    tree_insert(edge_at(near));
    tree_insert(ea);
    tree_insert(eb);
    // Walk down to the leaf of (0.75, 0.75): a chain of cells no deeper than the limit.
    int depth = 0;
    std::int16_t kind = tree_state().root_kind;
    void* ref = tree_state().root_ref;
    while (kind == SLOT_CELL) {
        auto* cell = static_cast<QuadCell*>(ref);
        int next = -1;
        for (int q = 0; q < 4; ++q)
            if (cell->kind[q] == SLOT_CELL || (cell->kind[q] == SLOT_LIST))
                next = q;
        ASSERT_GE(next, 0);
        kind = cell->kind[next];
        ref = cell->ref[next];
        ++depth;
    }
    EXPECT_EQ(kind, SLOT_LIST);
    EXPECT_LE(depth, TREE_MAX_DEPTH);
    DELNODETREE(ea);
    DELNODETREE(eb);
    EXPECT_EQ(tree_state().root_kind, SLOT_EDGE);
    EXPECT_EQ(cell_pool().live, 0);
}

TEST(OmrikQuadtree, RandomInsertsAndDeletesAgreeWithAPlainList) {
    std::mt19937 random(114);
    std::uniform_int_distribution<int> coordinate(0, 200); // a coarse grid: shared positions occur
    tree_create(0, 0, 100, 100);
    std::vector<Node*> nodes;
    for (int i = 0; i < 2000; ++i)
        nodes.push_back(new_node(coordinate(random) * 0.5f, coordinate(random) * 0.5f));
    std::vector<FrontEdge*> stored, pending;
    for (int i = 0; i < 10000; ++i)
        pending.push_back(edge_at(nodes[static_cast<std::size_t>(i) % nodes.size()]));
    std::shuffle(pending.begin(), pending.end(), random);

    // What the tree must answer at (x, y): the leaf's first edge of a node at exactly (x, y).
    auto check = [&](const Node* probe) {
        FrontEdge* found = tree_lookup(probe->x, probe->y);
        const bool expected = std::any_of(stored.begin(), stored.end(), [&](FrontEdge* e) {
            return e->node->x == probe->x && e->node->y == probe->y;
        });
        ASSERT_EQ(found != nullptr, expected) << probe->x << ", " << probe->y;
        if (found) {
            EXPECT_EQ(found->node->x, probe->x);
            EXPECT_EQ(found->node->y, probe->y);
            EXPECT_NE(std::find(stored.begin(), stored.end(), found), stored.end());
        }
    };
    std::size_t step = 0;
    testing::internal::CaptureStdout();
    while (!pending.empty() || !stored.empty()) {
        const bool insert = !pending.empty() && (stored.empty() || random() % 3 != 0);
        FrontEdge* e;
        if (insert) {
            e = pending.back();
            pending.pop_back();
            tree_insert(e);
            stored.push_back(e);
        } else {
            const std::size_t at = random() % stored.size();
            e = stored[at];
            stored.erase(stored.begin() + static_cast<std::ptrdiff_t>(at));
            DELNODETREE(e);
        }
        ASSERT_EQ(tree_state().count, stored.size());
        check(e->node);
        if (++step % 97 == 0)
            check(nodes[step % nodes.size()]);
    }
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), ""); // no delete failed
    EXPECT_EQ(tree_state().root_kind, SLOT_EMPTY);
    EXPECT_EQ(cell_pool().live, 0);
    EXPECT_EQ(cell_pool().blocks, nullptr);
}

TEST(OmrikQuadtree, DestroyFreesEverything) {
    tree_create(0, 0, 8, 8);
    Node* shared = new_node(1, 1);
    tree_insert(edge_at(shared));
    tree_insert(edge_at(shared));
    for (int i = 0; i < 8; ++i)
        tree_insert(edge_at(new_node(float(i), 7)));
    EXPECT_GT(cell_pool().live, 0);
    tree_destroy();
    EXPECT_EQ(cell_pool().live, 0);
    EXPECT_EQ(tree_state().root_kind, SLOT_EMPTY);
    EXPECT_EQ(tree_state().count, 0u);
    EXPECT_EQ(tree_state().hx, 0.0);
}
