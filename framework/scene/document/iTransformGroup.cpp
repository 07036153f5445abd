/*
 * Keeps a node's placement twice: as properties for position, Euler angles and scale, and as the
 * position, attitude and scale of the OSG transform it derives from. A property change runs a slot
 * that copies the value to the OSG side, refreshes the matrix cache and announces the change;
 * setMatrix() fills both sides from one matrix. World matrices use the first parent path, and
 * matrix input, including the stored record, ends in setMatrix().
 */
#include "framework/scene/document/iTransformGroup.h"

#include "framework/scene/document/iTransformMath.h"

#include <utility>
#include <vector>

KORRIN_REGISTER(iTransformGroup)

namespace {

// Opens the node masks of a node and of its first-parent chain (so that hidden ancestors do
// not stop the collection of parent paths) and puts them back on destruction.
class OpenNodeMasks {
public:
    explicit OpenNodeMasks(osg::Node* first) {
        // Follows first parents only, which suits the callers, as they use the first world matrix.
        // The saved pointers hold no reference, so the chain must stay alive while the guard
        // exists.
        for (osg::Node* n = first; n; n = n->getNumParents() > 0 ? n->getParent(0) : nullptr) {
            _saved.emplace_back(n, n->getNodeMask());
            n->setNodeMask(0xFFFFFF);
        }
    }
    ~OpenNodeMasks() {
        // The chain from the top down, the first node last.
        for (auto it = _saved.rbegin(); it != _saved.rend(); ++it)
            it->first->setNodeMask(it->second);
    }
    OpenNodeMasks(const OpenNodeMasks&) = delete;
    OpenNodeMasks& operator=(const OpenNodeMasks&) = delete;

private:
    std::vector<std::pair<osg::Node*, osg::Node::NodeMask>> _saved;
};

} // namespace

iTransformGroup::iTransformGroup() {
    registerProperties();
    set_position(osg::Vec3f(0.f, 0.f, 0.f));
    set_rotation(osg::Vec3f(0.f, 0.f, 0.f));
    set_scale(osg::Vec3f(1.f, 1.f, 1.f));
    set_dof(iDegreeOfFreedom(iDegreeOfFreedom::Free));
    // Connected last, so the initial values are stored without running the slots on a half-built
    // object.
    connectSlots();
}

iTransformGroup::iTransformGroup(const iTransformGroup& source, const osg::CopyOp& copyop)
    : iNodeGroup(source, copyop) {
    registerProperties();
    set_position(source.m_position);
    set_rotation(source.m_rotation);
    set_scale(source.m_scale);
    set_dof(source.m_dof);
    connectSlots();
}

iTransformGroup::~iTransformGroup() = default;

void iTransformGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        iClass* cls = staticClass();
        __register_property__(cls, "osg::Vec3", "position", "Transform", &iTransformGroup::get_position,
                              &iTransformGroup::set_position);
        __register_property__(cls, "osg::Vec3", "rotation", "Transform", &iTransformGroup::get_rotation,
                              &iTransformGroup::set_rotation);
        __register_property__(cls, "osg::Vec3", "scale", "Transform", &iTransformGroup::get_scale,
                              &iTransformGroup::set_scale);
        __register_property__(cls, "iDegreeOfFreedom", "dof", "Transform", &iTransformGroup::get_dof,
                              &iTransformGroup::set_dof);
    });
}

void iTransformGroup::connectSlots() {
    positionChanged.connect(this, &iTransformGroup::slotpositionChanged);
    rotationChanged.connect(this, &iTransformGroup::slotrotationChanged);
    scaleChanged.connect(this, &iTransformGroup::slotscaleChanged);
}

// ---- properties and masks -----------------------------------------------------------------------

void iTransformGroup::setPosition(const osg::Vec3f& value) {
    // The limit is applied before the property is set; the slot behind set_position() applies
    // none, so a direct property change is not held to the degrees of freedom.
    set_position(applyTranslateDOF(value));
}

osg::Vec3f iTransformGroup::applyTranslateDOF(const osg::Vec3f& value) const {
    return korrin::applyTranslateDOF(m_dof, value);
}

bool iTransformGroup::testDOF(unsigned int mask) const {
    return korrin::testDOF(m_dof, mask);
}

void iTransformGroup::slotpositionChanged(Kestrum*, osg::Vec3f value) {
    // The qualified call reaches the OSG setter; this class's own setPosition() would set the
    // property again from inside its slot.
    osg::PositionAttitudeTransform::setPosition(osg::Vec3d(value));
    validateMatrixCache();
    dispatchMatrixChanged(this);
}

