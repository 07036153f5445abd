// What a new user types and reads, in the real program: the start-up routine in this process
// with the real plug-ins of <build>/bin/plugins, on an X server of its own (1280 x 1024) with
// openbox. Values outside their physical domain are refused where they are typed in the property
// grid, with the reason in the status bar, and nothing is replaced by another value; the lists of
// the pile-wall panel offer only the objects their links take; the spectrum's grid speaks
// Italian; help entries whose page is not installed say so without the program's folder; the
// status line fits the window; the first "Nuovo" menu of a fresh start opens under its button
// (clicked with the X server's pointer, the places compared with the server's). The program lives
// in <build>/bin beside Vesk.

#include "platform/os/tests/TestPaths.h"
#include "plugins/tests/ProgramRun.h"
#include "plugins/tests/RoadSupport.h"
#include "plugins/tests/ShotSupport.h"

#include "family/model/mTerrenoGroup.h"
#include "family/ui/mKarvoMainUI.h"
#include "family/ui/mNodeGroupSelectorWidget.h"
#include "framework/gui/shell/iControlBarItem.h"
#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iExceptionWidget.h"
#include "framework/gui/shell/iMozilla.h"
#include "framework/gui/shell/iRibbonBar.h"
#include "framework/gui/shell/iTabbedViewsGadget.h"
#include "framework/gui/widgets/iDoubleSpinBox.h"
#include "framework/gui/widgets/iLayerCompoundView.h"
#include "framework/gui/widgets/iLayerListView.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/gui/widgets/iPropertyEditorItem.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"
#include "framework/mainui/SarnetMainWindow.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "product/model/pSheetPilingGroup.h"
#include "product/ui/pOndrelUI.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace input_road_test {

using plugin_test::AnalysisGroup;
using plugin_test::buttonOf;
using plugin_test::commandEnded;
using plugin_test::ElementsGroup;
using plugin_test::fieldAt;
using plugin_test::mainUI;
using plugin_test::objectsOf;
using plugin_test::ribbonButton;
using plugin_test::screenshotPath;
using plugin_test::settle;
using plugin_test::showPalette;
using plugin_test::type;

// ---- finding and driving things ---------------------------------------------------------------

// "Nuovo" of a palette, the entry of its menu with the class's alias when it has a menu; the new
// object is the layer's selection.
osg::Node* newOfClass(const char* groupId, const char* viewId, const char* layerName, const char* className) {
    return plugin_test::newFromPalette(groupId, viewId, layerName,
                                       QString::fromStdString(Kestrum::getClassAlias(className)));
}

iPropertyEditor* theGrid() {
    auto* karvo = dynamic_cast<mKarvoMainUI*>(Sarnet::getMainUI(plugin_test::MainUI));
    return karvo ? karvo->getPropertyEditor() : nullptr;
}

// The grid's value widget of "<class>::<property>", once the grid shows it.
QWidget* gridField(const char* key) {
    iPropertyEditor* grid = theGrid();
    QWidget* field = nullptr;
    (void)QTest::qWaitFor([&] { return grid && (field = grid->findWidgetByProperty(key)) != nullptr; },
                          10000);
    return field;
}

// The status line as a person reads it (the rich text made plain).
QString statusText() {
    QTextDocument document;
    document.setHtml(mainUI()->getMessageLabel()->text());
    return document.toPlainText();
}

// The text of the message box that `trigger` opens, closed with its Ok; "<none>" without one.
QString messageBoxOf(const std::function<void()>& trigger, const QString& shotName = QString()) {
    QString text = "<none>";
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !box->button(QMessageBox::Ok))
            return;
        poll.stop();
        text = box->text();
        if (!shotName.isEmpty())
            box->grab().save(screenshotPath(shotName));
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    poll.start();
    trigger();
    QTest::qWait(100);
    poll.stop();
    return text;
}

QImage screen() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

// ---- values refused where they are typed ---------------------------------------------------------

