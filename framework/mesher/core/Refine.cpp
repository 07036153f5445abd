/*
 * Refines, smooths and flips the triangles of a finished mesh in place. Splits are queued as
 * requests, and refine() pops them one at a time, creates the side midpoints and calls
 * hang_midpoint to bisect each neighbour so that the mesh stays conforming. A bisected neighbour
 * may itself be waiting in the queue, so its request is rewritten to start from the pieces that
 * now exist, or closed when nothing is left to cut. Every change of corners must be matched in the
 * nodes' element lists, because find_neighbour, pigra and the flips find elements through those
 * lists. refine_check belongs after refine, since it brings the record counts up to date. Border
 * walks and flip passes redirect fields of the shared context for a while and put them back.
 */
#include "framework/mesher/core/Refine.h"

#include "framework/mesher/core/Borders.h"
#include "framework/mesher/core/FrontLoops.h"
#include "framework/mesher/core/Messages.h"
#include "framework/mesher/core/Size.h"
#include "framework/mesher/language/Output.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace omrik {

namespace {
constexpr std::int32_t REFINE_REQUEST_FATAL = 19, REFINE_REFUSED = 3052, REFINE_COUNT_MISMATCH = 55,
                       FLIP_SIDE_MISMATCH = 32;
constexpr double REFINE_TWO_PI = 2.0 * 3.14159265358979323846;
constexpr double FLIP_ALPHA_LIMIT = 4.712388980384685; // 3 pi / 2
constexpr double FLIP_LIMIT = 3.14159365358979;        // pi + 1e-6

// Head of the pending requests, which the list owns. Whoever unlinks a request must free it:
// refine() after handling it, or refine_close_cut when a neighbour's bisection completes it.
RefineRequest* request_list = nullptr;

// Returns a reference to the pointer itself, so callers can also assign a corner through it. Any i
// other than 0 or 1 selects corner2, so callers reduce the index modulo 3 first.
Node*& refine_corner(Element* e, int i) {
    return i == 0 ? e->corner0 : i == 1 ? e->corner1 : e->corner2;
}

// The position of node n among e's corners, or -1.
int refine_corner_index(Element* e, const Node* n) {
    for (int i = 0; i < 3; ++i)
        if (refine_corner(e, i) == n)
            return i;
    return -1;
}

// The k-th corner after n in e (k 1 or 2).
Node* refine_after(Element* e, const Node* n, int k) {
    const int i = refine_corner_index(e, n);
    return i < 0 ? nullptr : refine_corner(e, (i + k) % 3);
}

// Changes the element only; the caller must update the element lists of both nodes itself. An
// element without the corner is left as it is.
void refine_replace_corner(Element* e, const Node* from, Node* to) {
    const int i = refine_corner_index(e, from);
    if (i >= 0)
        refine_corner(e, i) = to;
}

// A flat copy of the node's chunked list, in chunk order, so the caller can go over it more than
// once.
std::vector<Element*> refine_elements_of(const Node* n) {
    std::vector<Element*> list;
    for (const ElementChunk* chunk = n->elements; chunk; chunk = chunk->next)
        for (int i = 0; i < chunk->count; ++i)
            list.push_back(chunk->entries[i]);
    return list;
}

bool refine_fixed(const Element* e) {
    return e && (e->flags & ELEMENT_FIXED);
}

// A registered interior node at the midpoint of p and q (the mean taken in double).
Node* refine_midpoint(const Node* p, const Node* q) {
    const double x = (static_cast<double>(p->x) + static_cast<double>(q->x)) / 2.0;
    const double y = (static_cast<double>(p->y) + static_cast<double>(q->y)) / 2.0;
    Node* m = new_node(static_cast<float>(x), static_cast<float>(y));
    if (!m)
        return nullptr;
    // The node starts as interior; refine_put_on_border changes the kind, and perhaps the
    // position, if the side turns out to lie on a border.
    m->kind = NODE_INTERIOR;
    register_node(m);
    return m;
}

// The piece of the working subdomains from a to b or from b to a, that is, the piece whose node
// is one of them followed by the piece of the other; faced pieces (parameter 1) never match.
BorderRecord* refine_find_border_piece(const Node* a, const Node* b, BorderRecord** second) {
    Context& c = *context();
    // The piece walk depends on current_border, which is pointed at each subdomain in turn and
    // restored before returning.
    BorderRecord* kept = c.current_border;
    BorderRecord* found = nullptr;
    for (Subdomain* s = c.subdomains; s && !found; s = s->next) {
        c.current_border = s->loops;
        for (BorderRecord* p = next_border_piece(nullptr); p && !found; p = next_border_piece(p)) {
            if (p->t == 1.0f)
                continue;
            // The record after p need not be a piece; first_piece then supplies the piece that the
            // side runs to.
            BorderRecord* q = p->next;
            if (q && !is_piece(q))
                q = first_piece(q);
            // A piece that leads back to itself has no second node, so it forms no side.
            if (!q || q == p || !is_piece(q))
                continue;
            const Node* np = piece_node(p);
            const Node* nq = piece_node(q);
            if ((np == a && nq == b) || (np == b && nq == a)) {
                found = p;
                *second = q;
            }
        }
    }
    c.current_border = kept;
    return found;
}

// True when the function passes at t within a thousandth of the chord length of node n.
bool refine_function_at(const BorderFunction* f, double t, const Node* n, double chord) {
    // The tolerance grows with the side and has a small absolute part for very short ones: a chord
    // of 2 allows a distance of 0.002001.
    return std::hypot(border_x(f, t) - n->x, border_y(f, t) - n->y) <= 1e-3 * chord + 1e-6;
}

// True when a piece of the working subdomains runs between a and b, either way: a side of the
// domain, or a side of a restraint, which the mesh must keep.
bool flip_along_border(const Node* a, const Node* b) {
    Context& c = *context();
    BorderRecord* kept = c.current_border;
    bool found = false;
    for (Subdomain* s = c.subdomains; s && !found; s = s->next) {
        c.current_border = s->loops;
        // Unlike refine_find_border_piece, this walk does not skip pieces with parameter 1, so
        // such sides also block a flip.
        for (BorderRecord* p = next_border_piece(nullptr); p && !found; p = next_border_piece(p)) {
            BorderRecord* q = p->next;
            if (q && !is_piece(q))
                q = first_piece(q);
            if (!q || q == p || !is_piece(q))
                continue;
            const Node* np = piece_node(p);
            const Node* nq = piece_node(q);
            found = (np == a && nq == b) || (np == b && nq == a);
        }
    }
    c.current_border = kept;
    return found;
}

// Puts m on the border between the pieces p and q (p first), as a piece of p's function.
void refine_put_on_border(BorderRecord* p, BorderRecord* q, Node* m) {
    // Without a piece nothing is changed: m keeps its kind and its place at the middle of the
    // straight side.
    BorderRecord* piece = new_piece(m);
    if (!piece)
        return;
    const BorderFunction* f = p->function;
    piece->function = p->function;
    // The new piece shares p's function, so the function's reference count must rise with it.
    if (piece->function)
        ++piece->function->refs;
    piece->next = p->next;
    p->next = piece;
    double t1 = p->t;
    // A parameter of 0 at q means that q starts its own function, so on p's function the side ends
    // at 1. With p at 0.5 and q at 0, the new piece gets 0.75.
    double t2 = q->t == 0.0f ? 1.0 : static_cast<double>(q->t);
    m->kind = NODE_BORDER;
    // With no function there is no curve to follow, so m stays at the middle of the side and only
    // the parameter is averaged.
    if (!f) {
        piece->t = static_cast<float>((t1 + t2) / 2.0);
        return;
    }
    // The parameters of the two pieces locate their nodes on p's function as long as q starts
    // where p's function ends. A function split by a restraint point goes on past q's node;
    // a segment then takes the parameters of the nodes' projections, and any other function
    // keeps the midpoint of the side, which lies on no curve to follow.
    const Node* a = piece_node(p);
    const Node* b = piece_node(q);
    const double chord = std::hypot(static_cast<double>(a->x) - b->x, static_cast<double>(a->y) - b->y);
    if (!refine_function_at(f, t1, a, chord) || !refine_function_at(f, t2, b, chord)) {
        if (f->type != FUNCTION_SEGMENT) {
            piece->t = static_cast<float>((t1 + t2) / 2.0);
            return;
        }
        const double dx = f->coef[2], dy = f->coef[3], length2 = dx * dx + dy * dy;
        // A segment of zero length has no direction to project on, and the division below would
        // fail.
        if (length2 <= 0.0) {
            piece->t = static_cast<float>((t1 + t2) / 2.0);
            return;
        }
        // Projects both nodes on the segment, whose start is coef[0], coef[1] and whose direction
        // is coef[2], coef[3]. For a start (0, 0), direction (10, 0) and nodes at x 4 and 6, the
        // parameters are 0.4 and 0.6, which puts m at x 5.
        t1 = ((a->x - f->coef[0]) * dx + (a->y - f->coef[1]) * dy) / length2;
        t2 = ((b->x - f->coef[0]) * dx + (b->y - f->coef[1]) * dy) / length2;
    }
    const double tm = (t1 + t2) / 2.0;
    piece->t = static_cast<float>(tm);
    // Moves m from the chord to the curve. Elements hold m by pointer, so the connectivity does
    // not depend on this move.
    m->x = static_cast<float>(border_x(f, tm));
    m->y = static_cast<float>(border_y(f, tm));
}

// Replaces the type bits only, so a forced request stays forced through all its later stages.
void refine_set_type(RefineRequest* r, std::uint32_t type) {
    r->kind = (r->kind & ~REFINE_TYPE_MASK) | type;
}

void refine_unlink(RefineRequest* r) {
    for (RefineRequest** link = &request_list; *link; link = &(*link)->next)
        if (*link == r) {
            *link = r->next;
            return;
        }
}

// A cut request whose third element was just bisected by m: the corner of the request's element
// g at `movedAt` after its node k becomes m, and the corner k of `side` becomes g's corner at
// `keptAt` after k, both in the corner lists and in the nodes' element lists; the request is
// done and freed.
void refine_close_cut(RefineRequest* r, Node* m, Element* side, int movedAt, int keptAt) {
    // Before the call, g and side share the diagonal from k to the moved corner. Swapping in m and
    // w turns it into the diagonal from m to w, which leaves the inner triangle and the last
    // corner triangle of the four-way split.
    Node* k = r->node;
    Element* g = r->elem2;
    Node* moved = refine_after(g, k, movedAt);
    Node* w = refine_after(g, k, keptAt);
    refine_replace_corner(g, moved, m);
    refine_replace_corner(side, k, w);
    remove_element(moved, g);
    add_element(m, g);
    remove_element(k, side);
    add_element(w, side);
    // The split is now complete, so the request must leave the list before it is freed, or
    // refine() would pick up a dangling pointer.
    refine_unlink(r);
    mesher_free(r);
}

// After f was bisected into f and the child c by the midpoint m (o: f's opposite corner).
void refine_update_requests(Element* f, Element* c, Node* m, Node* o) {
    // Stops at the first match. After refine_close_cut the return is also required, because r has
    // been freed and r->next can no longer be read.
    for (RefineRequest* r = request_list; r; r = r->next) {
        const std::uint32_t type = r->kind & REFINE_TYPE_MASK;
        // One side of a waiting triangle has been halved. The request now holds both halves and m,
        // the corner they share on that side, and refine_halves will cut the other two sides.
        if (type == REFINE_SPLIT && r->elem1 == f) {
            refine_set_type(r, REFINE_HALVES);
            r->elem1 = c;
            r->elem2 = f;
            r->node = m;
            return;
        }
        // The first half was cut on its side opposite the shared node, so o is that node again.
        // elem1 and elem2 become the two parts of the cut half, and elem3 is the half still whole.
        if (type == REFINE_HALVES && r->elem1 == f) {
            refine_set_type(r, REFINE_HALVES_FIRST_CUT);
            r->elem3 = r->elem2;
            r->elem2 = c;
            r->elem1 = f;
            r->node = o;
            return;
        }
        // The mirror case: the second half was cut. The child goes to elem1 and f to elem2, the
        // order in which refine_cut expects them.
        if (type == REFINE_HALVES && r->elem2 == f) {
            refine_set_type(r, REFINE_HALVES_SECOND_CUT);
            r->elem3 = r->elem1;
            r->elem1 = c;
            r->elem2 = f;
            r->node = o;
            return;
        }
        // The last whole half has now been cut from outside, so all three sides have midpoints and
        // only a diagonal has to be exchanged. Here f is the part that touches the far corner; in
        // the second case below it is the child c.
        if (type == REFINE_HALVES_FIRST_CUT && r->elem3 == f) {
            refine_close_cut(r, m, f, 1, 2);
            return;
        }
        if (type == REFINE_HALVES_SECOND_CUT && r->elem3 == f) {
            refine_close_cut(r, m, c, 2, 1);
            return;
        }
    }
}

// The element across e's side opposite corner k, with its side number.
Element* refine_neighbour_opposite(Element* e, const Node* k, int* t) {
    const int i = refine_corner_index(e, k);
    // Side i + 1 is the one that does not touch corner i: side 1 runs from corner 1 to corner 2,
    // opposite corner 0.
    return i < 0 ? nullptr : find_neighbour(e, i + 1, t);
}

bool refine_refused(const RefineRequest& r, std::initializer_list<const Element*> consulted) {
    // The neighbours count as well as the request's own elements, because hanging a midpoint would
    // bisect them. Null entries, such as the missing neighbour at an outer side, never refuse.
    if (r.kind & REFINE_FORCE)
        return false;
    for (const Element* e : {static_cast<const Element*>(r.elem1), static_cast<const Element*>(r.elem2),
                             static_cast<const Element*>(r.elem3)})
        if (refine_fixed(e))
            return true;
    for (const Element* e : consulted)
        if (refine_fixed(e))
            return true;
    return false;
}

void refine_split(RefineRequest& r) {
    Element* e = r.elem1;
    Node* c0 = e->corner0;
    Node* c1 = e->corner1;
    Node* c2 = e->corner2;
    int t1 = 0, t2 = 0, t3 = 0;
    // All neighbours are looked up while e still has its old corners and node lists, since
    // find_neighbour reads both.
    Element* n1 = find_neighbour(e, 1, &t1);
    Element* n2 = find_neighbour(e, 2, &t2);
    Element* n3 = find_neighbour(e, 3, &t3);
    if (refine_refused(r, {n1, n2, n3})) {
        report(REFINE_REFUSED);
        return;
    }
    Node* m1 = refine_midpoint(c2, c1);
    Node* m2 = refine_midpoint(c2, c0);
    Node* m3 = refine_midpoint(c1, c0);
    // No element has been changed up to here, so giving up leaves the triangles as they were.
    if (!m1 || !m2 || !m3)
        return;
    // A neighbour runs along the shared side in the opposite direction to e, so the ends are
    // passed in the neighbour's order: side 1 of e goes from c1 to c2, and n1 sees it from c2 to
    // c1.
    hang_midpoint(n1, t1, c2, c1, m1);
    hang_midpoint(n2, t2, c0, c2, m2);
    hang_midpoint(n3, t3, c1, c0, m3);
    new_child_element(c0, m3, m2, e);
    new_child_element(c1, m1, m3, e);
    new_child_element(c2, m2, m1, e);
    // e becomes the middle triangle and keeps its orientation. For corners (0, 0), (4, 0), (0, 4)
    // of area 8, it becomes (2, 2), (0, 2), (2, 0) with area 2.
    e->corner0 = m1;
    e->corner1 = m2;
    e->corner2 = m3;
    remove_element(c0, e);
    remove_element(c1, e);
    remove_element(c2, e);
    add_element(m1, e);
    add_element(m2, e);
    add_element(m3, e);
}

void refine_halves(RefineRequest& r) {
    Element* x = r.elem1;
    Element* y = r.elem2;
    Node* m = r.node;
    // The halves x = (m, p, q) and y = (m, s, p) meet along the line from m to p. Sides p-q and
    // s-p are still whole and get m1 and m2.
    Node* p = refine_after(x, m, 1);
    Node* q = refine_after(x, m, 2);
    Node* s = refine_after(y, m, 1);
    if (!p || !q || !s)
        return;
    int tx = 0, ty = 0;
    Element* nx = refine_neighbour_opposite(x, m, &tx);
    Element* ny = refine_neighbour_opposite(y, m, &ty);
    // A refusal here leaves the two halves in place, which is still a conforming mesh.
    if (refine_refused(r, {nx, ny})) {
        report(REFINE_REFUSED);
        return;
    }
    Node* m1 = refine_midpoint(q, p);
    Node* m2 = refine_midpoint(p, s);
    if (!m1 || !m2)
        return;
    hang_midpoint(nx, tx, q, p, m1);
    hang_midpoint(ny, ty, p, s, m2);
    // The result is the same four triangles that refine_split makes: the middle one (m, m2, m1)
    // and one at each of the corners p, q and s. Both halves lose p, hence the list updates below.
    new_child_element(m, m2, m1, x);
    new_child_element(p, m1, m2, x);
    x->corner0 = m;
    x->corner1 = m1;
    x->corner2 = q;
    y->corner0 = m;
    y->corner1 = s;
    y->corner2 = m2;
    remove_element(p, x);
    remove_element(p, y);
    add_element(m1, x);
    add_element(m2, y);
}

void refine_cut(RefineRequest& r, bool first_cut) {
    Element* e1 = r.elem1;
    Element* e2 = r.elem2;
    Element* e3 = r.elem3;
    Node* k = r.node;
    // k is the midpoint of the side halved first and u the midpoint of the side cut since. v is
    // the corner shared by e2 and e3, and w the other end of the only side still whole. The two
    // variants differ in winding, so the steps around k differ too.
    Node* u = refine_after(e1, k, first_cut ? 1 : 2);
    Node* v = first_cut ? refine_after(e2, k, 1) : refine_after(e3, k, 1);
    Node* w = first_cut ? refine_after(e3, k, 1) : refine_after(e3, k, 2);
    if (!u || !v || !w)
        return;
    int t = 0;
    Element* n = refine_neighbour_opposite(e3, k, &t);
    if (refine_refused(r, {n})) {
        report(REFINE_REFUSED);
        return;
    }
    Node* m = refine_midpoint(v, w);
    if (!m)
        return;
    // e1 is already a finished corner triangle and stays. e2 becomes the middle triangle, e3 the
    // corner triangle at w, and a new child fills the corner at v, so v leaves the lists of e2 and
    // e3.
    if (first_cut) {
        hang_midpoint(n, t, v, w, m);
        new_child_element(v, u, m, e1);
        e2->corner0 = k;
        e2->corner1 = m;
        e2->corner2 = u;
        e3->corner0 = k;
        e3->corner1 = w;
        e3->corner2 = m;
    } else {
        hang_midpoint(n, t, w, v, m);
        new_child_element(v, m, u, e1);
        e2->corner0 = k;
        e2->corner1 = u;
        e2->corner2 = m;
        e3->corner0 = k;
        e3->corner1 = m;
        e3->corner2 = w;
    }
    remove_element(v, e2);
    remove_element(v, e3);
    add_element(m, e2);
    add_element(m, e3);
}

// Float32 points in the stretched frame valid at the last setup_stretch.
void flip_stretch_apply(float x, float y, double* rx, double* ry) {
    const double c = stretch_cos, s = stretch_sin, k = stretch_factor;
    // Rotates the point into the stretch axes, divides the first coordinate by the factor and
    // rotates back. With cosine 1, sine 0 and factor 2, (4, 3) becomes (2, 3).
    const double u = (c * x + s * y) / k;
    const double w = c * y - s * x;
    *rx = c * u - s * w;
    *ry = s * u + c * w;
}

double flip_angle(double qx, double qy, double ox, double oy, double px, double py, const char* warning) {
    // The angle at o turning from p to q. fmod keeps the sign of its argument, so a negative
    // result is lifted by a full turn: directions 0.1 and 6.2 give -6.1, then about 0.183.
    double alpha = angle_about(qx, qy, ox, oy) - angle_about(px, py, ox, oy);
    alpha = std::fmod(alpha, REFINE_TWO_PI);
    if (alpha < 0.0)
        alpha += REFINE_TWO_PI;
    // A turn of three quarters or more is read as a small negative angle, as from an inverted
    // corner: 5.0 becomes about -1.283. This lowers the sum in TRYFLIPPA and so works against a
    // flip.
    if (alpha >= FLIP_ALPHA_LIMIT) {
        alpha -= REFINE_TWO_PI;
        out(warning, alpha);
    }
    return alpha;
}

void flip_pass(Element* list, int* flips) {
    // The second mark says that an element belongs to this list and stays on for the whole pass;
    // the first says that it still has to be examined.
    for (Element* e = list; e; e = e->next)
        e->flags |= ELEMENT_FLIP_MARK1 | ELEMENT_FLIP_MARK2;
    const bool once = context()->stretch != 0;
    bool flipped = true;
    while (flipped) {
        flipped = false;
        for (Element* e = list; e; e = e->next) {
            if (!(e->flags & ELEMENT_FLIP_MARK1) || (e->flags & ELEMENT_PREINSERTED))
                continue;
            e->flags &= static_cast<std::uint16_t>(~ELEMENT_FLIP_MARK1);
            for (int s = 1; s <= 3; ++s) {
                int t = 0;
                Element* f = find_neighbour(e, s, &t);
                // An f without the first mark is either outside this list or already examined, in
                // which case the shared side was tried from f. This keeps flips within one mesh
                // record.
                if (!f || !(f->flags & ELEMENT_FLIP_MARK1) || (f->flags & ELEMENT_PREINSERTED))
                    continue;
                if (!TRYFLIPPA(e, s, f, t))
                    continue;
                ++*flips;
                flipped = true;
                // A flip changes the angles across the sides of both elements, so the neighbours
                // in this list are queued again. As e and f are neighbours of each other, they are
                // queued too.
                for (Element* g : {e, f})
                    for (int side = 1; side <= 3; ++side) {
                        int unused = 0;
                        Element* across = find_neighbour(g, side, &unused);
                        if (across && (across->flags & ELEMENT_FLIP_MARK2))
                            across->flags |= ELEMENT_FLIP_MARK1;
                    }
            }
        }
        // With stretch set, each diagonal is measured in a metric set up at its own midpoint, and
        // the list is swept once instead of until no flip occurs.
        if (once)
            break;
    }
    for (Element* e = list; e; e = e->next)
        e->flags &= static_cast<std::uint16_t>(~(ELEMENT_FLIP_MARK1 | ELEMENT_FLIP_MARK2));
}
} // namespace

