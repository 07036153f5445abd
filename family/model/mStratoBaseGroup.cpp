/*
 * Holds a layer's depth, inclination and top profile and moves them to and from the record. The
 * profile doubles as the layer's reference line, placed at z = 0. Reading gathers the values in
 * locals and takes them over only once the whole part has been read without failure.
 */
#include "family/model/mStratoBaseGroup.h"

#include "family/model/mFerrowStream.h"

mStratoBaseGroup::mStratoBaseGroup() {
    registerProperties();
}

mStratoBaseGroup::mStratoBaseGroup(const mStratoBaseGroup& source, const osg::CopyOp& copyop)
    : mGeometricVolumeGroup(source, copyop), _angolo(source._angolo), _profile(source._profile) {
    registerProperties();
    m_quota = source.m_quota;
}

mStratoBaseGroup::~mStratoBaseGroup() = default;

void mStratoBaseGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "double", "quota", "Generici", &mStratoBaseGroup::get_quota,
                              &mStratoBaseGroup::set_quota);
    });
}

bool mStratoBaseGroup::getReferenceLine(std::vector<osg::Vec3d>& line) const {
    // Tested before the clear, so a false result leaves the caller's points as they were.
    if (_profile.size() < 2)
        return false;
    line.clear();
    for (const osg::Vec2d& p : _profile)
        line.emplace_back(p.x(), p.y(), 0.0);
    return true;
}

void mStratoBaseGroup::read(iInStream& in, int) {
    const double quota = in.readDouble();
    const double angolo = in.readDouble();
    // A point takes 16 bytes, two doubles, so a count of 3 needs 48 more bytes in the record.
    const std::int32_t count = ferrow::readCount(in, 16);
    if (in.fail())
        return;
    Profile profile;
    profile.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const double x = in.readDouble();
        const double y = in.readDouble();
        profile.emplace_back(x, y);
    }
    if (in.fail())
        return;
    // The quota goes through its setter and so can notify; the inclination and the profile are
    // plain assignments that raise no signal.
    set_quota(quota);
    _angolo = angolo;
    _profile = std::move(profile);
}

void mStratoBaseGroup::write(iOutStream& out) {
    out.writeDouble(m_quota);
    out.writeDouble(_angolo);
    out.writeInt(static_cast<std::int32_t>(_profile.size()));
    for (const osg::Vec2d& p : _profile) {
        out.writeDouble(p.x());
        out.writeDouble(p.y());
    }
}
