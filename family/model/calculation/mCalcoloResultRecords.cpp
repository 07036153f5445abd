// The records of the solver results: one writer and one reader per result class, items in the
// order of the stored layout. Renamed members take the slots of the names they replace
// (pushResultsLay: Resultant, ApplPoint, Pressures; pLoadResults: Positions, Depths,
// SubLoadMatrix, SubLoadLays; mSlidingVerify: LocalForce).

#include "family/model/calculation/mCalcoloGroup.h"

#include "family/model/mFerrowStream.h"

#include <cstdint>
#include <functional>

namespace {

// Smallest encoded sizes of the list elements (see the input records).
constexpr std::int64_t kOutPoint = 16;
// Elements of a plain value list are bare 8-byte doubles with nothing around them, so this
// smallest size is also the exact one.
constexpr std::int64_t kOutDouble = 8;
// An empty list still stores its 32-bit count, so 4 bytes is the least an inner list can take. It
// serves the lists of lists, SubLoadLays and Slices, whose elements may themselves be empty.
constexpr std::int64_t kOutList = 4;
// Resultant, ApplPoint and the count of an empty Pressures give 36 bytes. A size here has to
// follow its reader: it may stay below the real smallest record, but a larger value would
// overstate what a valid record needs.
constexpr std::int64_t kOutLay = 16 + 16 + 4;
// Two end points and the counts of four empty lists (Abscissae, N, V, M): 48 bytes.
constexpr std::int64_t kOutSoll = 16 + 16 + 4 * 4;
// The added 4 bytes stand for Name when it is empty, which makes 52.
constexpr std::int64_t kOutPushBase = kOutSoll + 4;
// Pressures and Layers add one count each: 52 + 4 + 4 = 60.
constexpr std::int64_t kOutPush = kOutPushBase + 4 + 4;
// Positions and Depths add a count each, the 8 covers the row and column numbers of an empty
// SubLoadMatrix, and the last 4 is the count of SubLoadLays: 72 bytes.
constexpr std::int64_t kOutPLoad = kOutPushBase + 4 + 4 + 8 + 4;
// Name plus the counts of the four result lists, 20 bytes. The condition ID is left out on
// purpose, because records before version 3 do not carry it; with it the smallest record is 24
// bytes, so 20 holds as a lower bound for both layouts.
constexpr std::int64_t kOutCond = 4 + 4 * 4;
// The four doubles and two integers of the row take 40 bytes, and the total is 329. VData and
// HData are stored inside the row, so a change to either of their layouts affects this sum too.
constexpr std::int64_t kOutFilePile = 4 * 8 + 2 * 4 + 101 + 188;
// The terms follow iReadClipData field by field: two flags, two doubles, a point, a flag, a
// double, a point, the count of an empty Polygon and ten doubles, 143 bytes.
constexpr std::int64_t kOutClip = 1 + 1 + 8 + 8 + 16 + 1 + 8 + 16 + 4 + 10 * 8;
// Geometry (8 doubles), N and M, then in brackets the control record: stress state (7 doubles),
// crack state (flag, three doubles, empty Domain: 1 + 24 + 4 = 29) and four doubles. X and Sf
// close it, for 213 bytes.
constexpr std::int64_t kOutCrack = 64 + 16 + (56 + 29 + 32) + 16;
// The same building blocks as a crack section without the four control doubles, and with X and Sf
// at the front: 16 + 64 + 16 + 56 + 29 = 181.
constexpr std::int64_t kOutStressLim = 16 + 64 + 16 + 56 + 29;
// Thirteen doubles and no list, so each section takes exactly 104 bytes. A value added to
// iWriteSectionCaVerify has to be counted here as well.
constexpr std::int64_t kOutSection = 13 * 8;

// Only the components at index 0 and 1 are stored, which gives the 16 bytes of kOutPoint.
void calcOutWritePoint(iOutStream& out, const FennicPoint& p) {
    out.writeDouble(p(0));
    out.writeDouble(p(1));
}

// Assigns the coordinates in place and does not size the point, so p must already have two
// elements.
void calcOutReadPoint(iInStream& in, FennicPoint& p) {
    p(0) = in.readDouble();
    p(1) = in.readDouble();
}


template <class T, class Write>
void calcOutWriteList(iOutStream& out, const std::vector<T>& list, Write write) {
    // The count is narrowed to 32 bits, so a list may hold at most 2147483647 elements. An empty
    // list stores 0 and nothing else.
    out.writeInt(std::int32_t(list.size()));
    for (const T& element : list)
        write(element);
}

void calcOutWritePoints(iOutStream& out, const FennicPolyline& points) {
    calcOutWriteList(out, points, [&](const FennicPoint& p) { calcOutWritePoint(out, p); });
}

void calcOutReadPoints(iInStream& in, FennicPolyline& points) {
    ferrow::readList(in, points, kOutPoint, [&](FennicPoint& p) {
        // The new element is set to zero first, so it starts from a defined state before the
        // stream supplies its coordinates.
        p.zeros();
        calcOutReadPoint(in, p);
    });
}

void calcOutWriteValues(iOutStream& out, const std::vector<double>& values) {
    calcOutWriteList(out, values, [&](double v) { out.writeDouble(v); });
}

void calcOutReadValues(iInStream& in, std::vector<double>& values) {
    ferrow::readList(in, values, kOutDouble, [&](double& v) { v = in.readDouble(); });
}

} // namespace

// ---- diagrams and thrusts -------------------------------------------------------------------

void mCalcoloGroup::iWriteSollDiagrams(iOutStream& out, const mSollDiagrams& v) {
    // The points come before the lists and V before M. The stem and foundation cantilever records
    // further down use another order, so the code cannot be shared between them.
    calcOutWritePoint(out, v.StartPoint);
    calcOutWritePoint(out, v.EndPoint);
    calcOutWriteValues(out, v.Abscissae);
    calcOutWriteValues(out, v.N);
    calcOutWriteValues(out, v.V);
    calcOutWriteValues(out, v.M);
}

// Must mirror the writer line by line. N, V and M are stored alike, so exchanging two of them
// would raise no stream error and would only put the values under the wrong name.
void mCalcoloGroup::iReadSollDiagrams(iInStream& in, mSollDiagrams& v) {
    calcOutReadPoint(in, v.StartPoint);
    calcOutReadPoint(in, v.EndPoint);
    calcOutReadValues(in, v.Abscissae);
    calcOutReadValues(in, v.N);
    calcOutReadValues(in, v.V);
    calcOutReadValues(in, v.M);
}

// Stores the part that pushResults and pLoadResults have in common, passing v on as its
// mSollDiagrams part; both derived writers call this first, so the shared block leads each record.
void mCalcoloGroup::iWritePushResultsBase(iOutStream& out, const pushResultsBase& v) {
    iWriteSollDiagrams(out, v);
    out.writeString(v.Name);
}