void refusedValues() {
    auto* soil = dynamic_cast<mTerrenoGroup*>(
        newOfClass(ElementsGroup, "Sodrik::mTerreniView", "mTerreniLayer", "mTerrenoGroup"));
    ASSERT_NE(soil, nullptr);
    iLayersManager::setCurrentLayer(iLayersManager::getLayer("mTerreniLayer"));
    auto* phi = dynamic_cast<QAbstractSpinBox*>(gridField("mTerrenoGroup::phi"));
    ASSERT_NE(phi, nullptr);
    const double phiBefore = soil->get_phi();

    // φ 95: refused, the field shows the soil's angle again, the status bar says why.
    type(phi, "95");
    EXPECT_EQ(soil->get_phi(), phiBefore);
    EXPECT_EQ(dynamic_cast<QDoubleSpinBox*>(phi)->value(), phiBefore);
    const QString why = statusText();
    EXPECT_TRUE(why.startsWith("Angolo di attrito [gradi] = 95 non accettato: deve essere"))
        << why.toStdString();
    EXPECT_TRUE(why.contains("maggiore o uguale a 0 e minore di 90")) << why.toStdString();
    EXPECT_TRUE(why.contains("resta 30")) << why.toStdString();
    QTest::qWait(300);
    EXPECT_TRUE(screen().save(screenshotPath("value-refused.png")));

    // A value inside the domain is taken as typed, 90 excluded and 0 included.
    type(phi, "90");
    EXPECT_EQ(soil->get_phi(), phiBefore);
    type(phi, "0");
    EXPECT_EQ(soil->get_phi(), 0.0);
    type(phi, "32.5");
    EXPECT_EQ(soil->get_phi(), 32.5);

    // γ −1800 and 0: refused; the saturated weight likewise.
    auto* weight = dynamic_cast<QAbstractSpinBox*>(gridField("mTerrenoGroup::specweight"));
    ASSERT_NE(weight, nullptr);
    const double weightBefore = soil->get_specweight();
    for (const char* typed : {"-1800", "0"}) {
        type(weight, typed);
        EXPECT_EQ(soil->get_specweight(), weightBefore) << typed;
        EXPECT_TRUE(statusText().startsWith(QString("Peso specifico [kg/mc] = ") + typed + " non accettato"))
            << statusText().toStdString();
    }
    type(weight, "1900");
    EXPECT_EQ(soil->get_specweight(), 1900.0);

    // The wall: excavation 4 m, piles 10 m, made with its panel.
    QToolButton* create = ribbonButton("Sarnet::SarnetMainUI::iRibbonCreateTab", "pCreatePileSheetPilingIA");
    ASSERT_NE(create, nullptr);
    QTest::mouseClick(create, Qt::LeftButton);
    iOCControlBarItem* panel = plugin_test::shownPanel<iOCControlBarItem>("pCreatePileSheetPilingIACBItem");
    ASSERT_NE(panel, nullptr);
    auto* length = fieldAt<iDoubleSpinBox>(panel, 1, 4);
    auto* depth = fieldAt<iDoubleSpinBox>(panel, 1, 6);
    ASSERT_TRUE(length && depth);
    type(length, "10");
    type(depth, "4");
    QToolButton* ok = buttonOf(panel, panel->acceptAction());
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ok->isEnabled(); }, 5000));
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(commandEnded, 5000));
    const auto walls = objectsOf<pSheetPilingGroup>("iGeometricsLayer", "pSheetPilingGroup");
    ASSERT_EQ(walls.size(), 1u);
    pSheetPilingGroup* wall = walls[0];
    auto* model = dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
    ASSERT_NE(model, nullptr);
    iLayersManager::setCurrentLayer(model);
    model->clearObjectSelection();
    model->addObjectSelection(wall);
    settle();

    // Spacing 0, a length of −3 m, no piles: refused, the wall keeps its values.
    auto* spacing = dynamic_cast<QAbstractSpinBox*>(gridField("pPileSheetPilingGroup::pilesdistance"));
    auto* piles = dynamic_cast<QAbstractSpinBox*>(gridField("pPileSheetPilingGroup::pileslength"));
    auto* count = dynamic_cast<QAbstractSpinBox*>(gridField("pPileSheetPilingGroup::numpiles"));
    ASSERT_TRUE(spacing && piles && count);
    const double spacingBefore = wall->getPropertyValue<double>("pilesdistance");
    type(spacing, "0");
    EXPECT_EQ(wall->getPropertyValue<double>("pilesdistance"), spacingBefore);
    EXPECT_TRUE(statusText().startsWith("Interasse pali [m] = 0 non accettato"))
        << statusText().toStdString();
    type(piles, "-3");
    EXPECT_EQ(wall->getPropertyValue<double>("pileslength"), 10.0);
    EXPECT_TRUE(statusText().startsWith("Lunghezza pali [m] = -3 non accettato"))
        << statusText().toStdString();
    const std::int32_t countBefore = wall->getPropertyValue<std::int32_t>("numpiles");
    type(count, "0");
    EXPECT_EQ(wall->getPropertyValue<std::int32_t>("numpiles"), countBefore);
    EXPECT_TRUE(statusText().startsWith("Numero pali = 0 non accettato")) << statusText().toStdString();

    // Piles of 2 m under the 4 m excavation: taken as typed, not raised to the excavation; the
    // data check reports the missing embedment.
    type(piles, "2");
    EXPECT_EQ(wall->getPropertyValue<double>("pileslength"), 2.0);
    EXPECT_EQ(wall->get_depth(), 4.0);
    QToolButton* check = ribbonButton("Virrel::iRibbonAnalysisTab", "Virrel::exceptionCheck");
    ASSERT_NE(check, nullptr);
    QTest::mouseClick(check, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(commandEnded, 30000));
    settle();
    auto* tree = Sarnet::getMainWindow()->checkDialog()->findChild<QTreeWidget*>();
    ASSERT_NE(tree, nullptr);
    QStringList findings;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
            findings << tree->topLevelItem(i)->child(j)->text(0).section(" : ", 0, 0);
    EXPECT_TRUE(findings.contains("Paratia senza infissione")) << findings.join(", ").toStdString();
    Sarnet::getMainWindow()->checkDialog()->hide();
}

