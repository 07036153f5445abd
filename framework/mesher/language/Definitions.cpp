/*
 * Reads the nested definition blocks of the command language and builds subdomains, loops, pieces
 * and density points from them. Each level handles its own words and pushes a word of an outer
 * level back, so control returns outwards without losing input. define_domain builds in the
 * context's working lists and moves the result to the domain lists only when no fatal error is
 * pending. A piece's start node and facing search depend on its neighbours, so they are settled
 * when the next piece is added or the loop closes. Spline state is shared between calls, as a
 * spline can span several pieces.
 */
#include "framework/mesher/language/Definitions.h"

#include "framework/mesher/core/Context.h"
#include "framework/mesher/core/Messages.h"
#include "framework/mesher/language/Interpreter.h"
#include "framework/mesher/language/Output.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace omrik {

namespace {

constexpr double DEFINITION_PI = 3.14159265358979323846;
// The parameters fill coef[2] to coef[10]; coef[0] and coef[1] hold the offset.
constexpr int TYPE_MAX_PARAMETERS = 9;

// The open spline: it may run over several pieces and loops, and over subdomains.
struct SplineState {
    // The pointers refer to pieces that belong to the loops; clearing this state frees none of
    // them.
    bool open = false;
    BorderRecord* first = nullptr;       // its first piece
    double start_x = 0.0, start_y = 0.0; // and that piece's start point
    std::vector<BorderRecord*> after;    // the spline pieces after the first, in order
};
SplineState spline_state;

// The start point may stay stale here, because the next "splinebegin" sets it together with first.
void spline_reset() {
    spline_state.open = false;
    spline_state.first = nullptr;
    spline_state.after.clear();
}

// One loop being defined: its head, its first and last pieces and whether they are faced.
struct LoopUnderDefinition {
    // A null head means that no loop is open; a null first means that the open loop has no piece
    // yet.
    BorderRecord* head = nullptr;
    BorderRecord* first = nullptr;
    bool first_faced = false;
    bool last_faced = false;
    double start_x = 0.0, start_y = 0.0;
};

// The loop's last piece, walked from its head (a repeated node may have been unlinked by the
// facing search, so a remembered last piece can have left the chain).
BorderRecord* definition_last_piece(BorderRecord* head) {
    // The chain is a ring: the last piece's next is the head, and an empty loop has the head as
    // its own first piece. The result is null for an empty loop.
    BorderRecord* p = first_piece(head);
    if (p == head)
        return nullptr;
    while (p && p->next && p->next != head)
        p = p->next;
    return p;
}

// Keeps the ring closed: the new piece points back to the head, and either the old last piece or,
// in an empty loop, the head's ref points to the new piece.
void append_piece(LoopUnderDefinition& loop, BorderRecord* piece) {
    if (BorderRecord* last = definition_last_piece(loop.head)) {
        last->next = piece;
    } else {
        loop.head->ref = piece;
        loop.first = piece;
    }
    piece->next = loop.head;
}

// Removes a piece that is the loop's last one again, and frees it.
void drop_last_piece(LoopUnderDefinition& loop, BorderRecord* piece) {
    // Dropping the only piece must restore the empty form, with the head referring to itself, or
    // later walks would start at freed memory.
    if (first_piece(loop.head) == piece) {
        loop.head->ref = loop.head;
        loop.first = nullptr;
    } else {
        for (BorderRecord* p = first_piece(loop.head); p && p != loop.head; p = p->next)
            if (p->next == piece) {
                p->next = loop.head;
                break;
            }
    }
    release_piece(piece);
}

// A piece with a new segment function of the default condition, at the node.
BorderRecord* plain_piece(Node* node) {
    BorderRecord* piece = new_piece(node);
    if (!piece)
        return nullptr;
    // The function starts with one reference, held by this piece. If its allocation fails, the
    // piece is still returned, with a null function.
    piece->function = new_border_function(FUNCTION_SEGMENT, static_cast<std::uint16_t>(default_condition()));
    if (piece->function)
        piece->function->refs = 1;
    return piece;
}

// Finishes the loop at its current point (x, y), by kind, and then clears loop, so that a second
// call finds a null head and does nothing.
void close_loop(LoopUnderDefinition& loop, double x, double y) {
    BorderRecord* head = loop.head;
    if (!head)
        return;
    // The first piece now in the chain (the facing search may have unlinked a repeated node).
    if (loop.first)
        loop.first = first_piece(head) != head ? first_piece(head) : nullptr;
    switch (head->kind) {
    case LOOP_CLOSED:
        if (!loop.first)
            break; // a loop without pieces stays empty
        // The comparison is exact, so the last piece must repeat the start coordinates as they
        // were read. A mismatch is reported, and the closing steps still run.
        if (x != loop.start_x || y != loop.start_y)
            report(36);
        // A first piece that is itself faced got its node in add_piece. Otherwise the node waits
        // until here, because a faced last piece ends at it and then calls for the nearest
        // existing node.
        if (!loop.first_faced)
            loop.first->ref = snap_node(loop.last_faced, x, y);
        if (loop.last_faced) {
            // The facing search for a piece runs once the piece after it has its start node; for
            // the last piece that is the first one.
            BorderRecord* last = definition_last_piece(head);
            if (last)
                find_facing(loop.first, last);
        }
        break;
    case LOOP_OPEN_RESTRAINT:
        if (!loop.first)
            break;
        // A piece stores only its start node, so an open restraint needs an extra piece to carry
        // its end. From (0,0), pieces to (1,0) and (1,1) make a chain of three, the third at
        // (1,1). If the path returns exactly to its start, the first piece's node serves as the
        // end and the kind changes to closed.
        if (x == loop.start_x && y == loop.start_y) {
            head->kind = LOOP_CLOSED_RESTRAINT;
            loop.first->ref = snap_node(false, x, y);
        } else {
            if (BorderRecord* end = plain_piece(snap_node(false, x, y)))
                append_piece(loop, end);
            loop.first->ref = snap_node(false, loop.start_x, loop.start_y);
        }
        break;
    case LOOP_RESTRAINT_POINT:
        // No piece was given, so the restraint is the single point and one plain piece carries it.
        if (BorderRecord* point = plain_piece(snap_node(false, x, y)))
            append_piece(loop, point);
        break;
    default:
        break;
    }
    loop = LoopUnderDefinition{};
}

// Starts a loop of the kind at (x, y): the subdomain's first loop, or one after the last loop.
bool open_loop(LoopUnderDefinition& loop, Subdomain* subdomain, std::uint16_t kind, double x, double y) {
    // On failure loop is left as it was; after close_loop that means a null head, which makes
    // define_subdomain skip the pieces that follow.
    BorderRecord* head = new_loop_head();
    if (!head)
        return false;
    head->kind = kind;
    if (!subdomain->loops) {
        subdomain->loops = head;
    } else {
        // Loops are appended, so the subdomain keeps them in the order of definition.
        BorderRecord* last = subdomain->loops;
        while (last->next)
            last = last->next;
        last->next = head;
    }
    loop = LoopUnderDefinition{};
    loop.head = head;
    loop.start_x = x;
    loop.start_y = y;
    return true;
}

// "piece" X, Y in the current loop, from the current point (cx, cy).
void add_piece(FILE* source, const DictEntry* dictionary, LoopUnderDefinition& loop, double cx, double cy,
               double x, double y) {
    // Created without a node, since the choice of node depends on whether define_piece finds the
    // piece faced.
    BorderRecord* piece = new_piece(nullptr);
    if (!piece)
        return;
    const bool first = !loop.first;
    // Must be taken before append_piece, after which the last piece is the new one.
    BorderRecord* const previous = definition_last_piece(loop.head);
    append_piece(loop, piece);
    const bool restraint = loop.head->kind != LOOP_CLOSED;
    const bool faced = define_piece(source, dictionary, piece, cx, cy, x, y, restraint);
    if (!faced && !piece->function) {
        // Refused (an arc that cannot reach its end point) or not allocated: not added.
        drop_last_piece(loop, piece);
        return;
    }
    // This node is also the end of the previous piece, so it is snapped as faced if either of the
    // two is. An unfaced first piece gets its node in close_loop.
    if (!first)
        piece->ref = snap_node(faced || loop.last_faced, cx, cy);
    else if (faced)
        piece->ref = snap_node(true, loop.start_x, loop.start_y);
    // The previous piece's end node exists only now, so its facing search could not run earlier.
    if (!first && loop.last_faced && previous)
        find_facing(piece, previous);
    if (first)
        loop.first_faced = faced;
    loop.last_faced = faced;
    // A restraint starts as a point, and its first accepted piece turns it into an open line.
    // close_loop may still change that to closed.
    if (loop.head->kind == LOOP_RESTRAINT_POINT)
        loop.head->kind = LOOP_OPEN_RESTRAINT;
}

} // namespace

