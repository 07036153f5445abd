/*
 * Adds one couple value to the applied load and carries it through copies and the record.
 */
#include "family/model/mCoppiaBaseGroup.h"

mCoppiaBaseGroup::mCoppiaBaseGroup() = default;

mCoppiaBaseGroup::mCoppiaBaseGroup(const mCoppiaBaseGroup& source, const osg::CopyOp& copyop)
    : mCaricoApplicatoGroup(source, copyop), _couple(source._couple) {}

mCoppiaBaseGroup::~mCoppiaBaseGroup() = default;

void mCoppiaBaseGroup::read(iInStream& in, int) {
    const double value = in.readDouble();
    // After a failed read the object keeps the value it had.
    if (!in.fail())
        _couple = value;
}

void mCoppiaBaseGroup::write(iOutStream& out) {
    out.writeDouble(_couple);
}