void mCalcoloGroup::iReadPushResultsBase(iInStream& in, pushResultsBase& v) {
    iReadSollDiagrams(in, v);
    // If the diagrams could not be read, the function stops before the string and Name keeps its
    // former value.
    if (in.fail())
        return;
    v.Name = in.readString();
}

// One layer of a thrust. Its smallest size is kOutLay; each pressure value adds 8 bytes, so a
// layer with three pressures takes 36 + 24 = 60.
void mCalcoloGroup::iWritePushResultsLay(iOutStream& out, const pushResultsLay& v) {
    calcOutWritePoint(out, v.Resultant);
    calcOutWritePoint(out, v.ApplPoint);
    calcOutWriteValues(out, v.Pressures);
}

void mCalcoloGroup::iReadPushResultsLay(iInStream& in, pushResultsLay& v) {
    calcOutReadPoint(in, v.Resultant);
    calcOutReadPoint(in, v.ApplPoint);
    calcOutReadValues(in, v.Pressures);
}

// The pressures of the whole diagram come before the layers, and each layer then carries a
// pressure list of its own. The two lists are independent in the stream, each with its own count.
void mCalcoloGroup::iWritePushResults(iOutStream& out, const pushResults& v) {
    iWritePushResultsBase(out, v);
    calcOutWriteValues(out, v.Pressures);
    calcOutWriteList(out, v.Layers, [&](const pushResultsLay& lay) { iWritePushResultsLay(out, lay); });
}

void mCalcoloGroup::iReadPushResults(iInStream& in, pushResults& v) {
    iReadPushResultsBase(in, v);
    calcOutReadValues(in, v.Pressures);
    // Layers is a list of variable-length records, so kOutLay is only the lower bound per element;
    // the real length depends on the pressures in each layer.
    ferrow::readList(in, v.Layers, kOutLay, [&](pushResultsLay& lay) { iReadPushResultsLay(in, lay); });
}

void mCalcoloGroup::iWritePLoadResults(iOutStream& out, const pLoadResults& v) {
    iWritePushResultsBase(out, v);
    calcOutWriteValues(out, v.Positions);
    calcOutWriteValues(out, v.Depths);
    // The matrix has no list count, so its two dimensions go first and the reader can size it
    // before the values arrive. Both are written even when the matrix is empty.
    out.writeInt(std::int32_t(v.SubLoadMatrix.n_rows));
    out.writeInt(std::int32_t(v.SubLoadMatrix.n_cols));
    // Armadillo keeps matrices column by column in memory, so a block copy of that memory would
    // store the values in another order. For 2 rows and 3 columns the stream holds (0,0), (0,1),
    // (0,2), (1,0), (1,1), (1,2).
    for (arma::uword r = 0; r < v.SubLoadMatrix.n_rows; ++r) // row after row
        for (arma::uword c = 0; c < v.SubLoadMatrix.n_cols; ++c)
            out.writeDouble(v.SubLoadMatrix(r, c));
    // Two list levels: the outer count is followed, for each entry, by an inner count and that
    // many layers. An entry without layers still takes its 4-byte count, which keeps the later
    // entries in their positions.
    calcOutWriteList(out, v.SubLoadLays, [&](const std::vector<pushResultsLay>& lays) {
        calcOutWriteList(out, lays, [&](const pushResultsLay& lay) { iWritePushResultsLay(out, lay); });
    });
}

void mCalcoloGroup::iReadPLoadResults(iInStream& in, pLoadResults& v) {
    iReadPushResultsBase(in, v);
    calcOutReadValues(in, v.Positions);
    calcOutReadValues(in, v.Depths);
    // The dimensions decide an allocation, so they are not read from a stream that has already
    // failed.
    if (in.fail())
        return;
    const std::int32_t rows = in.readInt();
    const std::int32_t cols = in.readInt();
    // The dimensions are checked before memory is reserved. The signs are tested one by one
    // because -2 and -3 would give a plausible product of 6. The product is formed in 64 bits,
    // since 65536 by 65536 would overflow a 32-bit integer. For 3 by 2 the stream is asked whether
    // it can hold 6 values of 8 bytes.
    if (in.fail() || rows < 0 || cols < 0 || !in.canHold(std::int64_t(rows) * std::int64_t(cols), 8)) {
        // Bad dimensions are turned into a stream failure, so callers that test in.fail() stop as
        // they do for a short read. SubLoadMatrix and SubLoadLays are not touched in that case.
        in.setstate(std::ios::failbit);
        return;
    }
    // set_size gives the shape but no defined contents, and the loops below then assign each
    // element in the row order of the writer. A zero dimension leaves an empty matrix and skips
    // the loops.
    v.SubLoadMatrix.set_size(arma::uword(rows), arma::uword(cols));
    for (std::int32_t r = 0; r < rows; ++r)
        for (std::int32_t c = 0; c < cols; ++c)
            v.SubLoadMatrix(arma::uword(r), arma::uword(c)) = in.readDouble();
    // The outer bound is the size of an empty inner list, not kOutLay, because an entry may have
    // no layers. Using the layer size here would overstate the space a list of empty entries
    // needs.
    ferrow::readList(in, v.SubLoadLays, kOutList, [&](std::vector<pushResultsLay>& lays) {
        ferrow::readList(in, lays, kOutLay, [&](pushResultsLay& lay) { iReadPushResultsLay(in, lay); });
    });
}

void mCalcoloGroup::iWriteResultsCond(iOutStream& out, const mResultsCond& v) {
    out.writeString(v.Name);
    // Walks over pointers so that the vectors are not copied into the braced list. Uniform, strip
    // and line results share one record type, so their order here is the only thing that tells
    // them apart in the stream.
    for (const std::vector<pushResults>* list : {&v.UniformResults, &v.StripResults, &v.LineResults})
        calcOutWriteList(out, *list, [&](const pushResults& p) { iWritePushResults(out, p); });
    calcOutWriteList(out, v.PointResults, [&](const pLoadResults& p) { iWritePLoadResults(out, p); });
    // Written last and without a version test: the writers produce the newest layout, so data
    // stored by them has to be read back with version 3 or higher.
    out.writeInt(v.getCondID());
}

// The version belongs to the stored data, not to this record, and is handed down from the outer
// readers. It decides whether each element of the list ends with the condition ID, so a wrong
// version misplaces the second and later elements.
void mCalcoloGroup::iReadResultsCond(iInStream& in, mResultsCond& v, int version) {
    v.Name = in.readString();
    for (std::vector<pushResults>* list : {&v.UniformResults, &v.StripResults, &v.LineResults})
        ferrow::readList(in, *list, kOutPush, [&](pushResults& p) { iReadPushResults(in, p); });
    ferrow::readList(in, v.PointResults, kOutPLoad, [&](pLoadResults& p) { iReadPLoadResults(in, p); });
    // Before version 3 the record ends with PointResults. Reading on would take 4 bytes of the
    // following data, so the function returns and the condition ID keeps the value it had.
    if (in.fail() || version < 3)
        return;
    v.setCondID(in.readInt());
}

