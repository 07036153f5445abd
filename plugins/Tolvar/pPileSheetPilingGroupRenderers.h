#pragma once
// The two renderers of the wall of piles, in the wall's own frame (head at the origin, piles
// down -y, the row along -z).
//
// pPileSheetPilingGroup2DRenderer (section views): the band of the piles (the wall's boundary)
// filled with the wall's colour, the capping beam (baseTrave wide, centred across the head,
// altezzaTrave down from it) filled likewise, both without depth test, and the boundary again
// as a dark grey outline drawn over the fill. A wall with an empty boundary draws nothing.
//
// pPileSheetPilingGroup3DRenderer (3D view): numpiles piles with their centres at z = -d/2,
// -3d/2, ... (d = pilesdistance), each the section's outline extruded over pileslength (a line
// when the wall has no section or the section no outline), all sharing one node, and the
// capping beam's outline extruded from z = 0 to z = -numpiles × d.
//
// Both take the wall's shared colour array, so a new colour shows without a rebuild; every
// node they show is made by the last rebuild.

#include "plugins/Tolvar/pTolvarClass.h"

#include "family/ui/m2DBaseRenderer.h"
#include "family/ui/m3DBaseRenderer.h"

#include <osg/Array>
#include <osg/Group>

class pPileSheetPilingGroup;

class pPileSheetPilingGroup2DRenderer : public m2DBaseRenderer {
    TOLVAR_CLASS(pPileSheetPilingGroup2DRenderer, m2DBaseRenderer, 1)

public:
    pPileSheetPilingGroup2DRenderer();
    pPileSheetPilingGroup2DRenderer(const pPileSheetPilingGroup2DRenderer& source,
                                    const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // The 2D drawing of the wall: a group of the band, the beam and the outline; null when the
    // wall's boundary is empty.
    static osg::Group* getGeometry(pPileSheetPilingGroup* wall);

protected:
    ~pPileSheetPilingGroup2DRenderer() override;
    void rebuildGeometry(iGeometricGroup* object) override;
};

class pPileSheetPilingGroup3DRenderer : public m3DBaseRenderer {
    TOLVAR_CLASS(pPileSheetPilingGroup3DRenderer, m3DBaseRenderer, 1)

public:
    pPileSheetPilingGroup3DRenderer();
    pPileSheetPilingGroup3DRenderer(const pPileSheetPilingGroup3DRenderer& source,
                                    const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~pPileSheetPilingGroup3DRenderer() override;
    void rebuildGeometry(iGeometricGroup* object) override;
};

namespace tolvar {

// The solid of a closed outline of 2D points extruded along z from 0 to `length`: both caps
// and one quad per pair of consecutive points (an outline closes the solid when its last point
// repeats the first); an empty geode for an empty outline. Coloured by `colour`, bound overall.
osg::Geode* extrudedSolid(const osg::Vec2dArray& outline, double length, osg::Vec4Array* colour);

} // namespace tolvar