// ---- the lists of the pile-wall panel --------------------------------------------------------------

// The class names of the objects a chooser's drop-down lists (the empty choice left out).
std::set<std::string> listedClasses(mNodeGroupSelectorWidget* selector) {
    std::set<std::string> classes;
    QAbstractItemView* view = selector->getComboBox()->view();
    for (int row = 0; row < view->model()->rowCount(); ++row)
        if (osg::Node* node = selector->getObjectAt(row))
            classes.insert(node->className());
    return classes;
}

void wallPanelLists() {
    // Both kinds of criterion and of material in their catalogues.
    ASSERT_NE(
        newOfClass(AnalysisGroup, "Yeltin::mCriterionsView", "mCriterionsLayer", "pAnchorCriterionGroup"),
        nullptr);
    ASSERT_NE(newOfClass(AnalysisGroup, "Yeltin::mCriterionsView", "mCriterionsLayer",
                         "pVeskCriterionClsCircularGroup"),
              nullptr);
    ASSERT_NE(newOfClass(ElementsGroup, "Iskol::mMaterialsView", "mMaterialsLayer", "pAnchorMaterialGroup"),
              nullptr);
    ASSERT_NE(
        newOfClass(ElementsGroup, "Iskol::mMaterialsView", "mMaterialsLayer", "mIsotropicMaterialGroup"),
        nullptr);

    QToolButton* create = ribbonButton("Sarnet::SarnetMainUI::iRibbonCreateTab", "pCreatePileSheetPilingIA");
    ASSERT_NE(create, nullptr);
    QTest::mouseClick(create, Qt::LeftButton);
    iOCControlBarItem* panel = plugin_test::shownPanel<iOCControlBarItem>("pCreatePileSheetPilingIACBItem");
    ASSERT_NE(panel, nullptr);
    auto* criterion = fieldAt<mNodeGroupSelectorWidget>(panel, 1, 0);
    auto* material = fieldAt<mNodeGroupSelectorWidget>(panel, 0, 2);
    ASSERT_TRUE(criterion && material);

    EXPECT_EQ(listedClasses(criterion), (std::set<std::string>{"pVeskCriterionClsCircularGroup"}));
    EXPECT_EQ(listedClasses(material), (std::set<std::string>{"mIsotropicMaterialGroup"}));

    // The lists as the user opens them: a click on the field.
    for (auto [selector, name] : {std::pair{criterion, "criterion"}, std::pair{material, "material"}}) {
        QComboBox* combo = selector->getComboBox();
        QTest::mouseClick(combo, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return combo->view()->isVisible(); }, 3000)) << name;
        QTest::qWait(200);
        QStringList shown;
        for (int row = 0; row < combo->count(); ++row)
            if (auto* list = qobject_cast<QListView*>(combo->view()); !list || !list->isRowHidden(row))
                shown << combo->itemText(row).trimmed();
        shown.removeAll(QString());
        EXPECT_EQ(shown.size(), 1) << name << ": " << shown.join(", ").toStdString();
        for (const QString& text : shown) {
            EXPECT_FALSE(text.contains("tirante")) << text.toStdString();
        }
        if (std::string(name) == "criterion")
            EXPECT_TRUE(screen().save(screenshotPath("wall-panel-lists.png")));
        else
            EXPECT_TRUE(screen().save(screenshotPath("wall-panel-lists-material.png")));
        QTest::keyClick(combo->view(), Qt::Key_Escape);
        QTest::qWait(100);
    }
    panel->cancelAction()->trigger();
    EXPECT_TRUE(QTest::qWaitFor(commandEnded, 5000));
}

// ---- the first menu of a fresh start ------------------------------------------------------------

