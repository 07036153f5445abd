/*
 * Keeps the advancing front as closed rings of directed edges and reshapes them as triangles are
 * attached. An edge stores its start node and ends where its successor begins; the links, the loop
 * label on each edge and the first edge of each loop record have to stay in step. attach_existing
 * drives the work: it picks the occurrence of the apex, brings the edges into one loop where it
 * can, creates the element and updates its sides. The quadtree refers to edges as well, so they
 * have to leave it when they are released.
 */
#include "framework/mesher/core/FrontLoops.h"

#include "framework/mesher/core/Messages.h"
#include "framework/mesher/language/Output.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace omrik {

namespace {

constexpr double LOOPS_TWO_PI = 6.283185307179586;
// Serves twice: as the result of angle_about for coincident points, outside its normal range, and
// as the limit in visible between one full turn and two.
constexpr double LOOPS_THREE_PI = 9.42477796076937;
constexpr int LOOPS_CLEAN_CAP = 1000;
constexpr std::int32_t FRONT_LOOP_FATAL = 10;

// No walk round a loop takes more steps than there are live edges.
int walk_cap() {
    return front_edge_pool().live + 2;
}

double wrap_angle(double a) {
    while (a < 0.0)
        a += LOOPS_TWO_PI;
    while (a >= LOOPS_TWO_PI)
        a -= LOOPS_TWO_PI;
    return a;
}

double node_angle(const Node* q, const Node* o) {
    return angle_about(q->x, q->y, o->x, o->y);
}

// Gives every edge from `from` along next up to and including `to` the loop.
void relabel(FrontEdge* from, FrontEdge* to, FrontLoop* loop) {
    FrontEdge* x = from;
    for (int steps = walk_cap(); x && steps > 0; --steps) {
        x->loop = loop;
        if (x == to)
            return;
        x = x->next;
    }
}

// Gives every edge from `from` along next up to, not including, `stop` the loop.
void relabel_before(FrontEdge* from, FrontEdge* stop, FrontLoop* loop) {
    FrontEdge* x = from;
    for (int steps = walk_cap(); x && x != stop && steps > 0; --steps) {
        x->loop = loop;
        x = x->next;
    }
}

// The first edge in front order for which test holds.
template <typename Test> FrontEdge* first_in_front(Test test) {
    int steps = walk_cap();
    for (FrontEdge* x = next_front_edge(nullptr); x && steps > 0; x = next_front_edge(x), --steps)
        if (test(x))
            return x;
    return nullptr;
}

void remove_from_front(FrontLoop* loop) {
    remove_loop(loop);
}

} // namespace

// The new edge is not linked to neighbours and not yet in the quadtree; the caller does both. Null
// means the pool gave no edge.
FrontEdge* new_front_edge(Node* node, FrontLoop* loop) {
    auto* e = static_cast<FrontEdge*>(pool_alloc(front_edge_pool()));
    if (!e)
        return nullptr;
    e->node = node;
    e->next = e->prev = nullptr;
    e->loop = loop;
    return e;
}

FrontLoop* new_front_loop() {
    auto* loop = static_cast<FrontLoop*>(mesher_alloc(sizeof(FrontLoop)));
    if (!loop) {
        report(FRONT_LOOP_FATAL);
        return nullptr;
    }
    loop->first = nullptr;
    loop->next = nullptr;
    return loop;
}

// Takes the edge out of the quadtree and returns it to the pool, but leaves the ring alone.
// Callers link the neighbours past it, unless the whole loop goes, and make sure that the loop's
// first edge is another one.
void remove_front_edge(FrontEdge* edge) {
    if (!edge)
        return;
    DELNODETREE(edge);
    pool_release(front_edge_pool(), edge);
}

