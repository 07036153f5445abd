/*
 * Turns the domain's border loops into the working borders that a mesh can start from. copy_domain
 * must run first, on a context without nodes, and fills the list of subdomains that the other
 * steps then edit in place: placing border nodes by local size, tying restraint points to a nearby
 * border, doubling restraints so that they can be walked both ways, and splitting loops along
 * them. A loop is a head whose ref leads to its first piece and whose last piece links back to the
 * head, and every step that relinks pieces keeps that ring closed. Pieces share their functions by
 * a reference count, so a step that gives a function to another piece also raises refs.
 */
#include "framework/mesher/core/Preparation.h"

#include "framework/mesher/core/Messages.h"
#include "framework/mesher/core/Quadtree.h"
#include "framework/mesher/core/Size.h"
#include "framework/mesher/language/Output.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace omrik {

namespace {

// The copy memo: source piece or node to its copy.
std::unordered_map<const void*, void*> copy_memo;
// The piece copies made during one copy, and those of them that a loop took.
std::vector<BorderRecord*> piece_copies;
// Compared with piece_copies at the end of copy_domain to find the copies that were made for a
// facing link alone.
std::unordered_set<BorderRecord*> linked_copies;

// Returns the same copy each time it is asked for the same piece. Nodes go through the memo as
// well, so two pieces that meet at one node also share one node in the copy. Null means that a
// record could not be made or that the source node already carries elements, which is reported as
// 43.
BorderRecord* copy_piece(BorderRecord* p) {
    if (const auto found = copy_memo.find(p); found != copy_memo.end())
        return static_cast<BorderRecord*>(found->second);
    Node* source_node = piece_node(p);
    Node* node = nullptr;
    if (source_node) {
        if (const auto found = copy_memo.find(source_node); found != copy_memo.end()) {
            node = static_cast<Node*>(found->second);
        } else {
            if (source_node->elements) {
                report(43);
                return nullptr;
            }
            node = new_node(source_node->x, source_node->y);
            if (!node)
                return nullptr;
            node->kind = source_node->kind;
            node->number = source_node->number;
            register_node(node);
            copy_memo.emplace(source_node, node);
        }
    }
    BorderRecord* copy = new_piece(node);
    if (!copy)
        return nullptr;
    copy->kind = p->kind;
    copy->sub = p->sub;
    copy->function = p->function;
    if (copy->function)
        ++copy->function->refs;
    copy->t = p->t;
    // The memo entry must exist before the facing link is followed. Two pieces that face each
    // other would otherwise copy one another without end; with it, the second call finds the first
    // copy and returns.
    copy_memo.emplace(p, copy);
    piece_copies.push_back(copy);
    if (p->facing)
        copy->facing = copy_piece(p->facing);
    return copy;
}

// A copy of the loops: the head kinds, and the pieces of kind 1 in order through copy_piece.
BorderRecord* copy_loops(BorderRecord* loops) {
    BorderRecord* first = nullptr;
    BorderRecord* last_head = nullptr;
    for (BorderRecord* head = loops; head; head = head->next) {
        BorderRecord* copy = new_loop_head();
        if (!copy)
            return first;
        copy->kind = head->kind;
        copy->sub = head->sub;
        (last_head ? last_head->next : first) = copy;
        last_head = copy;
        BorderRecord* last = nullptr;
        for (BorderRecord* p = first_piece(head); p && p != head && is_piece(p); p = p->next) {
            BorderRecord* piece = copy_piece(p);
            if (piece)
                linked_copies.insert(piece);
            if (!piece)
                return first;
            if (last)
                last->next = piece;
            else
                copy->ref = piece;
            // Linking each new piece to the head at once keeps the ring closed, so a copy that
            // stops half-way through a failure can still be walked.
            piece->next = copy;
            last = piece;
        }
    }
    return first;
}

double distance(double ax, double ay, double bx, double by) {
    return std::sqrt(dist2(ax, ay, bx, by));
}

// The step rounded so that a length L holds an even number of whole steps.
double even_step(double length, double h) {
    // For a length of 1.0 and h = 0.3, l is 0.999 and l / h rounds down to 3, which is odd, so
    // four steps of 0.24975 are used. With h = 0.6 fewer than two steps fit and h is returned
    // unchanged.
    const double l = length - 0.001;
    if (l >= 1e-5 && h > 0.0) {
        const double n = std::floor(l / h);
        if (n > 1.0)
            return l / (std::fmod(n, 2.0) != 0.0 ? n + 1.0 : n);
    }
    return h;
}

// Walks piece p from its node towards the node of q, inserting border nodes and pieces.
void walk_piece(BorderRecord* p, BorderRecord* q) {
    const Context& c = *context();
    BorderFunction* f = p->function;
    Node* start = piece_node(p);
    Node* end = piece_node(q);
    if (!f || !start || !end)
        return;
    double t0 = p->t;
    // A next piece at t = 0 starts a function of its own, so this one runs to its end at 1.0.
    // Otherwise the next piece lies further along the same function and its t is the limit.
    const double t1 = q->t == 0.0f ? 1.0 : q->t;
    set_hmult(f->hmult, f->hfunc);
    const double ex = end->x, ey = end->y;
    double x = start->x, y = start->y;
    double h = H(x, y);
    h = even_step(std::hypot(ex - x, ey - y), h);
    if (c.stretch)
        setup_stretch(x, y);
    // The difference step starts at 0.001 and is then the last step's parameter length.
    double dt = 0.001;
    BorderRecord* current = p;
    for (;;) {
        double dx = (border_x(f, t0 + dt) - x) / dt, dy = (border_y(f, t0 + dt) - y) / dt;
        if (c.stretch)
            stretch_apply(dx, dy, &dx, &dy);
        // Distance covered per unit of t, measured after the stretch if there is one. Dividing the
        // wanted size by it gives the parameter step: a speed of 2 and h = 0.1 give dt = 0.05.
        const double speed = std::hypot(dx, dy);
        // A function that does not move with t, or a size of 0: no further node on this piece.
        if (!(speed > 0.0) || !(h > 0.0))
            return;
        dt = h / speed;
        double t_new = std::min(t1, t0 + dt);
        double t_mid = (t_new + t0) * 0.5;
        // The size is also sampled half-way along the step, so that a finer region ahead is not
        // jumped over. With h = 1 and 0.5 at the middle, the step shrinks to 0.5 and the new,
        // nearer middle is tested again. Each pass cuts h to 0.6 of its value or less.
        double h2 = H(border_x(f, t_mid), border_y(f, t_mid));
        while (h2 <= 0.6 * h) {
            if (!(h2 > 0.0))
                return;
            h = h2;
            dt = h2 / speed;
            t_new = std::min(t1, t0 + dt);
            t_mid = (t_new + t0) * 0.5;
            h2 = H(border_x(f, t_mid), border_y(f, t_mid));
        }
        // The walk ends at the piece's end parameter whatever the distance left: when the
        // next piece's node is not where the function ends (a repeated node was dropped
        // between them) it would otherwise put nodes at one point for ever.
        if (!(t_new > t0) || t0 >= t1)
            return;
        t0 = t_new;
        x = border_x(f, t0);
        y = border_y(f, t0);
        h = H(x, y);
        if (c.stretch)
            setup_stretch(x, y);
        // Since speed is distance per unit of t, the size is fitted to the whole parameter range
        // from 0 to 1, not to the distance that is left.
        h = even_step(speed, h);
        // No node is placed when the end node is closer than 0.85 of the local size, as the last
        // side would become too short. With h = 0.1, a point 0.08 from the end is dropped and the
        // side from the current piece runs straight to the end node.
        if (0.85 * h > distance(ex, ey, x, y) || t0 >= t1)
            return;
        Node* node = new_node(static_cast<float>(x), static_cast<float>(y));
        if (!node)
            return;
        node->kind = NODE_BORDER;
        register_node(node);
        BorderRecord* piece = new_piece(node);
        if (!piece)
            return;
        // The new piece goes on along the same function from parameter t0, so it takes a reference
        // of its own and the facing link of the piece it divides. It is linked in after current
        // and becomes current, which keeps the parameters rising along the chain.
        piece->function = f;
        ++f->refs;
        piece->facing = current->facing;
        piece->t = static_cast<float>(t0);
        piece->next = current->next;
        current->next = piece;
        current = piece;
    }
}

} // namespace