RefineRequest* refine_requests() {
    return request_list;
}

RefineRequest* push_refine_request(std::uint32_t kind, Element* elem1, Element* elem2, Element* elem3,
                                   Node* node) {
    auto* r = static_cast<RefineRequest*>(mesher_alloc(sizeof(RefineRequest)));
    // A failed allocation leaves the list as it was.
    if (!r) {
        report(REFINE_REQUEST_FATAL);
        return nullptr;
    }
    r->kind = kind;
    r->elem1 = elem1;
    r->elem2 = elem2;
    r->elem3 = elem3;
    r->node = node;
    r->next = request_list;
    request_list = r;
    return r;
}

void request_refine(std::uint32_t tag) {
    for (MeshRecord* mesh = context()->meshes; mesh; mesh = mesh->next)
        if (tag == 0 || mesh->tag == tag)
            for (Element* e = mesh->elements; e; e = e->next)
                if (!push_refine_request(REFINE_SPLIT, e))
                    return;
}

void refine() {
    NumericLocale guard;
    while (RefineRequest* r = request_list) {
        // The request is taken off the list before it is handled. Its handler bisects neighbours,
        // which can rewrite or free any listed request, so the one in use must not be among them,
        // and the head is read afresh on each turn.
        request_list = r->next;
        r->next = nullptr;
        switch (r->kind & REFINE_TYPE_MASK) {
        case REFINE_SPLIT:
            refine_split(*r);
            break;
        case REFINE_HALVES:
            refine_halves(*r);
            break;
        case REFINE_HALVES_FIRST_CUT:
            refine_cut(*r, true);
            break;
        case REFINE_HALVES_SECOND_CUT:
            refine_cut(*r, false);
            break;
        default:
            out("*** Nessun tipo\n");
            break;
        }
        mesher_free(r);
    }
}

