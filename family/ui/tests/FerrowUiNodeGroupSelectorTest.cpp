// The node-group selector through the spectrum selector over a small "mSpettriLayer", driven by
// real events, and the family layers manager made by name.

#include "framework/mainui/SarnetLayersManager.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "family/model/mSpettroGroup.h"
#include "family/model/mTerrenoGroup.h"
#include "family/ui/mKarvoLayersManager.h"
#include "family/ui/mSpettriSelectorWidget.h"
#include "family/ui/tests/FerrowUiTestMetaTypes.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace ferrowui_node_group_selector_test {

// The list the spectrum selector's drop-down is made of.
class mSpettriView : public iLayerListView {
    KESTRUM_DECLARE(mSpettriView, iLayerListView, 1)

public:
    mSpettriView() = default;
};
// The tests never hand this class to the selector, yet expect its list to be an mSpettriView, so
// the selector must be able to make it by its registered name.
KESTRUM_REGISTER(mSpettriView)

namespace {

class SpectrumSelector : public testing::Test {
protected:
    // The manager has to exist before the layer is registered, since that call is static and names
    // no manager. The layer is a plain iNodeLayer under the name "mSpettriLayer", the name the
    // selector reports as its own.
    SpectrumSelector() : manager(new iLayersManager) {
        spectra = iLayersManager::registerNodeLayerClass("iNodeLayer", "mSpettriLayer");
        // QSignalSpy stores signal arguments as QVariant, so the pointer type must be known to the
        // meta-type system before a spy is made.
        qRegisterMetaType<iNodeGroup*>();
        s1 = add(new mSpettroGroup, "Spettro SLV");
        s2 = add(new mSpettroGroup, "Spettro SLD");
    }
    template <class T> T* add(T* object, const std::string& name) {
        // Holds the new object, whose reference count starts at zero, until the layer has taken
        // it.
        osg::ref_ptr<T> held = object;
        held->set_name(name);
        spectra->addObject(held.get(), true);
        return held.get();
    }
    // Opens the drop-down and clicks the row of `object` in it.
    static void pick(mSpettriSelectorWidget& selector, osg::Node* object) {
        QComboBox* combo = selector.getComboBox();
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        // The row has no usable place on the screen until the popup is shown and laid out. A
        // failed ASSERT leaves only this helper; the test goes on and its signal counts then fail.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        QListWidgetItem* item = selector.getListView()->getObjectItem(object);
        ASSERT_NE(item, nullptr);
        const QRect rect = selector.getListView()->visualItemRect(item);
        // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to
        // the list widget.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        // Waits until the popup has closed, for 5 seconds at most, so the caller checks the
        // signals after the pick is finished.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !list->window()->isVisible(); }, 5000));
    }

    std::unique_ptr<iLayersManager> manager;
    iNodeLayer* spectra;
    mSpettroGroup* s1;
    mSpettroGroup* s2;
};

} // namespace

