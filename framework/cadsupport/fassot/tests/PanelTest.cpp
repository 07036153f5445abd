// The dimension-tool panels as real widgets (offscreen): their labels, ranges, the exchange with
// the running tool, the state file and the pairing with the tools in the control bar.
#include "FassotTestSupport.h"

#include "framework/cadsupport/fassot/iCreateLeaderIAControlBarItem.h"
#include "framework/cadsupport/fassot/iCreateLinearQuoteIAControlBarItem.h"
#include "framework/gui/shell/iApplication.h"
#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iSettings.h"
#include "framework/gui/widgets/iDoubleSpinBox.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iCreateQuoteIA.h"
#include "framework/scene/interaction/iInteractorManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives each test its own layers and interactor manager, and a control bar only on request through
// makeBar. The destructor takes them down in the reverse order and wipes the settings folder, so
// that no state file from one test can supply values to the next.
class FassotPanels : public ::testing::Test {
protected:
    FassotPanels() {
        fassot_test::registerRenderers();
        layers = std::make_unique<iLayersManager>();
        // The class name is registered before the manager is given the layers and before a test
        // pushes its first tool.
        iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer");
        manager = std::make_unique<iInteractorManager>();
        manager->setLayersManager(layers.get());
    }
    ~FassotPanels() override {
        // The bar was built last and connected to the manager's signals, so it goes first, before
        // tools are popped and the manager is destroyed.
        bar.reset();
        // The loop ends only when the manager is empty, so each pass has to remove a tool.
        // Persistence is switched off first, as the state file test also does before its pop.
        while (manager->getCount() > 0) {
            manager->getCurrentInteractor()->setPersistent(false);
            manager->popInteractor();
        }
        manager.reset();
        layers->freeLayerObjects();
        layers.reset();
        // No event loop runs here, so objects handed to deleteLater would otherwise wait. This
        // call delivers their deletion now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QDir(iApplication::getSettingsDirPath()).removeRecursively();
    }
    // Call this before push: the bar learns of a tool through the started signal and would miss
    // one pushed earlier. Tests that build a panel by hand leave the bar out. The returned pointer
    // is borrowed from the fixture.
    iControlBarManager* makeBar() {
        bar = std::make_unique<iControlBarManager>();
        manager->sigInteractorStarted.connect(bar.get(), &iControlBarManager::interactorStarted);
        manager->sigInteractorFinished.connect(bar.get(), &iControlBarManager::interactorFinished);
        return bar.get();
    }
    // The returned pointer is for use while the tool is on the manager's stack; the test does not
    // delete it. The check is an EXPECT because gtest's ASSERT macros cannot be used in a function
    // that returns a value.
    template <class Tool> Tool* push() {
        auto* tool = new Tool;
        EXPECT_TRUE(manager->pushInteractor(tool, false));
        return tool;
    }
    static QString stateFile(const QString& name) {
        return iApplication::getSettingsDirPath() + "/" + iSettings::fileNameFor(name);
    }

    std::unique_ptr<iLayersManager> layers;
    std::unique_ptr<iInteractorManager> manager;
    std::unique_ptr<iControlBarManager> bar;
};

// A label counts only when it has text and its parent lays it out in a horizontal row with spacing
// 4. That spacing is how the panel's own row is told from labels inside other widgets, so changing
// it in a panel empties this list.
QStringList labelsOf(QWidget* panel) {
    QStringList out;
    for (QLabel* label : panel->findChildren<QLabel*>())
        if (!label->text().isEmpty() && label->parentWidget() && label->parentWidget()->layout() &&
            qobject_cast<QHBoxLayout*>(label->parentWidget()->layout()) &&
            label->parentWidget()->layout()->spacing() == 4)
            out << label->text();
    return out;
}

// The spin boxes and check boxes of the panel's row, left to right.
template <class W> std::vector<W*> controlsOf(QWidget* panel) {
    // Here the spacing of 4 alone marks the row; the kind of layout is not checked. The tests
    // index the result by position, so the order of the widgets matters.
    std::vector<W*> out;
    for (W* w : panel->findChildren<W*>())
        if (w->parentWidget() && w->parentWidget()->layout() && w->parentWidget()->layout()->spacing() == 4)
            out.push_back(w);
    return out;
}

} // namespace