void mCalcoloGroup::iWriteResultsComm(iOutStream& out, const mResultsComm& v) {
    // This block is embedded in the stem and foundation diagrams and in the overturning, sliding,
    // bearing, pile and displacement checks. A change to its layout therefore reaches all of those
    // records at once.
    out.writeDouble(v.getM());
    out.writeDouble(v.getTheta());
    calcOutWritePoint(out, v.Resultant);
    calcOutWritePoint(out, v.Weight);
    calcOutWritePoint(out, v.WeightPoint);
    calcOutWritePoints(out, v.SoilWeights);
    calcOutWritePoints(out, v.SoilWeightPoints);
    calcOutWriteValues(out, v.Depths);
    iWriteSollDiagrams(out, v.Diagrams);
    iWritePushResults(out, v.SoilPush);
    iWritePushResults(out, v.WaterPush);
    iWritePushResults(out, v.SeismWaterPush);
    calcOutWriteList(out, v.CondResults, [&](const mResultsCond& c) { iWriteResultsCond(out, c); });
}

void mCalcoloGroup::iReadResultsComm(iInStream& in, mResultsComm& v, int version) {
    // Each value is read in a statement of its own. C++ does not fix the order in which the
    // arguments of one call are evaluated, so gathering several reads in one call could exchange M
    // and Theta.
    v.setM(in.readDouble());
    v.setTheta(in.readDouble());
    calcOutReadPoint(in, v.Resultant);
    calcOutReadPoint(in, v.Weight);
    calcOutReadPoint(in, v.WeightPoint);
    calcOutReadPoints(in, v.SoilWeights);
    calcOutReadPoints(in, v.SoilWeightPoints);
    calcOutReadValues(in, v.Depths);
    // Stops before the nested records; the diagrams, the three thrusts and CondResults then keep
    // their previous contents.
    if (in.fail())
        return;
    iReadSollDiagrams(in, v.Diagrams);
    // Soil, water and seismic water thrust share one reader, taken in the order in which they were
    // written. The test inside the loop leaves the later thrusts alone once one has failed.
    for (pushResults* push : {&v.SoilPush, &v.WaterPush, &v.SeismWaterPush})
        if (!in.fail())
            iReadPushResults(in, *push);
    // The version is needed in this function only for the condition ID at the end of each element;
    // the rest of the block is the same in each version.
    ferrow::readList(in, v.CondResults, kOutCond, [&](mResultsCond& c) { iReadResultsCond(in, c, version); });
}

// Shared by the foundation diagrams, the surface bearing check and the displacement check. The
// contact pressure diagram uses the ordinary thrust record, so a change to iWritePushResults also
// changes this one.
void mCalcoloGroup::iWritePressFond(iOutStream& out, const mPressFond& v) {
    out.writeDouble(v.getBr());
    out.writeDouble(v.getPvalle());
    out.writeDouble(v.getPmonte());
    out.writeDouble(v.getPmean());
    out.writeBool(v.getIsEquilib());
    out.writeBool(v.getIsParalyze());
    iWritePushResults(out, v.Diagram);
}

// The four doubles and two flags are read without a test between them; callers test the stream
// after this function returns and before they go on to the next record.
void mCalcoloGroup::iReadPressFond(iInStream& in, mPressFond& v) {
    v.setBr(in.readDouble());
    v.setPvalle(in.readDouble());
    v.setPmonte(in.readDouble());
    v.setPmean(in.readDouble());
    v.setIsEquilib(in.readBool());
    v.setIsParalyze(in.readBool());
    iReadPushResults(in, v.Diagram);
}

// The forces come first and the flag after them, unlike the check records that open with their
// flag. The lists run N, M, V and the end points close the record, the reverse of
// iWriteSollDiagrams in both respects.
void mCalcoloGroup::iWriteCantStemDiagrams(iOutStream& out, const mCantStemDiagrams& v) {
    iWriteResultsComm(out, v.Actions);
    out.writeBool(v.getIsExecute());
    calcOutWriteValues(out, v.Abscissae);
    calcOutWriteValues(out, v.N);
    calcOutWriteValues(out, v.M);
    calcOutWriteValues(out, v.V);
    calcOutWritePoint(out, v.StartPoint);
    calcOutWritePoint(out, v.EndPoint);
}

void mCalcoloGroup::iReadCantStemDiagrams(iInStream& in, mCantStemDiagrams& v, int version) {
    iReadResultsComm(in, v.Actions, version);
    if (in.fail())
        return;
    v.setIsExecute(in.readBool());
    calcOutReadValues(in, v.Abscissae);
    calcOutReadValues(in, v.N);
    calcOutReadValues(in, v.M);
    calcOutReadValues(in, v.V);
    // With a failed list the end points are left unread, so StartPoint and EndPoint stay as they
    // were.
    if (in.fail())
        return;
    calcOutReadPoint(in, v.StartPoint);
    calcOutReadPoint(in, v.EndPoint);
}

// Used for both the heel and the tip cantilever, one record after the other. It carries no flag of
// its own; the one in mFondDiagrams covers both.
void mCalcoloGroup::iWriteCantFondDiagrams(iOutStream& out, const mCantFondDiagrams& v) {
    calcOutWritePoints(out, v.SoilLoads);
    calcOutWritePoints(out, v.SoilPress);
    calcOutWritePoints(out, v.PileActions);
    calcOutWriteValues(out, v.PilePositions);
    calcOutWriteValues(out, v.Abscissae);
    calcOutWriteValues(out, v.N);
    calcOutWriteValues(out, v.M); // M before V
    calcOutWriteValues(out, v.V);
    calcOutWritePoint(out, v.StartPoint);
    calcOutWritePoint(out, v.EndPoint);
}

// Takes no version because nothing in this record depends on it. Points and values go through
// different list readers: the first three lists hold 16-byte points, the others 8-byte doubles.
void mCalcoloGroup::iReadCantFondDiagrams(iInStream& in, mCantFondDiagrams& v) {
    calcOutReadPoints(in, v.SoilLoads);
    calcOutReadPoints(in, v.SoilPress);
    calcOutReadPoints(in, v.PileActions);
    calcOutReadValues(in, v.PilePositions);
    calcOutReadValues(in, v.Abscissae);
    calcOutReadValues(in, v.N);
    calcOutReadValues(in, v.M);
    calcOutReadValues(in, v.V);
    if (in.fail())
        return;
    calcOutReadPoint(in, v.StartPoint);
    calcOutReadPoint(in, v.EndPoint);
}

void mCalcoloGroup::iWriteFondDiagrams(iOutStream& out, const mFondDiagrams& v) {
    iWriteResultsComm(out, v.Actions);
    iWritePressFond(out, v.PressFond);
    iWriteCantFondDiagrams(out, v.Heel);
    iWriteCantFondDiagrams(out, v.Tip);
    // Here the flag ends the record. Its place differs from one record to another, so it has to be
    // looked up in each writer.
    out.writeBool(v.getIsExecute());
}

