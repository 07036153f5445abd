#pragma once
// A surface diagram of values over a rectangular grid: the base plane, the surface at scale ·
// value above each node and the four sides (mDiagramsUtils::build3dDiagram).

#include "family/diagrams/mBaseDiagram.h"

#include <vector>

class WYLLO_EXPORT m3DGraphicDiagram : public mBaseDiagram {
    WYLLO_DIAGRAM_CLASS(m3DGraphicDiagram, mBaseDiagram)

public:
    m3DGraphicDiagram();
    m3DGraphicDiagram(const m3DGraphicDiagram& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);
    m3DGraphicDiagram(m3DGraphicDiagram&& source);

    // The grid abscissae along x and along y.
    std::vector<double>& getXSteps() { return xSteps; }
    std::vector<double>& getYSteps() { return ySteps; }
    // One value per grid node, x index major: node (xSteps[i], ySteps[k]) has values[i · n_y + k].
    std::vector<double>& getValues() { return values; }

protected:
    ~m3DGraphicDiagram() override;

    // All children replaced by the surface (one empty group for an empty step list or a value
    // count other than the number of nodes).
    void rebuildGeometry() override;

    std::vector<double> xSteps;
    std::vector<double> ySteps;
    std::vector<double> values;
};

// A second kind of surface diagram, with the same data and geometry.
class WYLLO_EXPORT m3DSollDiagram : public m3DGraphicDiagram {
    WYLLO_DIAGRAM_CLASS(m3DSollDiagram, m3DGraphicDiagram)

public:
    m3DSollDiagram();
    m3DSollDiagram(const m3DSollDiagram& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);
    m3DSollDiagram(m3DSollDiagram&& source);

protected:
    ~m3DSollDiagram() override;
};
