// The soil selector over a small "mTerreniLayer", driven by real key events.

#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "family/model/mTerrenoGroup.h"
#include "family/ui/mTerreniSelectorWidget.h"
#include "family/ui/tests/FerrowUiTestMetaTypes.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The shared header declares only iNodeGroup*, so the second signal's argument type is declared
// here, at global scope and ahead of its first use in a QVariant.
Q_DECLARE_METATYPE(mTerrenoGroup*)

namespace ferrowui_selector_test {

namespace {

class SoilSelector : public testing::Test {
protected:
    // The manager is built in the initialiser list, so it exists before the static call that
    // registers the soil layer and returns it.
    SoilSelector() : manager(new iLayersManager) {
        soils = iLayersManager::registerNodeLayerClass("iNodeLayer", "mTerreniLayer");
        qRegisterMetaType<iNodeGroup*>();
        qRegisterMetaType<mTerrenoGroup*>();
    }
    // The local reference ends with the function, so the returned pointer stays good only while
    // the layer holds the soil. After removeObject() a test must not follow it.
    mTerrenoGroup* addSoil(const std::string& name) {
        osg::ref_ptr<mTerrenoGroup> soil = new mTerrenoGroup;
        soil->set_name(name);
        soils->addObject(soil.get(), true);
        return soil.get();
    }
    static QStringList rows(const mTerreniSelectorWidget& selector) {
        QStringList texts;
        // Row 0 is the empty choice, so the soils start at row 1.
        for (int i = 1; i < selector.getComboBox()->count(); ++i)
            texts << selector.getComboBox()->itemText(i);
        return texts;
    }

    std::unique_ptr<iLayersManager> manager;
    iNodeLayer* soils;
};

} // namespace

TEST_F(SoilSelector, ListsTheLayersSoilsInOrderAndFollowsAdditionsAndRemovals) {
    mTerrenoGroup* sand = addSoil("Sabbia");
    addSoil("Argilla");
    mTerreniSelectorWidget selector;
    EXPECT_EQ(rows(selector), (QStringList{"Sabbia", "Argilla"}));
    EXPECT_EQ(selector.getItemAt(0), nullptr); // the empty choice
    EXPECT_EQ(selector.getItemAt(1), sand);

    // Added after the selector was built, so the new row shows that the list follows the layer by
    // itself. The third soil sits at index 3 because of the empty row 0.
    mTerrenoGroup* silt = addSoil("Limo");
    EXPECT_EQ(rows(selector), (QStringList{"Sabbia", "Argilla", "Limo"}));
    EXPECT_EQ(selector.getItemAt(3), silt);
    soils->removeObject(sand, true);
    EXPECT_EQ(rows(selector), (QStringList{"Argilla", "Limo"}));

    selector.resize(260, selector.sizeHint().height());
    selector.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&selector));
    selector.setValue(silt);
    const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    // Saving a pixmap does not create directories, so the folder has to be there first; mkpath()
    // also succeeds when it already exists.
    QDir().mkpath(folder);
    EXPECT_TRUE(selector.grab().save(folder + "/ferrow_soil_selector.png"));
}

TEST_F(SoilSelector, AUserChoiceEmitsBothSignalsWithTheSameSoilAndSetValueEmitsNothing) {
    mTerrenoGroup* sand = addSoil("Sabbia");
    mTerrenoGroup* clay = addSoil("Argilla");
    mTerreniSelectorWidget selector;
    selector.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&selector));
    // valueChanged is overloaded, and qOverload picks the variant that each spy records.
    QSignalSpy nodes(&selector, qOverload<iNodeGroup*>(&mTerreniSelectorWidget::valueChanged));
    QSignalSpy soilsSpy(&selector, qOverload<mTerrenoGroup*>(&mTerreniSelectorWidget::valueChanged));

    // Going to the sand and back to row 0 really moves the selection, so the zero counts show that
    // setValue() is silent and not merely that nothing changed.
    selector.setValue(sand);
    EXPECT_EQ(selector.getValue(), sand);
    selector.setValue(nullptr);
    EXPECT_EQ(selector.getComboBox()->currentIndex(), 0);
    EXPECT_EQ(nodes.count(), 0);
    EXPECT_EQ(soilsSpy.count(), 0);

    selector.setValue(sand);
    selector.getComboBox()->setFocus();
    // The rows are 0 empty, 1 Sabbia, 2 Argilla. Down moves from 1 to 2, giving one emission of
    // each signal.
    QTest::keyClick(selector.getComboBox(), Qt::Key_Down);
    ASSERT_EQ(nodes.count(), 1);
    ASSERT_EQ(soilsSpy.count(), 1);
    EXPECT_EQ(nodes.at(0).at(0).value<iNodeGroup*>(), static_cast<iNodeGroup*>(clay));
    EXPECT_EQ(soilsSpy.at(0).at(0).value<mTerrenoGroup*>(), clay);

    // Back up to the empty choice: null for none.
    QTest::keyClick(selector.getComboBox(), Qt::Key_Up);
    // The two Up keys move from 2 to 1 and from 1 to 0, one emission each, so with the earlier one
    // there are three and the last, at index 2, carries null.
    QTest::keyClick(selector.getComboBox(), Qt::Key_Up);
    ASSERT_EQ(soilsSpy.count(), 3);
    EXPECT_EQ(soilsSpy.at(2).at(0).value<mTerrenoGroup*>(), nullptr);
    EXPECT_EQ(nodes.at(2).at(0).value<iNodeGroup*>(), nullptr);
}

} // namespace ferrowui_selector_test
