// The facade: application texts, construction and post-initialisation, the action registry,
// tool actions, the operations on UI modes that are no main UI mode, and the start-up entries.

#include "framework/mainui/tests/SarnetTest.h"

#include "framework/gui/shell/iAppInitCallBack.h"
#include "framework/gui/shell/iMainUI.h"
#include "framework/gui/shell/iSlidingDockGadget.h"
#include "framework/gui/widgets/iExtendedToolTip.h"
#include "framework/scene/interaction/iInteractor.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include <functional>
#include <string>
#include <vector>

// A tool the tool actions start.
class tPushTool : public iInteractor {
    KESTRUM_DECLARE(tPushTool, iInteractor, 1)
};
// Registration lets the class be made from its name, which is all a tool action carries in
// "interactorClass".
KESTRUM_REGISTER(tPushTool)

// A start-up entry's callback class.
class tStartupCallBack : public iStartupCallBack {
    KESTRUM_DECLARE(tStartupCallBack, iStartupCallBack, 1)
};
KESTRUM_REGISTER(tStartupCallBack)

namespace {
// Neither counter is ever reset; the exact values expected below hold because a single test in
// this file calls postInitialize.
int postInits = 0;
int modePostInits = 0;
} // namespace

// Counts the application's post step.
class tPostInitCallBack : public iAppInitCallBack {
    KESTRUM_DECLARE(tPostInitCallBack, iAppInitCallBack, 1)

public:
    void appPostInit() override { ++postInits; }
};
KESTRUM_REGISTER(tPostInitCallBack)

namespace {

// A UI mode of the shell that is not a main UI mode of this library.
class PlainMode : public iMainUI {
public:
    explicit PlainMode(const std::string& id) : iMainUI(id) { setCentralWidget(new QLabel("centro")); }
    void postInitialize() override { ++modePostInits; }
};

using SarnetFacadeTest = SarnetFixture;

// Runs without the fixture, since these texts are static and need no window. The first check holds
// only while nothing in the process has set a name or version: the result is then the bare
// separator. The values set here stay in place for later tests.
TEST(SarnetFacadeTexts, VersionStringJoinsNameAndVersion) {
    EXPECT_EQ(Sarnet::getAppVersionString(), " - ");
    Sarnet::setAppName("Vesk");
    Sarnet::setAppVersion("1.0.4");
    Sarnet::setHandledFileExtension("vsk");
    EXPECT_EQ(Sarnet::getAppVersionString(), "Vesk - 1.0.4");
    EXPECT_EQ(Sarnet::getAppName(), "Vesk");
    EXPECT_EQ(Sarnet::getAppVersion(), "1.0.4");
    EXPECT_EQ(Sarnet::getHandledFileExtension(), "vsk");
}

// Puts each global state into the opposite of what the facade should leave behind, then builds the
// facade and checks that it changed. Without that preparation, checks such as the disabled effects
// or the hidden window could pass although the facade did nothing.
TEST_F(SarnetFacadeTest, ConstructionWiresTheManagersTranslatesQtAndHidesTheWindow) {
    const QString appDir = QCoreApplication::applicationDirPath();
    // Checked first, so that a missing translation file stops the test here and does not show up
    // later as a wrong button text.
    ASSERT_TRUE(QFile::exists(appDir + "/locale/qt_it.qm"));
    // Qt reports a single effect as enabled only while UI_General is on, so without this line the
    // later EXPECT_FALSE checks would prove nothing.
    QApplication::setEffectEnabled(Qt::UI_General, true);
    for (Qt::UIEffect effect : {Qt::UI_AnimateMenu, Qt::UI_FadeMenu, Qt::UI_AnimateCombo})
        QApplication::setEffectEnabled(effect, true);
    ASSERT_TRUE(QApplication::isEffectEnabled(Qt::UI_AnimateMenu));
    iSlidingDockGadget::setAnimEnabled(true);
    const QString plugins = appDir + "/qplugins";
    EXPECT_FALSE(QCoreApplication::libraryPaths().contains(plugins));
    // The button takes its text when the box is made, so each check builds a new box: "Cancel"
    // before the facade, "Annulla" while its translator is installed, "Cancel" again after its
    // release.
    EXPECT_EQ(QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text(), "Cancel");
    // Shown before the facade exists, because a window that was never shown also counts as hidden
    // and the isHidden check would then be empty.
    showWindow();

    makeFacade();
    EXPECT_EQ(Sarnet::getInstance(), facade.get());
    EXPECT_EQ(Sarnet::getMainWindow(), window.get());
    EXPECT_EQ(Sarnet::getApplication(), qobject_cast<iApplication*>(qApp));
    EXPECT_EQ(Sarnet::getLayersManager(), layers.get());
    EXPECT_EQ(Sarnet::getInteractorManager(), interactors.get());
    EXPECT_EQ(window->getLayersManager(), layers.get());
    EXPECT_EQ(window->getInteractorManager(), interactors.get());
    EXPECT_EQ(interactors->getLayersManager(), layers.get());
    EXPECT_EQ(QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text(), "Annulla");
    EXPECT_TRUE(QCoreApplication::libraryPaths().contains(plugins));
    for (Qt::UIEffect effect : {Qt::UI_AnimateMenu, Qt::UI_FadeMenu, Qt::UI_AnimateCombo})
        EXPECT_FALSE(QApplication::isEffectEnabled(effect)) << effect;
    EXPECT_FALSE(iSlidingDockGadget::animEnabled());
    EXPECT_TRUE(window->isHidden());

    facade->showMainWindow();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isMaximized());

