#pragma once
// The tools through which the engineer adds soil input to the model. None of them takes points
// from a view: each holds a few registry properties, which its option panel edits, creates its
// object as soon as the model allows it, keeps that object following its properties while it
// runs, and leaves it in the document when it is accepted ("Ok"). Cancelling ("Annulla", or
// another tool pushed in its place) removes the object again.
//
//   mCreateGroundwaterIA  the groundwater (mGroundwaterGroup), a child of the first uphill
//                         stratigraphy, at the first event over a view (start); "quota".
//   mCreateStratMonteIA   the uphill stratigraphy, bound to the one wall and placed at the wall's
//                         top, when the tool is pushed (init); "strat", its layer records.
//   mCreateStratValleIA   the downhill stratigraphy, bound to the one wall, at the first event
//                         over a view (start); "quota", "angolo" and "terreno" (the first soil
//                         of "mTerreniLayer" when the tool is made).
//   mCreateStratoIA       carries "currstrato", "aggiungiprima", "nstrati" and "angolo" and
//                         changes nothing in the document.
//
// A tool creates at most one object per run, and only while the model holds none of that kind
// (and, for the stratigraphies, exactly one wall; for the groundwater, an uphill stratigraphy).
// Otherwise it creates nothing, stores no undo step and canAccept() stays false.
//
// The undo step stored at creation (named by the tool's class alias) is withdrawn on cancel only
// while it is still the newest step of the history: a step stored meanwhile (an edit of the new
// object in the property grid) stays, and only the object is removed.
//
// The properties follow the registry's setter protocol: an equal value is dropped unless the
// descriptor is force-set; otherwise <name>Changing, the store, <name>Changed and the registry's
// notifications. Registered as their class names (parent "iInteractor", version 1); nothing in
// project files. GUI thread only.

#include "plugins/Lorvin/mStratigrafiaMonteGroup.h"

#include "framework/scene/interaction/iInteractor.h"
#include "family/model/mStratoTerrenoGroup.h"

#include <osg/observer_ptr>
#include <osg/ref_ptr>

#include <cstddef>

class iGeometricsLayer;
class iInStream;
class iOutStream;
class mGroundwaterGroup;
class mStratigrafiaValleGroup;
class mStratoBaseGroup;
class mTerrenoGroup;


namespace lorvin {

// The undo step a tool stored, remembered so that it is withdrawn only while it is the newest.
class CreationStep {
public:
    // Call before and after storing the step.
    void before();
    void after();
    // Once: removes the step when it is still the newest one of the history.
    void withdraw();
    // Takes the created object (when there is one) out of the layer and withdraws the step.
    void undoCreation(iGeometricsLayer* layer, osg::Node* created);

private:
    const void* _before = nullptr;
    const void* _stored = nullptr;
    std::size_t _count = 0;
};

} // namespace lorvin

class mCreateGroundwaterIA : public iInteractor {
    KESTRUM_DECLARE(mCreateGroundwaterIA, iInteractor, 1)
    KESTRUM_PROPERTY(double, quota)

public:
    mCreateGroundwaterIA();
    ~mCreateGroundwaterIA() override;

    void start() override;
    void cancel() override;
    bool canAccept() override;

    // The groundwater this tool created; null before.
    mGroundwaterGroup* getCreated() const;

    void read(iInStream& in, int version);
    void write(iOutStream& out);

private:
    osg::ref_ptr<mGroundwaterGroup> _created;
    lorvin::CreationStep _step;
};

class mCreateStratMonteIA : public iInteractor {
    KESTRUM_DECLARE(mCreateStratMonteIA, iInteractor, 1)
    KESTRUM_PROPERTY(mStratigraphy, strat)

public:
    mCreateStratMonteIA();
    ~mCreateStratMonteIA() override;

    void cancel() override;
    bool canAccept() override;

    mStratigrafiaMonteGroup* getCreated() const { return _created.get(); }

    // The tool's new records, given to the stratigraphy it created.
    void slotstratChanged(Kestrum* sender, mStratigraphy records);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    void init() override;

private:
    osg::ref_ptr<mStratigrafiaMonteGroup> _created;
    lorvin::CreationStep _step;
};

class mCreateStratValleIA : public iInteractor {
    KESTRUM_DECLARE(mCreateStratValleIA, iInteractor, 1)
    KESTRUM_PROPERTY(double, quota)
    KESTRUM_PROPERTY(double, angolo)
    KESTRUM_PROPERTY(mTerrenoObserver, terreno)

public:
    mCreateStratValleIA();
    ~mCreateStratValleIA() override;

    void start() override;
    void cancel() override;
    bool canAccept() override;

    mStratigrafiaValleGroup* getCreated() const;

    // The first soil of the layer "mTerreniLayer"; none without the layer or a soil in it.
    static mTerrenoObserver firstSoil();

    void read(iInStream& in, int version);
    void write(iOutStream& out);

private:
    osg::ref_ptr<mStratigrafiaValleGroup> _created;
    lorvin::CreationStep _step;
};

class mCreateStratoIA : public iInteractor {
    KESTRUM_DECLARE(mCreateStratoIA, iInteractor, 1)
    KESTRUM_PROPERTY(mStratoObserver, currstrato)
    KESTRUM_PROPERTY(bool, aggiungiprima)
    KESTRUM_PROPERTY(int, nstrati)
    KESTRUM_PROPERTY(double, angolo)

public:
    mCreateStratoIA();
    ~mCreateStratoIA() override;

    void read(iInStream& in, int version);
    void write(iOutStream& out);
};
