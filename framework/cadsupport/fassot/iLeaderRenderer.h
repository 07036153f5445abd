#pragma once
// Draws a leader (iLeader) in its own frame, whose origin is the anchor: an arrow from the elbow
// to the anchor, a horizontal landing line from the elbow and the node's position as label at
// the landing end. The same drawing as entities: two lines and a text.
#include "framework/scene/entities/iGeometryRenderer.h"

#include "fassot_export.h"

#include <string>

class iLeader;

class FASSOT_EXPORT iLeaderRenderer : public iGeometryRenderer {
    KORRIN_CLASS(iLeaderRenderer, iGeometryRenderer, 1)

public:
    iLeaderRenderer();
    iLeaderRenderer(const iLeaderRenderer& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // One group: line anchor-elbow, line elbow-landing end, the label at the landing end
    // (bottom-left, bottom-right when flipped), all in the object's colour. False and nothing
    // when the target is not a leader.
    bool getGeometricEntities(std::vector<iEntityGroup>& groups) override;

    // The label: "(x, y, z)", each coordinate as a stream writes a float.
    static std::string labelText(const osg::Vec3f& position);
    // Elbow and landing end of a leader, mirrored in x when flipped.
    static void leaderPoints(const iLeader& leader, osg::Vec3f& elbow, osg::Vec3f& end);

protected:
    ~iLeaderRenderer() override;

    // One new geode: the label, the arrow elbow-anchor and the landing line.
    void rebuildGeometry(iGeometricGroup* object) override;
};
