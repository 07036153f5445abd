#pragma once
// The pile rows of a wall: rows of three doubles (get_datifile, set_datifile). The depth rule of
// the uphill stratigraphy reads the second and third value of each row.
//
// The record (class version 1): the row count as an int32, then three doubles per row. A count
// that cannot be in the record fails the read.

#include "framework/scene/document/iNodeGroup.h"
#include "family/model/mFerrowClass.h"

#include "ferrow_export.h"

#include <osg/Vec3d>

#include <vector>

class FERROW_EXPORT mPileRowsGroup : public iNodeGroup {
    FERROW_CLASS(mPileRowsGroup, iNodeGroup, 1)

public:
    using Rows = std::vector<osg::Vec3d>;

    mPileRowsGroup();
    mPileRowsGroup(const mPileRowsGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    const Rows& get_datifile() const { return _rows; }
    void set_datifile(const Rows& rows) { _rows = rows; }

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mPileRowsGroup() override;

private:
    Rows _rows;
};
