#pragma once
// The base of the results tools (the diagrams tool and the reinforcement drawing tool). While one
// runs it takes over the view:
//   - it draws into a private overlay layer of its own, never into the model: after init the
//     overlay layer is the current layer and the tool's geometrics layer, and its object root is
//     a child of the tool's preview group;
//   - it switches off the viewer's renderer masks 2, 4, 8, 16 and 32 (mask 1, the model's own
//     geometry, stays as it is) and hides the drawing group of the centre-grid display manager;
//   - cancel, end and close first put all of it back: the previous current layer (by name; none
//     when that layer is gone), the masks as they were, the model's geometry, the centre-grid
//     visibility.
// The saved mask states live in one process-wide table (its keys are fixed at first use), held by
// one results tool at a time. The interactor manager initialises a pushed tool before it cancels
// the running one: a results tool initialised while another still holds the saved state takes
// that state over, and the other restores nothing, so the view comes back once, when the last
// tool ends.
//
// The calculation a results tool shows is the selected calculation (brenmo::selectedCalculation:
// the first selected object of "mCalcoliLayer" of class "pCalculationGroup" or a class derived
// from it; none with none selected), asked for each time it is needed.
//
// Registered as its class name (parent "iInteractor", version 1); nothing in project files. The
// placeholder pair pRisultatiVerificheIA / pRisultatiVerificheIACBItem: a plain tool and an
// empty option panel, registered by name only. GUI thread only.

#include "framework/gui/shell/iControlBarItem.h"
#include "framework/scene/interaction/iInteractor.h"

#include <osg/observer_ptr>
#include <osg/ref_ptr>

#include <map>
#include <string>

class iGeometricsLayer;
class iSettings;
class iViewer;
class pCalculationGroup;

class pRisultatiBaseIA : public iInteractor {
    KESTRUM_DECLARE(pRisultatiBaseIA, iInteractor, 1)

public:
    // A new, empty overlay layer; no construction lines, no snapping, a preview group in world
    // coordinates.
    pRisultatiBaseIA();
    // The overlay layer is shared, not copied.
    pRisultatiBaseIA(const pRisultatiBaseIA& other);
    pRisultatiBaseIA& operator=(const pRisultatiBaseIA& other);
    ~pRisultatiBaseIA() override;

    void start() override;
    // Each restores what init changed, then runs the interactor's own step.
    void cancel() override;
    void end() override;
    void close() override;

    // The calculation whose results are shown: the selected calculation
    // (brenmo::selectedCalculation), or null. The results tools' only way of choosing it.
    pCalculationGroup* getCurrentCalcolo() const;

    // The private layer the tool draws into (never null).
    iGeometricsLayer* getOverlayLayer() const { return overlayLayer.get(); }
    // The viewer whose masks are hidden (null before init and when it is gone).
    iViewer* getMaskedViewer() const { return maskedViewer.get(); }

    // Saves the state of each mask of the table in the table and switches it off in the viewer
    // (the table gets its five masks, each false, on first use). Nothing for a null viewer.
    static void hideRendererMasks(iViewer* viewer);
    // Gives each mask of the table its saved state in the viewer. Nothing for a null viewer.
    static void restoreRendererMasks(iViewer* viewer);
    // The process-wide table: mask → saved enabled state.
    static const std::map<unsigned int, bool>& rendererMaskTable();

protected:
    // Hides the masks and the centre grids, remembers the current layer and installs the
    // overlay layer; derived tools call it from their own init.
    void init() override;
    // Puts back what init changed.
    void cleanup();
    // Moves the hidden masks from the remembered viewer to the new one; a change that does not
    // start from the remembered viewer does nothing.
    void slotCurrentViewerChanged(iViewer* previous, iViewer* current);

private:
    osg::ref_ptr<iGeometricsLayer> overlayLayer;
    std::string previousLayer;
    bool centreGridVisible = true;
    osg::observer_ptr<iViewer> maskedViewer;
    // The layer the tool was bound to before the overlay: given back at cleanup, so that the
    // manager takes the preview group out of that layer when it pops the tool.
    osg::observer_ptr<iGeometricsLayer> boundLayer;
    // Whether init ran and cleanup has not yet restored.
    bool active = false;
};

// A plain tool, registered by name only: its steps are the interactor's own.
class pRisultatiVerificheIA : public iInteractor {
    KESTRUM_DECLARE(pRisultatiVerificheIA, iInteractor, 1)

public:
    pRisultatiVerificheIA();
    ~pRisultatiVerificheIA() override;
    void start() override;
    void cancel() override;
    void end() override;
    void close() override;
};

// Its option panel: no widget, no saved state.
class pRisultatiVerificheIACBItem : public iOCControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(pRisultatiVerificheIACBItem, iOCControlBarItem, 1)

public:
    pRisultatiVerificheIACBItem();
    ~pRisultatiVerificheIACBItem() override;
    void loadState(iSettings& settings) override;
    void saveState(iSettings& settings) override;

private:
    iInteractor* tool = nullptr;
};
