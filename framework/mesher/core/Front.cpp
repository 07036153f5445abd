/*
 * Fills the area enclosed by closed front loops with triangles, one base edge at a time. advfront
 * goes through the subdomains: build_front turns border pieces into rings of front edges, then
 * mesh_subdomain repeatedly takes a base from choose, a trial apex from ideal_point and a nearby
 * front node if one fits, lets testgen correct the triangle, and adds a new node or calls
 * attach_existing. Front, quadtree and element list are shared through the context and have to
 * agree between steps. When choose gives no edge, front and quadtree are kept so that a later call
 * can resume.
 */
#include "framework/mesher/core/Front.h"

#include "framework/mesher/core/Messages.h"
#include "framework/mesher/core/Size.h"
#include "framework/mesher/language/Output.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace omrik {

namespace {

// Upper limit on the quadtree scans of one testgen call. Every accepted change moves the apex and
// starts a new scan, so two nodes could otherwise replace each other without end.
constexpr int TESTGEN_MAX_VISITS = 101;
// The angle rule takes the front neighbour of A (or of B) when the new node would leave less
// than this angle (25 degrees) between itself and that neighbour: the element that later closes
// that gap would have it as its angle.
constexpr double FRONT_ANGLE_RULE_MARGIN = 25.0 * 3.14159265358979323846 / 180.0;

using ChooseHook = FrontEdge* (*)();

// The inverse of stretch_apply: the along-direction component multiplied by the factor.
void stretch_unapply(double x, double y, double* rx, double* ry) {
    // Rotates into the stretch direction, scales that component and rotates back: with cosine 1,
    // sine 0 and factor 2, (3, 4) becomes (6, 4). The inputs are taken by value, so the results
    // may go to the same variables, as ideal_point does.
    const double c = stretch_cos, s = stretch_sin, k = stretch_factor;
    const double u = (c * x + s * y) * k;
    const double w = c * y - s * x;
    *rx = c * u - s * w;
    *ry = s * u + c * w;
}

// Picks the next base edge by choose_mode: 0 leaves it to the quadtree, 1 takes the edge with the
// smallest dist2 between its ends, 2 the one whose start node has the smallest x, and -1 asks the
// hook. Null makes the meshing loop return with the front as it stands.
FrontEdge* choose() {
    Context& c = *context();
    switch (c.choose_mode) {
    case 0:
        ++c.choose_calls;
        return tree_first();
    case 1:
    case 2: {
        ++c.choose_calls;
        FrontEdge* best = nullptr;
        double bound = 0.0;
        // The walk is limited to two steps more than the live edges, so a ring that never comes
        // back to its first edge cannot hold it forever.
        int steps = front_edge_pool().live + 2;
        for (FrontEdge* e = next_front_edge(nullptr); e && steps > 0; e = next_front_edge(e), --steps) {
            double value;
            if (c.choose_mode == 1) {
                // The stretch values are shared state, so they are set for this edge's start node
                // before the edge is measured.
                if (c.stretch)
                    setup_stretch(e->node->x, e->node->y);
                value = dist2(e->node->x, e->node->y, e->next->node->x, e->next->node->y);
            } else {
                value = e->node->x;
            }
            // The strict comparison keeps the earliest edge in front order when two have the same
            // value.
            if (!best || value < bound) {
                best = e;
                bound = value;
            }
        }
        return best;
    }
    case -1:
        return c.choose_hook ? reinterpret_cast<ChooseHook>(c.choose_hook)() : nullptr;
    default:
        ++c.warning_count;
        return nullptr;
    }
}

} // namespace

