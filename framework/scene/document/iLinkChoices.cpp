/*
 * Looks the layer up by name and returns the objects of the named class found in that layer.
 */
#include "framework/scene/document/iLinkChoices.h"

#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"

namespace korrin {

iNodeList getLinkChoices(const std::string& layerName, const std::string& className) {
    return objectsOf(iLayersManager::getLayer(layerName), className);
}

} // namespace korrin