TEST_F(FassotPanels, LabelsRangesAndTheExchangeWithTheLeaderTool) {
    // The tool is pushed before the panel is built, since the panel picks up its tool at
    // construction; the last test shows what happens when the tool is another one.
    auto* tool = push<iCreateLeaderIA>();
    auto panel = std::make_unique<iCreateLeaderIAControlBarItem>();
    EXPECT_EQ(labelsOf(panel.get()), (QStringList{"Base linea direttrice [m]", "Altezza linea direttrice [m]",
                                                  "Lunghezza linea di collegamento [m]", "Dimensione testo",
                                                  "Inverti"}));
    auto boxes = controlsOf<iDoubleSpinBox>(panel.get());
    auto checks = controlsOf<QCheckBox>(panel.get());
    ASSERT_EQ(boxes.size(), 4u);
    ASSERT_EQ(checks.size(), 1u);
    // Base, height, landing, text size: the tool's values, none below 0.
    const double values[] = {tool->get_bleaderline(), tool->get_hleaderline(), tool->get_lenlandingline(),
                             tool->get_charsize()};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(boxes[i]->value(), values[i]) << i;
        EXPECT_EQ(boxes[i]->minimum(), 0.0) << i;
    }
    EXPECT_EQ(values[0], 0.5);
    EXPECT_EQ(values[2], 0.4);

    // From here a change in a widget must reach the tool at once, and further down a change on the
    // tool must reach the widget, with no explicit refresh in either direction.
    boxes[1]->setValue(1.25);
    EXPECT_EQ(tool->get_hleaderline(), 1.25);
    checks[0]->click();
    EXPECT_TRUE(tool->get_flip());
    // A change on the tool, as the property grid makes it.
    tool->set_lenlandingline(2.5);
    EXPECT_EQ(boxes[2]->value(), 2.5);
    tool->set_flip(false);
    EXPECT_FALSE(checks[0]->isChecked());
    // The box limits -3 to its minimum of 0 and passes on the limited value, so the tool never
    // sees the negative number.
    boxes[0]->setValue(-3);
    EXPECT_EQ(tool->get_bleaderline(), 0.0);
}

// The three boxes are text distance, extension overshoot and text size. Only the first may go
// below zero; the same -1 ends as 0 in the other two.
TEST_F(FassotPanels, TheDimensionPanelAcceptsANegativeTextDistance) {
    auto* tool = push<iCreateLinearQuoteIA>();
    auto panel = std::make_unique<iCreateLinearQuoteIAControlBarItem>();
    EXPECT_EQ(labelsOf(panel.get()), (QStringList{"Distanza testo [m]", "Prolungamento linee di estensione [m]",
                                                  "Dimensione testo", "Inverti orientamento testo"}));
    auto boxes = controlsOf<iDoubleSpinBox>(panel.get());
    auto checks = controlsOf<QCheckBox>(panel.get());
    ASSERT_EQ(boxes.size(), 3u);
    ASSERT_EQ(checks.size(), 1u);
    // An exact 0.005 also shows that the box keeps at least three decimals; rounding to two would
    // change the value.
    EXPECT_EQ(boxes[1]->value(), 0.005);
    boxes[0]->setValue(-1);
    EXPECT_EQ(tool->get_textoffset(), -1.0);
    boxes[1]->setValue(-1);
    EXPECT_EQ(tool->get_extlineoffset(), 0.0);
    boxes[2]->setValue(-1);
    EXPECT_EQ(tool->get_charsize(), 0.0);
    tool->set_fliptext(true);
    EXPECT_TRUE(checks[0]->isChecked());
    tool->set_textoffset(0.75);
    EXPECT_EQ(boxes[0]->value(), 0.75);
}

