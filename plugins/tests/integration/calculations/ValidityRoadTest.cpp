// Results that follow the model, in the real program: the start-up routine in this process with
// the real plug-ins of <build>/bin/plugins, on an X server of its own with openbox. The engineer
// opens the calculated project of the calculation road, gives its wall an anchor and calculates
// it; then
//  - types another surcharge into the property grid: the calculation reads " - (Da calcolare)"
//    (calculation-invalidated.png), "Stampa relazione" is off and the status bar says why, the
//    report tool started anyway writes nothing and says why; "Calcolo" again, and the report
//    prints the new load, other bending moments and a larger anchor force;
//  - deletes the soil in use with the soils palette: out of date, and "Controllo dati..." finds
//    the layer without its soil; undo brings the soil back, still out of date;
//  - renames the scenario in the property grid: out of date; "Calcolo" again;
//  - saves and opens the project out of date: still " - (Da calcolare)", with its results;
//  - opens "Armatura" and closes it: the document is modified with one step "Armatura", the
//    calculation valid; undo takes the bars placed back and the report equals the one before;
//  - with the sheet shown after a change of the load, "Calcolo" on the ribbon: the sheet and its
//    DXF (read by ezdxf) are those of the new run, as a sheet opened afresh shows them, and not
//    those of the run before.
// The program lives in <build>/bin beside Vesk.

#include "platform/os/tests/TestPaths.h"
#include "plugins/tests/ProgramRun.h"
#include "plugins/tests/RoadSupport.h"
#include "product/app/veskMain.h"

#include "family/model/mCaricoGroup.h"
#include "family/model/mTerrenoGroup.h"
#include "family/ui/mKarvoMainUI.h"
#include "framework/gui/shell/iControlBarItem.h"
#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iExceptionWidget.h"
#include "framework/gui/shell/iRibbonBar.h"
#include "framework/gui/shell/iTabbedViewsGadget.h"
#include "framework/gui/widgets/iLayerCompoundView.h"
#include "framework/gui/widgets/iLayerListView.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"
#include "framework/mainui/SarnetMainWindow.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "framework/scene/viewer/iViewer.h"
#include "product/model/pAnchorCriterionGroup.h"
#include "product/model/pAnchorGroup.h"
#include "product/model/pAnchorMaterialGroup.h"
#include "product/model/pCalcScenarioGroup.h"
#include "product/model/pCalculationGroup.h"
#include "product/model/pSheetPilingGroup.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QMouseEvent>
#include <QWindow>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using plugin_test::buttonOf;
using plugin_test::commandEnded;
using plugin_test::mainUI;
using plugin_test::settle;
using plugin_test::shownPanel;
using plugin_test::theCalculation;
using plugin_test::undoCount;

using plugin_test::AnalysisGroup;
using plugin_test::ElementsGroup;
using plugin_test::MainUI;
using plugin_test::Pending;
using plugin_test::objectsOf;

// ---- finding things -------------------------------------------------------------------------

template <class T> T* theOne(const char* layerName, const char* className) {
    const auto found = objectsOf<T>(layerName, className);
    return found.size() == 1 ? found[0] : nullptr;
}

mCaricoGroup* theLoad() {
    return theOne<mCaricoGroup>("iGeometricsLayer", "mCaricoUniformeGroup");
}
mTerrenoGroup* theSoil() {
    return theOne<mTerrenoGroup>("mTerreniLayer", "mTerrenoGroup");
}
pCalcScenarioGroup* theScenario() {
    return theOne<pCalcScenarioGroup>("mScenariLayer", "pCalcScenarioGroup");
}

std::string undoTop() {
    const auto& list = iLayersManager::getInstance()->getUndoRedoManager()->getUndoList();
    return list.empty() ? std::string() : list.front()->getName();
}

// The status bar's messages so far, joined.
QString statusHistory() {
    return mainUI()->getMessageHistory().join("\n");
}

