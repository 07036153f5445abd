#pragma once
// Edit handles: the small squares that stand for the editable points of the edited objects.
// The editing manager makes one per point that the object's geometry handler lists, gives it the
// point's position in that list as its index and the point's world position as its position,
// and puts it in the editing layer. A handle is white, never a snap target (node flag 4) and
// never copied by the model's clone operation (node flag 9); handles are never stored.
//
// iPointHandleRenderer draws point handles: a 6 x 6 pixel square in the handle's colour with a
// dark-grey outline, facing the screen at every zoom. The square, its outline and the screen
// transform above them are made once for the process and shared by every point handle, so the
// fill shows the colour of the handle rebuilt last.

#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/entities/iGeometryRenderer.h"

#include "korrin_export.h"

namespace osg {
class AutoTransform;
class Geode;
} // namespace osg

class KORRIN_EXPORT iBaseHandle : public iGeometricGroup {
    KORRIN_CLASS(iBaseHandle, iGeometricGroup, 1)

public:
    // White, node flags 4 and 9 cleared; the index is set by the editing manager.
    iBaseHandle();
    // The geometric-group part and the index.
    iBaseHandle(const iBaseHandle& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    int getIndex() const { return _index; }
    void setIndex(int index) { _index = index; }

protected:
    ~iBaseHandle() override;

private:
    int _index = -1;
};

class KORRIN_EXPORT iPointHandle : public iBaseHandle {
    KORRIN_CLASS(iPointHandle, iBaseHandle, 1)

public:
    iPointHandle();
    iPointHandle(const iPointHandle& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~iPointHandle() override;
};

class KORRIN_EXPORT iPointHandleRenderer : public iGeometryRenderer {
    KORRIN_CLASS(iPointHandleRenderer, iGeometryRenderer, 1)

public:
    iPointHandleRenderer();
    iPointHandleRenderer(const iPointHandleRenderer& source,
                         const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // The drawing shared by every point handle (made on first use).
    static osg::Geode* getFillGeode();
    static osg::Geode* getOutlineGeode();
    static osg::AutoTransform* getScreenTransform();

protected:
    ~iPointHandleRenderer() override;

    // Nothing for an object that is not an iPointHandle; otherwise the shared fill takes the
    // handle's colour array and the shared screen transform becomes a child of this renderer.
    void rebuildGeometry(iGeometricGroup* object) override;
};
