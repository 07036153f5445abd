/*
 * Stores the parameters of a grid as four properties and moves them to and from the stream. The
 * constructors write the members directly, while read() goes through the setters, as any other
 * change of a property would. Values are kept as given, with no range applied.
 */
#include "family/model/mCenterGridGroup.h"

mCenterGridGroup::mCenterGridGroup() {
    registerProperties();
    // With the defaults below, ten steps of 1 m from (0, 1) take the grid from 0 to 10 in x and
    // from 1 to 11 in y.
    m_orig = osg::Vec2d(0.0, 1.0);
    m_step = 1.0;
    m_nxsteps = 10;
    m_nysteps = 10;
}

mCenterGridGroup::mCenterGridGroup(const mCenterGridGroup& source, const osg::CopyOp& copyop)
    : iGeometricGroup(source, copyop) {
    registerProperties();
    m_orig = source.m_orig;
    m_step = source.m_step;
    m_nxsteps = source.m_nxsteps;
    m_nysteps = source.m_nysteps;
}

mCenterGridGroup::~mCenterGridGroup() = default;

void mCenterGridGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        using C = mCenterGridGroup;
        iClass* cls = staticClass();
        __register_property__(cls, "osg::Vec2d", "orig", "Generici", &C::get_orig, &C::set_orig);
        __register_property__(cls, "double", "step", "Generici", &C::get_step, &C::set_step);
        __register_property__(cls, "int", "nxsteps", "Generici", &C::get_nxsteps, &C::set_nxsteps);
        __register_property__(cls, "int", "nysteps", "Generici", &C::get_nysteps, &C::set_nysteps);
    });
}

void mCenterGridGroup::read(iInStream& in, int version) {
    // Must come before the first read: a version 1 record holds no bytes here, so reading would
    // eat into the data that follows it.
    if (version < 2)
        return;
    const double x = in.readDouble();
    const double y = in.readDouble();
    const double step = in.readDouble();
    const std::int32_t nx = in.readInt();
    const std::int32_t ny = in.readInt();
    // One check after all five reads is enough to keep the old values together if the record is
    // cut short.
    if (in.fail())
        return;
    set_orig(osg::Vec2d(x, y));
    set_step(step);
    set_nxsteps(nx);
    set_nysteps(ny);
}

void mCenterGridGroup::write(iOutStream& out) {
    out.writeDouble(m_orig.x());
    out.writeDouble(m_orig.y());
    out.writeDouble(m_step);
    out.writeInt(m_nxsteps);
    out.writeInt(m_nysteps);
}
