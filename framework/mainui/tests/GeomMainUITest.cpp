// The geometric status bar inside a real main window: the snap toggles and the state file
// "Snap", the ortho switch and "Ortho", the coordinates, the selection and snap filter popups,
// and a mode without a layer.

#include "framework/mainui/tests/ModeTest.h"

#include "framework/mainui/QStatusIndicator.h"

#include "framework/gui/shell/iApplication.h"
#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/shell/iSettings.h"
#include "framework/gui/widgets/iClassFilterWidget.h"
#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/interaction/iBaseSnap.h"
#include "framework/scene/interaction/iInteractor.h"
#include "framework/scene/viewer/iViewerEventHandler.h"

#include <QAction>
#include <QActionGroup>
#include <QGroupBox>
#include <QMainWindow>
#include <QProcess>
#include <QStatusBar>

#include <map>
#include <vector>

// Geometric classes of the filter popups.
#define T_GEOMETRIC(Name)                                                                                    \
    class Name : public iGeometricGroup {                                                                    \
        KORRIN_CLASS(Name, iGeometricGroup, 1)                                                               \
                                                                                                             \
    public:                                                                                                  \
        Name() = default;                                                                                    \
        Name(const Name& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)                      \
            : iGeometricGroup(source, copyop) {}                                                             \
                                                                                                             \
    protected:                                                                                               \
        ~Name() override = default;                                                                          \
    };
// Three classes that add nothing to iGeometricGroup but a class name of their own, since the
// filters tell objects apart by class name. The KORRIN_REGISTER lines matter as much as the
// declarations: the filter fixture creates its objects with Kestrum::newClass and the name as a
// string.
T_GEOMETRIC(tColumn)
T_GEOMETRIC(tPointQuote)
T_GEOMETRIC(tHiddenMark)
KORRIN_REGISTER(tColumn)
KORRIN_REGISTER(tPointQuote)
KORRIN_REGISTER(tHiddenMark)

