#pragma once

// Post-processing of a finished mesh: refinement (a triangle split into four by its side
// midpoints, the mesh kept conforming by bisecting the neighbours, the pending neighbour work
// held as refine requests), the "pigra" smoothing pass and the diagonal flips.

#include "framework/mesher/core/Context.h"
#include "omrik_export.h"

#include <cstdint>

namespace omrik {

// Request types (the low three bits of RefineRequest::kind) and the bit that forces a request
// past fixed elements.
constexpr std::uint32_t REFINE_SPLIT = 1, REFINE_HALVES = 2, REFINE_HALVES_FIRST_CUT = 3,
                        REFINE_HALVES_SECOND_CUT = 4, REFINE_TYPE_MASK = 7, REFINE_FORCE = 8;

struct RefineRequest {
    std::uint32_t kind;
    Element* elem1;
    Element* elem2;
    Element* elem3;
    Node* node;
    RefineRequest* next;
};

// The module-level request list, newest first.
OMRIK_EXPORT RefineRequest* refine_requests();
// Pushes a request (allocated one by one; null after fatal 14).
OMRIK_EXPORT RefineRequest* push_refine_request(std::uint32_t kind, Element* elem1, Element* elem2 = nullptr,
                                                Element* elem3 = nullptr, Node* node = nullptr);

// One full-split request per element of every mesh record tagged tag (every record for 0).
OMRIK_EXPORT void request_refine(std::uint32_t tag);
// Handles the request list, newest first, until it is empty.
OMRIK_EXPORT void refine();
// Counts the elements that refinement created into their mesh records (report 55 on a
// mismatch) and clears bit value 2 of globalflags.
OMRIK_EXPORT void refine_check();

// The element across side s (1 to 3) of e, with its own side number in *t; null when none.
// Side s runs from corner s mod 3 to corner (s + 1) mod 3.
OMRIK_EXPORT Element* find_neighbour(Element* e, int s, int* t);
// Attaches the midpoint m of the side a->b to f, whose side t runs from a to b (f may be null);
// returns the child made by bisecting f, or null.
OMRIK_EXPORT Element* hang_midpoint(Element* f, int t, Node* a, Node* b, Node* m);

// One smoothing pass over the nodes; border and fixed nodes stay.
OMRIK_EXPORT void pigra();
// Flips diagonals by the opposite-angle criterion in every mesh record; returns the flips.
OMRIK_EXPORT int flipdiag();
// Flips the diagonal shared by e (its side s) and f (its side t) when the angles opposite it
// add up to more than pi + 1e-6; true when flipped.
OMRIK_EXPORT bool TRYFLIPPA(Element* e, int s, Element* f, int t);

// The signed area of an element, positive for counter-clockwise corners.
OMRIK_EXPORT double element_area(const Element* e);

} // namespace omrik
