// The transform and mirror panels as real widgets (offscreen): the exchange with the running
// tool, the state file through the control bar, and a tool of another class.
#include "framework/cadsupport/wendal/Wendal.h"
#include "framework/cadsupport/wendal/iTransformIAControlBarItem.h"
#include "framework/gui/shell/iApplication.h"
#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iSettings.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "framework/scene/interaction/iRotateScaleMirrorIA.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// An interactor that is neither a transform nor a mirror tool, so the casts in transformTool and
// mirrorTool give null while it is current.
class tPlainTool : public iInteractor {
    KESTRUM_DECLARE(tPlainTool, iInteractor, 1)
public:
    tPlainTool() { setNumSteps(1); }
};

KESTRUM_REGISTER(tPlainTool)

class WendalPanels : public ::testing::Test {
protected:
    WendalPanels() {
        Wendal_init();
        layers = std::make_unique<iLayersManager>();
        iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer");
        manager = std::make_unique<iInteractorManager>();
        manager->setLayersManager(layers.get());
    }
    // The bar goes first, so the tools popped below no longer report to it. The manager goes
    // before the layers, because it was given a plain pointer to them.
    ~WendalPanels() override {
        bar.reset();
        while (manager->getCount() > 0) {
            manager->getCurrentInteractor()->setPersistent(false);
            manager->popInteractor();
        }
        manager.reset();
        layers->freeLayerObjects();
        layers.reset();
        // Delivers the pending deleteLater requests now, so that no object of this test lives on
        // into the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Comes last, so that state files written by the steps above go too and the next test
        // starts without saved values.
        QDir(iApplication::getSettingsDirPath()).removeRecursively();
    }
    // The caller gets a plain pointer for looking at the tool and must not use it after the tool
    // has been popped.
    template <class Tool> Tool* push() {
        auto* tool = new Tool;
        EXPECT_TRUE(manager->pushInteractor(tool, false));
        return tool;
    }
    void pop() {
        manager->getCurrentInteractor()->setPersistent(false);
        manager->popInteractor();
    }

    // Declared in the order of dependence: members are destroyed in reverse, which gives the same
    // bar, manager, layers order as the destructor.
    std::unique_ptr<iLayersManager> layers;
    std::unique_ptr<iInteractorManager> manager;
    std::unique_ptr<iControlBarManager> bar;
};

// The panel's own row: a container laid out with margin 1 and spacing 4.
bool inOwnRow(QWidget* w) {
    // A widget without a parent, or one whose parent has no horizontal layout, gives null here and
    // so counts as not being in the row.
    auto* row = w->parentWidget() ? qobject_cast<QHBoxLayout*>(w->parentWidget()->layout()) : nullptr;
    return row && row->spacing() == 4 && row->contentsMargins() == QMargins(1, 1, 1, 1);
}

// Picks an entry as a user would, with keys in the open list, so that the combo box emits its own
// signals. The list opens on the current entry, and with two entries one key is enough: Down goes
// from "X" to "Y", Up goes back. Return takes the entry.
void chooseAxis(QComboBox* combo, const QString& text) {
    combo->showPopup();
    QTest::keyClick(combo->view(), text == "Y" ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(combo->view(), Qt::Key_Return);
}

} // namespace

TEST_F(WendalPanels, CopiaFollowsTheTransformToolBothWays) {
    auto* tool = push<iRotateIA>();
    // Set before the panel exists, so the checked box below can only come from the constructor
    // reading the tool.
    tool->set_makecopy(true);
    auto panel = std::make_unique<iTransformIAControlBarItem>();
    panel->show();
    QCheckBox* copy = panel->copyCheckBox();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(inOwnRow(copy));
    EXPECT_EQ(copy->text(), "Copia");
    EXPECT_TRUE(copy->isChecked());
    // The click turns the box from checked to unchecked, and makecopyChanged must carry that false
    // into the tool.
    QTest::mouseClick(copy, Qt::LeftButton);
    EXPECT_FALSE(tool->get_makecopy());
    // A change on the tool, as the property grid or Ctrl at the first point makes it.
    tool->set_makecopy(true);
    EXPECT_TRUE(copy->isChecked());
    tool->set_makecopy(false);
    EXPECT_FALSE(copy->isChecked());
}