void refine_check() {
    Context& c = *context();
    std::uint32_t total = 0;
    for (MeshRecord* mesh = c.meshes; mesh; mesh = mesh->next) {
        std::uint32_t walked = 0;
        for (Element* e = mesh->elements; e; e = e->next) {
            ++walked;
            // Clearing the flag makes a second call harmless. A record with count 100 and 103
            // elements, 3 of them flagged, ends at 103 and matches the walk.
            if (e->flags & ELEMENT_UNCOUNTED) {
                ++mesh->count;
                e->flags &= static_cast<std::uint16_t>(~ELEMENT_UNCOUNTED);
            }
        }
        if (walked != mesh->count)
            report(REFINE_COUNT_MISMATCH);
        total += mesh->count;
    }
    if (total != c.element_count)
        report(REFINE_COUNT_MISMATCH);
    c.globalflags &= ~2u;
}

Element* find_neighbour(Element* e, int s, int* t) {
    if (!e || s < 1 || s > 3)
        return nullptr;
    // For s = 3 the side runs from corner 0 to corner 1.
    Node* a = refine_corner(e, s % 3);
    Node* b = refine_corner(e, (s + 1) % 3);
    if (!b)
        return nullptr;
    for (const ElementChunk* chunk = b->elements; chunk; chunk = chunk->next)
        for (int i = 0; i < chunk->count; ++i) {
            Element* f = chunk->entries[i];
            // Triangles of equal orientation pass a shared side in opposite directions, so the
            // neighbour has b followed by a. This also keeps e itself, which has a followed by b,
            // from matching.
            for (int k = 0; k < 3; ++k)
                if (refine_corner(f, k) == b && refine_corner(f, (k + 1) % 3) == a) {
                    // f's side from corner k: number k (corner k is side k's first for k 1, 2;
                    // corner 0 starts side 3).
                    if (t)
                        *t = k == 0 ? 3 : k;
                    return f;
                }
        }
    return nullptr;
}