// Where the window of `widget` stands on the screen as the X server has it (xwininfo), or an
// invalid point.
QPoint serverPosition(QWidget* widget) {
    QProcess info;
    info.start("xwininfo", {"-id", QString::number(widget->window()->winId())});
    if (!info.waitForFinished(5000))
        return QPoint(-100000, -100000);
    const QString out = QString::fromLocal8Bit(info.readAllStandardOutput());
    const QRegularExpression x("Absolute upper-left X:\\s+(-?\\d+)"), y("Absolute upper-left Y:\\s+(-?\\d+)");
    const auto mx = x.match(out), my = y.match(out);
    return mx.hasMatch() && my.hasMatch() ? QPoint(mx.captured(1).toInt(), my.captured(1).toInt())
                                          : QPoint(-100000, -100000);
}

// A click of the X server's pointer (xdotool) at the point of the widget, through the window
// manager and the server as a person's click goes: the window's place on the screen is the
// server's, whatever the program believes.
void serverClick(QWidget* widget, const QPoint& point) {
    const QPoint at = serverPosition(widget) + widget->mapTo(widget->window(), point);
    QProcess::execute("xdotool",
                      {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

void firstMenuUnderItsButton() {
    // A person looks at the empty window a while before the first click: only then did the
    // first dock of the session stand elsewhere than the program believed.
    settle(3000);
    SarnetMainUI* ui = mainUI();
    ASSERT_NE(ui, nullptr);
    iTabbedViewsGadget* gadget = ui->getTabbedView();
    ASSERT_NE(gadget, nullptr);
    // "Elementi" on the left edge, clicked.
    const int group = ui->findTabbedGroupById(ElementsGroup);
    ASSERT_GE(group, 0);
    QTabBar* side = gadget->tabBar();
    serverClick(side, side->tabRect(group).center());
    settle(1500);
    QTabWidget* tabs = gadget->groupTabs(group);
    ASSERT_TRUE(tabs && tabs->isVisible());
    // "Sezioni" in its tabs, clicked.
    const int sections = ui->findTabbedViewById(group, "Helsk::mSectionsView");
    ASSERT_GE(sections, 0);
    serverClick(tabs->tabBar(), tabs->tabBar()->tabRect(sections).center());
    settle(1000);
    auto* palette = qobject_cast<iLayerCompoundView*>(tabs->widget(sections));
    ASSERT_NE(palette, nullptr);
    QToolButton* button = palette->getNewObjectButton();
    ASSERT_TRUE(button && button->isVisible() && button->menu());

    QRect opened;
    QPoint believedButton, serverButton;
    QTimer::singleShot(600, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        opened = menu->geometry();
        // Where the menu stands on the screen, as the X server has it.
        opened.moveTopLeft(serverPosition(menu));
        believedButton = button->mapToGlobal(QPoint(0, button->height()));
        serverButton = serverPosition(button) + button->mapTo(button->window(), QPoint(0, button->height()));
        EXPECT_TRUE(screen().save(screenshotPath("first-menu-under-button.png")));
        menu->close();
    });
    serverClick(button, button->rect().center());
    settle(1000);
    ASSERT_TRUE(opened.isValid()) << "no menu";
    EXPECT_EQ(believedButton, serverButton) << "the dock's window is believed elsewhere than it stands";
    EXPECT_LE(std::abs(opened.left() - serverButton.x()), 4) << opened.left() << " vs " << serverButton.x();
    EXPECT_LE(std::abs(opened.top() - serverButton.y()), 4) << opened.top() << " vs " << serverButton.y();
}

// ---- the wall panel's Ok and Cancel while its fields are edited ----------------------------------

// The control bar's scrolled strip that holds `widget`, or null.
QScrollArea* stripOf(QWidget* widget) {
    for (QWidget* up = widget; up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up))
            return area;
    return nullptr;
}

// The part of `widget` that the strip shows, in the strip's viewport.
QRect shownPart(QWidget* widget) {
    QScrollArea* area = stripOf(widget);
    if (!area)
        return widget->rect();
    QWidget* viewport = area->viewport();
    const QRect at(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
    return at.intersected(viewport->rect());
}

void wallPanelKeepsItsButtons() {
    // The catalogue objects of the README's first step, under the names a user gives them.
    ASSERT_NE(newOfClass(ElementsGroup, "Helsk::mSectionsView", "mSectionsLayer", "mCircularSectionGroup"),
              nullptr);
    ASSERT_NE(
        newOfClass(ElementsGroup, "Iskol::mMaterialsView", "mMaterialsLayer", "mIsotropicMaterialGroup"),
        nullptr);
    ASSERT_NE(newOfClass(AnalysisGroup, "Yeltin::mCriterionsView", "mCriterionsLayer",
                         "pVeskCriterionClsCircularGroup"),
              nullptr);
    ASSERT_NE(newOfClass(ElementsGroup, "Armak::mReinforcementSetView", "mReinforcementSetLayer",
                         "pVeskReinforcementSetBaseGroup"),
              nullptr);
    QToolButton* create = ribbonButton("Sarnet::SarnetMainUI::iRibbonCreateTab", "pCreatePileSheetPilingIA");
    ASSERT_NE(create, nullptr);
    QTest::mouseClick(create, Qt::LeftButton);
    iOCControlBarItem* panel = plugin_test::shownPanel<iOCControlBarItem>("pCreatePileSheetPilingIACBItem");
    ASSERT_NE(panel, nullptr);
    settle(500);
    QToolButton* ok = plugin_test::closeButton(panel);
    QToolButton* cancel = buttonOf(panel, panel->cancelAction());
    auto* depth = fieldAt<iDoubleSpinBox>(panel, 1, 6);
    ASSERT_TRUE(ok && cancel && depth);
    for (auto [row, column] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 2}, std::pair{1, 2}})
        plugin_test::chooseFirst(fieldAt<mNodeGroupSelectorWidget>(panel, row, column));
    settle(300);
    // A field the strip does not show is brought into view with its scroll bar, as a person does.
    if (shownPart(depth).width() < depth->width()) {
        QScrollArea* area = stripOf(panel);
        QScrollBar* bar = area ? area->horizontalScrollBar() : nullptr;
        ASSERT_NE(bar, nullptr);
        bar->setValue(bar->maximum());
        settle(200);
    }
    // The depth typed where a person types it: a click into its field, the digits, Return.
    auto* edit = depth->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    serverClick(edit, edit->rect().center());
    settle(300);
    QProcess::execute("xdotool", {"key", "ctrl+a"});
    QProcess::execute("xdotool", {"type", "6"});
    settle(300);
    const QRect whileTyping = shownPart(ok);
    QProcess::execute("xdotool", {"key", "Return"});
    settle(300);
    EXPECT_DOUBLE_EQ(depth->value(), 6.0);
    EXPECT_TRUE(screen().save(screenshotPath("wall-panel-ok-in-view.png")));
    // Ok and Annulla across their whole width in the strip's view, and their icons in its
    // height, while typing and after; the field typed into in view too.
    const int icons = panel->findChild<QToolBar*>() ? panel->findChild<QToolBar*>()->iconSize().height() : 28;
    for (const auto& [shown, button] :
         {std::pair{whileTyping, ok}, std::pair{shownPart(ok), ok}, std::pair{shownPart(cancel), cancel}}) {
        EXPECT_EQ(shown.width(), button->width()) << shown.x() << " of " << button->width();
        EXPECT_GE(shown.height(), icons);
    }
    EXPECT_EQ(shownPart(depth).width(), depth->width());
    panel->cancelAction()->trigger();
    EXPECT_TRUE(QTest::qWaitFor(commandEnded, 5000));
}

