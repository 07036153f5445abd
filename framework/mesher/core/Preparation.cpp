#include "framework/mesher/core/Preparation.h"

#include "framework/mesher/core/Messages.h"
#include "framework/mesher/core/Quadtree.h"
#include "framework/mesher/core/Size.h"
#include "framework/mesher/language/Output.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace omrik {

namespace {

// The copy memo: source piece or node to its copy.
std::unordered_map<const void*, void*> copy_memo;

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
    copy_memo.emplace(p, copy);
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
            if (!piece)
                return first;
            if (last)
                last->next = piece;
            else
                copy->ref = piece;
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
        const double speed = std::hypot(dx, dy);
        // A function that does not move with t, or a size of 0: no further node on this piece.
        if (!(speed > 0.0) || !(h > 0.0))
            return;
        dt = h / speed;
        double t_new = std::min(t1, t0 + dt);
        double t_mid = (t_new + t0) * 0.5;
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
        t0 = t_new;
        x = border_x(f, t0);
        y = border_y(f, t0);
        h = H(x, y);
        if (c.stretch)
            setup_stretch(x, y);
        h = even_step(speed, h);
        if (0.85 * h > distance(ex, ey, x, y))
            return;
        Node* node = new_node(static_cast<float>(x), static_cast<float>(y));
        if (!node)
            return;
        node->kind = NODE_BORDER;
        register_node(node);
        BorderRecord* piece = new_piece(node);
        if (!piece)
            return;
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
    return copy_memo.size();
}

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
    copy_memo.clear();
}

void discretise_borders() {
    NumericLocale guard;
    Context& c = *context();
    BorderRecord* kept = c.current_border;
    for (Subdomain* s = c.subdomains; s; s = s->next) {
        c.current_border = s->loops;
        for (BorderRecord* head = s->loops; head; head = head->next) {
            std::vector<BorderRecord*> pieces;
            for (BorderRecord* p = first_piece(head); p && p != head && is_piece(p); p = p->next)
                pieces.push_back(p);
            std::size_t count = 0;
            if (head->kind == LOOP_CLOSED || head->kind == LOOP_CLOSED_RESTRAINT)
                count = pieces.size();
            else if (head->kind == LOOP_OPEN_RESTRAINT && !pieces.empty())
                count = pieces.size() - 1;
            for (std::size_t i = 0; i < count; ++i) {
                BorderRecord* p = pieces[i];
                if (p->t == 1.0f)
                    continue;
                Node* node = piece_node(p);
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
    set_hmult(1.0, 0);
    c.current_border = kept;
}

namespace {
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

void drop_restraint_points() {
    NumericLocale guard;
    Context& c = *context();
    BorderRecord* kept = c.current_border;
    for (Subdomain* s = c.subdomains; s; s = s->next) {
        for (BorderRecord** link = &s->loops; *link;) {
            BorderRecord* head = *link;
            const std::vector<BorderRecord*> pieces = preparation_pieces(head);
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