void mCalcoloGroup::iReadFondDiagrams(iInStream& in, mFondDiagrams& v, int version) {
    iReadResultsComm(in, v.Actions, version);
    // A test follows each nested record, so a failure in the forces leaves the pressures, both
    // cantilevers and the flag untouched, and one in the heel leaves the tip and the flag.
    if (in.fail())
        return;
    iReadPressFond(in, v.PressFond);
    if (in.fail())
        return;
    iReadCantFondDiagrams(in, v.Heel);
    if (in.fail())
        return;
    iReadCantFondDiagrams(in, v.Tip);
    if (in.fail())
        return;
    v.setIsExecute(in.readBool());
}

// This block is stored three times in a load combination: on its own, at the head of the stress
// limit check and at the head of the crack check. Each copy is complete, with its own stem and
// foundation diagrams.
void mCalcoloGroup::iWriteStrVerify(iOutStream& out, const mStrVerify& v) {
    out.writeBool(v.getIsExecute());
    iWriteCantStemDiagrams(out, v.StemDiagrams);
    iWriteFondDiagrams(out, v.FondDiagrams);
}

void mCalcoloGroup::iReadStrVerify(iInStream& in, mStrVerify& v, int version) {
    v.setIsExecute(in.readBool());
    iReadCantStemDiagrams(in, v.StemDiagrams, version);
    if (in.fail())
        return;
    iReadFondDiagrams(in, v.FondDiagrams, version);
}

void mCalcoloGroup::iWriteEnvelopeDiagrams(iOutStream& out, const mEnvelopediagrams& v) {
    calcOutWritePoint(out, v.StartPoint);
    calcOutWritePoint(out, v.EndPoint);
    // The three maxima come before the three minima, each group in the order N, M, V. Seven counts
    // are stored even when the envelope is empty, so an empty one takes 32 + 28 = 60 bytes.
    for (const std::vector<double>* list :
         {&v.Abscissae, &v.NMax, &v.MMax, &v.VMax, &v.NMin, &v.MMin, &v.VMin})
        calcOutWriteValues(out, *list);
}

void mCalcoloGroup::iReadEnvelopeDiagrams(iInStream& in, mEnvelopediagrams& v) {
    calcOutReadPoint(in, v.StartPoint);
    calcOutReadPoint(in, v.EndPoint);
    // The list of members has to match the writer's list exactly: seven vectors of one type give
    // no sign of a swap between, for example, MMax and VMax.
    for (std::vector<double>* list : {&v.Abscissae, &v.NMax, &v.MMax, &v.VMax, &v.NMin, &v.MMin, &v.VMin})
        calcOutReadValues(in, *list);
}

void mCalcoloGroup::iWriteEnvelopeGroup(iOutStream& out, const mEnvelopeGroup& v) {
    out.writeBool(v.getIsExecute());
    iWriteEnvelopeDiagrams(out, v.Stem);
    iWriteEnvelopeDiagrams(out, v.Heel);
    iWriteEnvelopeDiagrams(out, v.Tip);
}

void mCalcoloGroup::iReadEnvelopeGroup(iInStream& in, mEnvelopeGroup& v) {
    v.setIsExecute(in.readBool());
    // A failure in one envelope leaves the ones after it unchanged; Stem, Heel and Tip are read in
    // the order written.
    for (mEnvelopediagrams* envelope : {&v.Stem, &v.Heel, &v.Tip})
        if (!in.fail())
            iReadEnvelopeDiagrams(in, *envelope);
}

// ---- geotechnical checks --------------------------------------------------------------------

void mCalcoloGroup::iWriteVerOverturn(iOutStream& out, const mOverturnVerify& v) {
    out.writeBool(v.getIsExecute());
    out.writeDouble(v.getMr());
    out.writeDouble(v.getMs());
    out.writeDouble(v.getSF());
    iWriteResultsComm(out, v.Actions);
}

// The scalar results precede the forces, so they are already assigned when the larger block fails.
// The caller has to test the stream before it uses the record, since it may be filled only in
// part.
void mCalcoloGroup::iReadVerOverturn(iInStream& in, mOverturnVerify& v, int version) {
    v.setIsExecute(in.readBool());
    v.setMr(in.readDouble());
    v.setMs(in.readDouble());
    v.setSF(in.readDouble());
    iReadResultsComm(in, v.Actions, version);
}

// Both flags lead the record, before the three doubles. PassivePush is written whatever
// getIsActivePassPush returns, so the layout does not depend on the flag.
void mCalcoloGroup::iWriteVerSliding(iOutStream& out, const mSlidingVerify& v) {
    out.writeBool(v.getIsExecute());
    out.writeBool(v.getIsActivePassPush());
    out.writeDouble(v.getISS());
    out.writeDouble(v.getRS());
    out.writeDouble(v.getSF());
    iWriteResultsComm(out, v.Actions);
    calcOutWritePoint(out, v.LocalForce); // the slot of the sliding point
    iWritePushResults(out, v.PassivePush);
}

void mCalcoloGroup::iReadVerSliding(iInStream& in, mSlidingVerify& v, int version) {
    v.setIsExecute(in.readBool());
    v.setIsActivePassPush(in.readBool());
    v.setISS(in.readDouble());
    v.setRS(in.readDouble());
    v.setSF(in.readDouble());
    iReadResultsComm(in, v.Actions, version);
    // The force and the passive thrust come after a block of variable length; if that block
    // failed, their position in the stream is not known.
    if (in.fail())
        return;
    calcOutReadPoint(in, v.LocalForce);
    iReadPushResults(in, v.PassivePush);
}

void mCalcoloGroup::iWriteQlimSurfVerify(iOutStream& out, const mQlimSurfVerify& v) {
    out.writeBool(v.getIsExecute());
    out.writeDouble(v.getSF());
    iWriteResultsComm(out, v.Actions);
    iWritePressFond(out, v.PressFond);
    // SurfData closes the record through its own writer in this class, so its layout is kept in
    // one place.
    iWriteQlsurfdata(out, v.SurfData);
}

void mCalcoloGroup::iReadQlimSurfVerify(iInStream& in, mQlimSurfVerify& v, int version) {
    v.setIsExecute(in.readBool());
    v.setSF(in.readDouble());
    iReadResultsComm(in, v.Actions, version);
    if (in.fail())
        return;
    iReadPressFond(in, v.PressFond);
    if (in.fail())
        return;
    iReadQlsurfdata(in, v.SurfData);
}

// One row of piles. VData and HData are both stored for each row, whichever of the two pile checks
// the row belongs to, so the same reader serves both.
void mCalcoloGroup::iWriteFilePileVerify(iOutStream& out, const mFilePileVerify& v) {
    out.writeDouble(v.getSF());
    out.writeDouble(v.getPosRispG());
    out.writeDouble(v.getR());
    out.writeDouble(v.getRd());
    out.writeInt(v.getNt());
    out.writeInt(v.getNtmin());
    iWriteQLVpiledata(out, v.VData);
    iWriteQLHpiledata(out, v.HData);
}

