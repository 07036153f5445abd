#pragma once
// The six load-creation tools. Each is a pick tool (over the family base mCreaCaricoIA) that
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

// The base of the tools whose load sits at one position along a reference axis of its target:
// "pos" (metres), "asseriferimento" (0 X, 1 Y) and "femtarget" (an index into the target's FEM
// element sets). It creates nothing itself.
class mCreaCaricoApplicatoIA : public mCreaCaricoIA {
    KESTRUM_DECLARE(mCreaCaricoApplicatoIA, mCreaCaricoIA, 1)

public:
    using mAsseRiferimento = mLoadConstraintBaseGroup::mAsseRiferimento;

    KESTRUM_PROPERTY(double, pos)
    KESTRUM_PROPERTY(mAsseRiferimento, asseriferimento)
    KESTRUM_PROPERTY(int, femtarget)

public:
    mCreaCaricoApplicatoIA();
    ~mCreaCaricoApplicatoIA() override;

    // After every rebuild of the preview, with or without a new load.
    sigslot::signal0<> previewChanged;

    void start() override;
    bool canAccept() override;
    void close() override;

    // The current preview load, or null.
    mCaricoGroup* getCarico() const;

    // The tool's position reaches the preview load.
    void slotposChanged(Kestrum* sender, double pos);
    // The preview load's position (as the load stores it) comes back into the tool.
    void slotloadposChanged(Kestrum* sender, double pos);

    // Throws the preview away and builds a new one for the one selected target, if any.
    void rebuildPreview();

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    void init() override;

    // A new load of the tool's kind, initialised from the tool's values and bound to the target
    // and to the tool's properties; null here.
    virtual mCaricoApplicatoGroup* makePreview(mGeometricVolumeGroup* target);

    // The two steps (the pick's prompt, then the closing message) and the target classes: each
    // of `targets` with every registered class derived from it.
    void setUpSteps(const QString& prompt, const QString& done, std::initializer_list<const char*> targets);

public:
    // The connections every applied preview shares: the load condition, the axis and
    // "femtarget" from the tool, the position back to the tool.
    void bindApplied(mCaricoApplicatoGroup* load);

private:
    void releasePreview();

    osg::ref_ptr<mCaricoApplicatoGroup> m_carico;
};

// A linear load (mCaricoLineareGroup): "forza" (Fx, Fy) in kg/m, (0, 1000) for a new tool.
class mCreaCaricoLineareIA : public mCreaCaricoApplicatoIA {
    KESTRUM_DECLARE(mCreaCaricoLineareIA, mCreaCaricoApplicatoIA, 1)
    KESTRUM_PROPERTY(osg::Vec2d, forza)

public:
    mCreaCaricoLineareIA();
    ~mCreaCaricoLineareIA() override;

protected:
    mCaricoApplicatoGroup* makePreview(mGeometricVolumeGroup* target) override;
};

// A point load (mCaricoPuntiformeGroup): "forza" (Fx, Fy) in kg, (0, 1000) for a new tool.
class mCreaCaricoPuntiformeIA : public mCreaCaricoApplicatoIA {
    KESTRUM_DECLARE(mCreaCaricoPuntiformeIA, mCreaCaricoApplicatoIA, 1)
    KESTRUM_PROPERTY(osg::Vec2d, forza)

public:
    mCreaCaricoPuntiformeIA();
    ~mCreaCaricoPuntiformeIA() override;

protected:
    mCaricoApplicatoGroup* makePreview(mGeometricVolumeGroup* target) override;
};

// The couples keep "coppia" (1000 for a new tool) and start on the Y axis, as the couples
// themselves do: on a vertical wall the X axis reaches only the head.
class mCreaCoppiaConcentrataIA : public mCreaCaricoApplicatoIA {
    KESTRUM_DECLARE(mCreaCoppiaConcentrataIA, mCreaCaricoApplicatoIA, 1)
    KESTRUM_PROPERTY(double, coppia)

public:
    mCreaCoppiaConcentrataIA();
    ~mCreaCoppiaConcentrataIA() override;

protected:
    mCaricoApplicatoGroup* makePreview(mGeometricVolumeGroup* target) override;
};

class mCreaCoppiaDistribuitaIA : public mCreaCaricoApplicatoIA {
    KESTRUM_DECLARE(mCreaCoppiaDistribuitaIA, mCreaCaricoApplicatoIA, 1)
    KESTRUM_PROPERTY(double, coppia)

public:
    mCreaCoppiaDistribuitaIA();
    ~mCreaCoppiaDistribuitaIA() override;

protected:
    mCaricoApplicatoGroup* makePreview(mGeometricVolumeGroup* target) override;
};

// A strip load on the embankment profile: "qiniziale", "qfinale" (kg/m^2), the start "x" and
// the extension "b" (metres); 1000, 1000, 0 and 5 for a new tool.
class mCreaCaricoNastriformeIA : public mCreaCaricoIA {
    KESTRUM_DECLARE(mCreaCaricoNastriformeIA, mCreaCaricoIA, 1)
    KESTRUM_PROPERTY(double, qiniziale)
    KESTRUM_PROPERTY(double, qfinale)
    KESTRUM_PROPERTY(double, x)
    KESTRUM_PROPERTY(double, b)

public:
    mCreaCaricoNastriformeIA();
    ~mCreaCaricoNastriformeIA() override;

    void start() override;
    bool canAccept() override;
    void close() override;

    mCaricoNastriformeGroup* getCarico() const { return m_carico.get(); }

    // The start and the extension the preview load stores come back into the tool.
    void slotloadxChanged(Kestrum* sender, double x);
    void slotloadbChanged(Kestrum* sender, double b);

    void rebuildPreview();

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    void init() override;

private:
    void releasePreview();

    osg::ref_ptr<mCaricoNastriformeGroup> m_carico;
};

// A uniform load over the whole embankment profile: "q" (kg/m^2), 1000 for a new tool.
class mCreaCaricoUniformeIA : public mCreaCaricoIA {
    KESTRUM_DECLARE(mCreaCaricoUniformeIA, mCreaCaricoIA, 1)
    KESTRUM_PROPERTY(double, q)

public:
    mCreaCaricoUniformeIA();
    ~mCreaCaricoUniformeIA() override;

    void start() override;
    bool canAccept() override;
    void close() override;

    mCaricoUniformeGroup* getCarico() const { return m_carico.get(); }

    void rebuildPreview();

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    void init() override;

private:
    void releasePreview();

    osg::ref_ptr<mCaricoUniformeGroup> m_carico;
};
