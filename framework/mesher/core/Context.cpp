/*
 * Keeps one lazily created context, the node, element and chunk pools, and a set of saved slots,
 * and builds and frees the mesh that hangs from them. Nodes and elements are pushed at the head of
 * the context's lists, and each node also carries a chunk list of the elements touching it.
 * TMESHSAVE moves a finished mesh from the context into the saved slots, and TELEMFREE later
 * releases what those slots hold, so the two alternate. initialize drops both the context and the
 * slots, then starts again from initial values.
 */
#include "framework/mesher/core/Context.h"

#include "framework/mesher/core/Borders.h"
#include "framework/mesher/core/Front.h"
#include "framework/mesher/core/Messages.h"
#include "framework/mesher/language/Output.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace omrik {

std::uint32_t option_flags = 15;
double stretch_cos = 1.0, stretch_sin = 0.0, stretch_factor = 1.0;
std::uint32_t s_elem_num = 0, s_node_num = 0, s_warning_num = 0, s_delink_num = 0, s_split_num = 0;
Subdomain* s_gborder = nullptr;
MeshRecord* s_gmesh = nullptr;
Node* s_mesh_node = nullptr;
DensityPoint* density_points = nullptr;

namespace {
constexpr int PROBLEM_NAME_SIZE = 80;
char problem_name_buffer[PROBLEM_NAME_SIZE];
Context* the_context = nullptr;
// These two values live outside the context, so initialize leaves them as set_hmult last set them.
double hmult_value = 1.0;
std::int32_t hfunc_override_value = 0;
DefaultsFunction interpreter_defaults = nullptr;
bool defaults_done = false;

// constinit has the pools set up before any dynamic initializer runs, so code in another file's
// static initializer can already allocate from them.
constinit Pool nodes_pool = make_pool(sizeof(Node), NODE_BLOCK, NODE_POOL_FATAL);
constinit Pool elements_pool = make_pool(sizeof(Element), ELEMENT_BLOCK, ELEMENT_POOL_FATAL);
constinit Pool chunks_pool = make_pool(sizeof(ElementChunk), CHUNK_BLOCK, CHUNK_POOL_FATAL);

void set_initial_values(Context& c) {
    std::memset(&c, 0, sizeof c);
    problem_name_buffer[0] = '\0';
    c.problem_name = problem_name_buffer;
    c.hmode = 1;
    // The box starts inside out, so the first node passed to register_node replaces all four
    // bounds.
    c.xmax = -1e21;
    c.xmin = 1e21;
    c.ymax = -1e21;
    c.ymin = 1e21;
}

// Reads pairs until code 0. The code decides the type with which its value is fetched, so each
// value must be passed in exactly that type. The returned count includes unknown codes.
int vset(int code, va_list args) {
    Context& c = *context();
    int count = 0;
    for (; code != 0; code = va_arg(args, int)) {
        ++count;
        switch (code) {
        case 1: {
            const char* name = va_arg(args, const char*);
            // The name is copied, so the caller's string need not outlive the call. It is cut to
            // 79 characters plus the terminator, and null becomes an empty name.
            std::snprintf(problem_name_buffer, sizeof problem_name_buffer, "%s", name ? name : "");
            c.problem_name = problem_name_buffer;
            break;
        }
        case 3:
            c.h_hook = va_arg(args, Hook);
            break;
        case 4:
            c.choose_hook = va_arg(args, Hook);
            // Installing a hook also switches choose_mode to -1, while a null hook leaves the mode
            // alone. Pairs apply in order, so a code 5 placed after code 4 overrides this -1, and
            // one placed before it is lost.
            if (c.choose_hook)
                c.choose_mode = -1;
            break;
        case 5:
            c.choose_mode = va_arg(args, int);
            break;
        case 6:
            c.element_hook = va_arg(args, Hook);
            break;
        case 7:
            c.unflip_hook = va_arg(args, Hook);
            break;
        case 8:
            c.element_hook2 = va_arg(args, Hook);
            break;
        case 9:
            c.pre_element_hook = va_arg(args, Hook);
            break;
        case 10:
            c.fix_segment_hook = va_arg(args, Hook);
            break;
        case 11:
            c.stretch_hook = va_arg(args, Hook);
            break;
        case 12:
            c.x_hook = va_arg(args, Hook);
            break;
        case 13:
            c.y_hook = va_arg(args, Hook);
            break;
        case 14:
            c.midpoint_hook = va_arg(args, Hook);
            break;
        case 15:
            c.pre_element_done_hook = va_arg(args, Hook);
            break;
        default:
            out("ryx_vset: unknown code (%d)\n", code);
            break;
        }
    }
    return count;
}

void free_mesh_records(MeshRecord* mesh) {
    while (mesh) {
        MeshRecord* next = mesh->next;
        mesher_free(mesh);
        mesh = next;
    }
}

// Frees a subdomain list with the border loops of each subdomain's saved copy and its own.
void free_subdomains(Subdomain* subdomain) {
    Context& c = *context();
    while (subdomain) {
        Subdomain* next = subdomain->next;
        for (BorderRecord* loops : {subdomain->saved_loops, subdomain->loops}) {
            // The list being freed is the current border while free_border_loops works on it. The
            // pointer is cleared after both lists so that it does not keep pointing at freed
            // loops.
            c.current_border = loops;
            free_border_loops(loops);
        }
        c.current_border = nullptr;
        mesher_free(subdomain);
        subdomain = next;
    }
}

// Everything the old context and the saved slots refer to.
void free_everything() {
    // Uses the pointer directly, so the caller must have checked that a context exists.
    Context& c = *the_context;
    free_front();
    release_orphan_elements();
    free_mesh_records(c.meshes);
    free_mesh_records(s_gmesh);
    free_subdomains(c.domain_subdomains);
    free_subdomains(c.subdomains);
    free_subdomains(s_gborder);
    // Nodes, elements and chunks are not released one by one here, because clearing the pools
    // drops them together. The front, mesh records and border loops that refer to them are
    // therefore freed first.
    pool_clear(nodes_pool);
    pool_clear(elements_pool);
    pool_clear(chunks_pool);
    while (density_points) {
        DensityPoint* next = density_points->next;
        mesher_free(density_points);
        density_points = next;
    }
    s_elem_num = s_node_num = s_warning_num = s_delink_num = s_split_num = 0;
    s_gborder = nullptr;
    s_gmesh = nullptr;
    s_mesh_node = nullptr;
}

// The entries are not read, so this works even when the elements they point to have already gone
// back to their pool, as happens in TELEMFREE.
void release_chunks(Node* node) {
    ElementChunk* chunk = node->elements;
    while (chunk) {
        ElementChunk* next = chunk->next;
        pool_release(chunks_pool, chunk);
        chunk = next;
    }
    node->elements = nullptr;
}
} // namespace

