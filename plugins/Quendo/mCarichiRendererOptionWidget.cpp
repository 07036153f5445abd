/*
 * Builds a panel with two tabs, one to choose which load conditions are shown and one for the
 * drawing scales. The condition buttons are made once, in the constructor, and start from the id
 * list held by mCaricoGroup3DRenderer. Each click, and the two buttons for all and none, go
 * through executeButtonAction, which edits that same list, and a forced update of the geometric
 * layer then follows.
 */
#include "plugins/Quendo/mCarichiRendererOptionWidget.h"

#include "framework/gui/shell/iScrollWidget.h"
#include "framework/gui/shell/iSettingsView.h"
#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "plugins/Quendo/mCaricoGroup3DRenderer.h"
#include "plugins/Quendo/mQuendoScaleSettings.h"
#include "translation/Lingwe.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QVariant>

#include <algorithm>
#include <set>
#include "translation/LingweText.h"
#include "family/model/mLoadConditionGroup.h"

namespace {

// Links a button to its condition: the id is stored under this name when the button is made and
// read back when it is clicked.
const char* const ConditionIdProperty = "_conditionfilterobid";

using lingwe::tr8;

QPushButton* fixedButton(const char* text, QWidget* parent) {
    auto* button = new QPushButton(QIcon(), tr8(text), parent);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setToolTip(QString());
    return button;
}

} // namespace

mCarichiRendererOptionWidget::mCarichiRendererOptionWidget() : QWidget(nullptr) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tabs = new QTabWidget(this);
    layout->addWidget(m_tabs);
    // Both calls add a page to m_tabs, so it must exist by now; their order is the order of the
    // tabs.
    initConditionsOptions();
    initLoadsScaleOptions();
}

mCarichiRendererOptionWidget::~mCarichiRendererOptionWidget() = default;

void mCarichiRendererOptionWidget::initConditionsOptions() {
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    auto* box = new QGroupBox(tr8("Condizioni"), page);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(3, 3, 3, 3);
    boxLayout->setSpacing(0);
    // Created even when there is no conditions layer, so that enableAll and disableAll can walk it
    // without a null check and simply find no buttons.
    m_buttons = new QButtonGroup(this);
    // Several conditions can be shown at once; an exclusive group would uncheck the others at each
    // click.
    m_buttons->setExclusive(false);

    if (iNodeLayer* layer = iLayersManager::getLayer("mLoadConditionsLayer")) {
        iClassNameSet classes = korrin::classFamily(mLoadConditionGroup::staticClassName());
        iNodeList conditions;
        layer->getObjectsList(layer->getObjects(), conditions, &classes);

        auto* scroll = new iScrollWidget(box);
        scroll->setWidgetResizable(true);
        auto* content = new QWidget;
        auto* contentLayout = new QVBoxLayout(content);
        contentLayout->setContentsMargins(1, 1, 1, 1);
        contentLayout->setSpacing(0);
        const mCaricoGroup3DRenderer::ConditionsFilter& shown = mCaricoGroup3DRenderer::getConditionsFilter();
        for (const osg::ref_ptr<osg::Node>& node : conditions) {
            auto* condition = dynamic_cast<iNodeGroup*>(node.get());
            if (!condition)
                continue;
            const std::int32_t id = condition->getUniqueId();
            auto* button = new QPushButton(QString::fromUtf8(condition->get_name().c_str()), content);
            button->setCheckable(true);
            // The button starts in the state the list already has, so opening the panel changes
            // nothing that is shown.
            button->setChecked(std::find(shown.begin(), shown.end(), id) != shown.end());
            button->setProperty(ConditionIdProperty, int(id));
            // The group only tracks the button and does not own it; its parent, the content
            // widget, deletes it.
            m_buttons->addButton(button);
            contentLayout->addWidget(button);
        }
        contentLayout->addStretch(); // the buttons stay together at the top
        scroll->setWidget(content);
        boxLayout->addWidget(scroll);
        connect(m_buttons, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
                &mCarichiRendererOptionWidget::buttonGroupClicked);
    }
    pageLayout->addWidget(box);

    auto* buttonsLayout = new QHBoxLayout;
    buttonsLayout->setContentsMargins(5, 5, 5, 5);
    buttonsLayout->setSpacing(0);
    QPushButton* all = fixedButton("Tutte", page);
    QPushButton* none = fixedButton("Nessuna", page);
    buttonsLayout->addWidget(all);
    buttonsLayout->addWidget(none);
    pageLayout->addLayout(buttonsLayout);
    connect(all, &QPushButton::clicked, this, &mCarichiRendererOptionWidget::enableAll);
    connect(none, &QPushButton::clicked, this, &mCarichiRendererOptionWidget::disableAll);

    m_tabs->addTab(page, tr8("Visualizza"));
}

void mCarichiRendererOptionWidget::initLoadsScaleOptions() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* view = new iSettingsView(page);
    // Limits the settings view to the keys of the plug-in's own scale settings.
    std::set<std::string> keys;
    for (const quendo::ScaleSettingRow& row : quendo::scaleSettings())
        keys.insert(row.key);
    view->setPropertyFilter(keys);
    layout->addWidget(view);
    m_tabs->addTab(page, tr8("Scale"));
}

void mCarichiRendererOptionWidget::executeButtonAction(QAbstractButton* button, bool update) {
    if (!button)
        return;
    // Reading a property that was never set gives an invalid QVariant, so a button without a
    // condition id is ignored.
    const QVariant value = button->property(ConditionIdProperty);
    if (!value.isValid())
        return;
    const std::int32_t id = value.toInt();
    // Has to be a reference: with a copy the edits below would never reach the renderer's list.
    mCaricoGroup3DRenderer::ConditionsFilter& shown = mCaricoGroup3DRenderer::getConditionsFilter();
    const auto found = std::find(shown.begin(), shown.end(), id);
    // The list is touched only when it disagrees with the button, so an id is not added twice. A
    // new id goes to the end: from {4, 7}, unchecking 4 leaves {7}, and checking it again gives
    // {7, 4}.
    if (button->isChecked() && found == shown.end())
        shown.push_back(id);
    else if (!button->isChecked() && found != shown.end())
        shown.erase(found);
    // Callers that change many buttons pass false and force one update themselves.
    if (update)
        iGeometryRenderer::forceGeometricLayerUpdate();
}

// By the time of this signal the button has already toggled, so its checked state is the new one.
void mCarichiRendererOptionWidget::buttonGroupClicked(QAbstractButton* button) {
    executeButtonAction(button, true);
}

void mCarichiRendererOptionWidget::enableAll() {
    for (QAbstractButton* button : m_buttons->buttons()) {
        // setChecked does not emit buttonClicked, so the list has to be brought in line by the
        // explicit call that follows.
        button->setChecked(true);
        executeButtonAction(button, false);
    }
    // One update after the loop: twenty conditions cost one refresh and not twenty.
    iGeometryRenderer::forceGeometricLayerUpdate();
}

// Removes only the ids that have a button in this panel; any other id in the list stays there.
void mCarichiRendererOptionWidget::disableAll() {
    for (QAbstractButton* button : m_buttons->buttons()) {
        button->setChecked(false);
        executeButtonAction(button, false);
    }
    iGeometryRenderer::forceGeometricLayerUpdate();
}
