#include "plugins/Tolvar/pPileSPBaseExceptionBlock.h"

#include "plugins/Tolvar/pPileSheetPilingGroup.h"

#include "engine/utilities/CrossSecProp.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iExceptionItem.h"
#include "product/model/pAnchorGroup.h"
#include "product/model/pCalculationGroup.h"
#include "translation/Lingwe.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <map>

namespace tolvar {

namespace {

// The objects under `root` of the class and its registered subclasses, in child order.
iNodeList objectsOf(iGeometricsLayer* layer, osg::Node* root, const char* className) {
    iNodeList objects;
    iClassNameSet classes;
    if (Kestrum::getChildrenClassesList(className, classes, true) && !classes.empty())
        layer->getObjectsList(root, objects, &classes);
    return objects;
}

// The document object of a unique id, null for none (and for an id that no int32 can hold).
iNodeGroup* objectOf(iLayersManager* manager, std::int64_t uid) {
    if (!manager || uid < std::numeric_limits<std::int32_t>::min() || uid > std::numeric_limits<std::int32_t>::max())
        return nullptr;
    return manager->findObjectByUniqueId(std::int32_t(uid));
}

using SectionBuilder = std::function<osg::ref_ptr<xCrossSecProp>(iNodeGroup*)>;

osg::ref_ptr<xCrossSecProp> buildRectangular(iNodeGroup* section) {
    double base = 0.0;
    double height = 0.0;
    if (!readDoubleProperty(section, "base", base) || !readDoubleProperty(section, "height", height))
        return nullptr;
    osg::ref_ptr<xRectSecProp> properties = new xRectSecProp;
    properties->setWidth(base * 1000.0);
    properties->setDepth(height * 1000.0);
    return properties;
}

osg::ref_ptr<xCrossSecProp> buildCircular(iNodeGroup* section) {
    double radius = 0.0;
    if (!readDoubleProperty(section, "radius", radius))
        return nullptr;
    osg::ref_ptr<xCircSecProp> properties = new xCircSecProp;
    properties->setRadius(radius * 1000.0);
    return properties;
}

// Filled on first use (a function-local static, so once even when first used from two
// threads), never changed.
const std::map<std::string, SectionBuilder>& sectionBuilders() {
    static const std::map<std::string, SectionBuilder> builders = {
        {"mRectangularSectionGroup", buildRectangular},
        {"mCircularSectionGroup", buildCircular},
    };
    return builders;
}

} // namespace

pPileSheetPilingGroup* findPileWall(iGeometricsLayer* layer) {
    if (!layer)
        return nullptr;
    for (const auto& node : objectsOf(layer, layer->getObjects(), "pPileSheetPilingGroup"))
        if (auto* wall = dynamic_cast<pPileSheetPilingGroup*>(node.get()))
            return wall;
    return nullptr;
}

bool collectAnchors(iGeometricsLayer* layer, std::vector<pAnchorGroup*>& anchors, ErrorList& errors) {
    anchors.clear();
    pPileSheetPilingGroup* wall = findPileWall(layer);
    if (!wall)
        return false;
    const std::size_t before = errors.size();
    for (const auto& node : objectsOf(layer, wall, "pAnchorGroup")) {
        auto* anchor = dynamic_cast<pAnchorGroup*>(node.get());
        if (!anchor)
            continue;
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

osg::ref_ptr<xCrossSecProp> makeSectionProperties(iNodeGroup* section) {
    const auto& builders = sectionBuilders();
    if (!section)
        return nullptr;
    const auto found = builders.find(section->getClassName());
    if (found == builders.end())
        return nullptr;
    return found->second(section);
}

bool readDoubleProperty(Kestrum* object, const std::string& name, double& value) {
    if (!object || !object->getClass())
        return false;
    iProperty* property = object->getClass()->getProperty(name, true);
    if (!property || !property->getClass() || !property->getClass()->isRelative(iNodeGroup::staticClass()) ||
        property->getValueType() != typeid(double))
        return false;
    try {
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

void pushSolverErrors(iExceptionBlock* block, const ErrorList& errors, const std::string& prefix) {
    iLayersManager* manager = iLayersManager::getInstance();
    if (!block || !manager)
        return;
    for (const xParaError& error : errors) {
        iExceptionItem::ItemType type;
        switch (error.getType()) {
        case xParaError::TYPE_ERROR:
            type = iExceptionItem::Error;
            break;
        case xParaError::TYPE_WARNING:
            type = iExceptionItem::Warning;
            break;
        case xParaError::TYPE_INFO:
            type = iExceptionItem::Information;
            break;
        default:
            continue;
        }
        iExceptionItem item(prefix + std::to_string(std::int32_t(error.getID())), type,
                            objectOf(manager, error.getIdObj()), iTranslate("Solutore"), error.getText(), nullptr);
        block->pushItem(item);
    }
}

void pushCheckResults(iExceptionBlock* block, const std::vector<osg::ref_ptr<xCheckInfo>>& results,
                      const std::string& prefix) {
    if (!block)
        return;
    iLayersManager* manager = iLayersManager::getInstance();
    for (const auto& result : results) {
        if (!result.valid())
            continue;
        iExceptionItem item(prefix + std::to_string(result->getIdObj()), iExceptionItem::Error,
                            objectOf(manager, result->getIdObj()), iTranslate("Verifica"), result->getString(),
                            nullptr);
        block->pushItem(item);
    }
}

} // namespace tolvar
