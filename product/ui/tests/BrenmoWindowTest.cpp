// The product window: its title, the show and hide commands over "iGeometricsLayer", the close
// guard that asks every UI mode, the version string and the help addresses.

#include "product/ui/ondrelAboutBox.h"
#include "product/ui/pOndrelHelp.h"
#include "product/ui/pOndrelMainWindow.h"
#include "product/ui/pOndrelUI.h"

#include "UrlCatcher.h"
#include "family/model/tests/FerrowTestSupport.h"

#include "framework/gui/shell/iApplication.h"
#include "framework/gui/shell/iRibbonBar.h"
#include "framework/mainui/Sarnet.h"

#include "framework/gui/shell/iMainUI.h"
#include "framework/gui/shell/iMozilla.h"
#include "framework/mainui/SarnetLayersManager.h"
#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iInteractorManager.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebView>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Checks the product window through real managers and a real widget tree: the fixture makes the
// managers, a test builds the window over them, and actions, tabs or the mode are then driven and
// compared with literal tables. Registered layers, the environment variable LANG and the help
// folder beside the executable are shared by the process, so tear-down order and the small scope
// classes matter. Modal boxes and page loads need the event loop, which is why helpers poll
// instead of reading at once. PrintTo sits outside the anonymous namespace so that GoogleTest
// finds it by argument-dependent lookup and prints a QString as text in failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// What the launcher makes before the window: the layers manager with "iGeometricsLayer" (unless
// a test leaves it out) and the interactor manager.
class ProductWindow : public testing::Test {
protected:
    // Both managers exist before a test can call makeWindow. No layer is registered here, so a
    // test can also see the window without one.
    void SetUp() override {
        layers = std::make_unique<SarnetLayersManager>();
        interactors = std::make_unique<iInteractorManager>();
    }
    // Goes backwards through the making: the window first, then the interactors, then the layers'
    // objects while their manager still exists, and the manager last. Resetting an empty window
    // pointer is harmless, so a test may already have dropped it.
    void TearDown() override {
        window.reset();
        interactors.reset();
        layers->freeLayerObjects();
        layers.reset();
    }

    // Returns void because GoogleTest's ASSERT macros need that. The cast leaves null if the
    // registered layer is of another class, and the assertion then reports it.
    void registerGeometrics() {
        geometrics = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        ASSERT_NE(geometrics, nullptr);
    }
    // The fixed geometry gives the window the same starting size in all tests that use it; it
    // stays hidden until a test shows it.
    void makeWindow() {
        window = std::make_unique<pOndrelMainWindow>();
        window->setGeometry(60, 40, 1000, 700);
    }
    // Searches the window's children, at any depth, by object name. A missing action is reported
    // without stopping the test, since a function with a result can't use ASSERT, so callers that
    // trigger it check for null first.
    QAction* command(const char* name) const {
        auto* action = window->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(action, nullptr) << name;
        return action;
    }

    std::unique_ptr<SarnetLayersManager> layers;
    // Borrowed pointer: null until registerGeometrics has run, and not to be used after TearDown
    // has freed the layers.
    iGeometricsLayer* geometrics = nullptr;
    std::unique_ptr<iInteractorManager> interactors;
    // Declared last, so that it would also be destroyed before the managers if the members were
    // left to their own destructors.
    std::unique_ptr<pOndrelMainWindow> window;
};

// The expected text is the name and the version that the test program's main sets before any
// window is built, joined by " - ".
TEST_F(ProductWindow, IsTitledWithTheFacadesVersionString) {
    makeWindow();
    EXPECT_EQ(window->windowTitle(), QString("Vesk - 1.0.4"));
}

TEST_F(ProductWindow, HoldsTheProductModeUnderItsId) {
    makeWindow();
    // A fatal check, because front() on an empty list is undefined.
    ASSERT_EQ(window->getUIList().size(), 1);
    auto* ui = dynamic_cast<pOndrelUI*>(window->getUIList().front());
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->getMainUIID(), QString("dEdivoru"));
    // The lookup by id must give the very object from the list, not merely one of the same class.
    EXPECT_EQ(window->getMainUI("dEdivoru"), ui);
    EXPECT_EQ(window->modesTabBar()->count(), 1);
    EXPECT_EQ(window->modesTabBar()->tabText(0), QString("Vesk"));
    // The about box is the window's child, handed to the mode.
    auto* box = window->findChild<ondrelAboutBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ui->aboutBox(), box);
    EXPECT_EQ(box->windowType(), Qt::SplashScreen);
}

