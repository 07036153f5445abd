#pragma once
// The base of couples: an applied load with a couple value (1000 for a new couple).
//
// The record (class version 1): the couple value as a double.

#include "family/model/mCaricoApplicatoGroup.h"

class FERROW_EXPORT mCoppiaBaseGroup : public mCaricoApplicatoGroup {
    FERROW_CLASS(mCoppiaBaseGroup, mCaricoApplicatoGroup, 1)

public:
    mCoppiaBaseGroup();
    mCoppiaBaseGroup(const mCoppiaBaseGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    double getCoupleValue() const { return _couple; }
    void setCoupleValue(double value) { _couple = value; }

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mCoppiaBaseGroup() override;

private:
    double _couple = 1000.0;
};
