// The road so far: the start-up objects in the launcher's order, the product window over them,
// an object of the geometrics layer edited in the property grid (one undo step) and the project
// saved through "Salva con nome...".

#include "product/ui/pOndrelMainWindow.h"
#include "product/ui/pOndrelUI.h"

#include "framework/gui/shell/iApplication.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/gui/widgets/iPropertyEditorScalarItems.h"
#include "framework/mainui/Sarnet.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iKorrinClass.h"
#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "family/ui/mKarvoLayersManager.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A document object of the test with one number, stored in its record.
class tRoadPlate : public iNodeGroup {
    KORRIN_CLASS(tRoadPlate, iNodeGroup, 1)
    KESTRUM_PROPERTY(double, spessore)

public:
    tRoadPlate() { registerProperties(); }
    tRoadPlate(const tRoadPlate& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : iNodeGroup(source, copyop) {
        registerProperties();
        m_spessore = source.m_spessore;
    }
    void read(iInStream& in, int) { m_spessore = in.readDouble(); }
    void write(iOutStream& out) { out.writeDouble(m_spessore); }

    static void registerProperties() {
        staticClass()->registerPropertiesOnce([] {
            __register_property__(staticClass(), "double", "spessore", "Piastra", &tRoadPlate::get_spessore,
                                  static_cast<void (tRoadPlate::*)(const double&)>(&tRoadPlate::set_spessore));
        });
    }

protected:
    ~tRoadPlate() override = default;
};
KORRIN_REGISTER(tRoadPlate)

namespace {

TEST(ProductRoad, FromTheStartUpObjectsToAnEditedSavedProject) {
    // The launcher's order.
    auto layers = std::make_unique<mKarvoLayersManager>();
    auto* geometrics = dynamic_cast<iGeometricsLayer*>(
        iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
    ASSERT_NE(geometrics, nullptr);
    auto interactors = std::make_unique<iInteractorManager>();
    interactors->setLayersManager(layers.get());
    Sarnet::setAppName("Vesk");
    Sarnet::setAppVersion("1.0.4");
    Sarnet::setHandledFileExtension("vsk");
    static int argc = 1;
    static char name[] = "brenmo_road_tests";
    static char* argv[] = {name, nullptr};
    iPluginInfoData info{"Vesk", "1.0.4", "Modellazione e calcolo paratie", "Tovask", "https://vesk.example"};
    auto application = std::make_unique<iApplication>(argc, argv, &info);
    auto window = std::make_unique<pOndrelMainWindow>();
    auto facade = std::make_unique<Sarnet>(application.get(), window.get(), layers.get(), interactors.get());
    facade->postInitialize();
    facade->showMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto* ui = dynamic_cast<pOndrelUI*>(Sarnet::getMainUI("dEdivoru"));
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(window->getCurMainUI(), ui);
    EXPECT_EQ(iLayersManager::getCurrentLayer(), geometrics);
    EXPECT_FALSE(ui->saveAction()->isEnabled());
    EXPECT_FALSE(ui->undoAction()->isEnabled());

    // The double item, unless the widget library registered it already.
    if (!iPropertyEditor::getPropertyItemsMap().contains("double")) {
        ASSERT_TRUE(iPropertyEditor::registerPropertyItemClass("double", "iPropertyEditorItemDouble", nullptr));
    }

    // An object of the geometrics layer, selected: the grid shows its number.
    osg::ref_ptr<tRoadPlate> plate = new tRoadPlate;
    plate->set_name("piastra");
    plate->set_spessore(12);
    geometrics->addObject(plate.get(), true);
    geometrics->addObjectSelection(plate.get());
    iPropertyEditor* grid = ui->getPropertyEditor();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->findWidgetByProperty("tRoadPlate::spessore") != nullptr; }, 10000));
    auto* item = dynamic_cast<iPropertyEditorItemDouble*>(grid->findWidgetByProperty("tRoadPlate::spessore"));
    ASSERT_NE(item, nullptr);

    // Typed into the grid: one undo step for the edit.
    item->setFocus();
    item->selectAll();
    QTest::keyClicks(item, "17");
    QTest::keyClick(item, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return plate->get_spessore() == 17; }, 10000));
    const auto& steps = layers->getUndoRedoManager()->getUndoList();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps.front()->getName(), "Modifica spessore");
    EXPECT_TRUE(layers->dbChanged());
    EXPECT_TRUE(ui->saveAction()->isEnabled());

    // Saved through "Salva con nome...", the name chosen without its extension.
    QTemporaryDir folder;
    mKarvoMainUI::prompts().saveFileName = [&](QWidget*, const QString&, const QString&) {
        return folder.filePath("road");
    };
    ui->saveAsAction()->trigger();
    mKarvoMainUI::prompts() = mKarvoPrompts();
    const QString saved = folder.filePath("road.vsk");
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_FALSE(layers->dbChanged());

    // The file holds the edit: emptied and read back, the number is 17 again.
    layers->emptyAllLayers();
    ASSERT_EQ(geometrics->findObjectByName("piastra"), nullptr);
    ASSERT_TRUE(layers->load(QFile::encodeName(saved).toStdString()));
    auto* read = dynamic_cast<tRoadPlate*>(geometrics->findObjectByName("piastra"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->get_spessore(), 17);

    // An unmodified document lets the window close.
    plate = nullptr;
    EXPECT_TRUE(window->close());
    facade.reset();
    window.reset();
    application.reset();
    interactors.reset();
    layers->freeLayerObjects();
    layers.reset();
}

} // namespace