void iTransformGroup::slotrotationChanged(Kestrum*, osg::Vec3f value) {
    // getMatrix() reads the attitude and not the angles, so new angles have no effect until they
    // are converted here.
    setAttitude(korrin::attitudeFromEuler(value));
    validateMatrixCache();
    dispatchMatrixChanged(this);
}

void iTransformGroup::slotscaleChanged(Kestrum*, osg::Vec3f value) {
    osg::PositionAttitudeTransform::setScale(osg::Vec3d(value));
    validateMatrixCache();
    dispatchMatrixChanged(this);
}

void iTransformGroup::dispatchMatrixChanged(osg::Node*) {
    sigMatrixChanged(this);
}

// ---- matrices -----------------------------------------------------------------------------------

osg::Matrixd iTransformGroup::getMatrix() const {
    return korrin::localMatrix(m_position, getAttitude(), m_scale);
}

osg::Matrixd iTransformGroup::getInverseMatrix() const {
    return osg::Matrixd::inverse(getMatrix());
}

osg::Matrixd iTransformGroup::getWorldMatrix() {
    if (getNumParents() == 0)
        return getMatrix();
    OpenNodeMasks open(this);
    const osg::MatrixList worlds = getWorldMatrices();
    return worlds.empty() ? getMatrix() : worlds.front();
}

osg::Matrixd iTransformGroup::getInverseWorldMatrix() {
    return osg::Matrixd::inverse(getWorldMatrix());
}

void iTransformGroup::setMatrix(const osg::Matrixd& matrix) {
    const korrin::TRS trs = korrin::decompose(matrix);
    const osg::Vec3f angles = korrin::eulerFromAttitude(trs.rotation);
    // Only the translation passes through the degrees of freedom; rotation and scale are taken
    // from the matrix as they come.
    const osg::Vec3f translation = korrin::applyTranslateDOF(m_dof, osg::Vec3f(trs.translation));

    osg::PositionAttitudeTransform::setScale(trs.scale);
    setAttitude(trs.rotation);
    osg::PositionAttitudeTransform::setPosition(osg::Vec3d(translation));

    // The properties take the values without their slots, which would rebuild the attitude
    // from the Euler angles.
    sigslot::block_guard blockPosition(positionChanged);
    sigslot::block_guard blockRotation(rotationChanged);
    sigslot::block_guard blockScale(scaleChanged);
    set_position(translation);
    set_scale(osg::Vec3f(trs.scale));
    set_rotation(angles);
    validateMatrixCache();
    dispatchMatrixChanged(this);
}

void iTransformGroup::setWorldMatrix(const osg::Matrixd& matrix) {
    if (getNumParents() == 0) {
        setMatrix(matrix);
        return;
    }
    osg::Group* parent = getParent(0);
    osg::MatrixList parentWorlds;
    {
        // The inner block puts the masks back before setMatrix() announces the change, so
        // listeners meet the real ones.
        OpenNodeMasks open(parent);
        parentWorlds = parent->getWorldMatrices();
    }
    // OSG multiplies row vectors, so world = local * parent and local = world * inverse(parent).
    // With a parent moved by (10, 0, 0) and a wanted world position of (12, 0, 0), the local
    // translation becomes (2, 0, 0); the degrees of freedom then act on this local value.
    setMatrix(parentWorlds.empty() ? matrix : matrix * osg::Matrixd::inverse(parentWorlds.front()));
}

iCoordinateSystem iTransformGroup::getCoordinateSystem() const {
    return korrin::coordinateSystemFromMatrix(getMatrix());
}

void iTransformGroup::setCoordinateSystem(const iCoordinateSystem& cs) {
    setMatrix(korrin::matrixFromCoordinateSystem(cs));
}

// ---- record -------------------------------------------------------------------------------------

void iTransformGroup::read(iInStream& in, int) {
    osg::Matrixd matrix;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            matrix(r, c) = in.readDouble();
    const std::int32_t dof = in.readInt();
    if (!in)
        return; // a short record: the registry reports the failed read
    // The order matters: setMatrix() filters the translation by the degrees of freedom in force,
    // so setting the stored ones first could cut the stored position.
    setMatrix(matrix);
    set_dof(iDegreeOfFreedom(static_cast<std::uint32_t>(dof)));
}

void iTransformGroup::write(iOutStream& out) {
    const osg::Matrixd matrix = getMatrix();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.writeDouble(matrix(r, c));
    // The mask travels as a signed int and is cast back to unsigned in read(). The Euler angles
    // are not stored; read() gets them anew from the matrix.
    out.writeInt(static_cast<std::int32_t>(m_dof.mask()));
}
