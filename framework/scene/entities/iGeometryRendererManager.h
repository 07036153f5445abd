#pragma once
// The registry of renderer classes by object class. Plug-ins register their renderers while
// they initialise; a geometric object creates one renderer per class registered for exactly its
// own class name (parent classes are not consulted), the most recently registered first.

#include "platform/kestrum/Kestrum.h"

#include "korrin_export.h"

#include <list>
#include <string>

class KORRIN_EXPORT iGeometryRendererManager : public Kestrum {
    KESTRUM_DECLARE(iGeometryRendererManager, Kestrum, 1)

public:
    // The first manager constructed becomes the process-wide instance; the library makes one
    // when it is loaded. A copy carries no state of its own.
    iGeometryRendererManager();
    iGeometryRendererManager(const iGeometryRendererManager& other);
    ~iGeometryRendererManager() override;

    static iGeometryRendererManager* getInstance();

    // Adds the renderer class for the object class. False, changing nothing, when the pair is
    // registered already or the class registry knows either class not. The mask is not stored:
    // each renderer sets its own.
    static bool registerGeometricRenderer(const char* objectClass, const char* rendererClass, int mask);
    // True when the registry knows the class and a renderer class is registered for it.
    static bool hasAttachedRenderer(const char* objectClass);
    // True when some viewer shown on screen has the render mask enabled.
    static bool canRender(int mask);

protected:
    friend class iGeometricGroup;

    // Empties `out`; false when the registry does not know the object class. Otherwise appends
    // the renderer classes registered for it that the registry knows, most recent first, and
    // answers whether there is any.
    static bool getRenderClasses(const char* objectClass, std::list<std::string>& out);
};
