/*
 * Runs the diagrams tool: a property change redraws the scene, frames it while the first framing
 * is still due, and refills the numeric window if that is open. The constructor sets the defaults
 * before it connects these reactions, and init then binds the viewer and saves its camera. The
 * legend and the saved camera belong to currentViewer, so both are given back before the tool ends
 * or moves to another viewer.
 */
#include "plugins/Virrel/pDiagrammiIA.h"

#include "framework/gui/shell/iTextEditor.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iTransformGroup.h"
#include "framework/scene/viewer/iViewer.h"
#include "family/model/mCaricoGroup.h"
#include "family/model/mLoadConditionGroup.h"
#include "translation/Lingwe.h"

#include <QApplication>

#include <map>

pDiagrammiIA::pDiagrammiIA() {
    staticClass()->registerPropertiesOnce([] {
        using T = pDiagrammiIA;
        iClass* cls = staticClass();
        __register_property__(cls, "int", "combinazione", "None", &T::get_combinazione, &T::set_combinazione);
        __register_property__(cls, "pDiagrammiIA::pTipoDiagramma", "tipodiagramma", "None",
                              &T::get_tipodiagramma, &T::set_tipodiagramma);
        __register_property__(cls, "osg::observer_ptr<mLoadConditionGroup>", "condCarico", "SpinteCarichi",
                              &T::get_condCarico, &T::set_condCarico);
        __register_property__(cls, "osg::observer_ptr<mCaricoGroup>", "carico", "SpinteCarichi",
                              &T::get_carico, &T::set_carico);
        __register_property__(cls, "SupportedSoilLoadItem::TypeGroup", "tipocarico", "SpinteCarichi",
                              &T::get_tipocarico, &T::set_tipocarico);
        __register_property__(cls, "pDiagrammiIA::tipo_soll_disp", "tipo_diag_pila", "Paratia",
                              &T::get_tipo_diag_pila, &T::set_tipo_diag_pila);
        __register_property__(cls, "bool", "valorinumerici", "None", &T::get_valorinumerici,
                              &T::set_valorinumerici);
        __register_property__(cls, "double", "charsize", "None", &T::get_charsize, &T::set_charsize);
        __register_property__(cls, "bool", "visualizzaetichetteconci", "None",
                              &T::get_visualizzaetichetteconci, &T::set_visualizzaetichetteconci);
    });

    // The status line's prompt: what the panel asks for.
    addStep(iTranslate("Scegliere nel pannello la combinazione di carico e il tipo di diagramma"), IaNone);

    set_combinazione(-1);
    set_condCarico(LoadConditionLink());
    set_carico(LoadLink());
    set_tipocarico(SupportedSoilLoadItem::GROUP_NONE);
    set_tipodiagramma(NessunDiagramma);
    set_tipo_diag_pila(Trasversale);
    set_valorinumerici(false);

    // The window is a widget: none in a process without a widget application.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Created without a parent, so no other widget deletes it; the destructor does.
        numericValuesWindow = new iTextEditor(nullptr, Qt::WindowStaysOnTopHint);
        numericValuesWindow->resize(640, 480);
        numericValuesWindow->hide();
    }
    overlayGroup = new iTransformGroup;
    diagramColors.push_back(osg::Vec4f(0.18f, 0.18f, 1.0f, 1.0f));
    diagramColors.push_back(osg::Vec4f(0.18f, 1.0f, 0.18f, 1.0f));
    diagramColors.push_back(osg::Vec4f(0.9f, 0.37f, 0.21f, 1.0f));
    currentViewer = nullptr;

    set_charsize(12.0);
    set_visualizzaetichetteconci(true);

    // Only now: the defaults above draw nothing.
    sigPropertyChanged.connect(this, &pDiagrammiIA::onPropertyChanged);
    valorinumericiChanged.connect(this, &pDiagrammiIA::onNumericValuesChanged);
}

pDiagrammiIA::~pDiagrammiIA() {
    if (numericValuesWindow) {
        numericValuesWindow->setParent(nullptr);
        delete numericValuesWindow;
        numericValuesWindow = nullptr;
    }
    diagramColors.clear();
    legendCamera = nullptr;
    overlayGroup = nullptr;
}

// The table is filled at the first call and kept, so the labels stay in the language in force at
// that moment. NessunDiagramma has no entry and gives an empty string, like an unknown number.
std::string pDiagrammiIA::diagramTypeLabel(int kind) {
    static const std::map<int, std::string> labels = [] {
        std::map<int, std::string> table;
        table[SpintaTerreno] = iTranslate("Spinta del terreno");
        table[SpinteCarichi] = iTranslate("Spinte dei carichi");
        table[SpintaIdrostatica] = iTranslate("Spinta idrostatica");
        table[ReazioneTerreno] = iTranslate("Reazione del terreno");
        table[Spostamenti] = iTranslate("Spostamenti");
        table[Sollecitazioni] = iTranslate("Sollecitazioni");
        table[MappaSicurezza] = iTranslate("Mappa dei coefficienti di sicurezza");
        return table;
    }();
    const auto found = labels.find(kind);
    return found == labels.end() ? std::string() : found->second;
}

