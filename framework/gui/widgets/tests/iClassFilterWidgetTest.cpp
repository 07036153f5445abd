// The rich tool tip and the three class panels: the filter grid, the class selector over
// layers and the geometry visibility options over the renderers' filter.

#include "framework/gui/widgets/iClassFilterWidget.h"
#include "framework/gui/widgets/iExtendedToolTip.h"
#include "framework/gui/widgets/tests/LayerViewTest.h"
#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/entities/iGeometryRenderer.h"
#include "framework/scene/entities/iGeometryRendererManager.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// Geometric classes of these tests: A and B have a renderer, C has none. The renderer counts
// its rebuilds.
class cfRenderer : public iGeometryRenderer {
    KORRIN_CLASS(cfRenderer, iGeometryRenderer, 1)

public:
    cfRenderer() = default;
    cfRenderer(const cfRenderer& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : iGeometryRenderer(source, copyop) {}
    // Never set back to zero; the fixture below subtracts the count it saw last.
    int rebuilds = 0;

protected:
    ~cfRenderer() override = default;
    // Builds no geometry and ignores the group, so the counter is the number of calls and nothing
    // else.
    void rebuildGeometry(iGeometricGroup*) override { ++rebuilds; }
};

// The renderer() of each class gives the first cached renderer, or null when the cache is empty or
// holds a renderer of another class. Tests that call through it need a shape whose class has a
// cfRenderer.
#define CF_SHAPE(Name)                                                                                       \
    class Name : public iGeometricGroup {                                                                    \
        KORRIN_CLASS(Name, iGeometricGroup, 1)                                                               \
                                                                                                             \
    public:                                                                                                  \
        Name() = default;                                                                                    \
        Name(const Name& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)                      \
            : iGeometricGroup(source, copyop) {}                                                             \
        cfRenderer* renderer() const {                                                                       \
            return getCachedRenderer().empty() ? nullptr                                                     \
                                               : dynamic_cast<cfRenderer*>(getCachedRenderer()[0].get());    \
        }                                                                                                    \
                                                                                                             \
    protected:                                                                                               \
        ~Name() override = default;                                                                          \
    };

CF_SHAPE(cfShapeA)
CF_SHAPE(cfShapeB)
CF_SHAPE(cfShapeC)

KORRIN_REGISTER(cfRenderer)
KORRIN_REGISTER(cfShapeA)
KORRIN_REGISTER(cfShapeB)
KORRIN_REGISTER(cfShapeC)

namespace {

// The last case catches a title and description filled in by chained QString::arg calls: once the
// title has brought in its own "%2", the second call would replace that one as well and give
// "Sconto D". The case before it shows that markup in the description is passed on as it is.
TEST(ExtendedToolTip, IsTheBoldTitleALineBreakAndTheDescriptionParagraph) {
    EXPECT_EQ(makeExtendedToolTip("T", "D"), "<b>T</b></br><p>D</p>");
    EXPECT_EQ(makeExtendedToolTip("Torna indietro", "Al database <i>precedente</i>"),
              "<b>Torna indietro</b></br><p>Al database <i>precedente</i></p>");
    // A title that holds a placeholder keeps it.
    EXPECT_EQ(makeExtendedToolTip("Sconto %2", "D"), "<b>Sconto %2</b></br><p>D</p>");
}

// ---- filter grid --------------------------------------------------------------------------------

TEST(ClassFilter, ItemsLieInRowsOfFive) {
    iClassFilterWidget panel;
    EXPECT_EQ(panel.getGroupBox()->title(), "Imposta Filtro");
    EXPECT_EQ(panel.getAllButton()->text(), "Tutti");
    EXPECT_EQ(panel.getNoneButton()->text(), "Nessuno");
    // Twelve items fill two rows of five and leave two for a third. Item 7, for example, belongs
    // in row 7 / 5 = 1 and column 7 % 5 = 2.
    for (int k = 0; k < 12; ++k) {
        auto* item = new iClassFilterItem;
        item->setText(QString("Classe %1").arg(k));
        item->setData(QString("c%1").arg(k));
        panel.addFilterItem(item);
    }
    ASSERT_EQ(panel.getFilterCount(), 12);
    QGridLayout* grid = panel.getGridLayout();
    EXPECT_EQ(grid->count(), 12);
    std::vector<int> perRow(3, 0);
    for (int k = 0; k < 12; ++k) {
        int row = -1, column = -1, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(panel.getFilterItems()[k]), &row, &column, &rows, &columns);
        EXPECT_EQ(row, k / 5) << k;
        EXPECT_EQ(column, k % 5) << k;
        // Fatal checks, because the row is used as an index into the three counters just below.
        ASSERT_GE(row, 0);
        ASSERT_LT(row, 3);
        ++perRow[row];
    }
    EXPECT_EQ(perRow, (std::vector<int>{5, 5, 2}));
    EXPECT_EQ(panel.getFilterItems()[7]->data(), QVariant(QString("c7")));
    // Nothing has checked this item, so a new item must start checked.
    EXPECT_TRUE(panel.getFilterItems()[7]->isChecked());
    panel.setTitle("Filtro di selezione");
    EXPECT_EQ(panel.getGroupBox()->title(), "Filtro di selezione");
    panel.adjustSize();
    const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(folder);
    // The picture is only for looking at; the result of the save is not tested.
    panel.grab().save(folder + "/class-filter-widget.png");
}

TEST(ClassFilter, NoneThenAClickReportsAnEmptyListThenThatItem) {
    iClassFilterWidget panel;
    std::vector<iClassFilterItem*> items;
    for (int k = 0; k < 3; ++k) {
        items.push_back(new iClassFilterItem);
        panel.addFilterItem(items.back());
    }
    panel.show();
    std::vector<QList<iClassFilterItem*>> reports;
    // Copies each reported list, so that the number of reports and their contents can both be
    // checked afterwards.
    QObject::connect(&panel, &iClassFilterWidget::filtersActive,
                     [&](QList<iClassFilterItem*> list) { reports.push_back(list); });

    // The items start checked. "None" clears them with one report of an empty list, and the click
    // then turns item 1 back on, so the second report holds just that item.
    QTest::mouseClick(panel.getNoneButton(), Qt::LeftButton);
    QTest::mouseClick(items[1], Qt::LeftButton);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[0].isEmpty());
    EXPECT_EQ(reports[1], QList<iClassFilterItem*>{items[1]});

