// The reinforcement drawing tool in a real viewer (Xvfb, Mesa's software renderer), pushed through
// the interactor manager: the calculation shown, the messages drawn instead of a sheet, the blank
// sheet and the viewer state put back however the tool ends, the redraw triggers, the panel with
// its popup, saved colour and DXF export (the save dialog driven by keys), and the sheet of a
// wall of Ø600 piles with a capping beam exported and read back by ezdxf.

#include "LayoutDocument.h"
#include "platform/os/tests/TestPaths.h"

#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/shell/iSettings.h"
#include "framework/gui/widgets/iColorPicker.h"
#include "framework/gui/widgets/iVectorWidgets.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iTransformGroup.h"
#include "framework/scene/interaction/iGridGroup.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "framework/scene/viewer/iViewer.h"
#include "plugins/Virrel/pSetReinforcementIA.h"
#include "plugins/Virrel/reinforcement/CarpParatia.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/MatrixTransform>
#include <osgText/Text>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using layout_test::circle;
using layout_test::LayoutDocument;

namespace {

struct Document : LayoutDocument {
    void TestBody() override {}
};

std::unique_ptr<iViewer> makeViewer(iGeometricsLayer* layer) {
    auto viewer = std::make_unique<iViewer>();
    viewer->resize(400, 300);
    viewer->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
    viewer->init();
    viewer->setViewModel(layer);
    QTest::qWait(20);
    viewer->resizeGL(400, 300);
    return viewer;
}

// What a viewer shows of its own: grid, clear colour, axis.
struct ViewState {
    iGridGroup* grid;
    osg::Vec4 clear;
    bool axis;
};
ViewState stateOf(iViewer* v) {
    return {v->getGrid(), v->getCamera()->getClearColor(), v->isGlobalAxisVisible()};
}

// The texts the scene canvas made under a group, in order.
void collectTexts(osg::Node* node, std::vector<std::string>& out) {
    if (osg::Geode* geode = node->asGeode()) {
        for (unsigned int i = 0; i < geode->getNumDrawables(); ++i)
            if (auto* text = dynamic_cast<osgText::Text*>(geode->getDrawable(i)))
                out.push_back(text->getText().createUTF8EncodedString());
        return;
    }
    if (osg::Group* group = node->asGroup())
        for (unsigned int i = 0; i < group->getNumChildren(); ++i)
            collectTexts(group->getChild(i), out);
}
std::vector<std::string> textsOf(osg::Node* node) {
    std::vector<std::string> out;
    collectTexts(node, out);
    return out;
}

// The kind of primitive a child of the scene canvas root stands for, by its DXF entity name.
std::string kindOf(osg::Node* node) {
    osg::Geode* geode = node->asGeode();
    if (auto* transform = dynamic_cast<osg::MatrixTransform*>(node)) {
        if (transform->getNumChildren() != 1)
            return "?";
        geode = transform->getChild(0)->asGeode();
    }
    if (!geode || geode->getNumDrawables() != 1)
        return "?";
    osg::Drawable* drawable = geode->getDrawable(0);
    if (dynamic_cast<osgText::Text*>(drawable))
        return "TEXT";
    osg::Geometry* geometry = drawable->asGeometry();
    if (!geometry || geometry->getNumPrimitiveSets() != 1)
        return "?";
    switch (geometry->getPrimitiveSet(0)->getMode()) {
    case GL_LINES:
        return "LINE";
    case GL_LINE_STRIP:
        return "POLYLINE";
    case GL_POLYGON:
        return "CIRCLE";
    default:
        return "?";
    }
}

// The entities of a DXF file as (kind, layer), read pair by pair from its ENTITIES section.
std::vector<std::pair<std::string, std::string>> dxfEntities(const QString& path) {
    std::vector<std::pair<std::string, std::string>> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    QStringList lines = QString::fromLatin1(file.readAll()).split('\n');
    bool inEntities = false;
    for (int i = 0; i + 1 < lines.size(); i += 2) {
        const QString code = lines[i].trimmed(), value = lines[i + 1].trimmed();
        if (code == "2" && value == "ENTITIES")
            inEntities = true;
        else if (code == "0" && value == "ENDSEC")
            inEntities = false;
        else if (inEntities && code == "0" && value != "VERTEX" && value != "SEQEND")
            out.push_back({value.toStdString(), std::string()});
        else if (inEntities && code == "8" && !out.empty() && out.back().second.empty())
            out.back().second = value.toStdString();
    }
    return out;
}

QString binaryDir() {
    return QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR"));
}

// Calls `handle` with the modal window (null when none) every 50 ms until it returns false;
// after 10 s any modal window left is closed.
void whileModal(std::function<bool(QWidget*)> handle) {
    auto* timer = new QTimer;
    timer->setInterval(50);
    auto ticks = std::make_shared<int>(0);
    auto busy = std::make_shared<bool>(false);
    QObject::connect(timer, &QTimer::timeout, [timer, handle, ticks, busy] {
        // Typing processes events: no second round while one runs.
        if (*busy)
            return;
        QWidget* modal = QApplication::activeModalWidget();
        if (++*ticks > 200) {
            ADD_FAILURE() << "a modal window was left open: "
                          << (modal ? modal->metaObject()->className() : "none");
            if (modal)
                modal->close();
            timer->stop();
            timer->deleteLater();
            return;
        }
        *busy = true;
        const bool more = handle(modal);
        *busy = false;
        if (!more) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

class ReinforcementTool : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }
    void SetUp() override {
        previousHome = qgetenv("HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        fill(d.calculation);
        viewer = makeViewer(d.layer);
        tools = std::make_unique<iInteractorManager>();
        tools->setCurrentViewer(viewer.get());
        before = stateOf(viewer.get());
    }
    void TearDown() override {
        panel.reset();
        while (tools->getCount())
            tools->popInteractor();
        tools.reset();
        other.reset();
        viewer.reset();
        qputenv("HOME", previousHome);
    }
    // A wall of Ø600 piles 10 m long, 1 m apart, with a capping beam: 8Ø20 and Ø10/20 stirrups
    // in five sections 2 m apart; Rck 300, fyk 4500.
    void fill(pCalculationGroup* calculation) {
        pCalculationGroup* saved = d.calculation;
        d.calculation = calculation;
        d.describe(circle(300.0), 1000.0, 10000.0);
        for (int i = 0; i < 5; ++i) {
            osg::ref_ptr<xReinfCircSection> s = new xReinfCircSection;
            s->z = 2000.0 * i;
            s->bars = {8, 20};
            s->setBracket(xBracket(10, 2, 200));
            d.designed().sections.push_back(s);
        }
        d.addBeam({4, 16});
        d.calculation = saved;
        d.criterion->set_rck(300.0);
        d.criterion->set_fyk(4500.0);
    }
    pSetReinforcementIA* push() {
        auto* tool = new pSetReinforcementIA;
        EXPECT_TRUE(tools->pushInteractor(tool, true));
        tool->start(); // as the viewer starts the current tool
        return tool;
    }
    void makePanel() {
        panel = std::make_unique<pSetReinforcementIACBItem>();
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    }
    std::vector<std::string> drawnTexts(pSetReinforcementIA* tool) { return textsOf(tool->getDrawingGroup()); }

    QTemporaryDir home, folder;
    QByteArray previousHome;
    Document d;
    std::unique_ptr<iViewer> viewer, other;
    std::unique_ptr<iInteractorManager> tools;
    std::unique_ptr<pSetReinforcementIACBItem> panel;
    ViewState before{};
};

const std::vector<std::string> NoCalculation = {"Errore: impossibile individuare il calcolo"};
const std::vector<std::string> NotCalculated = {"Errore: calcolo non eseguito"};

bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

struct Ending {
    const char* name;
    std::function<void(iInteractor*)> finish;
};
const Ending Endings[] = {
    {"cancel", [](iInteractor* t) { t->cancel(); }},
    {"end", [](iInteractor* t) { t->end(); }},
    {"close", [](iInteractor* t) { t->close(); }},
};

} // namespace

// ---- the calculation and the messages ------------------------------------------------------------

TEST_F(ReinforcementTool, TheFirstOfTwoSelectedCalculationsIsShown) {
    pCalculationGroup* second = d.addCalculation("second");
    fill(second);
    pSetReinforcementIA* tool = push();
    d.calculations->addObjectSelection(second);
    EXPECT_EQ(tool->getCurrentCalcolo(), d.calculation);
    d.calculations->removeObjectSelection(d.calculation);
    EXPECT_EQ(tool->getCurrentCalcolo(), second);
    d.calculations->clearObjectSelection();
    EXPECT_EQ(tool->getCurrentCalcolo(), nullptr);
}

TEST_F(ReinforcementTool, WithoutACalculationTheDrawingIsTheSingleMessage) {
    d.calculations->clearObjectSelection();
    pSetReinforcementIA* tool = push();
    EXPECT_TRUE(drawnTexts(tool).empty()) << "start draws only a valid calculation";
    tool->set_bgcolor(osg::Vec4f(0.9f, 0.9f, 0.8f, 1.f));
    EXPECT_EQ(drawnTexts(tool), NoCalculation);

    // The same line in the file, a TEXT on layer "0" and nothing else.
    const QString path = folder.filePath("messages.dxf");
    EXPECT_TRUE(tool->exportDxf(path.toStdString()));
    const auto entities = dxfEntities(path);
    ASSERT_EQ(entities.size(), 1u);
    EXPECT_EQ(entities[0], (std::pair<std::string, std::string>("TEXT", "0")));
}

TEST_F(ReinforcementTool, AnInvalidCalculationDrawsNothingAtStartThenItsMessage) {
    d.calculation->set_isValid(false);
    pSetReinforcementIA* tool = push();
    EXPECT_EQ(tool->getDrawingGroup()->getNumChildren(), 0u);
    EXPECT_EQ(tool->getRedrawCount(), 0);
    tool->set_bgcolor(osg::Vec4f(1.f, 1.f, 0.9f, 1.f));
    EXPECT_EQ(drawnTexts(tool), NotCalculated);
    EXPECT_EQ(tool->getLayout(), nullptr);
}

TEST_F(ReinforcementTool, AValidCalculationShowsTheSheetInTheOverlayOnly) {
    const unsigned int modelChildren = d.layer->getObjects()->getNumChildren();
    pSetReinforcementIA* tool = push();
    const auto texts = drawnTexts(tool);
    ASSERT_NE(tool->getLayout(), nullptr) << (texts.empty() ? std::string() : texts[0]) << " redraws "
                                          << tool->getRedrawCount() << " current " << tool->getCurrentCalcolo()
                                          << " valid " << d.calculation->get_isValid() << " started " << tool->getBuildCount();
    EXPECT_TRUE(contains(texts, "Materiali:"));
    EXPECT_TRUE(contains(texts, "Calcestruzzo: C25/30"));
    EXPECT_TRUE(contains(texts, "Acciaio: B450C"));
    EXPECT_TRUE(contains(texts, "Sezione A"));
    // The drawing stands in the tool's overlay layer, and the model gained nothing.
    EXPECT_TRUE(tool->getOverlayLayer()->getObjects()->containsNode(tool->getDrawingGroup()));
    EXPECT_EQ(d.layer->getObjects()->getNumChildren(), modelChildren);
}

// ---- the viewer state ----------------------------------------------------------------------------

TEST_F(ReinforcementTool, TheBlankSheetComesAndGoesHoweverTheToolEnds) {
    viewer->addRendererMask(2, "two", nullptr);
    viewer->setRendererMaskEnabled(2, true);
    iNodeLayer* currentLayer = iLayersManager::getCurrentLayer();
    for (const Ending& ending : Endings) {
        SCOPED_TRACE(ending.name);
        pSetReinforcementIA* tool = push();
        EXPECT_FALSE(viewer->isRendererMaskEnabled(2));
        EXPECT_EQ(iLayersManager::getCurrentLayer(), tool->getOverlayLayer());
        tool->set_bgcolor(osg::Vec4f(0.2f, 0.3f, 0.4f, 1.f));
        EXPECT_NE(viewer->getGrid(), before.grid);
        EXPECT_EQ(viewer->getGrid(), tool->getToolGrid());
        EXPECT_FALSE(tool->getToolGrid()->get_gridvisible());
        EXPECT_FALSE(tool->getToolGrid()->get_planevisible());
        EXPECT_FALSE(tool->getToolGrid()->get_axisvisible());
        EXPECT_EQ(tool->getToolGrid()->get_bg(), osg::Vec4f(0.2f, 0.3f, 0.4f, 1.f));
        EXPECT_EQ(viewer->getCamera()->getClearColor(), osg::Vec4(0.2f, 0.3f, 0.4f, 1.f));
        EXPECT_FALSE(viewer->isGlobalAxisVisible());
        ending.finish(tool);
        tools->loop();
        const ViewState after = stateOf(viewer.get());
        EXPECT_EQ(after.grid, before.grid);
        EXPECT_EQ(after.clear, before.clear);
        EXPECT_EQ(after.axis, before.axis);
        EXPECT_TRUE(viewer->isRendererMaskEnabled(2));
        EXPECT_EQ(iLayersManager::getCurrentLayer(), currentLayer);
        EXPECT_EQ(tools->getCount(), 0);
    }
}

TEST_F(ReinforcementTool, MovingToAnotherViewerMovesTheBlankSheet) {
    other = makeViewer(d.layer);
    const ViewState otherBefore = stateOf(other.get());
    pSetReinforcementIA* tool = push();
    tool->setViewer(other.get());
    // A second notice of the same change changes nothing.
    tool->sigViewerChanged.emit(viewer.get(), other.get());
    EXPECT_EQ(tool->getRememberedViewer(), other.get());
    EXPECT_EQ(viewer->getGrid(), before.grid);
    EXPECT_EQ(viewer->getCamera()->getClearColor(), before.clear);
    EXPECT_EQ(viewer->isGlobalAxisVisible(), before.axis);
    EXPECT_EQ(other->getGrid(), tool->getToolGrid());
    EXPECT_FALSE(other->isGlobalAxisVisible());
    tool->cancel();
    tools->loop();
    EXPECT_EQ(other->getGrid(), otherBefore.grid);
    EXPECT_EQ(other->getCamera()->getClearColor(), otherBefore.clear);
    EXPECT_EQ(other->isGlobalAxisVisible(), otherBefore.axis);
    EXPECT_EQ(viewer->getGrid(), before.grid);
}

// ---- the redraw triggers -------------------------------------------------------------------------

TEST_F(ReinforcementTool, DrawingParametersAndCriterionRedrawAndRebuildAsTheyMust) {
    pSetReinforcementIA* tool = push();
    CarpParatia* layout = tool->getLayout();
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(tool->getBuildCount(), 1);
    const int updates = tool->getUpdateCount();
    int redraws = tool->getRedrawCount();

    // A text height changes only the drawing.
    ASSERT_FALSE(pVeskReinforcementSetBaseGroup::isRedispProperty("htestoferripalo_m"));
    d.drawing->set_htestoferripalo_m(d.drawing->get_htestoferripalo_m() * 2.0);
    EXPECT_EQ(tool->getRedrawCount(), ++redraws);
    EXPECT_EQ(tool->getUpdateCount(), updates);
    // The cover changes the layout: the same layout object is updated.
    ASSERT_TRUE(pVeskReinforcementSetBaseGroup::isRedispProperty("copriferro_cm"));
    d.drawing->set_copriferro_cm(d.drawing->get_copriferro_cm() + 1.0);
    EXPECT_EQ(tool->getRedrawCount(), ++redraws);
    EXPECT_EQ(tool->getUpdateCount(), updates + 1);
    // Any criterion property updates it too.
    d.criterion->set_rck(350.0);
    EXPECT_EQ(tool->getRedrawCount(), ++redraws);
    EXPECT_EQ(tool->getUpdateCount(), updates + 2);
    EXPECT_TRUE(contains(drawnTexts(tool), "Calcestruzzo: C28/35"));
    EXPECT_EQ(tool->getLayout(), layout);
    EXPECT_EQ(tool->getBuildCount(), 1);
}

TEST_F(ReinforcementTool, AnotherCalculationGivesANewLayout) {
    pCalculationGroup* second = d.addCalculation("second");
    fill(second);
    pSetReinforcementIA* tool = push();
    ASSERT_NE(tool->getLayout(), nullptr);
    EXPECT_EQ(tool->getLayout()->getCalculationUid(), d.calculation->getUniqueId());
    d.calculations->clearObjectSelection();
    d.calculations->addObjectSelection(second);
    tool->set_bgcolor(osg::Vec4f(0.95f, 0.95f, 0.95f, 1.f));
    ASSERT_NE(tool->getLayout(), nullptr);
    EXPECT_EQ(tool->getLayout()->getCalculationUid(), second->getUniqueId());
    EXPECT_EQ(tool->getBuildCount(), 2);
    // The old layout's drawing parameters no longer reach the tool twice: one redraw per change.
    const int redraws = tool->getRedrawCount();
    d.drawing->set_htestoferripalo_m(0.3);
    EXPECT_EQ(tool->getRedrawCount(), redraws + 1);
}

TEST_F(ReinforcementTool, ACalculationDeletedWhileShownGivesTheMessage) {
    pSetReinforcementIA* tool = push();
    ASSERT_NE(tool->getLayout(), nullptr);
    d.calculations->removeObject(d.calculation, true);
    d.calculation = nullptr;
    tool->set_bgcolor(osg::Vec4f(0.8f, 0.8f, 0.8f, 1.f));
    EXPECT_EQ(drawnTexts(tool), NoCalculation);
    // A later change of the criterion draws the message too, with nothing freed in use.
    d.criterion->set_rck(320.0);
    EXPECT_EQ(drawnTexts(tool), NoCalculation);
}

TEST_F(ReinforcementTool, DrawingParametersDeletedWhileShownGiveTheLayoutsMessage) {
    pSetReinforcementIA* tool = push();
    ASSERT_NE(tool->getLayout(), nullptr);
    osg::observer_ptr<pVeskReinforcementSetBaseGroup> watched(d.drawing);
    d.drawingLayer()->removeObject(d.drawing, true);
    d.drawing = nullptr;
    ASSERT_FALSE(watched.valid()) << "the document still holds the drawing parameters";
    tool->set_bgcolor(osg::Vec4f(0.8f, 0.8f, 0.8f, 1.f));
    EXPECT_EQ(tool->getLayout(), nullptr);
    EXPECT_EQ(tool->getBuildCount(), 2);
    const auto texts = drawnTexts(tool);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_FALSE(texts[0].empty());
}

// ---- the panel ----------------------------------------------------------------------------------

TEST_F(ReinforcementTool, ThePanelHoldsItsTwoButtonsAndThePopupEditsTheColour) {
    pSetReinforcementIA* tool = push();
    makePanel();
    QWidget* row = panel->optionsButton()->parentWidget();
    auto* layout = qobject_cast<QHBoxLayout*>(row->layout());
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->count(), 2);
    EXPECT_EQ(qobject_cast<QPushButton*>(layout->itemAt(0)->widget())->text(), "Impostazioni...");
    EXPECT_EQ(qobject_cast<QPushButton*>(layout->itemAt(1)->widget())->text(), "Esporta DXF...");

    QTest::mouseClick(panel->optionsButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel->popup()));
    iColorWidget* editor = panel->optionsWidget()->colourEditor();

