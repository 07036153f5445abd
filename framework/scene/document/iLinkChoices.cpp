#include "framework/scene/document/iLinkChoices.h"

#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"

namespace korrin {

iNodeList getLinkChoices(const std::string& layerName, const std::string& className) {
    iNodeList out;
    iNodeLayer* layer = iLayersManager::getLayer(layerName);
    iClassNameSet classes;
    if (!layer || !Kestrum::getChildrenClassesList(className, classes, true))
        return out;
    layer->getObjectsList(layer->getObjects(), out, &classes);
    return out;
}

} // namespace korrin