// Puts the apex to the left of A->B, on the perpendicular through the midpoint. The normal is as
// long as the base, so r is a height in base lengths. For A (0, 0), B (2, 0), no stretch and h =
// 1.8, the normal is (0, 2), r is 0.9, P is (1, 1.8) and S is (1, 1.44).
IdealPoint ideal_point(const Node* a, const Node* b) {
    const Context& c = *context();
    double mx = (static_cast<double>(a->x) + b->x) / 2, my = (static_cast<double>(a->y) + b->y) / 2;
    double ax = a->x, ay = a->y, bx = b->x, by = b->y;
    // Under stretch the whole construction is made in stretched coordinates. Each point has to go
    // back through stretch_unapply before it is used as a position, including the one handed to H.
    if (c.stretch) {
        setup_stretch(mx, my);
        stretch_apply(ax, ay, &ax, &ay);
        stretch_apply(bx, by, &bx, &by);
        mx = (ax + bx) / 2;
        my = (ay + by) / 2;
    }
    const double nx = -(by - ay), ny = bx - ax;
    const double length = std::hypot(nx, ny);
    // In mode 0 the size is sampled 0.3 base lengths inside the front instead of on the base: for
    // A (0, 0) and B (2, 0) that is (1, 0.6).
    const double sigma = c.choose_mode == 0 ? 0.3 : 0.0;
    double qx = mx + sigma * nx, qy = my + sigma * ny;
    if (c.stretch)
        stretch_unapply(qx, qy, &qx, &qy);
    const double h = H(qx, qy);
    // Without stretch the height stays between 0.5 and 1.5 base lengths: for a base of 2, h = 0.4
    // gives 0.5 instead of 0.2, and h = 5 gives 1.5 instead of 2.5. Under stretch only the upper
    // limit holds. A base of no length avoids the division, and its zero normal leaves P at the
    // midpoint.
    double r = length > 0.0 ? std::min(1.5, h / length) : 1.5;
    if (!c.stretch)
        r = std::max(r, 0.5);
    double px = mx + r * nx, py = my + r * ny;
    double sx = mx + 0.8 * r * nx, sy = my + 0.8 * r * ny;
    if (c.stretch) {
        stretch_unapply(px, py, &px, &py);
        stretch_unapply(sx, sy, &sx, &sy);
    }
    return {static_cast<float>(px), static_cast<float>(py), static_cast<float>(sx), static_cast<float>(sy),
            h};
}

