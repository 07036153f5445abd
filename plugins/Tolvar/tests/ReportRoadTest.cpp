// The report road in the real program: the start-up routine in this process with the real
// plug-ins of <build>/bin/plugins, on an X server of its own with openbox. The engineer opens the
// project of the calculations plug-in's roads (a wall of piles in sand with a centre grid, made
// and calculated through the program's own tools) with "Apri", selects its calculation in the
// palette "Calcoli" and calculates it again with "Calcolo"; "Stampa relazione" in the
// calculation panel shows the report panel, the folder is typed into "Percorso" and "Ok" is
// clicked. The folder then holds one report <project>_dd.MM.yyyy.hh.mm.rtf and the report viewer
// is on screen (screenshots/report-viewer.png, and report-viewer-table.png scrolled to the
// bending table). The report is copied to screenshots/report-road.rtf, LibreOffice makes
// report-road.pdf of it and pdftoppm its pages report-road-page-N.png; its text holds the
// version, the verdicts and no marker name.

#include "platform/os/tests/TestPaths.h"
#include "plugins/tests/ProgramRun.h"
#include "plugins/tests/RoadSupport.h"
#include "product/app/veskMain.h"

#include "framework/gui/shell/iControlBarItem.h"
#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iExceptionWidget.h"
#include "framework/gui/shell/iRibbonBar.h"
#include "framework/gui/shell/iTabbedViewsGadget.h"
#include "framework/gui/widgets/iLayerCompoundView.h"
#include "framework/gui/widgets/iLayerListView.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"
#include "framework/mainui/SarnetMainWindow.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "family/ui/mKarvoMainUI.h"
#include "product/model/pCalculationGroup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <string>

namespace {

using plugin_test::AnalysisGroup;
using plugin_test::buttonOf;
using plugin_test::commandEnded;
using plugin_test::mainUI;
using plugin_test::MainUI;
using plugin_test::settle;
using plugin_test::shownPanel;
using plugin_test::theCalculation;

// The calculation clicked in the palette "Calcoli"; the calculation panel it shows.
iControlBarItem* selectInPalette(pCalculationGroup* calculation) {
    SarnetMainUI* ui = mainUI();
    const int group = ui->findTabbedGroupById(AnalysisGroup);
    const int index = group >= 0 ? ui->findTabbedViewById(group, "Virrel::pCalculationsView") : -1;
    EXPECT_GE(index, 0);
    if (index < 0)
        return nullptr;
    ui->getTabbedView()->showView(group, index);
    settle(200);
    auto* palette = qobject_cast<iLayerCompoundView*>(ui->getTabbedView()->groupTabs(group)->widget(index));
    auto* list = palette ? qobject_cast<iLayerListView*>(palette->getLayerView()) : nullptr;
    EXPECT_NE(list, nullptr);
    if (!list)
        return nullptr;
    QListWidgetItem* entry = list->getObjectItem(calculation);
    EXPECT_NE(entry, nullptr);
    if (!entry)
        return nullptr;
    list->scrollToItem(entry);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(entry).center());
    EXPECT_TRUE(entry->isSelected());
    iControlBarItem* panel = shownPanel("pCalcControlBarItem");
    if (!panel) {
        iControlBarItem* item = mainUI()->getControlBar()->getCurrentControlItem();
        ADD_FAILURE() << "no calculation panel; the control bar shows "
                      << (item ? item->getClassName() : "nothing") << "; " << list->count()
                      << " calculations";
    }
    return panel;
}