    // Two items change here, yet one report must come, listing all three in the order they were
    // added.
    QTest::mouseClick(panel.getAllButton(), Qt::LeftButton);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[2], (QList<iClassFilterItem*>{items[0], items[1], items[2]}));

    QSignalSpy texts(&panel, &iClassFilterWidget::editTextChanged);
    // Called directly in place of typing; the text must come out unchanged through
    // editTextChanged.
    panel.textChanged("tir");
    ASSERT_EQ(texts.count(), 1);
    EXPECT_EQ(texts[0][0].toString(), "tir");
}

// ---- class selector -----------------------------------------------------------------------------

class ClassSelector : public LayerViewTest {
protected:
    // The walls layer gets two walls and an anchor, the other layer an anchor and a tieback. The
    // repeated wall shows that a class gets one button per layer, and the anchor class in both
    // layers shows that layers do not share buttons. No layers are given to the selector here:
    // each test does that itself.
    void SetUp() override {
        LayerViewTest::SetUp();
        anchors = iLayersManager::registerNodeLayerClass("iNodeLayer", "Tiranti");
        add(walls, "lvWall", "Paratia Nord");
        add(walls, "lvAnchor", "Tirante 1");
        add(walls, "lvWall", "Paratia Sud");
        add(anchors, "lvAnchor", "Tirante 2");
        add(anchors, "lvTieback", "Tirante attivo");
        selector = keep(new iClassSelectorWidget);
    }

    // The group box's layout as "button text" and "stretch" entries.
    QStringList layoutEntries() const {
        QStringList entries;
        QLayout* layout = selector->getGroupBox()->layout();
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            // The cast gives null for an item without a widget, so a spacer falls through to the
            // next branch. Whatever is neither a button nor a spacer becomes "other", which makes
            // a comparison with the expected list fail instead of passing unseen.
            if (auto* button = qobject_cast<QAbstractButton*>(item->widget()))
                entries << button->text();
            else if (item->spacerItem())
                entries << "stretch";
            else
                entries << "other";
        }
        return entries;
    }

    iNodeLayer* anchors = nullptr;
    iClassSelectorWidget* selector = nullptr;
};

