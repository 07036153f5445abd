#pragma once
// The six load-creation tools. Each is a pick tool (over the family base mCreaCaricoIA, through
// the shared preview body mCreaCaricoPreviewIA) that
// builds a preview load on the one selected target as soon as there is exactly one, passes
// every change of its properties on to that preview at once, and on "Ok" adds the preview under
// its target in the geometrics layer as one undo step named by the tool's class alias.
//
// The preview hangs under a transform node of the tool's preview group that carries the
// target's world matrix, so it sits in the target's frame as it will once committed. Every
// selection change throws the previous preview away and builds a new one from the tool's
// values. Values the load corrects itself (the position of an applied load, the start and the
// extension of a strip) come back into the tool from what the load stores; the tool passes them
// on again and the load, already holding them, stops.
//
// Targets: the wall (mRetainingStructureGroup) and the embankment profile (mStratoPerPuntiGroup)
// for the linear and the point load, only the profile for the strip and the uniform load, only
// the wall for the couples; each with every registered class derived from it. A class the
// registry does not know adds nothing; a tool left without target classes never builds a
// preview and its rebuildPreview emits nothing.
//
// The tools keep nothing in project files. GUI thread only.

#include "family/model/mLoadConstraintBaseGroup.h"
#include "family/ui/mCreaCaricoIA.h"

#include <osg/Vec2d>
#include <osg/ref_ptr>

#include <initializer_list>

class iInStream;
class iOutStream;
class mCaricoApplicatoGroup;
class mCaricoGroup;
class mCaricoNastriformeGroup;
class mCaricoUniformeGroup;
class mGeometricVolumeGroup;

// The body every load tool shares: the preview load on the one selected target, rebuilt on every
// selection change, and on "Ok" added under its target as one undo step (after which the tool
// lets the committed load go). A C++ step only: the class registry names mCreaCaricoIA as the
// parent of the tools, so their class records and the files that name them stay as they are.
class mCreaCaricoPreviewIA : public mCreaCaricoIA {
public:
    mCreaCaricoPreviewIA();
    ~mCreaCaricoPreviewIA() override;

    // After every rebuild of the preview, with or without a new load.
    sigslot::signal0<> previewChanged;

    void start() override;
    bool canAccept() override;
    void close() override;

    // Throws the preview away and builds a new one for the one selected target, if any.
    void rebuildPreview();

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    void init() override;

    // A new load of the tool's kind, hung in the preview group, initialised from the tool's values
    // and bound to the target and to the tool's properties; null here.
    virtual osg::ref_ptr<mCaricoGroup> makePreview(mGeometricVolumeGroup* target);
    // Cuts the connections between the tool and a discarded preview; here the load condition.
    virtual void unbindPreview(mCaricoGroup* load);

    // The current preview load, or null.
    mCaricoGroup* previewLoad() const { return m_carico.get(); }

    // The two steps (the pick's prompt, then the closing message) and the target classes: each
    // of `targets` with every registered class derived from it.
    void setUpSteps(const QString& prompt, const QString& done, std::initializer_list<const char*> targets);

    // Hangs `load` in a new holder of the preview group that carries the target's world matrix.
    void hangPreview(mGeometricVolumeGroup* target, mCaricoGroup* load);

private:
    void releasePreview();

    osg::ref_ptr<mCaricoGroup> m_carico;
};

// The base of the tools whose load sits at one position along a reference axis of its target:
// "pos" (metres), "asseriferimento" (0 X, 1 Y) and "femtarget" (an index into the target's FEM
// element sets). It creates nothing itself.
class mCreaCaricoApplicatoIA : public mCreaCaricoPreviewIA {
    KESTRUM_DECLARE(mCreaCaricoApplicatoIA, mCreaCaricoIA, 1)

public:
    using mAsseRiferimento = mLoadConstraintBaseGroup::mAsseRiferimento;

    KESTRUM_PROPERTY(double, pos)
    KESTRUM_PROPERTY(mAsseRiferimento, asseriferimento)
    KESTRUM_PROPERTY(int, femtarget)

public:
    mCreaCaricoApplicatoIA();
    ~mCreaCaricoApplicatoIA() override;

    // The current preview load, or null.
    mCaricoGroup* getCarico() const { return previewLoad(); }

    // The tool's position reaches the preview load.
    void slotposChanged(Kestrum* sender, double pos);
    // The preview load's position (as the load stores it) comes back into the tool.
    void slotloadposChanged(Kestrum* sender, double pos);

    // The connections every applied preview shares: the load condition, the axis and
    // "femtarget" from the tool, the position back to the tool.
    void bindApplied(mCaricoApplicatoGroup* load);

protected:
    void unbindPreview(mCaricoGroup* load) override;
};