void pDiagrammiIA::init() {
    pRisultatiBaseIA::init();
    // The parent count keeps a second init from adding the group to the layer twice.
    if (iGeometricsLayer* overlay = getOverlayLayer())
        if (overlayGroup && overlayGroup->getNumParents() == 0)
            overlay->addObject(overlayGroup.get(), true);
    currentViewer = getViewer();
    // Saved before any framing, so that restoreCamera gives back the view the user had and not the
    // tool's own.
    savedCamera = virrel::saveViewerCamera(currentViewer);
    framePending = true;
    sigViewerChanged.connect(this, &pDiagrammiIA::onViewerChanged);
}

void pDiagrammiIA::restoreCamera() {
    virrel::restoreViewerCamera(currentViewer, savedCamera);
    // Emptied after use, so a second call without a new save does not bring the old view back over
    // a later one.
    savedCamera = virrel::ViewerCamera();
}

// Collects the nodes to zoom on: each child of the overlay group except the outlines, and of the
// outlines only the first child. With outlines of wall, soil and anchors plus two diagram groups,
// three nodes are framed: the wall and the two groups. This relies on redraw putting the wall
// first in the outlines.
void pDiagrammiIA::frameDrawing() {
    if (!currentViewer || !overlayGroup)
        return;
    std::vector<osg::ref_ptr<osg::Node>> nodes;
    for (unsigned int i = 0; i < overlayGroup->getNumChildren(); ++i) {
        osg::Node* child = overlayGroup->getChild(i);
        if (child->getName() != virrel::DiagramOutlinesName)
            nodes.emplace_back(child);
        else if (osg::Group* outlines = child->asGroup(); outlines && outlines->getNumChildren() > 0)
            nodes.emplace_back(outlines->getChild(0)); // the wall
    }
    if (nodes.empty())
        return;
    currentViewer->zoomBounds(nodes);
    // A margin, so that the wall's head and toe stand clear of the view's edges.
    currentViewer->zoomFactor(0.05);
}

// Looks for the legend in the view layer of currentViewer, so it must run before that pointer is
// changed. Without a viewer the reference is still dropped.
void pDiagrammiIA::removeLegend() {
    if (!legendCamera)
        return;
    if (currentViewer)
        if (osg::Group* view = currentViewer->getViewLayer())
            view->removeChild(legendCamera.get());
    legendCamera = nullptr;
}

void pDiagrammiIA::cancel() {
    removeLegend();
    restoreCamera();
    pRisultatiBaseIA::cancel();
}

void pDiagrammiIA::end() {
    removeLegend();
    restoreCamera();
    pRisultatiBaseIA::end();
}

void pDiagrammiIA::close() {
    removeLegend();
    restoreCamera();
    pRisultatiBaseIA::close();
}

namespace {

// The safety-factor map has a table of its own; the other kinds share the tables made from the
// diagram records.
void fillWindow(pDiagrammiIA& tool) {
    if (tool.get_tipodiagramma() == pDiagrammiIA::MappaSicurezza)
        virrel::fillStabilityTable(tool);
    else
        virrel::fillNumericTables(tool);
}

} // namespace

// The property's name is ignored: whichever one changed, the whole scene is rebuilt.
void pDiagrammiIA::onPropertyChanged(Kestrum*, const char*) {
    virrel::redraw(*this);
    if (framePending) {
        // While framing is due, each change frames again, even if only the outlines are drawn. The
        // loop below ends this at the first child that is not the outlines, and later changes
        // leave the view alone.
        frameDrawing();
        // Framed for good once more than the outlines is drawn.
        for (unsigned int i = 0; overlayGroup && i < overlayGroup->getNumChildren(); ++i)
            if (overlayGroup->getChild(i)->getName() != virrel::DiagramOutlinesName)
                framePending = false;
    }
    if (numericValuesWindow && numericValuesWindow->isVisible()) {
        numericValuesWindow->show();
        fillWindow(*this);
        // If the value was true, this reset comes back through onPropertyChanged. The nested call
        // finds it already false, the setter drops the equal value, and the recursion ends there.
        set_valorinumerici(false);
    }
}

void pDiagrammiIA::onNumericValuesChanged(Kestrum*, bool value) {
    // The reset below notifies this method again with false, which stops here.
    if (!value)
        return;
    if (numericValuesWindow)
        numericValuesWindow->show();
    fillWindow(*this);
    // Must read false again, or the next push would set true over true and be dropped as no
    // change.
    set_valorinumerici(false);
}

void pDiagrammiIA::onViewerChanged(iViewer* previous, iViewer* current) {
    // A change that starts from some other viewer does not concern this tool.
    if (previous != currentViewer)
        return;
    // Legend and camera are given back while currentViewer still names the old viewer, since both
    // calls act on that pointer.
    removeLegend();
    restoreCamera();
    currentViewer = current;
    // The new viewer's own camera is saved before frameDrawing moves it.
    savedCamera = virrel::saveViewerCamera(currentViewer);
    virrel::redraw(*this);
    // Framed regardless of framePending, because the new viewer has not yet been zoomed on this
    // drawing.
    frameDrawing();
}