// Creates the context on first use and aborts if memory runs out, which is why callers use the
// result without a null test.
Context* context() {
    if (!the_context) {
        the_context = static_cast<Context*>(mesher_alloc(sizeof(Context)));
        if (!the_context) {
            // Without its context the mesher cannot run at all.
            std::fputs("Omrik: cannot allocate the mesher context\n", stderr);
            std::abort();
        }
        set_initial_values(*the_context);
    }
    return the_context;
}

Pool& node_pool() {
    return nodes_pool;
}
Pool& element_pool() {
    return elements_pool;
}
Pool& chunk_pool() {
    return chunks_pool;
}

void set_interpreter_defaults(DefaultsFunction defaults) {
    interpreter_defaults = defaults;
}

// Changes the existing context, or a new one if there is none yet, and keeps the mesh. initialize
// takes the same pairs but discards everything first.
int ryx_vset(int code, ...) {
    NumericLocale guard;
    va_list args;
    va_start(args, code);
    const int count = vset(code, args);
    va_end(args);
    return count;
}

void initialize(int code, ...) {
    NumericLocale guard;
    if (the_context) {
        free_everything();
        mesher_free(the_context);
        the_context = nullptr;
    }
    context();
    if (!defaults_done) {
        // Set before the call, so an initialize made from within the defaults does not run them
        // again. It is set even when no function is installed, so set_interpreter_defaults has an
        // effect only before the first initialize.
        defaults_done = true;
        option_flags = 15;
        if (interpreter_defaults)
            interpreter_defaults();
    }
    va_list args;
    va_start(args, code);
    // The caller's codes come after the defaults, so they win where both set the same field.
    vset(code, args);
    va_end(args);
}

