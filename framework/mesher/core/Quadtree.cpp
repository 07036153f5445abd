/*
 * Sorts front edges into a quadtree by the position of each edge's node and answers
 * exact-position, radius and nearest-on-one-side queries. A slot is empty or holds one edge, a
 * list of edges or a cell of four further slots. Cells store no geometry, so each walk starts from
 * the root box and halves it on the way down. tree_create must set the extent before edges go in;
 * deletion folds cells back, and tree_destroy frees the structure but not the edges. A node must
 * keep its coordinates while its edges are stored, because deletion finds the slot by position
 * again.
 */
#include "framework/mesher/core/Quadtree.h"

#include "framework/mesher/core/Messages.h"
#include "framework/mesher/language/Output.h"

#include <algorithm>
#include <cmath>

namespace omrik {

namespace {
// constinit demands constant initialisation, so both pools are ready before any dynamic
// initialiser runs.
constinit Pool edges_pool = make_pool(sizeof(FrontEdge), FRONT_EDGE_BLOCK, FRONT_EDGE_POOL_FATAL);
constinit Pool cells_pool = make_pool(sizeof(QuadCell), CELL_BLOCK, CELL_POOL_FATAL);
constexpr std::int32_t LIST_CELL_FATAL = 21;

// The functions here all work on this one tree, so only one can exist at a time.
TreeState tree{};

// Centre and half-sizes of the region a slot covers. It is rebuilt during descent and must stay in
// step with the slot being looked at.
struct Box {
    double cx, cy, hx, hy;
    int depth;
};

Box root_box() {
    return Box{tree.cx, tree.cy, tree.hx, tree.hy, 0};
}

// Points on a split line belong to the lower or left side.
int quarter(double x, double y, const Box& b) {
    return (x > b.cx ? 1 : 0) | (y > b.cy ? 2 : 0);
}

// Halves the sizes first, then moves the centre by the new half-size. From centre 0 and half-width
// 8, a right-hand quarter gets half-width 4 and centre 4. Only centres decide the quarter, so a
// point outside the root box still sorts into an outer quarter.
Box child_box(Box b, int q) {
    b.hx /= 2;
    b.hy /= 2;
    b.cx += (q & 1) ? b.hx : -b.hx;
    b.cy += (q & 2) ? b.hy : -b.hy;
    ++b.depth;
    return b;
}

int quarter_of(const Node* n, const Box& b) {
    return quarter(n->x, n->y, b);
}

// Puts a cell in front of next and returns it; a failed allocation is reported and gives null,
// with next untouched.
EdgeListCell* new_list_cell(FrontEdge* edge, EdgeListCell* next) {
    auto* cell = static_cast<EdgeListCell*>(mesher_alloc(sizeof(EdgeListCell)));
    if (!cell) {
        report(LIST_CELL_FATAL);
        return nullptr;
    }
    cell->edge = edge;
    cell->next = next;
    return cell;
}

bool in_list(const EdgeListCell* list, const FrontEdge* edge) {
    for (; list; list = list->next)
        if (list->edge == edge)
            return true;
    return false;
}

// Frees list cells and quadtree cells below a slot, children before their parent because the
// parent holds the references to them. The FrontEdge objects are left alone.
void free_slot(std::int16_t kind, void* ref) {
    if (kind == SLOT_LIST) {
        auto* list = static_cast<EdgeListCell*>(ref);
        while (list) {
            EdgeListCell* next = list->next;
            mesher_free(list);
            list = next;
        }
    } else if (kind == SLOT_CELL) {
        auto* cell = static_cast<QuadCell*>(ref);
        for (int q = 0; q < 4; ++q)
            free_slot(cell->kind[q], cell->ref[q]);
        pool_release(cells_pool, cell);
    }
}

// Removes the edge below one slot and simplifies that slot on the way back. The slot is passed by
// address so that a list can shrink to an edge, or a cell be replaced by its last entry, in place.
bool delete_from(std::int16_t* kind, void** ref, const Box& box, FrontEdge* edge) {
    switch (*kind) {
    case SLOT_EDGE:
        if (*ref != edge)
            return false;
        *kind = SLOT_EMPTY;
        *ref = nullptr;
        return true;
    case SLOT_LIST: {
        // A list holds one node's edges, or, from the depth limit on (and wherever a collapse
        // has lifted it to), the edges of nodes at equal coordinates: the edge is looked for in
        // the whole list, which fails as the node test would for a list of another node.
        EdgeListCell* head = nullptr;
        // Walking by link address lets the first cell be unhooked like any other; removing it
        // updates *ref itself.
        EdgeListCell** link = reinterpret_cast<EdgeListCell**>(ref);
        while (*link && (*link)->edge != edge)
            link = &(*link)->next;
        if (!*link)
            return false;
        EdgeListCell* gone = *link;
        *link = gone->next;
        mesher_free(gone);
        head = static_cast<EdgeListCell*>(*ref);
        // Lists start with two cells and turn back into a plain edge when one is left, so head is
        // not null here.
        if (!head->next) {
            *kind = SLOT_EDGE;
            *ref = head->edge;
            mesher_free(head);
        }
        return true;
    }
    case SLOT_CELL: {
        auto* cell = static_cast<QuadCell*>(*ref);
        const int q = quarter_of(edge->node, box);
        const bool found = delete_from(&cell->kind[q], &cell->ref[q], child_box(box, q), edge);
        // The child call may already have folded its own slot, so the count is taken after it and
        // folding can climb several levels. A child cell counts 2 because it cannot be lifted: its
        // quarters depend on its own box, and one level up the centres would differ. An edge or a
        // list has no box and can move. One list alone scores 1 and is lifted; one cell alone
        // scores 2 and stays.
        int score = 0;
        int single = -1;
        for (int i = 0; i < 4; ++i) {
            if (cell->kind[i] == SLOT_CELL)
                score += 2;
            else if (cell->kind[i] != SLOT_EMPTY) {
                ++score;
                single = i;
            }
        }
        if (score > 1)
            return found;
        if (score == 1) {
            *kind = cell->kind[single];
            *ref = cell->ref[single];
        } else {
            *kind = SLOT_EMPTY;
            *ref = nullptr;
        }
        // Only this cell goes back to the pool; its remaining entry, if there was one, now hangs
        // from the parent slot.
        pool_release(cells_pool, cell);
        return true;
    }
    default:
        return false;
    }
}

// Searches depth first in quarter order: lower left, lower right, upper left, upper right. The
// result depends on position, not on insertion order, except that a list gives its newest edge.
FrontEdge* first_in(std::int16_t kind, void* ref) {
    switch (kind) {
    case SLOT_EDGE:
        return static_cast<FrontEdge*>(ref);
    case SLOT_LIST:
        return static_cast<EdgeListCell*>(ref)->edge;
    case SLOT_CELL: {
        auto* cell = static_cast<QuadCell*>(ref);
        for (int q = 0; q < 4; ++q)
            if (FrontEdge* e = first_in(cell->kind[q], cell->ref[q]))
                return e;
        return nullptr;
    }
    default:
        return nullptr;
    }
}

struct Visit {
    double px, py;
    double r2;
    EdgeTest test;
    void* data;
};

// Takes the quarter containing the point first, then the others in order of distance, and stops at
// the first test that returns true. The test must not insert or delete edges, since the walk still
// holds pointers into lists and cells.
bool visit(std::int16_t kind, void* ref, const Box& box, const Visit& v) {
    switch (kind) {
    case SLOT_EDGE:
        return v.test(static_cast<FrontEdge*>(ref), v.data);
    case SLOT_LIST:
        for (auto* l = static_cast<EdgeListCell*>(ref); l; l = l->next)
            if (v.test(l->edge, v.data))
                return true;
        return false;
    case SLOT_CELL: {
        auto* cell = static_cast<QuadCell*>(ref);
        const int q = quarter(v.px, v.py, box);
        if (visit(cell->kind[q], cell->ref[q], child_box(box, q), v))
            return true;
        const double dx = std::fabs(v.px - box.cx), dy = std::fabs(v.py - box.cy);
        // b1 is the bit that crosses the nearer split line, b2 the other. For the point (1, 3) and
        // centre (0, 0), dx = 1 and dy = 3, so the order is quarters 3, 2, 1, 0. With r = 2,
        // quarter 2 is visited as 1 < 4, then the walk ends as 9 >= 4.
        const int b1 = dy > dx ? 1 : 2, b2 = 3 ^ b1;
        const double lo = std::min(dx, dy), hi = std::max(dx, dy);
        if (lo * lo >= v.r2)
            return false;
        if (visit(cell->kind[q ^ b1], cell->ref[q ^ b1], child_box(box, q ^ b1), v))
            return true;
        if (hi * hi >= v.r2)
            return false;
        if (visit(cell->kind[q ^ b2], cell->ref[q ^ b2], child_box(box, q ^ b2), v))
            return true;
        if (dx * dx + dy * dy >= v.r2)
            return false;
        return visit(cell->kind[q ^ 3], cell->ref[q ^ 3], child_box(box, q ^ 3), v);
    }
    default:
        return false;
    }
}

// State of one nearest search: the query point s, a point a on the directed line and its direction
// d, and the best edge so far.
struct Nearest {
    double sx, sy, ax, ay, dx, dy;
    // A squared distance, like the values compared with it, so nodes about 10000 or more away are
    // not found.
    double bound = 99999999.0;
    FrontEdge* result = nullptr;
    double scale_x = 1.0, scale_y = 1.0;
};

// Accepts only nodes strictly left of the line from a along d. With a = (0, 0) and d = (1, 0), the
// node (0, 1) gives 1 and passes, while (5, 0) gives 0 and is dropped. On equal distances the
// first one found stays.
void test_nearest(FrontEdge* edge, Nearest& n) {
    const double x = edge->node->x, y = edge->node->y;
    if ((y - n.ay) * n.dx - (x - n.ax) * n.dy <= 0)
        return;
    const double d = dist2(x, y, n.sx, n.sy);
    if (d < n.bound) {
        n.bound = d;
        n.result = edge;
    }
}

// Same order of quarters as visit, but the limit shrinks as better nodes turn up; searching the
// query point's own quarter first lets more of the others be skipped.
void nearest_in(std::int16_t kind, void* ref, const Box& box, Nearest& n) {
    switch (kind) {
    case SLOT_EDGE:
        test_nearest(static_cast<FrontEdge*>(ref), n);
        return;
    case SLOT_LIST: {
        // One node's edges share a position; a list at the depth limit may hold several nodes.
        const Node* first = static_cast<EdgeListCell*>(ref)->edge->node;
        for (auto* l = static_cast<EdgeListCell*>(ref); l; l = l->next)
            if (l == ref || l->edge->node != first)
                test_nearest(l->edge, n);
        return;
    }
    case SLOT_CELL: {
        auto* cell = static_cast<QuadCell*>(ref);
        const int q = quarter(n.sx, n.sy, box);
        nearest_in(cell->kind[q], cell->ref[q], child_box(box, q), n);
        const double dx = std::fabs(n.sx - box.cx) * n.scale_x, dy = std::fabs(n.sy - box.cy) * n.scale_y;
        const int b1 = dy > dx ? 1 : 2, b2 = 3 ^ b1;
        const double lo = std::min(dx, dy), hi = std::max(dx, dy);
        if (lo * lo >= n.bound)
            return;
        nearest_in(cell->kind[q ^ b1], cell->ref[q ^ b1], child_box(box, q ^ b1), n);
        if (hi * hi >= n.bound)
            return;
        nearest_in(cell->kind[q ^ b2], cell->ref[q ^ b2], child_box(box, q ^ b2), n);
        const double diagonal = context()->stretch ? dist2(dx, dy, 0, 0) : dx * dx + dy * dy;
        if (diagonal >= n.bound)
            return;
        nearest_in(cell->kind[q ^ 3], cell->ref[q ^ 3], child_box(box, q ^ 3), n);
        return;
    }
    default:
        return;
    }
}
} // namespace

Pool& front_edge_pool() {
    return edges_pool;
}
Pool& cell_pool() {
    return cells_pool;
}
const TreeState& tree_state() {
    return tree;
}

// Sets an empty tree over the given rectangle. It does not free earlier contents, so tree_destroy
// has to come first if a tree is in use.
void tree_create(double xmin, double ymin, double xmax, double ymax) {
    tree.root_kind = SLOT_EMPTY;
    tree.root_ref = nullptr;
    tree.cx = (xmin + xmax) / 2;
    tree.cy = (ymin + ymax) / 2;
    tree.hx = (xmax - xmin) / 2;
    tree.hy = (ymax - ymin) / 2;
    tree.count = 0;
}

void tree_destroy() {
    free_slot(tree.root_kind, tree.root_ref);
    tree = TreeState{};
}

// Walks down to the slot for the edge's node, splitting occupied slots until the edge has a place.
// An edge without a node is ignored.
void tree_insert(FrontEdge* edge) {
    if (!edge || !edge->node)
        return;
    ++tree.count;
    const Node* node = edge->node;
    Box box = root_box();
    std::int16_t* kind = &tree.root_kind;
    void** ref = &tree.root_ref;
    for (;;) {
        switch (*kind) {
        case SLOT_EMPTY:
            *kind = SLOT_EDGE;
            *ref = edge;
            return;
        case SLOT_CELL: {
            auto* cell = static_cast<QuadCell*>(*ref);
            const int q = quarter_of(node, box);
            box = child_box(box, q);
            kind = &cell->kind[q];
            ref = &cell->ref[q];
            continue;
        }
        case SLOT_EDGE: {
            auto* old = static_cast<FrontEdge*>(*ref);
            if (old == edge)
                return;
            // Edges of one node can never be separated by splitting, and at the depth limit
            // splitting stops, so both cases share a list.
            if (old->node == node || box.depth >= TREE_MAX_DEPTH) {
                EdgeListCell* second = new_list_cell(old, nullptr);
                // Both list cells are obtained before the slot changes; if either fails, the slot
                // still holds the old edge.
                EdgeListCell* head = second ? new_list_cell(edge, second) : nullptr;
                if (!head) {
                    mesher_free(second);
                    return;
                }
                *kind = SLOT_LIST;
                *ref = head;
                return;
            }
            auto* cell = static_cast<QuadCell*>(pool_alloc(cells_pool));
            if (!cell)
                return;
            const int q = quarter_of(old->node, box);
            // Only the old edge's quarter is filled, so the other three slots must come from the
            // pool reading as empty.
            cell->kind[q] = SLOT_EDGE;
            cell->ref[q] = old;
            *kind = SLOT_CELL;
            *ref = cell;
            // Looks at the same slot again, now a cell, and descends. With centre (0, 0) and
            // half-size 8, nodes (1, 1) and (3, 3) share a quarter twice and part at centre (2,
            // 2), after three cells, if the depth limit allows it.
            continue;
        }
        case SLOT_LIST: {
            auto* head = static_cast<EdgeListCell*>(*ref);
            if (head->edge == edge)
                return;
            const bool limit = box.depth >= TREE_MAX_DEPTH;
            if (head->edge->node == node || limit) {
                // Below the limit only the list head is compared with the edge; at the limit the
                // whole list is searched.
                if (limit && in_list(head, edge))
                    return;
                if (EdgeListCell* cell = new_list_cell(edge, head))
                    *ref = cell;
                return;
            }
            auto* cell = static_cast<QuadCell*>(pool_alloc(cells_pool));
            if (!cell)
                return;
            const int q = quarter_of(head->edge->node, box);
            cell->kind[q] = SLOT_LIST;
            // The whole list moves down one level as a unit, placed by its head's node.
            cell->ref[q] = head;
            *kind = SLOT_CELL;
            *ref = cell;
            continue;
        }
        default:
            return;
        }
    }
}

// Deletes by the node's current position, so it has to run before the node is moved. A null edge,
// or one that is not found, ends in the warning.
void DELNODETREE(FrontEdge* edge) {
    NumericLocale guard;
    --tree.count;
    if (!edge || !edge->node || !delete_from(&tree.root_kind, &tree.root_ref, root_box(), edge))
        out("Warning: DELNODETREE: node not found\n");
}

// Descends to the one slot that covers the point and compares its edge, or the head of its list,
// without tolerance: the caller must pass exactly the stored coordinates. found_kind is written
// only on success.
FrontEdge* tree_lookup(double x, double y, int* found_kind) {
    Box box = root_box();
    std::int16_t kind = tree.root_kind;
    void* ref = tree.root_ref;
    while (kind == SLOT_CELL) {
        auto* cell = static_cast<QuadCell*>(ref);
        const int q = quarter(x, y, box);
        box = child_box(box, q);
        kind = cell->kind[q];
        ref = cell->ref[q];
    }
    FrontEdge* edge = nullptr;
    if (kind == SLOT_EDGE)
        edge = static_cast<FrontEdge*>(ref);
    else if (kind == SLOT_LIST)
        edge = static_cast<EdgeListCell*>(ref)->edge;
    if (!edge || double(edge->node->x) != x || double(edge->node->y) != y)
        return nullptr;
    if (found_kind)
        *found_kind = kind;
    return edge;
}

FrontEdge* tree_first() {
    return first_in(tree.root_kind, tree.root_ref);
}

// The radius only rules out whole quarters, so the test can also receive edges farther away than r
// and must check distance itself if that matters. Distances here ignore the stretch.
bool tree_visit(double px, double py, double r, EdgeTest test, void* data) {
    if (!test)
        return false;
    return visit(tree.root_kind, tree.root_ref, root_box(), Visit{px, py, r * r, test, data});
}

// Returns null when no node lies strictly left of the line from a to b; this includes a and b
// being equal, where the side test gives 0 for every node.
FrontEdge* tree_nearest(double sx, double sy, double ax, double ay, double bx, double by) {
    Nearest n;
    n.sx = sx;
    n.sy = sy;
    n.ax = ax;
    n.ay = ay;
    n.dx = bx - ax;
    n.dy = by - ay;
    if (context()->stretch) {
        double x1, y1, x2, y2;
        stretch_apply(0, 1, &x1, &y1);
        stretch_apply(x1, y1, &x1, &y1);
        stretch_apply(1, 0, &x2, &y2);
        stretch_apply(x2, y2, &x2, &y2);
        const double n1 = std::hypot(x1, y1), n2 = std::hypot(x2, y2);
        n.scale_x = n1 > 0 ? std::fabs(y1) / n1 : 1.0;
        n.scale_y = n2 > 0 ? std::fabs(x2) / n2 : 1.0;
    }
    nearest_in(tree.root_kind, tree.root_ref, root_box(), n);
    return n.result;
}

// Divides the component along the direction (c, s) by k and keeps the one across it. With c = 1, s
// = 0, k = 2, the point (4, 3) becomes (2, 3). The inputs are taken by value, so the results may
// overwrite the caller's own variables. k must not be zero.
void stretch_apply(double x, double y, double* rx, double* ry) {
    const double c = stretch_cos, s = stretch_sin, k = stretch_factor;
    const double u = (c * x + s * y) / k;
    const double w = c * y - s * x;
    *rx = c * u - s * w;
    *ry = s * u + c * w;
}

// Squared distance, to be compared with squared limits. From (4, 3) to the origin it is 25, or 4 +
// 9 = 13 under a stretch that halves x.
double dist2(double px, double py, double qx, double qy) {
    if (context()->stretch) {
        stretch_apply(px, py, &px, &py);
        stretch_apply(qx, qy, &qx, &qy);
    }
    return (px - qx) * (px - qx) + (py - qy) * (py - qy);
}

} // namespace omrik