TEST_F(WendalPanels, TheMirrorAxisFollowsTheToolAndIsKeptInTheStateFile) {
    // A refused pairing is accepted as long as the panel class itself is known to the registry;
    // the cast of the current control item below then shows whether the bar really makes this
    // panel.
    ASSERT_TRUE(iControlBarManager::registerInteractorItemClass("iMirrorIA", "iMirrorIAControlBarItem") ||
                Kestrum::findClass("iMirrorIAControlBarItem"));
    bar = std::make_unique<iControlBarManager>();
    // Both connections must stand before the first push: the start signal makes the bar create the
    // panel, and the finish signal leads to the state file being written.
    manager->sigInteractorStarted.connect(bar.get(), &iControlBarManager::interactorStarted);
    manager->sigInteractorFinished.connect(bar.get(), &iControlBarManager::interactorFinished);
    {
        auto* tool = push<iMirrorIA>();
        auto* panel = dynamic_cast<iMirrorIAControlBarItem*>(bar->getCurrentControlItem());
        ASSERT_NE(panel, nullptr);
        QComboBox* axis = panel->axisComboBox();
        ASSERT_EQ(axis->count(), 2);
        EXPECT_EQ(axis->itemText(0), "X");
        EXPECT_EQ(axis->itemText(1), "Y");
        EXPECT_TRUE(inOwnRow(axis));
        QStringList labels;
        // The search covers the whole panel, including labels outside the panel's own rows, so
        // only those in such a row are compared.
        for (QLabel* label : panel->findChildren<QLabel*>())
            if (inOwnRow(label))
                labels << label->text();
        EXPECT_EQ(labels, QStringList{"Asse"});
        EXPECT_TRUE(inOwnRow(panel->copyCheckBox()));
        EXPECT_EQ(axis->currentIndex(), 0);

        bar->show();
        chooseAxis(axis, "Y");
        EXPECT_EQ(tool->get_axis(), 1);
        tool->set_axis(0);
        EXPECT_EQ(axis->currentText(), "X");
        // An axis the box has no entry for leaves the box empty, and the empty box is no choice.
        tool->set_axis(5);
        EXPECT_EQ(axis->currentIndex(), -1);
        EXPECT_EQ(tool->get_axis(), 5);
        // From the empty box back to a valid entry. Axis 1 is also the value that the state file
        // must hold later.
        tool->set_axis(1);
        EXPECT_EQ(axis->currentText(), "Y");
        QTest::mouseClick(panel->copyCheckBox(), Qt::LeftButton);
        EXPECT_TRUE(tool->get_makecopy());

        const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
        QDir().mkpath(folder);
        // Sized to its contents first, so that the saved picture shows the whole panel at its
        // natural size.
        panel->adjustSize();
        EXPECT_TRUE(panel->grab().save(folder + "/wendal-mirror-panel.png"));
        // Popping ends the tool, and the state file checked below depends on it. The block closes
        // here because its tool and panel pointers must not be used afterwards.
        pop();
    }
    // The file name joins the panel class and the tool class with an underscore, so the state
    // belongs to that pair.
    const QString path = iApplication::getSettingsDirPath() + "/" +
                         iSettings::fileNameFor("iMirrorIAControlBarItem_iMirrorIA");
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
    // The file is read by a separate XML parser and not through iSettings, which would hide an
    // error made alike in writing and reading. The values must be attributes of the root element;
    // a missing one would print as None.
    QProcess python;
    python.start("/usr/bin/python3", {"-c",
                                      "import sys, xml.etree.ElementTree as E\n"
                                      "r = E.parse(sys.argv[1]).getroot()\n"
                                      "print(r.get('axis'), r.get('makecopy'))",
                                      path});
    ASSERT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed().toStdString(), "1 true")
        << python.readAllStandardError().toStdString();

    // The next run starts with the saved choice, shown in the panel.
    auto* again = push<iMirrorIA>();
    // The first tool began with axis 0 and no copying, so 1 and true here come from the file and
    // not from a new tool's defaults.
    EXPECT_EQ(again->get_axis(), 1);
    EXPECT_TRUE(again->get_makecopy());
    auto* panel = dynamic_cast<iMirrorIAControlBarItem*>(bar->getCurrentControlItem());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->axisComboBox()->currentText(), "Y");
    EXPECT_TRUE(panel->copyCheckBox()->isChecked());
}

// Made by class name for a tool that is no transform tool: the controls are there and change
// nothing, and the state file is neither read nor written.
TEST_F(WendalPanels, ForAnotherToolThePanelsChangeNothing) {
    push<tPlainTool>();
    for (const char* name : {"iTransformIAControlBarItem", "iMirrorIAControlBarItem"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<Kestrum> made(Kestrum::newClass(name));
        // Cast to the transform panel for both names, since the mirror panel derives from it; the
        // mirror's own checks follow in the inner cast.
        auto* panel = dynamic_cast<iTransformIAControlBarItem*>(made.get());
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->copyCheckBox()->isChecked());
        panel->show();
        // The box still toggles, because Qt keeps its state; makecopyChanged finds no transform
        // tool and drops the value.
        QTest::mouseClick(panel->copyCheckBox(), Qt::LeftButton);
        EXPECT_TRUE(panel->copyCheckBox()->isChecked());
        if (auto* mirror = dynamic_cast<iMirrorIAControlBarItem*>(panel)) {
            EXPECT_EQ(mirror->axisComboBox()->count(), 2);
            chooseAxis(mirror->axisComboBox(), "Y");
            EXPECT_EQ(mirror->axisComboBox()->currentIndex(), 1);
        }
        // The stored values are the opposite of what the controls show (checked, and index 1 for
        // the mirror), so a loadState that applied them would uncheck the box.
        iSettings state("wendal_none", iSettings::iOpenWrite);
        state.write("makecopy", false);
        state.write("axis", 0);
        panel->loadState(state);
        EXPECT_TRUE(panel->copyCheckBox()->isChecked());
        iSettings written("wendal_written", iSettings::iOpenWrite);
        panel->saveState(written);
        // An invalid value means the key was not written at all, which a stored false or 0 would
        // not give.
        EXPECT_FALSE(written.read("makecopy").isValid());
        EXPECT_FALSE(written.read("axis").isValid());
    }
}