bool spline_open() {
    return spline_state.open;
}

// Reuses or creates a vertex. A faced point takes the nearest node within a bound of 1e21, so it
// normally lands on an existing one, and a warning is printed when none is found. Other points
// reuse a node only if the bound read back is below 0.005: 0.004 is reused, 0.006 leads to a new
// node. The result is null only when a new node cannot be allocated.
Node* snap_node(bool faced, double x, double y) {
    NumericLocale guard;
    Node* node = nullptr;
    if (faced) {
        double bound = 1e21;
        node = nearest_node_l1(x, y, &bound);
        if (!node)
            out("Warning: nodo affacciato non trovato\n");
    } else {
        double bound = 0.01;
        node = nearest_node_l1(x, y, &bound);
        if (node && !(bound < 0.005))
            node = nullptr;
    }
    if (!node) {
        node = new_node(static_cast<float>(x), static_cast<float>(y));
        if (!node)
            return nullptr;
        register_node(node);
    }
    node->kind = NODE_VERTEX;
    return node;
}

bool define_piece(FILE* source, const DictEntry* dictionary, BorderRecord* piece, double sx, double sy,
                  double ex, double ey, bool restraint) {
    NumericLocale guard;
    // The words are gathered in a local record, so they may come in almost any order and no border
    // function is allocated until the piece's end is known to be acceptable.
    BorderFunction words{};
    words.type = FUNCTION_SEGMENT;
    words.cond = static_cast<std::uint16_t>(default_condition());
    words.flag = static_cast<std::uint16_t>(default_flag());
    words.hmult = 1.0f;
    words.hfunc = 0;
    words.tag = -1;
    words.drawprecision = 0; // not given
    bool kind_set = false, faced = false, spline_piece = false, spline_end = false, plain_segment = true;
    bool refused = false;

    // Reports a second kind word for the same piece. It also clears plain_segment, which the cases
    // that end as a straight segment must set again afterwards.
    auto set_kind = [&] {
        if (kind_set)
            report(37);
        kind_set = true;
        plain_segment = false;
    };

    for (bool reading = true; reading;) {
        const std::int32_t code = pg_getcommand(source, dictionary, PROMPT);
        switch (code) {
        case CMD_FACED:
            // A restraint cannot be faced, and faced excludes the other kinds, so both cases give
            // the same report.
            if (kind_set || restraint)
                report(37);
            kind_set = true;
            plain_segment = false;
            faced = true;
            break;
        case CMD_SEGMENT:
            set_kind();
            plain_segment = true;
            words.type = FUNCTION_SEGMENT;
            break;
        case CMD_ARC: {
            const double r = pg_getdouble(source, dictionary);
            set_kind();
            const double dx = ex - sx, dy = ey - sy;
            if (dx == 0.0 && dy == 0.0) {
                // No chord: the arc is the point itself, a segment of no length.
                words.type = FUNCTION_SEGMENT;
                plain_segment = true;
                break;
            }
            // Finds the centre from the chord and the radius; the sign of r picks the side. From
            // (0,0) to (2,0) with r = 2, half is 1 and beta 30 degrees, so the arc runs from -120
            // to -60 degrees about (1, 1.732). With r = -2 the centre is (1, -1.732) and the
            // angles run from 120 to 60. The sweep is twice beta, so it stays below a half circle.
            const double half = std::hypot(dx, dy) / 2.0;
            const double theta = std::atan2(dy, dx);
            const double s = r < 0.0 ? -1.0 : 1.0;
            const double radius = std::fabs(r);
            // A radius equal to half the chord is refused too: a chord of 2 needs a radius above
            // 1. It also keeps the argument of asin below 1.
            if (half >= radius) {
                report(40);
                refused = true;
                break;
            }
            const double beta = std::asin(half / radius);
            const double c3 = theta - s * (DEFINITION_PI / 2.0 + beta);
            const double c4 = theta + s * (beta - DEFINITION_PI / 2.0);
            words.type = FUNCTION_ARC;
            words.coef[2] = static_cast<float>(radius);
            words.coef[3] = static_cast<float>(c3);
            words.coef[4] = static_cast<float>(c4);
            words.coef[0] = static_cast<float>(sx - radius * std::cos(c3));
            words.coef[1] = static_cast<float>(sy - radius * std::sin(c3));
            break;
        }
        case CMD_TYPE: {
            const std::int32_t type = pg_getint(source, dictionary);
            const std::int32_t count = pg_getint(source, dictionary);
            float parameters[TYPE_MAX_PARAMETERS] = {};
            // Every announced value is read even when it cannot be stored, or the rest would be
            // taken for commands. With a count of 12 the last three are dropped; with fewer than
            // nine the others stay 0.
            for (std::int32_t i = 0; i < count; ++i) {
                const double value = pg_getdouble(source, dictionary);
                if (i < TYPE_MAX_PARAMETERS)
                    parameters[i] = static_cast<float>(value);
            }
            if (count > TYPE_MAX_PARAMETERS)
                out("Warning: type takes at most 9 parameters\n");
            set_kind();
            words.type = static_cast<std::int16_t>(type);
            for (int i = 0; i < TYPE_MAX_PARAMETERS; ++i)
                words.coef[2 + i] = parameters[i];
            // The offset must be zero while the curve is evaluated at parameter 0. The difference
            // to (sx, sy) then becomes the offset: a curve that gives (1,0) there and a start at
            // (5,5) yield (4,5).
            words.coef[0] = words.coef[1] = 0.0f;
            const double x0 = border_x(&words, 0.0), y0 = border_y(&words, 0.0);
            words.coef[0] = static_cast<float>(sx - x0);
            words.coef[1] = static_cast<float>(sy - y0);
            break;
        }
        case CMD_SPLINEBEGIN:
            set_kind();
            // An earlier spline that was never ended is reported and forgotten before the new one
            // takes its place.
            if (spline_state.open)
                report(39);
            spline_reset();
            spline_state.open = true;
            spline_state.first = piece;
            spline_state.start_x = sx;
            spline_state.start_y = sy;
            words.type = FUNCTION_SPLINE;
            spline_piece = true;
            break;
        case CMD_SPLINE:
        case CMD_SPLINEEND:
            set_kind();
            if (!spline_state.open)
                report(39);
            words.type = FUNCTION_SPLINE;
            spline_piece = true;
            // The pieces are only collected here; fitting waits for "splineend", when the end
            // point of the whole curve is known.
            if (spline_state.open)
                spline_state.after.push_back(piece);
            spline_end = code == CMD_SPLINEEND;
            break;
        case CMD_HMULT:
            words.hmult = static_cast<float>(pg_getdouble(source, dictionary));
            break;
        case CMD_HFUNC:
            words.hfunc = static_cast<std::int16_t>(pg_getint(source, dictionary));
            break;
        case CMD_CONDITION:
            words.cond = static_cast<std::uint16_t>(pg_getint(source, dictionary));
            break;
        case CMD_FLAG:
            words.flag = static_cast<std::uint16_t>(pg_getint(source, dictionary));
            break;
        case CMD_TAG:
            words.tag = pg_getint(source, dictionary);
            break;
        case CMD_DRAWPRECISION:
            // 0 doubles as "not given", so an explicit 0 also gets the default for the type.
            words.drawprecision = static_cast<std::uint16_t>(pg_getint(source, dictionary));
            break;
        case CMD_DEFCOND:
            // Changes the default for later pieces and this piece's own condition as well.
            set_default_condition(pg_getint(source, dictionary));
            words.cond = static_cast<std::uint16_t>(default_condition());
            break;
        case CMD_DEFDIRICHLET:
            set_default_flag(1);
            [[fallthrough]];
        case CMD_DIRICHLET:
            // Bits 1 and 2 exclude each other and the other bits are kept: a flag of 6 becomes 5
            // here, and "neumann" turns 5 back into 6.
            words.flag = static_cast<std::uint16_t>((words.flag & ~2u) | 1u);
            break;
        case CMD_DEFNEUMANN:
            set_default_flag(2);
            [[fallthrough]];
        case CMD_NEUMANN:
            words.flag = static_cast<std::uint16_t>((words.flag & ~1u) | 2u);
            break;
        case CMD_PIECE:
        case CMD_NEWCOMP:
        case CMD_NEWRESTRAIN:
        case CMD_SUBDOMAIN:
        case CMD_ENDDOMAIN:
            // These words belong to define_subdomain or define_domain. Pushed back, the word is
            // the next one the caller reads.
            pg_pushcommand(code);
            reading = false;
            break;
        case CMD_EXIT:
        case CMD_END_OF_INPUT:
            out("END/EOF found during tract definition.\n");
            // The end is pushed back at this level and again in define_subdomain, so that
            // define_domain sees it too and stops.
            pg_pushcommand(code);
            reading = false;
            break;
        case CMD_UNKNOWN:
            out("parser error\n");
            break;
        default:
            out("unrecognized command\n");
            break;
        }
    }

    // While a spline is open, each piece must belong to it; a segment, arc or faced piece in
    // between is reported.
    if (spline_state.open && !spline_piece)
        report(39);
    if (faced) {
        // A faced piece has no function of its own and is marked by t = 1; the other pieces have t
        // = 0.
        piece->function = nullptr;
        piece->t = 1.0f;
        return true;
    }
    piece->t = 0.0f;
    if (refused)
        return false; // no function: the piece is not added
    BorderFunction* f = new_border_function(words.type, words.cond);
    if (!f)
        return false;
    const float coef[11] = {words.coef[0], words.coef[1], words.coef[2], words.coef[3],
                            words.coef[4], words.coef[5], words.coef[6], words.coef[7],
                            words.coef[8], words.coef[9], words.coef[10]};
    std::memcpy(f->coef, coef, sizeof coef);
    f->hmult = words.hmult;
    f->hfunc = words.hfunc;
    f->flag = words.flag;
    f->tag = words.tag;
    f->refs = 1;
    if (words.drawprecision)
        f->drawprecision = words.drawprecision;
    else
        f->drawprecision = f->type == FUNCTION_SEGMENT ? 1 : f->type == FUNCTION_ARC ? 20 : 10;
    piece->function = f;
    // Arcs and typed curves have already worked out coef[0] and coef[1]; segments and spline
    // pieces keep their start point there.
    if (plain_segment || spline_piece) {
        f->coef[0] = static_cast<float>(sx);
        f->coef[1] = static_cast<float>(sy);
    }
    if (!spline_piece)
        complete_function(piece, ex, ey, {}, false);
    if (spline_end && spline_state.first) {
        const bool closed = ex == spline_state.start_x && ey == spline_state.start_y;
        // Copied because spline_reset clears the list before the fit uses it. The whole spline is
        // completed from its first piece, and it counts as closed only if its end equals its start
        // exactly.
        const std::vector<BorderRecord*> chain = spline_state.after;
        BorderRecord* first = spline_state.first;
        spline_reset();
        complete_function(first, ex, ey, chain, closed);
    }
    return false;
}

