/*
 * Stores the pile rows and carries them to and from the record, replacing them only as a whole.
 */
#include "family/model/mPileRowsGroup.h"

#include "family/model/mFerrowStream.h"

mPileRowsGroup::mPileRowsGroup() = default;

mPileRowsGroup::mPileRowsGroup(const mPileRowsGroup& source, const osg::CopyOp& copyop)
    : iNodeGroup(source, copyop), _rows(source._rows) {}

mPileRowsGroup::~mPileRowsGroup() = default;

void mPileRowsGroup::read(iInStream& in, int) {
    // A row takes 24 bytes, three doubles of 8, which bounds the count a record can hold.
    const std::int32_t count = ferrow::readCount(in, 24);
    if (in.fail())
        return;
    // Filled apart from _rows, so a failure midway keeps the old rows.
    Rows rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const double a = in.readDouble();
        const double b = in.readDouble();
        const double c = in.readDouble();
        rows.emplace_back(a, b, c);
    }
    if (!in.fail())
        _rows = std::move(rows);
}

void mPileRowsGroup::write(iOutStream& out) {
    out.writeInt(static_cast<std::int32_t>(_rows.size()));
    for (const osg::Vec3d& row : _rows) {
        out.writeDouble(row.x());
        out.writeDouble(row.y());
        out.writeDouble(row.z());
    }
}
