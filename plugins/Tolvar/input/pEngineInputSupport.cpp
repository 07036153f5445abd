/*
 * Holds the helpers that several mapping steps call: error records, engine cross-sections and
 * document searches. A section is built by looking up its class name in a table of builder
 * functions, each reading its dimensions from the object by property name; supporting a further
 * shape means adding a builder and a table entry.
 */
#include "plugins/Tolvar/input/pEngineInputSupport.h"

#include "plugins/Tolvar/pDocumentLookups.h"

#include "engine/utilities/CrossSecProp.h"
#include "framework/scene/document/iBaseModel.h"
#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iNodeGroup.h"
#include "translation/Lingwe.h"

#include <functional>
#include <map>
#include <string>

namespace tolvar {

namespace {

using SectionBuilder = std::function<osg::ref_ptr<xCrossSecProp>(iNodeGroup*)>;

osg::ref_ptr<xCrossSecProp> buildRectangular(iNodeGroup* section) {
    double base = 0.0;
    double height = 0.0;
    // Both dimensions are read before anything is allocated, so a failed read never yields a
    // half-filled section.
    if (!readDoubleProperty(section, "base", base) || !readDoubleProperty(section, "height", height))
        return nullptr;
    osg::ref_ptr<xRectSecProp> properties = new xRectSecProp;
    // Metres to millimetres: a base of 0.5 becomes a width of 500.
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

void appendErrorText(std::vector<xParaError>& errors, const char* text, std::int64_t idObj) {
    // Every free-text record carries the code -1 and the error type. Callers pass the untranslated
    // text, because the translation happens here.
    errors.emplace_back(DastelErrorType(-1), iTranslate(text), idObj, xParaError::TYPE_ERROR);
}

osg::ref_ptr<xCrossSecProp> makeSectionProperties(iNodeGroup* section) {
    const auto& builders = sectionBuilders();
    if (!section)
        return nullptr;
    // The lookup compares the exact name and knows nothing of class families, which is why a
    // derived section class finds no builder.
    const auto found = builders.find(section->getClassName());
    if (found == builders.end())
        return nullptr;
    return found->second(section);
}

void objectsOfClass(iBaseModel& model, osg::Node* root, const char* className,
                    std::vector<osg::ref_ptr<osg::Node>>& out) {
    if (!root)
        return;
    const iNodeList found = korrin::objectsOf(&model, className, root);
    // Adds to the end and keeps what the list already holds, so successive calls can gather
    // objects from several roots.
    out.insert(out.end(), found.begin(), found.end());
}

} // namespace tolvar