// The registration record: made by name, parent "mKarvoMainUI", version 1, nothing of its own
// in its record.
TEST_F(ProductWindow, TheModeIsMadeByName) {
    makeWindow();
    iClass* cls = iClass::findClass("pOndrelUI");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->getParentName(), "mKarvoMainUI");
    EXPECT_EQ(cls->getVersion(), 1);
    // The smart pointer owns the object made by name, which is never put in a window.
    std::unique_ptr<Kestrum> made(Kestrum::newClass("pOndrelUI"));
    ASSERT_NE(dynamic_cast<pOndrelUI*>(made.get()), nullptr);
    EXPECT_STREQ(made->getClassName(), "pOndrelUI");
    EXPECT_EQ(made->getClassVersion(), 1);
    const ferrow_test::Part part = ferrow_test::partOf(ferrow_test::recordOf(made.get()), "pOndrelUI");
    // Checked apart from the payload: an absent part could also look empty, so both lines are
    // needed to say "written, but with nothing in it".
    EXPECT_TRUE(part.found);
    EXPECT_TRUE(part.payload.empty());
}

// The tab "&Vista" with its two groups and five commands: texts, tips and icons (the icons are
// the library's own resources, so a missing one gives a null picture). A second lookup by id
// finds the same tab and groups, as a plug-in adding to them does.
TEST_F(ProductWindow, TheViewTabHoldsTheShowAndHideCommands) {
    makeWindow();
    auto* ui = dynamic_cast<pOndrelUI*>(window->getMainUI("dEdivoru"));
    ASSERT_NE(ui, nullptr);
    const int tab = ui->findRibbonTab("Sarnet::SarnetMainUI::iRibbonViewTab");
    // The index is used for all later lookups, so a negative one ends the test here.
    ASSERT_GE(tab, 0);
    EXPECT_EQ(ui->getRibbonBar()->tabWidget()->tabText(tab), QString("&Vista"));
    EXPECT_EQ(ui->findRibbonTab("Sarnet::SarnetMainUI::iRibbonViewTab"), tab);
    EXPECT_EQ(ui->getRibbonBar()->findTabById("Sarnet::SarnetMainUI::iRibbonViewTab"), tab);

    struct Command {
        const char* name;
        const char* text;
        const char* tip;
        const char* icon;
    };
    struct Group {
        const char* id;
        const char* title;
        std::vector<Command> commands;
    };
    const Group groups[] = {
        {"pOndrelMainWindow::Visualizza",
         "Visualizza",
         {{"showAll", "Tutti", "Visualizza tutti gli oggetti precedentemente nascosti", ":/images/general/showall.png"},
          {"showSelected", "Selezionati", "Visualizza tutti gli oggetti selezionati precedentemente nascosti",
           ":/images/general/showsel.png"}}},
        {"pOndrelMainWindow::Nascondi",
         "Nascondi",
         {{"hideAll", "Tutti", "Nasconde tutti gli oggetti", ":/images/general/hideall.png"},
          {"hideSelected", "Selezionati", "Nasconde tutti gli oggetti selezionati", ":/images/general/hidesel.png"},
          {"hideUnSelected", "Non selezionati", "Nasconde tutti gli oggetti non selezionati",
           ":/images/general/hideunsel.png"}}},
    };
    // The place a group must have in the tab: 0 for the first row of the table, 1 for the second.
    // It ties the order on screen to the order of the table.
    int position = 0;
    for (const Group& group : groups) {
        SCOPED_TRACE(group.title);
        const int index = ui->findRibbon(tab, group.id);
        ASSERT_EQ(index, position++);
        iRibbonWidget* widget = ui->getRibbonBar()->getRibbon(tab, index);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->getTitle(), QString(group.title));
        // Collected in the order of the grid's items. Items that hold no tool button are skipped,
        // so labels or spacers don't shift the comparison.
        std::vector<QAction*> actions;
        for (int i = 0; i < widget->grid()->count(); ++i)
            if (auto* button = qobject_cast<QToolButton*>(widget->grid()->itemAt(i)->widget()))
                actions.push_back(button->defaultAction());
        // Must be fatal: the loop below indexes group.commands by the position in actions. The
        // expected sizes are 2 and then 3.
        ASSERT_EQ(actions.size(), group.commands.size());
        for (std::size_t i = 0; i < actions.size(); ++i) {
            const Command& row = group.commands[i];
            SCOPED_TRACE(row.name);
            QAction* action = actions[i];
            EXPECT_EQ(action, command(row.name));
            EXPECT_EQ(action->text(), QString(row.text));
            EXPECT_EQ(action->statusTip(), QString(row.tip));
            EXPECT_EQ(action->toolTip(), QString(row.tip));
            // The window as parent is what lets command() find the action through findChild.
            EXPECT_EQ(action->parent(), window.get());
            const QImage expected = QIcon(row.icon).pixmap(32, 32).toImage();
            // Two null images compare equal, so without this check a missing resource would pass
            // the comparison that follows.
            EXPECT_FALSE(expected.isNull());
            EXPECT_EQ(action->icon().pixmap(32, 32).toImage(), expected);
        }
    }

    // Through the facade, as plug-ins look them up.
    Sarnet facade(qobject_cast<iApplication*>(qApp), window.get(), layers.get(), interactors.get());
    // The static lookups must agree with the direct ones above. The facade is a local of the test,
    // so it is gone before TearDown drops the window it was given.
    EXPECT_EQ(Sarnet::findRibbonTab("dEdivoru", "Sarnet::SarnetMainUI::iRibbonViewTab"), tab);
    EXPECT_EQ(Sarnet::findRibbon("dEdivoru", tab, "pOndrelMainWindow::Visualizza"), 0);
    EXPECT_EQ(Sarnet::findRibbon("dEdivoru", tab, "pOndrelMainWindow::Nascondi"), 1);
}