// ---- a check block holding only warnings, and the head-displacement warning -----------------------

// The same pictures: the icon as the list draws it.
bool sameIcon(const QIcon& icon, const char* resource, int size) {
    return !icon.isNull() && icon.pixmap(size).toImage() == QIcon(resource).pixmap(size).toImage();
}

void checkListWarnings() {
    auto* karvo = dynamic_cast<mKarvoMainUI*>(Sarnet::getMainUI(plugin_test::MainUI));
    ASSERT_NE(karvo, nullptr);
    // The calculated cantilever of the calculation road, opened with "Apri".
    const QString project = QDir::home().filePath("paratia.vsk");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(vesk_test::sourcePath(VIRREL_ROAD_PROJECT)), project));
    QFile::setPermissions(project, QFile::permissions(project) | QFileDevice::WriteOwner);
    mKarvoMainUI::prompts().openFileName = [&](QWidget*, const QString&, const QString&) { return project; };
    karvo->openAction()->trigger();
    mKarvoMainUI::prompts() = mKarvoPrompts();
    settle();
    const auto criteria = objectsOf<Kestrum>("mCriterionsLayer", "pVeskCriterionClsBaseGroup");
    ASSERT_EQ(criteria.size(), 1u);
    Kestrum* criterion = criteria[0];

    // The criterion chosen in its palette, its head limit typed in the grid below the
    // excavation's, as the criterion's defaults have it (1.5 and 3 cm).
    iLayerCompoundView* palette = showPalette(AnalysisGroup, "Yeltin::mCriterionsView");
    ASSERT_NE(palette, nullptr);
    auto* list = palette->findChild<QListWidget*>();
    ASSERT_TRUE(list && list->count() == 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(0)).center());
    settle(300);
    // The rows of the class that declares the two limits.
    auto* head = dynamic_cast<QAbstractSpinBox*>(gridField("pVeskCriterionClsBaseGroup::headDispLim"));
    auto* excavation = dynamic_cast<QAbstractSpinBox*>(gridField("pVeskCriterionClsBaseGroup::jtsDispLim"));
    ASSERT_TRUE(head && excavation);
    type(excavation, "3");
    type(head, "1.5");
    ASSERT_EQ(criterion->getPropertyValue<double>("headDispLim"), 1.5);
    ASSERT_EQ(criterion->getPropertyValue<double>("jtsDispLim"), 3.0);

    // "Controllo dati..." on the ribbon's "Analisi" tab.
    QToolButton* check = ribbonButton("Virrel::iRibbonAnalysisTab", "Virrel::exceptionCheck");
    ASSERT_NE(check, nullptr);
    QTest::mouseClick(check, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(commandEnded, 30000));
    settle(300);
    iExceptionWidget* dialog = Sarnet::getMainWindow()->checkDialog();
    ASSERT_TRUE(dialog && dialog->isVisible());
    auto* tree = dialog->findChild<QTreeWidget*>();
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItem* wall = nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == "Controllo paratia")
            wall = tree->topLevelItem(i);
    ASSERT_NE(wall, nullptr);

    // Only warnings in the block: the combinations' two and the head limit's.
    QStringList messages;
    QString headText;
    for (int j = 0; j < wall->childCount(); ++j) {
        QTreeWidgetItem* finding = wall->child(j);
        messages << finding->text(0).section(" : ", 0, 0);
        QWidget* row = tree->itemWidget(finding, 0);
        ASSERT_NE(row, nullptr);
        const QList<QLabel*> labels = row->findChildren<QLabel*>();
        ASSERT_GE(labels.size(), 3);
        // The finding's own mark: the warning's.
        const QImage mark = labels[0]->pixmap(Qt::ReturnByValue).toImage();
        const QImage warning = QPixmap(":/images/warning.png")
                                   .scaled(22, 22, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                   .toImage();
        EXPECT_EQ(mark, warning) << finding->text(0).toStdString();
        if (labels[1]->text().contains("Valore fuori range"))
            headText = labels[2]->text();
    }
    EXPECT_EQ(messages, (QStringList{"Valore fuori range", "Nessuna combinazione sismica",
                                     "Nessuna combinazione in esercizio"}));
    // The head-displacement warning names the field it compares with.
    EXPECT_EQ(headText, "Il valore di 'Spostamento limite a testa paratia [cm]'=1.5, e' minore di "
                        "'Spostamento limite a quota scavo [cm]' = 3");
    // The block's own mark is the one the check list gives any block with findings: the
    // cancel mark for an error or a warning alike.
    EXPECT_TRUE(sameIcon(wall->icon(0), ":/images/cancel.png", 16));

    // The block opened by a click on its row and the Right key, as a person opens it.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(wall).center());
    QTest::keyClick(tree, Qt::Key_Right);
    settle(300);
    EXPECT_TRUE(wall->isExpanded());
    EXPECT_TRUE(dialog->grab().save(screenshotPath("check-list-warning-marks.png")));
    dialog->hide();
}