void free_front() {
    Context& c = *context();
    FrontLoop* loop = c.front;
    while (loop) {
        FrontLoop* next_loop = loop->next;
        FrontEdge* e = loop->first;
        // Edges go straight back to the pool, without a quadtree removal for each, because the
        // tree is destroyed as a whole at the end. The successor is read before the release.
        for (int steps = walk_cap(); e && steps > 0; --steps) {
            FrontEdge* next = e->next;
            pool_release(front_edge_pool(), e);
            if (next == loop->first)
                break;
            e = next;
        }
        mesher_free(loop);
        loop = next_loop;
    }
    c.front = nullptr;
    tree_destroy();
}

// Besides joining the two edges it makes x the first edge of its loop. Callers depend on this:
// after linking past an edge that is about to be removed, the loop no longer starts at it.
void link(FrontEdge* x, FrontEdge* y) {
    x->next = y;
    y->prev = x;
    if (x->loop)
        x->loop->first = x;
}

// Walks the whole front: null gives the first edge, and reaching the first edge of a loop again
// moves on to the next loop that has one. It relies on the loop label of the edge being right, and
// gives null at the end.
FrontEdge* next_front_edge(FrontEdge* e) {
    if (!e) {
        for (FrontLoop* loop = context()->front; loop; loop = loop->next)
            if (loop->first)
                return loop->first;
        return nullptr;
    }
    if (e->next && e->loop && e->next != e->loop->first)
        return e->next;
    for (FrontLoop* loop = e->loop ? e->loop->next : nullptr; loop; loop = loop->next)
        if (loop->first)
            return loop->first;
    return nullptr;
}

// Unhooks the record from the front list and frees it; the edges are not touched. False means that
// the record was not in the list.
bool remove_loop(FrontLoop* loop) {
    if (!loop)
        return false;
    for (FrontLoop** link_slot = &context()->front; *link_slot; link_slot = &(*link_slot)->next)
        if (*link_slot == loop) {
            *link_slot = loop->next;
            mesher_free(loop);
            return true;
        }
    return false;
}

// Counting stops at the limit, so a ring of 50 edges with limit 3 gives 3. That is enough for
// callers that only ask whether a loop is very short.
int loop_length(const FrontLoop* loop, int limit) {
    if (!loop || !loop->first)
        return 0;
    int count = 0;
    const FrontEdge* e = loop->first;
    do {
        ++count;
        e = e->next;
    } while (e && e != loop->first && count < limit);
    return count;
}

double angle_about(double qx, double qy, double ox, double oy) {
    if (qx == ox && qy == oy) {
        NumericLocale guard;
        out("atan2 DOMAIN error...\n");
        return LOOPS_THREE_PI;
    }
    double a = std::atan2(qy - oy, qx - ox);
    if (a < 0.0)
        a += LOOPS_TWO_PI;
    return a;
}

// Tells whether P lies in the corner at e, in the counterclockwise sector from the next node to
// the previous one. The three angles add up to one turn if it does and two if not. With next at 0
// and previous at 90 degrees, P at 45 gives 45 + 270 + 45 = 360, and P at 180 gives 180 + 270 +
// 270 = 720.
bool visible(FrontEdge* e, double px, double py) {
    const Node* o = e->node;
    const Node* n = e->next->node;
    const Node* q = e->prev->node;
    const double ap = angle_about(px, py, o->x, o->y);
    const double an = node_angle(n, o);
    const double aq = node_angle(q, o);
    const double a1 = wrap_angle(ap - an);
    double a2 = wrap_angle(an - aq);
    // Next and previous lie in the same direction here. Counting a full turn between them leaves
    // the corner no width, so a point on another bearing is not visible.
    if (a2 == 0.0)
        a2 = LOOPS_TWO_PI;
    const double a3 = wrap_angle(aq - ap);
    return a1 + a2 + a3 < LOOPS_THREE_PI;
}

// A node that the front passes several times has an edge for each pass. This picks one whose
// corner sees A; if none does, a warning is counted and the given edge stays.
FrontEdge* visible_occurrence(FrontEdge* c, FrontEdge* e) {
    const Node* a = e->node;
    if (!(option_flags & 4) || visible(c, a->x, a->y))
        return c;
    FrontEdge* x =
        first_in_front([&](FrontEdge* x) { return x != c && x->node == c->node && visible(x, a->x, a->y); });
    if (x)
        return x;
    ++context()->warning_count;
    return c;
}

