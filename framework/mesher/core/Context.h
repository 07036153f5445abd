#pragma once

// The mesher's state: one context record reached through one module-level pointer, the
// module-level values around it, the node, element and mesh records with their pools, the
// per-node element lists, and the routines that save, free, number and test a mesh.

#include "framework/mesher/core/Pool.h"
#include "omrik_export.h"

#include <cstdint>

namespace omrik {

struct Element;
struct MeshRecord;
struct BorderRecord; // border loops and pieces (domain borders)
struct FrontLoop;    // loops of the advancing front

// Bits of Node::kind.
constexpr std::uint16_t NODE_INTERIOR = 1, NODE_BORDER = 2, NODE_VERTEX = 3, NODE_CLASS_MASK = 7;
constexpr std::uint16_t NODE_FIXED = 8, NODE_NO_SUBDIVIDE = 16;
constexpr std::uint16_t NODE_DROPPED = 55537;

// Bits of Element::flags.
constexpr std::uint16_t ELEMENT_FLIP_MARK1 = 1, ELEMENT_FLIP_MARK2 = 2, ELEMENT_PREINSERTED = 4,
                        ELEMENT_FIXED = 8, ELEMENT_UNCOUNTED = 0x400;

constexpr int CHUNK_ENTRIES = 7;

struct ElementChunk {
    ElementChunk* next;
    std::int16_t count;
    Element* entries[CHUNK_ENTRIES];
};

struct Node {
    float x, y;
    std::uint16_t kind;
    std::uint32_t number;
    std::uint32_t index;
    ElementChunk* elements;
    Node* next;
};

struct Element {
    Node* corner0;
    Node* corner1;
    Node* corner2;
    std::uint16_t flags;
    std::uint32_t number;
    Element* next;
};

struct Subdomain;

struct MeshRecord {
    Element* elements;
    MeshRecord* next;
    std::uint32_t count;
    std::uint32_t tag;
    Subdomain* subdomain;
};

struct Subdomain {
    BorderRecord* loops;
    BorderRecord* saved_loops;
    Subdomain* next;
    std::uint32_t tag;
    MeshRecord* mesh;
    float hmult;
    std::int16_t hfunc;
};

// A point around which the element size changes; the list is newest first.
struct DensityPoint {
    DensityPoint* next;
    std::uint8_t flags; // value 1: the radii are relative to the local base size
    double x, y;
    double r_far;  // outer radius
    double r_near; // inner radius
    double factor; // size factor inside the inner radius
};

// Hook slots: the argument lists are those of the routines that call them; they are stored as
// one generic function-pointer type and called through their own types.
using Hook = void (*)();

struct Context {
    char* problem_name; // the module's 80-byte buffer
    std::int32_t hmode;
    Subdomain* domain_subdomains;
    MeshRecord* meshes;
    FrontLoop* front;
    BorderRecord* current_border;
    Node* nodes;
    Node* domain_nodes;
    Subdomain* subdomains;
    MeshRecord* current_mesh;
    Element* elements;
    std::uint32_t subdomain_count;
    std::uint32_t element_count;
    std::uint32_t node_count;
    std::uint32_t dnode_count;
    std::uint32_t split_count;
    std::uint32_t delink_count;
    std::uint32_t warning_count;
    std::uint32_t debug;
    std::uint32_t choose_calls;
    std::uint32_t nearest_calls;
    std::uint32_t into_calls;
    std::uint32_t testtria_calls;
    std::uint32_t front_length;
    std::uint32_t initial_front_length;
    std::uint32_t max_front_length;
    std::uint32_t front_length_sum;
    std::uint32_t front_length_samples;
    std::uint32_t globalflags;
    std::int32_t hfunc;
    double glob_h;
    double xmax, xmin, ymax, ymin;
    Hook h_hook;
    Hook element_hook;
    Hook unflip_hook;
    Hook element_hook2;
    Hook pre_element_hook;
    Hook fix_segment_hook;
    Hook stretch_hook;
    Hook x_hook;
    Hook y_hook;
    Hook midpoint_hook;
    Hook pre_element_done_hook;
    Hook choose_hook;
    std::uint32_t stretch;
    std::int32_t choose_mode;
};

// Hook types with which the mesher calls the element hooks.
using ElementHook = void (*)(Element*);

// The one context (never null once the library is loaded).
OMRIK_EXPORT Context* context();

// Module-level values.
OMRIK_EXPORT extern std::uint32_t option_flags;
OMRIK_EXPORT extern double stretch_cos, stretch_sin, stretch_factor;
OMRIK_EXPORT extern std::uint32_t s_elem_num, s_node_num, s_warning_num, s_delink_num, s_split_num;
OMRIK_EXPORT extern Subdomain* s_gborder;
OMRIK_EXPORT extern MeshRecord* s_gmesh;
OMRIK_EXPORT extern Node* s_mesh_node;
OMRIK_EXPORT extern DensityPoint* density_points;

// The pools of nodes, elements and element-list chunks.
OMRIK_EXPORT Pool& node_pool();
OMRIK_EXPORT Pool& element_pool();
OMRIK_EXPORT Pool& chunk_pool();

// ryx_vset(code, value, code, value, ..., 0): returns the number of codes read.
OMRIK_EXPORT int ryx_vset(int code, ...);
// initialize(code, value, ..., 0): a fresh context; initialize(0) applies no codes.
OMRIK_EXPORT void initialize(int code, ...);

// Hook that the interpreter installs for its one-time defaults (run by the first initialize).
using DefaultsFunction = void (*)();
OMRIK_EXPORT void set_interpreter_defaults(DefaultsFunction defaults);

OMRIK_EXPORT Node* new_node(float x, float y);
OMRIK_EXPORT void register_node(Node* node);
OMRIK_EXPORT int NODEDROP(Node* node);
OMRIK_EXPORT Element* new_element(Node* corner0, Node* corner1, Node* corner2);
OMRIK_EXPORT Element* new_child_element(Node* corner0, Node* corner1, Node* corner2, Element* parent);
OMRIK_EXPORT void add_element(Node* node, Element* element);
OMRIK_EXPORT void remove_element(Node* node, Element* element);
OMRIK_EXPORT MeshRecord* new_mesh_record(Subdomain* subdomain);

OMRIK_EXPORT double current_h();
OMRIK_EXPORT void set_hmult(double m, std::int32_t f);
OMRIK_EXPORT void set_hfunc(std::int32_t i);
OMRIK_EXPORT void set_glob_h(double h);
OMRIK_EXPORT double hmult();
OMRIK_EXPORT std::int32_t hfunc_override();

OMRIK_EXPORT void TMESHSAVE();
OMRIK_EXPORT void TELEMFREE();
OMRIK_EXPORT void TNODEFREE();
OMRIK_EXPORT void cleardomain();
OMRIK_EXPORT void settags();
OMRIK_EXPORT void flag_listing();
OMRIK_EXPORT void testmesh();

} // namespace omrik
