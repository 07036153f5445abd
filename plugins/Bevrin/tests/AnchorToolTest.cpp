// The anchor creation tool and its option panel under the real interactor manager and control
// bar (offscreen): the preview on the one selected wall, the acceptance rule, what "Ok" and
// "Annulla" leave in the document and in the undo history, the panel's fields driven by key
// events and its state file (read back with xmllint).

#include "plugins/Bevrin/pCreateAnchorGroupIA.h"
#include "plugins/Bevrin/pCreateAnchorGroupIACBItem.h"
#include "plugins/Bevrin/tests/BevrinTestSupport.h"

#include "framework/gui/shell/iApplication.h"
#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iSettings.h"
#include "framework/gui/widgets/iDoubleSpinBox.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "family/model/tests/FerrowTestSupport.h"
#include "product/model/pAnchorCriterionGroup.h"
#include "product/model/pAnchorMaterialGroup.h"
#include "product/ui/pLayFilterComboBoxWidget.h"
#include "translation/Lingwe.h"
#include "translation/LingweText.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>

// Runs the anchor tool on a real interactor manager whose started and finished signals drive a
// real control bar, which builds the option panel. A test puts walls in the geometry layer,
// selects some, pushes the tool, and sets values through the tool's setters or the panel's
// widgets. It then ends the tool by accepting or cancelling and looks at the wall's children, the
// undo list or the saved state. The fixture's tool and panel pointers are meant for use between
// push and finish. Selecting before or after the push matters, because a started tool takes up the
// current selection and then follows its changes.
Q_DECLARE_METATYPE(iNodeGroup*)

using bevrin_test::tPileRowWall;
using ferrow_test::tTestWall;

namespace {

// The key under which the panel class is registered; the bar finds the panel for a started tool by
// it.
const char* const ToolClass = "pCreateAnchorGroupIA";
// The panel's class name, an underscore and the tool's class name. It must equal the name the
// panel saves under, or the tests would look at a different file.
const char* const StateName = "pCreateAnchorGroupIACBItem_pCreateAnchorGroupIA";

// Reads one attribute of the root "property" element with the external xmllint program,
// independently of iSettings. XPath's string() gives an empty text for a missing attribute, so an
// absent key shows up as a failed comparison in the test and not as an exit code.
QString xpathValue(const QString& file, const QString& key) {
    QProcess xmllint;
    xmllint.start("xmllint", {"--xpath", "string(/property/@" + key + ")", file});
    EXPECT_TRUE(xmllint.waitForFinished(30000));
    EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString();
    return QString::fromUtf8(xmllint.readAllStandardOutput()).trimmed();
}

// Holds one document with one material and one criterion, plus the manager and the bar. The
// constructor connects the two before any tool is pushed, since push expects the panel to exist as
// soon as pushInteractor returns.
class AnchorTool : public ferrow_test::Document {
protected:
    AnchorTool() {
        // The registrations are process-wide, so a static initialiser makes them once, for the
        // first test that builds the fixture.
        static const bool registered = [] {
            iControlBarManager::registerInteractorItemClass(ToolClass, "pCreateAnchorGroupIACBItem");
            Kestrum::setClassAlias(ToolClass, iTranslate("Crea Tirante"));
            // Lets Qt handle the pointer type by name at run time, as signal spies and queued
            // connections require for an argument type.
            qRegisterMetaType<iNodeGroup*>();
            return true;
        }();
        (void)registered;
        // HOME points to a temporary directory for the length of a test. The state file is also
        // removed on the way in and out, so the panel values of one test are not loaded by the
        // next.
        previousHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        QFile::remove(statePath());
        layer = dynamic_cast<iGeometricsLayer*>(geometrics);
        // Both objects must exist before a panel is built, because its selectors list the layers
        // once, at construction. Each selector then has two entries: the blank one and this
        // object.
        steel = add<pAnchorMaterialGroup>(materials, "Trefoli");
        rule = add<pAnchorCriterionGroup>(criteria, "NTC");
        tools = std::make_unique<iInteractorManager>();
        tools->setLayersManager(manager.get());
        bar = std::make_unique<iControlBarManager>();
        // Connected before any push, so that the bar hears of every tool the tests start.
        tools->sigInteractorStarted.connect(bar.get(), &iControlBarManager::interactorStarted);
        tools->sigInteractorFinished.connect(bar.get(), &iControlBarManager::interactorFinished);
        bar->resize(1400, 80);
    }
    ~AnchorTool() override {
        // The bar goes first, while the tool its panel mirrors still exists. The loop then clears
        // a tool left behind by a test that stopped at a fatal check before finish.
        bar.reset();
        while (tools->getCount() > 0)
            tools->popInteractor();
        tools.reset();
        // No event loop runs here, so objects waiting for deleteLater are deleted by sending these
        // events by hand, before the document's objects are freed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        manager->freeLayerObjects();
        QFile::remove(statePath());
        qputenv("HOME", previousHome);
    }

