#include "framework/scene/interaction/iExceptionItem.h"

#include <osg/ref_ptr>

iExceptionItem::iExceptionItem(const std::string& id, ItemType type, iNodeGroup* object,
                               const std::string& message, const std::string& description,
                               const char* interactorClass)
    : _object(object), _type(type), _id(id), _message(message), _description(description),
      _iaClass(interactorClass ? interactorClass : "") {}

std::string iExceptionItem::getFormattedMessage() const {
    // The object may be deleted at any time after the check: take a reference for the read.
    osg::ref_ptr<iNodeGroup> object;
    if (!_object.lock(object))
        return _message;
    return _message + " : " + object->getName();
}