TEST_F(ClassSelector, OneButtonPerClassOfEachLayerAndOnlyThoseOfTheLastCall) {
    selector->setLayers({anchors});
    // The QPointer turns null when the button is destroyed, and value(0) gives null instead of
    // failing on an empty list.
    QPointer<QAbstractButton> early = selector->getButtonGroup()->buttons().value(0);
    ASSERT_FALSE(early.isNull());
    selector->setLayers({walls, anchors});
    // Buttons dropped with deleteLater would still exist here, since no event loop is running;
    // this delivers their deletion before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(early.isNull());
    // The five objects give four buttons: the second wall adds none, while "Tirante" appears once
    // for each layer. Each layer's group ends in a stretch.
    EXPECT_EQ(layoutEntries(),
              (QStringList{"Paratia", "Tirante", "stretch", "Tirante", "Tirante attivo", "stretch"}));
    EXPECT_EQ(selector->getButtonGroup()->buttons().size(), 4);
    // Several classes can be chosen together, so checking one button must not uncheck the others.
    EXPECT_FALSE(selector->getButtonGroup()->exclusive());
    EXPECT_EQ(selector->getLayers(), (std::vector<iNodeLayer*>{walls, anchors}));

    // Index 3 is the last button: two come from the walls layer, then the anchor and the tieback
    // of the other.
    QAbstractButton* tieback = selector->getButtonGroup()->buttons()[3];
    // The property carries the class name, which is what the filter stores; the text and tool tip
    // carry the readable alias.
    EXPECT_EQ(tieback->property("_classfilterobid"), QVariant(QString("lvTieback")));
    EXPECT_EQ(tieback->toolTip(), "Tirante attivo");
    EXPECT_TRUE(tieback->isCheckable());
    EXPECT_FALSE(tieback->isChecked()); // not in the (empty) filter
    // Samples the middle of the 32 by 32 icon, away from any border.
    EXPECT_EQ(tieback->icon().pixmap(32, 32).toImage().pixel(16, 16), QColor(Qt::darkGreen).rgb());
    EXPECT_EQ(selector->getGroupBox()->title(), "Tipo");
}

TEST_F(ClassSelector, AllNoneAndSingleClicksKeepTheFilterAndReportOnce) {
    // Set before the layers, so the buttons must take their state from the filter when they are
    // made. The one name checks two buttons, 1 and 2, because each layer has its own anchor
    // button.
    selector->setClassFilter({"lvAnchor"});
    selector->setLayers({walls, anchors});
    selector->show();
    const QList<QAbstractButton*> buttons = selector->getButtonGroup()->buttons();
    ASSERT_EQ(buttons.size(), 4);
    EXPECT_EQ((std::vector<bool>{buttons[0]->isChecked(), buttons[1]->isChecked(), buttons[2]->isChecked(),
                                 buttons[3]->isChecked()}),
              (std::vector<bool>{false, true, true, false}));
    // Created after the set-up calls, so it counts only the changes that follow.
    QSignalSpy changes(selector, &iClassSelectorWidget::stateChange);

    QTest::mouseClick(selector->getAllButton(), Qt::LeftButton);
    EXPECT_EQ(changes.count(), 1);
    // Four checked buttons give three names, since the filter is a set and "lvAnchor" stands for
    // two of them.
    EXPECT_EQ(selector->getClassFilter(), (std::set<std::string>{"lvWall", "lvAnchor", "lvTieback"}));

    QTest::mouseClick(buttons[0], Qt::LeftButton); // the wall off
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(selector->getClassFilter(), (std::set<std::string>{"lvAnchor", "lvTieback"}));

    QTest::mouseClick(selector->getNoneButton(), Qt::LeftButton);
    EXPECT_EQ(changes.count(), 3);
    EXPECT_TRUE(selector->getClassFilter().empty());

    // Setting the filter from code also reports once and updates the buttons. "lvOther" has no
    // button here, which must not disturb the rest.
    selector->setClassFilter({"lvTieback", "lvOther"});
    EXPECT_EQ(changes.count(), 4);
    EXPECT_TRUE(buttons[3]->isChecked());
    EXPECT_FALSE(buttons[1]->isChecked());
    saveScreenshot(*selector, "class-selector-widget");
}

