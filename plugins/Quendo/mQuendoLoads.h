#pragma once
// The six load classes of the loads plug-in, thin leaves over the family's load bases. Each
// user value is a registry property (category "Geometry") whose change slot mirrors it into the
// base's stored data and redraws the load. The leaves write nothing of their own: the record of
// a load is what its bases write, and the read sets the properties from the base data just read.
//
// Strip load clamps (each done in one step, so that every chain of nested changes ends):
// - "x" becomes updatePosition(X, max(v, 0));
// - "b" becomes min(max(v, 0), max(0, computeMaxPosition() - start)) while the load has a live
//   target; without one (a load just read, before its links are resolved) only max(v, 0), so
//   that reading a project does not wipe its extensions;
// - a change of the target's geometry applies both.
// NaN counts as negative.

#include "plugins/Quendo/mQuendoClass.h"
#include "family/model/mCaricoLineareBaseGroup.h"
#include "family/model/mCaricoNastriformeBaseGroup.h"
#include "family/model/mCoppiaBaseGroup.h"

#include <osg/Vec2d>

class iInStream;
class iOutStream;

// A linear load (force per metre of wall); colour (1, 1, 1, 0.1).
class mCaricoLineareGroup : public mCaricoLineareBaseGroup {
    QUENDO_CLASS(mCaricoLineareGroup, mCaricoLineareBaseGroup, 1)
    KESTRUM_PROPERTY(osg::Vec2d, forza)

public:
    mCaricoLineareGroup();
    mCaricoLineareGroup(const mCaricoLineareGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    void slotforzaChanged(Kestrum* sender, osg::Vec2d value);
    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mCaricoLineareGroup() override;
};

// A point load (force); the base's colour stays.
class mCaricoPuntiformeGroup : public mCaricoLineareBaseGroup {
    QUENDO_CLASS(mCaricoPuntiformeGroup, mCaricoLineareBaseGroup, 1)
    KESTRUM_PROPERTY(osg::Vec2d, forza)

public:
    mCaricoPuntiformeGroup();
    mCaricoPuntiformeGroup(const mCaricoPuntiformeGroup& source,
                           const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    void slotforzaChanged(Kestrum* sender, osg::Vec2d value);
    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mCaricoPuntiformeGroup() override;
};

// A strip load: "qiniziale", "qfinale" (vertical components of the base's vectors), "x" (start
// position) and "b" (extension); defaults 1000, 1000, 0, 5; colour (1, 1, 1, 0.1).
class mCaricoNastriformeGroup : public mCaricoNastriformeBaseGroup {
    QUENDO_CLASS(mCaricoNastriformeGroup, mCaricoNastriformeBaseGroup, 1)
    KESTRUM_PROPERTY(double, qiniziale)
    KESTRUM_PROPERTY(double, qfinale)
    KESTRUM_PROPERTY(double, x)
    KESTRUM_PROPERTY(double, b)

public:
    mCaricoNastriformeGroup();
    mCaricoNastriformeGroup(const mCaricoNastriformeGroup& source,
                            const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    void slotqinizialeChanged(Kestrum* sender, double value);
    void slotqfinaleChanged(Kestrum* sender, double value);
    void slotxChanged(Kestrum* sender, double value);
    void slotbChanged(Kestrum* sender, double value);
    // Both clamps, then a redraw. The argument is not used.
    void slottargetGeometryChanged(iGeometricGroup* target) override;

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mCaricoNastriformeGroup() override;

private:
    void registerProperties();
    void connectSlots();
    // The extension "b" may have for a start at the base's start position.
    double clampedExtension(double value);
};

// A uniform load: "q" (both vertical components); it always covers its whole target.
class mCaricoUniformeGroup : public mCaricoNastriformeBaseGroup {
    QUENDO_CLASS(mCaricoUniformeGroup, mCaricoNastriformeBaseGroup, 1)
    KESTRUM_PROPERTY(double, q)

public:
    mCaricoUniformeGroup();
    mCaricoUniformeGroup(const mCaricoUniformeGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    void slotqChanged(Kestrum* sender, double value);
    // Start := updatePosition(X, 0), extension := the room left up to the maximum position.
    void slottargetGeometryChanged(iGeometricGroup* target) override;

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mCaricoUniformeGroup() override;
};

// A concentrated couple: "coppia"; reference axis Y for a new one; colour (1, 1, 1, 0.1).
class mCoppiaConcentrataGroup : public mCoppiaBaseGroup {
    QUENDO_CLASS(mCoppiaConcentrataGroup, mCoppiaBaseGroup, 1)
    KESTRUM_PROPERTY(double, coppia)

public:
    mCoppiaConcentrataGroup();
    mCoppiaConcentrataGroup(const mCoppiaConcentrataGroup& source,
                            const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    void slotcoppiaChanged(Kestrum* sender, double value);
    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mCoppiaConcentrataGroup() override;
};

// A distributed couple: as the concentrated one, per metre of wall.
class mCoppiaDistribuitaGroup : public mCoppiaBaseGroup {
    QUENDO_CLASS(mCoppiaDistribuitaGroup, mCoppiaBaseGroup, 1)
    KESTRUM_PROPERTY(double, coppia)

public:
    mCoppiaDistribuitaGroup();
    mCoppiaDistribuitaGroup(const mCoppiaDistribuitaGroup& source,
                            const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    void slotcoppiaChanged(Kestrum* sender, double value);
    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mCoppiaDistribuitaGroup() override;
};
