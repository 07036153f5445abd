#pragma once
// The base of every retaining structure of the family (the product's wall derives from it): a
// geometric object with the excavation level, in metres, measured from the head of the
// structure: 0 at the head, negative below it.
//
// checkDepth() examines the level: a finite level at or below the head is accepted as it is
// (true); any other level (above the head, not a number, infinite) is set to 0 and the answer
// is false. Right after a correction the next call answers true.
//
// The record (class version 1): the excavation level as a double.

#include "framework/scene/document/iGeometricGroup.h"
#include "platform/ferrow/mFerrowClass.h"

#include "ferrow_export.h"

class FERROW_EXPORT mRetainingStructureGroup : public iGeometricGroup {
    FERROW_CLASS(mRetainingStructureGroup, iGeometricGroup, 1)

public:
    // Excavation level 0 (at the head).
    mRetainingStructureGroup();
    mRetainingStructureGroup(const mRetainingStructureGroup& source,
                             const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    double getExcavationLevel() const { return _excavationLevel; }
    void setExcavationLevel(double level) { _excavationLevel = level; }

    // True when the level is acceptable as it stands; otherwise it is reset to 0 and the
    // answer is false.
    virtual bool checkDepth();

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mRetainingStructureGroup() override;

private:
    double _excavationLevel = 0.0;
};
