/*
 * Draws the reinforcement sheet of the selected calculation into a group on the overlay layer, or
 * writes the same sheet to a DXF file. Both go through drawReinforcement, which gets the cached
 * layout from getCurrent, has placeBars place the bars when the layout needs it, and draws on the
 * canvas it was given. Signals from the calculation, the drawing parameters, the criterion, undo
 * and the background colour lead back to redrawOsg, and the drawing flag keeps these calls from
 * nesting. The viewer's grid, clear colour, axis and camera are saved at init and given back at
 * the end. A panel edits the background colour and starts the export.
 */
#include "plugins/Virrel/pSetReinforcementIA.h"

#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/shell/iSettings.h"
#include "framework/gui/widgets/iColorPicker.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iTransformGroup.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "framework/scene/interaction/iGridGroup.h"
#include "framework/scene/viewer/iViewer.h"
#include "framework/wirecanvas/iDxfWireCanvas.h"
#include "framework/wirecanvas/iOsgWireCanvas.h"
#include "plugins/Virrel/reinforcement/CanvasEngine.h"
#include "plugins/Virrel/reinforcement/CarpParatia.h"
#include "engine/wall/model/xStream.h"
#include "platform/kestrum/iStream.h"
#include "product/model/pCalculationGroup.h"
#include "product/model/pVeskCriterionClsBaseGroup.h"
#include "product/model/pVeskReinforcementSetBaseGroup.h"
#include "translation/LingweText.h"

#include <QColor>
#include <QCursor>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <cctype>
#include <set>
#include <sstream>

using lingwe::tr8;

// ---- the tool -------------------------------------------------------------------------------

pSetReinforcementIA::pSetReinforcementIA() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "iColor4", "bgcolor", "None", &pSetReinforcementIA::get_bgcolor,
                              &pSetReinforcementIA::set_bgcolor);
    });
    drawingGroup = new iTransformGroup;
    set_bgcolor(osg::Vec4f(1.f, 1.f, 1.f, 1.f));
    // Only now: the initial colour draws nothing.
    bgcolorChanged.connect(this, &pSetReinforcementIA::slotbgcolorChanged);
}

pSetReinforcementIA::~pSetReinforcementIA() {
    releaseLayout();
    savedGrid = nullptr;
    toolGrid = nullptr;
    drawingGroup = nullptr;
}

void pSetReinforcementIA::init() {
    pRisultatiBaseIA::init();
    // Remembered apart from getViewer, because the state saved from this viewer must go back to
    // the same one.
    viewer = getViewer();
    changeViewerState(viewer.get());
    // init may run again on the same tool: a group that already has a parent is not added twice.
    if (iGeometricsLayer* overlay = getOverlayLayer())
        if (drawingGroup->getNumParents() == 0)
            overlay->addObject(drawingGroup.get(), true);
    sigViewerChanged.connect(this, &pSetReinforcementIA::slotCurrentViewerChanged);
    // An undo or redo may bring back other results (or none): the sheet follows.
    if (iLayersManager* manager = iLayersManager::getInstance())
        if (iUndoRedoManager* undo = manager->getUndoRedoManager())
            undo->undoRedoChanged.connect(this, &pSetReinforcementIA::slotUndoRedoChanged);
}

void pSetReinforcementIA::start() {
    pRisultatiBaseIA::start();
    pCalculationGroup* calculation = getCurrentCalcolo();
    if (calculation && calculation->get_isValid())
        redrawOsg();
    frameDrawing();
}

void pSetReinforcementIA::frameDrawing() {
    // The sheet (or the messages) fills the view as "Zoom tutto" would frame it.
    if (iViewer* shown = viewer.get(); shown && drawingGroup->getNumChildren() > 0)
        shown->zoomBounds({osg::ref_ptr<osg::Node>(drawingGroup.get())});
}

void pSetReinforcementIA::cancel() {
    restoreViewerState(viewer.get());
    pRisultatiBaseIA::cancel();
}

void pSetReinforcementIA::end() {
    restoreViewerState(viewer.get());
    pRisultatiBaseIA::end();
}

void pSetReinforcementIA::close() {
    restoreViewerState(viewer.get());
    pRisultatiBaseIA::close();
}

// ---- the layout ------------------------------------------------------------------------------

