#pragma once
// The tool that creates one anchor (pAnchorGroup) on a retaining wall. It is a pick tool: the
// user selects the wall in the view (or has it selected before the tool starts), sets the
// anchor's material, criterion and values in the option panel, and accepts with "Ok".
//
// While exactly one wall is selected (an object of a class derived from
// mRetainingStructureGroup; other selected objects do not count), the preview group holds a
// transform node carrying the wall's world matrix with a new anchor under it, its target the
// wall: the anchor is drawn in the wall's frame, exactly where it will stand under the wall.
// Every change of a tool value reaches the preview anchor at once. A change of the selection
// throws the preview away and builds a new one.
//
// "Ok" (close) stores one undo step named by the tool's class alias and adds the previewed
// anchor to the geometrics layer as a child of its wall, when the wall still exists; "Annulla"
// leaves the document as it was. The tool can be accepted only with one wall selected and a
// living material and criterion chosen. The tool neither clamps nor checks a value.
//
// The properties follow the registry's setter protocol (an equal value is dropped unless the
// descriptor is force-set). Registered as its class name (parent "iSelectIA", version 1);
// nothing in project files. GUI thread only.

#include "framework/scene/document/iBaseModel.h"
#include "framework/scene/interaction/iSelectIA.h"
#include "product/model/pAnchorGroup.h"

#include <osg/ref_ptr>

#include <set>
#include <string>

class iInStream;
class iOutStream;

class pCreateAnchorGroupIA : public iSelectIA {
    KESTRUM_DECLARE(pCreateAnchorGroupIA, iSelectIA, 1)
    KESTRUM_PROPERTY(pAnchorMaterialObserver, amat)
    KESTRUM_PROPERTY(pAnchorCriterionObserver, acrit)
    KESTRUM_PROPERTY(double, dist_wall_top)
    KESTRUM_PROPERTY(double, cableDiam)
    KESTRUM_PROPERTY(double, bulbDiam)
    KESTRUM_PROPERTY(double, angleDeg)
    KESTRUM_PROPERTY(double, freelength)
    KESTRUM_PROPERTY(double, bulblength)
    KESTRUM_PROPERTY(int, number)
    KESTRUM_PROPERTY(double, prestress)

public:
    // Two anchors of 0.016 m tendon, 0.3 m bulb, 15 degrees, 4.0 m free and 1.5 m bonded, at
    // the wall head, no prestress, no material and no criterion.
    pCreateAnchorGroupIA();
    pCreateAnchorGroupIA(const pCreateAnchorGroupIA& other);
    pCreateAnchorGroupIA& operator=(const pCreateAnchorGroupIA& other);
    ~pCreateAnchorGroupIA() override;

    void start() override;
    void cancel() override;
    void end() override;
    // Commits the preview anchor under its wall, when both exist, then closes.
    void close() override;
    bool canAccept() override;
    void init() override;

    // The anchor shown as preview; null without exactly one selected wall.
    pAnchorGroup* getPreviewAnchor() const { return anchor.get(); }

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    void slotSelectionChanged();
    void setDati(pAnchorGroup* a);
    void slotpropertyChanged(Kestrum* sender, const char* name);

private:
    void registerProperties();
    // The selected objects that count as walls.
    iNodeList selectedWalls();

    std::set<std::string> wallClasses;
    osg::ref_ptr<pAnchorGroup> anchor;
};
