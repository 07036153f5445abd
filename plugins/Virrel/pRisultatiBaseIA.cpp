/*
 * Takes the view over while a results tool runs and gives it back when the tool ends. init saves
 * the masks, the centre-grid visibility and the current layer, or takes them over from the tool
 * that stateHolder names; cancel, end and close pass through cleanup, which restores them only
 * while active is set. The mask table and the holder are shared by the whole process, while the
 * other saved values belong to each tool. A tool that takes over must clear the running tool's
 * active flag, or that tool's cleanup would show the view again under the new one.
 */
#include "plugins/Virrel/pRisultatiBaseIA.h"

#include "family/model/calculation/centregrid/mCenterGridGeometryManager.h"
#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/entities/iGeometryRenderer.h"
#include "framework/scene/viewer/iViewer.h"
#include "product/model/pCalculationChoice.h"
#include "product/model/pCalculationGroup.h"

#include <osg/Group>

namespace {

using MaskTable = std::map<unsigned int, bool>;

MaskTable& maskTable() {
    static MaskTable table;
    return table;
}

// The results tool whose init saved what is hidden and which has not restored it yet. A tool
// pushed while another runs is initialised before the running one is cancelled; it then takes
// the saved state over from that one instead of saving the hidden state as the one to restore.
pRisultatiBaseIA*& stateHolder() {
    static pRisultatiBaseIA* holder = nullptr;
    return holder;
}

} // namespace

pRisultatiBaseIA::pRisultatiBaseIA() : overlayLayer(new iGeometricsLayer) {
    setAllowConstructionLines(false);
    setAcceptSnap(false);
    setILayerFollowIPlane(false);
}

// boundLayer and active are left out: a copy has not run init, so its cleanup must not restore a
// view it did not change.
pRisultatiBaseIA::pRisultatiBaseIA(const pRisultatiBaseIA& other)
    : iInteractor(other), overlayLayer(other.overlayLayer), previousLayer(other.previousLayer),
      centreGridVisible(other.centreGridVisible), maskedViewer(other.maskedViewer) {}

pRisultatiBaseIA& pRisultatiBaseIA::operator=(const pRisultatiBaseIA& other) {
    if (this != &other) {
        overlayLayer = other.overlayLayer;
        previousLayer = other.previousLayer;
        centreGridVisible = other.centreGridVisible;
        maskedViewer = other.maskedViewer;
    }
    return *this;
}

pRisultatiBaseIA::~pRisultatiBaseIA() {
    // The holder is a plain pointer; left set, it would make the next init read a deleted tool.
    if (stateHolder() == this)
        stateHolder() = nullptr;
}

const std::map<unsigned int, bool>& pRisultatiBaseIA::rendererMaskTable() {
    return maskTable();
}

void pRisultatiBaseIA::hideRendererMasks(iViewer* viewer) {
    MaskTable& table = maskTable();
    // Filled before the viewer is tested, so the keys exist even after a call with a null viewer.
    if (table.empty())
        for (unsigned int mask : {2u, 4u, 8u, 16u, 32u})
            table[mask] = false;
    if (!viewer)
        return;
    for (auto& [mask, enabled] : table) {
        // Read before the mask goes off. A second call on a viewer already hidden would save false
        // for each mask, which is why init does not call this when it takes over the same viewer.
        enabled = viewer->isRendererMaskEnabled(mask);
        viewer->setRendererMaskEnabled(mask, false);
    }
}

void pRisultatiBaseIA::restoreRendererMasks(iViewer* viewer) {
    if (!viewer)
        return;
    for (const auto& [mask, enabled] : maskTable())
        viewer->setRendererMaskEnabled(mask, enabled);
}

pCalculationGroup* pRisultatiBaseIA::getCurrentCalcolo() const {
    return brenmo::selectedCalculation();
}

