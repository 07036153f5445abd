// The product window: its title, the show and hide commands over "iGeometricsLayer", the close
// guard that asks every UI mode, the version string and the help addresses.

#include "product/core/pOndrelHelp.h"
#include "product/core/pOndrelMainWindow.h"

#include "framework/gui/shell/iMainUI.h"
#include "framework/mainui/SarnetLayersManager.h"
#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iInteractorManager.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QString>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the global
// namespace, where QString is declared, and not move into the unnamed one below.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// What the launcher makes before the window: the layers manager with "iGeometricsLayer" (unless
// a test leaves it out) and the interactor manager.
class ProductWindow : public testing::Test {
protected:
    // No window is made here, so that a test can first register the geometrics layer or leave it
    // out.
    void SetUp() override {
        layers = std::make_unique<SarnetLayersManager>();
        interactors = std::make_unique<iInteractorManager>();
    }
    void TearDown() override {
        // Reverse order of creation: the window goes while both managers still exist, and the
        // layer objects are freed while the layers manager can still be called.
        window.reset();
        interactors.reset();
        layers->freeLayerObjects();
        layers.reset();
    }

    // ASSERT_NE returns from the function it stands in, so this helper has to return void.
    void registerGeometrics() {
        geometrics = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        ASSERT_NE(geometrics, nullptr);
    }
    void makeWindow() {
        window = std::make_unique<pOndrelMainWindow>();
        window->setGeometry(60, 40, 1000, 700);
    }
    // Looks the action up by object name among all descendants of the window. A miss is recorded
    // but does not stop the test, because ASSERT cannot be used in a function that returns a
    // value; callers therefore check for null before they use the result.
    QAction* command(const char* name) const {
        auto* action = window->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(action, nullptr) << name;
        return action;
    }

    std::unique_ptr<SarnetLayersManager> layers;
    // Stays null in tests that do not call registerGeometrics(); the fixture does not delete it
    // itself.
    iGeometricsLayer* geometrics = nullptr;
    std::unique_ptr<iInteractorManager> interactors;
    std::unique_ptr<pOndrelMainWindow> window;
};

TEST_F(ProductWindow, IsTitledWithTheFacadesVersionString) {
    makeWindow();
    EXPECT_EQ(window->windowTitle(), QString("Vesk - 1.0.4"));
}

// The five commands with their texts, tips and icons (the icons are the library's own
// resources, so a missing one would give a null icon).
TEST_F(ProductWindow, TheShowAndHideCommandsCarryTheirTextsTipsAndIcons) {
    makeWindow();
    struct Row {
        const char* name;
        const char* text;
        const char* tip;
        const char* icon;
    };
    // "Tutti" and "Selezionati" each label two commands, so the rows are told apart by object name
    // and not by text.
    const Row rows[] = {
        {"showAll", "Tutti", "Visualizza tutti gli oggetti precedentemente nascosti", ":/images/general/showall.png"},
        {"showSelected", "Selezionati", "Visualizza tutti gli oggetti selezionati precedentemente nascosti",
         ":/images/general/showsel.png"},
        {"hideAll", "Tutti", "Nasconde tutti gli oggetti", ":/images/general/hideall.png"},
        {"hideSelected", "Selezionati", "Nasconde tutti gli oggetti selezionati", ":/images/general/hidesel.png"},
        {"hideUnSelected", "Non selezionati", "Nasconde tutti gli oggetti non selezionati",
         ":/images/general/hideunsel.png"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QAction* action = command(row.name);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString(row.text));
        EXPECT_EQ(action->statusTip(), QString(row.tip));
        EXPECT_EQ(action->toolTip(), QString(row.tip));
        // With the window as its parent, Qt deletes the action together with the window.
        EXPECT_EQ(action->parent(), window.get());
        // Checked before the images are compared: two null pixmaps give equal null images, so the
        // comparison alone would pass with the resource missing.
        EXPECT_FALSE(QIcon(row.icon).pixmap(32, 32).isNull());
        EXPECT_EQ(action->icon().pixmap(32, 32).toImage(), QIcon(row.icon).pixmap(32, 32).toImage());
    }
}