    // The facade releases its translator, and only that.
    facade.reset();
    EXPECT_EQ(Sarnet::getInstance(), nullptr);
    EXPECT_EQ(QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text(), "Cancel");
    EXPECT_EQ(window->getLayersManager(), layers.get());
}

// Starts from a current layer and a current mode that differ from the expected ones, so both
// switches made by postInitialize can be seen.
TEST_F(SarnetFacadeTest, PostInitializeRunsTheWindowTheFirstModeTheGeometricsLayerAndTheAppCallbacks) {
    iLayersManager::registerNodeLayerClass("iNodeLayer", "Paratie");
    ASSERT_TRUE(iLayersManager::setCurrentLayer(std::string("Paratie")));
    ASSERT_TRUE(iApplication::registerAppInitCallBack("tPostInitCallBack"));
    window->addUi(new PlainMode("a"), "a", QString(), QIcon());
    window->addUi(new PlainMode("b"), "b", QString(), QIcon());
    // Makes mode "b" current; the expected index 0 afterwards is therefore a real change back to
    // "a".
    window->setCurrentUI(1);
    makeFacade();

    facade->postInitialize();
    // Two modes were added and the count is 2, so post-initialisation is not limited to the mode
    // that ends up current.
    EXPECT_EQ(modePostInits, 2);
    EXPECT_EQ(window->currentUIIndex(), 0);
    EXPECT_EQ(iLayersManager::getCurrentLayer(), geometrics);
    EXPECT_EQ(postInits, 1);
}

// Registering an id twice moves the registry entry to the new action but does not delete the old
// one. Code that still holds the first pointer can go on using it for as long as the window lives,
// as the window is the parent of both.
TEST_F(SarnetFacadeTest, AnActionUnderAnIdTakenReplacesTheEntryAndTheFirstStaysAChildOfTheWindow) {
    makeFacade();
    QAction* first = Sarnet::addAction("nuovo", "Nuovo", "Nuovo progetto", ":/images/new.png",
                                       "Crea un progetto vuoto", "Ctrl+Shift+A", "nuovo");
    QAction* second = Sarnet::addAction("nuovo", "Nuovo 2", "", "", "", "", "");
    EXPECT_EQ(Sarnet::getAction("nuovo"), second);
    EXPECT_EQ(first->parent(), window.get());
    EXPECT_EQ(second->parent(), window.get());

    EXPECT_EQ(first->text(), "Nuovo");
    EXPECT_EQ(first->statusTip(), "Nuovo progetto");
    EXPECT_FALSE(first->icon().isNull());
    // The tool tip is built from the title and the long description; the short text "Nuovo
    // progetto" goes to the status tip alone.
    EXPECT_EQ(first->toolTip(), makeExtendedToolTip("Nuovo", "Crea un progetto vuoto"));
    EXPECT_EQ(first->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    EXPECT_EQ(first->property("idynamichelpurl").toString(), "nuovo");
    EXPECT_TRUE(second->shortcut().isEmpty());
    EXPECT_TRUE(second->icon().isNull());
    EXPECT_TRUE(iApplication::dynamicHelpActions().contains(first));
    EXPECT_FALSE(iApplication::dynamicHelpActions().contains(second)); // no help page
}

// The lookup itself inserts a null entry for an unknown id. After getAction a contains test on the
// map no longer tells whether an action was registered, and code walking the map must expect null
// values.
TEST_F(SarnetFacadeTest, AnAbsentIdGivesNullAndLeavesANullEntry) {
    makeFacade();
    // Uses contains, not getAction, because asking through getAction would already create the
    // entry.
    ASSERT_FALSE(Sarnet::getMainActionsMap().contains("x"));
    EXPECT_EQ(Sarnet::getAction("x"), nullptr);
    ASSERT_TRUE(Sarnet::getMainActionsMap().contains("x"));
    EXPECT_EQ(Sarnet::getMainActionsMap().value("x"), nullptr);
    // The window's own action is there, a child of the window.
    QAction* help = Sarnet::getAction("dynamicHelp");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->parent(), window.get());
}