namespace {

using SarnetGeomMainUITest = ModeFixture;

const char* const SnapClasses[] = {"iGridSnap", "iPointSnap", "iNearestSnap", "iIntersectionSnap", "iCentroidSnap"};

// The snap toggle of the class, or null.
QAction* snapAction(SarnetGeomMainUI* ui, const char* snapClass) {
    // The class name is kept in the dynamic property "_osnapclass", so the lookup depends neither
    // on the one-letter text of a button nor on its position.
    for (QAction* action : ui->snapActionGroup()->actions())
        if (action->property("_osnapclass").toString() == snapClass)
            return action;
    return nullptr;
}

// The indicator button bound to the action, or null.
QStatusIndicatorItem* itemOf(QStatusIndicator* indicator, QAction* action) {
    // findChildren walks the whole subtree, so a button inside a nested widget is found too. Pass
    // an action known to exist: a null one would match an item that has no action.
    for (QStatusIndicatorItem* item : indicator->findChildren<QStatusIndicatorItem*>())
        if (item->action() == action)
            return item;
    return nullptr;
}

// The attributes of a state file's root element, read by Debian's Python.
std::map<QString, QString> readStateFile(const QString& path) {
    // A second XML parser in its own process reads the file, so a mistake that iSettings made
    // alike in writing and in reading would still show.
    QProcess python;
    // The path travels as sys.argv[1] and no shell is involved, so spaces or quotes in it need no
    // escaping. The script prints one key=value line for each attribute of the root.
    python.start("/usr/bin/python3",
                 {"-c", "import sys, xml.etree.ElementTree as E\n"
                        "for k, v in sorted(E.parse(sys.argv[1]).getroot().attrib.items()): print(k + '=' + v)",
                  path});
    // ASSERT cannot be used in a function that returns a value. After a failed start or a timeout
    // the function therefore goes on and returns what little it has, and the caller's comparison
    // fails as well.
    EXPECT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    std::map<QString, QString> values;
    // Only the first '=' separates key and value: a line "a=b=c" would give the key "a" and the
    // value "b=c". SkipEmptyParts drops the empty piece after the last newline.
    for (const QString& line : QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        values[line.section('=', 0, 0)] = line.section('=', 1);
    return values;
}

TEST_F(SarnetGeomMainUITest, TheFiveSnapTogglesCarryTheirTextsAndTips) {
    auto* ui = addMode<SarnetGeomMainUI>("iGeometricsLayer", "");
    struct Case {
        const char* snapClass;
        const char* text;
        const char* toolTip;
        const char* statusTip;
    };
    // The rows are compared with the actions by index, so their order fixes the order of the
    // toggles too.
    const Case cases[] = {
        {"iGridSnap", "G", "Snap all griglia", "Effettua lo snap alla griglia"},
        {"iPointSnap", "P", "Snap ai vertici", "Effettua lo snap ai vertici degli oggetti"},
        {"iNearestSnap", "V", "Snap vicino", "Effettua lo snap agli oggetti vicini"},
        {"iIntersectionSnap", "I", "Snap alle intersezioni", "Effettua lo snap alle intersezioni degli oggetti"},
        {"iCentroidSnap", "C", "Snap al centroide", "Effettua lo snap al centroide degli oggetti"},
    };
    const QList<QAction*> actions = ui->snapActionGroup()->actions();
    // This has to be an ASSERT, because the loop below indexes actions 0 to 4.
    ASSERT_EQ(actions.size(), 5);
    // An exclusive group would uncheck one snap when another is checked; here several may be on
    // together.
    EXPECT_FALSE(ui->snapActionGroup()->isExclusive());
    for (int i = 0; i < 5; ++i) {
        const Case& c = cases[i];
        QAction* action = actions[i];
        EXPECT_EQ(action->property("_osnapclass").toString(), c.snapClass);
        EXPECT_EQ(action->text(), c.text);
        EXPECT_EQ(action->toolTip(), c.toolTip);
        EXPECT_EQ(action->statusTip(), c.statusTip);
        EXPECT_TRUE(action->isCheckable());
        // The snap objects are reached through a static function of iGeometricsLayer, not through
        // the mode. Once the mode is added, each must exist and its toggle must start in the same
        // state.
        iBaseSnap* snap = iGeometricsLayer::getSnapObject(c.snapClass);
        ASSERT_NE(snap, nullptr) << c.snapClass;
        EXPECT_EQ(action->isChecked(), snap->getActive()) << c.snapClass;
        QStatusIndicatorItem* item = itemOf(ui->snapsIndicator(), action);
        ASSERT_NE(item, nullptr) << c.snapClass;
        EXPECT_EQ(item->maximumWidth(), item->itemSize());
    }
    EXPECT_EQ(ui->snapsIndicator()->titleLabel()->text(), "Snaps: ");
    // The filter switch and its settings button share the indicator with the snaps but stay out of
    // snapActionGroup. That is why the group holds five actions while the indicator has buttons
    // for seven.
    EXPECT_NE(itemOf(ui->snapsIndicator(), ui->snapFilterAction()), nullptr);
    EXPECT_NE(itemOf(ui->snapsIndicator(), ui->snapFilterSettingsAction()), nullptr);
    EXPECT_EQ(ui->selectionIndicator()->titleLabel()->text(), "Selezione: ");
    EXPECT_EQ(ui->selectionFilterAction()->text(), "Filtra");
    EXPECT_EQ(ui->selectionFilterSettingsAction()->text(), "Imposta");
    EXPECT_FALSE(ui->selectionFilterSettingsAction()->icon().isNull());
    EXPECT_EQ(ui->snapFilterSettingsAction()->toolTip(), "Imposta il filtro per gli snaps");
    EXPECT_EQ(ui->gridAction()->text(), "Griglia");
    EXPECT_TRUE(ui->gridAction()->isChecked());
    EXPECT_EQ(ui->orthoAction()->text(), "Ortho");
    // Being the QObject parent, the window also deletes the action.
    EXPECT_EQ(ui->gridAction()->parent(), window.get());
    // The groups stand in the status bar.
    for (QWidget* w : {static_cast<QWidget*>(ui->coordinatesLabel()), static_cast<QWidget*>(ui->gridIndicator()),
                       static_cast<QWidget*>(ui->selectionIndicator()), static_cast<QWidget*>(ui->orthoIndicator()),
                       static_cast<QWidget*>(ui->snapsIndicator())})
        EXPECT_TRUE(ui->statusBar()->isAncestorOf(w));
}

TEST_F(SarnetGeomMainUITest, TheSnapFileSetsTheTogglesAndEachToggleRewritesItWithAllFiveKeys) {
    {
        // The block ends the settings object before addMode, so the writer is gone by the time the
        // mode reads the same state.
        iSettings snap("Snap", iSettings::iOpenWrite);
        ASSERT_TRUE(snap.isOpen());
        // Only four of the five keys are written. The missing iCentroidSnap has to count as false,
        // not as "leave the snap as it is".
        snap.write("iGridSnap", false);
        snap.write("iPointSnap", true);
        snap.write("iNearestSnap", false);
        snap.write("iIntersectionSnap", true);
    }
    // The centroid snap is on before: the file switches it off.
    ASSERT_TRUE(iGeometricsLayer::getSnapObject("iCentroidSnap") || iGeometricsLayer::registerSnapClass("iCentroidSnap"));
    // Starting from true gives the later check its meaning: a centroid snap that was already off
    // would pass even if the mode ignored the missing key. The line above registers the class when
    // no snap object exists yet, so the pointer is valid here.
    iGeometricsLayer::getSnapObject("iCentroidSnap")->setActive(true);

    auto* ui = addMode<SarnetGeomMainUI>("iGeometricsLayer", "");
    const std::map<std::string, bool> expected = {{"iGridSnap", false},       {"iPointSnap", true},
                                                  {"iNearestSnap", false},    {"iIntersectionSnap", true},
                                                  {"iCentroidSnap", false}};
    // The toggle and the snap object are checked separately, since a mode that only set its
    // buttons would look right and still snap wrongly.
    for (const auto& [name, on] : expected) {
        QAction* action = snapAction(ui, name.c_str());
        ASSERT_NE(action, nullptr) << name;
        EXPECT_EQ(action->isChecked(), on) << name;
        EXPECT_EQ(iGeometricsLayer::getSnapObject(name.c_str())->getActive(), on) << name;
    }

    // The mouse click below goes to a real button, so the mode is made current and the window
    // shown first.
    window->setCurrentUI(0);
    showWindow();
    QStatusIndicatorItem* point = itemOf(ui->snapsIndicator(), snapAction(ui, "iPointSnap"));
    ASSERT_NE(point, nullptr);
    // Clicking the button instead of triggering the action covers the whole path: item, action,
    // snap object and then the file. The file had iPointSnap on, so one click turns it off.
    QTest::mouseClick(point, Qt::LeftButton);
    EXPECT_FALSE(snapAction(ui, "iPointSnap")->isChecked());
    EXPECT_FALSE(iGeometricsLayer::getSnapObject("iPointSnap")->getActive());

    // The name given to iSettings becomes the file name, inside a dot directory of the home
    // folder: "Snap" is stored as Snap.xml.
    const QString file = QDir(home->path()).filePath("." + iApplication::getSettingsDirName() + "/Snap.xml");
    const std::map<QString, QString> stored = readStateFile(file);
    const std::map<QString, QString> written = {{"iCentroidSnap", "false"}, {"iGridSnap", "false"},
                                                {"iIntersectionSnap", "true"}, {"iNearestSnap", "false"},
                                                {"iPointSnap", "false"}};
    // Comparing whole maps makes a missing or an extra key fail. iCentroidSnap was not in the
    // input and is now stored as false, which shows that one toggle writes all five states and not
    // just the one that changed.
    EXPECT_EQ(stored, written);
}

TEST_F(SarnetGeomMainUITest, OrthoIsStoredSetsTheViewersSwitchAndIsReadBackByANewMode) {
    // The ortho switch is static and outlives the mode and the test, so it gets a known value here
    // and is put back to off at the end.
    iViewerEventHandler::setOrthoEnabled(false);
    auto* ui = addMode<SarnetGeomMainUI>("iGeometricsLayer", "");
    EXPECT_FALSE(ui->orthoAction()->isChecked());
    window->setCurrentUI(0);
    showWindow();
    QStatusIndicatorItem* ortho = itemOf(ui->orthoIndicator(), ui->orthoAction());
    ASSERT_NE(ortho, nullptr);
    // One click has three results, checked in turn: the action is checked, the static switch is on
    // and the file holds the single key "active".
    QTest::mouseClick(ortho, Qt::LeftButton);
    EXPECT_TRUE(ui->orthoAction()->isChecked());
    EXPECT_TRUE(iViewerEventHandler::getOrthoEnabled());
    const QString file = QDir(home->path()).filePath("." + iApplication::getSettingsDirName() + "/Ortho.xml");
    EXPECT_EQ(readStateFile(file), (std::map<QString, QString>{{"active", "true"}}));

    // With the switch off again, the true seen after the next line can only come from the stored
    // file and not from the earlier click.
    iViewerEventHandler::setOrthoEnabled(false);
    // Built directly and never added to the window, so construction alone has to read the file and
    // set the switch.
    SarnetGeomMainUI again("iGeometricsLayer", "altro");
    EXPECT_TRUE(again.orthoAction()->isChecked());
    EXPECT_TRUE(iViewerEventHandler::getOrthoEnabled());
    iViewerEventHandler::setOrthoEnabled(false);
}

TEST_F(SarnetGeomMainUITest, TheCursorsWorldPositionShowsInMetresWithThreeDecimals) {
    auto* ui = addMode<SarnetGeomMainUI>("iGeometricsLayer", "");
    EXPECT_EQ(ui->coordinatesLabel()->text(), "Coordinate:");
    // The signal is emitted by hand, so no mouse or viewer is needed. Each of the other points
    // holds numbers unlike those of the fourth, so a label fed from the wrong one would show, for
    // example, 7.000. The values 1.5 and -2.25 are exact in binary, which keeps rounding out of
    // the expected text.
    interactors->sigInteractorMoved.emit(iIAPoint({10, 20, 0}, {10, 20, 0}, {7, 7, 7}, {1.5f, 0.f, -2.25f}));
    EXPECT_EQ(ui->coordinatesLabel()->text(),
              "Coordinate: <b><font color = #F49C1C>X: 1.500 m, Y: 0.000 m, Z: -2.250 m</font></b>");
}

// Fills the layer with objects of four classes and opens the filter popups through their settings
// actions. Two of the classes are hidden, each from a different popup, so the two lists must
// differ although both come from the same objects.
class SarnetFilterTest : public ModeFixture {
protected:
    void SetUp() override {
        ModeFixture::SetUp();
        // The alias is the text a popup shows, while the filters work with the class name: "Trave"
        // on the button stands for tBeam in the filter set.
        ASSERT_TRUE(Kestrum::setClassAlias("tBeam", "Trave"));
        ASSERT_TRUE(Kestrum::setClassAlias("tColumn", "Pilastro"));
        ASSERT_TRUE(Kestrum::setClassAlias("tPointQuote", "Quota punto"));
        ASSERT_TRUE(Kestrum::setClassAlias("tHiddenMark", "Segno"));
        // The two marks work crosswise. tPointQuote is left out of the snap popup only, and
        // tHiddenMark out of the selection popup only.
        ASSERT_TRUE(Kestrum::setClassUserData("tPointQuote", "isnapfilterhidden"));
        ASSERT_TRUE(Kestrum::setClassUserData("tHiddenMark", "iselfilterhidden"));
        iAddClassIcon("tBeam", ":/images/settings.png");
        // tBeam comes twice, so a popup that listed objects instead of classes would show "Trave"
        // twice. Five objects give four classes, and with one hidden each popup lists three.
        for (const char* name : {"tBeam", "tColumn", "tBeam", "tPointQuote", "tHiddenMark"}) {
            osg::ref_ptr<iNodeGroup> object = dynamic_cast<iNodeGroup*>(Kestrum::newClass(name));
            ASSERT_NE(object, nullptr) << name;
            geometrics->addObject(object.get(), false);
        }
        ui = addMode<SarnetGeomMainUI>("iGeometricsLayer", "");
        window->setCurrentUI(0);
        showWindow();
        // The snap filter is static state of iGeometricsLayer and would carry over from one test
        // to the next, whereas the selection filter is set on the geometrics layer object itself.
        iGeometricsLayer::setSnapFilter({});
        iGeometricsLayer::setSnapFilterActive(false);
    }
    void TearDown() override {
        // The popups are children of the window, so they are deleted while it still exists, before
        // the base takes its own things down. findChildren returns a separate list, so deleting
        // inside the loop does not disturb the iteration.
        for (iPopupWidget* popup : window->findChildren<iPopupWidget*>())
            if (popup->findChild<iClassFilterWidget*>())
                delete popup;
        ModeFixture::TearDown();
    }

    // The filter panel of the popup the action opened.
    iClassFilterWidget* open(QAction* settings) {
        // The panel must exist as soon as trigger returns. Panels opened earlier may still be
        // children of the window, so the last one found is taken as the newest; with no panel at
        // all the result is null.
        settings->trigger();
        QList<iClassFilterWidget*> panels = window->findChildren<iClassFilterWidget*>();
        return panels.isEmpty() ? nullptr : panels.last();
    }
    static QStringList texts(iClassFilterWidget* panel) {
        QStringList list;
        for (iClassFilterItem* item : panel->getFilterItems())
            list << item->text();
        return list;
    }

    SarnetGeomMainUI* ui = nullptr;
};

TEST_F(SarnetFilterTest, ThePopupsListEachClassOnceLeavingOutTheirHiddenClasses) {
    // Set before the popup opens, because the items take their check marks from the filter at that
    // moment: item 1 starts checked and item 0 does not.
    geometrics->setSelectionFilter({"tColumn"});
    iClassFilterWidget* selection = open(ui->selectionFilterSettingsAction());
    ASSERT_NE(selection, nullptr);
    // The order follows the objects as they were added: beam, column, the second beam skipped,
    // point quote, and the hidden mark left out.
    EXPECT_EQ(texts(selection), QStringList({"Trave", "Pilastro", "Quota punto"}));
    const QList<iClassFilterItem*> items = selection->getFilterItems();
    EXPECT_EQ(items[0]->data().toString(), "tBeam");
    EXPECT_EQ(items[0]->toolTip(), "Trave");
    EXPECT_FALSE(items[0]->icon().isNull());
    EXPECT_FALSE(items[0]->isChecked());
    EXPECT_TRUE(items[1]->isChecked()); // in the layer's filter
    EXPECT_EQ(selection->getGroupBox()->title(), "Imposta filtro selezione");
    EXPECT_TRUE(selection->window()->isVisible());

    iGeometricsLayer::setSnapFilter({"tBeam"});
    iClassFilterWidget* snap = open(ui->snapFilterSettingsAction());
    ASSERT_NE(snap, nullptr);
    // The selection panel has not been deleted, so this makes sure that open() returned the new
    // one.
    ASSERT_NE(snap, selection);
    // The same objects give another list here: "Quota punto" is gone and "Segno" appears.
    EXPECT_EQ(texts(snap), QStringList({"Trave", "Pilastro", "Segno"}));
    EXPECT_TRUE(snap->getFilterItems()[0]->isChecked());
    EXPECT_EQ(snap->getGroupBox()->title(), "Imposta filtro snap");
}

TEST_F(SarnetFilterTest, NoClassSwitchesTheFilterOffAndOneClassSwitchesItOn) {
    iClassFilterWidget* selection = open(ui->selectionFilterSettingsAction());
    ASSERT_NE(selection, nullptr);
    // The action and the layer are both switched on first, so the two false values after the click
    // are real changes.
    ui->selectionFilterAction()->setChecked(true);
    geometrics->setSelectionFilterActive(true);
    QTest::mouseClick(selection->getNoneButton(), Qt::LeftButton);
    EXPECT_FALSE(ui->selectionFilterAction()->isChecked());
    EXPECT_FALSE(geometrics->getSelectionFilterActive());
    EXPECT_TRUE(geometrics->getSelectionFilter().empty());

    // Item 1 is tColumn. Choosing a class also switches the filter on, without a click on the
    // switch itself.
    QTest::mouseClick(selection->getFilterItems()[1], Qt::LeftButton);
    EXPECT_TRUE(ui->selectionFilterAction()->isChecked());
    EXPECT_TRUE(geometrics->getSelectionFilterActive());
    EXPECT_EQ(geometrics->getSelectionFilter(), (std::set<std::string>{"tColumn"}));

    iClassFilterWidget* snap = open(ui->snapFilterSettingsAction());
    ASSERT_NE(snap, nullptr);
    QTest::mouseClick(snap->getNoneButton(), Qt::LeftButton);
    EXPECT_FALSE(ui->snapFilterAction()->isChecked());
    EXPECT_FALSE(iGeometricsLayer::getSnapFilterActive());
    QTest::mouseClick(snap->getFilterItems()[0], Qt::LeftButton);
    EXPECT_TRUE(ui->snapFilterAction()->isChecked());
    EXPECT_TRUE(iGeometricsLayer::getSnapFilterActive());
    EXPECT_EQ(iGeometricsLayer::getSnapFilter(), (std::set<std::string>{"tBeam"}));

    // The switches themselves.
    QTest::mouseClick(itemOf(ui->selectionIndicator(), ui->selectionFilterAction()), Qt::LeftButton);
    // Choosing a class above left both filters on, so one click on each switch must turn it off in
    // the layer as well as on the button.
    EXPECT_FALSE(geometrics->getSelectionFilterActive());
    QTest::mouseClick(itemOf(ui->snapsIndicator(), ui->snapFilterAction()), Qt::LeftButton);
    EXPECT_FALSE(iGeometricsLayer::getSnapFilterActive());
}

TEST_F(SarnetGeomMainUITest, WithoutALayerNameThereAreNoSnapTogglesAndTheRestWorks) {
    auto* ui = addMode<SarnetGeomMainUI>("", "");
    EXPECT_TRUE(ui->snapActionGroup()->actions().isEmpty());
    EXPECT_EQ(ui->snapsIndicator()->findChildren<QStatusIndicatorItem*>().size(), 2); // the filter's two
    // The count is taken before the triggers and compared afterwards, so the check means "nothing
    // was opened" whatever panels were there already.
    const int panels = window->findChildren<iClassFilterWidget*>().size();
    ui->selectionFilterSettingsAction()->trigger();
    ui->snapFilterSettingsAction()->trigger();
    EXPECT_EQ(window->findChildren<iClassFilterWidget*>().size(), panels);

    iViewerEventHandler::setOrthoEnabled(false);
    // trigger() runs the action without a shown window. Ortho, grid and coordinates need no layer,
    // so they must react as in a mode that has one.
    ui->orthoAction()->trigger();
    EXPECT_TRUE(iViewerEventHandler::getOrthoEnabled());
    iViewerEventHandler::setOrthoEnabled(false);
    ui->gridAction()->trigger();
    EXPECT_FALSE(ui->gridAction()->isChecked());
    interactors->sigInteractorMoved.emit(iIAPoint({}, {}, {}, {0.f, 1.f, 2.f}));
    EXPECT_EQ(ui->coordinatesLabel()->text(),
              "Coordinate: <b><font color = #F49C1C>X: 0.000 m, Y: 1.000 m, Z: 2.000 m</font></b>");
}

} // namespace