// "Calcolo" on the ribbon's "Analisi" tab; the check list it leaves is read and closed.
QStringList findings;
void calculate() {
    SarnetMainWindow* window = Sarnet::getMainWindow();
    auto* ribbon = window->findChild<iRibbonBar*>();
    ASSERT_NE(ribbon, nullptr);
    const int tab = ribbon->findTabById("Virrel::iRibbonAnalysisTab");
    ASSERT_GE(tab, 0);
    ribbon->tabWidget()->setCurrentIndex(tab);
    QToolButton* button = buttonOf(ribbon, Sarnet::getAction("Virrel::calculate"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->isVisible() && button->isEnabled(); }, 10000));
    QTest::mouseClick(button, Qt::LeftButton);
    // A long calculation on a loaded machine: the command ends when only the selection tool is left.
    ASSERT_TRUE(QTest::qWaitFor(commandEnded, 180000));
    settle(100);
    if (iExceptionWidget* checks = window->checkDialog()) {
        findings.clear();
        if (auto* tree = checks->findChild<QTreeWidget*>())
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
                    findings << tree->topLevelItem(i)->child(j)->text(0);
        checks->hide();
    }
}

// The report viewer window on screen.
QWidget* shownViewer() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && QString(widget->metaObject()->className()) == "myTextViewer")
            return widget;
    return nullptr;
}

QString run(const QString& program, const QStringList& arguments, int timeoutMs) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(30000) || !process.waitForFinished(timeoutMs))
        return QString();
    return QString::fromUtf8(process.readAll());
}

// The markers of the master and of every section that a finished report must not show. The road
// project holds no project data: the title page's "Oggetto", "Comune", "Data" and "Progettista"
// stay as its own placeholders.
const char* const Markers[] = {"Version",
                               "Premessa_NT",
                               "Normative",
                               "Info_Generali",
                               "Dati_Paratia",
                               "Stratigrafia",
                               "Condizioni_di_Carico",
                               "Spettri_di_Risposta",
                               "Scenario_di_Calcolo",
                               "Settaggi_di_Calcolo",
                               "Teoria_Generale",
                               "VerificheULS",
                               "VerificheSLS",
                               "VerAttoMotoRigido",
                               "VerificheSTR_Paratia",
                               "VerificheSTR_TravePar",
                               "VerificheStabGlobale",
                               "VerificheStrAncoraggi",
                               "VerificheGeoAncoraggi",
                               "VerGeoCaricoLimitePali",
                               "VerSollevamento",
                               "VerSifonamento",
                               "VerificheSpostamenti",
                               "Modello_trave",
                               "DatiStabGlobale",
                               "tabresults",
                               "tababstr",
                               "tabshstr",
                               "tabcentersgrid",
                               "Spettro",
                               "combinazioni",
                               "Condizione_di_Carico",
                               "Tabella_carico",
                               "nomecalcolo",
                               "formulazione",
                               "descrizione",
                               "spettro"};

bool hasWholeWord(const QString& text, const QString& word) {
    return text.contains(QRegularExpression("(?<![\\w])" + QRegularExpression::escape(word) + "(?![\\w])",
                                            QRegularExpression::UseUnicodePropertiesOption));
}

// Real X events sent with xdotool to the test's X server, as a hand on the mouse gives them.
void xdo(const QStringList& arguments, int wait = 200) {
    EXPECT_EQ(QProcess::execute("xdotool", arguments), 0) << arguments.join(' ').toStdString();
    QTest::qWait(wait);
}
void pointerTo(const QPoint& global) {
    xdo({"mousemove", QString::number(global.x()), QString::number(global.y())});
}
void clickOn(const QPoint& global) {
    pointerTo(global + QPoint(4, 2));
    pointerTo(global);
    xdo({"click", "1"}, 400);
}