void define_subdomain(FILE* source, const DictEntry* dictionary, Subdomain* subdomain) {
    NumericLocale guard;
    LoopUnderDefinition loop;
    const double x0 = pg_getdouble(source, dictionary);
    const double y0 = pg_getdouble(source, dictionary);
    if (!open_loop(loop, subdomain, LOOP_CLOSED, x0, y0))
        return;
    // The current point: where the last piece ended, or the loop's start. Each new piece begins
    // here.
    double cx = x0, cy = y0;
    for (;;) {
        const std::int32_t code = pg_getcommand(source, dictionary, PROMPT);
        switch (code) {
        case CMD_PIECE: {
            const double x = pg_getdouble(source, dictionary);
            const double y = pg_getdouble(source, dictionary);
            // Without an open loop the coordinates are still read and the current point still
            // moves on.
            if (loop.head)
                add_piece(source, dictionary, loop, cx, cy, x, y);
            cx = x;
            cy = y;
            break;
        }
        case CMD_TAG:
            subdomain->tag = static_cast<std::uint32_t>(pg_getint(source, dictionary));
            break;
        case CMD_HMULT:
            subdomain->hmult = static_cast<float>(pg_getdouble(source, dictionary));
            break;
        case CMD_HFUNC:
            subdomain->hfunc = static_cast<std::int16_t>(pg_getint(source, dictionary));
            break;
        case CMD_DEFCOND:
            set_default_condition(pg_getint(source, dictionary));
            break;
        case CMD_DEFDIRICHLET:
            set_default_flag(1);
            break;
        case CMD_DEFNEUMANN:
            set_default_flag(2);
            break;
        case CMD_NEWCOMP:
        case CMD_NEWRESTRAIN: {
            const double x = pg_getdouble(source, dictionary);
            const double y = pg_getdouble(source, dictionary);
            // The old loop closes at its own current point, so cx and cy may take the new start
            // only after this call.
            close_loop(loop, cx, cy);
            open_loop(loop, subdomain, code == CMD_NEWCOMP ? LOOP_CLOSED : LOOP_RESTRAINT_POINT, x, y);
            cx = x;
            cy = y;
            break;
        }
        case CMD_ENDSUBDOMAIN:
            close_loop(loop, cx, cy);
            return;
        case CMD_SUBDOMAIN:
        case CMD_ENDDOMAIN:
            close_loop(loop, cx, cy);
            // A missing "endsubdomain" is accepted: the loop is closed, and the word goes back to
            // define_domain, which starts the next subdomain or ends the block.
            pg_pushcommand(code);
            return;
        case CMD_EXIT:
        case CMD_END_OF_INPUT:
            out("EOF/END found during subdomain definition.\n");
            close_loop(loop, cx, cy);
            pg_pushcommand(code);
            return;
        case CMD_UNKNOWN:
            out("parser error\n");
            break;
        default:
            out("unrecognized command\n");
            break;
        }
    }
}

