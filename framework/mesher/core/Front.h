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

// Elements of subdomains whose meshing failed: they stay attached to their nodes and are kept
// here until TELEMFREE frees them.
OMRIK_EXPORT Element* orphan_elements();
// Releases the orphaned elements to their pool; returns how many there were.
OMRIK_EXPORT std::uint32_t release_orphan_elements();

} // namespace omrik