// The entry of the viewer's "File" menu chosen as a user does, with real pointer events: "File"
// clicked in the menu bar, the pointer over the entry (which the menu then highlights), the
// entry clicked. False, with a failure, when the menu did not open or did not take the entry as
// its active one.
bool chooseFromFileMenu(QWidget* viewer, const QString& entry) {
    auto* bar = viewer->findChild<QMenuBar*>();
    if (!bar || bar->actions().isEmpty() || !bar->actions().first()->menu()) {
        ADD_FAILURE() << "the viewer has no \"File\" menu";
        return false;
    }
    QMenu* menu = bar->actions().first()->menu();
    clickOn(bar->mapToGlobal(bar->actionGeometry(bar->actions().first()).center()));
    if (!QTest::qWaitFor([&] { return menu->isVisible(); }, 3000)) {
        ADD_FAILURE() << "the \"File\" menu did not open";
        return false;
    }
    QAction* action = nullptr;
    for (QAction* candidate : menu->actions())
        if (candidate->isVisible() && candidate->text() == entry)
            action = candidate;
    if (!action) {
        ADD_FAILURE() << "no entry " << entry.toStdString();
        menu->close();
        return false;
    }
    const QPoint at = menu->mapToGlobal(menu->actionGeometry(action).center());
    pointerTo(at + QPoint(6, 3));
    pointerTo(at);
    if (!QTest::qWaitFor([&] { return menu->activeAction() == action; }, 2000)) {
        QAction* under = menu->actionAt(menu->mapFromGlobal(at));
        QAction* active = menu->activeAction();
        const QRect g = menu->geometry();
        const QPoint barAt = bar->mapToGlobal(QPoint(0, 0));
        ADD_FAILURE() << entry.toStdString() << " is not highlighted under the pointer (enabled "
                      << action->isEnabled() << ", under the pointer "
                      << (under ? under->text().toStdString() : "nothing") << ", active "
                      << (active ? active->text().toStdString() : "nothing") << ", cursor "
                      << QCursor::pos().x() << "," << QCursor::pos().y() << ", entry at " << at.x() << ","
                      << at.y() << ", menu " << g.x() << "," << g.y() << " " << g.width() << "x" << g.height()
                      << ", menu bar at " << barAt.x() << "," << barAt.y() << ", viewer " << viewer->x()
                      << "," << viewer->y() << ")";
        menu->close();
        return false;
    }
    xdo({"click", "1"}, 400);
    return QTest::qWaitFor([&] { return !menu->isVisible(); }, 3000);
}

// Answers the file dialog that opens next with the path, as a user typing it and pressing
// Enter: looked for every 200 ms for 20 s, since the dialog runs its own loop once it is open.
void answerFileDialog(const QString& path, bool* answered) {
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, path, answered] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name) {
            if (++*tries > 100)
                timer->deleteLater();
            return;
        }
        timer->stop();
        timer->deleteLater();
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
        *answered = true;
    });
    timer->start(200);
}