void pSetReinforcementIA::releaseLayout() {
    if (!layout)
        return;
    // Disconnected while the layout still gives access to the parameters and the criterion; after
    // the reset their signals could still reach this tool, with no way left here to find them.
    connectPardis(false, layout.get());
    layout.reset();
}

// Returns the layout kept from the last call while it still fits the calculation, and builds one
// otherwise. The pointer stays owned by the tool and is good only until the next releaseLayout.
CarpParatia* pSetReinforcementIA::getCurrent(std::vector<std::string>& messages) {
    messages.clear();
    pCalculationGroup* calculation = getCurrentCalcolo();
    // Comes before the checks, so that a calculation without valid results is followed too and a
    // later run redraws the sheet.
    followCalculation(calculation);
    if (!calculation) {
        messages.push_back(iTranslate("Errore: impossibile individuare il calcolo"));
        return nullptr;
    }
    if (!calculation->get_isValid()) {
        messages.push_back(iTranslate("Errore: calcolo non eseguito"));
        return nullptr;
    }
    if (layout) {
        // A layout of other results (another calculation, a new run, results cleared, an undo
        // that brought the calculation back as a new object) or whose links are gone is built
        // again.
        if (layout->isLayoutOf(calculation) && layout->linksAlive())
            return layout.get();
        releaseLayout();
    }
    layout = std::make_unique<CarpParatia>();
    ++buildCount;
    // A failed build is not kept, so the next redraw tries again instead of drawing half a layout.
    if (!layout->build(calculation, messages)) {
        releaseLayout();
        return nullptr;
    }
    connectPardis(true, layout.get());
    return layout.get();
}

void pSetReinforcementIA::followCalculation(pCalculationGroup* calculation) {
    // Keeps a single connection: getCurrent calls this at each redraw, and connecting again could
    // run the slots twice.
    if (followed.get() == calculation)
        return;
    if (pCalculationGroup* previous = followed.get()) {
        previous->resultsChanged.disconnect(this);
        previous->isValidChanged.disconnect(this);
    }
    followed = calculation;
    if (calculation) {
        calculation->resultsChanged.connect(this, &pSetReinforcementIA::slotResultsChanged);
        calculation->isValidChanged.connect(this, &pSetReinforcementIA::slotValidityChanged);
    }
}

void pSetReinforcementIA::slotResultsChanged(pCalculationGroup*) {
    redrawOsg();
}

void pSetReinforcementIA::slotValidityChanged(Kestrum*, bool) {
    redrawOsg();
}

void pSetReinforcementIA::slotUndoRedoChanged() {
    redrawOsg();
}

namespace {

// The stored form of the calculation's limit-state results, the placed reinforcement among them.
std::string limitStatesBytes(pCalculationGroup& calculation) {
    std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
    iOutStream out(&buffer);
    outstream os(&out);
    // The results are written through the two stream layers into the memory buffer; placeBars
    // compares the bytes as a whole, which covers each stored field without naming it.
    calculation.getUlsCheckRes().pub_write(os);
    return buffer.str();
}

} // namespace

void pSetReinforcementIA::placeBars(CarpParatia& target) {
    // Counted even without a calculation; exportDxf compares this number to learn whether the bars
    // were placed again.
    ++updateCount;
    pCalculationGroup* calculation = target.getCalculation();
    if (!calculation) {
        target.update();
        return;
    }
    // The bars placed are written into the calculation, which the report then checks: a change
    // of the document, stored for undo under the tool's name. A step of the results, not of the
    // model: the calculation stays valid. When the bars placed are those already stored, the
    // step is withdrawn and the document keeps its state.
    const std::string before = limitStatesBytes(*calculation);
    // The order matters: the bytes and the undo step are taken before update writes the new bars.
    // Otherwise undo would bring back the new state and the comparison would find no change.
    storeForUndo(getClassAlias(), iUndoStepKind::Results);
    target.update();
    if (limitStatesBytes(*calculation) == before)
        cancelUndoStore();
}