std::size_t copy_memo_size() {
    // Is 0 outside a copy, because copy_domain empties the memo when it ends.
    return copy_memo.size();
}

// Copies the domain's subdomains to the end of the working list. It refuses to start, with
// messages 41, 42 and 44, while the memo is in use or the context already has nodes or a node
// count. The copy stops at the first pending fatal number and keeps the subdomains finished so
// far.
void copy_domain() {
    NumericLocale guard;
    Context& c = *context();
    if (!copy_memo.empty()) {
        report(41);
        return;
    }
    if (c.nodes) {
        report(42);
        return;
    }
    if (c.node_count) {
        report(44);
        return;
    }
    Subdomain** tail = &c.subdomains;
    while (*tail)
        tail = &(*tail)->next;
    for (Subdomain* s = c.domain_subdomains; s && !fatal_pending(); s = s->next) {
        BorderRecord* loops = copy_loops(s->loops);
        Subdomain* copy = new_subdomain(loops);
        if (!copy) {
            c.current_border = loops;
            free_border_loops(loops);
            c.current_border = nullptr;
            break;
        }
        copy->tag = s->tag;
        copy->hmult = s->hmult;
        copy->hfunc = s->hfunc;
        *tail = copy;
        tail = &copy->next;
    }
    // A facing link can name a piece that is in no loop's chain any more (next_piece dropped
    // it): its copy, made for the link alone, joined no loop. The link goes, and so does it.
    std::unordered_set<BorderRecord*> loose;
    for (BorderRecord* copy : piece_copies)
        if (!linked_copies.count(copy))
            loose.insert(copy);
    // Links to the loose copies have to be cleared before those copies are released, or pieces in
    // the loops would keep pointing at released records.
    if (!loose.empty()) {
        for (Subdomain* s = c.subdomains; s; s = s->next)
            for (BorderRecord* head = s->loops; head; head = head->next)
                for (BorderRecord* p = first_piece(head); p && p != head && is_piece(p); p = p->next)
                    if (loose.count(p->facing))
                        p->facing = nullptr;
        for (BorderRecord* copy : loose)
            release_piece(copy);
    }
    piece_copies.clear();
    linked_copies.clear();
    copy_memo.clear();
}