    // The tool's colour reaches the editor's field, and the field sets the tool.
    tool->set_bgcolor(osg::Vec4f(0.5f, 0.25f, 1.f, 1.f));
    auto* field = qobject_cast<QLineEdit*>(editor->getField());
    const QString shown = field ? field->text() : QString();
    EXPECT_TRUE(shown.contains("127") && shown.contains("63") && shown.contains("255")) << shown.toStdString();
    const QString dir = binaryDir() + "/screenshots";
    if (!binaryDir().isEmpty() && QDir().mkpath(dir))
        panel->popup()->grab().save(dir + "/reinforcement-options.png");
    Q_EMIT editor->changedColor(QColor(10, 20, 30, 255));
    EXPECT_EQ(tool->get_bgcolor(), osg::Vec4f(10.f / 255.f, 20.f / 255.f, 30.f / 255.f, 1.f));
    if (!binaryDir().isEmpty())
        panel->grab().save(dir + "/reinforcement-panel.png");
}

TEST_F(ReinforcementTool, TheColourIsSavedAndTheNextStartUsesIt) {
    {
        // No saved settings: white.
        pSetReinforcementIA* tool = push();
        makePanel();
        iSettings settings("pSetReinforcementIACBItem_pSetReinforcementIA", iSettings::iOpenRead);
        panel->loadState(settings);
        EXPECT_EQ(tool->get_bgcolor(), osg::Vec4f(1.f, 1.f, 1.f, 1.f));
        tool->set_bgcolor(osg::Vec4f(0.25f, 0.5f, 0.75f, 0.5f));
        QString path;
        {
            iSettings out("pSetReinforcementIACBItem_pSetReinforcementIA", iSettings::iOpenWrite);
            panel->saveState(out);
            path = out.getPath();
        }
        ASSERT_FALSE(QStandardPaths::findExecutable("xmllint").isEmpty());
        for (const auto& [key, value] : {std::pair<const char*, const char*>{"r", "0.25"},
                                         {"g", "0.5"}, {"b", "0.75"}, {"w", "0.5"}}) {
            QProcess xmllint;
            xmllint.start("xmllint", {"--xpath", QString("string(/property/@%1)").arg(key), path});
            ASSERT_TRUE(xmllint.waitForFinished(10000));
            EXPECT_EQ(QString::fromUtf8(xmllint.readAllStandardOutput()).trimmed(), value) << key;
        }
        panel.reset();
        tool->cancel();
        tools->loop();
    }
    pSetReinforcementIA* tool = push();
    makePanel();
    iSettings settings("pSetReinforcementIACBItem_pSetReinforcementIA", iSettings::iOpenRead);
    panel->loadState(settings);
    EXPECT_EQ(tool->get_bgcolor(), osg::Vec4f(0.25f, 0.5f, 0.75f, 0.5f));
    EXPECT_EQ(viewer->getCamera()->getClearColor(), osg::Vec4(0.25f, 0.5f, 0.75f, 0.5f));
}

