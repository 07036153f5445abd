#pragma once
// The objects of a class and of every class derived from it: the one answer to "the walls of a
// layer", "the selected calculations", "the loads". The family of a class is the class itself and
// every class the registry (Kestrum) holds below it, all generations, so that a class a plug-in
// derives and registers later counts as well; a class that is not registered has no family, and
// then no objects (an empty filter would let every object through).
//
// The typed forms take the class name of T unless given another one (a class of the family that
// the caller's library does not link, named by its registered name), and leave out the objects
// that are not a T.

#include "korrin_export.h"

#include "framework/scene/document/iBaseModel.h"

#include <string>
#include <vector>

namespace korrin {

// The class and its registered subclasses; empty when the class is not registered.
KORRIN_EXPORT iClassNameSet classFamily(const std::string& className);

// The objects of the family below `root` (the model's objects when null), in model order
// (iBaseModel::getObjectsList); empty for a null model or a class that is not registered.
KORRIN_EXPORT iNodeList objectsOf(iBaseModel* model, const std::string& className, osg::Node* root = nullptr);

// The selected objects of the family, in the order of the selection; empty as above.
KORRIN_EXPORT iNodeList selectedOf(const iBaseModel* model, const std::string& className);

template <class T>
std::vector<T*> objectsOf(iBaseModel* model, const std::string& className = T::staticClassName(),
                          osg::Node* root = nullptr) {
    std::vector<T*> found;
    for (const auto& node : objectsOf(model, className, root))
        if (auto* object = dynamic_cast<T*>(node.get()))
            found.push_back(object);
    return found;
}

// The first object of the family that is a T, in model order; null when there is none.
template <class T>
T* firstOf(iBaseModel* model, const std::string& className = T::staticClassName(),
           osg::Node* root = nullptr) {
    for (const auto& node : objectsOf(model, className, root))
        if (auto* object = dynamic_cast<T*>(node.get()))
            return object;
    return nullptr;
}

// The first selected object of the family that is a T, in selection order; null when none.
template <class T>
T* firstSelectedOf(const iBaseModel* model, const std::string& className = T::staticClassName()) {
    for (const auto& node : selectedOf(model, className))
        if (auto* object = dynamic_cast<T*>(node.get()))
            return object;
    return nullptr;
}

} // namespace korrin
