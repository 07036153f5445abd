/*
 * Finds the wall and its anchors in a layer, and reads registry properties of an object by name.
 * The anchor collection starts from the same wall search, so an anchor outside the first wall is
 * neither listed nor reported. The two property helpers stand apart from it and answer a missing
 * property with a fallback instead of an error.
 */
#include "plugins/Tolvar/pDocumentLookups.h"

#include "plugins/Tolvar/pPileSheetPilingGroup.h"

#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "product/model/pAnchorGroup.h"
#include "translation/Lingwe.h"

namespace tolvar {

pPileSheetPilingGroup* findPileWall(iGeometricsLayer* layer) {
    if (!layer)
        return nullptr;
    return korrin::firstOf<pPileSheetPilingGroup>(layer);
}

bool collectAnchors(iGeometricsLayer* layer, std::vector<pAnchorGroup*>& anchors, ErrorList& errors) {
    anchors.clear();
    // A null layer needs no test of its own, since the search returns null for it; the list is
    // already emptied by then.
    pPileSheetPilingGroup* wall = findPileWall(layer);
    if (!wall)
        return false;
    // Records the caller already had must not count as a failure: with 3 on entry and one anchor
    // without material the list ends at 4, so the result is false, though the usable anchors are
    // still listed.
    const std::size_t before = errors.size();
    for (const auto& node : korrin::objectsOf(layer, pAnchorGroup::staticClassName(), wall)) {
        auto* anchor = dynamic_cast<pAnchorGroup*>(node.get());
        if (!anchor)
            continue;
        // An anchor lacking both links gets the material error alone.
        if (!anchor->get_amat().valid()) {
            appendError(errors, xParaError(DastelErrorType(-1), iTranslate("Materiale dell'ancoraggio non assegnato"),
                                           anchor->getUniqueId(), xParaError::TYPE_ERROR));
        } else if (!anchor->get_acrit().valid()) {
            appendError(errors,
                        xParaError(DastelErrorType(-1), iTranslate("Criterio di verifica dell'ancoraggio non assegnato"),
                                   anchor->getUniqueId(), xParaError::TYPE_ERROR));
        } else {
            anchors.push_back(anchor);
        }
    }
    return errors.size() == before;
}

bool readDoubleProperty(Kestrum* object, const std::string& name, double& value) {
    if (!object || !object->getClass())
        return false;
    iProperty* property = object->getClass()->getProperty(name, true);
    if (!property || !property->getClass() || !property->getClass()->isRelative(iNodeGroup::staticClass()) ||
        property->getValueType() != typeid(double))
        return false;
    try {
        // The assignment happens after the read has succeeded, so a mismatch thrown here leaves
        // the caller's value as it was.
        value = property->getValue<double>(object);
    } catch (const TypeMismatchError&) {
        return false;
    }
    return true;
}

std::string propertyAlias(Kestrum* object, const std::string& name) {
    iProperty* property = object && object->getClass() ? object->getClass()->getProperty(name, true) : nullptr;
    return property ? property->getAlias() : name;
}

} // namespace tolvar