void mCalcoloGroup::iReadFilePileVerify(iInStream& in, mFilePileVerify& v) {
    v.setSF(in.readDouble());
    v.setPosRispG(in.readDouble());
    v.setR(in.readDouble());
    v.setRd(in.readDouble());
    v.setNt(in.readInt());
    v.setNtmin(in.readInt());
    iReadQLVpiledata(in, v.VData);
    // Keeps HData unchanged when VData could not be read; the six scalars above have been assigned
    // by then.
    if (in.fail())
        return;
    iReadQLHpiledata(in, v.HData);
}

// One record type serves both QlimVPileVerify and QlimHPileVerify; only their place in
// iWriteCombResults tells them apart.
void mCalcoloGroup::iWriteQlimPileVerify(iOutStream& out, const mQlimPileVerify& v) {
    out.writeBool(v.getIsExecute());
    out.writeDouble(v.getSF());
    iWriteResultsComm(out, v.Actions);
    calcOutWriteList(out, v.PileRows, [&](const mFilePileVerify& row) { iWriteFilePileVerify(out, row); });
}

void mCalcoloGroup::iReadQlimPileVerify(iInStream& in, mQlimPileVerify& v, int version) {
    v.setIsExecute(in.readBool());
    v.setSF(in.readDouble());
    iReadResultsComm(in, v.Actions, version);
    ferrow::readList(in, v.PileRows, kOutFilePile,
                    [&](mFilePileVerify& row) { iReadFilePileVerify(in, row); });
}

// The third flag stands between BasePoint and Area, not beside the first two. Moving it would keep
// the record length and thus raise no error, but would shift the values between.
void mCalcoloGroup::iWriteClipData(iOutStream& out, const mClipData& v) {
    out.writeBool(v.IsWall);
    out.writeBool(v.IsLoaded);
    out.writeDouble(v.Width);
    out.writeDouble(v.BaseLength);
    calcOutWritePoint(out, v.BasePoint);
    out.writeBool(v.IsUnderWater);
    out.writeDouble(v.Area);
    calcOutWritePoint(out, v.Centroid);
    calcOutWritePoints(out, v.Polygon);
    for (double d : {v.PieceWeight, v.LeverArm, v.Phi, v.Cohesion, v.Alpha, v.PorePressure, v.UniformLoad,
                     v.StripLoad, v.LineLoad, v.PointLoad})
        out.writeDouble(d);
}

// Element is not stored: reading leaves it as it was.
void mCalcoloGroup::iReadClipData(iInStream& in, mClipData& v) {
    v.IsWall = in.readBool();
    v.IsLoaded = in.readBool();
    v.Width = in.readDouble();
    v.BaseLength = in.readDouble();
    calcOutReadPoint(in, v.BasePoint);
    v.IsUnderWater = in.readBool();
    v.Area = in.readDouble();
    calcOutReadPoint(in, v.Centroid);
    calcOutReadPoints(in, v.Polygon);
    if (in.fail())
        return;
    // Pointers let the loop assign the members themselves. The ten names must stay in the order of
    // the writer's list; a name added to one list only would misalign each slice piece that
    // follows.
    for (double* d : {&v.PieceWeight, &v.LeverArm, &v.Phi, &v.Cohesion, &v.Alpha, &v.PorePressure,
                      &v.UniformLoad, &v.StripLoad, &v.LineLoad, &v.PointLoad})
        *d = in.readDouble();
}

void mCalcoloGroup::iWriteSlopeVerify(iOutStream& out, const mSlopeVerify& v) {
    out.writeBool(v.getIsExecute());
    out.writeDouble(v.getSF());
    out.writeDouble(v.getRmin());
    out.writeInt(v.getNgmin());
    calcOutWritePoint(out, v.Centre);
    calcOutWriteValues(out, v.CentreSF);
    calcOutWriteValues(out, v.CentreRadius);
    // A slice is a list of pieces, so two counts are nested. Example: two slices with 1 and 3
    // pieces store 2, then 1 and one piece, then 3 and three pieces.
    calcOutWriteList(out, v.Slices, [&](const std::vector<mClipData>& slice) {
        calcOutWriteList(out, slice, [&](const mClipData& piece) { iWriteClipData(out, piece); });
    });
    calcOutWritePoints(out, v.CirclePoints);
    // From here on the fields exist only in version 3 and later. They stand at the end of the
    // record so that the part before them keeps the older layout.
    out.writeDouble(v.getVrdPile());
    out.writeDouble(v.getMstab());
    out.writeDouble(v.getMdestab());
    calcOutWriteValues(out, v.CentreMstab);
    calcOutWriteValues(out, v.CentreMdestab);
    calcOutWriteValues(out, v.CentreVrdPile);
}

void mCalcoloGroup::iReadSlopeVerify(iInStream& in, mSlopeVerify& v, int version) {
    v.setIsExecute(in.readBool());
    v.setSF(in.readDouble());
    v.setRmin(in.readDouble());
    v.setNgmin(in.readInt());
    calcOutReadPoint(in, v.Centre);
    calcOutReadValues(in, v.CentreSF);
    calcOutReadValues(in, v.CentreRadius);
    // The outer bound is one list count because a slice may have no pieces; the inner bound is the
    // piece with an empty Polygon.
    ferrow::readList(in, v.Slices, kOutList, [&](std::vector<mClipData>& slice) {
        ferrow::readList(in, slice, kOutClip, [&](mClipData& piece) { iReadClipData(in, piece); });
    });
    calcOutReadPoints(in, v.CirclePoints);
    // Older data ends the record at CirclePoints. The pile resistance, the two moments and the
    // three lists per centre then keep the values v had on entry, so the caller should pass a
    // freshly initialised object.
    if (in.fail() || version < 3)
        return;
    v.setVrdPile(in.readDouble());
    v.setMstab(in.readDouble());
    v.setMdestab(in.readDouble());
    calcOutReadValues(in, v.CentreMstab);
    calcOutReadValues(in, v.CentreMdestab);
    calcOutReadValues(in, v.CentreVrdPile);
}

// This record entered the layout with version 2; its reader is called only from that version on.
void mCalcoloGroup::iWriteDispVerify(iOutStream& out, const mDispVerify& v) {
    out.writeBool(v.getIsExecute());
    iWriteResultsComm(out, v.Actions);
    iWritePressFond(out, v.PressFond);
    calcOutWritePoint(out, v.DispW);
    calcOutWritePoint(out, v.DispS);
    out.writeDouble(v.getTheta());
    out.writeDouble(v.getSF());
}

void mCalcoloGroup::iReadDispVerify(iInStream& in, mDispVerify& v, int version) {
    v.setIsExecute(in.readBool());
    iReadResultsComm(in, v.Actions, version);
    // The forces and the pressures each end at a position that depends on their lists, so the
    // displacements can be read only when both have succeeded.
    if (in.fail())
        return;
    iReadPressFond(in, v.PressFond);
    if (in.fail())
        return;
    calcOutReadPoint(in, v.DispW);
    calcOutReadPoint(in, v.DispS);
    v.setTheta(in.readDouble());
    v.setSF(in.readDouble());
}

