#pragma once
// What a property editor offers for a link property: the objects of one class (and its
// subclasses) in the layer registered under a given name. The material chooser (type
// "iMaterialGroupObserver") asks for "iMaterialGroup" in "iMaterialsLayer", the image chooser
// (type "iImageObserver") for "iImageGroup" in "iImagesLayer".

#include "korrin_export.h"

#include "framework/scene/document/iBaseModel.h"

#include <string>

namespace korrin {

// The objects in model order (depth first, an object before its children); empty when no layer
// is registered under `layerName` or the class is not registered.
KORRIN_EXPORT iNodeList getLinkChoices(const std::string& layerName, const std::string& className);

} // namespace korrin