    static QString statePath() {
        return iApplication::getSettingsDirPath() + "/" + iSettings::fileNameFor(StateName);
    }
    // Writes just the given keys, which lets a test leave others missing.
    static void writeState(const std::map<QString, QVariant>& values) {
        iSettings settings(StateName, iSettings::iOpenWrite);
        for (const auto& [key, value] : values)
            settings.write(key, value);
    }
    // The layer owns the wall once the local reference ends; the returned pointer is valid as long
    // as the wall stays in the document.
    tPileRowWall* wall(double x) {
        osg::ref_ptr<tPileRowWall> made = new tPileRowWall;
        made->setMatrix(osg::Matrixd::translate(x, 0.0, 0.0));
        layer->addObject(made.get(), true);
        // Without the flush, adding the wall would itself count among the steps that the tests
        // compare.
        manager->getUndoRedoManager()->flush();
        return made.get();
    }
    // The nodes are added one at a time, so a running tool can pass through smaller selections:
    // {first, second} is reached by way of {first}.
    void selectOnly(std::initializer_list<osg::Node*> nodes) {
        layer->clearObjectSelection();
        for (osg::Node* node : nodes)
            layer->addObjectSelection(node);
    }
    // Pushes a new tool and picks up the panel the bar has built for it. With started false the
    // tool stays idle: it has no preview, though its values, its panel and "Ok" work.
    pCreateAnchorGroupIA* push(bool started = true) {
        tool = new pCreateAnchorGroupIA;
        EXPECT_TRUE(tools->pushInteractor(tool, false));
        item = dynamic_cast<pCreateAnchorGroupIACBItem*>(bar->getCurrentControlItem());
        EXPECT_NE(item, nullptr);
        // What a view does with an idle tool at the first point it gets.
        if (started)
            tool->start();
        return tool;
    }
    // Calls the manager directly, so accept also works while the panel's "Ok" action is disabled;
    // the tool must cope with that itself.
    void finish(bool accept) {
        if (accept)
            tools->closeCurrentInteractor();
        else
            tools->cancelCurrentInteractor();
        tools->loop();
        // Delivers the deferred deletes that no event loop would deliver here. The stack must then
        // be empty, and both pointers are cleared because the objects they named are done with.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(tools->getCount(), 0);
        tool = nullptr;
        item = nullptr;
    }
    std::vector<std::string> steps() const {
        std::vector<std::string> names;
        for (const auto& step : manager->getUndoRedoManager()->getUndoList())
            names.push_back(step->getName());
        return names;
    }
    // Looks at direct children only, which is where an accepted anchor belongs; an anchor nested
    // deeper would not be found.
    static std::vector<pAnchorGroup*> anchorsOf(osg::Group* wall) {
        std::vector<pAnchorGroup*> out;
        for (unsigned int i = 0; i < wall->getNumChildren(); ++i)
            if (auto* a = dynamic_cast<pAnchorGroup*>(wall->getChild(i)))
                out.push_back(a);
        return out;
    }
    // Selecting the whole text makes the typed one replace it, and Return commits the edit as a
    // user would.
    static void type(QAbstractSpinBox* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    QTemporaryDir home;
    QByteArray previousHome;
    iGeometricsLayer* layer = nullptr;
    // Owned by the materials layer; not to be used after a test has removed it there.
    pAnchorMaterialGroup* steel = nullptr;
    pAnchorCriterionGroup* rule = nullptr;
    std::unique_ptr<iInteractorManager> tools;
    std::unique_ptr<iControlBarManager> bar;
    // Set by push and cleared by finish; the fixture does not delete them itself.
    pCreateAnchorGroupIA* tool = nullptr;
    pCreateAnchorGroupIACBItem* item = nullptr;
};

} // namespace

TEST_F(AnchorTool, ThePreviewStandsOnTheOneSelectedWallAndFollowsTheSelection) {
    tPileRowWall* first = wall(2.0);
    tPileRowWall* second = wall(-5.0);
    osg::ref_ptr<iTransformGroup> other = new iTransformGroup;
    layer->addObject(other.get(), true);
    // Selected before the tool starts, so the preview has to come from the existing selection and
    // not from a change signal.
    selectOnly({first});

    push();
    EXPECT_EQ(tool->getCurrentMessage(), "Cliccare col pulsante sinistro del mouse per selezionare un oggetto");
    pAnchorGroup* preview = tool->getPreviewAnchor();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->get_target().get(), first);
    EXPECT_EQ(preview->get_number(), 2);
    EXPECT_DOUBLE_EQ(preview->get_cableDiam(), 0.016);
    EXPECT_DOUBLE_EQ(preview->get_angleDeg(), 15.0);
    ASSERT_EQ(tool->getILayer()->getNumChildren(), 1u);
    // The preview is not a child of the wall. It hangs in the tool's own layer under a transform
    // that repeats the wall's world matrix, so it appears in place while the document stays
    // unchanged.
    auto* frame = dynamic_cast<iTransformGroup*>(tool->getILayer()->getChild(0));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getChild(0), preview);
    EXPECT_EQ(frame->getWorldMatrix(), first->getWorldMatrix());

    // A value change reaches the preview at once.
    tool->set_dist_wall_top(1.25);
    tool->set_number(3);
    EXPECT_DOUBLE_EQ(preview->get_dist_wall_top(), 1.25);
    EXPECT_EQ(preview->get_number(), 3);

    // Another wall: the first preview is destroyed, the new one has the current values.
    osg::observer_ptr<pAnchorGroup> gone(preview);
    // The second object is no wall, so it does not spoil the rule of one selected wall.
    selectOnly({second, other.get()});
    EXPECT_FALSE(gone.valid());
    preview = tool->getPreviewAnchor();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->get_target().get(), second);
    // The values belong to the tool, so a preview made later starts from 1.25 and not from the
    // default.
    EXPECT_DOUBLE_EQ(preview->get_dist_wall_top(), 1.25);
    EXPECT_EQ(tool->getILayer()->getNumChildren(), 1u);

    // Two walls, or no wall: no preview.
    selectOnly({first, second});
    EXPECT_EQ(tool->getPreviewAnchor(), nullptr);
    // The transform goes together with the preview; nothing may stay behind in the tool's layer.
    EXPECT_EQ(tool->getILayer()->getNumChildren(), 0u);
    selectOnly({other.get()});
    EXPECT_EQ(tool->getPreviewAnchor(), nullptr);
    finish(false);
}

