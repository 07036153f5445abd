// The sections' catalogue beyond the pattern: the recalculate button and the sections' grid
// callback registered by the plug-in, the layer's creation override, and the button and the
// disabled computed values in the real property grid.

#include "plugins/tests/PluginHost.h"

#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/gui/widgets/iPropertyEditorItem.h"
#include "framework/scene/document/iKorrinClass.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "family/model/mSectionGroup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QtTest>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A circle that counts its recalculations; "autorecalc" at creation as the test sets it.
class tCountedCircle : public mCircularSectionGroup {
    KORRIN_CLASS(tCountedCircle, mCircularSectionGroup, 1)

public:
    // Reads the flag while the object is being made, so a test sets it before asking the layer for
    // a circle; changing it later leaves existing circles as they are.
    tCountedCircle() { set_autorecalc(autorecalcAtCreation); }
    // The source goes to the base class alone, so a copy starts with an empty "forces".
    tCountedCircle(const tCountedCircle& source, const osg::CopyOp& copyop)
        : mCircularSectionGroup(source, copyop) {}
    // Notes the argument before passing it on, so "forces" holds one entry per call, in call
    // order.
    void recalcProperties(bool force) override {
        forces.push_back(force);
        mCircularSectionGroup::recalcProperties(force);
    }
    std::vector<bool> forces;
    // Static, since addNewInstantiableObject() takes just a class name and leaves no way to hand
    // the constructor a value.
    static inline bool autorecalcAtCreation = true;

protected:
    ~tCountedCircle() override = default;
};

class tLockableLayer : public iNodeLayer {
    KORRIN_CLASS(tLockableLayer, iNodeLayer, 1)

public:
    tLockableLayer() = default;
    tLockableLayer(const tLockableLayer& other, const osg::CopyOp& copyop) : iNodeLayer(other, copyop) {}
    // Keeps no record of the current state: each call goes straight to beginLock() or endLock(),
    // so callers pair true with false.
    void setLocked(bool locked) { locked ? beginLock() : endLock(); }
    void read(iInStream&, int) {}
    void write(iOutStream&) {}
};

// Counts the announced property changes. The has_slots base drops its connections on destruction;
// the tests declare the notes after the grid, so on an early return the notes go first and the
// grid keeps no dead receiver.
struct Notes : sigslot::has_slots<sigslot::multi_threaded_local> {
    int begins = 0;
    void begin(iProperty*) { ++begins; }
};

const double pi = 3.14159265358979323846;

} // namespace

// The tests make both classes by name, which needs them registered before any test runs.
KORRIN_REGISTER(tCountedCircle)
KORRIN_REGISTER(tLockableLayer)

TEST(HelskSections, RegistersTheRecalculateButtonAndTheCallbackOnEverySectionClass) {
    const QStringList item = iPropertyEditor::getPropertyItemsMap().value("mRecalculate");
    // A missing key gives an empty list, and front() on that would be invalid, hence the hard
    // stop.
    ASSERT_FALSE(item.isEmpty());
    EXPECT_EQ(item.front(), "mPropertyEditorItemRecalculate");
    // The whole vector is compared, so a second or repeated callback fails as much as a missing
    // one.
    for (const char* cls : {"mSectionGroup", "mRectangularSectionGroup", "mCircularSectionGroup"})
        EXPECT_EQ(iPropertyEditor::getPropertyEditorCallbacks(cls),
                  (std::vector<std::string>{"mPropertyEditorSectionGroupCb"}))
            << cls;
}

TEST(HelskSections, ANewSectionRecalculatesAtCreationOnlyWithAutorecalc) {
    iNodeLayer* layer = iLayersManager::getLayer("mSectionsLayer");
    ASSERT_NE(layer, nullptr);
    layer->registerInstantiableClass("tCountedCircle");
    for (bool autorecalc : {true, false}) {
        SCOPED_TRACE(autorecalc);
        tCountedCircle::autorecalcAtCreation = autorecalc;
        auto* made = dynamic_cast<tCountedCircle*>(layer->addNewInstantiableObject("tCountedCircle"));
        ASSERT_NE(made, nullptr);
        // With autorecalc the creation makes exactly one call, with force true; without it the
        // list stays empty.
        EXPECT_EQ(made->forces, autorecalc ? std::vector<bool>{true} : std::vector<bool>{});
        // The layer is shared by the tests of this program, so each round takes its circle out
        // again.
        layer->removeObject(made, true);
    }
    tCountedCircle::autorecalcAtCreation = true;
}