namespace {

// Brings an angle into the range from 0 up to, but not including, two pi: -pi/2 becomes 3pi/2. The
// second loop also catches a tiny negative angle that the first one rounds up to exactly two pi.
double wrapped(double a) {
    constexpr double two_pi = 6.283185307179586;
    while (a < 0.0)
        a += two_pi;
    while (a >= two_pi)
        a -= two_pi;
    return a;
}

// The angle rule: a front neighbour of A or B that the candidate would pass, or come within the
// margin of, becomes it.
FrontEdge* adjust_candidate(FrontEdge* candidate, float* px, float* py, FrontEdge* e, FrontEdge* n) {
    const Node* a = e->node;
    const Node* b = n->node;
    FrontEdge* p = e->prev;
    FrontEdge* q = n->next;
    // At A the angles run counterclockwise from the base. With P at 60 degrees and the previous
    // front node at 80, 60 is not below 80 - 25, so that node becomes the candidate; with the node
    // at 90 the limit is 65 and P stays. A neighbour that is B itself would give no area.
    auto at_a = [&] {
        if (p != candidate && p->node != b) {
            const double base = angle_about(b->x, b->y, a->x, a->y);
            const double ap = wrapped(angle_about(*px, *py, a->x, a->y) - base);
            const double bp = wrapped(angle_about(p->node->x, p->node->y, a->x, a->y) - base);
            if (ap >= bp - FRONT_ANGLE_RULE_MARGIN) {
                candidate = p;
                *px = p->node->x;
                *py = p->node->y;
            }
        }
    };
    at_a();
    // The same test at B, with angles measured clockwise from B->A, so that they open towards the
    // same side of the base as those at A.
    if (q != candidate && q->node != a) {
        const double base = angle_about(a->x, a->y, b->x, b->y);
        const double aq = wrapped(base - angle_about(*px, *py, b->x, b->y));
        const double bq = wrapped(base - angle_about(q->node->x, q->node->y, b->x, b->y));
        if (aq >= bq - FRONT_ANGLE_RULE_MARGIN) {
            candidate = q;
            *px = q->node->x;
            *py = q->node->y;
            // The apex now sits on another node and has a new angle at A, so the neighbour there
            // is tested once more.
            at_a();
        }
    }
    if (candidate) {
        *px = candidate->node->x;
        *py = candidate->node->y;
    }
    return candidate;
}

// testgen's state during one call.
struct TestgenState {
    const Node* a;
    const Node* b;
    // Changes together with c, px and py: take sets the four at once, so the tests see one
    // consistent apex.
    FrontEdge* candidate;
    Node* c; // the candidate's node, or null for the bare point
    float px, py;
};

// Barycentric test against A, B and the apex, with the border counted as inside. For A (0, 0), B
// (2, 0), apex (0, 2) and a node at (0.5, 0.5), det is 4 and the weights are 0.25, 0.25 and 0.5,
// so it is inside. A triangle of no area contains nothing.
bool in_triangle(const TestgenState& s, const Node* n) {
    const float x1 = s.b->x - s.a->x, y1 = s.b->y - s.a->y;
    const float x2 = s.px - s.a->x, y2 = s.py - s.a->y;
    const float xn = n->x - s.a->x, yn = n->y - s.a->y;
    const float det = x1 * y2 - x2 * y1;
    if (det == 0.0f)
        return false;
    const float l1 = (xn * y2 - x2 * yn) / det;
    const float l2 = (x1 * yn - xn * y1) / det;
    const float l0 = 1.0f - l1 - l2;
    return l1 >= 0.0f && l1 <= 1.0f && l2 >= 0.0f && l2 <= 1.0f && l0 >= 0.0f && l0 <= 1.0f;
}

// Solves for the position of the crossing point along both segments. (0, 0)-(2, 0) and (1, -1)-(1,
// 1) give t = u = 0.5. Touching at an end counts as a crossing, which is why testgen_test sorts
// out edges that share a corner first; parallel segments give false even if they overlap.
bool segments_cross(double p1x, double p1y, double p2x, double p2y, double q1x, double q1y, double q2x,
                    double q2y) {
    const double dx = p2x - p1x, dy = p2y - p1y, ex = q2x - q1x, ey = q2y - q1y;
    const double den = dx * ey - dy * ex;
    if (den == 0.0)
        return false;
    const double t = ((q1x - p1x) * ey - (q1y - p1y) * ex) / den;
    const double u = ((q1x - p1x) * dy - (q1y - p1y) * dx) / den;
    return t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0;
}

// Strictly left of A->B: a node on that line, B itself included, gives false.
bool left_of_base(const TestgenState& s, const Node* n) {
    return (static_cast<double>(n->y) - s.a->y) * (static_cast<double>(s.b->x) - s.a->x) -
               (static_cast<double>(n->x) - s.a->x) * (static_cast<double>(s.b->y) - s.a->y) >
           0.0;
}

// Takes an end of a front edge as the candidate; an end at A or B is never taken (it would
// make a triangle of no area).
bool take(TestgenState& s, FrontEdge* edge) {
    Node* node = edge->node;
    if (node == s.a || node == s.b)
        return false;
    s.candidate = edge;
    s.c = node;
    s.px = node->x;
    s.py = node->y;
    return true;
}

// Called for front edges near the apex. It returns true after replacing the apex by an end of this
// edge, because that end lies in the triangle or the edge cuts one of its new sides; testgen then
// scans again. Edges that start or end at the current candidate node are passed over, as they meet
// the triangle at that corner anyway.
bool testgen_test(FrontEdge* edge, void* data) {
    TestgenState& s = *static_cast<TestgenState*>(data);
    Node* n = edge->node;
    if (s.c && n == s.c)
        return false;
    const int kn = n == s.a ? 1 : n == s.b ? 2 : 0;
    if (kn == 0 && in_triangle(s, n))
        return take(s, edge);
    FrontEdge* next = edge->next;
    Node* n2 = next->node;
    if (s.c && n2 == s.c)
        return false;
    const int kn2 = n2 == s.a ? 1 : n2 == s.b ? 2 : 0;
    if (kn && kn2)
        return false;
    auto crosses_ac = [&] { return segments_cross(n->x, n->y, n2->x, n2->y, s.a->x, s.a->y, s.px, s.py); };
    auto crosses_bc = [&] { return segments_cross(n->x, n->y, n2->x, n2->y, s.b->x, s.b->y, s.px, s.py); };
    if (!kn && !kn2) {
        if (crosses_ac()) {
            // One end of the crossing edge becomes the apex: its end node if that lies in the
            // triangle, otherwise the start node if it is left of the base, otherwise the end
            // node.
            if (in_triangle(s, n2))
                return take(s, next);
            return left_of_base(s, n) ? take(s, edge) : take(s, next);
        }
        if (crosses_bc())
            return take(s, next);
        return false;
    }
    // An edge with an end at B touches side BC there in any case, so only side AC is tested. If
    // the edge starts at B, left_of_base is false and its other end is taken.
    if (kn == 2 || kn2 == 2) {
        if (crosses_ac())
            return left_of_base(s, n) ? take(s, edge) : take(s, next);
        return false;
    }
    // One end is A.
    if (crosses_bc())
        return kn == 1 ? take(s, next) : take(s, edge);
    return false;
}

// Repeats the scan round the current apex until one pass changes nothing, and returns the final
// candidate, or null if the bare point stands. The search radius is three times the largest of the
// local sizes and the coordinate distances from the apex to A and B; it is fixed at the start,
// although the apex may move.
FrontEdge* testgen(FrontEdge* candidate, float* px, float* py, const Node* a, const Node* b) {
    const double hp = H(*px, *py);
    double hm = H((static_cast<double>(a->x) + b->x) / 2, (static_cast<double>(a->y) + b->y) / 2);
    // If the size at the midpoint is not positive, the size at A is used, and after that a value
    // so large that the scan is in practice unlimited.
    if (hm <= 0.0)
        hm = H(a->x, a->y);
    if (hm <= 0.0)
        hm = 1e10;
    const double r = std::max(
        {hm, hp, std::fabs(static_cast<double>(*px) - a->x), std::fabs(static_cast<double>(*py) - a->y),
         std::fabs(static_cast<double>(*px) - b->x), std::fabs(static_cast<double>(*py) - b->y)});
    TestgenState s{a, b, candidate, candidate ? candidate->node : nullptr, *px, *py};
    bool changed = false;
    for (int visit = 0; visit < TESTGEN_MAX_VISITS; ++visit) {
        changed = tree_visit(s.px, s.py, 3.0 * r, testgen_test, &s);
        if (!changed)
            break;
    }
    if (changed) {
        NumericLocale guard;
        out("testgen - Max number of iterations reached, mesh can be invalid\n");
    }
    *px = s.px;
    *py = s.py;
    return s.candidate;
}

Element* orphans = nullptr;
bool subdomain_failed = false;

// The elements of a failed subdomain leave the element list for the orphan list.
void keep_orphans(Element* list) {
    // Elements are pushed at the head, so their order is reversed: 1, 2, 3 onto an empty list
    // gives 3, 2, 1. The successor is saved first because the link is overwritten.
    while (list) {
        Element* next = list->next;
        list->next = orphans;
        orphans = list;
        list = next;
    }
}

} // namespace

