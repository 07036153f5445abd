// The panel of geometric objects: its menu of editing modes built from the handlers of the
// selection, the "Modifica" button, and editing switched through the editing manager while a
// selection tool runs. Also the screenshots of the bar with a panel shown.

#include "framework/gui/shell/iGeometricGroupControlBarItem.h"
#include "framework/gui/shell/tests/ControlBarTest.h"
#include "framework/gui/shell/tests/WindowTest.h"
#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/entities/iGeometryHandler.h"
#include "framework/scene/interaction/iEditingManager.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <osg/Array>

// tGeoShape gets both handlers and the geometric panel; tGeoOtherShape gets handler A only and no
// panel class. Selecting one of each therefore gives one shared handler and one that is not
// shared.
CBAR_SHAPE(tGeoShape, iGeometricGroup)
CBAR_SHAPE(tGeoOtherShape, iGeometricGroup)
KORRIN_REGISTER(tGeoShape)
KORRIN_REGISTER(tGeoOtherShape)

// Handlers that report one point per object and log which of them was asked.
#define CBAR_HANDLER(Name, Tag)                                                                              \
    class Name : public iGeometryHandler {                                                                   \
        KORRIN_CLASS(Name, iGeometryHandler, 1)                                                              \
                                                                                                             \
    public:                                                                                                  \
        Name() = default;                                                                                    \
        Name(const Name& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)                      \
            : iGeometryHandler(source, copyop) {}                                                            \
        bool getHandles(iGeometricGroup*, osg::Vec3Array& points) override {                                 \
            cbar_test::events().push_back("handles " Tag);                                                   \
            points.push_back(osg::Vec3f(1, 2, 0));                                                           \
            return true;                                                                                     \
        }                                                                                                    \
                                                                                                             \
    protected:                                                                                               \
        ~Name() override = default;                                                                          \
    };
CBAR_HANDLER(tGeoHandlerA, "A")
CBAR_HANDLER(tGeoHandlerB, "B")
KORRIN_REGISTER(tGeoHandlerA)
KORRIN_REGISTER(tGeoHandlerB)

// The selection tool as the editing manager knows it: by its class name.
class tSelectTool : public tBarTool {
public:
    // Written by hand in place of the declaring macro, so the tool answers to a name that is not
    // its C++ class. Its log entries carry that name as well.
    const char* getClassName() const override { return "iSelectIA"; }
};