// A palette of a group, shown, and its list.
iLayerListView* paletteList(const char* groupId, const char* viewId, iLayerCompoundView** compound = nullptr) {
    SarnetMainUI* ui = mainUI();
    const int group = ui->findTabbedGroupById(groupId);
    const int index = group >= 0 ? ui->findTabbedViewById(group, viewId) : -1;
    EXPECT_GE(index, 0) << viewId;
    if (index < 0)
        return nullptr;
    ui->getTabbedView()->showView(group, index);
    settle(200);
    auto* palette = qobject_cast<iLayerCompoundView*>(ui->getTabbedView()->groupTabs(group)->widget(index));
    if (compound)
        *compound = palette;
    return palette ? qobject_cast<iLayerListView*>(palette->getLayerView()) : nullptr;
}

// The object's entry clicked in a palette's list.
void clickEntry(iLayerListView* list, osg::Node* object) {
    ASSERT_NE(list, nullptr);
    QListWidgetItem* entry = list->getObjectItem(object);
    ASSERT_NE(entry, nullptr);
    list->scrollToItem(entry);
    // The click takes the keyboard focus into the list, which makes its layer current (in the
    // main window made active again: a report viewer closed leaves no window active).
    SarnetMainWindow* window = Sarnet::getMainWindow();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    list->setFocus(Qt::MouseFocusReason);
    // Where the list cannot take the focus (the palette's page not on screen), its layer is made
    // current as the focus would make it.
    if (QApplication::focusWidget() != list)
        iLayersManager::setCurrentLayer(list->getViewModel()->getModelId());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(entry).center());
    EXPECT_TRUE(entry->isSelected());
    settle(200);
}

QString entryText(pCalculationGroup* calculation) {
    iLayerListView* list = paletteList(AnalysisGroup, "Virrel::pCalculationsView");
    QListWidgetItem* entry = list ? list->getObjectItem(calculation) : nullptr;
    return entry ? entry->text() : QString("<no entry>");
}

// "Stampa relazione", "Diagrammi" and "Armatura" are off in the calculation panel of an
// out-of-date calculation, and the status bar says why.
void resultCommandsRefuse(pCalculationGroup* calculation);

// The calculation clicked in the palette "Calcoli"; the calculation panel it shows.
iControlBarItem* selectCalculation(pCalculationGroup* calculation) {
    // A click on an entry already selected changes nothing: the selection is made anew.
    iLayersManager::getLayer("mCalcoliLayer")->clearObjectSelection();
    settle(100);
    clickEntry(paletteList(AnalysisGroup, "Virrel::pCalculationsView"), calculation);
    iControlBarItem* panel = shownPanel("pCalcControlBarItem");
    if (!panel) {
        iControlBarItem* item = mainUI()->getControlBar()->getCurrentControlItem();
        iNodeLayer* current = iLayersManager::getCurrentLayer();
        ADD_FAILURE() << "no calculation panel; the control bar shows " << (item ? item->getClassName() : "nothing")
                      << ", the current layer is " << (current ? current->getModelId() : std::string("none"))
                      << ", the tool " << Sarnet::getInteractorManager()->getCurrentInteractor()->getClassName();
    }
    return panel;
}

void resultCommandsRefuse(pCalculationGroup* calculation) {
    const int said = mainUI()->getMessageHistory().size();
    iControlBarItem* panel = selectCalculation(calculation);
    ASSERT_NE(panel, nullptr);
    for (const char* id : {"Virrel::relazionecalcolo", "Virrel::diagrammi", "Virrel::armatura"}) {
        QToolButton* button = buttonOf(panel, Sarnet::getAction(id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_FALSE(button->isEnabled()) << id;
    }
    const QStringList& history = mainUI()->getMessageHistory();
    bool told = false;
    for (int i = said; i < history.size(); ++i)
        told = told || history[i].contains("Risultati non aggiornati");
    EXPECT_TRUE(told) << history.join("\n").toStdString();
}

// A ribbon button of the "Analisi" tab clicked; the command run to its end.
void press(const char* actionId) {
    auto* ribbon = Sarnet::getMainWindow()->findChild<iRibbonBar*>();
    ASSERT_NE(ribbon, nullptr);
    const int tab = ribbon->findTabById("Virrel::iRibbonAnalysisTab");
    ASSERT_GE(tab, 0);
    ribbon->tabWidget()->setCurrentIndex(tab);
    QToolButton* button = buttonOf(ribbon, Sarnet::getAction(actionId));
    ASSERT_NE(button, nullptr) << actionId;
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->isVisible() && button->isEnabled(); }, 10000));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(commandEnded, 180000));
    settle(100);
}