// Follows a tool action from its creation to the tool on the interactor manager, then triggers
// actions whose class cannot give a tool. The count stays at 1 throughout the second part, so a
// failed start neither pushes anything nor removes the tool already there.
TEST_F(SarnetFacadeTest, AToolActionPushesOneToolOfItsClassAndNothingForAnUnknownOrForeignClass) {
    makeFacade();
    QAction* action = Sarnet::addInteractorAction("spingi", "tPushTool", "Spingi", "Avvia lo strumento", "",
                                                  "Uno strumento di prova", "", "");
    EXPECT_EQ(action->parent(), window.get());
    EXPECT_EQ(Sarnet::getAction("spingi"), action);
    EXPECT_EQ(action->property("interactorClass").toString(), "tPushTool");
    // With an empty last argument the class name serves as the help page; the action "altro" below
    // shows that a given page, "pagina", wins over it.
    EXPECT_EQ(action->property("idynamichelpurl").toString(), "tPushTool"); // empty help page
    EXPECT_EQ(action->toolTip(), makeExtendedToolTip("Spingi", "Uno strumento di prova"));

    action->trigger();
    // An assertion, since the next line dereferences the current tool.
    ASSERT_EQ(interactors->getCount(), 1);
    EXPECT_STREQ(interactors->getCurrentInteractor()->getClassName(), "tPushTool");

    QAction* other = Sarnet::addInteractorAction("altro", "tPushTool", "Altro", "", "", "", "", "pagina");
    EXPECT_EQ(other->property("idynamichelpurl").toString(), "pagina");
    // Three ways to fail: a name without a class, a registered class that is not a tool, and no
    // name at all. "Sarnet" can be made by name, as the last test shows, so it is the type of the
    // object that rules it out.
    for (const char* name : {"NoSuchTool", "Sarnet", ""}) {
        QAction* unknown = Sarnet::addInteractorAction(name, name, name, "", "", "", "", "");
        unknown->trigger();
        EXPECT_EQ(interactors->getCount(), 1) << name;
    }
    // A copy of the action without the property starts nothing either.
    QAction* plain = Sarnet::addAction("semplice", "Semplice", "", "", "", "", "");
    // Connected by hand, so that the slot runs with a sender that has no "interactorClass"
    // property.
    QObject::connect(plain, &QAction::triggered, window.get(), &SarnetMainWindow::interactorActionTriggered);
    plain->trigger();
    EXPECT_EQ(interactors->getCount(), 1);
}

// Covers two kinds of unsuitable id: "dEdivoru" names a mode that exists but has the wrong type,
// and "nessuno" names no mode. Both must give the same refusal, -1, false or null, and leave the
// window, the action and the widget as they were.
TEST_F(SarnetFacadeTest, OperationsOnAModeThatIsNoMainUIChangeNothing) {
    window->addUi(new PlainMode("dEdivoru"), "Paratie", QString(), QIcon());
    makeFacade();
    // Shows that the mode can be found, so the refusals for this id come from its type and not
    // from a failed lookup.
    ASSERT_NE(Sarnet::getMainUI("dEdivoru"), nullptr);
    QAction* action = Sarnet::addAction("azione", "Azione", "", "", "", "", "");
    QWidget widget;
    // Counted after the action is added, because the action becomes a child of the window and
    // would otherwise raise the later count by one.
    const int children = window->findChildren<QObject*>().size();

    for (const QString id : {"dEdivoru", "nessuno"}) {
        struct Case {
            const char* operation;
            int result;
        };
        // The operations run here, in the order written, while the table is being filled; the loop
        // below only compares the stored results, using the name to tell which call failed.
        const std::vector<Case> indices = {
            {"addRibbonTab", Sarnet::addRibbonTab(id, "Tab", "Sarnet::SarnetMainUI::tab", QIcon())},
            {"findRibbonTab", Sarnet::findRibbonTab(id, "Sarnet::SarnetMainUI::tab")},
            {"insertRibbon", Sarnet::insertRibbon(id, 0, 0, "Gruppo", "Sarnet::SarnetMainUI::gruppo")},
            {"addRibbon", Sarnet::addRibbon(id, 0, "Gruppo", "Sarnet::SarnetMainUI::gruppo")},
            {"findRibbon", Sarnet::findRibbon(id, -1, "Sarnet::SarnetMainUI::gruppo")},
            {"insertTabbedGroup",
             Sarnet::insertTabbedGroup(id, 0, "Palette", "Sarnet::SarnetMainUI::p", QIcon(), "")},
            {"findTabbedGroupById", Sarnet::findTabbedGroupById(id, "Sarnet::SarnetMainUI::p")},
            {"insertTabbedView", Sarnet::insertTabbedView(id, 0, 0, nullptr, "Vista", "v", QIcon(), "")},
            {"findTabbedViewById", Sarnet::findTabbedViewById(id, 0, "v")},
        };
        for (const Case& c : indices)
            EXPECT_EQ(c.result, -1) << c.operation << " on " << id.toStdString();
        EXPECT_FALSE(Sarnet::insertRibbonAction(id, 0, 0, action, "a", 0, 0)) << id.toStdString();
        EXPECT_FALSE(Sarnet::insertRibbonWidget(id, 0, 0, &widget, "w", 0, 0)) << id.toStdString();
        EXPECT_EQ(Sarnet::findRibbonWidget(id, 0, 0, "a"), nullptr) << id.toStdString();
        // Returns nothing to check, so its effect is covered by the child count after the loop.
        Sarnet::addCentralView(id, nullptr, "Vista");
    }
    EXPECT_TRUE(action->associatedWidgets().isEmpty());
    // Placing a widget in a window's layout gives it a parent; a null parent shows that
    // insertRibbonWidget did not take it over.
    EXPECT_EQ(widget.parent(), nullptr);
    EXPECT_EQ(window->findChildren<QObject*>().size(), children);
}

