/*
 * Keeps the borders of domains as linked records and evaluates the curves that lie on them. A loop
 * is a ring: the head's ref leads to the first piece, next runs from piece to piece, and the last
 * piece's next is the head again; loops are chained through the next of their heads. Pieces can
 * share a curve, counted by refs. Walking with next_piece also takes out pieces that repeat a
 * node, and these are kept aside until free_border_loops releases their loop.
 */
#include "framework/mesher/core/Borders.h"

#include "framework/mesher/core/Messages.h"
#include "framework/mesher/language/Output.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace omrik {

namespace {
constexpr std::int32_t PIECE_FATAL = 15, LOOP_FATAL = 16, SUBDOMAIN_FATAL = 17, FUNCTION_FATAL = 20;

bool is_loop_head(const BorderRecord* r) {
    return r && (r->kind == LOOP_CLOSED || r->kind == LOOP_OPEN_RESTRAINT ||
                 r->kind == LOOP_CLOSED_RESTRAINT || r->kind == LOOP_RESTRAINT_POINT);
}

BorderRecord* new_record(std::int32_t fatal) {
    auto* r = static_cast<BorderRecord*>(mesher_alloc(sizeof(BorderRecord)));
    if (!r) {
        report(fatal);
        return nullptr;
    }
    std::memset(r, 0, sizeof *r);
    return r;
}
} // namespace

BorderRecord* new_piece(Node* node) {
    BorderRecord* p = new_record(PIECE_FATAL);
    if (p) {
        p->ref = node;
        p->kind = BORDER_PIECE;
    }
    return p;
}

BorderRecord* new_loop_head() {
    BorderRecord* h = new_record(LOOP_FATAL);
    if (h) {
        h->kind = LOOP_CLOSED;
        // A head that refers to itself marks an empty loop; next_border_piece and
        // free_border_loops test for it.
        h->ref = h;
    }
    return h;
}

BorderFunction* new_border_function(std::int16_t type, std::uint16_t cond) {
    auto* f = static_cast<BorderFunction*>(mesher_alloc(sizeof(BorderFunction)));
    if (!f) {
        report(FUNCTION_FATAL);
        return nullptr;
    }
    std::memset(f, 0, sizeof *f);
    f->type = type;
    f->cond = cond;
    f->hmult = 1.0f;
    f->tag = -1;
    f->drawprecision = 10;
    return f;
}

Subdomain* new_subdomain(BorderRecord* loops) {
    auto* s = static_cast<Subdomain*>(mesher_alloc(sizeof(Subdomain)));
    if (!s) {
        report(SUBDOMAIN_FATAL);
        return nullptr;
    }
    std::memset(s, 0, sizeof *s);
    s->loops = loops;
    s->hmult = 1.0f;
    return s;
}

namespace {
// One piece fewer shares f: it is freed when no piece is left.
void drop_function(BorderFunction* f) {
    if (!f)
        return;
    // A count of 0, as new_border_function leaves it, is treated like 1: the last user is going.
    if (f->refs <= 1)
        mesher_free(f);
    else
        --f->refs;
}
} // namespace

void release_piece(BorderRecord* piece) {
    if (!piece)
        return;
    drop_function(piece->function);
    mesher_free(piece);
}

namespace {
// Pieces that next_piece dropped from a chain, with the head of the loop they left. They are
// not released when dropped (a walk may stand on them, a facing link may name them); they go
// with their loop.
// Never destroyed: the records it holds live as long as their loops, to the end of the process.
using DroppedPieces = std::vector<std::pair<BorderRecord*, BorderRecord*>>;
DroppedPieces& dropped_list() {
    static DroppedPieces& list = *new DroppedPieces;
    return list;
}

void keep_dropped_piece(BorderRecord* piece, BorderRecord* head) {
    dropped_list().emplace_back(piece, head);
}

void release_dropped_pieces(BorderRecord* head) {
    DroppedPieces& dropped_pieces = dropped_list();
    for (std::size_t i = 0; i < dropped_pieces.size();) {
        if (dropped_pieces[i].second == head) {
            release_piece(dropped_pieces[i].first);
            // The last entry moves into the freed place and i stays, so that entry is tested too.
            // For head H, the list a/H, b/K, c/H becomes c/H, b/K and then b/K.
            dropped_pieces[i] = dropped_pieces.back();
            dropped_pieces.pop_back();
        } else {
            ++i;
        }
    }
}
} // namespace

std::size_t dropped_piece_count() {
    return dropped_list().size();
}

void free_border_loops(BorderRecord* loops) {
    while (loops) {
        BorderRecord* next_loop = loops->next;
        // Must come before the head is freed: dropped pieces are found by the head's address,
        // which a later allocation could use again.
        release_dropped_pieces(loops);
        BorderRecord* p = first_piece(loops);
        // The pieces run to the head; a broken chain (no successor) ends the walk.
        while (p && p != loops && is_piece(p)) {
            BorderRecord* next = p->next;
            release_piece(p);
            p = next;
        }
        mesher_free(loops);
        loops = next_loop;
    }
}