namespace {
BorderRecord* piece_after(BorderRecord* p);

// The piece of a working subdomain that starts the function at t = 0.
BorderRecord* function_start(const BorderFunction* f) {
    // Functions are compared by address. copy_piece shares the function with its source instead of
    // copying it, so a segment that names a function of the domain finds the working piece here.
    for (Subdomain* s = context()->subdomains; s; s = s->next)
        for (BorderRecord* head = s->loops; head; head = head->next)
            for (BorderRecord* p = first_piece(head); p && p != head && is_piece(p); p = p->next)
                if (p->function == f && p->t == 0.0f)
                    return p;
    return nullptr;
}

constexpr double FIX_SEGMENT_T_TOLERANCE = 1e-6;

// Puts a node at parameter t of the function's pieces from start on: an existing one gets the
// kind bits, otherwise a new border node and piece follow the piece that holds t.
void fix_node_at(BorderRecord* start, double t, double x, double y, std::uint16_t bits) {
    BorderFunction* f = start->function;
    BorderRecord* p = start;
    for (;;) {
        // A node within the tolerance of t is marked and no second one is made beside it. Further
        // segments that begin or end at the same parameter therefore share the node.
        if (std::fabs(p->t - t) < FIX_SEGMENT_T_TOLERANCE) {
            piece_node(p)->kind = static_cast<std::uint16_t>(piece_node(p)->kind | bits);
            return;
        }
        BorderRecord* q = piece_after(p);
        // Pieces at t = 0 and 0.5 followed by another function cover 0 to 0.5 and 0.5 to 1. For t
        // = 0.25 the first piece holds it and the new one follows it. For t = 0.75 the search
        // moves on to the second, whose end is 1.0 because its follower belongs elsewhere.
        const bool same = q && q != start && q->function == f && q->t > p->t;
        const double end = same ? q->t : 1.0;
        if (t < end - FIX_SEGMENT_T_TOLERANCE || !same) {
            if (!same && std::fabs(end - t) < FIX_SEGMENT_T_TOLERANCE) {
                // The function's end: the node of the piece that follows it.
                if (q)
                    piece_node(q)->kind = static_cast<std::uint16_t>(piece_node(q)->kind | bits);
                return;
            }
            Node* node = new_node(static_cast<float>(x), static_cast<float>(y));
            if (!node)
                return;
            node->kind = static_cast<std::uint16_t>(NODE_BORDER | bits);
            register_node(node);
            BorderRecord* piece = new_piece(node);
            if (!piece)
                return;
            piece->function = f;
            ++f->refs;
            // Both halves of a divided piece keep the same facing partner and share the function,
            // which is why refs went up.
            piece->facing = p->facing;
            piece->t = static_cast<float>(t);
            piece->next = p->next;
            p->next = piece;
            return;
        }
        p = q;
    }
}
} // namespace

// Makes sure that the border has nodes at both ends of the segment and marks the first one, so
// that discretise_borders leaves the side between them whole. The function's first piece must
// already be in a working loop; if it is not, a warning is printed and nothing changes.
void apply_fix_segment(const FixSegment& segment) {
    NumericLocale guard;
    BorderRecord* start = segment.function ? function_start(segment.function) : nullptr;
    if (!start) {
        out("Warning: fix segment not found along border!!!\n");
        return;
    }
    // The segment runs the function's way: a reversed one is turned round.
    double ta = std::clamp(segment.ta, 0.0, 1.0), tb = std::clamp(segment.tb, 0.0, 1.0);
    double xa = segment.xa, ya = segment.ya, xb = segment.xb, yb = segment.yb;
    // The coordinates must be exchanged together with the parameters. A segment given from t = 0.8
    // to 0.2 is handled as 0.2 to 0.8, with point b now at the start.
    if (ta > tb) {
        std::swap(ta, tb);
        std::swap(xa, xb);
        std::swap(ya, yb);
    }
    // Only the start node carries the mark, because it stands for the side that leaves it. A
    // segment whose ends are equal is a single fixed node and has no side to protect.
    const std::uint16_t mark = ta != tb ? NODE_NO_SUBDIVIDE : 0;
    fix_node_at(start, ta, xa, ya, static_cast<std::uint16_t>(segment.node_tag | mark));
    if (tb != ta)
        fix_node_at(start, tb, xb, yb, segment.node_tag);
}

