// The choosers of an anchor's criterion and material in a real property grid over two anchors,
// with the undo-storing layers manager, driven by real events.

#include "product/model/tests/BrenmoTestSupport.h"

#include "framework/gui/widgets/iLayerListView.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/mainui/SarnetLayersManager.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "product/model/Brenmo.h"
#include "product/model/pAnchorGroup.h"
#include "product/ui/pAnchorSelectors.h"
#include "product/model/pSheetPilingGroup.h"
#include "product/model/pVeskCriterionClsBaseGroup.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace brenmo_test;

// The layer of the anchors, whose loop lock the test sets.
class tAnchorsLayer : public iNodeLayer {
    KORRIN_CLASS(tAnchorsLayer, iNodeLayer, 1)

public:
    tAnchorsLayer() = default;
    tAnchorsLayer(const tAnchorsLayer& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : iNodeLayer(source, copyop) {}
    void setLocked(bool locked) { locked ? beginLock() : endLock(); }

protected:
    ~tAnchorsLayer() override = default;
};
KORRIN_REGISTER(tAnchorsLayer)

namespace {

// The catalogue views the choosers' drop-down lists are made of: plain layer lists.
Kestrum* makeListView() {
    return new iLayerListView;
}
const KestrumMapItem criteriaViewRecord("mCriterionsView", "iLayerListView", 1, &makeListView, {}, {});
const KestrumMapItem materialsViewRecord("mMaterialsView", "iLayerListView", 1, &makeListView, {}, {});

struct WriteCounter : iSlot {
    void begin(iProperty*) { ++begins; }
    void end(iProperty*) { ++ends; }
    int begins = 0;
    int ends = 0;
};

class AnchorSelectors : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        qputenv("TEMP", QFile::encodeName(temp.path()));
        previousHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(temp.path()));
        static const bool registered =
            iPropertyEditor::registerPropertyItemClass("osg::observer_ptr<pAnchorCriterionGroup>",
                                                       "pPropertyEditorItempAnchorCriterionsSelector",
                                                       nullptr) &&
            iPropertyEditor::registerPropertyItemClass("osg::observer_ptr<pAnchorMaterialGroup>",
                                                       "pPropertyEditorItempAnchorMaterialsSelector",
                                                       nullptr);
        ASSERT_TRUE(registered);
        // The anchor's other rows, with the items the widget library's start-up gives these types
        // (a type registered already keeps its item).
        for (const auto& [type, itemClass] :
             {std::pair{"double", "iPropertyEditorItemDouble"}, std::pair{"int", "iPropertyEditorItemInt"},
              std::pair{"bool", "iPropertyEditorItemBool"}})
            iPropertyEditor::registerPropertyItemClass(type, itemClass, nullptr);
        ASSERT_TRUE(Brenmo_Init());
        manager = std::make_unique<SarnetLayersManager>();
        geometrics = dynamic_cast<tAnchorsLayer*>(
            iLayersManager::registerNodeLayerClass("tAnchorsLayer", "iGeometricsLayer"));
        criteria = iLayersManager::registerNodeLayerClass("iNodeLayer", "mCriterionsLayer");
        materials = iLayersManager::registerNodeLayerClass("iNodeLayer", "mMaterialsLayer");
        ASSERT_TRUE(geometrics && criteria && materials);

        wall = add<pSheetPilingGroup>(geometrics, "Paratia");
        c1 = add<pAnchorCriterionGroup>(criteria, "Criterio A");
        c2 = add<pAnchorCriterionGroup>(criteria, "Criterio B");
        wallCriterion = add<pVeskCriterionClsBaseGroup>(criteria, "Criterio paratia");
        m1 = add<pAnchorMaterialGroup>(materials, "Trefolo 0.6");
        m2 = add<pAnchorMaterialGroup>(materials, "Barra Dywidag");
        for (auto [anchor, criterion, material] : {std::tuple{&a1, c1, m1}, std::tuple{&a2, c2, m2}}) {
            *anchor = add<pAnchorGroup>(geometrics, "Tirante");
            (*anchor)->set_target(pRetainingStructureObserver(wall));
            (*anchor)->set_acrit(pAnchorCriterionObserver(criterion));
            (*anchor)->set_amat(pAnchorMaterialObserver(material));
        }

