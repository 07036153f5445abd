// The catalogues in the real program: the start-up routine in this process with the real plug-ins
// of <build>/bin/plugins, on an X server of its own with openbox. Every catalogue layer exists
// under its class name; a soil is made with the "Nuovo" button of the soils' palette, saved, and
// found again after a new document and a load; a screenshot shows the palette. A spectrum made in
// "Spettri" gets its site from the site dialog (typed in, "Ok"), which comes back after a save, a
// new document and a load; a screenshot shows the dialog.

#include "product/app/veskMain.h"

#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/shell/iTabbedViewsGadget.h"
#include "framework/gui/widgets/iLayerCompoundView.h"
#include "framework/gui/widgets/iLayerListView.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"
#include "framework/mainui/SarnetMainWindow.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "family/model/mSectionGroup.h"
#include "family/model/mSpettroBaseGroup.h"
#include "family/model/mTerrenoGroup.h"
#include "platform/orbisk/OrbiskBrowserDialog.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QtTest>

#include <string>
#include <vector>

namespace {

// Asks the layer for nodes by class name, then casts each one. The pointers are plain and hold no
// reference, so callers fetch the list again after an undo, an emptying or a load.
std::vector<mTerrenoGroup*> soilsOf(iNodeLayer* layer) {
    std::vector<mTerrenoGroup*> out;
    iClassNameSet classes{"mTerrenoGroup"};
    iNodeList nodes;
    layer->getObjectsList(layer->getObjects(), nodes, &classes);
    for (const auto& node : nodes)
        if (auto* soil = dynamic_cast<mTerrenoGroup*>(node.get()))
            out.push_back(soil);
    return out;
}

// The same search for any class; T and className have to name the same class, since a node that
// fails the cast is left out silently.
template <class T> std::vector<T*> objectsOf(iNodeLayer* layer, const char* className) {
    std::vector<T*> out;
    iClassNameSet classes{className};
    iNodeList nodes;
    layer->getObjectsList(layer->getObjects(), nodes, &classes);
    for (const auto& node : nodes)
        if (auto* object = dynamic_cast<T*>(node.get()))
            out.push_back(object);
    return out;
}

// Hidden labels are left out, and the texts are trimmed because the caller's contains() matches
// whole strings only.
QStringList gridLabels(iPropertyEditor* grid) {
    QStringList texts;
    for (QLabel* label : grid->findChildren<QLabel*>())
        if (label->isVisible())
            texts << label->text().trimmed();
    return texts;
}

// No class names are given here: the cast to the base class alone decides, so a spectrum of any
// derived class is counted.
std::vector<mSpettroBaseGroup*> spectraOf(iNodeLayer* layer) {
    std::vector<mSpettroBaseGroup*> out;
    iNodeList nodes;
    layer->getObjectsList(layer->getObjects(), nodes);
    for (const auto& node : nodes)
        if (auto* spectrum = dynamic_cast<mSpettroBaseGroup*>(node.get()))
            out.push_back(spectrum);
    return out;
}

// Key events for every character (QTest's key clicks know only ASCII keys).
void typeText(QWidget* widget, const QString& text) {
    // Key code 0 leaves the character to the event's text, which a line edit inserts. The loop
    // goes by UTF-16 unit, enough for the Polish letters used here; a character outside the basic
    // plane would be split over two events. sendEvent delivers straight to the widget, whatever
    // has the focus.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

// The palette `viewId` of the tabbed group `groupId`, shown.
iLayerCompoundView* showPalette(SarnetMainUI* ui, const char* groupId, const char* viewId) {
    const int group = ui->findTabbedGroupById(groupId);
    // Both lookups report failure with a negative number; a group not found skips the second
    // lookup and ends in the nullptr below.
    const int index = group < 0 ? -1 : ui->findTabbedViewById(group, viewId);
    if (index < 0)
        return nullptr;
    ui->getTabbedView()->showView(group, index);
    QTabWidget* tabs = ui->getTabbedView()->groupTabs(group);
    return tabs ? dynamic_cast<iLayerCompoundView*>(tabs->widget(index)) : nullptr;
}

// The grid of the main UI showing `object` alone, selected in its layer.
iPropertyEditor* showInGrid(SarnetMainUI* ui, iNodeLayer* layer, iNodeGroup* object) {
    // The layer is made current before the selection changes, and the old selection is cleared so
    // that the object ends up as the only target.
    iLayersManager::setCurrentLayer(layer);
    layer->clearObjectSelection();
    layer->addObjectSelection(object);
    iPropertyEditor* grid = ui->getPropertyEditor();
    // The grid may follow the selection only after some events, so its targets are polled for up
    // to 3 seconds instead of being read at once.
    const bool shown = QTest::qWaitFor(
        [&] {
            return grid->getTargets().size() == 1 && grid->getTargets()[0] == static_cast<Kestrum*>(object);
        },
        3000);
    // A fatal ASSERT cannot be used in a function that returns a value, so the test goes on after
    // a failure here and the grid is returned all the same.
    EXPECT_TRUE(shown);
    QTest::qWait(200);
    return grid;
}

// Ctrl+A after the double click selects the whole text, so the typed number replaces the old one
// instead of being added to it. Return commits the value.
void typeInto(QDoubleSpinBox* box, const char* text) {
    QTest::mouseDClick(box->findChild<QLineEdit*>(), Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// A soil's grid: its labels, "Calcola G" typed with the keyboard, "Chiudi", and Ctrl+Z.
void soilCalculator(SarnetMainUI* ui, const QString& shots) {
    // Works on the single soil that road() has made, saved and loaded, and leaves its values as
    // they were through the undo at the end.
    iNodeLayer* soils = iLayersManager::getLayer("mTerreniLayer");
    ASSERT_NE(soils, nullptr);
    const auto list = soilsOf(soils);
    ASSERT_EQ(list.size(), 1u);
    mTerrenoGroup* soil = list[0];
    iPropertyEditor* grid = showInGrid(ui, soils, soil);
    ASSERT_EQ(grid->getTargets().size(), 1u);
    const QStringList labels = gridLabels(grid);
    // A raw property name among the labels would mean that the property has no text of its own in
    // the grid.
    for (const char* raw :
         {"specweight", "satspecweight", "Kperm", "cohesion", "phi", "phisoilwall", "youngmod", "shearmod",
          "poisson", "edometricmod", "adhesionsoilwall", "dense", "ocr", "calcolaG"})
        EXPECT_FALSE(labels.contains(raw)) << raw;
    // (the pile-wall plug-in, when it is in the program, gives the soil's values texts of its own)
    EXPECT_TRUE(labels.contains("Moduli elastici"));

    auto* button = dynamic_cast<QPushButton*>(grid->findWidgetByProperty("mTerrenoGroup::calcolaG"));
    ASSERT_NE(button, nullptr);
    // Kept in the same order as the vector compared after the undo.
    const std::vector<double> before{soil->get_poisson(), soil->get_youngmod(), soil->get_edometricmod(),
                                     soil->get_shearmod()};
    QTest::mouseClick(button, Qt::LeftButton);
    // The popup and its fields are looked up below the button, the fields by their object names,
    // and only once the click has opened it.
    auto* popup = button->findChild<iPopupWidget*>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 3000));
    auto* poisson = button->findChild<QDoubleSpinBox*>("poisson");
    auto* edometric = button->findChild<QDoubleSpinBox*>("edometric");
    auto* shear = button->findChild<QDoubleSpinBox*>("shear");
    ASSERT_TRUE(poisson && edometric && shear);
    typeInto(poisson, "0.3");
    typeInto(edometric, "100");
    // The shear modulus follows from the two typed values: G = Eoed · (1 - 2ν) / (2 · (1 - ν)) =
    // 100 · 0.4 / 1.4 = 28.571429.
    EXPECT_NEAR(shear->value(), 28.571429, 1e-6);
    QTest::qWait(300);
    EXPECT_TRUE(popup->window()->screen()->grabWindow(0).save(shots + "/soil-calculator.png"));
    QTest::mouseClick(button->findChild<QPushButton*>("close"), Qt::LeftButton);
    QTest::qWait(300);
    // Up to here only the popup's field was checked; these lines check that the values have
    // reached the soil itself.
    EXPECT_NEAR(soil->get_shearmod(), 28.571429, 1e-6);
    EXPECT_EQ(soil->get_poisson(), 0.3);
    EXPECT_EQ(soil->get_edometricmod(), 100.0);

    // A single Ctrl+Z has to bring back all four values, so the calculator's changes must count as
    // one undo step.
    QTest::keyClick(grid->window(), Qt::Key_Z, Qt::ControlModifier);
    QTest::qWait(500);
    // Looked up again instead of using `soil`, so the check also holds if the undo puts another
    // object in its place.
    const auto back = soilsOf(iLayersManager::getLayer("mTerreniLayer"));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ((std::vector<double>{back[0]->get_poisson(), back[0]->get_youngmod(),
                                   back[0]->get_edometricmod(), back[0]->get_shearmod()}),
              before);
}

// A circular section from "Nuovo": its area in the grid; with "Ricalcolo automatico" off a radius
// change keeps it, and "Ricalcola" updates it.
void circularSection(SarnetMainUI* ui, const QString& shots) {
    iLayerCompoundView* palette = showPalette(ui, "Ferrow::mKarvoMainUI::mTabbedViewElementsGroup", "Helsk::mSectionsView");
    ASSERT_NE(palette, nullptr);
    QTest::qWait(300);
    iNodeLayer* sections = iLayersManager::getLayer("mSectionsLayer");
    ASSERT_NE(sections, nullptr);
    QToolButton* create = palette->getNewObjectButton();
    ASSERT_TRUE(create && create->menu());
    QAction* circular = nullptr;
    // The menu entry is found by its visible text, so a changed label ends in the assertion below.
    for (QAction* action : create->menu()->actions())
        if (action->text() == "Sezione circolare")
            circular = action;
    ASSERT_NE(circular, nullptr);
    // Queued before the click on the button, because an open menu can keep that click from
    // returning. The lambda holds references to locals; the 600 ms wait below lets it run while
    // they still exist.
    QTimer::singleShot(300, [&] {
        QMenu* menu = create->menu();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(circular).center());
    });
    // Clicks 3 pixels from the right edge, where a tool button with a separate menu part has its
    // arrow.
    QTest::mouseClick(create, Qt::LeftButton, {}, QPoint(create->width() - 3, create->height() / 2));
    QTest::qWait(600);
    auto made = objectsOf<mCircularSectionGroup>(sections, "mCircularSectionGroup");
    // Only when the menu click made nothing is the action triggered directly. The list is then
    // read again, and exactly one section must exist, whichever way made it.
    if (made.empty())
        circular->trigger(); // a button whose menu opens on a press and hold
    QTest::qWait(300);
    made = objectsOf<mCircularSectionGroup>(sections, "mCircularSectionGroup");
    ASSERT_EQ(made.size(), 1u);
    mCircularSectionGroup* circle = made[0];
    iPropertyEditor* grid = showInGrid(ui, sections, circle);
    auto* area = dynamic_cast<QAbstractSpinBox*>(grid->findWidgetByProperty("mSectionGroup::area"));
    ASSERT_NE(area, nullptr);
    // π · 0.3² = 0.28274, so a new section starts with radius 0.3. Only the first six characters
    // are compared, which leaves out further decimals and a unit.
    EXPECT_EQ(area->text().left(6), "0.2827");
    EXPECT_FALSE(area->isEnabled());
    QTest::qWait(300);
    EXPECT_TRUE(grid->window()->screen()->grabWindow(0).save(shots + "/section-circular.png"));

    auto* autorecalc = dynamic_cast<QCheckBox*>(grid->findWidgetByProperty("mSectionGroup::autorecalc"));
    // Clicks near the left edge, on the box itself, at half the height. If the grid offers no
    // QCheckBox for the property, the flag is cleared on the object, so the steps below start from
    // the same state either way.
    if (autorecalc)
        QTest::mouseClick(autorecalc, Qt::LeftButton, {}, QPoint(6, autorecalc->height() / 2));
    else
        circle->set_autorecalc(false);
    QTest::qWait(300);
    EXPECT_FALSE(circle->get_autorecalc());
    auto* radius = dynamic_cast<QDoubleSpinBox*>(grid->findWidgetByProperty("mCircularSectionGroup::radius"));
    ASSERT_NE(radius, nullptr);
    typeInto(radius, "0.4");
    QTest::qWait(300);
    EXPECT_EQ(circle->get_radius(), 0.4);
    // The radius is 0.4 already, but the area is still π · 0.3², as automatic recalculation is
    // off.
    EXPECT_NEAR(circle->get_area(), 0.2827433, 1e-7);
    auto* recalc = dynamic_cast<QPushButton*>(grid->findWidgetByProperty("mSectionGroup::recalculate"));
    ASSERT_NE(recalc, nullptr);
    QTest::mouseClick(recalc, Qt::LeftButton);
    QTest::qWait(300);
    EXPECT_NEAR(circle->get_area(), 0.5026548, 1e-7); // π · 0.4²
}

// A spectrum from the palette of "Spettri", selected with a click on its row; its site row
// opens the site dialog, in which the site is typed and "Ok" pressed. Saved, emptied, loaded:
// the site is back.
void spectrumSite(SarnetMainUI* ui, const QString& folder, const QString& shots) {
    // Runs last in road(), on a layer that must still be empty, so that the one spectrum found
    // after the click is the one just made.
    iLayerCompoundView* palette =
        showPalette(ui, "Ferrow::mKarvoMainUI::mTabbedViewAnalysisGroup", "Ulvast::mSpettriView");
    ASSERT_NE(palette, nullptr);
    QTest::qWait(300);
    iNodeLayer* spectra = iLayersManager::getLayer("mSpettriLayer");
    ASSERT_TRUE(spectraOf(spectra).empty());
    QToolButton* create = palette->getNewObjectButton();
    ASSERT_NE(create, nullptr);
    // The skip leaves only this function and marks the whole test as skipped; the soil and section
    // steps have run by then.
    if (!create->isEnabled())
        GTEST_SKIP() << "no spectrum class is creatable in \"Spettri\" (the pile-wall plug-in is not built)";
    QTest::mouseClick(create, Qt::LeftButton);
    QTest::qWait(300);
    ASSERT_EQ(spectraOf(spectra).size(), 1u);
    mSpettroBaseGroup* spectrum = spectraOf(spectra)[0];

    auto* list = palette->findChild<iLayerBaseListWidget*>();
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->count(), 1);
    // Making the spectrum may have selected it. Clearing the selection first means that the one
    // selected object counted below comes from the click on the row.
    spectra->clearObjectSelection();
    // List items are drawn in the viewport and visualItemRect uses its coordinates, so the click
    // goes to the viewport and not to the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(0)).center());
    QTest::qWait(500);
    ASSERT_EQ(spectra->getSelectionCount(), 1u);

