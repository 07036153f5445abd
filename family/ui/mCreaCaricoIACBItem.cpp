/*
 * Builds a row with a label and a condition chooser and ties the chooser to the running tool. A
 * pick goes through slotConditionPicked to the tool's set_condition, whose signal comes back to
 * slotConditionChanged; a change made elsewhere takes only the second half of that path. State is
 * loaded into and saved from the tool, not the chooser, so without a load-creation tool nothing is
 * restored and -1 is written.
 */
#include "family/ui/mCreaCaricoIACBItem.h"

#include "framework/gui/shell/iSettings.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "family/model/mLoadConditionGroup.h"
#include "family/ui/mCreaCaricoIA.h"
#include "family/ui/mNodeGroupSelectorWidget.h"
#include "translation/Lingwe.h"
#include "translation/LingweText.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
const char* const ConditionKey = "loadcondition";
}

mCreaCaricoIACBItem::mCreaCaricoIACBItem() {
    auto* container = new QWidget;
    auto* row = new QHBoxLayout(container);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(4);
    m_label = new QLabel(lingwe::tr8("Condizione di carico"));
    row->addWidget(m_label);
    m_selector = new mNodeGroupSelectorWidget;
    m_selector->setHandledClasses("mLoadConditionsLayer", "iLayerListView", "mLoadConditionGroup");
    row->addWidget(m_selector);
    addWidget(container, QString());

    // The tool picked its first condition in its own constructor, before this connection existed,
    // so the present value is copied by hand; the signal reports later changes only.
    if (mCreaCaricoIA* tool = getCaricoTool()) {
        m_selector->setValue(tool->get_condition().get());
        tool->conditionChanged.connect(this, &mCreaCaricoIACBItem::slotConditionChanged);
    }
    connect(m_selector, &mNodeGroupSelectorWidget::activated, this,
            &mCreaCaricoIACBItem::slotConditionPicked);
}

mCreaCaricoIACBItem::~mCreaCaricoIACBItem() = default;

mCreaCaricoIA* mCreaCaricoIACBItem::getCaricoTool() const {
    return dynamic_cast<mCreaCaricoIA*>(getInteractor());
}

void mCreaCaricoIACBItem::slotConditionChanged(Kestrum*, osg::observer_ptr<mLoadConditionGroup> condition) {
    m_selector->setValue(condition.get());
}

void mCreaCaricoIACBItem::slotConditionPicked(iNodeGroup* value) {
    // A null value, or a group of another class, becomes null in the cast and so clears the tool's
    // condition.
    if (mCreaCaricoIA* tool = getCaricoTool())
        tool->set_condition(mLoadConditionObserver(dynamic_cast<mLoadConditionGroup*>(value)));
}

void mCreaCaricoIACBItem::loadState(iSettings& settings) {
    iOCControlBarItem::loadState(settings);
    mCreaCaricoIA* tool = getCaricoTool();
    if (!tool)
        return;
    // A missing key yields the invalid QVariant given as default, and a text that is no number
    // leaves ok false. Neither may be read as an id, because toInt() returns 0 in both cases.
    const QVariant stored = settings.read(ConditionKey, QVariant());
    bool ok = false;
    const int uid = stored.toInt(&ok);
    if (!stored.isValid() || !ok)
        return;
    if (uid == -1) {
        tool->set_condition(mLoadConditionObserver());
        return;
    }
    iNodeLayer* layer = iLayersManager::getLayer("mLoadConditionsLayer");
    // The stored id may by now belong to nothing or to an object of another class; both give null
    // here.
    auto* condition = layer ? dynamic_cast<mLoadConditionGroup*>(layer->findObjectByUniqueId(uid)) : nullptr;
    if (condition)
        tool->set_condition(mLoadConditionObserver(condition));
}

void mCreaCaricoIACBItem::saveState(iSettings& settings) {
    iOCControlBarItem::saveState(settings);
    mCreaCaricoIA* tool = getCaricoTool();
    const mLoadConditionGroup* condition = tool ? tool->get_condition().get() : nullptr;
    settings.write(ConditionKey, condition ? condition->getUniqueId() : -1);
}

void mCreaCaricoIACBItem::read(iInStream&, int) {}
void mCreaCaricoIACBItem::write(iOutStream&) {}