void pRisultatiBaseIA::init() {
    iInteractor::init();
    iViewer* viewer = getViewer();
    mCenterGridGeometryManager* manager = mCenterGridGeometryManager::getInstance();
    iGeometricGroup* grids = manager ? manager->getCenterGridsManager() : nullptr;

    pRisultatiBaseIA* running = stateHolder();
    if (running && running != this && running->active) {
        // Another results tool still hides the view: its saved state becomes this tool's, and
        // it restores nothing when it ends.
        previousLayer = running->previousLayer;
        centreGridVisible = running->centreGridVisible;
        iViewer* hidden = running->maskedViewer.get();
        running->active = false;
        // With two viewers the old one gets its masks back before the table is filled from the new
        // one, since the table holds one viewer's states at a time. With the same viewer the table
        // must stay as it is, so the masks are only switched off.
        if (hidden != viewer) {
            restoreRendererMasks(hidden);
            hideRendererMasks(viewer);
        } else if (viewer) {
            for (const auto& entry : maskTable())
                viewer->setRendererMaskEnabled(entry.first, false);
        }
        if (grids)
            grids->set_visible(false);
    } else {
        hideRendererMasks(viewer);
        if (grids) {
            centreGridVisible = grids->get_visible();
            grids->set_visible(false);
        }
        // A name left from an earlier run would otherwise be restored when there is no current
        // layer now.
        previousLayer.clear();
        if (iNodeLayer* current = iLayersManager::getCurrentLayer())
            previousLayer = current->getModelId();
    }
    maskedViewer = viewer;
    active = true;
    stateHolder() = this;

    iLayersManager::setCurrentLayer(overlayLayer.get());
    // The overlay itself is not remembered: after a second init without a cleanup between, cleanup
    // would otherwise bind the tool to its own overlay again.
    if (iGeometricsLayer* bound = getGeometricsLayer(); bound != overlayLayer.get())
        boundLayer = bound;
    setGeometricsLayer(overlayLayer.get());
    if (osg::Group* preview = getILayer())
        if (!preview->containsNode(overlayLayer->getObjects()))
            preview->addChild(overlayLayer->getObjects());
    sigViewerChanged.connect(this, &pRisultatiBaseIA::slotCurrentViewerChanged);
}

void pRisultatiBaseIA::cleanup() {
    sigViewerChanged.disconnect(this);
    // Copied before the flag is cleared, so a second cleanup, or one after a take-over, leaves the
    // masks, the current layer and the grids alone.
    const bool restore = active;
    active = false;
    if (stateHolder() == this)
        stateHolder() = nullptr;
    if (restore) {
        // The name form leaves the current layer as it is for a name that no longer exists.
        if (previousLayer.empty() || !iLayersManager::setCurrentLayer(previousLayer))
            iLayersManager::setCurrentLayer(static_cast<iNodeLayer*>(nullptr));
        restoreRendererMasks(maskedViewer.get());
    }
    // Also for a tool whose state another results tool took over.
    if (iGeometricsLayer* bound = boundLayer.get()) {
        if (osg::Group* preview = getILayer())
            preview->removeChild(overlayLayer->getObjects());
        setGeometricsLayer(bound);
    }
    boundLayer = nullptr;
    if (!restore)
        return;
    iGeometryRenderer::forceGeometricLayerUpdate();
    mCenterGridGeometryManager* manager = mCenterGridGeometryManager::getInstance();
    if (iGeometricGroup* grids = manager ? manager->getCenterGridsManager() : nullptr)
        grids->set_visible(centreGridVisible);
}

void pRisultatiBaseIA::slotCurrentViewerChanged(iViewer* previous, iViewer* current) {
    if (!active || previous != maskedViewer.get())
        return;
    // The table must reach the old viewer first, because hideRendererMasks overwrites it with the
    // states of the new one. With a null current viewer the masks are restored and nothing is
    // hidden.
    restoreRendererMasks(previous);
    maskedViewer = current;
    hideRendererMasks(current);
}

void pRisultatiBaseIA::start() {
    iInteractor::start();
    // The tool shows nothing of a calculation that is missing or out of date: it says why.
    if (const std::string why = brenmo::resultsUnavailableReason(getCurrentCalcolo()); !why.empty())
        emitMessage(QString::fromStdString(why), MsgError);
}

void pRisultatiBaseIA::cancel() {
    cleanup();
    iInteractor::cancel();
}

void pRisultatiBaseIA::end() {
    cleanup();
    iInteractor::end();
}

void pRisultatiBaseIA::close() {
    cleanup();
    iInteractor::close();
}

// ---- the check-results placeholders ------------------------------------------------------------

pRisultatiVerificheIA::pRisultatiVerificheIA() = default;
pRisultatiVerificheIA::~pRisultatiVerificheIA() = default;

void pRisultatiVerificheIA::start() {
    iInteractor::start();
}

void pRisultatiVerificheIA::cancel() {
    iInteractor::cancel();
}

void pRisultatiVerificheIA::end() {
    iInteractor::end();
}

void pRisultatiVerificheIA::close() {
    iInteractor::close();
}

pRisultatiVerificheIACBItem::pRisultatiVerificheIACBItem() : tool(getInteractor()) {}

pRisultatiVerificheIACBItem::~pRisultatiVerificheIACBItem() = default;

void pRisultatiVerificheIACBItem::loadState(iSettings&) {}

void pRisultatiVerificheIACBItem::saveState(iSettings&) {}