    // The row is recognised by its button text, and hidden buttons are passed over.
    QPushButton* search = nullptr;
    for (QPushButton* button : ui->getPropertyEditor()->findChildren<QPushButton*>())
        if (button->text() == "Cerca con Google (Tm)" && button->isVisible())
            search = button;
    ASSERT_NE(search, nullptr) << "the spectrum's property grid shows no site row";

    // The literal is split before the "d" because a hex escape takes every hex digit that follows:
    // \xB3d would be read as one escape.
    const QString address = QString::fromUtf8("Piotrkowska 104, \xC5\x81\xC3\xB3"
                                              "d\xC5\xBA"); // Łódź
    bool answered = false;
    // The modal dialog keeps the click on `search` from returning until it is closed, so the
    // answers are queued first and run inside the dialog's own event loop. `answered` stays false
    // if no such dialog is active after 300 ms, and the assertion after the click reports it.
    QTimer::singleShot(300, [&] {
        auto* dialog = qobject_cast<OrbiskBrowserDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QTest::mouseClick(dialog->addressField(), Qt::LeftButton);
        typeText(dialog->addressField(), address);
        // Each coordinate field is selected whole before typing, so the digits replace its old
        // text, and Tab leaves the field so that the entry is finished before "Ok".
        dialog->latitudeField()->setFocus();
        dialog->latitudeField()->selectAll();
        QTest::keyClicks(dialog->latitudeField(), "51.7592");
        QTest::keyClick(dialog->latitudeField(), Qt::Key_Tab);
        dialog->longitudeField()->selectAll();
        QTest::keyClicks(dialog->longitudeField(), "19.4560");
        QTest::keyClick(dialog->longitudeField(), Qt::Key_Tab);
        QTest::qWait(400);
        EXPECT_TRUE(dialog->screen()->grabWindow(0).save(shots + "/spectrum-site.png"));
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        answered = true;
    });
    QTest::mouseClick(search, Qt::LeftButton);
    ASSERT_TRUE(answered) << "the site dialog did not open";
    QTest::qWait(200);
    // The address is stored as UTF-8, so it is compared byte by byte; a conversion to Latin-1
    // would lose the Ł and the ź.
    EXPECT_EQ(spectrum->get_sito().address, address.toUtf8().toStdString());
    EXPECT_NEAR(spectrum->get_sito().latitude, 51.7592, 1e-9);
    EXPECT_NEAR(spectrum->get_sito().longitude, 19.4560, 1e-9);

