#pragma once
// A document object placed in space: the registry properties "position", "rotation" (radians
// about X, then Y, then Z) and "scale", a degree-of-freedom mask "dof" that restricts
// translation, the local and world matrices and conversion to and from a coordinate system.
// The scene-graph transform follows the properties through slots on their changed signals;
// every change of it ends with sigMatrixChanged.

#include "korrin_export.h"

#include "framework/scene/document/iCoordinateSystem.h"
#include "framework/scene/document/iDegreeOfFreedom.h"
#include "framework/scene/document/iNodeGroup.h"

#include <osg/Matrixd>
#include <osg/Vec3f>

class KORRIN_EXPORT iTransformGroup : public iNodeGroup {
    KORRIN_CLASS(iTransformGroup, iNodeGroup, 1)
    KESTRUM_PROPERTY(osg::Vec3f, position)
    KESTRUM_PROPERTY(osg::Vec3f, rotation)
    KESTRUM_PROPERTY(osg::Vec3f, scale)
    KESTRUM_PROPERTY(iDegreeOfFreedom, dof)

public:
    iTransformGroup();
    iTransformGroup(const iTransformGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    osg::Vec3f getPosition() const { return m_position; }
    osg::Vec3f getRotation() const { return m_rotation; }
    osg::Vec3f getScale() const { return m_scale; }

    // set_position of the value with the translations the mask locks set to 0.
    void setPosition(const osg::Vec3f& value);
    void setRotation(const osg::Vec3f& value) { set_rotation(value); }
    void setScale(const osg::Vec3f& value) { set_scale(value); }

    osg::Vec3f applyTranslateDOF(const osg::Vec3f& value) const;
    osg::Vec3f applyScaleDOF(const osg::Vec3f& value) const { return value; }
    // True when any bit of mask is set in the degree-of-freedom mask.
    bool testDOF(unsigned int mask) const;

    // Scale, then attitude, then translation (row-vector convention).
    osg::Matrixd getMatrix() const;
    osg::Matrixd getInverseMatrix() const;
    // The matrix from local to world coordinates along the first parent path, hidden
    // ancestors included.
    osg::Matrixd getWorldMatrix();
    osg::Matrixd getInverseWorldMatrix();
    // Position, attitude and scale from the matrix (the attitude is the decomposed rotation
    // itself; "rotation" takes its Euler angles). Translations the mask locks become 0.
    void setMatrix(const osg::Matrixd& matrix);
    void setWorldMatrix(const osg::Matrixd& matrix);

    iCoordinateSystem getCoordinateSystem() const;
    // Local X goes to right, local Y to the normal, local Z to up, the origin to origin.
    void setCoordinateSystem(const iCoordinateSystem& cs);

    // The record: the local matrix as 16 doubles row by row, then the mask as an int.
    void read(iInStream& in, int version);
    void write(iOutStream& out);

    sigslot::signal1<iTransformGroup*> sigMatrixChanged;

protected:
    ~iTransformGroup() override;

    // Matrices are computed on request from the current values; kept for subclasses that
    // announce a change of their own.
    void validateMatrixCache() {}
    void dispatchMatrixChanged(osg::Node* node = nullptr);

private:
    void registerProperties();
    void connectSlots();
    void slotpositionChanged(Kestrum* sender, osg::Vec3f value);
    void slotrotationChanged(Kestrum* sender, osg::Vec3f value);
    void slotscaleChanged(Kestrum* sender, osg::Vec3f value);
};