// Finds an edge of another loop that runs from x's node to y's node. If y already follows x, x
// itself is returned, and the callers see from its loop that there is nothing to splice.
FrontEdge* find_twin(FrontEdge* x, FrontEdge* y) {
    if (x->next == y)
        return x;
    return first_in_front(
        [&](FrontEdge* z) { return z->loop != x->loop && z->node == x->node && z->next->node == y->node; });
}

// z runs from y's node to x's node in another loop. Afterwards y leads directly to x, so x to y is
// a ring of its own, and the rest of the old ring, from y's successor to x's predecessor, has
// moved into the ring of z.
void splice_twin(FrontEdge* x, FrontEdge* y, FrontEdge* z) {
    x->prev->next = z->next;
    z->next->prev = x->prev;
    y->next->prev = z;
    z->next = y->next;
    y->next = x;
    x->prev = y;
    relabel(z->next, z, z->loop);
    if (z->loop)
        z->loop->first = z;
    x->loop->first = x;
    relabel(x, y, x->loop);
}

// x and y start at the same node in two loops. If the loops share a second node, they exchange the
// parts beyond it: rings B, 1, V, 2 and B, 5, V, 6 become B, 1, V, 6 and B, 5, V, 2. Without a
// second common node nothing changes and the result is false.
bool join_at(FrontEdge* x, FrontEdge* y) {
    if (y->next->node == y->node)
        return false;
    FrontEdge* w_found = nullptr;
    FrontEdge* v_found = nullptr;
    int steps = walk_cap();
    for (FrontEdge* w = y->next; w && w->node != y->node && steps > 0 && !w_found; w = w->next, --steps) {
        int inner = walk_cap();
        for (FrontEdge* v = x->next; v && v->node != x->node && inner > 0; v = v->next, --inner)
            if (v->node == w->node) {
                w_found = w;
                v_found = v;
                break;
            }
    }
    if (!w_found)
        return false;
    FrontEdge* w = w_found;
    FrontEdge* v = v_found;
    x->prev->next = y;
    y->prev->next = x;
    std::swap(x->prev, y->prev);
    v->next->prev = w;
    w->next->prev = v;
    std::swap(w->next, v->next);
    FrontLoop* x_loop = x->loop;
    FrontLoop* y_loop = y->loop;
    relabel(v, x, x_loop);
    x_loop->first = x;
    relabel(w, y, y_loop);
    y_loop->first = y;
    return true;
}

// Compares the enclosed area with the squared diagonal of the bounding box, so the answer does not
// depend on scale. A ring that goes from one node to another and back has area 0 and is flat; a
// unit square has 1 against 2e-10 and is not.
bool flat(FrontLoop* loop) {
    if (!loop || !loop->first || loop->first->next == loop->first)
        return false;
    double area = 0.0;
    double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
    const FrontEdge* e = loop->first;
    int steps = walk_cap();
    do {
        const Node* a = e->node;
        const Node* b = e->next->node;
        area += static_cast<double>(a->x) * b->y - static_cast<double>(b->x) * a->y;
        xmin = std::min(xmin, static_cast<double>(a->x));
        xmax = std::max(xmax, static_cast<double>(a->x));
        ymin = std::min(ymin, static_cast<double>(a->y));
        ymax = std::max(ymax, static_cast<double>(a->y));
        e = e->next;
    } while (e && e != loop->first && --steps > 0);
    const double diagonal2 = (xmax - xmin) * (xmax - xmin) + (ymax - ymin) * (ymax - ymin);
    return std::fabs(area / 2.0) <= 1e-10 * diagonal2;
}