// t runs from 0 at the start of the curve to 1 at its end. In splines and segments the even places
// of coef belong to x and the odd ones to y; an arc holds centre, radius, start angle and end
// angle in places 0 to 4.
double border_x(const BorderFunction* f, double t) {
    const float* c = f->coef;
    if (f->type == FUNCTION_SPLINE)
        return c[0] + t * (c[6] + t * (c[4] + t * c[2]));
    if (f->type == FUNCTION_ARC)
        return c[0] + c[2] * std::cos(c[3] + (c[4] - c[3]) * t);
    if (f->type > 0 && context()->x_hook)
        return reinterpret_cast<double (*)(int, const BorderFunction*, double)>(context()->x_hook)(f->type, f,
                                                                                                   t);
    return c[0] + c[2] * t;
}

double border_y(const BorderFunction* f, double t) {
    const float* c = f->coef;
    if (f->type == FUNCTION_SPLINE)
        return c[1] + t * (c[7] + t * (c[5] + t * c[3]));
    if (f->type == FUNCTION_ARC)
        return c[1] + c[2] * std::sin(c[3] + (c[4] - c[3]) * t);
    if (f->type > 0 && context()->y_hook)
        return reinterpret_cast<double (*)(int, const BorderFunction*, double)>(context()->y_hook)(f->type, f,
                                                                                                   t);
    return c[1] + c[3] * t;
}

namespace {
void keep_dropped_piece(BorderRecord* piece, BorderRecord* head);

// next_piece with the piece the walk began at: when every piece of a loop repeats one node the
// dropping comes round to it, and that piece is the loop's only one.
BorderRecord* next_piece_from(BorderRecord* p, BorderRecord* origin) {
    if (!p) {
        report(1);
        return nullptr;
    }
    BorderRecord* successor = p->next;
    if (!successor) {
        report(2);
        return nullptr;
    }
    BorderRecord* head = nullptr;
    BorderRecord* s = successor;
    if (!is_piece(s)) {
        if (!is_loop_head(s)) {
            report(3);
            return nullptr;
        }
        // p was the last piece, so the walk wraps to the first one. head is remembered because the
        // link to change is then head->ref and not p->next.
        head = s;
        s = first_piece(s);
    }
    if (s == p || s == origin || !is_piece(s) || piece_node(s) != piece_node(p))
        return s;
    // s repeats p's node: drop it from the chain.
    BorderRecord* s2 = next_piece_from(s, origin);
    // The recursion clears a run of repeats from its far end. With A1, A2, A3 on one node and then
    // B, a walk from A1 drops A3, then A2, and links A1 to B.
    if (!s2)
        return nullptr;
    if (s2 == s)
        return s; // s is the loop's only piece left: it stays
    if (BorderRecord* own_head = head ? head : loop_head_of(s))
        keep_dropped_piece(s, own_head);
    // p takes s->next and not s2: when s was the last piece its next is the head, and the ring has
    // to keep running through the head.
    if (head)
        head->ref = s2;
    else
        p->next = s->next;
    return s2;
}
} // namespace

// Not a pure read, as it can shorten the ring. The result is p itself when the other pieces repeat
// its node or there are none.
BorderRecord* next_piece(BorderRecord* p) {
    return next_piece_from(p, p);
}

// The records have no backward link, so this goes forward until the next piece is p. In a ring A,
// B, C the walk from A passes B and returns C.
BorderRecord* prev_piece(BorderRecord* p) {
    if (!p) {
        report(1);
        return nullptr;
    }
    BorderRecord* q = p;
    BorderRecord* first_met = nullptr;
    for (;;) {
        BorderRecord* n = next_piece(q);
        if (!n)
            return nullptr;
        if (n == p)
            return q;
        // Round the loop without meeting p: p is no longer in its chain.
        if (n == first_met)
            return nullptr;
        if (!first_met)
            first_met = n;
        q = n;
    }
}

BorderRecord* loop_head_of(BorderRecord* p) {
    if (!p) {
        report(4);
        return nullptr;
    }
    BorderRecord* r = p;
    while (r && is_piece(r))
        r = r->next;
    if (!r) {
        report(2);
        return nullptr;
    }
    return r;
}

// Goes through the loops in turn, starting from current_border when p is null. Unlike next_piece
// it neither wraps round a loop nor drops repeats.
BorderRecord* next_border_piece(BorderRecord* p) {
    BorderRecord* head;
    if (!p) {
        head = context()->current_border;
    } else {
        BorderRecord* n = p->next;
        if (!n) {
            report(5);
            return nullptr;
        }
        if (is_piece(n))
            return n;
        head = n->next; // after a loop's last piece: the next loop
    }
    for (; head; head = head->next)
        if (first_piece(head) != head && first_piece(head))
            return first_piece(head);
    return nullptr;
}