TEST_F(AnchorTool, OkNeedsOneWallAMaterialAndACriterion) {
    tPileRowWall* first = wall(0.0);
    tPileRowWall* second = wall(3.0);
    struct Case {
        const char* what;
        std::vector<osg::Node*> selection;
        bool material, criterion, accept;
    };
    // Each refused row departs from the first in one condition, so a failure names the condition
    // that is not checked.
    const Case cases[] = {
        {"all set", {first}, true, true, true},
        {"no material", {first}, false, true, false},
        {"no criterion", {first}, true, false, false},
        {"no wall", {}, true, true, false},
        {"two walls", {first, second}, true, true, false},
    };
    // One tool serves all rows, so "Ok" has to turn off again after the first row has enabled it.
    push();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layer->clearObjectSelection();
        for (osg::Node* node : c.selection)
            layer->addObjectSelection(node);
        // An empty observer is how a link is cleared.
        tool->set_amat(c.material ? pAnchorMaterialObserver(steel) : pAnchorMaterialObserver());
        tool->set_acrit(c.criterion ? pAnchorCriterionObserver(rule) : pAnchorCriterionObserver());
        EXPECT_EQ(tool->canAccept(), c.accept);
        // No events are processed in between: the action must follow the tool's state at once.
        EXPECT_EQ(item->acceptAction()->isEnabled(), c.accept);
    }
    // The material deleted while the tool runs.
    selectOnly({first});
    tool->set_amat(pAnchorMaterialObserver(steel));
    tool->set_acrit(pAnchorCriterionObserver(rule));
    EXPECT_TRUE(tool->canAccept());
    // No setter is called here. The tool must notice by itself that its link no longer leads to a
    // usable material.
    materials->removeObject(steel, true);
    EXPECT_FALSE(tool->canAccept());
    finish(false);
}