Element* orphan_elements() {
    return orphans;
}

// Releases the orphaned elements (called by TELEMFREE); returns how many there were.
std::uint32_t release_orphan_elements() {
    std::uint32_t count = 0;
    while (orphans) {
        Element* next = orphans->next;
        pool_release(element_pool(), orphans);
        ++count;
        orphans = next;
    }
    return count;
}

// Makes one ring of front edges for each border loop that has pieces, and starts the front length
// counters. It sets the front from its first loop without looking at an earlier one, so the front
// has to be empty on entry.
FrontLoop* build_front(BorderRecord* loops) {
    Context& c = *context();
    c.front_length = 0;
    FrontLoop* last_loop = nullptr;
    for (BorderRecord* head = loops; head; head = head->next) {
        if (first_piece(head) == head || !first_piece(head))
            continue;
        FrontLoop* loop = new_front_loop();
        if (!loop)
            break;
        if (last_loop)
            last_loop->next = loop;
        else
            c.front = loop;
        last_loop = loop;
        std::vector<FrontEdge*> edges;
        for (BorderRecord* p = first_piece(head); p && p != head && is_piece(p); p = p->next) {
            if (p->t != 1.0f) {
                if (FrontEdge* e = new_front_edge(piece_node(p), loop))
                    edges.push_back(e);
                continue;
            }
            // A piece with t equal to 1 takes its nodes from the pieces that face it, so both
            // sides of the shared line use the same nodes in opposite directions.
            BorderRecord* f = p->facing;
            if (!f)
                continue;
            // The facing side's nodes, in reverse order of its walk.
            std::vector<Node*> visited;
            BorderRecord* w = next_piece(f);
            int steps = 1000000;
            while (w && is_piece(w) && w->facing == p && --steps > 0) {
                visited.push_back(piece_node(w));
                w = next_piece(w);
            }
            // The piece that ended the walk supplies the last node. If w1 and w2 face p and w3
            // does not, the nodes collected are w1, w2, w3 and the edges start at w3, w2, w1.
            if (w && is_piece(w))
                visited.push_back(piece_node(w));
            for (auto it = visited.rbegin(); it != visited.rend(); ++it)
                if (FrontEdge* e = new_front_edge(*it, loop))
                    edges.push_back(e);
        }
        if (edges.empty()) {
            // Nothing to mesh here: the record goes again.
            if (c.front == loop)
                c.front = nullptr;
            else
                last_loop = nullptr;
            remove_loop(loop);
            if (!last_loop)
                for (last_loop = c.front; last_loop && last_loop->next; last_loop = last_loop->next) {
                }
            continue;
        }
        // The modulo closes the ring: the last edge points back to the first, and a single edge
        // points to itself.
        for (std::size_t i = 0; i < edges.size(); ++i) {
            FrontEdge* e = edges[i];
            FrontEdge* next = edges[(i + 1) % edges.size()];
            e->next = next;
            next->prev = e;
        }
        loop->first = edges[0];
        c.front_length += static_cast<std::uint32_t>(edges.size());
    }
    c.initial_front_length = c.max_front_length = c.front_length_sum = c.front_length;
    c.front_length_samples = 1;
    return c.front;
}