// ---- the spectrum's grid in Italian -------------------------------------------------------------

void spectrumGrid() {
    osg::Node* spectrum =
        newOfClass(AnalysisGroup, "Ulvast::mSpettriView", "mSpettriLayer", "pNTSpectrumGroup");
    ASSERT_NE(spectrum, nullptr);
    iLayersManager::setCurrentLayer(iLayersManager::getLayer("mSpettriLayer"));
    ASSERT_NE(gridField("mSpettroNTC2018Group::slu"), nullptr);
    iPropertyEditor* grid = theGrid();
    settle();
    int rows = 0;
    for (const auto& category : grid->getCategories()) {
        EXPECT_NE(category->alias.toStdString(), "AzioneSismica");
        for (const auto& row : category->items) {
            if (!row->label || !row->widget || row->widget->isHidden())
                continue;
            ++rows;
            const QString name = QString::fromStdString(row->property->getName());
            // The label as it reads (rich text made plain, the conflict colour and entities gone).
            QTextDocument shown;
            shown.setHtml(row->label->text());
            const QString label = shown.toPlainText().trimmed();
            // ("Sito" is the Italian label of "sito".)
            EXPECT_NE(label, name) << "the row of " << name.toStdString() << " shows its name";
            EXPECT_FALSE(label.isEmpty()) << name.toStdString();
        }
    }
    EXPECT_GE(rows, 15);
    QWidget* dock = grid->parentWidget();
    while (dock && !qobject_cast<QDockWidget*>(dock))
        dock = dock->parentWidget();
    ASSERT_NE(dock, nullptr);
    QTest::qWait(200);
    EXPECT_TRUE(dock->grab().save(screenshotPath("spectrum-grid-italian.png")));
}

