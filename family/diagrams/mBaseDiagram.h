#pragma once
// The base of the diagram nodes: a geometric document object that carries the data of one
// diagram and, when its geometry is rebuilt (forceGeometryUpdate, updateGeometry), replaces its
// children with the geometry that mDiagramsUtils builds from that data. The base holds what
// every diagram has: the scale from a value to a length, the shared colour range, the value
// bounds kept for the owner (a legend; the builders do not read them), the symbol and the unit.
//
// The plain setters only store: they rebuild nothing and send no change signal. A copy copies
// the data and shares the colour range.

#include "wyllo_export.h"

#include "family/diagrams/mDiagramClass.h"
#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/entities/iColorRange.h"

#include <osg/ref_ptr>

#include <string>

class WYLLO_EXPORT mBaseDiagram : public iGeometricGroup {
    WYLLO_DIAGRAM_CLASS(mBaseDiagram, iGeometricGroup)

public:
    mBaseDiagram();
    mBaseDiagram(const mBaseDiagram& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);
    mBaseDiagram(mBaseDiagram&& source);

    double getScale() const { return scale; }
    void setScale(double value) { scale = value; }
    double getMaxVal() const { return maxVal; }
    void setMaxVal(double value) { maxVal = value; }
    double getMinVal() const { return minVal; }
    void setMinVal(double value) { minVal = value; }
    std::string getSymbol() const { return symbol; }
    void setSymbol(const std::string& value) { symbol = value; }
    std::string getUnitMeasurement() const { return unitMeasurement; }
    void setUnitMeasurement(const std::string& value) { unitMeasurement = value; }

    // The colour range, null when none is set.
    iColorRange* getColorRange() const { return colorRange.get(); }
    // Holds the new range (one reference, none more when it is the range already held), lets the
    // old one go and marks the drawables dirty in every case.
    void setColorRange(iColorRange* range);

    // The symbol, one blank and the unit ("M kN·m"); the blank stays when either is empty.
    std::string buildLabel() const;

protected:
    ~mBaseDiagram() override;

    // Nothing in the base: its subclasses build.
    void rebuildGeometry() override;

    double scale = 1.0;
    osg::ref_ptr<iColorRange> colorRange;
    double maxVal = 0.0;
    double minVal = 0.0;
    std::string symbol;
    std::string unitMeasurement;
};