// ---- service stresses and cracks ------------------------------------------------------------

void mCalcoloGroup::iWriteGeometryProperty(iOutStream& out, const mGeometryProperty& v) {
    // The braced list calls the getters from left to right and the loop writes them in that order:
    // eight doubles, the 64 bytes counted in kOutCrack and kOutStressLim.
    for (double d :
         {v.getB(), v.getH(), v.getC(), v.getFieq(), v.getSpacing(), v.getAs(), v.getBeta(), v.getAsTesa()})
        out.writeDouble(d);
}

void mCalcoloGroup::iReadGeometryProperty(iInStream& in, mGeometryProperty& v) {
    using S = void (mGeometryProperty::*)(double);
    // Walks the setters in the order of the getters above, one double for each. The braced list
    // needs entries of one and the same type, so a setter taking anything but a double, or
    // returning a value, would not compile here.
    for (S setter : {&mGeometryProperty::setB, &mGeometryProperty::setH, &mGeometryProperty::setC,
                     &mGeometryProperty::setFieq, &mGeometryProperty::setSpacing, &mGeometryProperty::setAs,
                     &mGeometryProperty::setBeta, &mGeometryProperty::setAsTesa})
        (v.*setter)(in.readDouble());
}

void mCalcoloGroup::iWriteStressState(iOutStream& out, const mStressState& v) {
    // Upper value before lower value for each quantity, and Yn last: seven doubles, 56 bytes.
    for (double d : {v.getSigmaC_sup(), v.getSigmaC_inf(), v.getSigmaS_sup(), v.getSigmaS_inf(),
                     v.getEpsS_sup(), v.getEpsS_inf(), v.getYn()})
        out.writeDouble(d);
}

void mCalcoloGroup::iReadStressState(iInStream& in, mStressState& v) {
    using S = void (mStressState::*)(double);
    // The same setter walk as for the geometry; a value added to the getter list needs its setter
    // at the same position here.
    for (S setter : {&mStressState::setSigmaC_sup, &mStressState::setSigmaC_inf, &mStressState::setSigmaS_sup,
                     &mStressState::setSigmaS_inf, &mStressState::setEpsS_sup, &mStressState::setEpsS_inf,
                     &mStressState::setYn})
        (v.*setter)(in.readDouble());
}

// N and M are taken out of Stresses and stored as two plain doubles. Domain is the only part of
// variable length: an empty one gives 29 bytes, and each point adds 16.
void mCalcoloGroup::iWriteCrackStateControl(iOutStream& out, const mCrackStateControl& v) {
    out.writeBool(v.getIsCracked());
    out.writeDouble(v.getSF());
    out.writeDouble(v.Stresses.getN());
    out.writeDouble(v.Stresses.getM());
    calcOutWritePoints(out, v.Domain);
}

void mCalcoloGroup::iReadCrackStateControl(iInStream& in, mCrackStateControl& v) {
    v.setIsCracked(in.readBool());
    v.setSF(in.readDouble());
    v.Stresses.setN(in.readDouble());
    v.Stresses.setM(in.readDouble());
    calcOutReadPoints(in, v.Domain);
}

void mCalcoloGroup::iWriteCrackControlResults(iOutStream& out, const mCrackControlResults& v) {
    iWriteStressState(out, v.StressState);
    iWriteCrackStateControl(out, v.CrackState);
    out.writeDouble(v.getAsmin());
    out.writeDouble(v.getEm());
    out.writeDouble(v.getSrmax());
    out.writeDouble(v.getWk());
}

void mCalcoloGroup::iReadCrackControlResults(iInStream& in, mCrackControlResults& v) {
    iReadStressState(in, v.StressState);
    iReadCrackStateControl(in, v.CrackState);
    // The crack state ends with a list, so this is the point where a failure matters for the
    // position; the four closing doubles are then left alone.
    if (in.fail())
        return;
    v.setAsmin(in.readDouble());
    v.setEm(in.readDouble());
    v.setSrmax(in.readDouble());
    v.setWk(in.readDouble());
}

// X and Sf stand at the end of this record but at the start of the stress limit record, so the two
// readers cannot be exchanged although they share most parts.
void mCalcoloGroup::iWriteCrackResults(iOutStream& out, const mCrackResults& v) {
    iWriteGeometryProperty(out, v.Geometry);
    out.writeDouble(v.Stresses.getN());
    out.writeDouble(v.Stresses.getM());
    iWriteCrackControlResults(out, v.Control);
    out.writeDouble(v.getX());
    out.writeDouble(v.getSf());
}

void mCalcoloGroup::iReadCrackResults(iInStream& in, mCrackResults& v) {
    iReadGeometryProperty(in, v.Geometry);
    v.Stresses.setN(in.readDouble());
    v.Stresses.setM(in.readDouble());
    iReadCrackControlResults(in, v.Control);
    if (in.fail())
        return;
    v.setX(in.readDouble());
    v.setSf(in.readDouble());
}

void mCalcoloGroup::iWriteStemCrackVerify(iOutStream& out, const mStemCrackVerify& v) {
    out.writeBool(v.getIsExecute());
    out.writeDouble(v.getWmax());
    calcOutWriteList(out, v.Sections, [&](const mCrackResults& s) { iWriteCrackResults(out, s); });
}

void mCalcoloGroup::iReadStemCrackVerify(iInStream& in, mStemCrackVerify& v) {
    v.setIsExecute(in.readBool());
    v.setWmax(in.readDouble());
    // A section is accepted as an element from 213 bytes upwards; the points in its Domain make it
    // longer.
    ferrow::readList(in, v.Sections, kOutCrack, [&](mCrackResults& s) { iReadCrackResults(in, s); });
}

void mCalcoloGroup::iWriteFondCrackVerify(iOutStream& out, const mFondCrackVerify& v) {
    out.writeBool(v.getIsExecute());
    out.writeDouble(v.getWmax());
    out.writeDouble(v.getSigmat());
    // Heel and tip sections are two separate lists, each with its own count, so they may differ in
    // length and either may be empty.
    calcOutWriteList(out, v.HeelSections, [&](const mCrackResults& s) { iWriteCrackResults(out, s); });
    calcOutWriteList(out, v.TipSections, [&](const mCrackResults& s) { iWriteCrackResults(out, s); });
}

void mCalcoloGroup::iReadFondCrackVerify(iInStream& in, mFondCrackVerify& v) {
    v.setIsExecute(in.readBool());
    v.setWmax(in.readDouble());
    v.setSigmat(in.readDouble());
    ferrow::readList(in, v.HeelSections, kOutCrack, [&](mCrackResults& s) { iReadCrackResults(in, s); });
    ferrow::readList(in, v.TipSections, kOutCrack, [&](mCrackResults& s) { iReadCrackResults(in, s); });
}