TEST_F(AnchorTool, OkPutsTheAnchorUnderTheWallInOneUndoStepAndAnnullaChangesNothing) {
    tPileRowWall* target = wall(1.0);
    selectOnly({target});
    manager->getUndoRedoManager()->flush();

    push();
    tool->set_amat(pAnchorMaterialObserver(steel));
    tool->set_acrit(pAnchorCriterionObserver(rule));
    // Wall, material and criterion are all set, so the missing anchor is due to the cancel and not
    // to a refused acceptance.
    finish(false);
    EXPECT_TRUE(anchorsOf(target).empty());
    EXPECT_TRUE(steps().empty());

    push();
    tool->set_amat(pAnchorMaterialObserver(steel));
    tool->set_acrit(pAnchorCriterionObserver(rule));
    tool->set_bulblength(6.0);
    // This reference keeps the preview alive after the tool has ended, so that it can be compared
    // with the anchor found under the wall.
    osg::ref_ptr<pAnchorGroup> preview = tool->getPreviewAnchor();
    finish(true);
    const std::vector<pAnchorGroup*> made = anchorsOf(target);
    ASSERT_EQ(made.size(), 1u);
    // The preview itself becomes the document's anchor. Its single parent shows that it has left
    // the tool's transform and hangs under the wall alone.
    EXPECT_EQ(made[0], preview.get());
    EXPECT_EQ(preview->getNumParents(), 1u);
    EXPECT_EQ(preview->get_target().get(), target);
    EXPECT_EQ(preview->get_amat().get(), steel);
    EXPECT_EQ(preview->get_acrit().get(), rule);
    EXPECT_DOUBLE_EQ(preview->get_bulblength(), 6.0);
    EXPECT_EQ(steps(), std::vector<std::string>{"Crea Tirante"});

    // "Ok" on a wall selected before the tool got any input still makes the anchor.
    push(false);
    EXPECT_EQ(tool->getPreviewAnchor(), nullptr);
    tool->set_amat(pAnchorMaterialObserver(steel));
    tool->set_acrit(pAnchorCriterionObserver(rule));
    EXPECT_TRUE(item->acceptAction()->isEnabled());
    finish(true);
    EXPECT_EQ(anchorsOf(target).size(), 2u);
    EXPECT_EQ(steps().size(), 2u);
    // Takes back the second anchor; the undo below takes back the first.
    manager->undo(0, true);

    // Undo gives back the document without the anchor (its objects may be new copies).
    manager->undo(0, true);
    // The search goes by class name through the whole layer, as the old wall pointer may no longer
    // be the wall in the document.
    iClassNameSet anchorClass{"pAnchorGroup"};
    iNodeList left;
    layer->getObjectsList(layer->getObjects(), left, &anchorClass);
    EXPECT_TRUE(left.empty());
    EXPECT_EQ(layer->getObjects()->getNumChildren(), 1u);
}

TEST_F(AnchorTool, AWallDeletedWhileTheToolRunsGetsNothing) {
    // An observer does not keep the wall alive, so the test can check that it is really gone.
    osg::observer_ptr<tPileRowWall> target = wall(0.0);
    selectOnly({target.get()});
    push();
    tool->set_amat(pAnchorMaterialObserver(steel));
    tool->set_acrit(pAnchorCriterionObserver(rule));
    ASSERT_NE(tool->getPreviewAnchor(), nullptr);
    // The selection signal is held back, as when the wall goes by a path that does not report it.
    layer->sigObjectsSelectionChanged.disconnect_all();
    layer->removeObject(target.get(), true);
    // Emptying the undo history drops what it still holds of the removed wall; the check below
    // depends on the wall being destroyed.
    manager->getUndoRedoManager()->flush();
    ASSERT_FALSE(target.valid());
    finish(true);
    EXPECT_TRUE(steps().empty());
    EXPECT_EQ(layer->getObjects()->getNumChildren(), 0u);
}