TEST_F(ReinforcementTool, TheExportButtonWritesTheFileOrReportsTheFailure) {
    pSetReinforcementIA* tool = push();
    makePanel();
    struct Case {
        QString path;
        bool written;
        QString file; // the file written
    };
    // A folder where no file can be made, even by root: the kernel's own, small, folder of
    // devices (the save dialog takes only names in folders that exist, and the listing of the
    // process folder, thousands of entries changing all the time, kept it busy under load). A
    // name typed without its ending gets ".dxf".
    const Case cases[] = {{folder.filePath("sheet.dxf"), true, folder.filePath("sheet.dxf")},
                          {folder.filePath("armatura"), true, folder.filePath("armatura.dxf")},
                          {"/sys/vesk-sheet.dxf", false, "/sys/vesk-sheet.dxf"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QString warning;
        int dialogs = 0;
        bool typed = false;
        whileModal([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                QLineEdit* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                if (!name)
                    return true;
                if (!typed) {
                    ++dialogs;
                    EXPECT_EQ(dialog->windowTitle(), "Esporta DXF");
                    EXPECT_TRUE(dialog->nameFilters().contains("Autocad Dxf (*.dxf)"));
                    typed = true;
                }
                // The name goes into the dialog's own field and the dialog is accepted as its
                // Save button accepts it. Typed key by key, the dialog's completer (which lists
                // folders in a thread of its own) took keys and Enters under load, and the
                // button can still be disabled while that listing runs.
                if (QCompleter* completer = name->completer(); completer && completer->popup())
                    completer->popup()->hide();
                name->setText(c.path);
                static_cast<QDialog*>(dialog)->accept();
                return true;
            }
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                warning = box->text();
                box->accept();
                return false;
            }
            // The dialog gone: done when no warning is to come.
            return !(typed && !modal && c.written);
        });
        QTest::mouseClick(panel->exportButton(), Qt::LeftButton);
        QTest::qWait(200);
        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(QFile::exists(c.file), c.written);
        if (c.written) {
            EXPECT_TRUE(warning.isEmpty());
            EXPECT_GT(dxfEntities(c.file).size(), 50u);
            EXPECT_FALSE(c.file != c.path && QFile::exists(c.path)) << "a file without its ending";
        } else {
            EXPECT_TRUE(warning.startsWith("Impossibile scrivere il file DXF")) << warning.toStdString();
            EXPECT_TRUE(warning.contains(c.path));
        }
    }
    // A folder that does not exist: the export says so and makes nothing.
    EXPECT_FALSE(tool->exportDxf(folder.filePath("missing/sheet.dxf").toStdString()));
    EXPECT_FALSE(QDir(folder.filePath("missing")).exists());
    EXPECT_EQ(tools->getCurrentInteractor(), tool);
}