void mCalcoloGroup::iWriteCrackVerify(iOutStream& out, const mCrackVerify& v) {
    iWriteStrVerify(out, v.StrVerify);
    iWriteStemCrackVerify(out, v.Stem);
    iWriteFondCrackVerify(out, v.Fond);
}

// The version is passed on for StrVerify alone, whose forces contain the condition results; the
// stem and foundation parts have one layout.
void mCalcoloGroup::iReadCrackVerify(iInStream& in, mCrackVerify& v, int version) {
    iReadStrVerify(in, v.StrVerify, version);
    if (in.fail())
        return;
    iReadStemCrackVerify(in, v.Stem);
    if (in.fail())
        return;
    iReadFondCrackVerify(in, v.Fond);
}

void mCalcoloGroup::iWriteStressLimResults(iOutStream& out, const mStressLimResults& v) {
    out.writeDouble(v.getX());
    out.writeDouble(v.getSf());
    iWriteGeometryProperty(out, v.Geometry);
    out.writeDouble(v.Stresses.getN());
    out.writeDouble(v.Stresses.getM());
    iWriteStressState(out, v.StressState);
    iWriteCrackStateControl(out, v.CrackState);
}

// No test stands between the parts, since Geometry, Stresses and StressState have a fixed length
// and the one list comes last, inside CrackState.
void mCalcoloGroup::iReadStressLimResults(iInStream& in, mStressLimResults& v) {
    v.setX(in.readDouble());
    v.setSf(in.readDouble());
    iReadGeometryProperty(in, v.Geometry);
    v.Stresses.setN(in.readDouble());
    v.Stresses.setM(in.readDouble());
    iReadStressState(in, v.StressState);
    iReadCrackStateControl(in, v.CrackState);
}

void mCalcoloGroup::iWriteStemStressLimVerify(iOutStream& out, const mStemStressLimVerify& v) {
    out.writeBool(v.getIsExecute());
    calcOutWriteList(out, v.Sections, [&](const mStressLimResults& s) { iWriteStressLimResults(out, s); });
    // The limits follow the sections, so their position depends on how many sections were stored.
    out.writeDouble(v.Limits.getSigmaC_lim());
    out.writeDouble(v.Limits.getSigmaS_lim());
}

void mCalcoloGroup::iReadStemStressLimVerify(iInStream& in, mStemStressLimVerify& v) {
    v.setIsExecute(in.readBool());
    ferrow::readList(in, v.Sections, kOutStressLim,
                    [&](mStressLimResults& s) { iReadStressLimResults(in, s); });
    // After a failed section list the two limits are not read and keep their former values.
    if (in.fail())
        return;
    v.Limits.setSigmaC_lim(in.readDouble());
    v.Limits.setSigmaS_lim(in.readDouble());
}

void mCalcoloGroup::iWriteFondStressLimVerify(iOutStream& out, const mFondStressLimVerify& v) {
    out.writeBool(v.getIsExecute());
    calcOutWriteList(out, v.HeelSections,
                     [&](const mStressLimResults& s) { iWriteStressLimResults(out, s); });
    calcOutWriteList(out, v.TipSections, [&](const mStressLimResults& s) { iWriteStressLimResults(out, s); });
    out.writeDouble(v.Limits.getSigmaC_lim());
    out.writeDouble(v.Limits.getSigmaS_lim());
}

void mCalcoloGroup::iReadFondStressLimVerify(iInStream& in, mFondStressLimVerify& v) {
    v.setIsExecute(in.readBool());
    ferrow::readList(in, v.HeelSections, kOutStressLim,
                    [&](mStressLimResults& s) { iReadStressLimResults(in, s); });
    ferrow::readList(in, v.TipSections, kOutStressLim,
                    [&](mStressLimResults& s) { iReadStressLimResults(in, s); });
    // One test covers both lists; it stands before the limits because these can be located only
    // after both lists have been read to their end.
    if (in.fail())
        return;
    v.Limits.setSigmaC_lim(in.readDouble());
    v.Limits.setSigmaS_lim(in.readDouble());
}

void mCalcoloGroup::iWriteStressLimVerify(iOutStream& out, const mStressLimVerify& v) {
    iWriteStrVerify(out, v.StrVerify);
    iWriteStemStressLimVerify(out, v.Stem);
    iWriteFondStressLimVerify(out, v.Fond);
}

void mCalcoloGroup::iReadStressLimVerify(iInStream& in, mStressLimVerify& v, int version) {
    iReadStrVerify(in, v.StrVerify, version);
    if (in.fail())
        return;
    // The record is read part by part with a test in between, so the parts that succeeded stay
    // assigned and the later ones keep their old contents.
    iReadStemStressLimVerify(in, v.Stem);
    if (in.fail())
        return;
    iReadFondStressLimVerify(in, v.Fond);
}

// The order is fixed by the stored layout. The first seven parts form the version 1 record and the
// last three were added for version 2, so new parts belong at the end, behind a version test in
// the reader.
void mCalcoloGroup::iWriteCombResults(iOutStream& out, const mCombResults& v) {
    iWriteStrVerify(out, v.StrVerify);
    iWriteVerOverturn(out, v.OverturnVerify);
    iWriteVerSliding(out, v.SlidingVerify);
    iWriteQlimSurfVerify(out, v.QlimSurfVerify);
    iWriteQlimPileVerify(out, v.QlimVPileVerify);
    iWriteQlimPileVerify(out, v.QlimHPileVerify);
    iWriteSlopeVerify(out, v.SlopeVerify);
    iWriteStressLimVerify(out, v.StressLimVerify);
    iWriteCrackVerify(out, v.CrackVerify);
    iWriteDispVerify(out, v.DispVerify);
}

void mCalcoloGroup::iReadCombResults(iInStream& in, mCombResults& v, int version) {
    // The seven readers are gathered in a table so that one loop can test the stream before each
    // of them. The lambdas hold references to the parameters, which is sound because they are run
    // and dropped within this call.
    const std::function<void()> parts[] = {
        [&] { iReadStrVerify(in, v.StrVerify, version); },
        [&] { iReadVerOverturn(in, v.OverturnVerify, version); },
        [&] { iReadVerSliding(in, v.SlidingVerify, version); },
        [&] { iReadQlimSurfVerify(in, v.QlimSurfVerify, version); },
        [&] { iReadQlimPileVerify(in, v.QlimVPileVerify, version); },
        [&] { iReadQlimPileVerify(in, v.QlimHPileVerify, version); },
        [&] { iReadSlopeVerify(in, v.SlopeVerify, version); },
    };
    for (const std::function<void()>& part : parts) {
        // The test comes before each part, so a stream that has already failed on entry changes
        // nothing in v.
        if (in.fail())
            return;
        part();
    }
    // Version 1 data ends after the slope check; the stress limit, crack and displacement results
    // then stay as they were. Version 2 data passes this test, yet its nested records still lack
    // the version 3 fields, which is why the version is handed on below.
    if (in.fail() || version < 2)
        return;
    iReadStressLimVerify(in, v.StressLimVerify, version);
    if (in.fail())
        return;
    iReadCrackVerify(in, v.CrackVerify, version);
    if (in.fail())
        return;
    iReadDispVerify(in, v.DispVerify, version);
}

