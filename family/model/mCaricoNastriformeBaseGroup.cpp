/*
 * Holds the data of a load spread over a stretch of a layer's profile and works out the largest
 * position from the current target at each call, with nothing cached. The setters and read() store
 * start and extension as given, without consulting that limit.
 */
#include "family/model/mCaricoNastriformeBaseGroup.h"

#include "family/model/mStratoBaseGroup.h"

#include <algorithm>
#include <cmath>

mCaricoNastriformeBaseGroup::mCaricoNastriformeBaseGroup() = default;

mCaricoNastriformeBaseGroup::mCaricoNastriformeBaseGroup(const mCaricoNastriformeBaseGroup& source,
                                                         const osg::CopyOp& copyop)
    : mCaricoGroup(source, copyop), _initial(source._initial), _final(source._final), _start(source._start),
      _extension(source._extension) {}

mCaricoNastriformeBaseGroup::~mCaricoNastriformeBaseGroup() = default;

double mCaricoNastriformeBaseGroup::computeMaxPosition() {
    auto* layer = dynamic_cast<mStratoBaseGroup*>(currentTarget());
    if (!layer || layer->getProfile().empty())
        return 0.0;
    // Taking the last point as the farthest presumes a profile ordered by rising x.
    const double last = layer->getProfile().back().x();
    // The finite test is there for +infinity, which max would let through. A last x of 12.5 gives
    // 12.5, and -3 gives 0.
    return std::isfinite(last) ? std::max(0.0, last) : 0.0;
}

void mCaricoNastriformeBaseGroup::read(iInStream& in, int) {
    double v[6];
    for (double& value : v)
        value = in.readDouble();
    if (in.fail())
        return;
    _initial.set(v[0], v[1]);
    _final.set(v[2], v[3]);
    _start = v[4];
    _extension = v[5];
}

void mCaricoNastriformeBaseGroup::write(iOutStream& out) {
    out.writeDouble(_initial.x());
    out.writeDouble(_initial.y());
    out.writeDouble(_final.x());
    out.writeDouble(_final.y());
    out.writeDouble(_start);
    out.writeDouble(_extension);
}