TEST_F(AnchorTool, WithoutAStateFileThePanelShowsTheToolsDefaultsOnTwoRows) {
    push();
    ASSERT_NE(item, nullptr);
    bar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(bar->grab().save(folder + "/anchor-creation-panel.png"));

    auto* grid = item->findChild<QGridLayout*>();
    ASSERT_NE(grid, nullptr);
    struct Cell {
        int row, column;
        const char* label;
        QWidget* field;
        double value, step;
    };
    // Labels stand in the even columns and their fields in the column to the right. Value and step
    // are not used for the two selectors.
    const Cell cells[] = {
        {0, 2, "Distanza testa paratia [m]", item->distanceField(), 0.0, 0.05},
        {1, 2, "Diametro tirante [m]", item->cableField(), 0.016, 0.001},
        {0, 4, "Diametro bulbo [m]", item->bulbDiameterField(), 0.3, 0.05},
        {1, 4, "Inclinazione [no_ascii_degree]", item->angleField(), 15.0, 0.5},
        {0, 6, "Lunghezza cavo [m]", item->freeLengthField(), 4.0, 0.05},
        {1, 6, "Lunghezza bulbo [m]", item->bulbLengthField(), 1.5, 0.05},
        {0, 8, "Numero ", item->numberField(), 2, 1},
        {1, 8, "Pretensione [Kg]", item->prestressField(), 0.0, 100.0},
        {0, 0, "Materiale", item->materialSelector(), 0, 0},
        {1, 0, "Criterio", item->criterionSelector(), 0, 0},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.label);
        QLayoutItem* label = grid->itemAtPosition(c.row, c.column);
        QLayoutItem* field = grid->itemAtPosition(c.row, c.column + 1);
        ASSERT_TRUE(label && field);
        auto* text = qobject_cast<QLabel*>(label->widget());
        ASSERT_NE(text, nullptr);
        const QString expected = lingwe::tr8(c.label);
        // When the lookup returns the inclination label unchanged, the panel must still show the
        // degree character; other labels are compared as the lookup gives them.
        EXPECT_EQ(text->text(), expected == "Inclinazione [no_ascii_degree]" ? QString::fromUtf8("Inclinazione [\u00b0]")
                                                                             : expected);
        EXPECT_EQ(field->widget(), c.field);
        if (auto* real = qobject_cast<QDoubleSpinBox*>(c.field)) {
            EXPECT_DOUBLE_EQ(real->value(), c.value);
            EXPECT_DOUBLE_EQ(real->singleStep(), c.step);
            EXPECT_EQ(real->minimum(), 0.0);
        } else if (auto* whole = qobject_cast<QSpinBox*>(c.field)) {
            EXPECT_EQ(whole->value(), int(c.value));
            // The panel does not allow a number below 1, although the row builder also accepts 0
            // and negative numbers.
            EXPECT_EQ(whole->minimum(), 1);
        } else {
            auto* box = qobject_cast<pLayFilterComboBoxWidget*>(c.field);
            ASSERT_NE(box, nullptr);
            // Index 0 is the blank entry and the count of 2 adds the one object of the layer.
            EXPECT_EQ(box->currentIndex(), 0);
            EXPECT_EQ(box->count(), 2);
        }
    }
    EXPECT_FALSE(item->acceptAction()->isEnabled());
    finish(false);
}

TEST_F(AnchorTool, PanelEditsReachTheToolAndThePreviewOnce) {
    tPileRowWall* target = wall(0.0);
    selectOnly({target});
    push();
    bar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    pAnchorGroup* preview = tool->getPreviewAnchor();
    ASSERT_NE(preview, nullptr);

    // Counts the change signals of the preview itself, at the far end of the path from widget to
    // tool to preview.
    struct Counter : public sigslot::has_slots<sigslot::multi_threaded_local> {
        int count = 0;
        void slot(Kestrum*, double) { ++count; }
    } counter;
    preview->cableDiamChanged.connect(&counter, &Counter::slot);
    QSignalSpy emitted(item->cableField(), qOverload<double>(&QDoubleSpinBox::valueChanged));
    type(item->cableField(), "0.02");
    EXPECT_DOUBLE_EQ(tool->get_cableDiam(), 0.02);
    EXPECT_DOUBLE_EQ(preview->get_cableDiam(), 0.02);
    EXPECT_EQ(counter.count, 1);
    // Typing "0.02" passes through "0" and "0.0". One signal in total means that these unfinished
    // values do not reach the tool or redraw the preview.
    EXPECT_EQ(emitted.count(), 1);

    // Material and criterion chosen in the selectors enable "Ok"; the blank entry disables it.
    item->materialSelector()->setCurrentIndex(1);
    item->criterionSelector()->setCurrentIndex(1);
    EXPECT_EQ(tool->get_amat().get(), steel);
    EXPECT_EQ(preview->get_acrit().get(), rule);
    EXPECT_TRUE(item->acceptAction()->isEnabled());
    // The blank entry must clear the link, not leave the last material in place.
    item->materialSelector()->setCurrentIndex(0);
    EXPECT_EQ(tool->get_amat().get(), nullptr);
    EXPECT_FALSE(item->acceptAction()->isEnabled());

    // Tool to panel: a value set on the tool shows in its field without coming back.
    tool->set_angleDeg(22.5);
    EXPECT_DOUBLE_EQ(item->angleField()->value(), 22.5);
    finish(false);
}

