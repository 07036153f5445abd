// Every class registration of the library, in one source file and in alphabetical order of the
// class names, so that their static initialisers run in that order; the start-up initialiser
// at the end of this file follows them all.

#include "framework/cadsupport/tobrek/Tobrek.h"
#include "framework/cadsupport/tobrek/iArcGroup.h"
#include "framework/cadsupport/tobrek/iCircleGroup.h"
#include "framework/cadsupport/tobrek/iCreateArcIA.h"
#include "framework/cadsupport/tobrek/iCreateCircleIA.h"
#include "framework/cadsupport/tobrek/iCreateLineIA.h"
#include "framework/cadsupport/tobrek/iCreateNGonsIA.h"
#include "framework/cadsupport/tobrek/iCreatePointIA.h"
#include "framework/cadsupport/tobrek/iCreatePolygonIA.h"
#include "framework/cadsupport/tobrek/iCreateRectangleIA.h"
#include "framework/cadsupport/tobrek/iCurveGroup.h"
#include "framework/cadsupport/tobrek/iEllipseGroup.h"
#include "framework/cadsupport/tobrek/iLineGroup.h"
#include "framework/cadsupport/tobrek/iNGonsGroup.h"
#include "framework/cadsupport/tobrek/iPointGroup.h"
#include "framework/cadsupport/tobrek/iPolygonGroup.h"
#include "framework/cadsupport/tobrek/iPrimitiveGroup.h"
#include "framework/cadsupport/tobrek/iRectangleGroup.h"
#include "framework/scene/entities/iGeometryHandler.h"
#include "translation/Lingwe.h"

#include <cmath>
#include <numbers>

// Registers the library's classes while static objects are being initialised, then runs a start-up
// object that fills the shared cosine, binds the text domain and ties geometry handlers to
// primitives. The order rests on a language rule: within one source file, namespace-scope objects
// are initialised in the order they are written. The bindings name their classes by string, so the
// registrations have to come first. Two function-local statics hold the state: the cosine, read
// through tobrek::cosHalfDegree, and the flag that makes later calls of Tobrek_init return at
// once.
KESTRUM_REGISTER(iArcGroup)
KESTRUM_REGISTER(iArcGroupHandler)
KESTRUM_REGISTER(iArcGroupRenderer)
KESTRUM_REGISTER(iCircleGroup)
KESTRUM_REGISTER(iCircleGroupHandler)
KESTRUM_REGISTER(iCircleGroupRenderer)
KESTRUM_REGISTER(iCreateArcIA)
KESTRUM_REGISTER(iCreateArcIAControlBarItem)
KESTRUM_REGISTER(iCreateCircleIA)
KESTRUM_REGISTER(iCreateCircleIAControlBarItem)
KESTRUM_REGISTER(iCreateCurveIA)
KESTRUM_REGISTER(iCreateCurveIAControlBarItem)
KESTRUM_REGISTER(iCreateEllipseIA)
KESTRUM_REGISTER(iCreateEllipseIAControlBarItem)
KESTRUM_REGISTER(iCreateLineIA)
KESTRUM_REGISTER(iCreateLineIAControlBarItem)
KESTRUM_REGISTER(iCreateNGonsIA)
KESTRUM_REGISTER(iCreateNGonsIAControlBarItem)
KESTRUM_REGISTER(iCreatePointIA)
KESTRUM_REGISTER(iCreatePointIAControlBarItem)
KESTRUM_REGISTER(iCreatePolygonBaseIA)
KESTRUM_REGISTER(iCreatePolygonBaseIAControlBarItem)
KESTRUM_REGISTER(iCreatePolygonIA)
KESTRUM_REGISTER(iCreatePolygonIAControlBarItem)
KESTRUM_REGISTER(iCreateRectangleIA)
KESTRUM_REGISTER(iCreateRectangleIAControlBarItem)
KESTRUM_REGISTER(iCurveGroup)
KESTRUM_REGISTER(iCurveGroupRenderer)
KESTRUM_REGISTER(iEllipseGroup)
KESTRUM_REGISTER(iEllipseGroupHandler)
KESTRUM_REGISTER(iEllipseGroupRenderer)
KESTRUM_REGISTER(iLineGroup)
KESTRUM_REGISTER(iLineGroupHandler)
KESTRUM_REGISTER(iLineGroupRenderer)
KESTRUM_REGISTER(iNGonsGroup)
KESTRUM_REGISTER(iNGonsGroupRenderer)
KESTRUM_REGISTER(iPointGroup)
KESTRUM_REGISTER(iPointGroupRenderer)
KESTRUM_REGISTER(iPolygonGroup)
KESTRUM_REGISTER(iPolygonGroupHandler)
KESTRUM_REGISTER(iPolygonGroupRenderer)
KESTRUM_REGISTER(iPrimitiveGroup)
KESTRUM_REGISTER(iPropertyEditorLineGCb)
KESTRUM_REGISTER(iRectangleGroup)
KESTRUM_REGISTER(iRectangleGroupHandler)
KESTRUM_REGISTER(iRectangleGroupRenderer)

namespace {

// True once the handler bindings have been attempted. Being local to a function, the flag is
// initialised on first use, so Tobrek_init can test it however early in loading it is called.
bool& bound() {
    static bool flag = false;
    return flag;
}

// Holds 0.0 until the start-up object writes the cosine, about 0.99996. A static initialiser in
// another source file that runs before this one would therefore read 0.0.
double& cosHalfDegreeValue() {
    static double value = 0.0;
    return value;
}

// The library's start-up, after every registration above: the shared constant, the text
// domain and the handler bindings.
struct TobrekStartup {
    // The cosine is written before Tobrek_init runs, so it is already in place while the handlers
    // are being bound.
    TobrekStartup() {
        cosHalfDegreeValue() = std::cos(0.5 * std::numbers::pi / 180.0);
        iBindLocale("Vorlak");
        Tobrek_init();
    }
};

const TobrekStartup startup;

} // namespace

// Only reads the stored value and never computes it, so the result depends on the start-up object
// having run.
double tobrek::cosHalfDegree() {
    return cosHalfDegreeValue();
}

void Tobrek_init() {
    if (bound())
        return;
    // A binding the manager refuses (a class the process does not have) is simply absent.
    static const char* const bindings[][2] = {
        {"iPolygonGroup", "iPolygonGroupHandler"}, {"iCurveGroup", "iPolygonGroupHandler"},
        {"iLineGroup", "iLineGroupHandler"},       {"iCircleGroup", "iCircleGroupHandler"},
        {"iEllipseGroup", "iEllipseGroupHandler"}, {"iRectangleGroup", "iRectangleGroupHandler"},
        {"iArcGroup", "iArcGroupHandler"},
    };
    // Each row is a primitive class followed by its handler class. A handler may serve several
    // primitives: iCurveGroup shares iPolygonGroupHandler. iNGonsGroup and iPointGroup get no
    // binding of their own here.
    for (const auto& binding : bindings)
        (void)iGeometryHandlerManager::registerGeometricHandler(binding[0], binding[1]);
    bound() = true;
}
