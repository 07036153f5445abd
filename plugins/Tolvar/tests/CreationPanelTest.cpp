// The option panel of the pile-wall creation tool under the real control bar and interactor
// manager (offscreen), driven by key events: layout and defaults, the length and depth rules, the
// state file both ways (checked with xmllint), and the panel's edits reaching the preview wall.

#include "plugins/Tolvar/TolvarTables.h"
#include "plugins/Tolvar/pCreatePileSheetPilingIA.h"
#include "plugins/Tolvar/pCreatePileSheetPilingIACBItem.h"
#include "plugins/Tolvar/pPileSheetPilingGroup.h"

#include "framework/gui/shell/iApplication.h"
#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iSettings.h"
#include "framework/gui/widgets/iDoubleSpinBox.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "family/model/mCriterionGroup.h"
#include "family/model/mMaterialGroup.h"
#include "family/model/mSectionGroup.h"
#include "family/model/mTerrenoGroup.h"
#include "family/model/tests/FerrowTestSupport.h"
#include "family/ui/mCatalogueSelectorWidgets.h"
#include "translation/Lingwe.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <map>
#include <memory>

// Makes the pointer type known to Qt's meta-type system, for the registration in the fixture and
// the slot call by name further down. The macro specialises a Qt template, so it has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(iNodeGroup*)

using namespace ferrow_test;

namespace {

// Both the tests and the panel reach the same state file through this name. If it differed from
// the panel's own, stored values would never arrive and saved ones would not be found.
const char* const StateName = "pCreatePileSheetPilingIACBItem_pCreatePileSheetPilingIA";

// Counts how often a signal carrying an object and a double is raised. The base class is what lets
// sigslot connect to it.
struct Spy : public sigslot::has_slots<sigslot::multi_threaded_local> {
    int count = 0;
    void slot(Kestrum*, double) { ++count; }
};

// Renders the widget into a picture under the build folder named by the environment variable,
// creating the folder when needed. A picture that cannot be written fails the test without
// stopping it.
void saveShot(QWidget* widget, const QString& name) {
    const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(widget->grab().save(folder + "/" + name));
}

// The value of one key of a state file, as an outside XML parser reads it.
QString xpathValue(const QString& file, const QString& key) {
    // XPath's string() gives an empty text for an absent attribute and xmllint still exits with 0.
    // A missing key therefore passes here, and the caller has to notice it when converting the
    // text to a number.
    QProcess xmllint;
    xmllint.start("xmllint", {"--xpath", "string(/property/@" + key + ")", file});
    EXPECT_TRUE(xmllint.waitForFinished(30000));
    EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString();
    return QString::fromUtf8(xmllint.readAllStandardOutput()).trimmed();
}

// Connects a real interactor manager to a real control bar over the test document. push() starts
// the tool and fetches the panel the bar made for it, and finish() ends both; tool and item are
// usable between the two calls.
class CreationPanel : public Document {
protected:
    CreationPanel() {
        // The registrations are global to the process while a fixture is built for each test, so a
        // static initialiser makes them once.
        static const bool registered = [] {
            iControlBarManager::registerInteractorItemClass(tolvar::ToolClass, tolvar::ToolPanel);
            Kestrum::setClassAlias(tolvar::ToolClass, iTranslate(tolvar::ToolAlias));
            qRegisterMetaType<iNodeGroup*>();
            return true;
        }();
        (void)registered;
        // The state file lives in the settings folder under HOME, one HOME per test.
        previousHome = qgetenv("HOME");
        // HOME has to change before the first use of statePath(), because the settings folder is
        // derived from it.
        qputenv("HOME", QFile::encodeName(home.path()));
        QFile::remove(statePath());
        sections = layer("mSectionsLayer");
        geometricsLayer = dynamic_cast<iGeometricsLayer*>(geometrics);
        tools = std::make_unique<iInteractorManager>();
        tools->setLayersManager(manager.get());
        bar = std::make_unique<iControlBarManager>();
        // The bar learns about tools through these signals alone, so they are connected before
        // anything is pushed; otherwise push() would find no panel.
        tools->sigInteractorStarted.connect(bar.get(), &iControlBarManager::interactorStarted);
        tools->sigInteractorFinished.connect(bar.get(), &iControlBarManager::interactorFinished);
        bar->resize(1600, 90);
    }
    ~CreationPanel() override {
        // The bar goes first, so ending the remaining tools no longer involves it. The loop is
        // needed because some tests return without finish() and leave their tool running.
        bar.reset();
        while (tools->getCount() > 0)
            tools->popInteractor();
        tools.reset();
        // The panels the bar let go of, while the layers their choosers list are still there.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Comes after the panels are gone, since their choosers still refer to the objects
        // released here.
        manager->freeLayerObjects();
        QFile::remove(statePath());
        qputenv("HOME", previousHome);
    }

