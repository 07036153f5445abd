/*
 * Keeps a straight layer's angle, base inclination and two-point profile in step: a change of the
 * angle runs a slot, connected by initialize in both constructors, that sets the other two and
 * asks for a rebuild.
 */
#include "plugins/Lorvin/mStratoRettilineoGroup.h"

#include <cmath>
#include <numbers>

mStratoRettilineoGroup::mStratoRettilineoGroup() {
    registerProperties();
    initialize();
    setColor(osg::Vec4f(0.24f, 0.075f, 0.075f, 0.5f));
}

mStratoRettilineoGroup::mStratoRettilineoGroup(const mStratoRettilineoGroup& source, const osg::CopyOp& copyop)
    : mStratoTerrenoGroup(source, copyop) {
    registerProperties();
    initialize();
    // Comes after initialize, which puts the angle back to 0 and connects the slot that derives
    // the profile.
    if (&source != this)
        set_angle(source.get_angle());
    setAngolo(get_angle());
}

mStratoRettilineoGroup::~mStratoRettilineoGroup() = default;

void mStratoRettilineoGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "double", "angle", "Geometry", &mStratoRettilineoGroup::get_angle,
                              &mStratoRettilineoGroup::set_angle);
    });
}

void mStratoRettilineoGroup::initialize() {
    set_angle(0.0);
    setAngolo(0.0);
    mStratoBaseGroup::setProfile({osg::Vec2d(0.0, 0.0), osg::Vec2d(10.0, 0.0)});
    angleChanged.connect(this, &mStratoRettilineoGroup::slotangleChanged);
}

void mStratoRettilineoGroup::slotangleChanged(Kestrum*, double angle) {
    setAngolo(angle);
    // The rise over the 10 m run: 45 degrees gives 10, -45 degrees gives -10.
    const double rise = 10.0 * std::tan(angle * std::numbers::pi / 180.0);
    mStratoBaseGroup::setProfile({osg::Vec2d(0.0, 0.0), osg::Vec2d(10.0, rise)});
    updateGeometry(false);
}

void mStratoRettilineoGroup::read(iInStream&, int) {
    set_angle(getAngolo());
}

void mStratoRettilineoGroup::write(iOutStream&) {}