// Every property that a grid shows for an object that a palette makes: its row has a label other
// than the property's name. Shown: visible, of a type the grid has an item for.
void everyCatalogueRowHasALabel() {
    std::vector<iNodeLayer*> layers;
    iLayersManager::getLayersList(layers);
    const QMap<QString, QStringList>& items = iPropertyEditor::getPropertyItemsMap();
    QStringList missing;
    std::set<std::string> seen;
    int checked = 0;
    for (iNodeLayer* layer : layers) {
        for (const std::string& className : layer->getInstantiableClasses()) {
            iClass* cls = iClass::findClass(className);
            if (!cls)
                continue;
            // One object registers the class's properties.
            std::unique_ptr<Kestrum> made(cls->create());
            if (auto* node = dynamic_cast<osg::Referenced*>(made.get())) {
                node->ref();
                made.release();
                node->unref();
            }
            for (iClass* c = cls; c; c = c->getSuper())
                for (iProperty* property : c->getProperties()) {
                    const std::string key = c->getName() + "::" + property->getName();
                    if (!seen.insert(key).second || !property->isVisible() ||
                        !items.contains(QString::fromStdString(property->getType())))
                        continue;
                    ++checked;
                    if (property->getAlias().empty() || property->getAlias() == property->getName())
                        missing << QString::fromStdString(key + " (" + className + ")");
                }
        }
    }
    std::cout << checked << " rows of " << seen.size() << " properties checked\n";
    EXPECT_GE(checked, 100);
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " rows without a label:\n"
                                   << missing.join("\n").toStdString();
}

// ---- help entries whose page is not installed ---------------------------------------------------------

void helpWithoutPages() {
    const QString folder = QCoreApplication::applicationDirPath();
    ASSERT_FALSE(QFileInfo::exists(folder + "/help")) << "this road runs without installed help";
    SarnetMainWindow* window = Sarnet::getMainWindow();
    auto* ui = dynamic_cast<pOndrelUI*>(window->getMainUI(plugin_test::MainUI));
    ASSERT_NE(ui, nullptr);
    ui->getRibbonBar()->tabWidget()->setCurrentIndex(0); // "&File", with the "Aiuto" group
    settle(100);
    struct Entry {
        QAction* action;
        const char* text;
    };
    for (const Entry& entry : {Entry{ui->tutorialAction(), pOndrelUI::TutorialMissingText},
                               Entry{ui->newsAction(), pOndrelUI::NewsMissingText},
                               Entry{ui->manualAction(), pOndrelUI::ManualMissingText}}) {
        QToolButton* button = buttonOf(window, entry.action);
        ASSERT_NE(button, nullptr) << entry.text;
        const QString shown =
            messageBoxOf([&] { QTest::mouseClick(button, Qt::LeftButton); },
                         entry.action == ui->tutorialAction() ? "help-tutorial-missing.png" : QString());
        EXPECT_EQ(shown, QString::fromUtf8(entry.text));
        EXPECT_FALSE(shown.contains(folder));
    }
    EXPECT_EQ(ui->helpWindow("VeskTutorial"), nullptr);
    EXPECT_EQ(ui->helpWindow("VeskNews"), nullptr);

    // "Help dinamico": the panel says its page is not installed, without the address.
    QAction* dynamic = Sarnet::getAction("dynamicHelp");
    ASSERT_NE(dynamic, nullptr);
    dynamic->trigger();
    iMozilla* browser = window->dynamicHelp()->browser();
    const auto pageText = [&] { return browser->view()->page()->mainFrame()->toPlainText(); };
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return pageText() == QString::fromUtf8(iMozilla::NotInstalledText); }, 10000))
        << pageText().toStdString();
    EXPECT_FALSE(pageText().contains(folder));
    QTest::qWait(200);
    EXPECT_TRUE(screen().save(screenshotPath("help-dynamic-not-installed.png")));
    dynamic->trigger();
    settle(100);
}

// ---- the status line at the window's width
// -----------------------------------------------------------------