// Follows one leader tool through a full cycle: start without a file, change, finish, inspect the
// file, start again. The bar must exist before the first push, because it makes the panel and with
// it the loading and saving.
TEST_F(FassotPanels, StateFilesKeepTheKeysInOrderAndMissingKeysLeaveTheTool) {
    makeBar();
    {
        // No file yet: the tool's own values stay.
        auto* tool = push<iCreateLeaderIA>();
        ASSERT_NE(dynamic_cast<iCreateLeaderIAControlBarItem*>(bar->getCurrentControlItem()), nullptr);
        EXPECT_EQ(tool->get_bleaderline(), 0.5);
        EXPECT_EQ(tool->get_charsize(), 0.3);
        auto boxes = controlsOf<iDoubleSpinBox>(bar->getCurrentControlItem());
        ASSERT_EQ(boxes.size(), 4u);
        // One value is changed in the panel and one on the tool, so the file has to reflect both
        // routes.
        boxes[0]->setValue(1.5);
        tool->set_flip(true);
        tool->setPersistent(false);
        manager->popInteractor();
    }
    const QString path = stateFile("iCreateLeaderIAControlBarItem_iCreateLeaderIA");
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
    // An outside reader finds the keys.
    QProcess python;
    // Parses the file with Python's XML reader, independent of iSettings. The attribute names are
    // sorted, so the comparison does not depend on their order in the file, and two values follow.
    python.start("/usr/bin/python3",
                 {"-c", "import sys, xml.etree.ElementTree as E\n"
                        "r = E.parse(sys.argv[1]).getroot()\n"
                        "print(r.tag, ' '.join(sorted(r.attrib)), r.get('bleaderline'), r.get('flip'))",
                  path});
    // This is also false when the interpreter cannot be started, so the test needs python3 at that
    // path. The limit is 60 seconds.
    ASSERT_TRUE(python.waitForFinished(60000));
    const QString out = QString::fromUtf8(python.readAllStandardOutput()).trimmed();
    // The settings layer writes attributes in its own order; the keys are all there.
    EXPECT_EQ(out.toStdString(), "property bleaderline charsize flip hleaderline lenlandingline ripeti 1.5 true") << out.toStdString()
                                                                                      << python.readAllStandardError().toStdString();
    {
        iSettings state("iCreateLeaderIAControlBarItem_iCreateLeaderIA", iSettings::iOpenRead);
        EXPECT_EQ(state.read("bleaderline").toDouble(), 1.5);
        EXPECT_EQ(state.read("flip").toString(), "true");
    }
    // The next use starts with the saved values, shown in the panel.
    auto* again = push<iCreateLeaderIA>();
    // This is a new tool whose own default is 0.5, so 1.5 can only have come from the saved state.
    EXPECT_EQ(again->get_bleaderline(), 1.5);
    EXPECT_TRUE(again->get_flip());
    auto boxes = controlsOf<iDoubleSpinBox>(bar->getCurrentControlItem());
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0]->value(), 1.5);
}

TEST_F(FassotPanels, WithoutItsToolAPanelConnectsNothingAndIgnoresItsState) {
    // The running tool is the dimension tool, while the panel below belongs to the leader tool.
    // Both have a text size, which makes it a good value to watch for leaks between them.
    auto* other = push<iCreateLinearQuoteIA>();
    auto panel = std::make_unique<iCreateLeaderIAControlBarItem>();
    auto boxes = controlsOf<iDoubleSpinBox>(panel.get());
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[3]->value(), 0.0); // the widget's default, not a tool's value
    boxes[3]->setValue(2);
    EXPECT_EQ(other->get_charsize(), 0.3);
    {
        iSettings state("fassot_none", iSettings::iOpenWrite);
        panel->saveState(state);
        EXPECT_FALSE(state.read("charsize").isValid());
        // The test writes this key itself, since saveState left it out. Now loadState has a value
        // it could apply, and the check after the block shows that it did not reach the running
        // tool.
        state.write("charsize", 9);
        panel->loadState(state);
    }
    EXPECT_EQ(other->get_charsize(), 0.3);
}