    static QString statePath() {
        return iApplication::getSettingsDirPath() + "/" + iSettings::fileNameFor(StateName);
    }
    static void writeState(const std::map<QString, QVariant>& values) {
        iSettings settings(StateName, iSettings::iOpenWrite);
        for (const auto& [key, value] : values)
            settings.write(key, value);
    }
    pCreatePileSheetPilingIA* push() {
        // Pushing raises the started signal, and the bar answers it by building the panel, so the
        // current item can be read right after. The checks are not fatal because Google Test's
        // ASSERT macros cannot be used in a function that returns a value.
        tool = new pCreatePileSheetPilingIA;
        EXPECT_TRUE(tools->pushInteractor(tool, false));
        item = dynamic_cast<pCreatePileSheetPilingIACBItem*>(bar->getCurrentControlItem());
        EXPECT_NE(item, nullptr);
        return tool;
    }
    void show() {
        bar->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    }
    void finish(bool accept) {
        if (accept)
            tools->closeCurrentInteractor();
        else
            tools->cancelCurrentInteractor();
        // Closing or cancelling is completed by a pass of the manager's loop. The deferred
        // deletions are then sent explicitly, since no Qt event loop is running to deliver them,
        // and both pointers are cleared because their objects may be gone.
        tools->loop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        tool = nullptr;
        item = nullptr;
    }
    // Types a value into a spin box as the user does: select all, the text, Enter.
    static void type(QAbstractSpinBox* box, const QString& text) {
        // With the old text selected the typed keys replace it; otherwise they would be inserted
        // into the present value.
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        // Enter commits the text at once, so the edit has reached the panel's slots when this
        // function returns.
        QTest::keyClick(box, Qt::Key_Return);
    }

    QTemporaryDir home;
    QByteArray previousHome;
    iNodeLayer* sections = nullptr;
    iGeometricsLayer* geometricsLayer = nullptr;
    std::unique_ptr<iInteractorManager> tools;
    std::unique_ptr<iControlBarManager> bar;
    // Borrowed pointers, null outside a push() and finish() pair.
    pCreatePileSheetPilingIA* tool = nullptr;
    pCreatePileSheetPilingIACBItem* item = nullptr;
};

} // namespace