// Connects two loops at a node that both pass, by letting p go on into the ring of q and return to
// its own old successor. If only the loop of x is flat, the roles are exchanged, so that the
// record of the other loop survives.
void bridge(FrontEdge* x, FrontEdge* y) {
    FrontEdge* p = x;
    FrontEdge* q = y;
    if (flat(x->loop) && !flat(y->loop))
        std::swap(p, q);
    FrontEdge* s = p->next;
    FrontEdge* r = q;
    {
        int steps = walk_cap();
        for (FrontEdge* t = q->next; t && steps > 0; t = t->next, --steps) {
            if (t == q || t->node == q->node) {
                r = t;
                break;
            }
        }
    }
    // The search came back to q, so its loop passes the node once. The whole ring moves into p's
    // loop and its own record is removed.
    if (r == q) {
        FrontLoop* q_loop = q->loop;
        s->prev = q;
        q->next->prev = p;
        std::swap(p->next, q->next);
        relabel_before(p->next, q->next, p->loop);
        if (q_loop != p->loop)
            remove_from_front(q_loop);
    } else {
        FrontEdge* old_q_next = q->next;
        FrontEdge* old_r_next = r->next;
        // The loop of q passes the node again at r. Only the stretch from q's old successor to r
        // goes to p; q closes the remainder as its own ring.
        s->prev = r;
        q->next->prev = p;
        r->next->prev = q;
        p->next = old_q_next;
        q->next = old_r_next;
        r->next = s;
        if (q->loop)
            q->loop->first = q;
        relabel_before(p->next, r->next, p->loop);
    }
}

// Adds a second edge at A (x) and one at C (y) so that the front can run along the new side in
// both directions. In one ring A, B, 1, C, 2 this leaves A, y, 2 in the old loop and C, x, B, 1 in
// a new one. For two loops the result is a single ring under e's loop.
void split(FrontEdge* e, FrontEdge* c, FrontEdge** x_out, FrontEdge** y_out) {
    Context& context_now = *context();
    ++context_now.split_count;
    FrontEdge* x = new_front_edge(e->node, c->loop);
    FrontEdge* y = new_front_edge(c->node, e->loop);
    *x_out = x;
    *y_out = y;
    if (!x || !y)
        return;
    FrontLoop* e_loop = e->loop;
    FrontLoop* c_loop = c->loop;
    FrontEdge* c_next = c->next;
    if (e_loop != c_loop) {
        relabel(c->next, c, e_loop);
        x->loop = e_loop;
        x->next = e->next;
        e->next->prev = x;
        link(e, y);
        y->next = c_next;
        c_next->prev = y;
        link(c, x);
        e_loop->first = e;
        remove_from_front(c_loop);
    } else {
        x->next = e->next;
        e->next->prev = x;
        link(e, y);
        y->next = c_next;
        c_next->prev = y;
        link(c, x);
        e_loop->first = e;
        FrontLoop* loop = new_front_loop();
        if (!loop)
            return;
        loop->first = c;
        loop->next = e_loop->next;
        e_loop->next = loop;
        relabel(c->next, c, loop);
    }
}

// Removes edges of no length and steps that go forth and back: nodes A, B, A, B, C become A, B, C.
// After each removal the pass starts again from the surviving edge, as the count and the saved
// neighbours no longer hold. A null loop is accepted, which covers a failed pinch_off.
void clean_loop(FrontLoop* loop) {
    if (!loop)
        return;
    for (bool changed = true; changed;) {
        changed = false;
        if (!loop->first)
            return;
        const int count = loop_length(loop, LOOPS_CLEAN_CAP);
        // The count stops at the cap, so from here on a pass looks only at the first 1000 edges.
        if (count >= LOOPS_CLEAN_CAP) {
            NumericLocale guard;
            out("Attenzione una componente potrebbe essere alloopata\n");
        }
        FrontEdge* e = loop->first;
        for (int i = 0; i < count && !changed; ++i, e = e->next) {
            FrontEdge* f = e->next;
            if (f != e && e->node == f->node) {
                link(e, f->next);
                remove_front_edge(f);
                loop->first = e;
                changed = true;
            } else {
                FrontEdge* g = f->next;
                if (g != e && f != e && g->node == e->node && g->next->node == f->node) {
                    link(e, g->next);
                    remove_front_edge(f);
                    remove_front_edge(g);
                    loop->first = e;
                    changed = true;
                }
            }
        }
    }
}