// Three objects, the middle one selected; each row triggers its command on the state the rows
// before it left, and says which objects are visible then.
TEST_F(ProductWindow, ShowAndHideCommandsActOnTheGeometricsLayer) {
    registerGeometrics();
    makeWindow();
    std::vector<osg::ref_ptr<iGeometricGroup>> objects;
    for (const char* name : {"a", "b", "c"}) {
        osg::ref_ptr<iGeometricGroup> object = new iGeometricGroup;
        object->setName(name);
        geometrics->addObject(object.get(), true);
        objects.push_back(object);
    }
    // The selection is made once and never changed, so the table also shows that it outlives
    // hiding: "b" can still be brought back by showSelected.
    geometrics->addObjectSelection(objects[1].get());
    ASSERT_TRUE(geometrics->isObjectSelected(objects[1].get()));

    struct Row {
        const char* command;
        bool a, b, c;
    };
    // With "b" selected, hideUnSelected leaves only "b" and showAll brings back the rest;
    // hideSelected removes "b" and showSelected returns it. After hideAll, showSelected gives
    // (false, true, false), which proves that it touches the selected object alone. Rows can't be
    // reordered without new expectations.
    const Row rows[] = {
        {"hideUnSelected", false, true, false}, {"showAll", true, true, true},
        {"hideSelected", true, false, true},    {"showSelected", true, true, true},
        {"hideAll", false, false, false},       {"showSelected", false, true, false},
        {"showAll", true, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        QAction* action = command(row.command);
        ASSERT_NE(action, nullptr);
        action->trigger();
        EXPECT_EQ(objects[0]->get_visible(), row.a);
        EXPECT_EQ(objects[1]->get_visible(), row.b);
        EXPECT_EQ(objects[2]->get_visible(), row.c);
    }
}

TEST_F(ProductWindow, WithoutTheGeometricsLayerTheCommandsDoNothing) {
    makeWindow();
    // States the precondition: the layer must really be absent, or the loop would prove nothing.
    ASSERT_EQ(iLayersManager::getLayer("iGeometricsLayer"), nullptr);
    for (const char* name : {"showAll", "showSelected", "hideAll", "hideSelected", "hideUnSelected"}) {
        QAction* action = command(name);
        ASSERT_NE(action, nullptr);
        action->trigger();
    }
    // The commands must not create the layer as a side effect of looking for it.
    EXPECT_EQ(iLayersManager::getLayer("iGeometricsLayer"), nullptr);
}

TEST_F(ProductWindow, PostInitializeMakesTheGeometricsLayerCurrent) {
    registerGeometrics();
    iNodeLayer* other = iLayersManager::registerNodeLayerClass("iNodeLayer", "otherLayer");
    ASSERT_NE(other, nullptr);
    makeWindow();
    // Another layer is made current first, so the final check can only pass if postInitialize
    // changes it.
    ASSERT_TRUE(iLayersManager::setCurrentLayer(std::string("otherLayer")));
    window->postInitialize();
    EXPECT_EQ(layers->getCurrentLayer(), geometrics);
}

// A UI mode that counts how often it is asked and answers as told.
class CountingUI : public iMainUI {
public:
    explicit CountingUI(bool answer) : m_answer(answer) {}
    // Counts before answering, so a refusal is counted as well.
    bool canQuit() override {
        ++asked;
        return m_answer;
    }
    // Public so that the test can read it after the window has tried to close.
    int asked = 0;

private:
    bool m_answer;
};

TEST_F(ProductWindow, ClosingAsksEveryModeAndStopsAtTheFirstRefusal) {
    struct Row {
        bool first, second;
        bool closed;
        int firstAsked, secondAsked;
    };
    // In the second row the first mode refuses, so the second is asked 0 times; in the first row
    // the refusal comes last and both are asked once. The third row closes, which also shows that
    // the product's own mode, already in the window, doesn't object.
    const Row rows[] = {
        {true, false, false, 1, 1},
        {false, true, false, 1, 0},
        {true, true, true, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.first << ' ' << row.second);
        // A new window and new modes for each row, so the counts start from zero.
        makeWindow();
        auto* first = new CountingUI(row.first);
        auto* second = new CountingUI(row.second);
        window->addUi(first, "primo", "primo", QIcon());
        window->addUi(second, "secondo", "secondo", QIcon());
        window->show();
        EXPECT_EQ(window->close(), row.closed);
        EXPECT_EQ(window->isVisible(), !row.closed);
        // The modes were handed to the window and are not deleted here, so their counts are read
        // before the window goes.
        EXPECT_EQ(first->asked, row.firstAsked);
        EXPECT_EQ(second->asked, row.secondAsked);
        // Destroys the old window before the next round builds one; assigning in makeWindow alone
        // would let the two overlap.
        window.reset();
    }
}

// The product mode with openUrl recorded instead of shown.
// Help files under <application folder>/help/it/ while a test lives; removed afterwards.
class ItalianHelp {
public:
    // Only works out the path; nothing is on disk until write() is called.
    ItalianHelp() : m_root(QCoreApplication::applicationDirPath() + "/help") {}
    // Removes the whole help folder, not just the files this object wrote. With two objects alive,
    // the first to go takes the files of both.
    ~ItalianHelp() { QDir(m_root).removeRecursively(); }
    // Makes the folders on the way, so a relative path such as "dhelp/tutorial.html" needs no
    // preparation. The file is closed when the function returns, so its content is there for the
    // next reader.
    void write(const QString& relative, const QByteArray& content) {
        const QString path = m_root + "/it/" + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // The title goes into the head, where a web view's title() can report it, so a test can tell
    // which page was loaded.
    void page(const QString& relative, const QString& title) {
        write(relative, ("<!DOCTYPE html><html><head><title>" + title + "</title></head><body>" + title +
                         "</body></html>")
                            .toUtf8());
    }

private:
    QString m_root;
};

// LANG for the scope of a test.
class ScopedLang {
public:
    // The old value is saved in the initialiser list, before the body overwrites it.
    explicit ScopedLang(const char* value) : m_old(qgetenv("LANG")) { qputenv("LANG", value); }
    // A LANG that was unset comes back as empty; iGetCurrentLocale treats the two alike.
    ~ScopedLang() { qputenv("LANG", m_old); }

private:
    QByteArray m_old;
};

// The condition is tested before the clock, so one that already holds returns at once. Between
// tests qWait runs the event loop, without which a page could not go on loading. Gives up after
// about 20 seconds.
bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 20000)
            return false;
        QTest::qWait(20);
    }
    return true;
}

