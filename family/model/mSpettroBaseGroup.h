#pragma once
// The base of every response spectrum of the family: it holds the seismic coefficients of the
// spectrum, kh (horizontal) and kv (vertical), which load combinations and the calculation run
// read with getK(). How kh is found is the subclasses' business (mSpettroGroup computes it);
// kv is a stored value, 0 for a new spectrum.
//
// Every spectrum also keeps the site it was made for: the property "sito" (type "iGoogleSerch",
// category "AzioneSismica", label "Sito"), empty for a new spectrum and kept by a copy.
//
// The record (class version 2): kh, then kv, as doubles, then the site in the stream form of
// iGoogleSerch (address as int32 byte count and UTF-8 bytes, longitude, latitude). Reading stores
// them as they are, so a spectrum read back keeps the kh it had, also one that a subclass
// computed. A version 1 record stops after kv: the site stays empty.

#include "framework/scene/document/iNodeGroup.h"
#include "family/model/iGoogleSerch.h"
#include "family/model/mFerrowClass.h"

#include "ferrow_export.h"

#include <osg/Vec2d>

class FERROW_EXPORT mSpettroBaseGroup : public iNodeGroup {
    FERROW_CLASS(mSpettroBaseGroup, iNodeGroup, 2)
    KESTRUM_PROPERTY(iGoogleSerch, sito)

public:
    // kh and kv 0.
    mSpettroBaseGroup();
    mSpettroBaseGroup(const mSpettroBaseGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // (kh, kv).
    osg::Vec2d getK() const { return osg::Vec2d(_kh, _kv); }

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mSpettroBaseGroup() override;

    void storeKh(double kh) { _kh = kh; }
    void storeKv(double kv) { _kv = kv; }

private:
    void registerProperties();

    double _kh = 0.0;
    double _kv = 0.0;
};