// The node is in no list yet. Until register_node links it, it is not counted and the walks over
// the context's nodes do not meet it.
Node* new_node(float x, float y) {
    Node* node = static_cast<Node*>(pool_alloc(nodes_pool));
    if (node) {
        node->x = x;
        node->y = y;
    }
    return node;
}

void register_node(Node* node) {
    if (!node)
        return;
    Context& c = *context();
    node->next = c.nodes;
    c.nodes = node;
    // The maximum and minimum tests are independent, not else branches, because one node can move
    // both. A first node at x = 3 sets xmax and xmin to 3.
    if (node->x > c.xmax)
        c.xmax = node->x;
    if (node->y > c.ymax)
        c.ymax = node->y;
    if (c.xmin > node->x)
        c.xmin = node->x;
    if (c.ymin > node->y)
        c.ymin = node->y;
    ++c.node_count;
}

// Returns 0 on release and -1 for a null or already dropped node. It neither unlinks the node from
// its list nor frees its chunks or lowers a count, so the caller does that, as TNODEFREE shows.
int NODEDROP(Node* node) {
    if (!node)
        return -1;
    if (node->kind == NODE_DROPPED) {
        out("Warning: NODEDROP: node already dropped!!!\n");
        return -1;
    }
    // The mark goes in before the release: the free-list link overwrites only the coordinates.
    node->kind = NODE_DROPPED;
    pool_release(nodes_pool, node);
    return 0;
}

// Appends at the tail and opens a chunk only when the tail is full, so every chunk before the last
// holds 7 entries. An eighth element thus starts a second chunk. If no chunk can be allocated, the
// element is left out of the node's list.
void add_element(Node* node, Element* element) {
    if (!node)
        return;
    ElementChunk** link = &node->elements;
    ElementChunk* last = nullptr;
    while (*link) {
        last = *link;
        link = &last->next;
    }
    if (!last || last->count == CHUNK_ENTRIES) {
        ElementChunk* chunk = static_cast<ElementChunk*>(pool_alloc(chunks_pool));
        if (!chunk)
            return;
        *link = chunk;
        last = chunk;
    }
    // A new chunk's count and next are used as they come, so this relies on pool_alloc handing out
    // zeroed records.
    last->entries[last->count++] = element;
}

void remove_element(Node* node, Element* element) {
    if (!node)
        return;
    ElementChunk* found = nullptr;
    int at = -1;
    ElementChunk* last = nullptr;
    ElementChunk* before_last = nullptr;
    // The walk goes on after the match because the tail chunk and its predecessor are needed
    // below.
    for (ElementChunk* chunk = node->elements; chunk; chunk = chunk->next) {
        if (!found)
            for (int i = 0; i < chunk->count; ++i)
                if (chunk->entries[i] == element) {
                    found = chunk;
                    at = i;
                    break;
                }
        before_last = last;
        last = chunk;
    }
    if (!found) {
        report(8);
        return;
    }
    // The last entry of the tail fills the gap, which keeps the earlier chunks full but does not
    // keep the order. With 7 + 2 entries, removing one from the first chunk leaves 7 + 1, and
    // removing another empties the second chunk, which is then unlinked and released.
    found->entries[at] = last->entries[last->count - 1];
    last->entries[--last->count] = nullptr;
    if (last->count == 0) {
        if (before_last)
            before_last->next = nullptr;
        else
            node->elements = nullptr;
        pool_release(chunks_pool, last);
    }
}

