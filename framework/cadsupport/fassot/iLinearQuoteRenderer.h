#pragma once
// Draws a linear dimension (iLinearQuote) in its own frame (start point at the origin, end point
// at (L, 0, 0)): dashed extension lines, the dimension line at the offset with two filled
// arrowheads, and the measured length as text. The same drawing as entities: three lines and a
// text (the arrowheads are not exported).
#include "framework/scene/entities/iGeometryRenderer.h"

#include "fassot_export.h"

#include <string>

class iLinearQuote;

class FASSOT_EXPORT iLinearQuoteRenderer : public iGeometryRenderer {
    KORRIN_CLASS(iLinearQuoteRenderer, iGeometryRenderer, 1)

public:
    iLinearQuoteRenderer();
    iLinearQuoteRenderer(const iLinearQuoteRenderer& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // One group: extension line at 0, extension line at L, the dimension line, and the text of L
    // (bottom-centre) placed by its matrix; all in the object's colour. False and nothing when the
    // target is not a linear dimension.
    bool getGeometricEntities(std::vector<iEntityGroup>& groups) override;

    // The measured length (computed in float) and its text (general format, six digits).
    static double measuredLength(const iLinearQuote& quote);
    static std::string lengthText(double length);
    // The height where the extension lines end: offset + s * overshoot, s = -1 for offset <= 0.
    static double extensionEnd(double offset, double overshoot);

protected:
    ~iLinearQuoteRenderer() override;

    // One new geode: the text, the dashed extension lines, the dimension line and arrowheads.
    void rebuildGeometry(iGeometricGroup* object) override;
};