// One action may sit on several buttons, so only a visible one will do for a mouse click. A button
// on a tab that isn't current counts as hidden: select the tab first. Returns null if there is
// none.
QToolButton* buttonOf(QWidget* window, QAction* action) {
    for (QToolButton* b : window->findChildren<QToolButton*>())
        if (b->defaultAction() == action && b->isVisible())
            return b;
    return nullptr;
}

// The text of the message box that `trigger` opens, closed with its Ok button.
QString messageBoxOf(const std::function<void()>& trigger) {
    // Returned unchanged if no box appears, so the caller's comparison fails with a readable text.
    QString text = "<no message box>";
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !box->button(QMessageBox::Ok))
            return;
        // Stopped first, so that the timer can't fire again for the same box while it is being
        // handled.
        poll.stop();
        text = box->text();
        const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
        QDir().mkpath(folder);
        box->grab().save(folder + "/manual-missing.png");
        // Closing the box ends its modal loop, which lets the blocked trigger() return.
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    // Must run before trigger(): a modal box blocks there in its own event loop, and only the
    // timer can reach it.
    poll.start();
    trigger();
    // Leaves time for two or so polls, in case the box was opened without blocking.
    QTest::qWait(50);
    poll.stop();
    return text;
}

// Under the C locale (or any LANG naming no language) the help is the Italian one: the dynamic
// help's index and the tutorial load from help/it/; "Manuale" without the manual says so.
TEST_F(ProductWindow, WithTheCLocaleTheHelpIsItalianAndAMissingManualIsSaid) {
    // iGetCurrentLocale cuts "C.UTF-8" at the dot to "C", which names no language, and answers
    // "it".
    ScopedLang lang("C.UTF-8");
    ItalianHelp help;
    // The pages are written before the window is built and shown, so that they are there for the
    // first load. The manual is left out on purpose.
    help.page("dhelp/Indice.html", "Indice della guida");
    help.page("dhelp/tutorial.html", "Tutorial di Vesk");
    makeWindow();
    auto* ui = dynamic_cast<pOndrelUI*>(window->getMainUI("dEdivoru"));
    ASSERT_NE(ui, nullptr);
    window->setCurrentUI(0);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Makes the tab current so that buttonOf can find its buttons visible.
    ui->getRibbonBar()->tabWidget()->setCurrentIndex(0); // "&File", with the "Aiuto" group
    QTest::qWait(20);

    iDynamicHelp* dynamic = window->dynamicHelp();
    ASSERT_NE(dynamic, nullptr);
    // Loading is asynchronous, so the title is waited for; on failure the actual title and address
    // are printed.
    EXPECT_TRUE(waitFor([&] { return dynamic->browser()->view()->title() == "Indice della guida"; }))
        << dynamic->browser()->view()->title().toStdString() << " at "
        << dynamic->browser()->currentAddress().toStdString();

    QToolButton* tutorial = buttonOf(window.get(), ui->tutorialAction());
    ASSERT_NE(tutorial, nullptr);
    QTest::mouseClick(tutorial, Qt::LeftButton);
    // The window is looked up by the same key that openUrl receives for the tutorial in the test
    // with RecordingUI.
    iMozilla* tutorialWindow = ui->helpWindow("VeskTutorial");
    ASSERT_NE(tutorialWindow, nullptr);
    EXPECT_TRUE(waitFor([&] { return tutorialWindow->view()->title() == "Tutorial di Vesk"; }))
        << tutorialWindow->view()->title().toStdString() << " at "
        << tutorialWindow->currentAddress().toStdString();
    tutorialWindow->close();

    QToolButton* manual = buttonOf(window.get(), ui->manualAction());
    ASSERT_NE(manual, nullptr);
    // The click doesn't return until the box is closed, so it has to go through messageBoxOf.
    EXPECT_EQ(messageBoxOf([&] { QTest::mouseClick(manual, Qt::LeftButton); }),
              QString::fromUtf8("Il manuale non è installato."));
}

