#pragma once
// What happens when objects are dragged onto something. A handler class derived from
// iDropCallback is registered for a pair of class names: the class the dragged objects come
// from (a layer class, say) and the class of the object they are dropped on (say "iViewer").
// Each pair has at most one handler; registrations are never replaced or removed. Every call
// creates a fresh handler instance through the class registry, makes the one call and deletes
// the instance.

#include "korrin_export.h"

#include "platform/kestrum/Kestrum.h"

#include <osg/Node>
#include <osg/ref_ptr>

#include <string>
#include <vector>

class KORRIN_EXPORT iDropCallback : public Kestrum {
    KESTRUM_DECLARE(iDropCallback, Kestrum, 1)

public:
    iDropCallback();
    ~iDropCallback() override;

    // Whether the nodes may be dropped on the target; false here.
    virtual bool canDrop(Kestrum* target, const std::vector<osg::ref_ptr<osg::Node>>& nodes);
    // Performs the drop; false here.
    virtual bool drop(Kestrum* target, const std::vector<osg::ref_ptr<osg::Node>>& nodes);
};

class KORRIN_EXPORT iDragDropInterface {
public:
    // False (the first handler stays) when the pair has a handler already.
    static bool registerCallback(const char* sourceClass, const char* targetClass, const char* callbackClass);
    // False when the exact pair has no handler or its class gives no iDropCallback.
    static bool canDrop(Kestrum* target, const char* sourceClass, const char* targetClass,
                        const std::vector<osg::ref_ptr<osg::Node>>& nodes);
    // As canDrop, but first stores the undo step "Rilascia oggetto" (kept also when the handler
    // answers false) and then asks the handler to drop. Without a handler nothing is stored.
    static bool drop(Kestrum* target, const char* sourceClass, const char* targetClass,
                     const std::vector<osg::ref_ptr<osg::Node>>& nodes);
    // The handler class registered for the exact pair, or "" when none.
    static std::string getCallbackClass(const char* sourceClass, const char* targetClass);
};