// The entries are held statically, so no facade is needed, but the check for an empty list
// requires that no earlier test in the process has registered one. Of four calls two succeed: the
// unknown class and the repeated id are refused, which leaves "nuovo" at index 0 and "esempio" at
// index 1.
TEST(SarnetFacadeStartup, EntriesNeedARegisteredClassAndANewIdAndKeepTheirFieldsInPlace) {
    int data = 7;
    EXPECT_FALSE(Sarnet::registerStartupCallBack("nuovo", "Nuovo progetto", "Una paratia vuota",
                                                 ":/images/new.png", "NoSuchCallBack", &data));
    EXPECT_TRUE(Sarnet::getStartupCbItems().empty());
    ASSERT_TRUE(Sarnet::registerStartupCallBack("nuovo", "Nuovo progetto", "Una paratia vuota",
                                                ":/images/new.png", "tStartupCallBack", &data));
    // Every field but the id and the class differs from the first call, so the field checks on
    // items[0] would reveal an overwritten entry.
    EXPECT_FALSE(Sarnet::registerStartupCallBack("nuovo", "Altro", "Altra descrizione",
                                                 ":/images/library.png", "tStartupCallBack", nullptr));
    ASSERT_TRUE(Sarnet::registerStartupCallBack("esempio", "Da un esempio", "Apre un esempio",
                                                ":/images/library.png", "tStartupCallBack", nullptr));
    const std::vector<iStartupCBItem>& items = Sarnet::getStartupCbItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].getId(), "nuovo");
    EXPECT_EQ(items[0].getIcon(), ":/images/new.png");
    EXPECT_EQ(items[0].getTitle(), "Nuovo progetto");
    EXPECT_EQ(items[0].getDescr(), "Una paratia vuota");
    EXPECT_EQ(items[0].getCbClass(), "tStartupCallBack");
    // Compares addresses: the entry keeps the pointer it was given and does not copy the integer.
    EXPECT_EQ(items[0].getData(), &data);
    EXPECT_EQ(items[1].getId(), "esempio");
}

// A facade made through the class registry must not take over the static instance, window or
// application, nor release them when it dies. Anything that creates classes by name can therefore
// make and delete one while the launcher's facade is in use.
TEST_F(SarnetFacadeTest, AFacadeMadeByNameLeavesTheLaunchersFacadeAlone) {
    makeFacade();
    std::unique_ptr<Kestrum> made(Kestrum::newClass("Sarnet"));
    ASSERT_NE(dynamic_cast<Sarnet*>(made.get()), nullptr);
    EXPECT_STREQ(made->getParentClassName(), "Kestrum");
    EXPECT_EQ(made->getClassVersion(), 1);
    // Destroyed before the checks, so that they cover the destructor as well as the constructor;
    // "Annulla" at the end shows that the launcher's translator is still installed.
    made.reset();
    EXPECT_EQ(Sarnet::getInstance(), facade.get());
    EXPECT_EQ(Sarnet::getMainWindow(), window.get());
    EXPECT_EQ(Sarnet::getApplication(), qobject_cast<iApplication*>(qApp));
    EXPECT_EQ(QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text(), "Annulla");
}

} // namespace