        editor = new iPropertyEditor;
        editor->signalBeginObjectsPropertyChanged.connect(
            manager.get(), &SarnetLayersManager::slotBeginObjectsPropertyChanged);
        editor->signalEndObjectsPropertyChanged.connect(manager.get(),
                                                        &SarnetLayersManager::slotEndObjectsPropertyChanged);
        editor->signalBeginObjectsPropertyChanged.connect(&writes, &WriteCounter::begin);
        editor->signalEndObjectsPropertyChanged.connect(&writes, &WriteCounter::end);
        editor->setViewModel(geometrics);
        {
            sigslot::block_guard quiet(geometrics->sigObjectsSelectionChanged);
            geometrics->addObjectSelection(a1);
            geometrics->addObjectSelection(a2);
        }
        geometrics->sigObjectsSelectionChanged.emit();
        editor->resize(420, 900);
        editor->show();
        QApplication::setActiveWindow(editor);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    }
    void TearDown() override {
        delete editor;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        manager->freeLayerObjects();
        manager.reset();
        qputenv("HOME", previousHome);
        qunsetenv("TEMP");
    }

    template <class T> T* add(iNodeLayer* layer, const std::string& name) {
        osg::ref_ptr<T> object = new T;
        object->set_name(name);
        layer->addObject(object.get(), true);
        return object.get();
    }
    template <class Item> Item* item(const char* property) const {
        return dynamic_cast<Item*>(
            editor->findWidgetByProperty((std::string("pAnchorGroup::") + property).c_str()));
    }
    // The grid's row of a property of the anchor.
    const iPropertyEditor::iPropertyGridItem* row(const char* property) const {
        for (const auto& category : editor->getCategories())
            for (const auto& gridItem : category->items)
                if (gridItem->property->getName() == property)
                    return gridItem.get();
        return nullptr;
    }
    std::size_t undoSteps() const { return manager->getUndoRedoManager()->getUndoList().size(); }

    // Opens the chooser's drop-down and clicks the row of `object` (null: the empty row).
    static void pick(mNodeGroupSelectorWidget* chooser, osg::Node* object) {
        QComboBox* combo = chooser->getComboBox();
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        iLayerListView* view = chooser->getListView();
        QListWidgetItem* entry = object ? view->getObjectItem(object) : view->item(0);
        ASSERT_NE(entry, nullptr);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, view->visualItemRect(entry).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list->window()->isVisible(); }, 10000));
        // What the pick posted (the chooser's end of a refused pick) runs before the next one,
        // as it does between two clicks of a user.
        QCoreApplication::processEvents();
    }

    // What one row edits: the property, its label, its link and id on an anchor, two catalogue
    // objects and an object of another class.
    struct Link {
        const char* property;
        const char* label;
        std::function<iNodeGroup*(pAnchorGroup*)> linked;
        std::function<std::int32_t(pAnchorGroup*)> uid;
        iNodeGroup* first;
        iNodeGroup* second;
        iNodeGroup* otherClass;
    };
    // The anchors start with different objects; the chooser edits both.
    template <class Item> void checkRow(Item* chooser, const Link& link);

    QTemporaryDir temp;
    QByteArray previousHome;
    std::unique_ptr<SarnetLayersManager> manager;
    tAnchorsLayer* geometrics = nullptr;
    iNodeLayer* criteria = nullptr;
    iNodeLayer* materials = nullptr;
    pSheetPilingGroup* wall = nullptr;
    pAnchorCriterionGroup *c1 = nullptr, *c2 = nullptr;
    pVeskCriterionClsBaseGroup* wallCriterion = nullptr;
    pAnchorMaterialGroup *m1 = nullptr, *m2 = nullptr;
    pAnchorGroup *a1 = nullptr, *a2 = nullptr;
    iPropertyEditor* editor = nullptr;
    WriteCounter writes;
};

