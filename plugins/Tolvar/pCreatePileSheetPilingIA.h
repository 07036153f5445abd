#pragma once
// The tool that creates the wall of piles of a document. It takes no point from a view: it holds
// the ten values of the new wall as registry properties, which its option panel edits, and
// while it runs it shows a preview wall built from them in its preview group (in world
// coordinates: the preview does not follow the working plane). "Ok" (close) stores one undo step
// named by the tool's class alias, places the previewed wall on the working plane and adds it to
// the geometrics layer; "Annulla" leaves the document as it was.
//
// A document holds at most one wall: the preview is built, and the tool can be accepted, only
// while the geometrics layer holds no object of a class derived from pSheetPilingGroup.
//
// Tool and preview wall are connected both ways: every change of a tool value reaches the wall;
// a change the wall makes itself of its section, centre distance, depth, material, criterion,
// drawing parameters or beam height comes back to the tool, while its corrections of the length,
// the number of piles and the beam width stay on the wall. An equal value stops at the setter,
// so the two directions do not loop.
//
// The properties follow the registry's setter protocol (an equal value is dropped unless the
// descriptor is force-set; otherwise <name>Changing, the store, <name>Changed and the registry's
// notifications); the tool neither clamps nor checks a value. Registered as its class name
// (parent "iInteractor", version 1); nothing in project files. GUI thread only.

#include "plugins/Tolvar/pPileSheetPilingGroup.h"

#include "framework/scene/interaction/iInteractor.h"
#include "product/model/pSheetPilingGroup.h"

#include <osg/observer_ptr>
#include <osg/ref_ptr>

#include <set>
#include <string>

class iInStream;
class iOutStream;
class iViewer;

class pCreatePileSheetPilingIA : public iInteractor {
    KESTRUM_DECLARE(pCreatePileSheetPilingIA, iInteractor, 1)
    KESTRUM_PROPERTY(mSectionObserver, pilesection)
    KESTRUM_PROPERTY(double, pileslength)
    KESTRUM_PROPERTY(double, pilesdistance)
    KESTRUM_PROPERTY(int, numpiles)
    KESTRUM_PROPERTY(double, depth)
    KESTRUM_PROPERTY(pMaterialObserver, material)
    KESTRUM_PROPERTY(pCriterionObserver, criterion)
    KESTRUM_PROPERTY(pParamDisObserver, paramDis)
    KESTRUM_PROPERTY(double, baseTrave)
    KESTRUM_PROPERTY(double, altezzaTrave)

public:
    // 10 piles of no section, 10.0 m long at 0.8 m centres, excavation 3.0 m, capping beam
    // 0.7 by 0.7 m; one step, "Impostare i dati della paratia e cliccare Ok".
    pCreatePileSheetPilingIA();
    ~pCreatePileSheetPilingIA() override;

    // The step's message (untranslated): the prompt, or, when the document already holds a
    // wall, why "Ok" stays disabled.
    static const char* const PromptText;
    static const char* const OneWallText;

    // The step's message as above (also set by init), then the base start.
    void start() override;
    void cancel() override;
    void end() override;
    // Commits the preview wall, when there is one, then closes.
    void close() override;
    // True while the geometrics layer holds no wall.
    bool canAccept() override;

    // The wall shown as preview; null when none was built or after it was committed.
    pPileSheetPilingGroup* getPreviewWall() const { return previewWall.get(); }

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    // Builds the preview wall when the document holds no wall.
    void init() override;
    // Redraws the preview wall for the new viewer.
    void slotViewerChanged(iViewer* previous, iViewer* current);

private:
    bool documentHasWall();
    void setStepMessage();

    osg::ref_ptr<pPileSheetPilingGroup> previewWall;
    // Every registered class that counts as a wall: pSheetPilingGroup and its descendants.
    std::set<std::string> wallClasses;
};
