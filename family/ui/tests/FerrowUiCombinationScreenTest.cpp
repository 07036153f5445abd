// The combination editor on a real X server with a window manager: a top-level property grid
// over an EC scenario with three combinations and two load conditions; the pop-up is opened by
// a click of the X server's pointer (xdotool) and saved as "family-combinations.png".

#include "family/ui/tests/FerrowUiCombinationFixtures.h"

#include "family/ui/combinations/mCombinazioniCells.h"
#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/shell/tests/WindowTest.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/gui/widgets/iVecWidgets.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

#include <memory>

namespace {

template <class T> T* addCombinationScreenObject(iNodeLayer* layer, const std::string& name) {
    osg::ref_ptr<T> object = new T;
    object->set_name(name);
    layer->addObject(object.get(), true);
    return object.get();
}

// The colour of the grabbed picture at a point of `widget`.
QColor colourAt(const QImage& picture, const QWidget& top, const QWidget& widget, const QPoint& at) {
    const QPoint p = widget.mapTo(&top, at) * picture.devicePixelRatio();
    return picture.pixelColor(p);
}

} // namespace

TEST(FamilyCombinationScreen, PopupOpenedByARealClickShowsTheEditors) {
    ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty())
        << "xdotool is needed for the real click";
    auto manager = std::make_unique<iLayersManager>();
    iNodeLayer* scenarios = iLayersManager::registerNodeLayerClass("iNodeLayer", "mScenariLayer");
    iNodeLayer* conditions = iLayersManager::registerNodeLayerClass("iNodeLayer", "mLoadConditionsLayer");
    iNodeLayer* spectra = iLayersManager::registerNodeLayerClass("iNodeLayer", "mSpettriLayer");
    mLoadConditionGroup* snow = addCombinationScreenObject<mLoadConditionGroup>(conditions, "Neve");
    mLoadConditionGroup* wind = addCombinationScreenObject<mLoadConditionGroup>(conditions, "Vento");
    mSpettroBaseGroup* slv = addCombinationScreenObject<mSpettroBaseGroup>(spectra, "SLV");
    mScenarioECGroup* scenario = addCombinationScreenObject<mScenarioECGroup>(scenarios, "EC");

    mCombinazioniCarico set;
    for (int i = 0; i < 3; ++i)
        set.insertCombinazione(i);
    set.addCondizione(snow);
    set.addCondizione(wind);
    auto& all = set.getSetCombinazioni();
    all[0].description = "STR A1+M1+R3";
    all[0].checks = 0b1;
    all[0].structuralPermanentActions = {1.0, 1.3};
    all[0].geotechnicalPermanentActions = {1.0, 1.3};
    all[0].conditionCoefficients = {{0.0, 1.5, true}, {0.0, 1.5, true}};
    all[1].description = "GEO A2+M2+R1";
    all[1].checks = 0b110;
    all[1].geotechnicalPairs = {{{1.0, 1.25}, {1.0, 1.25}, {1.0, 1.4}, {1.0, 1.0}}};
    all[1].conditionCoefficients = {{0.0, 1.3, true}, {0.0, 1.3, false}};
    all[2].description = "Sisma SLV";
    all[2].kind = 1;
    all[2].spectrumId = slv->getUniqueId();
    all[2].spectrum = slv;
    all[2].checks = 0b10011;
    all[2].seismicFactor = 0.35;
    scenario->set_combinazioni(set);

    iPropertyEditor editor;
    editor.setViewModel(scenarios);
    scenarios->addObjectSelection(scenario);
    editor.setWindowTitle("Proprieta'");
    editor.resize(420, 300);
    editor.move(40, 40);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    auto* item = dynamic_cast<mPropertyEditorItemSetCombinazioni*>(
        editor.findWidgetByProperty("tCombinazioniScenarioGroup::combinazioni"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item->isVisible(); }, 10000));

    // The pointer of the X server moves to the button and clicks it; on a loaded machine the
    // window manager may still be placing the grid, so a click that opened nothing is repeated
    // at the button's new place.
    iPopupWidget* popup = item->getMainPopup();
    for (int attempt = 0; attempt < 5 && !popup->isVisible(); ++attempt) {
        const QPoint centre = item->mapToGlobal(item->rect().center());
        ASSERT_EQ(QProcess::execute("xdotool",
                                    {"mousemove", QString::number(centre.x()), QString::number(centre.y())}),
                  0);
        QTest::qWait(200);
        ASSERT_EQ(QProcess::execute("xdotool", {"click", "1"}), 0);
        if (QTest::qWaitFor([&] { return popup->isVisible(); }, 5000))
            break;
    }
    ASSERT_TRUE(popup->isVisible()) << "the click did not open the pop-up";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    // As it opens: within the screen's free area, at most as large as it.
    const QSize room = QApplication::primaryScreen()->availableGeometry().size();
    EXPECT_LE(popup->width(), room.width());
    EXPECT_LE(popup->height(), room.height());
    // As large as the screen, for a picture of the three columns and most rows.
    popup->move(0, 0);
    popup->resize(QApplication::primaryScreen()->availableGeometry().size() - QSize(8, 8));
    QTest::qWait(300);

    mSetCombinazioniWidget* table = item->getTable();
    ASSERT_EQ(table->columnCount(), 3);
    ASSERT_EQ(table->rowCount(), 32);
    for (int row : {6, 7, 8, 9, 10, 28, 29})
        EXPECT_FALSE(table->isRowHidden(row)) << row;
    for (int row : {11, 12, 13, 14, 27})
        EXPECT_TRUE(table->isRowHidden(row)) << row;
    EXPECT_NE(qobject_cast<mListaVerificheWidget*>(table->indexWidget(table->model()->index(4, 2))), nullptr);

    const QImage picture = popup->grab().toImage();
    saveScreenshot(*popup, "family-combinations");
    // The section headers are painted in the header's button colour.
    const QRect section = table->visualItemRect(table->item(15, 0));
    ASSERT_TRUE(table->viewport()->rect().contains(section.center()));
    const QPoint beside(section.left() + 4, section.center().y());
    EXPECT_EQ(colourAt(picture, *popup, *table->viewport(), beside),
              table->horizontalHeader()->palette().button().color());
    // The numbers sit at the right of their cells.
    const QRect number = table->visualItemRect(table->item(3, 2));
    EXPECT_TRUE(table->item(3, 2)->textAlignment() & Qt::AlignRight);
    EXPECT_GT(number.width(), 90);

    popup->closeWidget();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup->isVisible(); }, 10000));
    EXPECT_FALSE(scenario->get_combinazioni() != set);
}
