#pragma once
// A coloured map of safety factors over the grid of slip-circle centres: the textured map and
// the grid lines, built in grid-local coordinates under a transform group placed at the first
// centre.

#include "family/diagrams/mBaseDiagram.h"
#include "family/diagrams/mDiagramData.h"

#include <vector>

class WYLLO_EXPORT mSafetyFactorsDiagram : public mBaseDiagram {
    WYLLO_DIAGRAM_CLASS(mSafetyFactorsDiagram, mBaseDiagram)

public:
    mSafetyFactorsDiagram();
    mSafetyFactorsDiagram(const mSafetyFactorsDiagram& source,
                          const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);
    mSafetyFactorsDiagram(mSafetyFactorsDiagram&& source);

    mcentergriddata& getCenterGrid() { return centerGrid; }
    // One safety factor per centre, in the order of the centres.
    std::vector<double>& getValues() { return values; }

protected:
    ~mSafetyFactorsDiagram() override;

    // All children removed; then, when the grid has at least one step each way, as many
    // centres and values as it has nodes and a colour range is set, one transform group at the
    // first centre holding the map and the grey grid lines (drawn without depth test). Otherwise
    // the node stays without children.
    void rebuildGeometry() override;

    mcentergriddata centerGrid;
    std::vector<double> values;
};