// The two tools of a force (Fx, Fy) at one position: "forza", (0, 1000) for a new tool. Their
// texts and targets are the same. A C++ step only, as mCreaCaricoPreviewIA is.
class mCreaForzaIA : public mCreaCaricoApplicatoIA {
public:
    KESTRUM_PROPERTY(osg::Vec2d, forza)

protected:
    // `registerForza` registers "forza" on the leaf class, before the tool's first value.
    explicit mCreaForzaIA(void (*registerForza)());
    ~mCreaForzaIA() override;
    // A preview `Load` from the tool's values; afterwards "forza" follows the tool's.
    template <class Load> osg::ref_ptr<mCaricoGroup> makeForceLoad(mGeometricVolumeGroup* target);
    void unbindPreview(mCaricoGroup* load) override;
};

// The two tools of a couple: "coppia" (1000 for a new tool), starting on the Y axis, as the
// couples themselves do (on a vertical wall the X axis reaches only the head). A C++ step only.
class mCreaCoppiaIA : public mCreaCaricoApplicatoIA {
public:
    KESTRUM_PROPERTY(double, coppia)

protected:
    // `registerCoppia` registers "coppia" on the leaf class, before the tool's first value.
    explicit mCreaCoppiaIA(void (*registerCoppia)());
    ~mCreaCoppiaIA() override;
    // A preview `Couple` from the tool's values; afterwards "coppia" follows the tool's.
    template <class Couple> osg::ref_ptr<mCaricoGroup> makeCouple(mGeometricVolumeGroup* target);
    void unbindPreview(mCaricoGroup* load) override;
};

// A linear load (mCaricoLineareGroup): "forza" in kg/m.
class mCreaCaricoLineareIA : public mCreaForzaIA {
    KESTRUM_DECLARE(mCreaCaricoLineareIA, mCreaCaricoApplicatoIA, 1)

public:
    mCreaCaricoLineareIA();
    ~mCreaCaricoLineareIA() override;

protected:
    osg::ref_ptr<mCaricoGroup> makePreview(mGeometricVolumeGroup* target) override;
};

// A point load (mCaricoPuntiformeGroup): "forza" in kg.
class mCreaCaricoPuntiformeIA : public mCreaForzaIA {
    KESTRUM_DECLARE(mCreaCaricoPuntiformeIA, mCreaCaricoApplicatoIA, 1)

public:
    mCreaCaricoPuntiformeIA();
    ~mCreaCaricoPuntiformeIA() override;

protected:
    osg::ref_ptr<mCaricoGroup> makePreview(mGeometricVolumeGroup* target) override;
};

// A concentrated couple (mCoppiaConcentrataGroup).
class mCreaCoppiaConcentrataIA : public mCreaCoppiaIA {
    KESTRUM_DECLARE(mCreaCoppiaConcentrataIA, mCreaCaricoApplicatoIA, 1)

public:
    mCreaCoppiaConcentrataIA();
    ~mCreaCoppiaConcentrataIA() override;

protected:
    osg::ref_ptr<mCaricoGroup> makePreview(mGeometricVolumeGroup* target) override;
};

// A distributed couple (mCoppiaDistribuitaGroup).
class mCreaCoppiaDistribuitaIA : public mCreaCoppiaIA {
    KESTRUM_DECLARE(mCreaCoppiaDistribuitaIA, mCreaCaricoApplicatoIA, 1)

public:
    mCreaCoppiaDistribuitaIA();
    ~mCreaCoppiaDistribuitaIA() override;

protected:
    osg::ref_ptr<mCaricoGroup> makePreview(mGeometricVolumeGroup* target) override;
};

// A strip load on the embankment profile: "qiniziale", "qfinale" (kg/m^2), the start "x" and
// the extension "b" (metres); 1000, 1000, 0 and 5 for a new tool.
class mCreaCaricoNastriformeIA : public mCreaCaricoPreviewIA {
    KESTRUM_DECLARE(mCreaCaricoNastriformeIA, mCreaCaricoIA, 1)
    KESTRUM_PROPERTY(double, qiniziale)
    KESTRUM_PROPERTY(double, qfinale)
    KESTRUM_PROPERTY(double, x)
    KESTRUM_PROPERTY(double, b)

public:
    mCreaCaricoNastriformeIA();
    ~mCreaCaricoNastriformeIA() override;

    mCaricoNastriformeGroup* getCarico() const;

    // The start and the extension the preview load stores come back into the tool.
    void slotloadxChanged(Kestrum* sender, double x);
    void slotloadbChanged(Kestrum* sender, double b);

protected:
    osg::ref_ptr<mCaricoGroup> makePreview(mGeometricVolumeGroup* target) override;
    void unbindPreview(mCaricoGroup* load) override;
};

// A uniform load over the whole embankment profile: "q" (kg/m^2), 1000 for a new tool.
class mCreaCaricoUniformeIA : public mCreaCaricoPreviewIA {
    KESTRUM_DECLARE(mCreaCaricoUniformeIA, mCreaCaricoIA, 1)
    KESTRUM_PROPERTY(double, q)

public:
    mCreaCaricoUniformeIA();
    ~mCreaCaricoUniformeIA() override;

    mCaricoUniformeGroup* getCarico() const;

protected:
    osg::ref_ptr<mCaricoGroup> makePreview(mGeometricVolumeGroup* target) override;
    void unbindPreview(mCaricoGroup* load) override;
};