// ---- geometry visibility options ----------------------------------------------------------------

class GeometryOptions : public LayerViewTest {
protected:
    void SetUp() override {
        LayerViewTest::SetUp();
        // The class filter is one set shared by the renderers, so it is emptied before and after
        // each test; a class left hidden would change the next test's buttons and rebuild counts.
        iGeometryRenderer::getClassFilter().clear();
        // Registered once per process. The && stops at the first failure, so the assertion below
        // covers both calls. cfShapeC is left out on purpose, as the class without a renderer.
        static const bool registered =
            iGeometryRendererManager::registerGeometricRenderer("cfShapeA", "cfRenderer", 1) &&
            iGeometryRendererManager::registerGeometricRenderer("cfShapeB", "cfRenderer", 1);
        ASSERT_TRUE(registered);
        Kestrum::setClassAlias("cfShapeA", "Forma A");
        Kestrum::setClassAlias("cfShapeB", "Forma B");
        geometrics = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        // The cast above gives null if the layer is not a geometrics layer, and the shapes below
        // need it.
        ASSERT_NE(geometrics, nullptr);
        a1 = addShape<cfShapeA>("a1");
        b1 = addShape<cfShapeB>("b1");
        a2 = addShape<cfShapeA>("a2");
        // This shape and the wall after it are the objects that must get no button: one has no
        // renderer, the other is not geometric.
        addShape<cfShapeC>("c1");
        add(geometrics, "lvWall", "non geometrico");
        geometrics->loop(); // the first rebuild of every object
    }
    void TearDown() override {
        iGeometryRenderer::getClassFilter().clear();
        LayerViewTest::TearDown();
    }

    template <class T> T* addShape(const char* name) {
        // The reference held here ends with the function, so the returned pointer is good only as
        // long as the layer keeps the shape.
        osg::ref_ptr<T> shape = new T;
        shape->set_name(name);
        geometrics->addObject(shape.get(), false);
        return shape.get();
    }

    QStringList buttonTexts(iGeometricsRendererOptionsWidget& panel) const {
        QStringList texts;
        for (QAbstractButton* button : panel.getButtonGroup()->buttons())
            texts << button->text();
        return texts;
    }

    // The rebuilds of each object's renderer since the last call, after one tick of the layer.
    std::vector<int> rebuildsAfterTick() {
        geometrics->loop();
        std::vector<int> counts;
        // The comparison serves as the index: false gives slot 0 for a1, true gives slot 1 for a2.
        // The result lists a1, a2 and b1 in that order, and the three renderers must exist by now.
        for (auto* shape : {a1, a2})
            counts.push_back(shape->renderer()->rebuilds - seenA[shape == a2]);
        counts.push_back(b1->renderer()->rebuilds - seenB);
        // The totals become the new base line: if a1 stands at 2 now and at 3 after the next tick,
        // the next call reports 1.
        seenA[0] = a1->renderer()->rebuilds;
        seenA[1] = a2->renderer()->rebuilds;
        seenB = b1->renderer()->rebuilds;
        return counts;
    }

    iGeometricsLayer* geometrics = nullptr;
    cfShapeA* a1 = nullptr;
    cfShapeA* a2 = nullptr;
    cfShapeB* b1 = nullptr;
    // Starting from zero, the first call also counts the rebuilds made in SetUp.
    int seenA[2] = {0, 0};
    int seenB = 0;
};

TEST_F(GeometryOptions, OneCheckedButtonPerRenderedClassOfTheLayer) {
    // Inserted before the panel is built, as the panel reads the filter for its first button
    // states. This filter names the hidden classes, the reverse of the selector's, so B starts
    // unchecked.
    iGeometryRenderer::getClassFilter().insert("cfShapeB");
    iGeometricsRendererOptionsWidget panel;
    // Two buttons for five objects: a2 repeats a class, and the cfShapeC and the wall have no
    // renderer registered.
    EXPECT_EQ(buttonTexts(panel), (QStringList{"Forma A", "Forma B"}));
    const QList<QAbstractButton*> buttons = panel.getButtonGroup()->buttons();
    EXPECT_TRUE(buttons[0]->isChecked());
    EXPECT_FALSE(buttons[1]->isChecked()); // not drawn now
    EXPECT_EQ(buttons[1]->property("_geometricfilterobid"), QVariant(QString("cfShapeB")));
    EXPECT_EQ(panel.getGroupBox()->title(), "Visualizza");
    // Compares addresses: the panel must work on the shared set itself, since a copy would not
    // reach the renderers.
    EXPECT_EQ(&panel.getClassFilter(), &iGeometryRenderer::getClassFilter());
    panel.adjustSize();
    saveScreenshot(panel, "geometry-visibility-options");
}