Element* hang_midpoint(Element* f, int t, Node* a, Node* b, Node* m) {
    Context& c = *context();
    // A side can lie on a border only if neither end is an interior node, which saves the walk
    // over all pieces for the others.
    if (a->kind != NODE_INTERIOR && b->kind != NODE_INTERIOR) {
        BorderRecord* second = nullptr;
        if (BorderRecord* first = refine_find_border_piece(a, b, &second))
            refine_put_on_border(first, second, m);
    }
    if (!f) {
        // With no element across the side, the hook is told of the midpoint unless a border piece
        // has taken it.
        if (m->kind != NODE_BORDER && c.midpoint_hook)
            reinterpret_cast<void (*)(Node*, Node*, Node*)>(c.midpoint_hook)(m, b, a);
        return nullptr;
    }
    Node* o = refine_corner(f, (t + 2) % 3);
    // f keeps b and its opposite corner o, and the child takes a. For t = 3, f = (a, b, o) becomes
    // (m, b, o) and the child is (o, a, m), both with the old orientation.
    refine_corner(f, t % 3) = m;
    Element* child = new_child_element(o, a, m, f);
    remove_element(a, f);
    add_element(m, f);
    // Must follow the corner changes, because closing a cut reads and rewrites the corners of f or
    // of the child.
    refine_update_requests(f, child, m, o);
    return child;
}

