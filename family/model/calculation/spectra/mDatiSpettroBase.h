#pragma once
// The seismic-spectrum parameter sets that a family calculation keeps, one registry object per
// spectrum, shared by reference (osg::Object counts the references):
//
//   mDatiSpettroBase                 (registry parent "Kestrum")
//     mDatiSpettroECBase             ("mDatiSpettroBase")
//       mDatiSpettroEC               ("mDatiSpettroECBase")
//       mDatiSpettroNTC2008          ("mDatiSpettroECBase")
//         mDatiSpettroNTC2018        ("mDatiSpettroNTC2008"; adds no field)
//
// Every class is registered when the library is loaded, class version 1, with a factory that
// makes a default set. The sets hold numbers and texts only; nothing here interprets them.
//
// Each class writes and reads only its own level of the object record, its fields in
// declaration order (ints as int32, doubles as double, texts as string); the version given to
// read is not used. mDatiSpettroNTC2018 writes the mDatiSpettroNTC2008 level once more at its
// own level, with the same values, and reading it applies both (stored files have it so).
//
// isSameKindAs (any mDatiSpettroBase), libraryName ("Ferrow") and className
// ("mDatiSpettroBase") are given once, by the base; cloneType and clone make an object of the
// class cloned. A copy copies every field of every level, the registry name and the unique id
// included (as every registry copy does).

#include "pashet_export.h"

#include "platform/kestrum/Kestrum.h"

#include <osg/CopyOp>
#include <osg/Object>

#include <cstdint>
#include <string>

class PASHET_EXPORT mDatiSpettroBase : public Kestrum, public osg::Object {
    KESTRUM_DECLARE(mDatiSpettroBase, Kestrum, 1)

public:
    mDatiSpettroBase();
    mDatiSpettroBase(const mDatiSpettroBase& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    osg::Object* cloneType() const override { return new mDatiSpettroBase(); }
    osg::Object* clone(const osg::CopyOp& copyop) const override {
        return new mDatiSpettroBase(*this, copyop);
    }
    bool isSameKindAs(const osg::Object* object) const override {
        return dynamic_cast<const mDatiSpettroBase*>(object) != nullptr;
    }
    const char* libraryName() const override { return "Ferrow"; }
    const char* className() const override { return "mDatiSpettroBase"; }

    void read(iInStream& in, int version);
    void write(iOutStream& out);

    double baseReal1 = 0.0;
    double baseReal2 = 0.0;

protected:
    ~mDatiSpettroBase() override;
};

class PASHET_EXPORT mDatiSpettroECBase : public mDatiSpettroBase {
    KESTRUM_DECLARE(mDatiSpettroECBase, mDatiSpettroBase, 1)

public:
    mDatiSpettroECBase();
    mDatiSpettroECBase(const mDatiSpettroECBase& source,
                       const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    osg::Object* cloneType() const override { return new mDatiSpettroECBase(); }
    osg::Object* clone(const osg::CopyOp& copyop) const override {
        return new mDatiSpettroECBase(*this, copyop);
    }

    void read(iInStream& in, int version);
    void write(iOutStream& out);

    std::int32_t ecBaseInt = -1;
    double ecBaseReal1 = 0.0;
    double ecBaseReal2 = 0.0;
    double ecBaseReal3 = 0.0;

protected:
    ~mDatiSpettroECBase() override;
};

class PASHET_EXPORT mDatiSpettroEC : public mDatiSpettroECBase {
    KESTRUM_DECLARE(mDatiSpettroEC, mDatiSpettroECBase, 1)

public:
    mDatiSpettroEC();
    mDatiSpettroEC(const mDatiSpettroEC& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    osg::Object* cloneType() const override { return new mDatiSpettroEC(); }
    osg::Object* clone(const osg::CopyOp& copyop) const override { return new mDatiSpettroEC(*this, copyop); }

    void read(iInStream& in, int version);
    void write(iOutStream& out);

    std::int32_t ecInt1 = 0;
    double ecReal1 = 0.0;
    double ecReal2 = 0.0;
    double ecReal3 = 0.0;
    std::int32_t ecInt2 = -1;
    double ecReal4 = 0.0;
    double ecReal5 = 1.0;

protected:
    ~mDatiSpettroEC() override;
};

class PASHET_EXPORT mDatiSpettroNTC2008 : public mDatiSpettroECBase {
    KESTRUM_DECLARE(mDatiSpettroNTC2008, mDatiSpettroECBase, 1)

public:
    mDatiSpettroNTC2008();
    mDatiSpettroNTC2008(const mDatiSpettroNTC2008& source,
                        const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    osg::Object* cloneType() const override { return new mDatiSpettroNTC2008(); }
    osg::Object* clone(const osg::CopyOp& copyop) const override {
        return new mDatiSpettroNTC2008(*this, copyop);
    }

    void read(iInStream& in, int version);
    void write(iOutStream& out);

    std::string ntcText1;
    std::string ntcText2;
    double ntcReal1 = 0.0;
    double ntcReal2 = 0.0;
    std::int32_t ntcInt1 = -1;
    std::int32_t ntcInt2 = -1;
    std::int32_t ntcInt3 = 0;
    std::int32_t ntcInt4 = 0;
    double ntcReal3 = 0.0;
    double ntcReal4 = 0.0;
    std::int32_t ntcInt5 = -1;
    double ntcReal5 = 0.0;
    double ntcReal6 = 0.0;
    double ntcReal7 = 0.0;
    double ntcReal8 = 0.0;

protected:
    ~mDatiSpettroNTC2008() override;

    // The fields of this level, as this level and mDatiSpettroNTC2018's both store them.
    void readNtcFields(iInStream& in);
    void writeNtcFields(iOutStream& out) const;
};

class PASHET_EXPORT mDatiSpettroNTC2018 : public mDatiSpettroNTC2008 {
    KESTRUM_DECLARE(mDatiSpettroNTC2018, mDatiSpettroNTC2008, 1)

public:
    mDatiSpettroNTC2018();
    mDatiSpettroNTC2018(const mDatiSpettroNTC2018& source,
                        const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    osg::Object* cloneType() const override { return new mDatiSpettroNTC2018(); }
    osg::Object* clone(const osg::CopyOp& copyop) const override {
        return new mDatiSpettroNTC2018(*this, copyop);
    }

    // The mDatiSpettroNTC2008 fields once more.
    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mDatiSpettroNTC2018() override;
};