namespace {
// QIcon has no comparison of its own, so icons are compared as images. The fixed size and pixel
// format keep two renderings of the same icon equal.
QImage iconImage(const QIcon& icon) {
    return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

class GeometricPanelTest : public ControlBarFixture {
protected:
    // The base constructor has already run, so the geometrics layer is there for addShape(). The
    // registrations are made once for the process, while their result is checked again in each
    // test.
    GeometricPanelTest() {
        static const bool registered = [] {
            Kestrum::setClassAlias("tGeoHandlerA", "Vertici");
            Kestrum::setClassAlias("tGeoHandlerB", "Bordi");
            iAddClassIcon("tGeoHandlerA", ":/images/pin.png");
            iAddClassIcon("tGeoHandlerB", ":/images/select.png");
            // B before A for the first class, so the menu's order is not the registration order.
            return iGeometryHandlerManager::registerGeometricHandler("tGeoShape", "tGeoHandlerB") &&
                   iGeometryHandlerManager::registerGeometricHandler("tGeoShape", "tGeoHandlerA") &&
                   iGeometryHandlerManager::registerGeometricHandler("tGeoOtherShape", "tGeoHandlerA") &&
                   iControlBarManager::registerObjectItemClass("tGeoShape", "iGeometricGroupControlBarItem");
        }();
        EXPECT_TRUE(registered);
        // Shared by the tests and not owned by the fixture, so its state outlives a test unless it
        // is reset.
        editing = iEditingManager::getInstance();
        shape = addShape<tGeoShape>();
        second = addShape<tGeoShape>();
        other = addShape<tGeoOtherShape>();
    }
    // Runs before the base destructor, while tools and layers still exist. Switching editing off
    // here keeps it from being carried over into the next test through the shared manager.
    ~GeometricPanelTest() override {
        panel.reset();
        if (editing)
            editing->setEditing(false, std::string());
    }

    // Replaces the selection instead of adding to it.
    void select(std::initializer_list<osg::Node*> nodes) {
        geometrics->clearObjectSelection();
        for (osg::Node* node : nodes)
            geometrics->addObjectSelection(node);
    }
    // Select first, then call this: the menu is built from what is selected when the panel is
    // constructed. On a repeated call the new panel is constructed before the old one is
    // destroyed.
    iGeometricGroupControlBarItem* makePanel() {
        panel = std::make_unique<iGeometricGroupControlBarItem>();
        return panel.get();
    }
    // Searches by the handler's class name, since the visible text is an alias. Returns null when
    // the menu has no such entry; the panel and its menu must exist.
    QAction* actionWithData(const QString& data) const {
        for (QAction* action : panel->editMenu()->actions())
            if (action->data().toString() == data)
                return action;
        return nullptr;
    }
    // A failed ASSERT leaves only this function, not the test that called it. Triggering the
    // action takes the same path as a click in the menu.
    void choose(const QString& data) {
        QAction* action = actionWithData(data);
        ASSERT_NE(action, nullptr) << data.toStdString();
        action->trigger();
    }
    // The handler classes of the objects being edited.
    std::vector<std::string> editedWith() const {
        // One entry per edited object, in the editing manager's order, so two shapes edited with A
        // give the same name twice. An object without a handler gives an empty string.
        std::vector<std::string> names;
        for (const osg::ref_ptr<iEditingData>& data : editing->getEditingData())
            names.push_back(data->getHandler() ? data->getHandler()->getClassName() : "");
        return names;
    }

    iEditingManager* editing = nullptr;
    osg::ref_ptr<tGeoShape> shape;
    osg::ref_ptr<tGeoShape> second;
    osg::ref_ptr<tGeoOtherShape> other;
    std::unique_ptr<iGeometricGroupControlBarItem> panel;
};
} // namespace

TEST_F(GeometricPanelTest, ASharedHandlerIsListedOnceAfterOggetto) {
    // The shapes bring handlers B and A, and A once more. Dropping the repeated A leaves two, and
    // with the entry for plain object editing the menu has three.
    select({shape.get(), other.get()});
    makePanel();
    QToolButton* button = panel->editButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Modifica");
    EXPECT_TRUE(button->isCheckable());
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(button->popupMode(), QToolButton::InstantPopup);
    EXPECT_EQ(button->menu(), panel->editMenu());
    EXPECT_EQ(panel->findWidget(QString()), button);

    // Filled in step, so the same position in both lists describes the same action.
    QStringList texts, data;
    for (QAction* action : panel->editMenu()->actions()) {
        texts << action->text();
        data << action->data().toString();
    }
    EXPECT_EQ(texts, QStringList({"Oggetto", "Vertici", "Bordi"}));
    EXPECT_EQ(data, QStringList({"__object_editing__", "tGeoHandlerA", "tGeoHandlerB"}));
    EXPECT_EQ(iconImage(actionWithData("tGeoHandlerA")->icon()), iconImage(QIcon(":/images/pin.png")));

    // Only the other class selected: its one handler.
    select({other.get()});
    makePanel();
    // Plain object editing plus handler A.
    EXPECT_EQ(panel->editMenu()->actions().size(), 2);
}

TEST_F(GeometricPanelTest, ChoosingAHandlerChecksTheButtonAndShowsItsIconOggettoUndoesIt) {
    // The tool is pushed before any choice is made, because editing is switched on while a
    // selection tool runs.
    push<tSelectTool>();
    select({shape.get()});
    makePanel();
    const QImage editIcon = iconImage(QIcon(":/images/edit.png"));
    EXPECT_EQ(iconImage(panel->editButton()->icon()), editIcon);

    choose("tGeoHandlerB");
    EXPECT_TRUE(panel->editButton()->isChecked());
    // The button takes over the icon registered for the chosen handler class, here select.png for
    // tGeoHandlerB.
    EXPECT_EQ(iconImage(panel->editButton()->icon()), iconImage(QIcon(":/images/select.png")));
    EXPECT_TRUE(editing->getEditing());
    EXPECT_EQ(editedWith(), std::vector<std::string>{"tGeoHandlerB"});

    // Returning to plain object editing has to undo all three effects: the check mark, the icon
    // and the editing itself.
    choose("__object_editing__");
    EXPECT_FALSE(panel->editButton()->isChecked());
    EXPECT_EQ(iconImage(panel->editButton()->icon()), editIcon);
    EXPECT_FALSE(editing->getEditing());

    // A panel made while editing is on starts checked.
    choose("tGeoHandlerA");
    ASSERT_TRUE(editing->getEditing());
    // Nothing is chosen in this second panel; it takes its checked state from the editing manager
    // when it is constructed.
    iGeometricGroupControlBarItem another;
    EXPECT_TRUE(another.editButton()->isChecked());
}

TEST_F(GeometricPanelTest, ChoosingAnotherHandlerWhileEditingEditsWithIt) {
    push<tSelectTool>();
    select({shape.get(), second.get()});
    makePanel();
    choose("tGeoHandlerA");
    ASSERT_EQ(editedWith(), std::vector<std::string>({"tGeoHandlerA", "tGeoHandlerA"}));
    // Removes the entries of the first choice, so that the log below holds only what the change of
    // handler caused.
    cbar_test::events().clear();

    choose("tGeoHandlerB");
    EXPECT_TRUE(editing->getEditing());
    EXPECT_EQ(editedWith(), std::vector<std::string>({"tGeoHandlerB", "tGeoHandlerB"}));
    // Handler B is asked once for each of the two objects. The exact comparison also rules out a
    // call to A and a "cancel" or "close" of the running tool.
    EXPECT_EQ(cbar_test::events(), std::vector<std::string>({"handles B", "handles B"}));

    // The same handler again leaves the editing as it is.
    cbar_test::events().clear();
    choose("tGeoHandlerB");
    EXPECT_TRUE(editing->getEditing());
    // An empty log shows that the handler was not asked again, so the editing was not restarted.
    EXPECT_TRUE(cbar_test::events().empty());
}

TEST_F(GeometricPanelTest, ASelectionChangeEndsEditingAndLeavesTheButtonAndMenu) {
    push<tSelectTool>();
    select({shape.get(), other.get()});
    makePanel();
    // A copy of the action pointers. Comparing them later shows whether the same actions are still
    // there, which equal texts would not prove.
    const QList<QAction*> menu = panel->editMenu()->actions();
    choose("tGeoHandlerA");
    ASSERT_TRUE(editing->getEditing());

    // One shape stays selected, yet editing ends. The button keeps its check mark, so it can
    // differ from the editing manager's state at this point.
    geometrics->removeObjectSelection(other.get());
    EXPECT_FALSE(editing->getEditing());
    EXPECT_TRUE(panel->editButton()->isChecked());
    EXPECT_EQ(panel->editMenu()->actions(), menu);
}

// Editing ended by the tool (Escape in the view cancels the selection tool) shows plain object
// editing on the button; editing the panel switched on ends when the panel goes (another
// object's panel in its place), and a panel that did not switch it on leaves it alone.
TEST_F(GeometricPanelTest, EscapeUnchecksTheButtonAndAGoingPanelEndsItsEditing) {
    // Three cases in a row: the tool is cancelled, the panel that switched editing on is
    // destroyed, and a panel that did not switch it on is destroyed.
    push<tSelectTool>();
    select({shape.get()});
    makePanel();
    choose("tGeoHandlerA");
    ASSERT_TRUE(editing->getEditing());
    ASSERT_TRUE(panel->editButton()->isChecked());
    // Stands for Escape in the view. The tool stays usable afterwards, as the next choice switches
    // editing on again.
    manager->cancelCurrentInteractor();
    EXPECT_FALSE(editing->getEditing());
    EXPECT_FALSE(panel->editButton()->isChecked());

    choose("tGeoHandlerA");
    ASSERT_TRUE(editing->getEditing());
    panel.reset();
    EXPECT_FALSE(editing->getEditing());

    makePanel();
    // Switched on through the manager and not through the panel, so the panel has no editing of
    // its own to end. Editing is still on when the test finishes, and the fixture's destructor
    // switches it off.
    editing->setEditing(true, "tGeoHandlerA");
    ASSERT_TRUE(editing->getEditing());
    panel.reset();
    EXPECT_TRUE(editing->getEditing());
}

TEST_F(GeometricPanelTest, TheBarKeepsThePanelAndItsMenuForAnotherObjectOfTheClass) {
    // Gives the bar the layer whose selection it follows; the selections below reach it through
    // that.
    makeBar()->setViewModel(geometrics);
    select({shape.get()});
    auto* shown = dynamic_cast<iGeometricGroupControlBarItem*>(bar->getCurrentControlItem());
    ASSERT_NE(shown, nullptr);
    QMenu* menu = shown->editMenu();
    const QList<QAction*> actions = menu->actions();
    EXPECT_EQ(actions.size(), 3);
    // The second shape is added before the first is removed, so the selection is at no moment
    // empty and the bar has no reason to drop the panel in between.
    geometrics->addObjectSelection(second.get());
    geometrics->removeObjectSelection(shape.get());
    // Pointers are compared, here and below, because a rebuilt panel or menu with the same content
    // would also look right.
    EXPECT_EQ(bar->getCurrentControlItem(), shown);
    EXPECT_EQ(shown->editMenu(), menu);
    EXPECT_EQ(menu->actions(), actions);
}

TEST_F(GeometricPanelTest, WithoutTheGeometricsLayerThePanelIsEmpty) {
    // The layer is no longer registered after this, so geometrics must not be used again in this
    // test; it is set to null at the end.
    layers->freeLayerObjects();
    ASSERT_EQ(iLayersManager::getLayer("iGeometricsLayer"), nullptr);
    makePanel();
    EXPECT_EQ(panel->editButton(), nullptr);
    EXPECT_EQ(panel->editMenu(), nullptr);
    EXPECT_EQ(panel->stripLayout()->count(), 0);
    geometrics = nullptr;
}

TEST_F(GeometricPanelTest, ScreenshotsOfTheBarWithAPanelShown) {
    makeBar()->setViewModel(geometrics);
    bar->resize(640, 70);
    bar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));

    // A tool panel: title, accept and cancel, "Ripeti", "Aggancia", and one option of its own.
    push<tLinkBarTool>();
    // The cast also checks the pairing made in registerTestPanels(), where tLinkBarTool is given
    // tLinkPanel.
    auto* tool = dynamic_cast<tLinkPanel*>(bar->getCurrentControlItem());
    ASSERT_NE(tool, nullptr);
    // Has no parent until addWidget() takes it into the panel. The fixed size policy keeps the
    // strip's layout from stretching it.
    auto* width = new QLineEdit("0.60");
    width->setFixedWidth(80);
    width->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    tool->addWidget(width, "larghezza");
    // Waits up to ten seconds for the panel to be shown and laid out. A grab taken earlier could
    // catch it at a provisional size.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tool->isVisible() && tool->width() > 200; }, 10000));
    QApplication::processEvents();
    saveScreenshot(*bar, "control_bar_tool_panel");
    // The title block is drawn: its box is painted in the button colour.
    const QImage picture = bar->grab().toImage();
    // A point 2 pixels in from the left edge and halfway down, away from the text. It is mapped to
    // the bar's coordinates because the picture is of the whole bar.
    const QPoint inTitle = tool->titleBar()->mapTo(bar.get(), QPoint(2, tool->titleBar()->height() / 2));
    EXPECT_EQ(picture.pixelColor(inTitle), bar->palette().color(QPalette::Button));
    // The title is written in the highlight colour.
    const QRect titleArea(tool->titleBar()->mapTo(bar.get(), QPoint(0, 0)), tool->titleBar()->size());
    // Counts exact matches only, each adding 1. Smoothed edges of the letters have mixed colours
    // and do not count, so a small threshold is enough to show that text was drawn.
    int highlighted = 0;
    for (int y = titleArea.top(); y <= titleArea.bottom(); ++y)
        for (int x = titleArea.left(); x <= titleArea.right(); ++x)
            highlighted += picture.pixelColor(x, y) == bar->palette().color(QPalette::Highlight);
    EXPECT_GT(highlighted, 10);
    // Takes the tool away before a shape is selected, so that the panel found next belongs to the
    // shape.
    popAll();

    // The panel of a selected geometric object.
    select({shape.get()});
    auto* geometric = dynamic_cast<iGeometricGroupControlBarItem*>(bar->getCurrentControlItem());
    ASSERT_NE(geometric, nullptr);
    // Both the panel and its button must be visible, or the screenshot could show an empty strip.
    ASSERT_TRUE(QTest::qWaitFor([&] { return geometric->isVisible() && geometric->editButton()->isVisible(); }, 10000));
    QApplication::processEvents();
    saveScreenshot(*bar, "control_bar_geometric_panel");
}
