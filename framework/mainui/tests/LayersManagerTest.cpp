// The layers manager of the main user interface: one named undo step per edit of the property
// grid, also when the edit goes into several selected objects.

#include "framework/mainui/SarnetLayersManager.h"

#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/gui/widgets/iPropertyEditorItem.h"
#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "translation/Lingwe.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

// A document object with one number, stored in its record.
class tBar : public iNodeGroup {
    KORRIN_CLASS(tBar, iNodeGroup, 1)
    KESTRUM_PROPERTY(double, diametro)

public:
    // Each constructor registers the properties, and registerPropertiesOnce keeps repeated calls
    // from adding them again.
    tBar() { registerProperties(); }
    tBar(const tBar& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : iNodeGroup(source, copyop) {
        registerProperties();
        // The base copy constructor knows nothing of this member; without the line a copied bar
        // would lose its diameter.
        m_diametro = source.m_diametro;
    }
    // read and write must handle the same values in the same order, here a single double.
    void read(iInStream& in, int) { m_diametro = in.readDouble(); }
    void write(iOutStream& out) { out.writeDouble(m_diametro); }

    static void registerProperties() {
        staticClass()->registerPropertiesOnce([] {
            __register_property__(staticClass(), "double", "diametro", "Armature", &tBar::get_diametro,
                                  static_cast<void (tBar::*)(const double&)>(&tBar::set_diametro));
        });
    }

protected:
    // Protected, so a bar cannot live on the stack or be deleted directly; reference counting
    // through osg::ref_ptr ends its life.
    ~tBar() override = default;
};
KORRIN_REGISTER(tBar)

namespace {

// A number item built on the item base: a line edit whose finished edit is written into all
// targets through the base's write protocol.
class tNumberItem : public QLineEdit, public iPropertyEditorItem {
public:
    // With several targets the item shows the value of the last one: 16 and 20 give "20".
    void initValue() override { readLastTarget(value); }
    void initWidget() override {
        // QLineEdit emits editingFinished on Return and on loss of focus, so either one writes to
        // the targets.
        connect(this, &QLineEdit::editingFinished, this, [this] { writeAll(text().toDouble()); });
    }
    // setText does not emit editingFinished, so showing a value never writes it back.
    void updateFromProperty() override { setText(QString::number(value)); }

    double value = 0.0;
};

iProperty* diametro() {
    // The lookup may come before any bar has been constructed, as in the first test, which makes
    // none, so the registration is asked for here too.
    tBar::registerProperties();
    return tBar::staticClass()->getProperty("diametro", false);
}

class SarnetLayersManagerTest : public testing::Test {
protected:
    void SetUp() override {
        // TEMP is set before the manager is made and cleared only after it is gone, so the
        // variable names the test's own directory for the manager's whole life.
        qputenv("TEMP", QFile::encodeName(temp.path()));
        manager = std::make_unique<SarnetLayersManager>();
        layer = iLayersManager::registerNodeLayerClass("iNodeLayer", "Armature");
        ASSERT_NE(layer, nullptr);
    }
    void TearDown() override {
        manager->freeLayerObjects();
        manager.reset();
        qunsetenv("TEMP");
    }

    // The newest step comes first, which is why the naming test looks at front() after each edit.
    std::vector<std::string> undoNames() const {
        std::vector<std::string> names;
        for (const auto& item : manager->getUndoRedoManager()->getUndoList())
            names.push_back(item->getName());
        return names;
    }