// Fills the sides of the working loops with nodes spaced by local size. All fix segments are
// applied first, so that the nodes they demand and the sides they protect are in the chain before
// any piece is walked.
void discretise_borders() {
    NumericLocale guard;
    Context& c = *context();
    BorderRecord* kept = c.current_border;
    if (c.fix_segment_hook) {
        FixSegment segment{};
        // The hook is called until it returns false, and it gets a cleared segment each time so
        // that no value is carried over from the one before.
        while (reinterpret_cast<FixSegmentHook>(c.fix_segment_hook)(&segment)) {
            apply_fix_segment(segment);
            segment = FixSegment{};
        }
    }
    for (Subdomain* s = c.subdomains; s; s = s->next) {
        c.current_border = s->loops;
        for (BorderRecord* head = s->loops; head; head = head->next) {
            std::vector<BorderRecord*> pieces;
            for (BorderRecord* p = first_piece(head); p && p != head && is_piece(p); p = p->next)
                pieces.push_back(p);
            // How many pieces have a side to divide. In a closed loop the last piece runs back to
            // the first, so all of them do; in an open polyline the last piece is just its end. A
            // restraint point keeps 0.
            std::size_t count = 0;
            if (head->kind == LOOP_CLOSED || head->kind == LOOP_CLOSED_RESTRAINT)
                count = pieces.size();
            else if (head->kind == LOOP_OPEN_RESTRAINT && !pieces.empty())
                count = pieces.size() - 1;
            // next_piece may drop a piece that repeats its predecessor's node: such a piece has
            // left the chain and is not walked.
            std::unordered_set<BorderRecord*> in_chain(pieces.begin(), pieces.end());
            // The pieces were listed before the walk, so nodes inserted by walk_piece are not
            // divided again. The price is that the list can go stale, and the chain is therefore
            // read again whenever the drop count has moved.
            std::size_t drops = dropped_piece_count();
            for (std::size_t i = 0; i < count; ++i) {
                BorderRecord* p = pieces[i];
                if (dropped_piece_count() != drops) {
                    drops = dropped_piece_count();
                    in_chain.clear();
                    for (BorderRecord* x = first_piece(head); x && x != head && is_piece(x); x = x->next)
                        in_chain.insert(x);
                }
                if (!in_chain.count(p))
                    continue;
                // A piece at t = 1 stands at the end of its function, so no parameter range is
                // left to walk.
                if (p->t == 1.0f)
                    continue;
                Node* node = piece_node(p);
                // The mark is used up here: it is cleared as the side is skipped and does not stay
                // on the node.
                if (node && (node->kind & NODE_NO_SUBDIVIDE)) {
                    node->kind = static_cast<std::uint16_t>(node->kind & ~NODE_NO_SUBDIVIDE);
                    continue;
                }
                BorderRecord* q = next_piece(p);
                if (!q || !is_piece(q))
                    continue;
                walk_piece(p, q);
            }
        }
    }
    // walk_piece sets the size factors of each function it walks, so the neutral values are put
    // back once the last one is done.
    set_hmult(1.0, 0);
    c.current_border = kept;
}

namespace {
// A snapshot in chain order, so that callers can relink or insert pieces while they go through it.
// An empty loop gives an empty vector.
std::vector<BorderRecord*> preparation_pieces(BorderRecord* head) {
    std::vector<BorderRecord*> pieces;
    for (BorderRecord* p = first_piece(head); p && p != head && is_piece(p); p = p->next)
        pieces.push_back(p);
    return pieces;
}

// A new piece at the node with the function (shared, refs + 1), t 1.0, facing and faced by
// the forward piece.
BorderRecord* back_piece(Node* node, BorderRecord* forward) {
    BorderRecord* back = new_piece(node);
    if (!back)
        return nullptr;
    back->function = forward->function;
    if (back->function)
        ++back->function->refs;
    back->t = 1.0f;
    back->facing = forward;
    forward->facing = back;
    return back;
}
} // namespace

// Removes a restraint point whose node is already used by another loop of the subdomain. Nodes are
// compared by address, not by position. If two points share a node, the first goes and the second
// stays, since by then the first is no longer in the list.
void drop_restraint_points() {
    NumericLocale guard;
    Context& c = *context();
    BorderRecord* kept = c.current_border;
    for (Subdomain* s = c.subdomains; s; s = s->next) {
        for (BorderRecord** link = &s->loops; *link;) {
            BorderRecord* head = *link;
            const std::vector<BorderRecord*> pieces = preparation_pieces(head);
            // With two pieces the closed polyline only goes from one node to the other and back,
            // so it is handled as an open one from here on.
            if (head->kind == LOOP_CLOSED_RESTRAINT && pieces.size() == 2)
                head->kind = LOOP_OPEN_RESTRAINT;
            bool on_node = false;
            if (head->kind == LOOP_RESTRAINT_POINT && !pieces.empty()) {
                const Node* point = piece_node(pieces[0]);
                for (BorderRecord* other = s->loops; other && !on_node; other = other->next) {
                    if (other == head)
                        continue;
                    for (BorderRecord* p : preparation_pieces(other))
                        if (piece_node(p) == point) {
                            on_node = true;
                            break;
                        }
                }
            }
            if (on_node) {
                *link = head->next;
                // The head must be cut from the list before it is freed, or the loops after it
                // would be freed with it. The link stays where it is, so the next turn looks at
                // the head that has moved up.
                head->next = nullptr;
                c.current_border = head;
                free_border_loops(head);
            } else {
                link = &head->next;
            }
        }
    }
    c.current_border = kept;
}

