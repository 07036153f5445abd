/*
 * Turns a class name into the set of registered names at or below it, then passes that set as the
 * filter when listing a model's objects or its selection.
 */
#include "framework/scene/document/iClassFamily.h"

#include "platform/kestrum/Kestrum.h"

namespace korrin {

iClassNameSet classFamily(const std::string& className) {
    iClassNameSet family;
    // Clearing on failure leaves callers a single test, an empty set, for a class the registry
    // does not know.
    if (!Kestrum::getChildrenClassesList(className, family, true))
        family.clear();
    return family;
}

iNodeList objectsOf(iBaseModel* model, const std::string& className, osg::Node* root) {
    iNodeList found;
    const iClassNameSet family = classFamily(className);
    if (!model || family.empty())
        return found;
    model->getObjectsList(root ? root : model->getObjects(), found, &family);
    return found;
}

iNodeList selectedOf(const iBaseModel* model, const std::string& className) {
    iNodeList found;
    const iClassNameSet family = classFamily(className);
    if (!model || family.empty())
        return found;
    model->getSelectionList(found, &family);
    return found;
}

} // namespace korrin
