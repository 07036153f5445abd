#pragma once

// The advancing-front triangulation of the working subdomains: the front built from the
// discretised borders, and the step that takes a base edge, finds or makes its third node and
// creates the element.

#include "framework/mesher/core/Borders.h"
#include "framework/mesher/core/FrontLoops.h"
#include "omrik_export.h"

namespace omrik {

// Meshes all working subdomains; returns meshes, or null after a refusal (23, 24).
OMRIK_EXPORT MeshRecord* advfront();
// The front loops of one subdomain from its border loops; returns front.
OMRIK_EXPORT FrontLoop* build_front(BorderRecord* loops);
// Meshes one subdomain; returns its element list, or null on failure.
OMRIK_EXPORT Element* mesh_subdomain(int index, BorderRecord* loops, bool fresh);

// The candidate point P over the base A->B, the search point S and the local size h.
struct IdealPoint {
    float px, py;
    float sx, sy;
    double h;
};
OMRIK_EXPORT IdealPoint ideal_point(const Node* a, const Node* b);

// A triangle that the pre-element hook gives before the front advances: its three corners
// (in either turning sense), the tag ORed into the kind of its nodes and the one ORed into its
// flags. The hook fills one and returns non-zero, or returns 0 when it has no more; the done
// hook is then called once.
struct PreElement {
    double x[3], y[3];
    std::uint16_t node_tag;
    std::uint16_t element_tag;
};
using PreElementHook = int (*)(PreElement* element);
using PreElementDoneHook = void (*)();
// Inserts one pre-inserted triangle into the front: nodes found in the quadtree are reused, and
// its three-edge loop is merged with the loops at the nodes it shares. Returns the element, or
// null for a triangle of no area (with a warning).
OMRIK_EXPORT Element* insert_pre_element(const PreElement& given);

// Elements of subdomains whose meshing failed: they stay attached to their nodes and are kept
// here until TELEMFREE frees them.
OMRIK_EXPORT Element* orphan_elements();
// Releases the orphaned elements to their pool; returns how many there were.
OMRIK_EXPORT std::uint32_t release_orphan_elements();

} // namespace omrik