// Exchanges the successors of e and n, which have to start at the same node. Two separate loops
// become one under e's record; within one loop the exchange cuts the ring in two, and the part
// with n gets a new record.
void merge_at(FrontEdge* e, FrontEdge* n) {
    FrontLoop* e_loop = e->loop;
    FrontLoop* n_loop = n->loop;
    FrontEdge* e_next = e->next;
    FrontEdge* n_next = n->next;
    if (e_loop != n_loop) {
        relabel(n_next, n, e_loop);
        link(e, n_next);
        link(n, e_next);
        e_loop->first = e;
        remove_from_front(n_loop);
        return;
    }
    link(e, n_next);
    link(n, e_next);
    // The second link made n the first edge, but n is about to leave this loop, so e takes its
    // place.
    e_loop->first = e;
    FrontLoop* loop = new_front_loop();
    if (!loop)
        return;
    loop->first = n;
    loop->next = e_loop->next;
    e_loop->next = loop;
    relabel(n->next, n, loop);
}

namespace {
// The edges from first along next up to last, which ends where first starts, leave their loop
// for a new loop of their own, inserted after it in the front.
FrontLoop* pinch_off(FrontEdge* first, FrontEdge* last) {
    FrontLoop* old_loop = first->loop;
    FrontLoop* loop = new_front_loop();
    if (!loop)
        return nullptr;
    FrontEdge* before = first->prev;
    FrontEdge* after = last->next;
    before->next = after;
    after->prev = before;
    last->next = first;
    first->prev = last;
    relabel(first, last, loop);
    loop->first = first;
    // The old first edge may be among those that left, so the loop now starts at the edge before
    // the gap.
    old_loop->first = before;
    loop->next = old_loop->next;
    old_loop->next = loop;
    return loop;
}
} // namespace