// The findings of the check list ("message : object"), the list closed.
QStringList findings() {
    QStringList all;
    if (iExceptionWidget* checks = Sarnet::getMainWindow()->checkDialog()) {
        if (auto* tree = checks->findChild<QTreeWidget*>())
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
                    all << tree->topLevelItem(i)->child(j)->text(0);
        checks->hide();
    }
    return all;
}

// "Calcolo" on the ribbon with the calculation selected in "Calcoli": valid afterwards.
void calculate(pCalculationGroup* calculation) {
    ASSERT_NE(selectCalculation(calculation), nullptr);
    press("Virrel::calculate");
    const QStringList found = findings();
    ASSERT_TRUE(calculation->get_isValid()) << found.join("\n").toStdString();
    EXPECT_FALSE(entryText(calculation).endsWith(Pending));
}

// A value typed into the property grid's row `property` of `object`, selected in its layer.
void typeInGrid(const char* layerName, Kestrum* object, const char* property, const QString& value) {
    iNodeLayer* layer = iLayersManager::getLayer(layerName);
    ASSERT_NE(layer, nullptr);
    iLayersManager::setCurrentLayer(layer->getModelId());
    layer->clearObjectSelection();
    layer->addObjectSelection(dynamic_cast<osg::Node*>(object));
    iPropertyEditor* grid = mainUI()->getPropertyEditor();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->isInTargets(object); }, 10000));
    const iPropertyEditor::iPropertyGridItem* row = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const auto& category : grid->getCategories())
                for (const auto& item : category->items)
                    if (item->property->getName() == property && item->widget)
                        row = item.get();
            return row != nullptr;
        },
        10000))
        << property;
    if (auto* box = qobject_cast<QAbstractSpinBox*>(row->widget)) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, value);
        QTest::keyClick(box, Qt::Key_Return);
    } else {
        auto* line = row->widget->findChild<QLineEdit*>();
        if (!line)
            line = qobject_cast<QLineEdit*>(row->widget);
        ASSERT_NE(line, nullptr) << property;
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, value);
        QTest::keyClick(line, Qt::Key_Return);
    }
    settle(200);
}

QString run(const QString& program, const QStringList& arguments, int timeoutMs = 120000) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(30000) || !process.waitForFinished(timeoutMs))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The report viewers on screen, closed.
void closeViewers() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && QString(widget->metaObject()->className()) == "myTextViewer")
            widget->close();
    settle(100);
}

// "Stampa relazione" in the calculation panel, the folder typed, "Ok": the text of the report
// written (unrtf), empty when none was written. `folder` is emptied first.
QString printReport(pCalculationGroup* calculation, const QString& folder) {
    QDir dir(folder);
    dir.removeRecursively();
    QDir().mkpath(folder);
    iControlBarItem* calcPanel = selectCalculation(calculation);
    EXPECT_NE(calcPanel, nullptr);
    if (!calcPanel)
        return QString();
    QToolButton* report = buttonOf(calcPanel, Sarnet::getAction("Virrel::relazionecalcolo"));
    EXPECT_TRUE(report && report->isEnabled());
    if (!report || !report->isEnabled())
        return QString();
    QTest::mouseClick(report, Qt::LeftButton);
    auto* panel = dynamic_cast<iOCControlBarItem*>(shownPanel("pRelazioneCalcoloIACBItem"));
    EXPECT_NE(panel, nullptr);
    if (!panel)
        return QString();
    auto* path = panel->findChild<QLineEdit*>();
    QTest::mouseClick(path, Qt::LeftButton);
    path->selectAll();
    QTest::keyClicks(path, folder);
    QTest::mouseClick(buttonOf(panel, panel->acceptAction()), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor(commandEnded, 180000));
    settle(300);
    closeViewers();
    const QStringList files = QDir(folder).entryList({"*.rtf"}, QDir::Files);
    if (files.size() != 1)
        return QString();
    return run("unrtf", {"--text", QDir(folder).filePath(files[0])});
}

// The report's text without unrtf's header (which names the file and the time it was read).
QString body(const QString& text) {
    const int start = text.indexOf("-----------------");
    QString rest = start >= 0 ? text.mid(text.indexOf('\n', start) + 1) : text;
    return rest;
}