void define_domain(FILE* source, const DictEntry* dictionary) {
    NumericLocale guard;
    Context& c = *context();
    c.xmax = -1e21;
    c.xmin = 1e21;
    c.ymax = -1e21;
    c.ymin = 1e21;
    if (c.domain_subdomains || c.domain_nodes) {
        out("Warning: domain already defined\n");
        return;
    }
    // A spline left open by an earlier block cannot continue here: its pieces may be gone.
    spline_reset();
    // The present lists are set aside so that the block builds its own from empty ones. Both ways
    // out below must put them back.
    Subdomain* const kept_subdomains = c.subdomains;
    Node* const kept_nodes = c.nodes;
    const std::uint32_t kept_node_count = c.node_count;
    c.subdomains = nullptr;
    c.nodes = nullptr;
    c.node_count = 0;
    c.subdomain_count = 0;

    for (bool reading = true; reading && !fatal_pending();) {
        const std::int32_t code = pg_getcommand(source, dictionary, PROMPT);
        switch (code) {
        case CMD_SUBDOMAIN: {
            ++c.subdomain_count;
            Subdomain* subdomain = new_subdomain(nullptr);
            if (!subdomain)
                break;
            // The default tag is the running number from 1, which a "tag" word in the block may
            // replace. Subdomains are put in front, so defining 1, 2, 3 leaves the list as 3, 2,
            // 1.
            subdomain->tag = c.subdomain_count;
            subdomain->next = c.subdomains;
            c.subdomains = subdomain;
            define_subdomain(source, dictionary, subdomain);
            break;
        }
        case CMD_ENDDOMAIN:
            reading = false;
            break;
        case CMD_HELP:
            out("Commands available while defining domain\n\n");
            out("enddomain      end domain definition\n");
            out("subdomain      subdomain definition\n");
            break;
        case CMD_DEFCOND:
            set_default_condition(pg_getint(source, dictionary));
            break;
        case CMD_DEFDIRICHLET:
            set_default_flag(1);
            break;
        case CMD_DEFNEUMANN:
            set_default_flag(2);
            break;
        case CMD_EXIT:
        case CMD_END_OF_INPUT:
            out("EOF/END found during domain definition.\n");
            reading = false;
            break;
        case CMD_UNKNOWN:
            out("parser error\n");
            break;
        default:
            out("unrecognized command\n");
            break;
        }
    }
    // A spline still open at the end of the block leaves pieces that were never fitted.
    if (!fatal_pending() && spline_state.open)
        report(39);
    if (fatal_pending()) {
        // The defined records stay in the working lists; what was there before stays behind them.
        Subdomain** tail = &c.subdomains;
        // Walks the links rather than the records, so an empty list needs no special case.
        while (*tail)
            tail = &(*tail)->next;
        *tail = kept_subdomains;
        Node** node_tail = &c.nodes;
        while (*node_tail)
            node_tail = &(*node_tail)->next;
        *node_tail = kept_nodes;
        c.node_count += kept_node_count;
        spline_reset();
        return;
    }
    // The finished lists change hands as a whole, without copying, and the working lists get back
    // what they held before.
    c.domain_subdomains = c.subdomains;
    c.domain_nodes = c.nodes;
    c.dnode_count = c.node_count;
    c.subdomains = kept_subdomains;
    c.nodes = kept_nodes;
    c.node_count = kept_node_count;
}

