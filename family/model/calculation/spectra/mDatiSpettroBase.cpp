/*
 * Copies and streams the seismic parameter sets, one class level at a time. A copy constructor
 * hands its source up to the parent level before copying its own fields, whereas a read or write
 * handles just the fields of its own level and does not call the parent's. Within a level the
 * stream carries no field names or count, so read and write must list the same fields in the same
 * order.
 */
#include "family/model/calculation/spectra/mDatiSpettroBase.h"

// ---- mDatiSpettroBase ---------------------------------------------------------------------------

mDatiSpettroBase::mDatiSpettroBase() = default;

// Kestrum is copied from the source too, which carries over the registry name and unique id. The
// reference count is not copied: osg::Object starts a copy at zero.
mDatiSpettroBase::mDatiSpettroBase(const mDatiSpettroBase& source, const osg::CopyOp& copyop)
    : Kestrum(source), osg::Object(source, copyop), baseReal1(source.baseReal1), baseReal2(source.baseReal2) {
}

// Protected in the class, so a set cannot live on the stack or be deleted directly; it goes when
// its last ref_ptr lets go.
mDatiSpettroBase::~mDatiSpettroBase() = default;

void mDatiSpettroBase::read(iInStream& in, int) {
    baseReal1 = in.readDouble();
    baseReal2 = in.readDouble();
}

void mDatiSpettroBase::write(iOutStream& out) {
    out.writeDouble(baseReal1);
    out.writeDouble(baseReal2);
}

// ---- mDatiSpettroECBase -------------------------------------------------------------------------

mDatiSpettroECBase::mDatiSpettroECBase() = default;

// A field added to this level must be added here as well as to read and write, or clones silently
// keep its default.
mDatiSpettroECBase::mDatiSpettroECBase(const mDatiSpettroECBase& source, const osg::CopyOp& copyop)
    : mDatiSpettroBase(source, copyop), ecBaseInt(source.ecBaseInt), ecBaseReal1(source.ecBaseReal1),
      ecBaseReal2(source.ecBaseReal2), ecBaseReal3(source.ecBaseReal3) {}

mDatiSpettroECBase::~mDatiSpettroECBase() = default;

// This level is one int32 and three doubles, 4 + 3 * 8 = 28 bytes; the two base doubles are not
// part of it.
void mDatiSpettroECBase::read(iInStream& in, int) {
    ecBaseInt = in.readInt();
    ecBaseReal1 = in.readDouble();
    ecBaseReal2 = in.readDouble();
    ecBaseReal3 = in.readDouble();
}

void mDatiSpettroECBase::write(iOutStream& out) {
    out.writeInt(ecBaseInt);
    out.writeDouble(ecBaseReal1);
    out.writeDouble(ecBaseReal2);
    out.writeDouble(ecBaseReal3);
}

// ---- mDatiSpettroEC -----------------------------------------------------------------------------

mDatiSpettroEC::mDatiSpettroEC() = default;

// ecReal5 starts at 1.0 and ecInt2 at -1, so a field left out of this list would give a plausible
// but wrong copy.
mDatiSpettroEC::mDatiSpettroEC(const mDatiSpettroEC& source, const osg::CopyOp& copyop)
    : mDatiSpettroECBase(source, copyop), ecInt1(source.ecInt1), ecReal1(source.ecReal1),
      ecReal2(source.ecReal2), ecReal3(source.ecReal3), ecInt2(source.ecInt2), ecReal4(source.ecReal4),
      ecReal5(source.ecReal5) {}

mDatiSpettroEC::~mDatiSpettroEC() = default;

// The second int sits between doubles: 4 + 24 + 4 + 16 = 48 bytes. Grouping the ints together
// would shift the values after the first one.
void mDatiSpettroEC::read(iInStream& in, int) {
    ecInt1 = in.readInt();
    ecReal1 = in.readDouble();
    ecReal2 = in.readDouble();
    ecReal3 = in.readDouble();
    ecInt2 = in.readInt();
    ecReal4 = in.readDouble();
    ecReal5 = in.readDouble();
}