// The expected numbers are the tool's and not the widgets' own: a panel without a tool shows 1
// pile and zero lengths, as the last test confirms.
TEST_F(CreationPanel, WithoutAStateFileItShowsTheToolsDefaultsOnTwoRows) {
    push();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->titleBar()->title(), "Crea una paratia di pali");
    EXPECT_EQ(item->numberField()->value(), 10);
    EXPECT_EQ(item->lengthField()->value(), 10.0);
    EXPECT_EQ(item->distanceField()->value(), 0.8);
    EXPECT_EQ(item->depthField()->value(), 3.0);
    EXPECT_EQ(item->beamWidthField()->value(), 0.7);
    EXPECT_EQ(item->beamHeightField()->value(), 0.7);
    EXPECT_EQ(item->sectionSelector()->getValue(), nullptr);
    EXPECT_EQ(item->criterionSelector()->getValue(), nullptr);
    EXPECT_EQ(item->materialSelector()->getValue(), nullptr);
    EXPECT_EQ(item->drawingSelector()->getValue(), nullptr);
    EXPECT_EQ(item->numberField()->minimum(), 1);
    EXPECT_EQ(item->numberField()->maximum(), 99);
    EXPECT_EQ(item->lengthField()->minimum(), 0.0);
    // "Ok" is available although all four choosers are still empty.
    EXPECT_TRUE(item->acceptAction()->isEnabled());

    auto* grid = item->findChild<QGridLayout*>();
    ASSERT_NE(grid, nullptr);
    // The column is the label's; the field is expected in the next one, so a row holds five pairs
    // in columns 0 to 9.
    struct Cell {
        int row, column;
        const char* label;
        QWidget* field;
    };
    const Cell cells[] = {
        {0, 0, "Sezione pali", item->sectionSelector()},
        {0, 2, "Materiale", item->materialSelector()},
        {0, 4, "Numero pali", item->numberField()},
        {0, 6, "Interasse pali [m]", item->distanceField()},
        {0, 8, "Base trave di coronamento [m]", item->beamWidthField()},
        {1, 0, "Criterio", item->criterionSelector()},
        {1, 2, "Parametri disegno", item->drawingSelector()},
        {1, 4, "Lunghezza pali [m]", item->lengthField()},
        {1, 6, "Quota di fondo scavo [m]", item->depthField()},
        {1, 8, "Altezza trave di coronamento [m]", item->beamHeightField()},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.label);
        // An empty grid position gives null, so both items are checked before their widgets are
        // read.
        QLayoutItem* label = grid->itemAtPosition(c.row, c.column);
        QLayoutItem* field = grid->itemAtPosition(c.row, c.column + 1);
        ASSERT_TRUE(label && field);
        auto* text = qobject_cast<QLabel*>(label->widget());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), c.label);
        EXPECT_EQ(field->widget(), c.field);
    }
    show();
    saveShot(bar.get(), "tolvar-creation-panel.png");
}