// xs and ys must hold n + 1 points and out n segments. A segment is start + b t + c t^2 + d t^3
// with t from 0 to 1; its three equations make it reach the next point and match slope and
// curvature there. x and y share one matrix, so elimination serves both.
bool fit_spline(bool closed, int n, const double* xs, const double* ys, SplineSegment* out) {
    if (n < 1)
        return false;
    // Two coincident consecutive points leave a segment of no length, which no cubic of this
    // parameter can follow: the fit is refused and nothing is stored.
    for (int i = 0; i < n; ++i)
        if (xs[i] == xs[i + 1] && ys[i] == ys[i + 1]) {
            report(28);
            return false;
        }
    const int m = 3 * n;
    std::vector<double> a(static_cast<std::size_t>(m) * m, 0.0), rx(m, 0.0), ry(m, 0.0);
    auto at = [&](int row, int col) -> double& { return a[static_cast<std::size_t>(row) * m + col]; };
    // Unknowns of segment i: d (t^3) at 3i, c (t^2) at 3i + 1, b (t) at 3i + 2.
    for (int i = 0; i < n; ++i) {
        const int r = 3 * i, d = 3 * i, c = 3 * i + 1, b = 3 * i + 2;
        at(r, d) = at(r, c) = at(r, b) = 1.0;
        rx[r] = xs[i + 1] - xs[i];
        ry[r] = ys[i + 1] - ys[i];
        const int next = (i + 1 < n) ? 3 * (i + 1) : 0; // the first segment closes the loop
        if (i + 1 < n || closed) {
            // The end slope 3d + 2c + b equals b of the next segment, and half the second
            // derivative, 3d + c, equals its c. Adding instead of assigning matters for a closed
            // spline of one segment, where both sides fall on the same cells.
            at(r + 1, d) += 3.0;
            at(r + 1, c) += 2.0;
            at(r + 1, b) += 1.0;
            at(r + 1, next + 2) -= 1.0;
            at(r + 2, d) += 3.0;
            at(r + 2, c) += 1.0;
            at(r + 2, next + 1) -= 1.0;
        } else {
            at(r + 1, 1) = 1.0; // natural start: c of the first segment is 0
            // Natural end: no curvature at t = 1. One open segment from 0 to 6 gives c = 0, d = 0
            // and b = 6, a straight line.
            at(r + 2, d) += 3.0;
            at(r + 2, c) += 1.0;
        }
    }
    // Gaussian elimination with partial pivoting (the first of equal candidates).
    for (int col = 0; col < m; ++col) {
        int pivot = col;
        for (int row = col + 1; row < m; ++row)
            if (std::fabs(at(row, col)) > std::fabs(at(pivot, col)))
                pivot = row;
        if (std::fabs(at(pivot, col)) < 1e-12) {
            report(28);
            return false;
        }
        if (pivot != col) {
            for (int k = 0; k < m; ++k)
                std::swap(at(pivot, k), at(col, k));
            std::swap(rx[pivot], rx[col]);
            std::swap(ry[pivot], ry[col]);
        }
        for (int row = col + 1; row < m; ++row) {
            const double factor = at(row, col) / at(col, col);
            if (factor == 0.0)
                continue;
            for (int k = col; k < m; ++k)
                at(row, k) -= factor * at(col, k);
            rx[row] -= factor * rx[col];
            ry[row] -= factor * ry[col];
        }
    }
    // Solves from the last row upwards and writes the answers over rx and ry, so rx[k] for k > row
    // is already a solution.
    for (int row = m - 1; row >= 0; --row) {
        double sx = rx[row], sy = ry[row];
        for (int k = row + 1; k < m; ++k) {
            sx -= at(row, k) * rx[k];
            sy -= at(row, k) * ry[k];
        }
        rx[row] = sx / at(row, row);
        ry[row] = sy / at(row, row);
    }
    for (int i = 0; i < n; ++i) {
        SplineSegment& s = out[i];
        s.x0 = static_cast<float>(xs[i]);
        s.y0 = static_cast<float>(ys[i]);
        s.dx = static_cast<float>(rx[3 * i]);
        s.cx = static_cast<float>(rx[3 * i + 1]);
        s.bx = static_cast<float>(rx[3 * i + 2]);
        s.dy = static_cast<float>(ry[3 * i]);
        s.cy = static_cast<float>(ry[3 * i + 1]);
        s.by = static_cast<float>(ry[3 * i + 2]);
    }
    return true;
}

