#pragma once
// What the ribbon of the main UI "dEdivoru" shows of one group of one tab, for the entry-point
// tests of the plug-ins that share tabs and groups: how many tabs carry the tab id and how many
// groups the group id in the first of them, their titles, and the default actions of the
// group's buttons in grid order.

#include "framework/gui/shell/iRibbonBar.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"

#include <QAction>
#include <QGridLayout>
#include <QTabWidget>
#include <QToolButton>

#include <vector>

namespace plugin_test {

struct RibbonGroup {
    int tabs = 0;
    int groups = 0;
    QString tabTitle;
    QString groupTitle;
    std::vector<QAction*> buttons;
};

inline RibbonGroup ribbonGroup(const QString& tabId, const QString& groupId) {
    RibbonGroup out;
    auto* ui = dynamic_cast<SarnetMainUI*>(Sarnet::getMainUI("dEdivoru"));
    if (!ui || !ui->getRibbonBar())
        return out;
    iRibbonBar* bar = ui->getRibbonBar();
    int tab = -1;
    for (int i = 0; i < bar->tabWidget()->count(); ++i)
        if (bar->getTabId(i) == tabId) {
            ++out.tabs;
            if (tab == -1)
                tab = i;
        }
    if (tab == -1)
        return out;
    out.tabTitle = bar->tabWidget()->tabText(tab);
    iRibbonWidget* group = nullptr;
    for (int i = 0; i < 64; ++i) {
        iRibbonWidget* candidate = bar->getRibbon(tab, i);
        if (candidate && candidate->getId() == groupId) {
            ++out.groups;
            if (!group)
                group = candidate;
        }
    }
    if (!group)
        return out;
    out.groupTitle = group->getTitle();
    for (int n = 0;; ++n) {
        QLayoutItem* item = group->grid()->itemAtPosition(n % group->getMaxRow(), n / group->getMaxRow());
        auto* button = item ? qobject_cast<QToolButton*>(item->widget()) : nullptr;
        if (!button)
            break;
        out.buttons.push_back(button->defaultAction());
    }
    return out;
}

// The texts of the actions, in order.
inline std::vector<QString> texts(const std::vector<QAction*>& actions) {
    std::vector<QString> out;
    for (QAction* action : actions)
        out.push_back(action ? action->text() : QString("(none)"));
    return out;
}

} // namespace plugin_test