void define_denspoint(FILE* source, const DictEntry* dictionary) {
    NumericLocale guard;
    auto* point = static_cast<DensityPoint*>(mesher_alloc(sizeof(DensityPoint)));
    if (!point) {
        report(21);
        return;
    }
    // The defaults agree with each other: 0.05 times 4 is 0.2. Flag bit 1 makes H multiply both
    // radii by the base size, so with a base of 0.1 the far radius 4 reaches 0.4; "fixwidth"
    // clears it and the radii are used as given.
    std::memset(point, 0, sizeof *point);
    point->flags = 1;
    point->r_far = 4.0;
    point->r_near = 0.2;
    point->factor = 0.05;
    // The point joins the list before its words are read, so it stays there with its defaults even
    // if the input ends early.
    point->next = density_points;
    density_points = point;
    point->x = pg_getdouble(source, dictionary);
    point->y = pg_getdouble(source, dictionary);

    bool far = false, near = false, hmin = false;
    for (bool reading = true; reading;) {
        switch (const std::int32_t code = pg_getcommand(source, dictionary, PROMPT)) {
        case CMD_VARWIDTH:
            point->flags |= 1;
            break;
        case CMD_FIXWIDTH:
            point->flags &= static_cast<std::uint8_t>(~1u);
            break;
        case CMD_FAR:
            point->r_far = pg_getdouble(source, dictionary);
            far = true;
            break;
        case CMD_NEAR:
            point->r_near = pg_getdouble(source, dictionary);
            near = true;
            break;
        case CMD_HMIN:
            point->factor = pg_getdouble(source, dictionary);
            hmin = true;
            break;
        case CMD_ENDDENSPOINT:
            reading = false;
            break;
        case CMD_EXIT:
        case CMD_END_OF_INPUT:
            out("END/EOF found during denspoint definition\n");
            reading = false;
            break;
        case CMD_UNKNOWN:
            out("parser error\n");
            break;
        default:
            (void)code;
            out("unrecognized command\n");
            break;
        }
    }
    // Complete what was not given. A quotient by 0 is not taken: the value keeps its default.
    if (far && !near && !hmin) {
        point->factor = 0.05;
        point->r_near = point->factor * point->r_far;
    } else if (near && !far && !hmin) {
        point->factor = 0.05;
        point->r_far = 4.0;
    } else if (hmin && !far && !near) {
        point->r_far = 4.0;
        point->r_near = point->factor * point->r_far;
    } else if (far && hmin && !near) {
        point->r_near = point->factor * point->r_far;
    } else if (near && hmin && !far) {
        if (point->factor != 0.0)
            point->r_far = point->r_near / point->factor;
    } else if (far && near && !hmin) {
        if (point->r_far != 0.0)
            point->factor = point->r_near / point->r_far;
    }
}

} // namespace omrik