Element* new_element(Node* corner0, Node* corner1, Node* corner2) {
    Context& c = *context();
    Element* element = static_cast<Element*>(pool_alloc(elements_pool));
    if (!element)
        return nullptr;
    element->corner0 = corner0;
    element->corner1 = corner1;
    element->corner2 = corner2;
    element->next = c.elements;
    c.elements = element;
    add_element(corner0, element);
    add_element(corner1, element);
    add_element(corner2, element);
    ++c.element_count;
    // Without a current mesh the element is reported but still linked, counted in the context and
    // returned.
    if (c.current_mesh)
        ++c.current_mesh->count;
    else
        report(55);
    // The hooks run last, when the element is already in its corners' lists and in the counts.
    // element_hook2 goes before element_hook.
    if (c.element_hook2)
        reinterpret_cast<ElementHook>(c.element_hook2)(element);
    if (c.element_hook)
        reinterpret_cast<ElementHook>(c.element_hook)(element);
    return element;
}

// Links the child right after its parent, so it lands in whatever list holds the parent, without
// touching c.elements. It inherits the parent's flags, calls no element hook and does not raise
// the mesh's count, which ELEMENT_UNCOUNTED records. The context's element_count does include it.
Element* new_child_element(Node* corner0, Node* corner1, Node* corner2, Element* parent) {
    Context& c = *context();
    if (!parent)
        return nullptr;
    Element* element = static_cast<Element*>(pool_alloc(elements_pool));
    if (!element)
        return nullptr;
    element->corner0 = corner0;
    element->corner1 = corner1;
    element->corner2 = corner2;
    element->flags = static_cast<std::uint16_t>(parent->flags | ELEMENT_UNCOUNTED);
    element->next = parent->next;
    parent->next = element;
    c.globalflags |= 2;
    add_element(corner0, element);
    add_element(corner1, element);
    add_element(corner2, element);
    ++c.element_count;
    return element;
}

// The record comes back zeroed except for its subdomain, and the caller has to link it into a mesh
// list.
MeshRecord* new_mesh_record(Subdomain* subdomain) {
    MeshRecord* mesh = static_cast<MeshRecord*>(mesher_alloc(sizeof(MeshRecord)));
    if (!mesh) {
        report(14);
        return nullptr;
    }
    std::memset(mesh, 0, sizeof *mesh);
    mesh->subdomain = subdomain;
    return mesh;
}

// The multiplier scales the context's base size: hmult 0.5 with glob_h 0.2 gives 0.1. The result
// is 0 until set_glob_h has been called on a new context.
double current_h() {
    return hmult_value * context()->glob_h;
}

void set_hmult(double m, std::int32_t f) {
    hmult_value = m;
    hfunc_override_value = f;
}

void set_hfunc(std::int32_t i) {
    context()->hfunc = i;
}
void set_glob_h(double h) {
    context()->glob_h = h;
}
double hmult() {
    return hmult_value;
}
std::int32_t hfunc_override() {
    return hfunc_override_value;
}

void TMESHSAVE() {
    NumericLocale guard;
    Context& c = *context();
    // Assigning {} resets a field to 0 or null according to its type, leaving a single owner for
    // each list. A slot still in use is only warned about and then overwritten, not freed, so
    // TELEMFREE should run between two saves.
    auto move = [](auto& slot, auto& field, const char* name) {
        if (slot)
            out("Warning: TMESHSAVE: %s was not zero\n", name);
        slot = field;
        field = {};
    };
    move(s_elem_num, c.element_count, "s_elem_num");
    move(s_node_num, c.node_count, "s_node_num");
    move(s_warning_num, c.warning_count, "s_warning_num");
    move(s_delink_num, c.delink_count, "s_delink_num");
    move(s_split_num, c.split_count, "s_split_num");
    move(s_gborder, c.subdomains, "s_gborder");
    move(s_gmesh, c.meshes, "s_gmesh");
    move(s_mesh_node, c.nodes, "s_mesh_node");
}

void TNODEFREE() {
    NumericLocale guard;
    Node* node = s_mesh_node;
    while (node) {
        // The link is read before the node goes back to the pool, since its storage may be reused
        // from then on.
        Node* next = node->next;
        release_chunks(node);
        --s_node_num;
        NODEDROP(node);
        node = next;
    }
    // The count was lowered once per node, so a remainder means that the saved count and the list
    // disagreed.
    if (s_node_num != 0)
        out("Warning: TNODEFREE: s_node_num non nullo!\n");
    s_mesh_node = nullptr;
}