// Gives every side of a restraint an opposite side, each facing the other, so that it can be
// walked both ways. A closed restraint gets a second loop in reverse order; an open one is turned
// into a single ring that runs out along the polyline and back.
void double_restraints() {
    NumericLocale guard;
    for (Subdomain* s = context()->subdomains; s; s = s->next) {
        for (BorderRecord* head = s->loops; head; head = head->next) {
            const std::vector<BorderRecord*> pieces = preparation_pieces(head);
            if (head->kind == LOOP_CLOSED_RESTRAINT && !pieces.empty()) {
                // The twin runs the other way: the twin of p goes from p's successor's node to p's.
                BorderRecord* twin = new_loop_head();
                if (!twin)
                    return;
                twin->kind = LOOP_CLOSED_RESTRAINT;
                BorderRecord* last = nullptr;
                // For pieces at A, B, C the twin gets pieces at A, C, B: the first faces the side
                // C to A, the second B to C and the third A to B.
                for (std::size_t i = pieces.size(); i-- > 0;) {
                    BorderRecord* p = pieces[i];
                    BorderRecord* successor = pieces[(i + 1) % pieces.size()];
                    BorderRecord* back = back_piece(piece_node(successor), p);
                    if (!back)
                        break;
                    if (last)
                        last->next = back;
                    else
                        twin->ref = back;
                    back->next = twin;
                    last = back;
                }
                twin->next = head->next;
                head->next = twin;
                head = twin; // the twin needs no twin of its own
            } else if (head->kind == LOOP_OPEN_RESTRAINT && pieces.size() >= 2) {
                // p1 ... pk: pk, at the polyline's end, runs back over p(k-1); new pieces at the
                // front of the loop run back over p(k-2) ... p1.
                const std::size_t k = pieces.size();
                BorderRecord* end = pieces[k - 1];
                end->t = 1.0f;
                end->facing = pieces[k - 2];
                pieces[k - 2]->facing = end;
                BorderRecord* front = nullptr;
                BorderRecord* front_last = nullptr;
                // For A, B, C, D the new pieces stand at C and B, and the ring becomes C, B, A, B,
                // C, D. The piece at D leads round to the new one at C, which closes the way back.
                // With two pieces nothing is added, since the second already runs back to the
                // first.
                for (std::size_t i = k - 2; i-- > 0;) {
                    BorderRecord* back = back_piece(piece_node(pieces[i + 1]), pieces[i]);
                    if (!back)
                        break;
                    if (front_last)
                        front_last->next = back;
                    else
                        front = back;
                    front_last = back;
                }
                if (front) {
                    front_last->next = pieces[0];
                    head->ref = front;
                }
            }
        }
    }
}

