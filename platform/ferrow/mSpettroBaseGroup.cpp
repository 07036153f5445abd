#include "platform/ferrow/mSpettroBaseGroup.h"

mSpettroBaseGroup::mSpettroBaseGroup() = default;

mSpettroBaseGroup::mSpettroBaseGroup(const mSpettroBaseGroup& source, const osg::CopyOp& copyop)
    : iNodeGroup(source, copyop), _kh(source._kh), _kv(source._kv) {}

mSpettroBaseGroup::~mSpettroBaseGroup() = default;

void mSpettroBaseGroup::read(iInStream& in, int) {
    const double kh = in.readDouble();
    const double kv = in.readDouble();
    if (in.fail())
        return; // cut short: the registry reports it, and the values stay as they were
    _kh = kh;
    _kv = kv;
}

void mSpettroBaseGroup::write(iOutStream& out) {
    out.writeDouble(_kh);
    out.writeDouble(_kv);
}