void statusLineFits() {
    SarnetMainWindow* window = Sarnet::getMainWindow();
    SarnetMainUI* ui = mainUI();
    QLabel* line = ui->getMessageLabel();
    QStatusBar* bar = ui->statusBar();
    ASSERT_NE(bar, nullptr);
    // A window 1280 pixels wide (the window manager may still be placing it: asked until it
    // stays so).
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (window->width() != 1280) {
                window->showNormal();
                window->resize(1280, 800);
                return false;
            }
            settle(200);
            return window->width() == 1280 && bar->width() > 1200;
        },
        10000))
        << window->width();
    // The label lies inside the bar; a line wider than the label is its tool tip, whole, and
    // stays whole in text(); a line that fits has no tool tip.
    const auto checkLine = [&](const char* what) {
        line->repaint();
        QTextDocument document;
        document.setDefaultFont(line->font());
        document.setDocumentMargin(0);
        document.setHtml(line->text());
        const QRect inBar(line->mapTo(bar, QPoint(0, 0)), line->size());
        EXPECT_LE(inBar.right(), bar->width()) << what;
        EXPECT_GE(inBar.left(), 0) << what;
        // The line gets the width the history button and the permanent widgets leave.
        EXPECT_GE(line->width(), 300) << what;
        if (document.idealWidth() > line->contentsRect().width())
            EXPECT_EQ(line->toolTip(), line->text()) << what;
        else
            EXPECT_TRUE(line->toolTip().isEmpty()) << what;
        return document.idealWidth() > line->contentsRect().width();
    };

    // The selection tool's prompt, as the program shows it after the start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !line->text().isEmpty(); }, 5000));
    settle();
    std::cout << "status prompt: " << statusText().toStdString() << "\n";
    std::cout << "label visible " << line->isVisible() << " width " << line->width() << " bar "
              << bar->width() << " bar visible " << bar->isVisible() << " window " << window->width() << "\n";
    checkLine("the selection prompt");
    QTest::qWait(100);
    EXPECT_TRUE(bar->grab().save(screenshotPath("status-line-prompt.png")));

    // A line four times as long: cut with "…", whole in its tool tip.
    const QString prompt =
        "<b><font color=#F49C1C>Prova</font></b>: " +
        QString("Selezionare gli oggetti con il tasto sinistro del mouse per modificarli, ").repeated(4) +
        "fine";
    ui->slotWriteStatusMessage(prompt, 0);
    EXPECT_EQ(line->text(), prompt);
    EXPECT_TRUE(checkLine("a long line"));
    EXPECT_TRUE(bar->grab().save(screenshotPath("status-line-elided.png")));
    // A short line is drawn whole, without a tool tip.
    ui->slotWriteStatusMessage("Pronto", 0);
    EXPECT_FALSE(checkLine("a short line"));
}

TEST(InputRoad, ValuesOutsideTheirDomainAreRefusedWhereTyped) {
    plugin_test::runProgram([](const QString&) { refusedValues(); });
}

TEST(InputRoad, TheWallPanelListsOnlyWhatItsLinksTake) {
    plugin_test::runProgram([](const QString&) { wallPanelLists(); });
}

TEST(InputRoad, TheSpectrumGridSpeaksItalian) {
    plugin_test::runProgram([](const QString&) { spectrumGrid(); });
}

TEST(InputRoad, EveryRowOfACatalogueObjectHasALabel) {
    plugin_test::runProgram([](const QString&) { everyCatalogueRowHasALabel(); });
}

TEST(InputRoad, HelpEntriesWithoutTheirPageSaySo) {
    plugin_test::runProgram([](const QString&) { helpWithoutPages(); });
}

// The first menu of a fresh start (an empty settings folder): "Elementi", "Sezioni", "Nuovo".
TEST(InputRoad, TheFirstMenuOfAFreshStartOpensUnderItsButton) {
    plugin_test::runProgram([](const QString&) { firstMenuUnderItsButton(); });
}

// "Crea" > "Paratia di pali": the excavation depth typed in its field at the panel's right end.
TEST(InputRoad, TheWallPanelKeepsOkAndCancelInViewWhileItsFieldsAreEdited) {
    plugin_test::runProgram([](const QString&) { wallPanelKeepsItsButtons(); });
}

// "Controllo dati..." on the calculation road's cantilever with its head limit below the
// excavation's: a block of warnings only, and the warning that names the field it compares with.
TEST(InputRoad, ABlockOfWarningsOnlyAndTheHeadLimitWarning) {
    plugin_test::runProgram([](const QString&) { checkListWarnings(); });
}

TEST(InputRoad, TheStatusLineFitsTheWindow) {
    plugin_test::runProgram([](const QString&) { statusLineFits(); });
}

} // namespace input_road_test
