// The back and forward buttons over the layers manager's history of current layers.

#include "framework/gui/widgets/iLayerManagerHistoryWidget.h"
#include "framework/gui/widgets/iExtendedToolTip.h"
#include "framework/gui/widgets/tests/LayerViewTest.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace {

// The tests drive back and forward buttons over a history of five layers and check that widget,
// history and current layer stay in step. SetUp registers the layers, makes each current in turn
// and then goes back to index 2, so every test starts in the middle. A triggered menu action or a
// clicked button moves the history, which changes the current layer and refills both menus. The
// manager that owns the history is shared with the base fixture, and the last test destroys and
// replaces it.
class HistoryButtons : public LayerViewTest {
protected:
    void SetUp() override {
        LayerViewTest::SetUp();
        const char* names[] = {"Paratie", "Tiranti", "Carichi", "Terreni", "Sezioni"};
        for (const char* name : names) {
            ASSERT_NE(iLayersManager::registerNodeLayerClass("iNodeLayer", name), nullptr);
            Kestrum::setClassAlias(name, std::string("Elenco ") + name);
        }
        // Each layer made current adds one entry in the order of the names, so "Paratie" is index
        // 0 and "Sezioni" is index 4. The indexes expected in the tests depend on this order.
        for (const char* name : names)
            ASSERT_TRUE(iLayersManager::setCurrentLayer(name));
        history = manager->getHistoryManager();
        ASSERT_EQ(history->getHistorySize(), 5);
        // From index 2 there are two entries on either side: 0 and 1 behind, 3 and 4 ahead.
        ASSERT_TRUE(history->goTo(2));
        buttons = keep(new iLayerManagerHistoryWidget);
        buttons->setHistoryManager(history);
        buttons->show();
    }

    struct Entry {
        QString text;
        int index;
        bool operator==(const Entry& o) const { return text == o.text && index == o.index; }
    };
    // Reads a menu in display order. An action without the index property would read as 0, the
    // valid index of "Paratie", so the text is compared as well.
    static std::vector<Entry> entries(QMenu* menu) {
        std::vector<Entry> out;
        for (QAction* action : menu->actions())
            out.push_back({action->text(), action->property("_historylayerindex").toInt()});
        return out;
    }

    iLayerManagerHistory* history = nullptr;
    iLayerManagerHistoryWidget* buttons = nullptr;
};

TEST_F(HistoryButtons, TheMenusHoldTheEntriesBeforeAndAfterTheCurrentOne) {
    // Both menus start with the nearest entry, so the back menu counts down and the forward menu
    // counts up.
    EXPECT_EQ(entries(buttons->getBackMenu()),
              (std::vector<Entry>{{"Elenco Tiranti", 1}, {"Elenco Paratie", 0}}));
    EXPECT_EQ(entries(buttons->getForwardMenu()),
              (std::vector<Entry>{{"Elenco Terreni", 3}, {"Elenco Sezioni", 4}}));
    EXPECT_TRUE(buttons->getBackButton()->isEnabled());
    EXPECT_TRUE(buttons->getForwardButton()->isEnabled());
    // With a delayed popup a short click triggers the button, and only holding it down opens the
    // menu.
    EXPECT_EQ(buttons->getBackButton()->popupMode(), QToolButton::DelayedPopup);
    EXPECT_EQ(buttons->getBackButton()->menu(), buttons->getBackMenu());
    EXPECT_EQ(buttons->getForwardButton()->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(buttons->getBackButton()->toolTip(),
              makeExtendedToolTip("Torna indietro",
                                  "Torna al database precedente (Tenere premuto il pulsante "
                                  "sinistro del mouse per la lista)"));
    EXPECT_EQ(buttons->getForwardButton()->toolTip(),
              makeExtendedToolTip("Vai avanti", "Torna al database successivo (Tenere premuto il pulsante "
                                                "sinistro del mouse per la lista)"));
    saveScreenshot(*buttons, "layer-history-buttons");
}

TEST_F(HistoryButtons, AMenuActionAndTheButtonsMoveTheHistory) {
    // This skips index 3. At the last entry nothing is left ahead, and the four entries 3, 2, 1
    // and 0 are behind.
    buttons->getForwardMenu()->actions().at(1)->trigger(); // "Sezioni", index 4
    EXPECT_EQ(history->getCurrentIndex(), 4);
    EXPECT_EQ(iLayersManager::getCurrentLayer(), iLayersManager::getLayer("Sezioni"));
    EXPECT_TRUE(buttons->getForwardMenu()->actions().isEmpty());
    EXPECT_FALSE(buttons->getForwardButton()->isEnabled());
    EXPECT_EQ(buttons->getBackMenu()->actions().size(), 4);

    QTest::mouseClick(buttons->getBackButton(), Qt::LeftButton);
    EXPECT_EQ(history->getCurrentIndex(), 3);
    EXPECT_EQ(iLayersManager::getCurrentLayer(), iLayersManager::getLayer("Terreni"));
    EXPECT_TRUE(buttons->getForwardButton()->isEnabled());
    QTest::mouseClick(buttons->getForwardButton(), Qt::LeftButton);
    EXPECT_EQ(history->getCurrentIndex(), 4);

    buttons->getBackMenu()->actions().last()->trigger(); // "Paratie", index 0
    EXPECT_EQ(history->getCurrentIndex(), 0);
    EXPECT_FALSE(buttons->getBackButton()->isEnabled());
    EXPECT_TRUE(buttons->getBackMenu()->actions().isEmpty());
}

TEST_F(HistoryButtons, WithoutAHistoryBothButtonsAreDisabled) {
    iLayerManagerHistoryWidget fresh;
    EXPECT_FALSE(fresh.getBackButton()->isEnabled());
    EXPECT_FALSE(fresh.getForwardButton()->isEnabled());

    buttons->setHistoryManager(nullptr);
    EXPECT_FALSE(buttons->getBackButton()->isEnabled());
    EXPECT_FALSE(buttons->getForwardButton()->isEnabled());
    EXPECT_TRUE(buttons->getBackMenu()->actions().isEmpty());
    // No longer followed: the history moves, the buttons stay as they are.
    history->goTo(4);
    EXPECT_FALSE(buttons->getBackButton()->isEnabled());

    // A history destroyed before the buttons is forgotten.
    buttons->setHistoryManager(history);
    // The history moved to 4 while detached, so attaching it must read its present state and not
    // wait for the next change.
    EXPECT_TRUE(buttons->getBackButton()->isEnabled());
    manager->freeLayerObjects();
    // From here on the fixture's history pointer must not be used, as the history has gone with
    // its manager.
    manager.reset();
    EXPECT_EQ(buttons->getHistoryManager(), nullptr);
    EXPECT_FALSE(buttons->getBackButton()->isEnabled());
    QTest::mouseClick(buttons->getBackButton(), Qt::LeftButton); // harmless
    // Gives the fixture a live manager again before the test ends.
    manager = std::make_unique<iLayersManager>();
}

} // namespace
