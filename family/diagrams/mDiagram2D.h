#pragma once
// A band diagram of values along a line of stations (the bending moment along the stem): one
// offset per station in its own direction, joined into a band with its outline and sample
// lines (mDiagramsUtils::build2dDiagram).

#include "family/diagrams/mBaseDiagram.h"
#include "family/diagrams/mDiagramData.h"

#include <vector>

class WYLLO_EXPORT mDiagram2D : public mBaseDiagram {
    WYLLO_DIAGRAM_CLASS(mDiagram2D, mBaseDiagram)

public:
    mDiagram2D();
    mDiagram2D(const mDiagram2D& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);
    mDiagram2D(mDiagram2D&& source);

    std::vector<mDiagramValue>& getValues() { return values; }

protected:
    ~mDiagram2D() override;

    // All children replaced by the band of the stations (one empty group for fewer than two).
    void rebuildGeometry() override;

    std::vector<mDiagramValue> values;
};

// A second kind of band diagram (the stem's actions), with the same data and geometry.
class WYLLO_EXPORT mSollDiagram : public mDiagram2D {
    WYLLO_DIAGRAM_CLASS(mSollDiagram, mDiagram2D)

public:
    mSollDiagram();
    mSollDiagram(const mSollDiagram& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);
    mSollDiagram(mSollDiagram&& source);

protected:
    ~mSollDiagram() override;
};