namespace {
// The piece after p in its loop (the first piece again after the last).
BorderRecord* piece_after(BorderRecord* p) {
    BorderRecord* n = p->next;
    return is_piece(n) ? n : first_piece(n);
}

BorderRecord* piece_before(BorderRecord* head, BorderRecord* p) {
    // The first pass finds the last piece, which is the predecessor of the first one. A piece that
    // is not in this loop gives null.
    BorderRecord* before = nullptr;
    for (BorderRecord* x = first_piece(head); x && x != head && is_piece(x); x = x->next)
        before = x;
    for (BorderRecord* x = first_piece(head); x && x != head && is_piece(x); x = x->next) {
        if (x == p)
            return before;
        before = x;
    }
    return nullptr;
}

bool strictly_left(const Node* from, const Node* to, const Node* p) {
    // The cross product of the side and the way to p. From (0, 0) to (1, 0) the point (0.5, 1)
    // gives 1, so it is on the left; a point on the line gives 0 and does not count.
    return (static_cast<double>(to->x) - from->x) * (static_cast<double>(p->y) - from->y) -
               (static_cast<double>(to->y) - from->y) * (static_cast<double>(p->x) - from->x) >
           0.0;
}

// A new segment function from (x, y) with direction (dx, dy), with the words of `like`.
BorderFunction* segment_function(const BorderFunction* like, double x, double y, double dx, double dy) {
    BorderFunction* f = new_border_function(FUNCTION_SEGMENT, like ? like->cond : 0);
    if (!f)
        return nullptr;
    if (like) {
        f->hmult = like->hmult;
        f->hfunc = like->hfunc;
        f->flag = like->flag;
        f->tag = like->tag;
    }
    f->drawprecision = 1;
    // This first reference belongs to the piece the caller gives the function to. A second piece
    // that shares it has to add its own.
    f->refs = 1;
    f->coef[0] = static_cast<float>(x);
    f->coef[1] = static_cast<float>(y);
    f->coef[2] = static_cast<float>(dx);
    f->coef[3] = static_cast<float>(dy);
    return f;
}

void drop_reference(BorderFunction* f) {
    if (!f)
        return;
    if (f->refs <= 1)
        mesher_free(f);
    else
        --f->refs;
}

// Whether segment P->T crosses the side Q->Q2 within the tolerances of the restraint search.
bool restraint_crosses(const Node* p, const Node* t, const Node* q, const Node* q2) {
    const double ax = p->x, ay = p->y, bx = t->x, by = t->y;
    const double cx = q->x, cy = q->y, dx = q2->x, dy = q2->y;
    // Solves for the crossing as the fraction u along P->T and v along Q->Q2. P = (0, 0), T = (2,
    // 0), Q = (1, -1) and Q2 = (1, 1) give det = 4 and u = v = 0.5. Lines that are almost parallel
    // count as not crossing, while touching at an end does count.
    const double det = (bx - ax) * (dy - cy) - (by - ay) * (dx - cx);
    if (std::fabs(det) < 1e-10)
        return false;
    const double u = ((cx - ax) * (dy - cy) - (cy - ay) * (dx - cx)) / det;
    const double v = ((cx - ax) * (by - ay) - (cy - ay) * (bx - ax)) / det;
    return u > -1e-5 && u < 1.00001 && v > -1e-5 && v < 1.00001;
}

// Connects a single restraint point to the border. When an eligible node is near enough, the
// point's piece moves into that node's loop and its own head is freed; otherwise the point becomes
// a short open restraint by itself.
void place_one_point(Subdomain* s, BorderRecord* head) {
    BorderRecord* point = first_piece(head);
    Node* pn = piece_node(point);
    if (!pn)
        return;
    // The nearest eligible node of the other loops.
    BorderRecord* target = nullptr;
    double best = 1e20;
    for (BorderRecord* other = s->loops; other; other = other->next) {
        if (other == head)
            continue;
        BorderRecord* first = first_piece(other);
        for (BorderRecord* x = first; x && x != other && is_piece(x); x = x->next) {
            bool eligible = false;
            const Node* xn = piece_node(x);
            if (other->kind == LOOP_CLOSED || other->kind == LOOP_CLOSED_RESTRAINT ||
                (other->kind == LOOP_OPEN_RESTRAINT && x == first)) {
                // A node counts when the point lies on the left of the side that leaves it, the
                // side on which the region is.
                eligible = strictly_left(xn, piece_node(piece_after(x)), pn);
            } else if (other->kind == LOOP_OPEN_RESTRAINT) {
                BorderRecord* before = piece_before(other, x);
                // Later pieces of an open polyline count at its end, or where the way doubles back
                // on itself, with the same node before and after.
                eligible = !is_piece(x->next) || (before && piece_node(before) == piece_node(piece_after(x)));
            } else if (other->kind == LOOP_RESTRAINT_POINT) {
                eligible = true;
            }
            if (!eligible)
                continue;
            const double d2 = (static_cast<double>(xn->x) - pn->x) * (static_cast<double>(xn->x) - pn->x) +
                              (static_cast<double>(xn->y) - pn->y) * (static_cast<double>(xn->y) - pn->y);
            if (d2 < best) {
                best = d2;
                target = x;
            }
        }
    }
    const double h = H(pn->x, pn->y);
    // 3.24 is 1.8 squared, so the nearest node has to be closer than 1.8 times the local size.
    // With h = 0.5 the limit is 0.9: a node at distance 0.8 is joined, and one at 1.0 leads to a
    // slit.
    if (!target || best >= 3.24 * h * h) {
        // A slit of length h in the +x direction.
        double bound = 0.01;
        // A node that already lies at the slit's far end is used again, so that two nodes do not
        // end up at practically one place.
        Node* second = nearest_node_l1(pn->x + h, pn->y, &bound);
        if (!second || !(bound < 0.005)) {
            second = new_node(static_cast<float>(pn->x + h), pn->y);
            if (!second)
                return;
            register_node(second);
        }
        second->kind = NODE_VERTEX;
        BorderFunction* f = segment_function(point->function, pn->x, pn->y, h, 0.0);
        if (!f)
            return;
        // The new function was built from the old one's values, so the old reference can be given
        // up only after that.
        drop_reference(point->function);
        point->function = f;
        BorderRecord* back = new_piece(second);
        if (!back)
            return;
        back->function = f;
        ++f->refs;
        back->t = 1.0f;
        back->facing = point;
        point->facing = back;
        point->t = 0.0f;
        back->next = point->next;
        point->next = back;
        head->kind = LOOP_OPEN_RESTRAINT;
        return;
    }
    // Move the target along crossing sides until the segment to it crosses none.
    NumericLocale guard;
    // Each change moves the target to the start node of a side that blocks the way and tests again
    // from there. After 100 changes the side's end node is taken instead, which can break a circle
    // of repeating targets. At 200 the search gives up with a warning and keeps the target it has.
    for (int changes = 0;; ++changes) {
        if (changes >= 200) {
            out("Warning: a node intersection exists \n");
            break;
        }
        BorderRecord* crossing = nullptr;
        for (BorderRecord* other = s->loops; other && !crossing; other = other->next) {
            if (other->kind != LOOP_CLOSED && other->kind != LOOP_OPEN_RESTRAINT &&
                other->kind != LOOP_CLOSED_RESTRAINT)
                continue;
            for (BorderRecord* q = first_piece(other); q && q != other && is_piece(q); q = q->next) {
                if (other->kind == LOOP_OPEN_RESTRAINT && !is_piece(q->next))
                    continue;
                const Node* qn = piece_node(q);
                const Node* q2 = piece_node(piece_after(q));
                const Node* tn = piece_node(target);
                // Sides that end at the target's node touch the segment there in any case and must
                // not count as crossings.
                if (qn == tn || q2 == tn)
                    continue;
                if (restraint_crosses(pn, tn, qn, q2)) {
                    crossing = q;
                    break;
                }
            }
        }
        if (!crossing)
            break;
        target = changes >= 100 ? piece_after(crossing) : crossing;
    }
    BorderRecord* target_head = loop_head_of(target);
    // Unlink the point's loop head; its piece moves into the target's loop.
    for (BorderRecord** link_slot = &s->loops; *link_slot; link_slot = &(*link_slot)->next)
        if (*link_slot == head) {
            *link_slot = head->next;
            break;
        }
    Node* tn = piece_node(target);
    // Two single points form one open polyline from the target at t = 0 to the point at t = 1.
    // Both share the new function, and the changed kind tells place_restraint_points that the
    // target's loop needs no placing of its own.
    if (target_head && target_head->kind == LOOP_RESTRAINT_POINT) {
        BorderFunction* f = segment_function(target->function, tn->x, tn->y, pn->x - tn->x, pn->y - tn->y);
        if (f) {
            drop_reference(target->function);
            target->function = f;
            drop_reference(point->function);
            point->function = f;
            ++f->refs;
        }
        target->t = 0.0f;
        point->t = 1.0f;
        target->facing = point;
        point->facing = target;
        point->next = target->next;
        target->next = point;
        target_head->kind = LOOP_OPEN_RESTRAINT;
    } else {
        // The loop takes a detour: T -> next becomes T -> point -> copy of T -> next. The copy
        // takes over the function, parameter and facing link of the old side, because that side
        // now starts at the copy, while the target is given the segment to the point.
        BorderRecord* copy = new_piece(tn);
        if (copy) {
            copy->function = target->function;
            if (copy->function)
                ++copy->function->refs;
            copy->t = target->t;
            copy->facing = target->facing;
            // The partner of the old side must now face the copy, since the target has become the
            // start of another side.
            if (copy->facing)
                copy->facing->facing = copy;
            copy->next = target->next;
            BorderFunction* f =
                segment_function(target->function, tn->x, tn->y, pn->x - tn->x, pn->y - tn->y);
            if (f) {
                drop_reference(target->function);
                target->function = f;
            }
            target->t = 0.0f;
            target->facing = point;
            point->facing = target;
            point->t = 1.0f;
            point->next = copy;
            target->next = point;
        }
    }
    // Only the head record goes; its piece lives on in the target's loop.
    mesher_free(head);
}
} // namespace