namespace {
// The places must agree with the polynomials in border_x and border_y: cubic terms in 2 and 3,
// square in 4 and 5, linear in 6 and 7.
void store_segment(BorderFunction* f, const SplineSegment& s) {
    f->type = FUNCTION_SPLINE;
    f->coef[0] = s.x0;
    f->coef[1] = s.y0;
    f->coef[2] = s.dx;
    f->coef[3] = s.dy;
    f->coef[4] = s.cx;
    f->coef[5] = s.cy;
    f->coef[6] = s.bx;
    f->coef[7] = s.by;
}
} // namespace

// Finishes a function whose start is already in coef, once its end (x, y) is known. Returns the
// last piece filled, or null on failure; chain matters for splines alone and holds the pieces
// after p.
BorderRecord* complete_function(BorderRecord* p, double x, double y, const std::vector<BorderRecord*>& chain,
                                bool closed) {
    NumericLocale guard;
    if (!p || !p->function)
        return nullptr;
    BorderFunction* f = p->function;
    if (f->type == FUNCTION_SPLINE) {
        std::vector<BorderRecord*> pieces;
        for (BorderRecord* r : chain)
            if (is_piece(r) && r->function)
                pieces.push_back(r);
        const int n = static_cast<int>(pieces.size()) + 1;
        std::vector<double> xs{f->coef[0]}, ys{f->coef[1]};
        for (BorderRecord* r : pieces) {
            xs.push_back(r->function->coef[0]);
            ys.push_back(r->function->coef[1]);
        }
        xs.push_back(x);
        ys.push_back(y);
        std::vector<SplineSegment> segments(static_cast<std::size_t>(n));
        if (!fit_spline(closed, n, xs.data(), ys.data(), segments.data()))
            return nullptr;
        store_segment(f, segments[0]);
        for (int i = 1; i < n; ++i)
            store_segment(pieces[static_cast<std::size_t>(i - 1)]->function,
                          segments[static_cast<std::size_t>(i)]);
        return pieces.empty() ? p : pieces.back();
    }
    if (f->type == FUNCTION_SEGMENT) {
        // Stored as a difference, so t = 1 lands on the end: from (1, 2) to (4, 6) gives 3 and 4.
        f->coef[2] = static_cast<float>(x - f->coef[0]);
        f->coef[3] = static_cast<float>(y - f->coef[1]);
        return p;
    }
    // The remaining types arrive with their coefficients set, so this just checks that t = 1 hits
    // (x, y). The tolerance is absolute, on the sum of both offsets.
    const double ex = border_x(f, 1.0), ey = border_y(f, 1.0);
    if (std::fabs(ex - x) + std::fabs(ey - y) >= 1e-5) {
        out("Fatal: La funzione di bordo non passa per P\n");
        out("    punto calcolato: %g, %g\n", ex, ey);
        report(28);
        return nullptr;
    }
    return p;
}

// Looks through the listed subdomains for the side between p and endp walked the other way: a
// piece on endp's node followed by one on p's node. On success the two pieces face each other and
// share one function.
bool find_facing(BorderRecord* endp, BorderRecord* p) {
    NumericLocale guard;
    Context& c = *context();
    BorderRecord* kept = c.current_border;
    if (endp && p) {
        for (Subdomain* s = c.subdomains; s; s = s->next) {
            // next_border_piece(nullptr) starts from current_border, so it is pointed at each
            // subdomain in turn and put back on both ways out.
            c.current_border = s->loops;
            for (BorderRecord* x = next_border_piece(nullptr); x; x = next_border_piece(x)) {
                if (x == endp || piece_node(x) != piece_node(endp))
                    continue;
                BorderRecord* after = next_piece(x);
                if (!after || after == p || !is_piece(after) || piece_node(after) != piece_node(p))
                    continue;
                x->facing = p;
                p->facing = x;
                // When both already have the same function, dropping it could free what p is about
                // to take.
                if (p->function != x->function)
                    drop_function(p->function);
                p->function = x->function;
                if (p->function)
                    ++p->function->refs;
                // The shared function starts at x's node and ends at p's, so p stands at its end.
                p->t = 1.0f;
                c.current_border = kept;
                return true;
            }
        }
    }
    c.current_border = kept;
    out("Fatal: lato affacciato non trovato!\n");
    report(29);
    return false;
}

// bound is both limit and result: the search radius on entry, the distance found on return,
// unchanged when null is returned. Distance is |dx| + |dy|, so offsets 0.3 and 0.4 count as 0.7;
// of equal distances the first node listed wins.
Node* nearest_node_l1(double x, double y, double* bound) {
    Node* found = nullptr;
    for (Node* n = context()->nodes; n; n = n->next) {
        const double d = std::fabs(n->x - x) + std::fabs(n->y - y);
        if (d < *bound) {
            *bound = d;
            found = n;
        }
    }
    return found;
}

} // namespace omrik