// Corners are put in counterclockwise order, matched with front nodes or created, and made into an
// element. Its outline then joins the front as a new loop, so that the advancing front treats the
// triangle as ground already covered.
Element* insert_pre_element(const PreElement& given) {
    Context& c = *context();
    double x[3] = {given.x[0], given.x[1], given.x[2]};
    double y[3] = {given.y[0], given.y[1], given.y[2]};
    const double cross = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
    // The negated comparison also refuses corners that are not a number, for which a plain test
    // for zero would fail.
    if (!(std::fabs(cross) > 0.0)) {
        out("Warning: pre-inserted element of no area skipped\n");
        return nullptr;
    }
    if (cross < 0.0) {
        std::swap(x[1], x[2]);
        std::swap(y[1], y[2]);
    }
    Node* corners[3];
    for (int i = 0; i < 3; ++i) {
        // A corner that the front already passes keeps its node and only gains the tag bits; a
        // second node at the same place would leave the element unconnected to the front.
        if (FrontEdge* found = tree_lookup(static_cast<float>(x[i]), static_cast<float>(y[i]))) {
            corners[i] = found->node;
            corners[i]->kind = static_cast<std::uint16_t>(corners[i]->kind | given.node_tag);
            continue;
        }
        Node* node = new_node(static_cast<float>(x[i]), static_cast<float>(y[i]));
        if (!node)
            return nullptr;
        node->kind = static_cast<std::uint16_t>(given.node_tag | NODE_INTERIOR);
        register_node(node);
        corners[i] = node;
    }
    // The corners found first, so that a second corner at the same node is not looked up again.
    Element* element = new_element(corners[0], corners[1], corners[2]);
    if (!element)
        return nullptr;
    element->flags = static_cast<std::uint16_t>(element->flags | given.element_tag);
    // The front goes round the element the other way: 0 -> 2 -> 1 -> 0.
    FrontLoop* loop = new_front_loop();
    if (!loop)
        return element;
    FrontLoop** tail = &c.front;
    while (*tail)
        tail = &(*tail)->next;
    *tail = loop;
    FrontEdge* sides[3];
    // The element is counterclockwise, so its outline has to run clockwise to leave the unmeshed
    // area on the left, where ideal_point places the apex.
    const int order[3] = {0, 2, 1};
    for (int i = 0; i < 3; ++i) {
        sides[i] = new_front_edge(corners[order[i]], loop);
        if (!sides[i])
            return element;
    }
    for (int i = 0; i < 3; ++i) {
        sides[i]->next = sides[(i + 1) % 3];
        sides[(i + 1) % 3]->prev = sides[i];
        tree_insert(sides[i]);
    }
    loop->first = sides[0];
    // Merged with the loops at every corner that the front already passes.
    for (FrontEdge* side : sides) {
        // Looks for an older edge that starts at the same corner. merge_at exchanges the
        // successors of the two preceding edges, which joins separate loops or divides a common
        // one; prev is read afresh for each side because earlier merges change it.
        FrontEdge* other = nullptr;
        int steps = front_edge_pool().live + 2;
        for (FrontEdge* x = next_front_edge(nullptr); x && steps > 0; x = next_front_edge(x), --steps)
            if (x->node == side->node && x != sides[0] && x != sides[1] && x != sides[2]) {
                other = x;
                break;
            }
        if (other)
            merge_at(other->prev, side->prev);
    }
    // Loops left with one or two edges enclose nothing.
    for (FrontLoop* l = c.front; l;) {
        FrontLoop* next = l->next;
        // Such a loop appears when a side of the element lies on a front edge: X->Y and Y->X
        // remain as a ring of two. Its edges are removed one by one, with the next one read before
        // the release.
        if (loop_length(l, 3) <= 2) {
            FrontEdge* e = l->first;
            const int count = loop_length(l, 3);
            for (int i = 0; i < count; ++i) {
                FrontEdge* after = e->next;
                remove_front_edge(e);
                e = after;
            }
            remove_loop(l);
        }
        l = next;
    }
    return element;
}