template <class Item> void AnchorSelectors::checkRow(Item* chooser, const Link& link) {
    ASSERT_NE(chooser, nullptr);
    mNodeGroupSelectorWidget* shown = chooser;
    // Different objects: the row is marked; the chooser shows the last edited object's.
    const iPropertyEditor::iPropertyGridItem* gridRow = row(link.property);
    ASSERT_NE(gridRow, nullptr);
    ASSERT_NE(gridRow->label, nullptr);
    EXPECT_TRUE(chooser->getConflict());
    // The grid keeps its targets sorted by address: the indices count in that order.
    ASSERT_EQ(editor->getTargets().size(), 2u);
    Kestrum* first = editor->getTargets().front();
    EXPECT_TRUE(first == a1 || first == a2);
    EXPECT_TRUE(chooser->compareProperty(first, 1));
    EXPECT_FALSE(chooser->compareProperty(first, 0));
    EXPECT_TRUE(gridRow->label->text().contains("#FF0000")) << gridRow->label->text().toStdString();
    EXPECT_TRUE(gridRow->label->text().contains(link.label));
    ASSERT_EQ(editor->getTargets().size(), 2u);
    EXPECT_EQ(shown->getValue(), link.linked(dynamic_cast<pAnchorGroup*>(editor->getTargets().back())));

    // A pick of the first object links both anchors, once, in one undo step.
    const std::size_t stepsBefore = undoSteps();
    pick(chooser, link.first);
    EXPECT_EQ(link.linked(a1), link.first);
    EXPECT_EQ(link.linked(a2), link.first);
    EXPECT_EQ(link.uid(a1), link.first->getUniqueId());
    EXPECT_EQ(link.uid(a2), link.first->getUniqueId());
    EXPECT_EQ(shown->getValue(), link.first);
    EXPECT_EQ(undoSteps(), stepsBefore + 1);
    EXPECT_EQ(writes.begins, 1);
    EXPECT_EQ(writes.ends, 1);

    // An object of another class in the layer is not offered (the list holds only what the link
    // takes); a call of the slot with such an object, or with none, empties both links.
    EXPECT_EQ(chooser->getListView()->getObjectItem(link.otherClass), nullptr);
    EXPECT_EQ(link.linked(a2), link.first);
    EXPECT_EQ(writes.begins, 1);
    for (iNodeGroup* node : {link.otherClass, static_cast<iNodeGroup*>(nullptr)}) {
        pick(chooser, link.second);
        ASSERT_EQ(link.linked(a1), link.second);
        chooser->activated(node);
        EXPECT_EQ(link.linked(a1), nullptr);
        EXPECT_EQ(link.linked(a2), nullptr);
        EXPECT_EQ(link.uid(a1), -1);
        EXPECT_EQ(link.uid(a2), -1);
        // The grid shows the written value at the model's next loop step.
        manager->loop();
        EXPECT_EQ(shown->getValue(), nullptr);
    }
    EXPECT_EQ(writes.begins, 5);

    // The empty row picked by the user empties them too.
    pick(chooser, link.second);
    pick(chooser, nullptr);
    EXPECT_EQ(link.linked(a1), nullptr);
    EXPECT_EQ(link.uid(a2), -1);
    EXPECT_EQ(writes.begins, 7);

    // On a locked model a pick changes nothing and the chooser shows the value again.
    pick(chooser, link.first);
    geometrics->setLocked(true);
    pick(chooser, link.second);
    geometrics->setLocked(false);
    EXPECT_EQ(link.linked(a1), link.first);
    EXPECT_EQ(link.linked(a2), link.first);
    EXPECT_EQ(shown->getValue(), link.first);
    EXPECT_EQ(writes.begins, 8);
    EXPECT_EQ(writes.ends, 8);
}

TEST_F(AnchorSelectors, TheCriterionRowLinksEveryAnchorToThePickedCriterion) {
    auto* chooser = item<pPropertyEditorItempAnchorCriterionsSelector>("acrit");
    ASSERT_NE(chooser, nullptr);
    EXPECT_STREQ(chooser->getHandledType(), "osg::observer_ptr<pAnchorCriterionGroup>");
    EXPECT_EQ(chooser->getLayerName(), "mCriterionsLayer");
    EXPECT_EQ(chooser->getViewClass(), "mCriterionsView");
    EXPECT_EQ(chooser->getItemClass(), "pAnchorCriterionGroup");
    // The drop-down: the empty row and the layer's two anchor criteria; the wall's criterion in
    // the same layer is not offered.
    EXPECT_EQ(chooser->getComboBox()->count(), 3);

    const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(editor->grab().save(folder + "/brenmo_anchor_selectors.png"));

    const Link link{"acrit",
                    "Criterio",
                    [](pAnchorGroup* a) -> iNodeGroup* { return a->get_acrit().get(); },
                    [](pAnchorGroup* a) { return a->getCriterionUid(); },
                    c1,
                    c2,
                    wallCriterion};
    checkRow(chooser, link);
    // The undo steps are named after the row.
    EXPECT_EQ(manager->getUndoRedoManager()->getUndoList().front()->getName(), "Modifica criterio");
}

TEST_F(AnchorSelectors, TheMaterialRowLinksEveryAnchorToThePickedMaterial) {
    // An object of another class in the materials layer; the chooser's list leaves it out.
    iNodeGroup* other = add<pAnchorCriterionGroup>(materials, "Non un materiale");
    auto* chooser = item<pPropertyEditorItempAnchorMaterialsSelector>("amat");
    ASSERT_NE(chooser, nullptr);
    EXPECT_STREQ(chooser->getHandledType(), "osg::observer_ptr<pAnchorMaterialGroup>");
    EXPECT_EQ(chooser->getLayerName(), "mMaterialsLayer");
    EXPECT_EQ(chooser->getViewClass(), "mMaterialsView");
    EXPECT_EQ(chooser->getItemClass(), "pAnchorMaterialGroup");
    EXPECT_EQ(chooser->getComboBox()->count(), 3); // the empty row and the two anchor materials
    const Link link{"amat",
                    "Materiale",
                    [](pAnchorGroup* a) -> iNodeGroup* { return a->get_amat().get(); },
                    [](pAnchorGroup* a) { return a->getMaterialUid(); },
                    m1,
                    m2,
                    other};
    checkRow(chooser, link);
}

} // namespace