// The line of the report's load table for the load `name`.
QString loadLine(const QString& text, const QString& name) {
    for (const QString& line : text.split('\n'))
        if (line.trimmed().startsWith(name))
            return line.simplified();
    return QString();
}

// The report's section of the wall's bending check (its MEd and MRd columns), up to the next
// section title.
QString bendingSection(const QString& text) {
    const int start = text.indexOf("Verifica a pressoflessione");
    return start < 0 ? QString() : text.mid(start, 4000);
}

// The design force Fd of anchor 1 in the report's table of the cable check ("N.",
// "Combinazione", "Fd", ...), empty when there is none.
QString anchorForce(const QString& text) {
    const int start = text.indexOf("Risultati della verifica di resistenza del cavo");
    if (start < 0)
        return QString();
    for (const QString& line : text.mid(start).split('\n')) {
        const QStringList cells = line.trimmed().split('\t');
        if (cells.size() >= 3 && cells[0] == "1")
            return cells[2];
    }
    return QString();
}

double largestMoment(pCalculationGroup* calculation) {
    double largest = 0.0;
    for (const auto& combination : calculation->getCalcResults().combinations)
        for (const auto& p : combination.femResults.moment.points)
            largest = std::max(largest, std::fabs(p.y));
    return largest;
}

// ---- the reinforcement sheet ----------------------------------------------------------------

