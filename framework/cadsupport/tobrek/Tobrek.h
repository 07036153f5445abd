#pragma once
// The library Tobrek: the CAD primitives (document objects, their edit handlers, renderers,
// creation tools with their option panels and the line's property-editor callback).
//
// Loading the library registers its classes, in one source file, and then, from one static
// initialiser that follows them, computes the shared constants, binds the text domain "Vorlak"
// and calls Tobrek_init. The primitives ribbon plug-in calls Tobrek_init again (no effect) and
// makes the registrations that show the primitives in the user interface.

#include "framework/scene/document/iKorrinClass.h"

#include "tobrek_export.h"

// Binds the geometry handler classes to the primitive classes, once per process. The results
// of the bindings are not looked at: a refused binding is simply absent, and the once-flag is
// set all the same.
extern "C" TOBREK_EXPORT void Tobrek_init();

namespace tobrek {

// cos(0.5 degrees), computed once when the library is loaded.
TOBREK_EXPORT double cosHalfDegree();
// The shortest length (drawing units) the tools accept for chords, radii and first segments.
constexpr double MinimumLength = 1e-5;

} // namespace tobrek

// The identity of a primitive class: the registry identity and the scene-graph identity, with
// "Tobrek" as the library name (otherwise as KORRIN_CLASS).
#define TOBREK_CLASS(Name, Parent, Version) KORRIN_IDENTITY(Name, Parent, Version, "Tobrek")