    QTemporaryDir temp;
    std::unique_ptr<SarnetLayersManager> manager;
    iNodeLayer* layer = nullptr;
};

TEST_F(SarnetLayersManagerTest, TheStepIsNamedAfterTheAliasInLowerCase) {
    struct Case {
        const char* alias;
        const char* step;
    };
    const Case cases[] = {
        {"Diametro ferri [mm]", "Modifica diametro ferri [mm]"},
        {"\xc3\x89lan \xc3\x92", "Modifica \xc3\x89lan \xc3\x92"}, // non-ASCII letters stay as they are
        {"ANGOLO Z2", "Modifica angolo z2"},
        {"", "Modifica "},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Kestrum::setPropertyInfo("tBar", "diametro", c.alias, "Armature", "", "", ""));
        EXPECT_EQ(diametro()->getAlias(), c.alias);
        // Each begin call adds a step by itself, so four rows leave four steps. The end call and a
        // begin with a null property add none.
        manager->slotBeginObjectsPropertyChanged(diametro());
        ASSERT_FALSE(undoNames().empty());
        EXPECT_EQ(undoNames().front(), c.step) << c.alias;
    }
    EXPECT_EQ(undoNames().size(), 4u);
    EXPECT_TRUE(manager->dbChanged());
    manager->slotEndObjectsPropertyChanged(diametro());
    manager->slotBeginObjectsPropertyChanged(nullptr);
    EXPECT_EQ(undoNames().size(), 4u);
}

TEST_F(SarnetLayersManagerTest, AGridEditOfTwoObjectsIsOneStepThatUndoRestoresForBoth) {
    ASSERT_TRUE(Kestrum::setPropertyInfo("tBar", "diametro", "Diametro ferri [mm]", "Armature", "", "", ""));
    // The test holds references of its own, so these pointers stay valid even if the layer lets go
    // of the bars.
    osg::ref_ptr<tBar> bars[2] = {new tBar, new tBar};
    bars[0]->set_name("a");
    bars[1]->set_name("b");
    bars[0]->set_diametro(16);
    bars[1]->set_diametro(20);
    for (auto& bar : bars)
        layer->addObject(bar.get(), false);

    // The grid's signals reach the manager as the main UI mode connects them.
    iPropertyEditor grid;
    grid.signalBeginObjectsPropertyChanged.connect(manager.get(),
                                                   &SarnetLayersManager::slotBeginObjectsPropertyChanged);
    grid.signalEndObjectsPropertyChanged.connect(manager.get(),
                                                 &SarnetLayersManager::slotEndObjectsPropertyChanged);
    const std::vector<Kestrum*> targets = {bars[0].get(), bars[1].get()};
    tNumberItem item;
    item.setPropertyEditor(&grid);
    item.setViewModel(layer);
    // Blocked while the property and its targets are bound, so that loading the first value does
    // not count as an edit.
    item.setBlocked(true);
    // The base has to be named: QObject has a setProperty as well, and with two base classes the
    // plain name would be ambiguous.
    item.iPropertyEditorItem::setProperty(diametro(), &targets);
    item.setBlocked(false);
    item.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&item));
    EXPECT_EQ(item.text(), "20");

    // Typing replaces selected text; without the selection "24" would be added to "20" and give
    // "2024".
    item.selectAll();
    QTest::keyClicks(&item, "24");
    // Return finishes the edit, and writeAll sets both bars between one begin and one end signal.
    // That is why two changed objects leave a single undo step.
    QTest::keyClick(&item, Qt::Key_Return);
    EXPECT_EQ(bars[0]->get_diametro(), 24.0);
    EXPECT_EQ(bars[1]->get_diametro(), 24.0);
    EXPECT_EQ(undoNames(), std::vector<std::string>{"Modifica diametro ferri [mm]"});

    // The item is detached from the bars first, so a late editingFinished cannot write 24 over the
    // restored values.
    item.unbind();
    manager->undo(0, true);
    // Looked up by name again, because after an undo the layer need not hold the same objects as
    // the bars array.
    auto* a = dynamic_cast<tBar*>(layer->findObjectByName("a"));
    auto* b = dynamic_cast<tBar*>(layer->findObjectByName("b"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->get_diametro(), 16.0);
    EXPECT_EQ(b->get_diametro(), 20.0);
}

TEST(SarnetLayersManagerRegistry, TheClassIsMadeByNameAsALayersManager) {
    std::unique_ptr<Kestrum> made(Kestrum::newClass("SarnetLayersManager"));
    auto* manager = dynamic_cast<SarnetLayersManager*>(made.get());
    ASSERT_NE(manager, nullptr);
    EXPECT_STREQ(made->getParentClassName(), "iLayersManager");
    EXPECT_EQ(made->getClassVersion(), 1);
    EXPECT_TRUE(Kestrum::isClassOf("SarnetLayersManager", "iLayersManager"));
    // Constructing the manager is enough to make it the current instance; no separate call
    // installs it. The fixture relies on the same order when it makes the manager before calling
    // the static registerNodeLayerClass.
    EXPECT_EQ(iLayersManager::getInstance(), manager);
}

} // namespace