void pSetReinforcementIA::connectPardis(bool connect, CarpParatia* target) {
    if (!target)
        return;
    if (pVeskReinforcementSetBaseGroup* params = target->getDrawingParameters().get()) {
        // Disconnecting first leaves one connection however often this is called; with connect
        // false it is the only step.
        params->sigPropertyChanged.disconnect(this);
        if (connect)
            params->sigPropertyChanged.connect(this, &pSetReinforcementIA::slotpardisPropertyCanged);
    }
    if (pVeskCriterionClsBaseGroup* criterion = target->getCriterion().get()) {
        criterion->sigPropertyChanged.disconnect(this);
        if (connect)
            criterion->sigPropertyChanged.connect(this, &pSetReinforcementIA::slotcritPropertyCanged);
    }
}

void pSetReinforcementIA::slotpardisPropertyCanged(Kestrum*, const char* name) {
    // Only a property that isRedispProperty accepts costs a new placing of the bars; for another
    // one, or a null name, the bars stay and the sheet is just drawn again.
    if (layout && layout->getDrawingParameters().valid() && name &&
        pVeskReinforcementSetBaseGroup::isRedispProperty(name))
        layout->invalidate(CarpPalo::validBit | CarpTrave::validBit, 0u);
    redrawOsg();
}

void pSetReinforcementIA::slotcritPropertyCanged(Kestrum*, const char*) {
    // Unlike with the drawing parameters, the name is not looked at: a change of whatever property
    // of the criterion invalidates the bars.
    if (layout && layout->getCriterion().valid())
        layout->invalidate(CarpPalo::validBit | CarpTrave::validBit, 0u);
    redrawOsg();
}

// ---- drawing ---------------------------------------------------------------------------------

void pSetReinforcementIA::drawReinforcement(iBaseWireCanvas* canvas) {
    // Screen and DXF share this path; only the canvas differs. With no layout the messages are
    // drawn in place of the sheet; otherwise the bars are brought up to date before draw, so that
    // the sheet does not show outdated ones.
    CanvasEngine engine(canvas);
    std::vector<std::string> messages;
    CarpParatia* current = getCurrent(messages);
    if (!current) {
        const int colour = engine.pens[1].colour;
        for (std::size_t i = 0; i < messages.size(); ++i) {
            // One message per line, 0.75 apart going down: the first at y = 0, the third at -1.5.
            const Point2d at(0.0, -0.75 * double(i));
            engine.drawText(nullptr, "0", colour, &at, 0.0, 0.5, 1, messages[i].c_str());
        }
        return;
    }
    if (current->needsUpdate())
        placeBars(*current);
    engine.reset();
    Box2d box;
    current->draw(&box, 0.0, 0.0, engine);
}

void pSetReinforcementIA::redrawOsg() {
    // A redraw asked for while one runs (the write-back's undo step) is left to the running one.
    if (drawing)
        return;
    // Set for the whole drawing: placing the bars can raise signals whose slots end here, and each
    // would clear the group that is being filled.
    drawing = true;
    ++redrawCount;
    // Cleared before it is known whether a layout exists, so no old sheet stays behind the
    // messages.
    drawingGroup->removeChildren(0, drawingGroup->getNumChildren());
    iOsgWireCanvas canvas(drawingGroup.get());
    drawReinforcement(&canvas);
    drawing = false;
}

namespace {

// A file name without the ".dxf" ending (in any case) gets it: readers pick DXF files by it.
std::string dxfFileName(const std::string& path) {
    // "Sheet.DXF" is kept as it is, while "sheet.v2" becomes "sheet.v2.dxf"; only a copy of the
    // ending is lowered for the comparison.
    const std::string ending = ".dxf";
    // Without the length test the subtraction below would wrap around for a name as short as
    // "a.b".
    if (path.size() >= ending.size()) {
        std::string tail = path.substr(path.size() - ending.size());
        for (char& c : tail)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (tail == ending)
            return path;
    }
    return path + ending;
}

} // namespace

bool pSetReinforcementIA::exportDxf(const std::string& path) {
    iDxfWireCanvas canvas(dxfFileName(path));
    canvas.begin();
    const int updates = updateCount;
    // Makes redrawOsg return at once while the file is written, so that signals from placing the
    // bars do not start a screen drawing in the middle; the redraw is made up for below.
    drawing = true;
    drawReinforcement(&canvas);
    drawing = false;
    canvas.end();
    // The export rebuilt the layout: the screen shows the same.
    if (updateCount != updates)
        redrawOsg();
    return canvas.good();
}