// Works through the restraint points of each subdomain, under that subdomain's own size factors,
// and puts the neutral factors and the previous current border back at the end.
void place_restraint_points() {
    NumericLocale guard;
    Context& c = *context();
    BorderRecord* kept = c.current_border;
    for (Subdomain* s = c.subdomains; s; s = s->next) {
        set_hmult(s->hmult, s->hfunc);
        c.current_border = s->loops;
        // The heads are collected first because place_one_point takes them out of the list and
        // frees them. The kind is tested again before each placement, as a point may have become
        // part of a polyline when an earlier one was joined to it.
        std::vector<BorderRecord*> points;
        for (BorderRecord* head = s->loops; head; head = head->next)
            if (head->kind == LOOP_RESTRAINT_POINT && first_piece(head) != head)
                points.push_back(head);
        for (BorderRecord* head : points)
            if (head->kind == LOOP_RESTRAINT_POINT)
                place_one_point(s, head);
    }
    set_hmult(1.0, 0);
    c.current_border = kept;
}

namespace {
// The turning sum of a loop: the changes of direction between consecutive sides, each reduced
// into [-pi, pi], from the closing side (last piece to first) on. About 2 pi counter-clockwise.
double turning_sum(const std::vector<BorderRecord*>& pieces) {
    constexpr double pi = 3.14159265358979323846;
    const std::size_t m = pieces.size();
    if (m < 2)
        return 0.0;
    auto direction = [&](std::size_t i) {
        const Node* from = piece_node(pieces[i]);
        const Node* to = piece_node(pieces[(i + 1) % m]);
        return std::atan2(static_cast<double>(to->y) - from->y, static_cast<double>(to->x) - from->x);
    };
    double sum = 0.0;
    // Starting from the closing side makes the turn at the first node count too. A
    // counter-clockwise square has four turns of pi / 2; the one from direction pi to -pi / 2
    // comes out as -3 pi / 2 and is brought back to pi / 2. The sum is 2 pi, and clockwise it is
    // -2 pi.
    double before = direction(m - 1);
    for (std::size_t i = 0; i < m; ++i) {
        const double now = direction(i);
        double change = now - before;
        while (change > pi)
            change -= 2.0 * pi;
        while (change < -pi)
            change += 2.0 * pi;
        sum += change;
        before = now;
    }
    return sum;
}

// Links the pieces in order under the head, the last one back to the head.
void chain_pieces(BorderRecord* head, const std::vector<BorderRecord*>& pieces) {
    if (pieces.empty()) {
        // A head that refers to itself stands for an empty loop.
        head->ref = head;
        return;
    }
    head->ref = pieces.front();
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
        pieces[i]->next = pieces[i + 1];
    pieces.back()->next = head;
}

// One chord r -> r' of a restraint polyline between two nodes of the closed loop that are not
// neighbours: the loop is split along it. Returns whether a chord was found.
bool split_one(Subdomain* s, BorderRecord* loop) {
    const std::vector<BorderRecord*> sides = preparation_pieces(loop);
    const std::size_t m = sides.size();
    // Two nodes that are not neighbours need a loop of at least four pieces, and a loop that does
    // not turn counter-clockwise is left alone.
    if (m < 4 || !(turning_sum(sides) > 0.0))
        return false;
    for (std::size_t ia = 0; ia < m; ++ia) {
        const Node* a_node = piece_node(sides[ia]);
        for (BorderRecord* restraint = s->loops; restraint; restraint = restraint->next) {
            if (restraint->kind != LOOP_OPEN_RESTRAINT)
                continue;
            const std::vector<BorderRecord*> chain = preparation_pieces(restraint);
            for (std::size_t j = 0; j + 1 < chain.size(); ++j) {
                if (piece_node(chain[j]) != a_node)
                    continue;
                const Node* end = piece_node(chain[j + 1]);
                std::size_t ib = m;
                for (std::size_t i = 0; i < m; ++i)
                    if (piece_node(sides[i]) == end && i != (ia + 1) % m && i != (ia + m - 1) % m &&
                        i != ia) {
                        ib = i;
                        break;
                    }
                if (ib == m)
                    continue;
                // In a loop A, B, C, D with the chord A -> C, the new part becomes C, A, B and the
                // old loop keeps C, D, A. The piece r moves out of the restraint to carry the
                // chord from A to C, and the new piece back carries it from C to A.
                BorderRecord* r = chain[j];
                BorderRecord* r2 = chain[j + 1];
                // The new loop: the chord backwards, then the loop from a up to the piece before b.
                BorderRecord* back = new_piece(piece_node(r2));
                BorderRecord* part_head = new_loop_head();
                if (!back || !part_head) {
                    release_piece(back);
                    if (part_head)
                        mesher_free(part_head);
                    return false;
                }
                back->function = r2->function;
                if (back->function)
                    ++back->function->refs;
                back->t = r2->t;
                back->facing = r2;
                std::vector<BorderRecord*> part{back};
                for (std::size_t i = ia; i != ib; i = (i + 1) % m)
                    part.push_back(sides[i]);
                // The loop keeps b around to the piece before a, then r along the chord.
                std::vector<BorderRecord*> rest;
                for (std::size_t i = ib; i != ia; i = (i + 1) % m)
                    rest.push_back(sides[i]);
                rest.push_back(r);
                // The restraint loses the chord: what came before r ends at a new piece at r's
                // node; what comes from r' on stays an open polyline.
                std::vector<BorderRecord*> before(chain.begin(), chain.begin() + static_cast<long>(j));
                std::vector<BorderRecord*> after(chain.begin() + static_cast<long>(j + 1), chain.end());
                // One piece left over is no polyline, so r2 is released. The facing link to it has
                // to be cleared first.
                if (after.size() == 1) {
                    back->facing = nullptr;
                    release_piece(r2);
                    after.clear();
                }
                if (!before.empty()) {
                    // r now belongs to the loop, so the earlier part needs an end piece of its own
                    // at that node. A restraint P, Q, R, S with the chord Q -> R leaves P, Q and
                    // R, S.
                    BorderRecord* tail = new_piece(piece_node(r));
                    if (tail) {
                        tail->function = r->function;
                        if (tail->function)
                            ++tail->function->refs;
                        before.push_back(tail);
                    }
                }
                chain_pieces(loop, rest);
                part_head->kind = LOOP_CLOSED;
                chain_pieces(part_head, part);
                part_head->next = loop->next;
                loop->next = part_head;
                // The old head stays with the part before the chord, and the part after it gets a
                // new head. When there is no part before, the old head takes the part after.
                if (!before.empty()) {
                    chain_pieces(restraint, before);
                    if (!after.empty()) {
                        BorderRecord* further = new_loop_head();
                        if (further) {
                            further->kind = LOOP_OPEN_RESTRAINT;
                            chain_pieces(further, after);
                            further->next = loop->next;
                            loop->next = further;
                        } else {
                            back->facing = nullptr;
                            for (BorderRecord* p : after)
                                release_piece(p);
                        }
                    }
                } else if (!after.empty()) {
                    chain_pieces(restraint, after);
                } else {
                    // Nothing of the restraint is left.
                    for (BorderRecord** link = &s->loops; *link; link = &(*link)->next)
                        if (*link == restraint) {
                            *link = restraint->next;
                            break;
                        }
                    // Cutting the head from the list and emptying its ring first makes sure that
                    // free_border_loops frees neither the loops that follow nor the pieces that
                    // have moved into the split loop.
                    restraint->next = nullptr;
                    chain_pieces(restraint, {});
                    free_border_loops(restraint);
                }
                return true;
            }
        }
    }
    return false;
}
} // namespace