// Three objects, the middle one selected; each row triggers its command on the state the rows
// before it left, and says which objects are visible then.
TEST_F(ProductWindow, ShowAndHideCommandsActOnTheGeometricsLayer) {
    registerGeometrics();
    makeWindow();
    // The references keep the objects alive for the whole test, and the index ties each one to its
    // column: 0 to a, 1 to b, 2 to c.
    std::vector<osg::ref_ptr<iGeometricGroup>> objects;
    for (const char* name : {"a", "b", "c"}) {
        osg::ref_ptr<iGeometricGroup> object = new iGeometricGroup;
        object->setName(name);
        geometrics->addObject(object.get(), true);
        objects.push_back(object);
    }
    geometrics->addObjectSelection(objects[1].get());
    ASSERT_TRUE(geometrics->isObjectSelected(objects[1].get()));

    struct Row {
        const char* command;
        bool a, b, c;
    };
    // The order of the rows matters. After "hideSelected" only b is hidden, so "showSelected"
    // brings all three back; after "hideAll" the same command brings back b alone, which also
    // shows that hiding an object does not deselect it.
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
    // Confirms the starting point: neither an earlier test nor the window's constructor has left a
    // layer of this name.
    ASSERT_EQ(iLayersManager::getLayer("iGeometricsLayer"), nullptr);
    for (const char* name : {"showAll", "showSelected", "hideAll", "hideSelected", "hideUnSelected"}) {
        QAction* action = command(name);
        ASSERT_NE(action, nullptr);
        action->trigger();
    }
    // Triggering the commands must not have created the layer either.
    EXPECT_EQ(iLayersManager::getLayer("iGeometricsLayer"), nullptr);
}

TEST_F(ProductWindow, PostInitializeMakesTheGeometricsLayerCurrent) {
    registerGeometrics();
    iNodeLayer* other = iLayersManager::registerNodeLayerClass("iNodeLayer", "otherLayer");
    ASSERT_NE(other, nullptr);
    makeWindow();
    // Another layer is made current first; otherwise the geometrics layer could already be current
    // from its registration and the last check would prove nothing about postInitialize().
    ASSERT_TRUE(iLayersManager::setCurrentLayer(std::string("otherLayer")));
    window->postInitialize();
    EXPECT_EQ(layers->getCurrentLayer(), geometrics);
}

// A UI mode that counts how often it is asked and answers as told.
class CountingUI : public iMainUI {
public:
    explicit CountingUI(bool answer) : m_answer(answer) {}
    // The call is counted before the answer is given, so a refusal counts as well.
    bool canQuit() override {
        ++asked;
        return m_answer;
    }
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
    // In the first row the first mode agrees and the second refuses, so both are asked once. In
    // the second row the first refuses at once and the second is never asked, hence 1 and 0. Only
    // the third row, with two agreements, closes the window.
    const Row rows[] = {
        {true, false, false, 1, 1},
        {false, true, false, 1, 0},
        {true, true, true, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.first << ' ' << row.second);
        makeWindow();
        // New modes for each row start their counters at 0; the counters are read before the
        // window is reset.
        auto* first = new CountingUI(row.first);
        auto* second = new CountingUI(row.second);
        window->addUi(first, "primo", "primo", QIcon());
        window->addUi(second, "secondo", "secondo", QIcon());
        window->show();
        // QWidget::close() returns false when the close event is refused, and the window then
        // stays visible.
        EXPECT_EQ(window->close(), row.closed);
        EXPECT_EQ(window->isVisible(), !row.closed);
        EXPECT_EQ(first->asked, row.firstAsked);
        EXPECT_EQ(second->asked, row.secondAsked);
        // Dropped before the next row, since assigning a new window in makeWindow() would build it
        // while the old one still existed.
        window.reset();
    }
}

TEST(ProductVersion, IsOneStaticText) {
    // EXPECT_EQ on two char pointers compares addresses, so it shows that both calls return the
    // same buffer; EXPECT_STREQ then compares the characters.
    const char* first = getVersionString();
    const char* second = getVersionString();
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "Vesk - 1.0.4");
}

// LANG=it: the help language is "it".
TEST(ProductHelp, AddressesAreLocalFilesInTheHelpLanguageFolder) {
    // The help folder lies beside the executable: for a program in /opt/vesk the manual is
    // /opt/vesk/help/it/veskman.pdf.
    const QString help = QCoreApplication::applicationDirPath() + "/help/it/";
    EXPECT_EQ(brenmo::newsPageUrl(), QUrl::fromLocalFile(help + "dhelp/Novitadelleversioni.html"));
    EXPECT_EQ(brenmo::tutorialPageUrl(), QUrl::fromLocalFile(help + "dhelp/tutorial.html"));
    EXPECT_EQ(brenmo::manualUrl(), QUrl::fromLocalFile(help + "veskman.pdf"));
    EXPECT_TRUE(brenmo::manualUrl().isLocalFile());
}

} // namespace