void TELEMFREE() {
    NumericLocale guard;
    Context& c = *context();
    MeshRecord* mesh = s_gmesh;
    while (mesh) {
        MeshRecord* next_mesh = mesh->next;
        Element* element = mesh->elements;
        while (element) {
            Element* next = element->next;
            pool_release(elements_pool, element);
            --s_elem_num;
            element = next;
        }
        mesher_free(mesh);
        mesh = next_mesh;
    }
    // The elements of subdomains whose meshing failed, and a front left unfinished.
    s_elem_num -= release_orphan_elements();
    free_front();
    if (s_elem_num != 0)
        out("Warning: TELEMFREE: s_elem_num non nullo!\n");
    s_gmesh = nullptr;
    // TMESHSAVE does not move c.elements, so it may still point at elements just released and must
    // be cleared here.
    c.elements = nullptr;
    TNODEFREE();
    free_subdomains(s_gborder);
    s_gborder = nullptr;
    s_split_num = s_delink_num = s_warning_num = 0;
    c.front = nullptr;
}

void cleardomain() {
    NumericLocale guard;
    Context& c = *context();
    // TNODEFREE works only on the saved slots, so the domain's nodes are put there for the call
    // and the saved mesh's list and count are set aside and restored afterwards. A saved mesh
    // therefore survives cleardomain.
    Node* kept_nodes = s_mesh_node;
    const std::uint32_t kept_count = s_node_num;
    s_mesh_node = c.domain_nodes;
    s_node_num = c.dnode_count;
    TNODEFREE();
    c.domain_nodes = s_mesh_node;
    c.dnode_count = s_node_num;
    s_mesh_node = kept_nodes;
    s_node_num = kept_count;
    free_subdomains(c.domain_subdomains);
    c.domain_subdomains = nullptr;
    c.subdomain_count = 0;
}

// Numbers start at 0 and follow list order. As register_node pushes at the head, the node
// registered last gets 0. Element numbers run on from one mesh to the next.
void settags() {
    Context& c = *context();
    std::uint32_t n = 0;
    for (Node* node = c.nodes; node; node = node->next)
        node->number = n++;
    n = 0;
    for (MeshRecord* mesh = c.meshes; mesh; mesh = mesh->next)
        for (Element* element = mesh->elements; element; element = element->next)
            element->number = n++;
}

void flag_listing() {
    NumericLocale guard;
    // Kinds up to 3 are the plain interior, border and vertex classes, so a larger value means
    // additional bits: a fixed border node prints as 10 (8 + 2).
    for (Node* node = context()->nodes; node; node = node->next)
        if (node->kind > 3)
            out(" ******** FLAG: %d *****\n", node->kind);
}

void testmesh() {
    NumericLocale guard;
    int negative = 0;
    for (MeshRecord* mesh = context()->meshes; mesh; mesh = mesh->next)
        for (Element* e = mesh->elements; e; e = e->next) {
            if (!e->corner0 || !e->corner1 || !e->corner2)
                continue;
            const double x0 = e->corner0->x, y0 = e->corner0->y;
            const double x1 = e->corner1->x, y1 = e->corner1->y;
            const double x2 = e->corner2->x, y2 = e->corner2->y;
            const double y0p = y0 - y2, y1p = y1 - y2;
            // Signed area from trapezoids, with y measured from corner 2; counter-clockwise
            // corners give a positive value. For (0,0), (1,0), (0,1) the sum is 0 - 2 + 1 = -1, so
            // the area is 0.5. A zero area is counted as negative too.
            const double area = -0.5 * (y0p * (x0 - x2) + (y0p + y1p) * (x1 - x0) + y1p * (x2 - x1));
            if (area <= 0.0) {
                out("negative element: tag = %d, area = %f\n", static_cast<int>(e->number), area);
                ++negative;
            }
        }
    if (negative)
        out("*>* %d negative element(s)\n", negative);
    else
        out("*>* elements are OK\n");
}

} // namespace omrik