TEST_F(GeometryOptions, UncheckingAClassStopsItsDrawingWithOneRebuild) {
    // The result is dropped; the call only takes the rebuilds of SetUp out of the later counts.
    rebuildsAfterTick();
    iGeometricsRendererOptionsWidget panel;
    panel.show();
    const QList<QAbstractButton*> buttons = panel.getButtonGroup()->buttons();
    QTest::mouseClick(buttons[0], Qt::LeftButton); // "Forma A" off
    EXPECT_EQ(iGeometryRenderer::getClassFilter(), std::set<std::string>{"cfShapeA"});
    // Every object was queued once: the drawn class rebuilt, the hidden one not shown.
    EXPECT_EQ(rebuildsAfterTick(), (std::vector<int>{0, 0, 1}));
    // With a node mask of 0 the scene graph's traversals skip the node, which is how a hidden
    // class stays undrawn while its renderer is kept.
    EXPECT_EQ(a1->renderer()->getNodeMask(), 0u);
    EXPECT_NE(b1->renderer()->getNodeMask(), 0u);

    QTest::mouseClick(panel.getNoneButton(), Qt::LeftButton);
    EXPECT_EQ(iGeometryRenderer::getClassFilter(), (std::set<std::string>{"cfShapeA", "cfShapeB"}));
    // Both classes are hidden now, so the tick rebuilds nothing.
    EXPECT_EQ(rebuildsAfterTick(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(b1->renderer()->getNodeMask(), 0u);

    QTest::mouseClick(panel.getAllButton(), Qt::LeftButton);
    EXPECT_TRUE(iGeometryRenderer::getClassFilter().empty());
    // One click makes both classes visible again, and each object is rebuilt once, not once per
    // button.
    EXPECT_EQ(rebuildsAfterTick(), (std::vector<int>{1, 1, 1}));
    EXPECT_NE(a1->renderer()->getNodeMask(), 0u);
    EXPECT_TRUE(buttons[0]->isChecked() && buttons[1]->isChecked());
}

TEST(GeometryOptionsWithoutLayer, ThePanelIsEmpty) {
    // A manager of its own, with no geometrics layer registered: the panel must cope with finding
    // none.
    iLayersManager manager;
    iLayersManager::registerNodeLayerClass("iNodeLayer", "Paratie");
    std::unique_ptr<Kestrum> made(Kestrum::newClass("iGeometricsRendererOptionsWidget"));
    auto* panel = dynamic_cast<iGeometricsRendererOptionsWidget*>(made.get());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->getButtonGroup()->buttons().isEmpty());
    // A layer of another class under that name is no geometrics layer either.
    iLayersManager::registerNodeLayerClass("iNodeLayer", "iGeometricsLayer");
    iGeometricsRendererOptionsWidget other;
    // The name matches this time but the class does not, so the panel has to check the layer's
    // type as well.
    EXPECT_TRUE(other.getButtonGroup()->buttons().isEmpty());
    QTest::mouseClick(other.getNoneButton(), Qt::LeftButton); // harmless
    // The panel from the registry is destroyed before the layer objects are freed.
    made.reset();
    manager.freeLayerObjects();
}

TEST(ClassPanels, TheRegistryMakesThemWithoutParent) {
    for (const char* name : {"iClassFilterWidget", "iClassSelectorWidget"}) {
        SCOPED_TRACE(name);
        // The caller owns the object and deletes it through its Kestrum base.
        std::unique_ptr<Kestrum> made(Kestrum::newClass(name));
        auto* widget = dynamic_cast<QWidget*>(made.get());
        ASSERT_NE(widget, nullptr);
        // A parent widget would delete its child too, and the unique_ptr would then delete it a
        // second time.
        EXPECT_EQ(widget->parentWidget(), nullptr);
        EXPECT_STREQ(made->getParentClassName(), "Kestrum");
    }
}

} // namespace