// ---- viewer state ----------------------------------------------------------------------------

void pSetReinforcementIA::changeViewerState(iViewer* target) {
    if (!target)
        return;
    // The old state is read before anything is changed, as these fields are the only copy of the
    // view to give back.
    savedGrid = target->getGrid();
    savedClearColour = target->getCamera()->getClearColor();
    savedAxisVisible = target->isGlobalAxisVisible();
    savedCamera = virrel::saveViewerCamera(target);
    // A grid of the tool's own, with its parts hidden, replaces the viewer's: that one keeps its
    // settings and needs only to be put back.
    toolGrid = new iGridGroup;
    toolGrid->set_planevisible(false);
    toolGrid->set_gridvisible(false);
    toolGrid->set_axisvisible(false);
    toolGrid->set_bg(get_bgcolor());
    target->setGrid(toolGrid.get());
    target->getCamera()->setClearColor(get_bgcolor());
    target->showGlobalAxis(false);
}

void pSetReinforcementIA::restoreViewerState(iViewer* target) {
    if (!target)
        return;
    target->setGrid(savedGrid.get());
    target->getCamera()->setClearColor(savedClearColour);
    target->showGlobalAxis(savedAxisVisible);
    // The sheet was framed in the view: the model comes back as the engineer left it.
    virrel::restoreViewerCamera(target, savedCamera);
    savedCamera = virrel::ViewerCamera();
}

void pSetReinforcementIA::slotCurrentViewerChanged(iViewer* previous, iViewer* current) {
    // A repeated notice for the viewer already holding the blank sheet would save the blank
    // sheet as the state to give back.
    if (current && current == viewer.get())
        return;
    // Must come before changeViewerState, whose saved fields hold one viewer only: saving the new
    // one first would lose what the old one needs. A previous viewer that does not hold the sheet
    // is left as it is.
    if (previous && previous == viewer.get())
        restoreViewerState(previous);
    changeViewerState(current);
    viewer = current;
}

void pSetReinforcementIA::slotbgcolorChanged(Kestrum*, osg::Vec4f colour) {
    // Before the first init there is no toolGrid, so a colour set then changes no viewer.
    if (toolGrid) {
        toolGrid->set_bg(colour);
        if (iViewer* shown = getViewer())
            shown->getCamera()->setClearColor(colour);
    }
    redrawOsg();
}

// ---- the options widget ------------------------------------------------------------------------

namespace {

QColor toQColor(const osg::Vec4f& c) {
    // Maps 0..1 to 0..255 and drops the fraction: 0.5 gives 127.
    return QColor(int(c.r() * 255.f), int(c.g() * 255.f), int(c.b() * 255.f), int(c.a() * 255.f));
}

} // namespace

pReinforcementOptionsWidget::pReinforcementOptionsWidget(pSetReinforcementIA* tool, QWidget* parent)
    : QWidget(parent), m_tool(tool) {
    auto* grid = new QGridLayout(this);
    m_colour = new iColorWidget;
    grid->addWidget(new QLabel(tr8("Colore di sfondo")), 0, 0);
    grid->addWidget(m_colour, 0, 1);
    // Without a tool the widget still shows the picker, but bgcolorChanged ignores what is chosen.
    if (m_tool) {
        m_colour->setColor(toQColor(m_tool->get_bgcolor()));
        m_tool->bgcolorChanged.connect(this, &pReinforcementOptionsWidget::slotToolColourChanged);
        m_tool->sigDestroyed.connect(this, &pReinforcementOptionsWidget::slotToolDestroyed);
    }
    // Connected last, so that setting the tool's colour above is not reported back as a choice of
    // the user.
    connect(m_colour, &iColorWidget::changedColor, this, &pReinforcementOptionsWidget::bgcolorChanged);
}

pReinforcementOptionsWidget::~pReinforcementOptionsWidget() = default;

void pReinforcementOptionsWidget::bgcolorChanged(const QColor& colour) {
    if (!m_tool)
        return;
    m_tool->set_bgcolor(osg::Vec4f(float(colour.red()) / 255.f, float(colour.green()) / 255.f,
                                   float(colour.blue()) / 255.f, float(colour.alpha()) / 255.f));
}