// Splits every closed loop along restraint chords until none is found. The search starts again
// from the first loop after each split, because the list has changed and both halves may hold
// further chords. It comes to an end because each split takes one chord out of the restraints.
void split_by_restraints() {
    NumericLocale guard;
    for (Subdomain* s = context()->subdomains; s; s = s->next) {
        for (bool changed = true; changed;) {
            changed = false;
            for (BorderRecord* loop = s->loops; loop && !changed; loop = loop->next)
                if (loop->kind == LOOP_CLOSED)
                    changed = split_one(s, loop);
        }
    }
}

// Stores a copy of each subdomain's loops in saved_loops. Unlike copy_domain, it makes new pieces
// on the same nodes, and the facing links are not carried over.
void save_borders() {
    NumericLocale guard;
    for (Subdomain* s = context()->subdomains; s; s = s->next) {
        BorderRecord* first = nullptr;
        BorderRecord* last_head = nullptr;
        for (BorderRecord* head = s->loops; head; head = head->next) {
            BorderRecord* copy = new_loop_head();
            if (!copy)
                break;
            copy->kind = head->kind;
            copy->sub = head->sub;
            (last_head ? last_head->next : first) = copy;
            last_head = copy;
            BorderRecord* last = nullptr;
            for (BorderRecord* p = first_piece(head); p && p != head && is_piece(p); p = p->next) {
                BorderRecord* piece = new_piece(piece_node(p));
                if (!piece)
                    break;
                piece->kind = p->kind;
                piece->sub = p->sub;
                piece->function = p->function;
                // The saved piece holds its own reference, so the function stays alive even if the
                // working loops later give theirs up.
                if (piece->function)
                    ++piece->function->refs;
                piece->t = p->t;
                if (last)
                    last->next = piece;
                else
                    copy->ref = piece;
                piece->next = copy;
                last = piece;
            }
        }
        s->saved_loops = first;
    }
}

} // namespace omrik
