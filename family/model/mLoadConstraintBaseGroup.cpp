/*
 * Links a load to the volume it acts on and places the load on that volume's reference line.
 * Setting the target runs the changing slot, which drops the signal connection to the old volume,
 * then the changed slot, which updates the unique id and connects to the new one. Reading stores
 * only the id; resolveLinks() later turns it into a live target through the same setter.
 * updatePosition() moves the transform only when computePlacement() finds a point on the line.
 */
#include "family/model/mLoadConstraintBaseGroup.h"

#include "family/model/mGeometricVolumeGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

mLoadConstraintBaseGroup::mLoadConstraintBaseGroup() {
    registerProperties();
    m_femtarget = -1;
    connectSlots();
}

mLoadConstraintBaseGroup::mLoadConstraintBaseGroup(const mLoadConstraintBaseGroup& source,
                                                   const osg::CopyOp& copyop)
    : iGeometricGroup(source, copyop) {
    registerProperties();
    m_femtarget = source.m_femtarget;
    // The slots are not connected yet, so a target set by this call does not reach them;
    // connectTarget() below makes the signal connection that slottargetChanged() would have made.
    _targetUid.copyFrom(this, &mLoadConstraintBaseGroup::set_target, source.m_target, source._targetUid);
    connectSlots();
    connectTarget();
}

mLoadConstraintBaseGroup::~mLoadConstraintBaseGroup() = default;

void mLoadConstraintBaseGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "osg::observer_ptr<mGeometricVolumeGroup>", "target", "Generici",
                              &mLoadConstraintBaseGroup::get_target, &mLoadConstraintBaseGroup::set_target);
        __register_property__(staticClass(), "int", "femtarget", "Generici", &mLoadConstraintBaseGroup::get_femtarget,
                              &mLoadConstraintBaseGroup::set_femtarget);
    });
}

void mLoadConstraintBaseGroup::connectSlots() {
    targetChanging.connect(this, &mLoadConstraintBaseGroup::slottargetChanging);
    targetChanged.connect(this, &mLoadConstraintBaseGroup::slottargetChanged);
}

mGeometricVolumeGroup* mLoadConstraintBaseGroup::currentTarget() const {
    return m_target.get();
}

void mLoadConstraintBaseGroup::connectTarget() {
    if (mGeometricVolumeGroup* target = currentTarget())
        target->sigGeometryUpdated.connect(this, &mLoadConstraintBaseGroup::slotTargetGeometryUpdated);
}

void mLoadConstraintBaseGroup::slottargetChanging(Kestrum*, mGeometricVolumeObserver) {
    // m_target still holds the old volume at this point, so this disconnects from the right one.
    // It is null when there was no target or the volume has been deleted.
    if (mGeometricVolumeGroup* target = currentTarget())
        target->sigGeometryUpdated.disconnect(this);
    _targetUid.linkChanging();
}

void mLoadConstraintBaseGroup::slottargetChanged(Kestrum*, mGeometricVolumeObserver value) {
    _targetUid.linkChanged(value);
    connectTarget();
}

void mLoadConstraintBaseGroup::slotTargetGeometryUpdated(iGeometricGroup* target) {
    slottargetGeometryChanged(target);
}

void mLoadConstraintBaseGroup::slottargetGeometryChanged(iGeometricGroup*) {}

namespace {

// The coordinate that an axis measures on a point of the target's frame.
double coordinate(mLoadConstraintBaseGroup::mAsseRiferimento axis, const osg::Vec3d& p) {
    // Depth grows downwards while y grows upwards: a point at y = -3 has the coordinate 3 on
    // AsseY.
    return axis == mLoadConstraintBaseGroup::AsseY ? -p.y() : p.x();
}

} // namespace

bool mLoadConstraintBaseGroup::computePlacement(mAsseRiferimento axis, double pos, double& clamped,
                                                osg::Vec3d& point) const {
    const double wanted = std::isfinite(pos) ? pos : 0.0;
    // Set before the first return, so the caller gets a usable value even without a line: -2 gives
    // 0, and 5 stays 5.
    clamped = std::max(0.0, wanted);
    mGeometricVolumeGroup* target = currentTarget();
    std::vector<osg::Vec3d> line;
    if (!target || !target->getReferenceLine(line) || line.empty())
        return false;

    double low = coordinate(axis, line.front());
    double high = low;
    for (const osg::Vec3d& p : line) {
        low = std::min(low, coordinate(axis, p));
        high = std::max(high, coordinate(axis, p));
    }
    // The reachable part of the line, never below 0.
    clamped = std::clamp(wanted, std::max(0.0, low), std::max(0.0, high));

    // The first point of the line whose coordinate is the clamped value; when the whole line
    // lies on the negative side, the vertex nearest to 0.
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const double a = coordinate(axis, line[i]);
        const double b = coordinate(axis, line[i + 1]);
        // Both ends count as inside, so a value that falls on a shared vertex is taken from the
        // earlier segment.
        if (clamped < std::min(a, b) || clamped > std::max(a, b))
            continue;
        // A segment square to the axis has a == b; its first point is taken, which avoids dividing
        // by zero. Otherwise, with a = 0, b = 4 and a clamped value of 1, t is 0.25.
        const double t = a == b ? 0.0 : (clamped - a) / (b - a);
        point = line[i] + (line[i + 1] - line[i]) * t;
        return true;
    }
    // A line of a single point also ends here, as it has no segment to search.
    point = line.front();
    for (const osg::Vec3d& p : line)
        if (std::abs(coordinate(axis, p) - clamped) < std::abs(coordinate(axis, point) - clamped))
            point = p;
    return true;
}

double mLoadConstraintBaseGroup::updatePosition(mAsseRiferimento axis, double pos) {
    double clamped = 0.0;
    osg::Vec3d point;
    if (computePlacement(axis, pos, clamped, point))
        setPosition(point);
    return clamped;
}

void mLoadConstraintBaseGroup::resolveLinks() {
    iGeometricGroup::resolveLinks();
    _targetUid.resolve(this, &mLoadConstraintBaseGroup::set_target);
}

void mLoadConstraintBaseGroup::updateTargetUid(std::int32_t oldUid, std::int32_t newUid) {
    iGeometricGroup::updateTargetUid(oldUid, newUid);
    _targetUid.updateTargetUid(oldUid, newUid);
}

void mLoadConstraintBaseGroup::read(iInStream& in, int) {
    const std::int32_t uid = in.readInt();
    const std::int32_t fem = in.readInt();
    // Both numbers are read before either is stored, so a record cut short leaves the load as it
    // was.
    if (in.fail())
        return;
    _targetUid.set(uid);
    set_femtarget(fem);
}

void mLoadConstraintBaseGroup::write(iOutStream& out) {
    out.writeInt(_targetUid.get());
    out.writeInt(m_femtarget);
}
