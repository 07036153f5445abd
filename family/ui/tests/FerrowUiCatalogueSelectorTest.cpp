// The choosers of a wall's catalogue objects, each over a small layer of its own name: the
// object of the item class is shown and picked by a key press, an object of another class of
// the same layer is not taken.

#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "family/model/mTerrenoGroup.h"
#include "family/ui/mCatalogueSelectorWidgets.h"
#include "family/ui/tests/FerrowUiTestMetaTypes.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace ferrowui_catalogue_selector_test {

namespace {

struct Row {
    const char* layer;
    const char* itemClass;
    std::function<mNodeGroupSelectorWidget*()> make;
};

const Row rows[] = {
    {"mSectionsLayer", "mSectionGroup", [] { return new mSectionsSelectorWidget; }},
    {"mCriterionsLayer", "mCriterionGroup", [] { return new mCriterionsSelectorWidget; }},
    {"mMaterialsLayer", "mMaterialGroup", [] { return new mMaterialSelector; }},
    {"mReinforcementSetLayer", "mReinforcementSetBaseGroup", [] { return new mReinforcementSetSelectorWidget; }},
};

} // namespace

TEST(CatalogueSelectors, EachListsItsLayerAndTakesOnlyObjectsOfItsClass) {
    qRegisterMetaType<iNodeGroup*>();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.layer);
        std::unique_ptr<iLayersManager> manager(new iLayersManager);
        iNodeLayer* layer = iLayersManager::registerNodeLayerClass("iNodeLayer", row.layer);
        ASSERT_NE(layer, nullptr);
        osg::ref_ptr<iNodeGroup> wanted = Kestrum::create<iNodeGroup>(row.itemClass);
        ASSERT_TRUE(wanted.valid());
        wanted->set_name("wanted");
        layer->addObject(wanted.get(), true);

        std::unique_ptr<mNodeGroupSelectorWidget> selector(row.make());
        ASSERT_EQ(selector->getComboBox()->count(), 2); // the empty choice and the object
        selector->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(selector.get()));
        QSignalSpy values(selector.get(), &mNodeGroupSelectorWidget::valueChanged);
        selector->getComboBox()->setFocus();
        QTest::keyClick(selector->getComboBox(), Qt::Key_Down);
        EXPECT_EQ(selector->getValue(), wanted.get());
        ASSERT_EQ(values.count(), 1);
        EXPECT_EQ(values.at(0).at(0).value<iNodeGroup*>(), wanted.get());

        // An object of another class in the same layer is not listed (the link does not take it)
        // and never becomes the value.
        osg::ref_ptr<mTerrenoGroup> foreign = new mTerrenoGroup;
        foreign->set_name("foreign");
        layer->addObject(foreign.get(), true);
        EXPECT_EQ(selector->getComboBox()->count(), 2);
        EXPECT_EQ(selector->getListView()->getObjectItem(foreign.get()), nullptr);
        selector->setValue(foreign.get());
        EXPECT_EQ(selector->getValue(), nullptr);
        selector.reset();
        manager->freeLayerObjects();
    }
}

} // namespace ferrowui_catalogue_selector_test