void pReinforcementOptionsWidget::slotToolColourChanged(Kestrum*, osg::Vec4f colour) {
    m_colour->setColor(toQColor(colour));
}

void pReinforcementOptionsWidget::slotToolDestroyed(Kestrum*) {
    // The widget does not own the tool and may outlive it; the null pointer makes later colour
    // choices do nothing.
    m_tool = nullptr;
}

// ---- the panel --------------------------------------------------------------------------------

pSetReinforcementIACBItem::pSetReinforcementIACBItem() {
    // Null when the interactor is of another class; the export then does nothing and no colour is
    // saved or loaded.
    m_tool = dynamic_cast<pSetReinforcementIA*>(getInteractor());
    if (m_tool)
        m_tool->sigDestroyed.connect(this, &pSetReinforcementIACBItem::slotToolDestroyed);

    auto* container = new QWidget;
    auto* row = new QHBoxLayout(container);
    row->setContentsMargins(1, 1, 1, 1);
    m_options = new QPushButton(QIcon(":/images/settings.png"), tr8("Impostazioni..."));
    m_export = new QPushButton(tr8("Esporta DXF..."));
    row->addWidget(m_options);
    row->addWidget(m_export);
    addWidget(container, QString());

    m_optionsWidget = new pReinforcementOptionsWidget(m_tool);
    m_popup = new iPopupWidget(this);
    m_popup->setWidget(m_optionsWidget);

    connect(m_options, &QPushButton::clicked, this, &pSetReinforcementIACBItem::optionsClicked);
    connect(m_export, &QPushButton::clicked, this, &pSetReinforcementIACBItem::exportDxfClicked);
}

pSetReinforcementIACBItem::~pSetReinforcementIACBItem() = default;

void pSetReinforcementIACBItem::slotToolDestroyed(Kestrum*) {
    m_tool = nullptr;
}

void pSetReinforcementIACBItem::optionsClicked() {
    m_popup->exec(QCursor::pos());
}

void pSetReinforcementIACBItem::exportDxfClicked() {
    pSetReinforcementIA* ia = tool();
    if (!ia)
        return;
    // Qt's dialog adds ".dxf" to a name typed without it before it asks about overwriting.
    QFileDialog dialog(this, tr8("Esporta DXF"), QString(), tr8("Autocad Dxf (*.dxf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("dxf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString name = dialog.selectedFiles().constFirst();
    if (name.isEmpty())
        return;
    // The tool may be gone while the dialog was open.
    ia = tool();
    if (!ia)
        return;
    if (!ia->exportDxf(name.toStdString()))
        QMessageBox::warning(this, tr8("Esporta DXF"), tr8("Impossibile scrivere il file DXF %1").arg(name));
}

void pSetReinforcementIACBItem::saveState(iSettings& settings) {
    iOCControlBarItem::saveState(settings);
    pSetReinforcementIA* ia = tool();
    if (!ia)
        return;
    const osg::Vec4f& c = ia->get_bgcolor();
    // loadState reads the same four keys; w holds the alpha.
    settings.write("r", c.r());
    settings.write("g", c.g());
    settings.write("b", c.b());
    settings.write("w", c.a());
}

void pSetReinforcementIACBItem::loadState(iSettings& settings) {
    iOCControlBarItem::loadState(settings);
    pSetReinforcementIA* ia = tool();
    if (!ia)
        return;
    // The present colour is the default for each key, so settings without them leave it as it is.
    const osg::Vec4f c = ia->get_bgcolor();
    const double r = settings.read("r", double(c.r())).toDouble();
    const double g = settings.read("g", double(c.g())).toDouble();
    const double b = settings.read("b", double(c.b())).toDouble();
    const double w = settings.read("w", double(c.a())).toDouble();
    // Set in one step after the four reads, so that one change of colour and not four reaches the
    // tool.
    ia->set_bgcolor(osg::Vec4f(float(r), float(g), float(b), float(w)));
}

// ---- the selector -------------------------------------------------------------------------------

pReinforcementSetSelectorWidget::pReinforcementSetSelectorWidget() : mNodeGroupSelectorWidget(nullptr) {}
pReinforcementSetSelectorWidget::~pReinforcementSetSelectorWidget() = default;