class RecordingUI : public pOndrelUI {
public:
    // Replaces the opening of a window, so the test sees the exact key, title and address without
    // loading a page.
    void openUrl(const QString& key, const QString& title, const QString& address) override {
        calls.push_back({key, title, address});
    }
    std::vector<std::vector<QString>> calls;
};

TEST_F(ProductWindow, TheHelpPagesReachTheirWindowsAndTheViewer) {
    makeWindow();
    auto* ui = new RecordingUI;
    window->addUi(ui, "registra", "registra", QIcon());
    const QString help = QCoreApplication::applicationDirPath() + "/help/it/";
    // Without their pages the two commands say so and open no window.
    EXPECT_EQ(messageBoxOf([&] { ui->showNews(); }),
              QString::fromUtf8("Le novità della versione non sono installate."));
    EXPECT_EQ(messageBoxOf([&] { ui->showTutorial(); }), QString::fromUtf8("Il tutorial non è installato."));
    // The messages alone don't prove that nothing was opened; the empty record does.
    EXPECT_TRUE(ui->calls.empty());

    ItalianHelp pages;
    pages.page("dhelp/Novitadelleversioni.html", "Novita'");
    pages.page("dhelp/tutorial.html", "Tutorial");
    ui->showNews();
    ui->showTutorial();
    // Fatal, since the two entries are indexed next.
    ASSERT_EQ(ui->calls.size(), 2u);
    EXPECT_EQ(ui->calls[0], (std::vector<QString>{"VeskNews", "Vesk - Novita'",
                                                  QUrl::fromLocalFile(help + "dhelp/Novitadelleversioni.html").toString()}));
    EXPECT_EQ(ui->calls[1], (std::vector<QString>{"VeskTutorial", "Vesk - Tutorial",
                                                  QUrl::fromLocalFile(help + "dhelp/tutorial.html").toString()}));
    // The commands of the mode's "Aiuto" group lead there too.
    ui->newsAction()->trigger();
    EXPECT_EQ(ui->calls.size(), 3u);

    // The manual goes to the desktop's viewer, here a handler of the test.
    ItalianHelp installed;
    // The content only has to exist: the test's handler takes the address and opens nothing.
    installed.write("veskman.pdf", "%PDF-1.4\n");
    UrlCatcher catcher;
    // From here on, file addresses go to the catcher's slot, found by its name, instead of a real
    // viewer.
    QDesktopServices::setUrlHandler("file", &catcher, "catchUrl");
    ui->showPdfHelp();
    ui->manualAction()->trigger();
    // Taken back before the assertions, one of which may leave the test, and before the catcher is
    // destroyed.
    QDesktopServices::unsetUrlHandler("file");
    // One address from the direct call and one from the action.
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[0], QUrl::fromLocalFile(help + "veskman.pdf"));
    EXPECT_EQ(catcher.urls[0].toLocalFile(), help + "veskman.pdf");
    // Still the three calls from before: the manual does not pass through openUrl.
    EXPECT_TRUE(ui->calls.size() == 3u);
}

TEST(ProductVersion, IsOneStaticText) {
    const char* first = getVersionString();
    const char* second = getVersionString();
    // Compares the pointers, not the characters: both calls must return the same storage. The text
    // itself is checked by EXPECT_STREQ.
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "Vesk - 1.0.4");
}

// LANG=it: the help language is "it".
TEST(ProductHelp, AddressesAreLocalFilesInTheHelpLanguageFolder) {
    // The addresses are worked out without any page on disk, so this test writes none.
    const QString help = QCoreApplication::applicationDirPath() + "/help/it/";
    EXPECT_EQ(brenmo::newsPageUrl(), QUrl::fromLocalFile(help + "dhelp/Novitadelleversioni.html"));
    EXPECT_EQ(brenmo::tutorialPageUrl(), QUrl::fromLocalFile(help + "dhelp/tutorial.html"));
    EXPECT_EQ(brenmo::manualUrl(), QUrl::fromLocalFile(help + "veskman.pdf"));
    EXPECT_TRUE(brenmo::manualUrl().isLocalFile());
}

} // namespace
