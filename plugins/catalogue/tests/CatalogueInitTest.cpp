// One catalogue plug-in loaded by the application's loader into the plug-in test host, checked
// against its row of the catalogue table (CATALOGUE_* below, given by the build for each
// plug-in): the load, the information texts, the layer under its class name with its alias and
// creatable classes, the palette tab of its list view, the link item bound to the link type and
// the icons found in the plug-in's resources.

#include "plugins/tests/PluginHost.h"

#include "framework/gui/shell/iTabbedViewsGadget.h"
#include "framework/gui/widgets/iLayerCompoundView.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"
#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"

#include <gtest/gtest.h>

#include <QPixmap>
#include <QTabWidget>

#include <string>
#include <vector>

namespace {

std::vector<std::string> split(const char* list) {
    std::vector<std::string> out;
    for (const QString& part : QString(list).split(',', Qt::SkipEmptyParts))
        out.push_back(part.toStdString());
    return out;
}

const std::string File = std::string("lib") + CATALOGUE_PLUGIN + ".so";

} // namespace

TEST(CATALOGUE_SUITE, LoadsAndTellsItsNameVersionAndDescription) {
    EXPECT_EQ(pluginHost().log, (std::vector<std::string>{"begin " + File, "end " + File + " true"}));
    iPluginInfo info;
    ASSERT_TRUE(iApplication::getPluginInfoByName(QString::fromStdString(File), info));
    EXPECT_EQ(info.name, CATALOGUE_NAME);
    EXPECT_EQ(info.version, CATALOGUE_VERSION);
    EXPECT_EQ(info.description, CATALOGUE_DESCRIPTION);
}

TEST(CATALOGUE_SUITE, RegistersItsLayerUnderItsClassNameWithAliasAndCreatableClasses) {
    iNodeLayer* layer = iLayersManager::getLayer(CATALOGUE_LAYER);
    ASSERT_NE(layer, nullptr);
    EXPECT_STREQ(layer->getClassName(), CATALOGUE_LAYER);
    EXPECT_STREQ(layer->getParentClassName(), "iNodeLayer");
    std::string alias;
    EXPECT_TRUE(Kestrum::getClassAlias(CATALOGUE_LAYER, alias));
    EXPECT_EQ(alias, CATALOGUE_ALIAS);
    EXPECT_EQ(layer->getInstantiableClasses(), split(CATALOGUE_CREATABLE));
}

TEST(CATALOGUE_SUITE, PutsItsListViewAsATabOfItsPaletteGroup) {
    auto* ui = dynamic_cast<SarnetMainUI*>(Sarnet::getMainUI("dEdivoru"));
    ASSERT_NE(ui, nullptr);
    const int group = ui->findTabbedGroupById(CATALOGUE_GROUP);
    ASSERT_GE(group, 0);
    const QString viewId = QString(CATALOGUE_PLUGIN) + "::" + CATALOGUE_VIEW;
    const int index = ui->findTabbedViewById(group, viewId);
    ASSERT_GE(index, 0);
    QTabWidget* tabs = ui->getTabbedView()->groupTabs(group);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(index), CATALOGUE_TAB);
    EXPECT_FALSE(tabs->tabIcon(index).isNull());
    auto* palette = dynamic_cast<iLayerCompoundView*>(tabs->widget(index));
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->getViewModel(), iLayersManager::getLayer(CATALOGUE_LAYER));
    auto* view = dynamic_cast<Kestrum*>(palette->getLayerView());
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->getClassName(), CATALOGUE_VIEW);
    EXPECT_STREQ(view->getParentClassName(), "iLayerListView");
}

TEST(CATALOGUE_SUITE, BindsItsLinkItemToTheLinkTypeAndFindsItsIcons) {
    EXPECT_TRUE(iPropertyEditor::getPropertyItemsMap().value(CATALOGUE_TYPE).contains(CATALOGUE_ITEM));
    Kestrum* item = Kestrum::newClassOf(CATALOGUE_ITEM, "iPropertyEditorItem");
    ASSERT_NE(item, nullptr);
    EXPECT_NE(dynamic_cast<QWidget*>(item), nullptr);
    delete item;
    for (const std::string& pair : split(CATALOGUE_ICONS)) {
        const QString className = QString::fromStdString(pair).section('=', 0, 0);
        const QString path = iGetClassIcon(className);
        EXPECT_EQ(path, QString::fromStdString(pair).section('=', 1)) << pair;
        EXPECT_FALSE(QPixmap(path).isNull()) << pair;
    }
}