// Creates the triangle on base e with the node of c as apex and updates the front. A side that is
// already a front edge is consumed, while one that is not becomes a new front edge. Edges may be
// released here, c among them, so the caller must not use them afterwards.
Element* attach_existing(FrontEdge* e, FrontEdge* n, FrontEdge* c) {
    Node* const a = e->node;
    Node* const b = n->node;
    // If c directly precedes or follows the base, its place in the ring is certain; otherwise the
    // node may occur several times and the visible pass is chosen.
    if (c->next != e && n->next != c)
        c = visible_occurrence(c, e);
    Node* const cn = c->node;
    if (e->loop != c->loop) {
        bool settled = false;
        // An occurrence of the apex in the base's own loop is preferred, since no loops need to be
        // connected then.
        if (FrontEdge* x =
                first_in_front([&](FrontEdge* x) { return x != c && x->node == cn && x->loop == e->loop; })) {
            c = x;
            settled = c->loop == e->loop;
        }
        if (!settled) {
            if (FrontEdge* x = first_in_front([&](FrontEdge* x) {
                    return x->loop != e->loop && x->node == b && x->next->node == cn;
                })) {
                c = x->next;
                settled = c->loop == e->loop;
            }
        }
        if (!settled) {
            if (c->prev->node == a)
                if (FrontEdge* x = first_in_front(
                        [&](FrontEdge* x) { return x != c && x->node == cn && x->next->node == a; }))
                    c = x;
            if (c->next->node == b)
                if (FrontEdge* x = first_in_front(
                        [&](FrontEdge* x) { return x != c && x->node == cn && x->prev->node == b; }))
                    c = x;
            // The links are read again after each join or bridge: they change them.
            if (c->prev->node == b) {
                // The other loop already has the side B->C. Joining or bridging at B brings that
                // edge next to the base, so that it is consumed below.
                if (join_at(n, c->prev)) {
                    n = c->prev;
                    e = n->prev;
                } else {
                    bridge(n, c->prev);
                    n = e->next;
                    c = n->next;
                }
            } else if (c->next->node == a) {
                if (join_at(e, c->next)) {
                    e = c->next;
                    n = e->next;
                } else {
                    bridge(c->next, e);
                    e = c->next;
                    n = e->next;
                }
            } else if (c->prev->node == a || c->next->node == b) {
                NumericLocale guard;
                out("ERRORE: La mesh potrebbe essere non valida !\n");
            }
        }
    }
    // A side of the triangle may also be a front edge of another loop. Splicing such a twin makes
    // c and the base neighbours, so the cases below treat it as a side to consume.
    if (e->loop == c->loop) {
        if (n->next != c) {
            if (c->next != e) {
                FrontEdge* z = find_twin(c, e);
                if (z && z->loop != c->loop)
                    splice_twin(e, c, z);
            }
            FrontEdge* z = find_twin(n, c);
            if (z && z->loop != n->loop)
                splice_twin(c, n, z);
        } else {
            FrontEdge* z = find_twin(c, e);
            if (z && z->loop != c->loop)
                splice_twin(e, c, z);
        }
    }
    Element* element = new_element(e->node, n->node, c->node);
    // The three edges form the whole ring, so the element fills it and the loop disappears.
    if (n->next == c && c->next == e) {
        FrontLoop* loop = e->loop;
        remove_front_edge(c);
        remove_front_edge(e);
        remove_front_edge(n);
        // Both missing sides are front edges, but the front passes the apex through two different
        // edges. All three sides are consumed, and the ring closes from the first pass to the
        // successor of the second.
        remove_loop(loop);
    } else if (e->prev != n->next && e->prev->node == c->node && n->next->node == c->node) {
        FrontEdge* before = e->prev;
        FrontEdge* after = n->next;
        link(before, after->next);
        remove_front_edge(after);
        remove_front_edge(e);
        remove_front_edge(n);
    } else if (c->next == e) {
        // C->A and A->B give way to C->B, carried by c. If the edge before c comes from B, the new
        // side would only run back along it, so both cancel and clean_loop removes the remaining
        // step from B to B.
        link(c, n);
        if (c->prev->node == n->node) {
            link(c->prev, n);
            remove_front_edge(c);
        }
        remove_front_edge(e);
        clean_loop(n->loop);
    } else if (n->next == c) {
        // The mirror case: A->B and B->C give way to A->C, carried by e, and a following edge back
        // to A cancels it.
        link(e, c);
        if (c->next->node == e->node) {
            link(e, c->next);
            remove_front_edge(c);
        }
        remove_front_edge(n);
        clean_loop(e->loop);
    } else if (e->loop == c->loop && c->prev != n && c->prev->node == n->node) {
        // The side B->C is already a front edge w further along the loop (the loop passes B
        // twice): the element consumes it. What runs from B to w closes a loop of its own.
        FrontEdge* w = c->prev;
        FrontLoop* closed_off = pinch_off(n, w->prev);
        link(e, c);
        remove_front_edge(w);
        clean_loop(e->loop);
        clean_loop(closed_off);
    } else if (e->loop == c->loop && c->next->node == e->node) {
        // The side C->A is already a front edge c (the loop passes A twice): the element
        // consumes it, and what runs from A after it back to A closes a loop of its own.
        FrontEdge* v = c->next;
        FrontLoop* closed_off = pinch_off(v, e->prev);
        link(c, n);
        remove_front_edge(e);
        clean_loop(c->loop);
        clean_loop(closed_off);
    } else {
        FrontEdge* x = nullptr;
        FrontEdge* y = nullptr;
        split(e, c, &x, &y);
        if (!x || !y)
            return element;
        // The front goes from C straight to B, so the extra edge at A is passed over. It was never
        // put into the quadtree and goes directly to the pool, while y stays in the front and has
        // to be inserted.
        link(c, n);
        tree_insert(y);
        pool_release(front_edge_pool(), x);
        clean_loop(c->loop);
    }
    return element;
}

} // namespace omrik