double element_area(const Element* e) {
    const double x0 = e->corner0->x, y0 = e->corner0->y;
    const double x1 = e->corner1->x, y1 = e->corner1->y;
    const double x2 = e->corner2->x, y2 = e->corner2->y;
    // Heights are taken relative to the third corner. Corners (0, 0), (4, 0), (0, 4) give -4 for
    // both, and the sum -16 yields an area of 8.
    const double y0p = y0 - y2, y1p = y1 - y2;
    return -0.5 * (y0p * (x0 - x2) + (y0p + y1p) * (x1 - x0) + y1p * (x2 - x1));
}

void pigra() {
    NumericLocale guard;
    for (Node* p = context()->nodes; p; p = p->next) {
        const std::vector<Element*> around = refine_elements_of(p);
        double sx = 0.0, sy = 0.0;
        int count = 0;
        // Every corner other than p is added once per element, so around an interior node each
        // neighbour counts twice and the mean is still even. Nodes moved earlier in the pass enter
        // with their new positions.
        for (Element* e : around)
            for (int i = 0; i < 3; ++i) {
                const Node* q = refine_corner(e, i);
                if (q && q != p) {
                    sx += q->x;
                    sy += q->y;
                    ++count;
                }
            }
        if (count == 0)
            continue;
        const float old_x = p->x, old_y = p->y;
        if (!(p->kind & NODE_FIXED) && (p->kind & NODE_CLASS_MASK) == NODE_INTERIOR) {
            p->x = static_cast<float>(sx / count);
            p->y = static_cast<float>(sy / count);
        }
        // The move is undone if it leaves any surrounding element with negative area; an area of
        // exactly zero is accepted.
        for (Element* e : around)
            if (element_area(e) < 0.0) {
                p->x = old_x;
                p->y = old_y;
                out("Warning: area test failed node not moved\n");
                break;
            }
    }
}