TEST_F(AnchorTool, ThePanelStateIsSavedAndLoadedByUniqueId) {
    push();
    tool->set_amat(pAnchorMaterialObserver(steel));
    tool->set_prestress(500.0);
    tool->set_number(4);
    // No wall is selected and no criterion set, so the acceptance rule is not met; the panel's
    // state is saved nevertheless.
    finish(true);
    ASSERT_TRUE(QFile::exists(statePath()));
    EXPECT_EQ(xpathValue(statePath(), "mat"), QString::number(steel->getUniqueId()));
    // An empty link is saved as -1, not left out of the file.
    EXPECT_EQ(xpathValue(statePath(), "crit"), "-1");
    // Compared as a number, so the way the file formats 500 does not matter.
    EXPECT_EQ(xpathValue(statePath(), "prestress").toDouble(), 500.0);
    EXPECT_EQ(xpathValue(statePath(), "number"), "4");

    push();
    EXPECT_EQ(tool->get_amat().get(), steel);
    EXPECT_EQ(tool->get_acrit().get(), nullptr);
    EXPECT_EQ(item->materialSelector()->getValue(item->materialSelector()->currentIndex()), steel);
    // A loaded -1 matches no entry, so the selector shows index -1. Without a state file it would
    // stand on the blank entry, index 0; the tool's link is empty in both cases.
    EXPECT_EQ(item->criterionSelector()->currentIndex(), -1);
    EXPECT_DOUBLE_EQ(item->prestressField()->value(), 500.0);
    EXPECT_EQ(item->numberField()->value(), 4);
    finish(false);

    // An id that names no listed object, and missing value keys.
    QFile::remove(statePath());
    // Written after the old file is removed, so no keys of the earlier save remain. The first id
    // matches nothing, the second is valid, and the other values are absent except for the angle.
    writeState({{"mat", 999999}, {"crit", int(rule->getUniqueId())}, {"angleDeg", 30.0}});
    push();
    EXPECT_EQ(tool->get_amat().get(), nullptr);
    EXPECT_EQ(item->materialSelector()->currentIndex(), -1);
    EXPECT_EQ(tool->get_acrit().get(), rule);
    EXPECT_DOUBLE_EQ(tool->get_angleDeg(), 30.0);
    EXPECT_DOUBLE_EQ(item->angleField()->value(), 30.0);
    // The key "bulbDiam" is missing, so the tool keeps its own default of 0.3.
    EXPECT_DOUBLE_EQ(tool->get_bulbDiam(), 0.3);
    finish(false);
}

TEST_F(AnchorTool, APanelBuiltOverAToolWithLinksKeepsThem) {
    auto* ia = new pCreateAnchorGroupIA;
    // The links are set before the push, when no panel exists yet. Building the panel must show
    // them in the selectors and must not write the initial blank entries back into the tool.
    ia->set_amat(pAnchorMaterialObserver(steel));
    ia->set_acrit(pAnchorCriterionObserver(rule));
    ASSERT_TRUE(tools->pushInteractor(ia, false));
    // The fixture's pointers are set by hand because push would create a tool without links;
    // finish relies on the manager's current tool.
    tool = ia;
    item = dynamic_cast<pCreateAnchorGroupIACBItem*>(bar->getCurrentControlItem());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(ia->get_amat().get(), steel);
    EXPECT_EQ(ia->get_acrit().get(), rule);
    EXPECT_EQ(item->materialSelector()->getValue(item->materialSelector()->currentIndex()), steel);
    EXPECT_EQ(item->criterionSelector()->getValue(item->criterionSelector()->currentIndex()), rule);
    finish(false);
}
