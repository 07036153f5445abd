#pragma once
// The base of strip and uniform loads: a load over a stretch of a soil layer's top profile,
// with an initial and a final load vector (horizontal and vertical component; (0, 1000) each
// for a new load), a start position and an extension (metres along the X axis; 0 and 5).
// computeMaxPosition() is the largest position such a load may reach: the last x of the target
// layer's profile (never below 0), and 0 without a layer as target.
//
// The record (class version 1): the two vectors (two doubles each), the start position and the
// extension as doubles.

#include "family/model/mCaricoGroup.h"

#include <osg/Vec2d>

class FERROW_EXPORT mCaricoNastriformeBaseGroup : public mCaricoGroup {
    FERROW_CLASS(mCaricoNastriformeBaseGroup, mCaricoGroup, 1)

public:
    mCaricoNastriformeBaseGroup();
    mCaricoNastriformeBaseGroup(const mCaricoNastriformeBaseGroup& source,
                                const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    const osg::Vec2d& getInitialVector() const { return _initial; }
    void setInitialVector(const osg::Vec2d& vector) { _initial = vector; }
    const osg::Vec2d& getFinalVector() const { return _final; }
    void setFinalVector(const osg::Vec2d& vector) { _final = vector; }
    double getStartPosition() const { return _start; }
    void setStartPosition(double start) { _start = start; }
    double getExtension() const { return _extension; }
    void setExtension(double extension) { _extension = extension; }

    virtual double computeMaxPosition();

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mCaricoNastriformeBaseGroup() override;

private:
    osg::Vec2d _initial{0.0, 1000.0};
    osg::Vec2d _final{0.0, 1000.0};
    double _start = 0.0;
    double _extension = 5.0;
};