void road(const QString& home) {
    SarnetMainWindow* window = Sarnet::getMainWindow();
    ASSERT_NE(window, nullptr);
    const QString build = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR"));
    const QString shots = build + "/screenshots";
    QDir().mkpath(shots);

    // The road project, opened with "Apri".
    const QString project = QDir(home).filePath("Paratia_strada.vsk");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(vesk_test::sourcePath(VIRREL_ROAD_PROJECT)), project));
    QFile::setPermissions(project, QFile::permissions(project) | QFileDevice::WriteOwner);
    auto* karvo = dynamic_cast<mKarvoMainUI*>(Sarnet::getMainUI(MainUI));
    ASSERT_NE(karvo, nullptr);
    mKarvoMainUI::prompts().saveChanges = [](QWidget*, const QString&) { return QMessageBox::Discard; };
    mKarvoMainUI::prompts().openFileName = [&](QWidget*, const QString&, const QString&) { return project; };
    karvo->openAction()->trigger();
    settle();
    pCalculationGroup* calculation = theCalculation();
    ASSERT_NE(calculation, nullptr);

    // Selected in "Calcoli", calculated with "Calcolo".
    ASSERT_NE(selectInPalette(calculation), nullptr);
    calculate();
    if (testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(calculation->get_isValid()) << findings.join("\n").toStdString();

    // "Stampa relazione" in the calculation panel: the report panel.
    iControlBarItem* calcPanel = selectInPalette(calculation);
    ASSERT_NE(calcPanel, nullptr);
    QToolButton* report = buttonOf(calcPanel, Sarnet::getAction("Virrel::relazionecalcolo"));
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return report->isEnabled(); }, 5000));
    QTest::mouseClick(report, Qt::LeftButton);
    auto* panel = dynamic_cast<iOCControlBarItem*>(shownPanel("pRelazioneCalcoloIACBItem"));
    ASSERT_NE(panel, nullptr);
    for (QCheckBox* box : panel->findChildren<QCheckBox*>())
        EXPECT_TRUE(box->isChecked()) << box->text().toStdString();

    // The folder typed into "Percorso", then "Ok".
    const QString folder = QDir(home).filePath("relazioni");
    ASSERT_TRUE(QDir().mkpath(folder));
    auto* path = panel->findChild<QLineEdit*>();
    ASSERT_NE(path, nullptr);
    QTest::mouseClick(path, Qt::LeftButton);
    path->selectAll();
    QTest::keyClicks(path, folder);
    ASSERT_EQ(path->text(), folder);
    QToolButton* ok = buttonOf(panel, panel->acceptAction());
    ASSERT_NE(ok, nullptr);
    const QDateTime before = QDateTime::currentDateTime();
    QTest::mouseClick(ok, Qt::LeftButton);
    QWidget* viewer = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (viewer = shownViewer()) != nullptr; }, 180000))
        << "no report viewer on screen";
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_TRUE(QTest::qWaitFor(commandEnded, 10000));

    // One report, named after the project and the minute.
    const QStringList files = QDir(folder).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1) << files.join(", ").toStdString();
    const QRegularExpressionMatch name =
        QRegularExpression("^Paratia_strada_(\\d\\d\\.\\d\\d\\.\\d{4}\\.\\d\\d\\.\\d\\d)\\.rtf$")
            .match(files[0]);
    ASSERT_TRUE(name.hasMatch()) << files[0].toStdString();
    const QDateTime stamp = QDateTime::fromString(name.captured(1), "dd.MM.yyyy.hh.mm");
    EXPECT_LE(stamp.secsTo(before), 60);
    EXPECT_LE(after.secsTo(stamp), 0);

    settle(1000);
    viewer->raise();
    viewer->activateWindow();
    settle(700);
    EXPECT_TRUE(window->screen()->grabWindow(0).save(shots + "/report-viewer.png"));
    // The bending table of the wall at the top of the view.
    if (auto* view = viewer->findChild<QTextEdit*>()) {
        view->moveCursor(QTextCursor::End);
        view->moveCursor(QTextCursor::Start);
        EXPECT_TRUE(view->find("Verifica a pressoflessione"));
        view->verticalScrollBar()->setValue(view->cursorRect().top() + view->verticalScrollBar()->value() -
                                            20);
        settle(700);
        EXPECT_TRUE(window->screen()->grabWindow(0).save(shots + "/report-viewer-table.png"));
    } else {
        ADD_FAILURE() << "the viewer has no text view";
    }

    // The report as LibreOffice reads it.
    const QString copy = shots + "/report-road.rtf";
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(QDir(folder).filePath(files[0]), copy));
    const QString pdf = shots + "/report-road.pdf";
    QFile::remove(pdf);
    for (const QString& old : QDir(shots).entryList({"report-road-page-*.png"}, QDir::Files))
        QFile::remove(QDir(shots).filePath(old));
    QTemporaryDir profile;
    run("soffice",
        {"-env:UserInstallation=file://" + profile.path(), "--headless", "--convert-to", "pdf", "--outdir",
         shots, copy},
        200000);
    ASSERT_TRUE(QFile::exists(pdf)) << "LibreOffice made no PDF";
    run("pdftoppm", {"-png", "-r", "60", pdf, shots + "/report-road-page"}, 120000);
    EXPECT_FALSE(QDir(shots).entryList({"report-road-page-*.png"}, QDir::Files).isEmpty());
    const QString text = run("pdftotext", {"-layout", pdf, "-"}, 120000).simplified();
    EXPECT_TRUE(text.contains("Vesk - v. 1.0.4"));
    EXPECT_TRUE(text.contains("Oggetto")) << "the title page's placeholder";
    EXPECT_TRUE(text.contains("Sodd."));
    EXPECT_TRUE(text.contains("Verifica degli spostamenti"));
    // Every page is A4, as the master sets it.
    const QString info = run("pdfinfo", {"-f", "1", "-l", "999", pdf}, 120000);
    const QRegularExpression size(R"(Page\s+\d+\s+size:\s+([\d.]+)\s+x\s+([\d.]+)\s+pts)");
    int pages = 0;
    for (auto it = size.globalMatch(info); it.hasNext(); ++pages) {
        const auto m = it.next();
        EXPECT_NEAR(m.captured(1).toDouble(), 595.0, 1.0) << m.captured(0).toStdString();
        EXPECT_NEAR(m.captured(2).toDouble(), 842.0, 1.0) << m.captured(0).toStdString();
    }
    EXPECT_GT(pages, 1) << info.toStdString();
    for (const char* marker : Markers)
        EXPECT_FALSE(hasWholeWord(text, marker)) << marker;

    // "Anteprima di stampa" from the viewer's "File" menu: the pages of the report, the first
    // one shown.
    viewer->raise();
    viewer->activateWindow();
    settle(300);
    ASSERT_TRUE(chooseFromFileMenu(viewer, "Anteprima di stampa"));
    auto* preview = viewer->findChild<QPrintPreviewWidget*>();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return preview || (preview = viewer->findChild<QPrintPreviewWidget*>()); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->isVisible(); }, 5000)) << "no preview on screen";
    EXPECT_GT(preview->pageCount(), 1);
    EXPECT_EQ(preview->currentPage(), 1);
    settle(1000);
    EXPECT_TRUE(window->screen()->grabWindow(0).save(shots + "/report-viewer-preview.png"));
    {
        // The page stands in the preview as white paper with dark print on it.
        const QImage page = preview->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int white = 0, dark = 0;
        for (int y = 0; y < page.height(); y += 2)
            for (int x = 0; x < page.width(); x += 2) {
                const QRgb c = page.pixel(x, y);
                white += qRed(c) > 245 && qGreen(c) > 245 && qBlue(c) > 245;
                dark += qGray(c) < 80;
            }
        const int samples = (page.width() / 2) * (page.height() / 2);
        EXPECT_GT(white, samples / 8) << "paper";
        EXPECT_GT(dark, 50) << "print";
    }
    ASSERT_TRUE(chooseFromFileMenu(viewer, "Chiudi anteprima"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !preview->isVisible(); }, 3000));
    auto* textView = viewer->findChild<QTextEdit*>();
    ASSERT_NE(textView, nullptr);
    EXPECT_TRUE(textView->isVisible());

    // "Salva con nome...": the report under the name typed, the same document as the original.
    const QString renamed = QDir(home).filePath("relazione-copia.rtf");
    bool answered = false;
    answerFileDialog(renamed, &answered);
    ASSERT_TRUE(chooseFromFileMenu(viewer, "Sal&va con nome..."));
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered && QFileInfo::exists(renamed); }, 10000))
        << "nothing saved as " << renamed.toStdString();
    settle(300);
    {
        QFile saved(renamed);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_TRUE(saved.read(5) == "{\\rtf");
        const QString savedText = run("unrtf", {"--text", renamed}, 60000);
        EXPECT_TRUE(savedText.contains("Verifica degli spostamenti"));
    }

    viewer->close();
    settle();
    mKarvoMainUI::prompts() = mKarvoPrompts();
}

using plugin_test::runProgram;

} // namespace

TEST(ReportRoad, TheCalculatedWallGivesOneReportInTheViewerThatLibreOfficeReads) {
    runProgram(road);
}