TEST(ReinforcementSelector, IsAChooserOfItsOwnClassWithoutParent) {
    pReinforcementSetSelectorWidget selector;
    EXPECT_STREQ(selector.metaObject()->className(), "pReinforcementSetSelectorWidget");
    EXPECT_EQ(selector.parentWidget(), nullptr);
    EXPECT_NE(qobject_cast<mNodeGroupSelectorWidget*>(&selector), nullptr);
}

// ---- the sheet read back by ezdxf ----------------------------------------------------------------

TEST_F(ReinforcementTool, TheExportedSheetReadsBackInEzdxfAsOnTheScene) {
    ASSERT_FALSE(binaryDir().isEmpty()) << "VESK_BINARY_DIR is not set";
    const QString python = QString::fromLocal8Bit(qgetenv("VESK_PYTHON"));
    ASSERT_FALSE(python.isEmpty()) << "VESK_PYTHON is not set: the DXF check needs Debian's python3 with ezdxf";
    pSetReinforcementIA* tool = push();
    ASSERT_NE(tool->getLayout(), nullptr);

    const QString exports = binaryDir() + "/exports";
    ASSERT_TRUE(QDir().mkpath(exports));
    // Named without its ending, the file gets ".dxf".
    const QString path = exports + "/reinforcement.dxf";
    QFile::remove(path);
    ASSERT_TRUE(tool->exportDxf((exports + "/reinforcement").toStdString()));
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(exports + "/reinforcement"));

    // The kinds of the scene canvas's primitives of the same drawing, in order.
    ASSERT_EQ(tool->getDrawingGroup()->getNumChildren(), 1u);
    osg::Group* root = tool->getDrawingGroup()->getChild(0)->asGroup();
    ASSERT_NE(root, nullptr);
    const QString kindsFile = exports + "/reinforcement-scene.txt";
    {
        QFile file(kindsFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QTextStream out(&file);
        for (unsigned int i = 0; i < root->getNumChildren(); ++i)
            out << QString::fromStdString(kindOf(root->getChild(i))) << "\n";
    }
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(python, {QString::fromStdString(vesk_test::sourcePath(VIRREL_SHEET_CHECK)), path, kindsFile});
    ASSERT_TRUE(check.waitForStarted(10000)) << python.toStdString() << " did not start";
    ASSERT_TRUE(check.waitForFinished(120000));
    const std::string output = check.readAll().toStdString();
    EXPECT_EQ(check.exitCode(), 0) << output;
    std::printf("%s", output.c_str());
}
