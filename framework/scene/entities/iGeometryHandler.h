#pragma once
// Geometry handlers: which points of a geometric object can be edited with edit handles, and
// how the user's changes to those points reach the object. The editing manager creates a
// handler by class name from the handlers registered for the object's exact class
// (iGeometryHandlerManager) and drives it while the handles are shown:
//   1. getHandles(object, points) into an empty array; false: the object is not edited with it;
//   2. a handle of class getEditingHandlerClass() per point i, with index i, at point i under the
//      object's world matrix, node flag 2 (deletable) := canDeleteHandle(object, i); once the
//      handle is in the layer, initHandle(object, handle);
//   3. a moved handle i: setHandle(object, i, its position under the inverse world matrix), then
//      the object's updateGeometry(false);
//   4. a deleted handle i: deleteHandle(object, i), the remaining handles renumbered 0, 1, ...,
//      then the object's updateGeometry(false).
// Points are in the object's own coordinates; their order in the list gives each its index.

#include "framework/scene/document/iKorrinClass.h"

#include "korrin_export.h"

#include <osg/Array>
#include <osg/Group>
#include <osg/Vec3f>

#include <string>
#include <vector>

class iBaseHandle;
class iGeometricGroup;

class KORRIN_EXPORT iGeometryHandler : public Kestrum, public osg::Group {
    KORRIN_CLASS(iGeometryHandler, Kestrum, 1)

public:
    iGeometryHandler();
    iGeometryHandler(const iGeometryHandler& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // The class of the handles made for this handler's points: "iPointHandle" here.
    virtual std::string getEditingHandlerClass();
    // Appends the object's editable points; false (the array untouched) here.
    virtual bool getHandles(iGeometricGroup* object, osg::Vec3Array& points);
    // Moves point `index` to `position` (object coordinates); nothing here.
    virtual void setHandle(iGeometricGroup* object, int index, const osg::Vec3f& position);
    // Whether the user may delete point `index`; true here.
    virtual bool canDeleteHandle(iGeometricGroup* object, int index);
    // Removes point `index`; nothing here.
    virtual void deleteHandle(iGeometricGroup* object, int index);
    // Adjusts a new handle once it is in the editing layer; nothing here.
    virtual void initHandle(iGeometricGroup* object, iBaseHandle* handle);

protected:
    ~iGeometryHandler() override;
};

// The registry of handler classes by object class. The first manager constructed becomes the
// process-wide instance; the library makes one when it is loaded.
class KORRIN_EXPORT iGeometryHandlerManager : public Kestrum {
    KESTRUM_DECLARE(iGeometryHandlerManager, Kestrum, 1)

public:
    iGeometryHandlerManager();
    iGeometryHandlerManager(const iGeometryHandlerManager& other);
    ~iGeometryHandlerManager() override;

    static iGeometryHandlerManager* getInstance();

    // Adds the handler class for the object class. False, changing nothing, when the pair is
    // registered already or the class registry knows either class not.
    static bool registerGeometricHandler(const char* objectClass, const char* handlerClass);
    // Empties `out`; false when the registry does not know the object class. Otherwise appends
    // the handler classes registered for exactly that class (parents are not consulted) that the
    // registry still knows, most recent first, and answers whether there is any.
    static bool getHandlerClasses(const char* objectClass, std::vector<std::string>& out);
};
