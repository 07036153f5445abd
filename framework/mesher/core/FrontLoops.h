#pragma once

// The front of the advancing front: closed loops of directed front edges with the unmeshed
// region on their left, the small operations on them, and the attachment of a new element
// whose third corner is a node already in the front.

#include "framework/mesher/core/Quadtree.h"
#include "omrik_export.h"

namespace omrik {

// A new edge at the node in the loop (not yet linked, not in the quadtree); null after fatal 9.
OMRIK_EXPORT FrontEdge* new_front_edge(Node* node, FrontLoop* loop);
// A new loop record (fatal 10 on failure).
OMRIK_EXPORT FrontLoop* new_front_loop();
// Takes the edge out of the quadtree and releases it.
OMRIK_EXPORT void remove_front_edge(FrontEdge* edge);
// Frees every loop and edge of the front and empties the quadtree.
OMRIK_EXPORT void free_front();

OMRIK_EXPORT void link(FrontEdge* x, FrontEdge* y);
OMRIK_EXPORT FrontEdge* next_front_edge(FrontEdge* e);
OMRIK_EXPORT bool remove_loop(FrontLoop* loop);
// The direction of Q seen from O in [0, 2 pi); 3 pi (with a message) for equal points.
OMRIK_EXPORT double angle_about(double qx, double qy, double ox, double oy);
OMRIK_EXPORT bool visible(FrontEdge* e, double px, double py);
OMRIK_EXPORT FrontEdge* visible_occurrence(FrontEdge* c, FrontEdge* e);
OMRIK_EXPORT FrontEdge* find_twin(FrontEdge* x, FrontEdge* y);
OMRIK_EXPORT void splice_twin(FrontEdge* x, FrontEdge* y, FrontEdge* z);
OMRIK_EXPORT bool join_at(FrontEdge* x, FrontEdge* y);
OMRIK_EXPORT bool flat(FrontLoop* loop);
OMRIK_EXPORT void bridge(FrontEdge* x, FrontEdge* y);
OMRIK_EXPORT void split(FrontEdge* e, FrontEdge* c, FrontEdge** x, FrontEdge** y);
OMRIK_EXPORT void clean_loop(FrontLoop* loop);
// For two edges that end at the same node: their successors are exchanged. Edges of two loops
// join them into e's loop; two edges of one loop split it, n's cycle going to a new loop after
// e's.
OMRIK_EXPORT void merge_at(FrontEdge* e, FrontEdge* n);
// The number of edges of a loop (at most limit).
OMRIK_EXPORT int loop_length(const FrontLoop* loop, int limit = 1 << 30);

// Creates the element (A, B, C) for the base e = A->B, its successor n and the candidate edge c
// (node C), and rebuilds the loops. Returns the element (null when it could not be made).
OMRIK_EXPORT Element* attach_existing(FrontEdge* e, FrontEdge* n, FrontEdge* c);

} // namespace omrik