TEST(HelskSections, TheComputedValuesAreDisabledWhileAutorecalcIsOn) {
    osg::ref_ptr<mRectangularSectionGroup> section = new mRectangularSectionGroup;
    const iClass* cls = section->getClass();
    for (const char* name : {"area", "ix", "iy", "rx", "ry", "wx", "wy"}) {
        SCOPED_TRACE(name);
        const iProperty* property = cls->getProperty(name, true);
        ASSERT_NE(property, nullptr);
        // Both states are asked of the same object, so the answer has to follow the current flag:
        // 2 while the value is disabled, 0 once it can be edited.
        section->set_autorecalc(true);
        EXPECT_EQ(iPropertyEditor::processPropertyState(cls, property, {section.get()}), 2u);
        section->set_autorecalc(false);
        EXPECT_EQ(iPropertyEditor::processPropertyState(cls, property, {section.get()}), 0u);
    }
    // "base" is an input, not a computed value, so it stays at 0 even with autorecalc on.
    section->set_autorecalc(true);
    EXPECT_EQ(iPropertyEditor::processPropertyState(cls, cls->getProperty("base", true), {section.get()}),
              0u);
}

TEST(HelskSections, RicalcolaRecomputesAStaleCircleAsOneChange) {
    iNodeLayer* layer = iLayersManager::getLayer("mSectionsLayer");
    ASSERT_NE(layer, nullptr);
    auto* circle =
        dynamic_cast<mCircularSectionGroup*>(layer->addNewInstantiableObject("mCircularSectionGroup"));
    ASSERT_NE(circle, nullptr);
    // Leaves the circle as the one selected object, whatever was selected before.
    layer->clearObjectSelection();
    layer->addObjectSelection(circle);
    auto grid = std::make_unique<iPropertyEditor>();
    Notes notes;
    grid->signalBeginObjectsPropertyChanged.connect(&notes, &Notes::begin);
    grid->setViewModel(layer);
    grid->buildOrUpdate(true);
    grid->resize(420, 1000);
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    // The key names mSectionGroup, although the object shown is of the derived circular class.
    auto* button = dynamic_cast<QPushButton*>(grid->findWidgetByProperty("mSectionGroup::recalculate"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Ricalcola");
    QWidget* area = grid->findWidgetByProperty("mSectionGroup::area");
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->isEnabled()); // computed while "autorecalc" is on
    // A new circle has r = 0.3 and is already computed: π · 0.3² = π · 0.09, about 0.2827.
    EXPECT_NEAR(circle->get_area(), pi * 0.09, 1e-12);

    const QString shots = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(shots);
    grid->grab().save(shots + "/section-circular-grid.png");

    // Autorecalc goes off before the radius changes, so the area stays at that of r = 0.3 and the
    // click has something to recompute.
    circle->set_autorecalc(false);
    circle->set_radius(0.4);
    EXPECT_NEAR(circle->get_area(), pi * 0.09, 1e-12); // kept
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_NEAR(circle->get_area(), pi * 0.16, 1e-12); // πr², r = 0.4
    // π · r⁴ / 4 with r⁴ = 0.0256, about 0.0201.
    EXPECT_NEAR(circle->get_ix(), pi * std::pow(0.4, 4) / 4, 1e-12);
    // Several values changed with the click, yet the change was announced once.
    EXPECT_EQ(notes.begins, 1);
    // The grid goes before the object it shows is removed from the layer.
    grid.reset();
    layer->removeObject(circle, true);
}

TEST(HelskSections, RicalcolaWritesNothingOnALockedLayer) {
    auto* layer =
        dynamic_cast<tLockableLayer*>(iLayersManager::registerNodeLayerClass("tLockableLayer", "tLocked"));
    ASSERT_NE(layer, nullptr);
    osg::ref_ptr<mCircularSectionGroup> circle = new mCircularSectionGroup;
    // The same stale state as in the test before: radius 0.4 with values still computed for 0.3.
    circle->set_autorecalc(false);
    circle->set_radius(0.4);
    layer->addObject(circle.get(), true);
    layer->addObjectSelection(circle.get());
    auto grid = std::make_unique<iPropertyEditor>();
    Notes notes;
    grid->signalBeginObjectsPropertyChanged.connect(&notes, &Notes::begin);
    grid->setViewModel(layer);
    grid->buildOrUpdate(true);
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    auto* button = dynamic_cast<QPushButton*>(grid->findWidgetByProperty("mSectionGroup::recalculate"));
    ASSERT_NE(button, nullptr);
    // Locked once the grid is built and the button found, so the click is the one step that meets
    // the lock.
    layer->setLocked(true);
    QTest::mouseClick(button, Qt::LeftButton);
    layer->setLocked(false);
    EXPECT_NEAR(circle->get_area(), pi * 0.09, 1e-12); // still the values of r = 0.3
    // Not even the start of a change was announced, so the refusal comes before the signal.
    EXPECT_EQ(notes.begins, 0);
    grid.reset();
    layer->removeObject(circle.get(), true);
}