int flipdiag() {
    Context& c = *context();
    // Marks are cleared in every record before the first pass, so leftovers cannot make an element
    // of another record look like part of the list.
    for (MeshRecord* mesh = c.meshes; mesh; mesh = mesh->next)
        for (Element* e = mesh->elements; e; e = e->next)
            e->flags &= static_cast<std::uint16_t>(~(ELEMENT_FLIP_MARK1 | ELEMENT_FLIP_MARK2));
    Element* kept = c.elements;
    int flips = 0;
    for (MeshRecord* mesh = c.meshes; mesh; mesh = mesh->next) {
        // The context's element list points at the record being processed during its pass and is
        // restored afterwards.
        c.elements = mesh->elements;
        flip_pass(mesh->elements, &flips);
    }
    c.elements = kept;
    return flips;
}

bool TRYFLIPPA(Element* e, int s, Element* f, int t) {
    NumericLocale guard;
    if (!e || !f || s < 1 || s > 3 || t < 1 || t > 3)
        return false;
    if ((e->flags & ELEMENT_FIXED) || (f->flags & ELEMENT_FIXED))
        return false;
    Node* a = refine_corner(e, s % 3);
    Node* b = refine_corner(e, (s + 1) % 3);
    Node* eo = refine_corner(e, (s + 2) % 3);
    Node* fo = refine_corner(f, (t + 2) % 3);
    // The sides must be the same one seen from both elements; otherwise the corner changes below
    // would tear the mesh.
    if (refine_corner(f, t % 3) != b || refine_corner(f, (t + 1) % 3) != a) {
        report(FLIP_SIDE_MISMATCH);
        return false;
    }
    // A diagonal along a restraint (the only border side with elements of one record on both
    // sides) stays: flipping it would take the restraint out of the mesh.
    if ((a->kind & NODE_CLASS_MASK) != NODE_INTERIOR && (b->kind & NODE_CLASS_MASK) != NODE_INTERIOR &&
        flip_along_border(a, b))
        return false;
    const Context& c = *context();
    double ax = a->x, ay = a->y, bx = b->x, by = b->y, ex = eo->x, ey = eo->y, fx = fo->x, fy = fo->y;
    if (c.stretch) {
        const float mx = (a->x + b->x) / 2.0f, my = (a->y + b->y) / 2.0f;
        setup_stretch(mx, my);
        flip_stretch_apply(a->x, a->y, &ax, &ay);
        flip_stretch_apply(b->x, b->y, &bx, &by);
        flip_stretch_apply(eo->x, eo->y, &ex, &ey);
        flip_stretch_apply(fo->x, fo->y, &fx, &fy);
    }
    const double alpha = flip_angle(bx, by, ex, ey, ax, ay, "Warning: TRYFLIPPA: alpha negative: %f\n");
    const double alpha1 = flip_angle(ax, ay, fx, fy, bx, by, "Warning: TRYFLIPPA: alpha1 negative: %f\n");
    // The four angles of the quadrilateral add up to 2 pi, so opposite angles of 100 and 100
    // degrees become 80 and 80 on average after the flip. Four corners on a circle give exactly
    // pi, and the margin keeps rounding from flipping them back and forth.
    if (alpha + alpha1 <= FLIP_LIMIT)
        return false;
    // e gives up a and f gives up b. The first hook then runs while the elements still have their
    // old corners, the second once corners and lists are complete.
    remove_element(a, e);
    remove_element(b, f);
    if (c.unflip_hook) {
        reinterpret_cast<ElementHook>(c.unflip_hook)(e);
        reinterpret_cast<ElementHook>(c.unflip_hook)(f);
    }
    // The diagonal now runs from eo to fo and is side 3 of both elements, so the side numbers
    // passed in no longer apply.
    e->corner0 = eo;
    e->corner1 = fo;
    e->corner2 = b;
    f->corner0 = fo;
    f->corner1 = eo;
    f->corner2 = a;
    add_element(eo, f);
    add_element(fo, e);
    if (c.element_hook) {
        reinterpret_cast<ElementHook>(c.element_hook)(e);
        reinterpret_cast<ElementHook>(c.element_hook)(f);
    }
    return true;
}

} // namespace omrik