    iLayersManager* manager = iLayersManager::getInstance();
    const std::string path = QDir(folder).filePath("spettri.vsk").toStdString();
    ASSERT_TRUE(manager->saveAs(path)) << manager->getLastError();
    // Emptied before the load, so a site found afterwards can only come from the file. `spectrum`
    // is not used past this point; the layer and its objects are looked up again.
    manager->emptyAllLayers();
    QTest::qWait(100);
    ASSERT_TRUE(manager->load(path)) << manager->getLastError();
    QTest::qWait(100);
    spectra = iLayersManager::getLayer("mSpettriLayer");
    ASSERT_NE(spectra, nullptr);
    const auto loaded = spectraOf(spectra);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->get_sito().address, address.toUtf8().toStdString());
    EXPECT_NEAR(loaded[0]->get_sito().latitude, 51.7592, 1e-9);
    EXPECT_NEAR(loaded[0]->get_sito().longitude, 19.4560, 1e-9);
}

// The steps build on each other: the soil made here is the one soilCalculator expects. A failed
// ASSERT in this function ends the road, while one in a helper ends only that helper and the next
// still runs.
void road(const QString& folder) {
    for (const char* name :
         {"mLoadConditionsLayer", "mMaterialsLayer", "mReinforcementSetLayer", "mScenariLayer",
          "mSpettriLayer", "mTerreniLayer", "mCriterionsLayer", "mSectionsLayer", "mCenterGridsLayer"}) {
        iNodeLayer* layer = iLayersManager::getLayer(name);
        ASSERT_NE(layer, nullptr) << name;
        EXPECT_STREQ(layer->getClassName(), name);
    }

    auto* ui = dynamic_cast<SarnetMainUI*>(Sarnet::getMainUI("dEdivoru"));
    ASSERT_NE(ui, nullptr);
    const int group = ui->findTabbedGroupById("Ferrow::mKarvoMainUI::mTabbedViewElementsGroup");
    ASSERT_GE(group, 0);
    const int index = ui->findTabbedViewById(group, "Sodrik::mTerreniView");
    ASSERT_GE(index, 0);
    // The tab is brought to the front first, since the palette and its button must be visible for
    // the mouse clicks below.
    ui->getTabbedView()->showView(group, index);
    QTabWidget* tabs = ui->getTabbedView()->groupTabs(group);
    ASSERT_NE(tabs, nullptr);
    auto* palette = dynamic_cast<iLayerCompoundView*>(tabs->widget(index));
    ASSERT_NE(palette, nullptr);
    QTest::qWait(300);
    ASSERT_TRUE(palette->isVisible());

    // A soil from the palette's "Nuovo" button.
    iNodeLayer* soils = iLayersManager::getLayer("mTerreniLayer");
    ASSERT_TRUE(soilsOf(soils).empty());
    QToolButton* create = palette->getNewObjectButton();
    ASSERT_NE(create, nullptr);
    ASSERT_TRUE(create->isVisible());
    QTest::mouseClick(create, Qt::LeftButton);
    QTest::qWait(300);
    ASSERT_EQ(soilsOf(soils).size(), 1u);
    // Named directly on the object; the name is what tells after the load that the same soil came
    // back.
    soilsOf(soils)[0]->set_name("Sabbia limosa");
    QTest::qWait(300);

    const QString shots =
        QFileInfo(QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots").filePath();
    // Saving an image does not create folders; mkpath does, and also succeeds when the folder
    // exists already.
    QDir().mkpath(shots);
    EXPECT_TRUE(palette->window()->screen()->grabWindow(0).save(shots + "/catalogue-soils.png"));

    // Saved, a new document, loaded again: the soil is back in its catalogue.
    iLayersManager* manager = iLayersManager::getInstance();
    const std::string path = QDir(folder).filePath("terreni.vsk").toStdString();
    ASSERT_TRUE(manager->saveAs(path)) << manager->getLastError();
    // The layer object outlives the emptying, since `soils` is read again right below; after the
    // load it is fetched by name once more.
    manager->emptyAllLayers();
    QTest::qWait(100);
    EXPECT_TRUE(soilsOf(soils).empty());
    ASSERT_TRUE(manager->load(path)) << manager->getLastError();
    QTest::qWait(100);
    soils = iLayersManager::getLayer("mTerreniLayer");
    ASSERT_NE(soils, nullptr);
    const auto loaded = soilsOf(soils);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->get_name(), "Sabbia limosa");

    // These run after the load, so the calculator works on a soil read from a file, not on the
    // freshly made one.
    soilCalculator(ui, shots);
    circularSection(ui, shots);
    spectrumSite(ui, folder, shots);
}

} // namespace

TEST(CatalogueRoad, TheLayersExistAndASoilIsMadeSavedAndLoaded) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Set before the program starts, so whatever it keeps under the home directory lands in the
    // temporary folder, which is deleted when `home` goes out of scope after veskMain has
    // returned.
    qputenv("HOME", QFile::encodeName(home.path()));
    VeskStartHooks hooks;
    hooks.beforeEventLoop = [&] {
        // Put off until the event loop runs: QCoreApplication::exit has no effect before that.
        // exit also follows when road() returns early on a failed ASSERT, so the program does not
        // stay open.
        QTimer::singleShot(0, [&] {
            road(home.path());
            QCoreApplication::exit(0);
        });
    };
    // argv[0] points into this array, so it has to live until veskMain returns. The link in /proc
    // gives the real path of the test's own executable.
    QByteArray program = QFile::encodeName(QFileInfo("/proc/self/exe").symLinkTarget());
    char* argv[] = {program.data(), nullptr};
    int argc = 1;
    // The 0 is the code given to exit() above, passed on through the program's normal end.
    EXPECT_EQ(veskMain(argc, argv, &hooks), 0);
}