namespace {
Element* mesh_subdomain_steps(bool fresh);
} // namespace

Element* mesh_subdomain(int /*index*/, BorderRecord* /*loops*/, bool fresh) {
    NumericLocale guard;
    subdomain_failed = false;
    Element* result = mesh_subdomain_steps(fresh);
    return subdomain_failed ? nullptr : result;
}

namespace {
Element* mesh_subdomain_steps(bool fresh) {
    Context& c = *context();
    auto fail = [] {
        subdomain_failed = true;
        return static_cast<Element*>(nullptr);
    };
    // Both limits are compared with the cross product below, which is twice a triangle's area. A
    // 10 by 10 box gives a bound of 300, reached when the real areas add up to 150.
    const double small_area = c.glob_h * c.glob_h / 100.0;
    const double area_bound = (c.xmax - c.xmin) * (c.ymax - c.ymin) * 3.0;
    double area_sum = 0.0;
    long triangles = 0, small = 0;
    // A fresh start rebuilds the quadtree from the front. A resumed run keeps the tree left by the
    // earlier one, which still matches the remaining front.
    if (fresh) {
        tree_destroy();
        tree_create(c.xmin, c.ymin, c.xmax, c.ymax);
        for (FrontLoop* loop = c.front; loop; loop = loop->next) {
            FrontEdge* e = loop->first;
            for (int n = loop_length(loop); n > 0 && e; --n, e = e->next)
                tree_insert(e);
        }
    }
    if (c.pre_element_hook) {
        PreElement given{};
        while (reinterpret_cast<PreElementHook>(c.pre_element_hook)(&given)) {
            insert_pre_element(given);
            given = PreElement{};
        }
    }
    if (c.pre_element_done_hook)
        reinterpret_cast<PreElementDoneHook>(c.pre_element_done_hook)();
    if (!c.front) {
        tree_destroy();
        return c.elements;
    }
    while (c.front) {
        FrontEdge* e = choose();
        if (!e)
            return c.elements;
        FrontEdge* n = e->next;
        // An edge that follows itself encloses nothing and cannot serve as a base. The loop is
        // read before the edge is released, as it is needed afterwards.
        if (n == e) {
            if (c.debug & 16)
                out("Warning: delinking a %d node(s) component\n", 1);
            ++c.delink_count;
            FrontLoop* loop = e->loop;
            remove_front_edge(e);
            remove_loop(loop);
            continue;
        }
        Node* a = e->node;
        Node* b = n->node;
        const IdealPoint ideal = ideal_point(a, b);
        ++c.nearest_calls;
        // ideal_point left the stretch set for the midpoint of the base; the search starts from S,
        // so it is set again there.
        if (c.stretch)
            setup_stretch(ideal.sx, ideal.sy);
        FrontEdge* found = tree_nearest(ideal.sx, ideal.sy, a->x, a->y, b->x, b->y);
        if (!found) {
            out("Error: Nearest point search failed\n");
            return fail();
        }
        FrontEdge* candidate = nullptr;
        float px = ideal.px, py = ideal.py;
        // An existing node is preferred when it is nearer to S than 0.85 of the local size: with h
        // = 1, a node at 0.8 is taken and one at 0.9 is not.
        if (0.85 * ideal.h > std::sqrt(dist2(found->node->x, found->node->y, ideal.sx, ideal.sy))) {
            candidate = found;
            px = found->node->x;
            py = found->node->y;
        }
        if (option_flags & 2)
            candidate = adjust_candidate(candidate, &px, &py, e, n);
        candidate = testgen(candidate, &px, &py, a, b);
        Node* third = nullptr;
        if (!candidate) {
            Node* node = new_node(px, py);
            if (!node)
                return fail();
            node->kind = NODE_INTERIOR;
            // The base A->B is replaced by A->C and C->B: e keeps its start node and now leads to
            // the new edge, which leads on to n.
            FrontEdge* edge = new_front_edge(node, e->loop);
            if (!edge)
                return fail();
            register_node(node);
            tree_insert(edge);
            new_element(a, b, node);
            e->next = edge;
            edge->prev = e;
            edge->next = n;
            n->prev = edge;
            third = node;
        } else {
            // The node is read before the call because attach_existing may release the candidate
            // edge.
            third = candidate->node;
            if (!attach_existing(e, n, candidate))
                return fail();
        }
        // Guards against runaway meshing.
        const float cross = (b->x - a->x) * (third->y - a->y) - (b->y - a->y) * (third->x - a->x);
        const double area = std::fabs(static_cast<double>(cross));
        ++triangles;
        area_sum += area;
        if (area_sum > area_bound) {
            out("Internal error: meshed area exceeds bounds\n");
            return fail();
        }
        if (small_area > area) {
            ++small;
            // Stops only when there are more than 250 small triangles and they are over a third of
            // the total: 251 out of 752 fails, since 753 exceeds 752, while 251 out of 753 goes
            // on.
            if (small > 250 && 3 * small > triangles) {
                out("Internal error: too many small triangles\n");
                return fail();
            }
        }
    }
    tree_destroy();
    return c.elements;
}
} // namespace