TEST_F(CreationPanel, TheDepthStaysWithinThePileLength) {
    struct Case {
        const char* what;
        // A function and not a pointer, because the table is built before push() has created the
        // panel whose field it names.
        std::function<iDoubleSpinBox*()> field;
        const char* text;
        double length, depth;
    };
    // Each case starts from length 10 and depth 3. A depth of 12 is cut to the length, 10. A
    // length of 2 is raised to the depth, 3. A depth equal to the length is left alone.
    const Case cases[] = {
        {"a depth of 12 below 10 m piles", [this] { return item->depthField(); }, "12", 10.0, 10.0},
        {"piles of 2 m above a 3 m excavation", [this] { return item->lengthField(); }, "2", 3.0, 3.0},
        {"equal values pass", [this] { return item->depthField(); }, "10", 10.0, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(statePath());
        push();
        show();
        type(c.field(), c.text);
        EXPECT_EQ(item->lengthField()->value(), c.length);
        EXPECT_EQ(item->depthField()->value(), c.depth);
        EXPECT_EQ(tool->get_pileslength(), c.length);
        EXPECT_EQ(tool->get_depth(), c.depth);
        // The corrected depth must reach the preview as well, not the value that was typed.
        EXPECT_EQ(tool->getPreviewWall()->get_depth(), c.depth);
        finish(false);
    }
}

TEST_F(CreationPanel, StoredValuesComeBackThroughTheFieldsAndTheirLimits) {
    mCriterionGroup* criterion = add<mCriterionGroup>(criteria, "NTC");
    mMaterialGroup* concrete = add<mMaterialGroup>(materials, "C25/30");
    osg::ref_ptr<mRectangularSectionGroup> section = new mRectangularSectionGroup;
    section->set_base(0.6);
    section->set_height(0.6);
    sections->addObject(section.get(), true);
    // This id serves twice: as a good material link, and as a wrong one where a section or a
    // drawing set is expected.
    const int concreteId = concrete->getUniqueId();
    struct Case {
        const char* what;
        std::map<QString, QVariant> stored;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"the length is restored before the depth",
         {{"pileslength", 2.5}, {"depth", 2.0}},
         [this] {
             // The order shows in this number. The length 2.5 arrives while the depth is still the
             // default 3, so it is raised to 3.0; the depth of 2.0 then fits. Restoring the depth
             // first would have left 2.5.
             EXPECT_EQ(tool->get_pileslength(), 3.0);
             EXPECT_EQ(item->lengthField()->value(), 3.0);
             EXPECT_EQ(tool->get_depth(), 2.0);
         }},
        {"more piles than the field holds",
         {{"numpiles", 150}},
         [this] {
             // The stored value passes through the spin box, whose maximum is 99, and the tool
             // receives what the box kept. The negative sizes of the next case end at 0 in the
             // same way.
             EXPECT_EQ(tool->get_numpiles(), 99);
             EXPECT_EQ(tool->getPreviewWall()->get_numpiles(), 99);
         }},
        {"negative sizes",
         {{"pilesdistance", -1.0}, {"baseTrave", -0.5}, {"altezzaTrave", -0.2}},
         [this] {
             EXPECT_EQ(tool->get_pilesdistance(), 0.0);
             EXPECT_EQ(tool->get_baseTrave(), 0.0);
             EXPECT_EQ(tool->get_altezzaTrave(), 0.0);
         }},
        {"links by unique id",
         {{"criterion", criterion->getUniqueId()},
          {"material", concreteId},
          {"pilesection", section->getUniqueId()},
          {"paramDis", concreteId}},
         [&] {
             EXPECT_EQ(tool->get_criterion().get(), criterion);
             EXPECT_EQ(tool->get_material().get(), concrete);
             EXPECT_EQ(item->materialSelector()->getValue(), concrete);
             EXPECT_EQ(tool->get_pilesection().get(), section.get());
             EXPECT_EQ(tool->getPreviewWall()->get_pilesection().get(), section.get());
             EXPECT_EQ(tool->get_paramDis().get(), nullptr); // a material is no drawing set
         }},
        {"a section id of another layer's object leaves no section",
         {{"pilesection", concreteId}, {"criterion", -1}},
         [this] {
             // The id exists but belongs to a material, so the link stays empty and does not take
             // an object of the wrong class.
             EXPECT_EQ(tool->get_pilesection().get(), nullptr);
             EXPECT_EQ(tool->get_criterion().get(), nullptr);
             EXPECT_EQ(tool->get_numpiles(), 10); // a missing key keeps the value
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(statePath());
        // The file has to be there before push(), because the panel reads it while the tool
        // starts.
        writeState(c.stored);
        push();
        c.check();
        finish(false);
    }

    // A stored -1 empties a link the tool holds, and the chooser follows.
    QFile::remove(statePath());
    // During push() the link is already empty, so reading -1 then would prove nothing. The
    // criterion is therefore set afterwards and the same file is loaded a second time.
    writeState({{"criterion", -1}});
    push();
    tool->set_criterion(pCriterionObserver(criterion));
    EXPECT_EQ(item->criterionSelector()->getValue(), criterion);
    {
        iSettings stored(StateName, iSettings::iOpenRead);
        item->loadState(stored);
    }
    EXPECT_EQ(tool->get_criterion().get(), nullptr);
    EXPECT_EQ(item->criterionSelector()->getValue(), nullptr);
    finish(false);
}

TEST_F(CreationPanel, OkSavesTheValuesAndTheLinksAsIds) {
    mMaterialGroup* concrete = add<mMaterialGroup>(materials, "C25/30");
    push();
    show();
    type(item->lengthField(), "12.5");
    type(item->numberField(), "20");
    item->materialSelector()->getComboBox()->setFocus();
    // One step down leaves the empty entry and reaches the concrete, the material added above.
    QTest::keyClick(item->materialSelector()->getComboBox(), Qt::Key_Down);
    EXPECT_EQ(tool->get_material().get(), concrete);
    saveShot(bar.get(), "tolvar-creation-panel-edited.png");
    QToolButton* ok = nullptr;
    // The button is recognised by the action it carries, which does not depend on its text or
    // position.
    for (QToolButton* button : item->findChildren<QToolButton*>())
        if (button->defaultAction() == item->acceptAction())
            ok = button;
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    // The click alone does not remove the tool; the manager does so in its loop, and the state
    // file is checked after that.
    tools->loop();
    EXPECT_EQ(tools->getCount(), 0);

    ASSERT_TRUE(QFile::exists(statePath()));
    struct Key {
        const char* key;
        double value;
    };
    // Empty links are saved as -1 and the material as its unique id. Ids and counts are compared
    // as doubles so that one table serves all the keys.
    const Key keys[] = {{"pileslength", 12.5},  {"numpiles", 20},      {"pilesdistance", 0.8},
                        {"depth", 3.0},         {"criterion", -1},     {"pilesection", -1},
                        {"paramDis", -1},       {"baseTrave", 0.7},    {"altezzaTrave", 0.7},
                        {"material", double(concrete->getUniqueId())}};
    for (const Key& k : keys) {
        SCOPED_TRACE(k.key);
        bool number = false;
        EXPECT_EQ(xpathValue(statePath(), k.key).toDouble(&number), k.value);
        // Catches a key absent from the file: its empty text converts to 0 with the flag false.
        EXPECT_TRUE(number);
    }
}

TEST_F(CreationPanel, EditsReachTheToolAndThePreviewOnce) {
    push();
    show();
    Spy spy;
    // The spy listens to the preview wall, the last stop of an edit on its way from field to tool
    // to preview. A count of 2 would mean the value was written there twice.
    tool->getPreviewWall()->pilesdistanceChanged.connect(&spy, &Spy::slot);
    type(item->distanceField(), "1.2");
    EXPECT_EQ(tool->get_pilesdistance(), 1.2);
    EXPECT_EQ(tool->getPreviewWall()->get_pilesdistance(), 1.2);
    EXPECT_EQ(spy.count, 1);
    tool->getPreviewWall()->pilesdistanceChanged.disconnect(&spy);

    // A value set on the tool is shown.
    tool->set_altezzaTrave(1.1);
    // The opposite direction: a change made on the tool has to come back to the field.
    EXPECT_EQ(item->beamHeightField()->value(), 1.1);

    // A selector signal with null or an object of another class empties the link; "Ok" still
    // applies while the document holds no wall.
    mMaterialGroup* concrete = add<mMaterialGroup>(materials, "C25/30");
    osg::ref_ptr<mTerrenoGroup> soil = new mTerrenoGroup;
    // Covers the two ways a selection can fail to be a material: a real object of another class,
    // and null. The casts give both entries the one type the list needs.
    for (iNodeGroup* object : {static_cast<iNodeGroup*>(soil.get()), static_cast<iNodeGroup*>(nullptr)}) {
        // Fills the link again for each object, so finding it null afterwards is the work of the
        // slot.
        tool->set_material(pMaterialObserver(concrete));
        // Calls the slot by name, as a selector's signal would reach it. The call returns false
        // when no slot has this name and argument type, which the assertion reports.
        ASSERT_TRUE(QMetaObject::invokeMethod(item, "materialChanged", Q_ARG(iNodeGroup*, object)));
        EXPECT_EQ(tool->get_material().get(), nullptr);
    }
    EXPECT_TRUE(item->acceptAction()->isEnabled());
}

TEST_F(CreationPanel, WithoutItsToolThePanelKeepsItsConstructionStateAndIgnoresEdits) {
    pCreatePileSheetPilingIACBItem panel;
    // The count shows 1 because that is the smallest value the field allows, while the lengths can
    // start at 0.
    EXPECT_EQ(panel.numberField()->value(), 1);
    EXPECT_EQ(panel.lengthField()->value(), 0.0);
    EXPECT_EQ(panel.depthField()->value(), 0.0);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // Without a tool the slots do nothing at all: not even the length rule applies.
    type(panel.depthField(), "4");
    // The length here is 0, so with a tool attached the depth of 4 would have been cut back to it.
    EXPECT_EQ(panel.depthField()->value(), 4.0);
    type(panel.numberField(), "5");
    EXPECT_EQ(panel.numberField()->value(), 5);
}
