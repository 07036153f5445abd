#pragma once
// A tie-back anchor applied to a retaining wall: the applied element (the wall it is attached
// to, its depth below the head of the wall) with the anchor's geometry, its bond with the soil,
// its prestress and links to its tendon's material and to its design criterion.
//
// Properties (defaults; units as stored):
//   amat: the material, a pAnchorMaterialGroup (empty); acrit: the criterion, a
//   pAnchorCriterionGroup (empty); prestress 0.0 kg (never below 0); use_soil true (take the
//   soil's adhesion and friction); adesion 0.0 kg/cm²; friction 0.0 degrees; cableDiam and
//   bulbDiam 0.0 m (free length and bulb); alphaD 1.0 (drilling to real bulb diameter);
//   angleDeg 0.0 degrees (inclination); freelength and bulblength 0.0 m; number 1 (anchors at
//   this level, never below 1).
// A prestress below zero is set again to 0.0 and a number below one to 1 by slots on the changed
// signals, so observers see the value set and then the corrected one; stored values are
// corrected the same way. A change of the number or of one of the six geometric doubles updates
// the geometry; prestress, use_soil, adesion and friction do not.
//
// Each link keeps the linked object's unique id beside it (-1 for none), which the record
// stores: -1 while the link is empty, the object's id once it is bound. resolveLinks() binds the
// wall, the material and the criterion after loading (an id that names no object of the link's
// class leaves the link empty and the id as read); updateTargetUid() re-targets the three ids
// when ids change (import, paste). A copy has the source's links, ids and values.
//
// The record (class version 3): material id, criterion id (int32), cableDiam, bulbDiam,
// angleDeg, freelength, bulblength (doubles), number (int32), prestress (double); version 2 adds
// adesion, friction (doubles) and use_soil (one byte); version 3 adds alphaD (double). Fields an
// older record lacks keep their values.

#include "product/model/pAnchorCriterionGroup.h"
#include "product/model/pAnchorMaterialGroup.h"
#include "product/model/pAppliedConstraintGroup.h"

#include "brenmo_export.h"

#include <osg/observer_ptr>

#include <cstdint>

using pAnchorMaterialObserver = osg::observer_ptr<pAnchorMaterialGroup>;
using pAnchorCriterionObserver = osg::observer_ptr<pAnchorCriterionGroup>;

class BRENMO_EXPORT pAnchorGroup : public pAppliedConstraintGroup {
    BRENMO_CLASS(pAnchorGroup, pAppliedConstraintGroup, 3, "Brenmo")
    KESTRUM_PROPERTY(pAnchorMaterialObserver, amat)
    KESTRUM_PROPERTY(pAnchorCriterionObserver, acrit)
    KESTRUM_PROPERTY(double, prestress)
    KESTRUM_PROPERTY(bool, use_soil)
    KESTRUM_PROPERTY(double, adesion)
    KESTRUM_PROPERTY(double, friction)
    KESTRUM_PROPERTY(double, cableDiam)
    KESTRUM_PROPERTY(double, bulbDiam)
    KESTRUM_PROPERTY(double, alphaD)
    KESTRUM_PROPERTY(double, angleDeg)
    KESTRUM_PROPERTY(double, freelength)
    KESTRUM_PROPERTY(double, bulblength)
    KESTRUM_PROPERTY(int, number)

public:
    pAnchorGroup();
    pAnchorGroup(const pAnchorGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // Unique ids of the links as the record stores them, -1 for none.
    std::int32_t getMaterialUid() const { return _materialUid.get(); }
    std::int32_t getCriterionUid() const { return _criterionUid.get(); }

    void resolveLinks() override;
    void updateTargetUid(std::int32_t oldUid, std::int32_t newUid) override;

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~pAnchorGroup() override;

    // The base's, then the defaults again (the slots run: clamps and geometry updates).
    void initialize() override;

    virtual void slotamatChanging(Kestrum* sender, pAnchorMaterialObserver value);
    virtual void slotamatChanged(Kestrum* sender, pAnchorMaterialObserver value);
    virtual void slotacritChanging(Kestrum* sender, pAnchorCriterionObserver value);
    virtual void slotacritChanged(Kestrum* sender, pAnchorCriterionObserver value);
    virtual void slotprestressChanged(Kestrum* sender, double value);
    virtual void slotnumberChanged(Kestrum* sender, int value);

    void slotcableDiamChanged(Kestrum* sender, double value);
    void slotbulbDiamChanged(Kestrum* sender, double value);
    void slotalphaDChanged(Kestrum* sender, double value);
    void slotangleDegChanged(Kestrum* sender, double value);
    void slotfreelengthChanged(Kestrum* sender, double value);
    void slotbulblengthChanged(Kestrum* sender, double value);

private:
    void registerProperties();
    void setDefaults();
    void connectSlots();

    iLinkUid<pAnchorMaterialGroup> _materialUid;
    iLinkUid<pAnchorCriterionGroup> _criterionUid;
};