MeshRecord* advfront() {
    NumericLocale guard;
    Context& c = *context();
    // Elements in the first mesh record mean that an earlier run is being continued. It then needs
    // a remaining front and a single subdomain; a new run needs both front and mesh list to be
    // empty, otherwise it is refused.
    c.elements = c.meshes ? c.meshes->elements : nullptr;
    const bool resume = c.elements != nullptr;
    if (resume) {
        if (!c.front)
            return c.meshes;
        if ((c.subdomains && c.subdomains->next) || !c.meshes) {
            report(23);
            return nullptr;
        }
    } else if (c.front || c.meshes) {
        report(23);
        return nullptr;
    }
    int index = 0;
    for (Subdomain* s = c.subdomains; s; s = s->next, ++index) {
        set_hmult(s->hmult, s->hfunc);
        MeshRecord* record = nullptr;
        if (!resume) {
            build_front(s->loops);
            if (c.elements)
                report(24);
            record = new_mesh_record(s);
            if (!record)
                break;
        } else {
            record = c.meshes;
            if (!c.elements)
                report(24);
        }
        c.current_mesh = record;
        Element* result = mesh_subdomain(index, s->loops, !resume);
        if (subdomain_failed) {
            // A failed subdomain: its elements stay on their nodes, in the orphan list, and its
            // front goes; the next subdomain builds its own.
            keep_orphans(c.elements);
            record->count = 0;
            free_front();
        }
        c.elements = result;
        record->elements = result;
        if (!resume) {
            record->tag = s->tag;
            // Records are added at the head, so the mesh list runs in the opposite order to the
            // subdomains.
            record->next = c.meshes;
            c.meshes = record;
            s->mesh = record;
            record->subdomain = s;
        }
        // An empty front means the subdomain is finished, so the next one starts with an empty
        // element list.
        if (!c.front)
            c.elements = nullptr;
    }
    c.current_mesh = nullptr;
    set_hmult(1.0, 0);
    return c.meshes;
}

} // namespace omrik
