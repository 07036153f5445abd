#pragma once
// The renderer classes of constraints and springs, in 2D and 3D. They draw nothing of their own:
// the rebuild is the framework renderer's (which adds nothing) and the render masks are the
// family bases' (32 for 2D, 8 for 3D). The init binds none of them to an object class; they are
// the bases of the anchor renderers and can be made by class name.

#include "plugins/Bevrin/pBevrinClass.h"
#include "family/ui/m2DBaseRenderer.h"
#include "family/ui/m3DBaseRenderer.h"

class pConstraintGroup2DRenderer : public m2DBaseRenderer {
    BEVRIN_NODE_CLASS(pConstraintGroup2DRenderer, m2DBaseRenderer, 1)

public:
    pConstraintGroup2DRenderer();
    pConstraintGroup2DRenderer(const pConstraintGroup2DRenderer& source,
                               const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~pConstraintGroup2DRenderer() override;
};

class pConstraintGroup3DRenderer : public m3DBaseRenderer {
    BEVRIN_NODE_CLASS(pConstraintGroup3DRenderer, m3DBaseRenderer, 1)

public:
    pConstraintGroup3DRenderer();
    pConstraintGroup3DRenderer(const pConstraintGroup3DRenderer& source,
                               const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~pConstraintGroup3DRenderer() override;
};

class pSpringGroup2DRenderer : public pConstraintGroup2DRenderer {
    BEVRIN_NODE_CLASS(pSpringGroup2DRenderer, pConstraintGroup2DRenderer, 1)

public:
    pSpringGroup2DRenderer();
    pSpringGroup2DRenderer(const pSpringGroup2DRenderer& source,
                           const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~pSpringGroup2DRenderer() override;
};

class pSpringGroup3DRenderer : public pConstraintGroup3DRenderer {
    BEVRIN_NODE_CLASS(pSpringGroup3DRenderer, pConstraintGroup3DRenderer, 1)

public:
    pSpringGroup3DRenderer();
    pSpringGroup3DRenderer(const pSpringGroup3DRenderer& source,
                           const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~pSpringGroup3DRenderer() override;
};
