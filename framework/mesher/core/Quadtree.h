#pragma once

// The region quadtree of front edges, keyed by the position of each edge's start node, and the
// front records it stores. One tree, in module-level state.

#include "framework/mesher/core/Context.h"
#include "omrik_export.h"

#include <cstdint>

namespace omrik {

struct FrontEdge {
    Node* node; // its start node; the edge runs to its successor's node
    FrontEdge* next;
    FrontEdge* prev;
    FrontLoop* loop;
};

struct FrontLoop {
    FrontEdge* first;
    FrontLoop* next;
};

OMRIK_EXPORT Pool& front_edge_pool();
OMRIK_EXPORT Pool& cell_pool();

// Slot kinds.
constexpr std::int16_t SLOT_EMPTY = 0, SLOT_CELL = 1, SLOT_EDGE = 2, SLOT_LIST = 3;

struct QuadCell {
    std::int16_t kind[4];
    void* ref[4];
};

struct EdgeListCell {
    FrontEdge* edge;
    EdgeListCell* next;
};

// Depth at which edges whose nodes cannot be separated (equal coordinates) share one list leaf.
constexpr int TREE_MAX_DEPTH = 64;

struct TreeState {
    std::int16_t root_kind;
    void* root_ref;
    double cx, cy, hx, hy;
    std::uint32_t count;
};

OMRIK_EXPORT const TreeState& tree_state();

OMRIK_EXPORT void tree_create(double xmin, double ymin, double xmax, double ymax);
OMRIK_EXPORT void tree_destroy();
OMRIK_EXPORT void tree_insert(FrontEdge* edge);
OMRIK_EXPORT void DELNODETREE(FrontEdge* edge);
// The edge stored at exactly (x, y), or null; *kind gets the leaf's kind (2 or 3) when found.
OMRIK_EXPORT FrontEdge* tree_lookup(double x, double y, int* kind = nullptr);
OMRIK_EXPORT FrontEdge* tree_first();
// Calls test on the edges near P (radius r) until it returns true; returns whether it did.
using EdgeTest = bool (*)(FrontEdge* edge, void* data);
OMRIK_EXPORT bool tree_visit(double px, double py, double r, EdgeTest test, void* data);
// The edge whose node lies strictly left of A->B and nearest to S, or null.
OMRIK_EXPORT FrontEdge* tree_nearest(double sx, double sy, double ax, double ay, double bx, double by);

// The stretch transform of the current stretch state, and the squared distance that follows it
// when the context's stretch is set.
OMRIK_EXPORT void stretch_apply(double x, double y, double* rx, double* ry);
OMRIK_EXPORT double dist2(double px, double py, double qx, double qy);

} // namespace omrik
