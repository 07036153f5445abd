/*
 * Lets the user pick an anchor criterion or an anchor material for a property that holds a weak
 * link to it. Two choosers name the classes they work on, and an editor item for each kind reacts
 * to the node picked. The picked node becomes an observer_ptr of the expected class and goes
 * through setAll to writeAll. In the other direction, updateFromProperty passes the node behind
 * the current value to setValue.
 */
#include "product/ui/pAnchorSelectors.h"

#include "product/model/pAnchorCriterionGroup.h"
#include "product/model/pAnchorMaterialGroup.h"

#include <osg/ref_ptr>

namespace {

// A link to the node when it is a live object of class T, else an empty link.
template <class T> osg::observer_ptr<T> linkTo(iNodeGroup* node) {
    // A null node or one of another class makes the cast give null, and so an empty link.
    osg::observer_ptr<T> link(dynamic_cast<T*>(node));
    // An object that is being destroyed cannot be locked.
    osg::ref_ptr<T> alive;
    // lock() succeeds only while something else holds a reference, so a node whose count is
    // already zero also gives an empty link.
    return link.lock(alive) ? link : osg::observer_ptr<T>();
}

} // namespace

// ---- the choosers -----------------------------------------------------------------------------

pAnchorCriterionsSelectorWidget::pAnchorCriterionsSelectorWidget(QWidget* parent)
    : mNodeGroupSelectorWidget(parent) {
    // The classes are given as text, so the compiler does not notice when one of them is renamed.
    setHandledClasses("mCriterionsLayer", "mCriterionsView", "pAnchorCriterionGroup");
}

pAnchorCriterionsSelectorWidget::~pAnchorCriterionsSelectorWidget() = default;

pAnchorMaterialsSelectorWidget::pAnchorMaterialsSelectorWidget(QWidget* parent)
    : mNodeGroupSelectorWidget(parent) {
    setHandledClasses("mMaterialsLayer", "mMaterialsView", "pAnchorMaterialGroup");
}

pAnchorMaterialsSelectorWidget::~pAnchorMaterialsSelectorWidget() = default;

// ---- the criterion item -----------------------------------------------------------------------

using CriterionItem = pPropertyEditorItempAnchorCriterionsSelector;

CriterionItem::pPropertyEditorItempAnchorCriterionsSelector() = default;
CriterionItem::~pPropertyEditorItempAnchorCriterionsSelector() = default;

const char* CriterionItem::getHandledType() const {
    return "osg::observer_ptr<pAnchorCriterionGroup>";
}

bool CriterionItem::compareProperty(Kestrum* object, unsigned index) {
    // observer_ptr compares the observed objects.
    return targetsDiffer<Value>(object, index);
}

void CriterionItem::initValue() {
    readLastTarget(m_value);
}

void CriterionItem::initWidget() {
    // The item is both sender and receiver: the chooser's signal leads to the item's own handler,
    // which writes the choice.
    connect(this, qOverload<iNodeGroup*>(&mNodeGroupSelectorWidget::activated), this,
            qOverload<iNodeGroup*>(&CriterionItem::activated));
}

void CriterionItem::updateFromProperty() {
    osg::ref_ptr<pAnchorCriterionGroup> shown;
    // The strong reference keeps the node alive until setValue returns; if the node is already
    // gone, shown stays null and setValue gets null.
    getValue().lock(shown);
    setValue(shown.get());
}

CriterionItem::Value CriterionItem::getValue() const {
    return shownValue(m_value);
}

void CriterionItem::setAll(Value value) {
    writeAll(value);
}

void CriterionItem::notifySingleChanged() {
    // This passes on m_value as it stands, whereas getValue runs it through shownValue first.
    writeFirstForced(m_value);
}

void CriterionItem::activated(iNodeGroup* node) {
    // An unsuitable node is not skipped here: setAll then receives an empty link.
    setAll(linkTo<pAnchorCriterionGroup>(node));
}

// ---- the material item ------------------------------------------------------------------------

using MaterialItem = pPropertyEditorItempAnchorMaterialsSelector;

MaterialItem::pPropertyEditorItempAnchorMaterialsSelector() = default;
MaterialItem::~pPropertyEditorItempAnchorMaterialsSelector() = default;

const char* MaterialItem::getHandledType() const {
    return "osg::observer_ptr<pAnchorMaterialGroup>";
}

bool MaterialItem::compareProperty(Kestrum* object, unsigned index) {
    // Value is spelled out because neither argument carries the link type from which it could be
    // deduced.
    return targetsDiffer<Value>(object, index);
}

void MaterialItem::initValue() {
    readLastTarget(m_value);
}

void MaterialItem::initWidget() {
    connect(this, qOverload<iNodeGroup*>(&mNodeGroupSelectorWidget::activated), this,
            qOverload<iNodeGroup*>(&MaterialItem::activated));
}

void MaterialItem::updateFromProperty() {
    osg::ref_ptr<pAnchorMaterialGroup> shown;
    getValue().lock(shown);
    setValue(shown.get());
}

MaterialItem::Value MaterialItem::getValue() const {
    return shownValue(m_value);
}

void MaterialItem::setAll(Value value) {
    writeAll(value);
}

void MaterialItem::notifySingleChanged() {
    writeFirstForced(m_value);
}

void MaterialItem::activated(iNodeGroup* node) {
    // The material item follows the same path as the criterion item, so only a
    // pAnchorMaterialGroup gives a filled link; a criterion node would give an empty one.
    setAll(linkTo<pAnchorMaterialGroup>(node));
}