void mDatiSpettroEC::write(iOutStream& out) {
    out.writeInt(ecInt1);
    out.writeDouble(ecReal1);
    out.writeDouble(ecReal2);
    out.writeDouble(ecReal3);
    out.writeInt(ecInt2);
    out.writeDouble(ecReal4);
    out.writeDouble(ecReal5);
}

// ---- mDatiSpettroNTC2008 ------------------------------------------------------------------------

mDatiSpettroNTC2008::mDatiSpettroNTC2008() = default;

// Also serves mDatiSpettroNTC2018, whose copy constructor adds nothing of its own.
mDatiSpettroNTC2008::mDatiSpettroNTC2008(const mDatiSpettroNTC2008& source, const osg::CopyOp& copyop)
    : mDatiSpettroECBase(source, copyop), ntcText1(source.ntcText1), ntcText2(source.ntcText2),
      ntcReal1(source.ntcReal1), ntcReal2(source.ntcReal2), ntcInt1(source.ntcInt1), ntcInt2(source.ntcInt2),
      ntcInt3(source.ntcInt3), ntcInt4(source.ntcInt4), ntcReal3(source.ntcReal3), ntcReal4(source.ntcReal4),
      ntcInt5(source.ntcInt5), ntcReal5(source.ntcReal5), ntcReal6(source.ntcReal6),
      ntcReal7(source.ntcReal7), ntcReal8(source.ntcReal8) {}

mDatiSpettroNTC2008::~mDatiSpettroNTC2008() = default;

// Two strings, then 84 bytes of numbers: 16, 16, 16, 4 and 32 for the alternating runs of doubles
// and ints. It is shared by two class levels, so a change here alters the layout of both.
void mDatiSpettroNTC2008::readNtcFields(iInStream& in) {
    ntcText1 = in.readString();
    ntcText2 = in.readString();
    ntcReal1 = in.readDouble();
    ntcReal2 = in.readDouble();
    ntcInt1 = in.readInt();
    ntcInt2 = in.readInt();
    ntcInt3 = in.readInt();
    ntcInt4 = in.readInt();
    ntcReal3 = in.readDouble();
    ntcReal4 = in.readDouble();
    ntcInt5 = in.readInt();
    ntcReal5 = in.readDouble();
    ntcReal6 = in.readDouble();
    ntcReal7 = in.readDouble();
    ntcReal8 = in.readDouble();
}

// Mirrors readNtcFields line by line; a new field has to go in at the same place in both.
void mDatiSpettroNTC2008::writeNtcFields(iOutStream& out) const {
    out.writeString(ntcText1);
    out.writeString(ntcText2);
    out.writeDouble(ntcReal1);
    out.writeDouble(ntcReal2);
    out.writeInt(ntcInt1);
    out.writeInt(ntcInt2);
    out.writeInt(ntcInt3);
    out.writeInt(ntcInt4);
    out.writeDouble(ntcReal3);
    out.writeDouble(ntcReal4);
    out.writeInt(ntcInt5);
    out.writeDouble(ntcReal5);
    out.writeDouble(ntcReal6);
    out.writeDouble(ntcReal7);
    out.writeDouble(ntcReal8);
}

void mDatiSpettroNTC2008::read(iInStream& in, int) {
    readNtcFields(in);
}

void mDatiSpettroNTC2008::write(iOutStream& out) {
    writeNtcFields(out);
}

// ---- mDatiSpettroNTC2018 ------------------------------------------------------------------------

mDatiSpettroNTC2018::mDatiSpettroNTC2018() = default;

mDatiSpettroNTC2018::mDatiSpettroNTC2018(const mDatiSpettroNTC2018& source, const osg::CopyOp& copyop)
    : mDatiSpettroNTC2008(source, copyop) {}

mDatiSpettroNTC2018::~mDatiSpettroNTC2018() = default;

// Assigns the same inherited members that the mDatiSpettroNTC2008 level assigns, so the level read
// last decides their values. Both must still be consumed to keep the stream in step.
void mDatiSpettroNTC2018::read(iInStream& in, int) {
    readNtcFields(in);
}

// Repeats the parent level's fields on purpose: stored files have this level, and an empty one
// would not match what read consumes.
void mDatiSpettroNTC2018::write(iOutStream& out) {
    writeNtcFields(out);
}