// ---- designed reinforcement -----------------------------------------------------------------

void mCalcoloGroup::iWriteSectionCaVerify(iOutStream& out, const mSectionCaVerify& v) {
    // Values for the positive and the negative moment alternate, except that Nd stands between the
    // two resisting and the two design moments. The sequence has to be kept as it is, since all
    // are plain doubles.
    for (double d :
         {v.getBase(), v.getAltezza(), v.getCopriferro(), v.getX(), v.getMuplus(), v.getMuneg(), v.getNd(),
          v.getMdplus(), v.getMdneg(), v.getNAxisplus(), v.getNAxisneg(), v.getSfPlus(), v.getSfNeg()})
        out.writeDouble(d);
}

void mCalcoloGroup::iReadSectionCaVerify(iInStream& in, mSectionCaVerify& v) {
    using S = void (mSectionCaVerify::*)(double);
    // Thirteen setters for thirteen stored doubles. One setter missing would leave 8 bytes unread,
    // and the next section would start with the last value of this one.
    for (S setter :
         {&mSectionCaVerify::setBase, &mSectionCaVerify::setAltezza, &mSectionCaVerify::setCopriferro,
          &mSectionCaVerify::setX, &mSectionCaVerify::setMuplus, &mSectionCaVerify::setMuneg,
          &mSectionCaVerify::setNd, &mSectionCaVerify::setMdplus, &mSectionCaVerify::setMdneg,
          &mSectionCaVerify::setNAxisplus, &mSectionCaVerify::setNAxisneg, &mSectionCaVerify::setSfPlus,
          &mSectionCaVerify::setSfNeg})
        (v.*setter)(in.readDouble());
}

void mCalcoloGroup::iWriteCantStemReinf(iOutStream& out, const mCantStemReinf& v) {
    // The three bar values are integers of 4 bytes and the five that follow are doubles of 8, so
    // changing the type of one of them changes the layout even if the order stays.
    out.writeInt(v.getFibaseMonte());
    out.writeInt(v.getFibaseValle());
    out.writeInt(v.getFimonc());
    out.writeDouble(v.getLnMonc());
    out.writeDouble(v.getIntbase());
    out.writeDouble(v.getIntmonc());
    out.writeDouble(v.getSFmiddle());
    out.writeDouble(v.getSFjoint());
    out.writeBool(v.getIsExecute());
    calcOutWriteList(out, v.Sections, [&](const mSectionCaVerify& s) { iWriteSectionCaVerify(out, s); });
    for (const FennicPoint* p : {&v.Point1, &v.Point2, &v.Point3, &v.Point4})
        calcOutWritePoint(out, *p);
}

void mCalcoloGroup::iReadCantStemReinf(iInStream& in, mCantStemReinf& v) {
    v.setFibaseMonte(in.readInt());
    v.setFibaseValle(in.readInt());
    v.setFimonc(in.readInt());
    v.setLnMonc(in.readDouble());
    v.setIntbase(in.readDouble());
    v.setIntmonc(in.readDouble());
    v.setSFmiddle(in.readDouble());
    v.setSFjoint(in.readDouble());
    v.setIsExecute(in.readBool());
    ferrow::readList(in, v.Sections, kOutSection, [&](mSectionCaVerify& s) { iReadSectionCaVerify(in, s); });
    // The four points come after the variable list of sections; if that list failed they are left
    // unchanged.
    if (in.fail())
        return;
    for (FennicPoint* p : {&v.Point1, &v.Point2, &v.Point3, &v.Point4})
        calcOutReadPoint(in, *p);
}

// Used for heel and tip alike. It has no flag and no bar values of its own; those are stored once,
// ahead of both, by iWriteFondReinf.
void mCalcoloGroup::iWriteCantFondReinf(iOutStream& out, const mCantFondReinf& v) {
    out.writeDouble(v.getInter());
    out.writeDouble(v.getSF());
    calcOutWriteList(out, v.Sections, [&](const mSectionCaVerify& s) { iWriteSectionCaVerify(out, s); });
    for (const FennicPoint* p : {&v.Point1, &v.Point2, &v.Point3, &v.Point4})
        calcOutWritePoint(out, *p);
}

void mCalcoloGroup::iReadCantFondReinf(iInStream& in, mCantFondReinf& v) {
    v.setInter(in.readDouble());
    v.setSF(in.readDouble());
    ferrow::readList(in, v.Sections, kOutSection, [&](mSectionCaVerify& s) { iReadSectionCaVerify(in, s); });
    if (in.fail())
        return;
    // Each point is filled in place through its address, in the order Point1 to Point4 used by the
    // writer.
    for (FennicPoint* p : {&v.Point1, &v.Point2, &v.Point3, &v.Point4})
        calcOutReadPoint(in, *p);
}

// SF comes before Inter here, while the cantilever record it contains stores Inter before SF. Both
// are doubles, so mixing up the two orders would go unnoticed by the stream.
void mCalcoloGroup::iWriteFondReinf(iOutStream& out, const mFondReinf& v) {
    out.writeInt(v.getFiSup());
    out.writeInt(v.getFiInf());
    out.writeDouble(v.getSF());
    out.writeDouble(v.getInter());
    out.writeBool(v.getIsExecute());
    iWriteCantFondReinf(out, v.Heel);
    iWriteCantFondReinf(out, v.Tip);
}

void mCalcoloGroup::iReadFondReinf(iInStream& in, mFondReinf& v) {
    v.setFiSup(in.readInt());
    v.setFiInf(in.readInt());
    v.setSF(in.readDouble());
    v.setInter(in.readDouble());
    v.setIsExecute(in.readBool());
    iReadCantFondReinf(in, v.Heel);
    // When the heel could not be read the tip is skipped, but the shared values read above it
    // remain assigned.
    if (in.fail())
        return;
    iReadCantFondReinf(in, v.Tip);
}

// Both flags are stored ahead of the two parts, and the parts are written whatever the flags say,
// so the reader does not have to branch on them.
void mCalcoloGroup::iWriteReinforcements(iOutStream& out, const mReinforcements& v) {
    out.writeBool(v.getIsCdExecute());
    out.writeBool(v.getIsVerExecute());
    iWriteCantStemReinf(out, v.Stem);
    iWriteFondReinf(out, v.Foundation);
}

void mCalcoloGroup::iReadReinforcements(iInStream& in, mReinforcements& v) {
    v.setIsCdExecute(in.readBool());
    v.setIsVerExecute(in.readBool());
    iReadCantStemReinf(in, v.Stem);
    // The foundation begins where the stem ends, which depends on the number of stem sections, so
    // it is read only after the stem has succeeded.
    if (in.fail())
        return;
    iReadFondReinf(in, v.Foundation);
}