// The pointer moved over the model view: a tool pushed stays idle until its first point, then
// starts.
void pointAtView() {
    iViewer* viewer = Sarnet::getInteractorManager()->getCurrentViewer();
    ASSERT_NE(viewer, nullptr);
    QWindow* gl = viewer->getGLWindow();
    ASSERT_NE(gl, nullptr);
    const QPointF centre(gl->width() / 2.0, gl->height() / 2.0);
    for (int step = 0; step < 3; ++step) {
        const QPointF at = centre + QPointF(10.0 * step, 0.0);
        QMouseEvent move(QEvent::MouseMove, at, gl->mapToGlobal(at.toPoint()), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(gl, &move);
        settle(100);
    }
    settle(300);
}

// Whether a message of the status bar after the first `from` contains `text`.
bool saidSince(int from, const QString& text) {
    const QStringList& history = mainUI()->getMessageHistory();
    for (int i = from; i < history.size(); ++i)
        if (history[i].contains(text))
            return true;
    return false;
}

// "Armatura" in the calculation panel; the tool's panel.
iControlBarItem* openSheet(pCalculationGroup* calculation) {
    iControlBarItem* calcPanel = selectCalculation(calculation);
    EXPECT_NE(calcPanel, nullptr);
    if (!calcPanel)
        return nullptr;
    QToolButton* sheet = buttonOf(calcPanel, Sarnet::getAction("Virrel::armatura"));
    EXPECT_TRUE(sheet && sheet->isEnabled());
    if (!sheet || !sheet->isEnabled())
        return nullptr;
    QTest::mouseClick(sheet, Qt::LeftButton);
    iControlBarItem* panel = shownPanel("pSetReinforcementIACBItem");
    pointAtView();
    return panel;
}

void closeSheet(iControlBarItem* item) {
    auto* panel = dynamic_cast<iOCControlBarItem*>(item);
    ASSERT_NE(panel, nullptr);
    QTest::mouseClick(buttonOf(panel, panel->acceptAction()), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(commandEnded, 10000));
    settle(200);
}

// "Esporta DXF..." of the tool's panel, the path typed into the save dialog; the sheet's texts
// as ezdxf reads them (sheet_texts.py), empty when there is no file.
QString exportSheet(iControlBarItem* panel, const QString& file) {
    QPushButton* exportButton = nullptr;
    for (QPushButton* button : panel->findChildren<QPushButton*>())
        if (button->text() == "Esporta DXF...")
            exportButton = button;
    EXPECT_NE(exportButton, nullptr);
    if (!exportButton)
        return QString();
    QFile::remove(file);
    bool typed = false;
    QTimer typing;
    typing.setInterval(100);
    QObject::connect(&typing, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QLineEdit* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (!name) {
            typing.stop();
            dialog->reject();
            return;
        }
        if (!typed || name->text() != file) {
            name->setFocus();
            name->selectAll();
            QTest::keyClicks(name, file);
            typed = true;
        }
        if (QCompleter* completer = name->completer(); completer && completer->popup())
            completer->popup()->hide();
        QTest::keyClick(name, Qt::Key_Return);
    });
    typing.start();
    QTest::mouseClick(exportButton, Qt::LeftButton);
    typing.stop();
    settle(200);
    EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    QProcess check;
    check.start(QString::fromLocal8Bit(qgetenv("VESK_PYTHON")),
                {QString::fromStdString(vesk_test::sourcePath(VALIDITY_SHEET_TEXTS)), file});
    EXPECT_TRUE(check.waitForStarted(10000));
    EXPECT_TRUE(check.waitForFinished(120000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
    return QString::fromUtf8(check.readAllStandardOutput());
}

// The bar schedule of a sheet's texts: the lines that give a diameter ("Ø"), one per line.
std::string bars(const QString& texts) {
    QStringList found;
    for (const QString& line : texts.split('\n'))
        if (line.contains(QChar(0xD8)))
            found << line;
    return found.join("\n").toStdString();
}

// The check list of the calculation just run, shown again: in the calculation's line the failed
// checks ("Verifica") stand first, before the engine's warnings ("Solutore": a valid run has no
// error of the engine), and the circles of the centre grid that the global stability leaves out
// at the soil model's edges are summed up, one line per edge and reason.
void failuresFirst(const QString& shots) {
    iExceptionWidget* checks = Sarnet::getMainWindow()->checkDialog();
    ASSERT_NE(checks, nullptr);
    auto* tree = checks->findChild<QTreeWidget*>();
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItem* run = nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == "Esecuzione calcolo paratia su pali")
            run = tree->topLevelItem(i);
    ASSERT_NE(run, nullptr);
    QStringList messages, descriptions;
    for (int j = 0; j < run->childCount(); ++j) {
        QTreeWidgetItem* finding = run->child(j);
        messages << finding->text(0).section(" : ", 0, 0);
        QStringList texts;
        if (QWidget* row = tree->itemWidget(finding, 0))
            for (QLabel* label : row->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    texts << label->text();
        descriptions << texts.join(" / ");
    }
    const std::string all = descriptions.join("\n").toStdString();
    const int failures = messages.count("Verifica");
    ASSERT_GE(failures, 1) << all;
    EXPECT_EQ(messages.mid(0, failures), QStringList(QVector<QString>(failures, "Verifica").toList())) << all;
    // The edges: no line per centre, one line for each edge a circle meets.
    int rightEdge = 0;
    for (const QString& d : descriptions) {
        EXPECT_FALSE(d.contains("I cerchi di centro (") || d.contains("Il cerchio di centro (")) << d.toStdString();
        rightEdge += d.contains("lato destro del modello");
    }
    EXPECT_EQ(rightEdge, 1) << all;
    EXPECT_LE(run->childCount(), failures + 6) << all;
    std::printf("the calculation's list:\n%s\n", all.c_str());
    // Every line of the list in view, the calculation's open.
    tree->collapseAll();
    run->setExpanded(true);
    tree->scrollToTop();
    checks->resize(900, 560);
    checks->show();
    checks->raise();
    settle(700);
    EXPECT_TRUE(Sarnet::getMainWindow()->screen()->grabWindow(0).save(shots + "/check-list-failures-first.png"));
    checks->hide();
}

// ---- the road -------------------------------------------------------------------------------

void road(const QString& home) {
    SarnetMainWindow* window = Sarnet::getMainWindow();
    ASSERT_NE(window, nullptr);
    const QString build = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR"));
    const QString shots = build + "/screenshots";
    QDir().mkpath(shots);
    const QString reports = QDir(home).filePath("relazioni");
    auto* karvo = dynamic_cast<mKarvoMainUI*>(Sarnet::getMainUI(MainUI));
    ASSERT_NE(karvo, nullptr);

    // The calculated project of the calculation road, opened with "Apri" and calculated.
    const QString project = QDir(home).filePath("paratia.vsk");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(vesk_test::sourcePath(VIRREL_ROAD_PROJECT)), project));
    QFile::setPermissions(project, QFile::permissions(project) | QFileDevice::WriteOwner);
    mKarvoMainUI::prompts().saveChanges = [](QWidget*, const QString&) { return QMessageBox::Discard; };
    mKarvoMainUI::prompts().openFileName = [&](QWidget*, const QString&, const QString&) { return project; };
    karvo->openAction()->trigger();
    settle();
    pCalculationGroup* calculation = theCalculation();
    mCaricoGroup* load = theLoad();
    ASSERT_TRUE(calculation && load && theSoil() && theScenario());
    const QString loadName = QString::fromStdString(load->getName());
    // An anchor 1 m below the head of the wall, with its steel and its check criterion.
    {
        osg::ref_ptr<pAnchorMaterialGroup> steel = new pAnchorMaterialGroup;
        steel->set_name("Trefoli");
        iLayersManager::getLayer("mMaterialsLayer")->addObject(steel.get(), true);
        osg::ref_ptr<pAnchorCriterionGroup> rule = new pAnchorCriterionGroup;
        rule->set_name("Tiranti");
        iLayersManager::getLayer("mCriterionsLayer")->addObject(rule.get(), true);
        auto* wall = theOne<pSheetPilingGroup>("iGeometricsLayer", "pSheetPilingGroup");
        ASSERT_NE(wall, nullptr);
        osg::ref_ptr<pAnchorGroup> anchor = new pAnchorGroup;
        anchor->set_amat(pAnchorMaterialObserver(steel.get()));
        anchor->set_acrit(pAnchorCriterionObserver(rule.get()));
        anchor->set_target(pRetainingStructureObserver(wall));
        anchor->set_dist_wall_top(1.0);
        // The anchor tool's values: 2 strands of Ø16, a Ø300 bulb 1.5 m long after 4 m free, 15°.
        anchor->set_number(2);
        anchor->set_cableDiam(0.016);
        anchor->set_bulbDiam(0.3);
        anchor->set_angleDeg(15.0);
        anchor->set_freelength(4.0);
        anchor->set_bulblength(1.5);
        anchor->set_prestress(0.0);
        iLayersManager::getLayer("iGeometricsLayer")->addChildObject(wall, anchor.get(), true);
        iLayersManager::getInstance()->getUndoRedoManager()->flush();
    }
    calculate(calculation);
    if (testing::Test::HasFatalFailure())
        return;
    failuresFirst(shots);
    const double moment1000 = largestMoment(calculation);
    const QString report1000 = printReport(calculation, reports);
    ASSERT_FALSE(report1000.isEmpty());

    EXPECT_TRUE(loadLine(report1000, loadName).endsWith("1000.00")) << loadLine(report1000, loadName).toStdString();

    // 1. The surcharge typed into the property grid: out of date at once.
    typeInGrid("iGeometricsLayer", load, "q", "3000");
    ASSERT_DOUBLE_EQ(load->getPropertyValue<double>("q"), 3000.0);
    EXPECT_EQ(undoTop(), "Modifica forza [kg/m^2]");
    EXPECT_FALSE(calculation->get_isValid());
    EXPECT_FALSE(calculation->getCalcResults().combinations.empty()) << "the results stay";
    EXPECT_TRUE(entryText(calculation).endsWith(Pending)) << entryText(calculation).toStdString();
    window->checkDialog()->hide();
    settle(700);
    EXPECT_TRUE(window->screen()->grabWindow(0).save(shots + "/calculation-invalidated.png"));

    // "Stampa relazione" is off in the calculation panel, and the status bar says why.
    resultCommandsRefuse(calculation);
    // The report tool started all the same (its action taken by id) writes nothing and says why.
    {
        QDir(reports).removeRecursively();
        QDir().mkpath(reports);
        Sarnet::getAction("Virrel::relazionecalcolo")->setEnabled(true);
        Sarnet::getAction("Virrel::relazionecalcolo")->trigger();
        auto* panel = dynamic_cast<iOCControlBarItem*>(shownPanel("pRelazioneCalcoloIACBItem"));
        ASSERT_NE(panel, nullptr);
        auto* path = panel->findChild<QLineEdit*>();
        path->selectAll();
        QTest::keyClicks(path, reports);
        const int before = mainUI()->getMessageHistory().size();
        QTest::mouseClick(buttonOf(panel, panel->acceptAction()), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor(commandEnded, 10000));
        EXPECT_TRUE(QDir(reports).entryList(QDir::Files).isEmpty());
        EXPECT_TRUE(saidSince(before, "Risultati non aggiornati")) << statusHistory().toStdString();
    }

    // "Calcolo" again: the report prints the new load and other moments.
    calculate(calculation);
    if (testing::Test::HasFatalFailure())
        return;
    const double moment3000 = largestMoment(calculation);
    EXPECT_GT(std::fabs(moment3000 - moment1000), 0.05 * moment1000) << moment1000 << " " << moment3000;
    const QString report3000 = printReport(calculation, reports);
    ASSERT_FALSE(report3000.isEmpty());
    EXPECT_TRUE(loadLine(report3000, loadName).endsWith("3000.00")) << loadLine(report3000, loadName).toStdString();
    EXPECT_FALSE(bendingSection(report3000).isEmpty());
    EXPECT_NE(bendingSection(report3000), bendingSection(report1000));
    ASSERT_FALSE(anchorForce(report1000).isEmpty());
    ASSERT_FALSE(anchorForce(report3000).isEmpty());
    EXPECT_GT(anchorForce(report3000).toDouble(), anchorForce(report1000).toDouble() * 1.05)
        << anchorForce(report1000).toStdString() << " " << anchorForce(report3000).toStdString();
    std::printf("largest moment %.2f -> %.2f, anchor force %s -> %s daN\n", moment1000, moment3000,
                anchorForce(report1000).toStdString().c_str(), anchorForce(report3000).toStdString().c_str());

    // 2. The soil in use deleted with the soils palette's "Elimina": out of date; the data check
    //    finds the layer without its soil. Undo brings the soil back, the results stay out of date.
    {
        iLayerCompoundView* soils = nullptr;
        iLayerListView* list = paletteList(ElementsGroup, "Sodrik::mTerreniView", &soils);
        clickEntry(list, theSoil());
        const std::size_t steps = undoCount();
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Delete);
        settle(300);
        ASSERT_EQ(theSoil(), nullptr) << "the soil is deleted";
        EXPECT_EQ(undoCount(), steps + 1);
        EXPECT_FALSE(calculation->get_isValid());
        EXPECT_TRUE(entryText(calculation).endsWith(Pending));
        resultCommandsRefuse(calculation);
        press("Virrel::exceptionCheck");
        const QStringList found = findings();
        EXPECT_TRUE(found.filter("Tipo di terreno non assegnato").size() > 0) << found.join("\n").toStdString();
        karvo->undoAction()->trigger();
        settle();
        calculation = theCalculation();
        ASSERT_TRUE(calculation && theSoil());
        EXPECT_FALSE(calculation->get_isValid()) << "undo does not make old results valid again";
        EXPECT_TRUE(entryText(calculation).endsWith(Pending));
        calculate(calculation);
        if (testing::Test::HasFatalFailure())
            return;
    }

    // 3. The scenario renamed in the property grid: out of date; "Calcolo" again prints it.
    typeInGrid("mScenariLayer", theScenario(), "name", "Scenario rinominato");
    ASSERT_EQ(theScenario()->getName(), "Scenario rinominato");
    EXPECT_FALSE(calculation->get_isValid());
    EXPECT_TRUE(entryText(calculation).endsWith(Pending));
    resultCommandsRefuse(calculation);
    calculate(calculation);
    if (testing::Test::HasFatalFailure())
        return;
    EXPECT_TRUE(printReport(calculation, reports).contains("Scenario rinominato"));

    // 4. Saved out of date and opened again: still out of date, with its results.
    typeInGrid("iGeometricsLayer", theLoad(), "q", "20000");
    ASSERT_FALSE(calculation->get_isValid());
    const std::size_t combinations = calculation->getCalcResults().combinations.size();
    ASSERT_GT(combinations, 0u);
    const QString saved = QDir(home).filePath("fuori-data.vsk");
    mKarvoMainUI::prompts().saveFileName = [&](QWidget*, const QString&, const QString&) { return saved; };
    mKarvoMainUI::prompts().openFileName = [&](QWidget*, const QString&, const QString&) { return saved; };
    karvo->saveAsAction()->trigger();
    ASSERT_TRUE(QFileInfo::exists(saved));
    karvo->newAction()->trigger();
    settle();
    ASSERT_EQ(theCalculation(), nullptr);
    karvo->openAction()->trigger();
    settle();
    calculation = theCalculation();
    ASSERT_NE(calculation, nullptr);
    EXPECT_FALSE(calculation->get_isValid());
    EXPECT_EQ(calculation->getCalcResults().combinations.size(), combinations);
    EXPECT_TRUE(entryText(calculation).endsWith(Pending)) << entryText(calculation).toStdString();

    // 5. "Armatura" opened and closed: one step "Armatura", the document modified, the
    //    calculation valid; undo takes the bars back and the report is the one before.
    calculate(calculation);
    if (testing::Test::HasFatalFailure())
        return;
    const QString beforeSheet = body(printReport(calculation, reports));
    ASSERT_FALSE(beforeSheet.isEmpty());
    iLayersManager::getInstance()->resetDbState();
    const std::size_t steps = undoCount();
    iControlBarItem* sheet = openSheet(calculation);
    ASSERT_NE(sheet, nullptr);
    closeSheet(sheet);
    EXPECT_TRUE(iLayersManager::getInstance()->dbChanged());
    EXPECT_EQ(undoCount(), steps + 1);
    EXPECT_EQ(undoTop(), "Armatura");
    EXPECT_TRUE(calculation->get_isValid());
    EXPECT_FALSE(calculation->getUlsCheckRes().structural.checkReinf.sections.empty());
    karvo->undoAction()->trigger();
    settle();
    calculation = theCalculation();
    ASSERT_NE(calculation, nullptr);
    EXPECT_TRUE(calculation->get_isValid());
    EXPECT_EQ(undoCount(), steps);
    const QString afterUndo = body(printReport(calculation, reports));
    EXPECT_EQ(afterUndo, beforeSheet);

    // 6. The sheet of one run shown and exported; with the sheet still shown, the load typed
    //    into the property grid (its layer made current, as a click into its palette makes it)
    //    and "Calcolo" on the ribbon: the same sheet and its DXF are those of the new run, as a
    //    sheet opened afresh shows them, and not those of the run before.
    const QString exports = build + "/exports";
    QDir().mkpath(exports);
    sheet = openSheet(calculation);
    ASSERT_NE(sheet, nullptr);
    const QString first = exportSheet(sheet, exports + "/validity-first-run.dxf");
    typeInGrid("iGeometricsLayer", theLoad(), "q", "6000");
    ASSERT_DOUBLE_EQ(theLoad()->getPropertyValue<double>("q"), 6000.0);
    ASSERT_FALSE(calculation->get_isValid());
    {
        auto* ribbon = window->findChild<iRibbonBar*>();
        ribbon->tabWidget()->setCurrentIndex(ribbon->findTabById("Virrel::iRibbonAnalysisTab"));
        QToolButton* run = buttonOf(ribbon, Sarnet::getAction("Virrel::calculate"));
        ASSERT_NE(run, nullptr);
        QTest::mouseClick(run, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor(
            [] {
                iInteractor* tool = Sarnet::getInteractorManager()->getCurrentInteractor();
                return tool && std::string(tool->getClassName()) == "pSetReinforcementIA";
            },
            180000));
        settle(300);
        (void)findings();
    }
    ASSERT_TRUE(calculation->get_isValid());
    // The sheet's panel is back once the command has run.
    sheet = shownPanel("pSetReinforcementIACBItem");
    ASSERT_NE(sheet, nullptr);
    const QString shown = exportSheet(sheet, exports + "/validity-second-run.dxf");
    closeSheet(sheet);
    sheet = openSheet(calculation);
    ASSERT_NE(sheet, nullptr);
    const QString afresh = exportSheet(sheet, exports + "/validity-second-run-afresh.dxf");
    closeSheet(sheet);
    ASSERT_FALSE(bars(first).empty()) << first.toStdString();
    EXPECT_EQ(bars(shown), bars(afresh));
    EXPECT_NE(bars(shown), bars(first)) << "the second run places other bars";
    std::printf("first run:\n%s\nsecond run:\n%s\n", bars(first).c_str(), bars(shown).c_str());
    mKarvoMainUI::prompts() = mKarvoPrompts();
}

using plugin_test::runProgram;

} // namespace

TEST(ValidityRoad, ResultsFollowTheModelInTheRunningProgram) {
    runProgram(road);
}