// The running counts tell the two signals apart. Setting s2 gives one valueChanged and no
// activated, and setting it again adds nothing. Picking s1 raises them to two and one, and
// clearing the value gives a third valueChanged while activated stays at one.
TEST_F(SpectrumSelector, SetValueShowsWithoutActivatingAndAPickActivates) {
    mSpettriSelectorWidget selector;
    EXPECT_EQ(selector.getLayerName(), "mSpettriLayer");
    EXPECT_EQ(selector.getItemClass(), "mSpettroBaseGroup");
    ASSERT_NE(dynamic_cast<mSpettriView*>(selector.getListView()), nullptr);
    selector.resize(300, selector.sizeHint().height());
    selector.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&selector));
    QSignalSpy values(&selector, &mNodeGroupSelectorWidget::valueChanged);
    QSignalSpy picks(&selector, &mNodeGroupSelectorWidget::activated);

    selector.setValue(s2);
    EXPECT_EQ(selector.getValue(), s2);
    EXPECT_EQ(selector.getText(), "Spettro SLD");
    ASSERT_EQ(values.count(), 1);
    // The first index is the emission, the second the argument of the signal.
    EXPECT_EQ(values.at(0).at(0).value<iNodeGroup*>(), s2);
    selector.setValue(s2); // no change, no signal
    EXPECT_EQ(values.count(), 1);
    EXPECT_EQ(picks.count(), 0);

    const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(selector.grab().save(folder + "/ferrow_spectrum_selector.png"));

    pick(selector, s1);
    ASSERT_EQ(picks.count(), 1);
    EXPECT_EQ(picks.at(0).at(0).value<iNodeGroup*>(), s1);
    ASSERT_EQ(values.count(), 2);
    EXPECT_EQ(values.at(1).at(0).value<iNodeGroup*>(), s1);
    EXPECT_EQ(selector.getValue(), s1);
    EXPECT_EQ(selector.getText(), "Spettro SLV");

    selector.setValue(nullptr);
    EXPECT_EQ(selector.getValue(), nullptr);
    // Row 0 stands for no choice. Its text may hold blanks, so it is trimmed before the
    // comparison.
    EXPECT_EQ(selector.getComboBox()->currentIndex(), 0);
    EXPECT_EQ(selector.getText().trimmed(), "");
    ASSERT_EQ(values.count(), 3);
    EXPECT_EQ(values.at(2).at(0).value<iNodeGroup*>(), nullptr);
    EXPECT_EQ(picks.count(), 1);
}

TEST_F(SpectrumSelector, AnObjectOfAnotherClassIsNotTakenAndARemovedValueBecomesNone) {
    mTerrenoGroup* soil = add(new mTerrenoGroup, "Sabbia");
    mSpettriSelectorWidget selector;
    selector.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&selector));
    selector.setValue(s1);
    // The spies are made after s1 is set, so that change is not counted and both start from zero.
    QSignalSpy values(&selector, &mNodeGroupSelectorWidget::valueChanged);
    QSignalSpy picks(&selector, &mNodeGroupSelectorWidget::activated);

    // The soil is not offered: the list holds only spectra.
    EXPECT_EQ(selector.getListView()->getObjectItem(soil), nullptr);
    // The three rows are the empty one and the two spectra; the soil in the same layer adds none.
    EXPECT_EQ(selector.getComboBox()->count(), 3);
    EXPECT_EQ(picks.count(), 0);
    EXPECT_EQ(values.count(), 0);
    EXPECT_EQ(selector.getValue(), s1);
    EXPECT_EQ(selector.getText(), "Spettro SLV");
    selector.setValue(soil); // not a spectrum: no choice shown
    EXPECT_EQ(selector.getValue(), nullptr);
    ASSERT_EQ(values.count(), 1);

    selector.setValue(s2);
    ASSERT_EQ(values.count(), 2);
    // Removing the chosen object must reset the selector by itself, with a third signal that
    // carries null. The test does not touch s2 afterwards, as it holds no reference to it.
    spectra->removeObject(s2, true);
    EXPECT_EQ(selector.getValue(), nullptr);
    ASSERT_EQ(values.count(), 3);
    EXPECT_EQ(values.at(2).at(0).value<iNodeGroup*>(), nullptr);
}

TEST(KarvoLayersManager, IsMadeByNameAsTheProcessWideSarnetLayersManager) {
    std::unique_ptr<Kestrum> made(Kestrum::newClass("mKarvoLayersManager"));
    ASSERT_NE(dynamic_cast<mKarvoLayersManager*>(made.get()), nullptr);
    EXPECT_STREQ(made->getParentClassName(), "SarnetLayersManager");
    EXPECT_EQ(made->getClassVersion(), 1);
    EXPECT_TRUE(Kestrum::isClassOf("mKarvoLayersManager", "SarnetLayersManager"));
    // Creating the object is enough to make it the current manager. The cast brings the pointer to
    // a type that can be compared with the one getInstance returns.
    EXPECT_EQ(iLayersManager::getInstance(), dynamic_cast<SarnetLayersManager*>(made.get()));
}

} // namespace ferrowui_node_group_selector_test
