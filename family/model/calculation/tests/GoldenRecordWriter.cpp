// Writes a few records of the calculation object to the file named by its argument, for the
// outside decoder decode_records.py. Each record is framed as: string tag, int32 byte count,
// the record's bytes.

#include "family/model/calculation/mCalcoloGroup.h"
#include "family/model/calculation/spectra/mDatiSpettroBase.h"

#include <osg/ref_ptr>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

// Makes the inherited write operations callable from main through using-declarations; it adds no
// data or behaviour, so the bytes are those of mCalcoloGroup itself.
class tGoldenRecords : public mCalcoloGroup {
public:
    using mCalcoloGroup::iWriteCantFondDiagrams;
    using mCalcoloGroup::iWriteCombFramework;
    using mCalcoloGroup::iWritePLoadResults;
    using mCalcoloGroup::iWritePushResultsLay;
    using mCalcoloGroup::iWriteSoilLayProperty;
    using mCalcoloGroup::iWriteSolverData;
    using mCalcoloGroup::iWriteVerSliding;
    using mCalcoloGroup::iWriteWallProperty;

protected:
    // Protected, so an object can live only on the heap under an osg::ref_ptr, whose count deletes
    // it.
    ~tGoldenRecords() override = default;
};

// Writes the record to memory first, because its byte count has to precede it in the file. With
// the count known, a decoder can step over a record without understanding it. The tag "wall", for
// instance, costs 4 + 4 bytes and the count 4 more, so the record starts 12 bytes into its frame.
void goldenFrame(iOutStream& file, const std::string& tag, const std::function<void(iOutStream&)>& write) {
    std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
    iOutStream out(&buffer);
    write(out);
    const std::string bytes = buffer.str();
    file.writeString(tag);
    file.writeInt(std::int32_t(bytes.size()));
    file.writeRaw(bytes.data(), bytes.size());
}

} // namespace

// Returns 2 for wrong usage and 1 when the file stream is not good. The records are appended in
// the order of the calls below.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    // Binary mode keeps byte 0x0A from being expanded on Windows, which would break the byte
    // counts.
    std::ofstream stream(argv[1], std::ios::binary | std::ios::trunc);
    // Writes straight into the ofstream's buffer, so the ofstream must outlive this object; being
    // declared first, it is destroyed last.
    iOutStream file(stream.rdbuf());
    osg::ref_ptr<tGoldenRecords> r = new tGoldenRecords;

    mSoilLayProperty layer;
    layer.setZ(1.5);
    layer.setH(2.5);
    layer.setAngle(0.25);
    layer.Soil.setFi(0.5);
    goldenFrame(file, "soillay", [&](iOutStream& out) { r->iWriteSoilLayProperty(out, layer); });

    mWallProperty wall;
    wall.Name = "Muro";
    wall.Heel = FennicPoint{3.0, -0.5};
    wall.WeightPoint = FennicPoint{1.25, 2.0};
    // The outline is closed by repeating its first point, so three stored points describe two
    // edges.
    wall.WallOutline = {FennicPoint{0, 0}, FennicPoint{3, 0}, FennicPoint{0, 0}};
    // Slots 1 and 2 get different values, so a decoder that mixes up the order of the limits shows
    // it.
    wall.StemCriterion.CrackLimits[2] = 0.3;
    wall.StemCriterion.CrackLimits[1] = 0.2;
    mLineElement element;
    element.Start = FennicPoint{0.0, 4.0};
    element.End = FennicPoint{0.0, 0.5};
    wall.LineElements[beamStem] = {element};
    // Two elements here against one for the stem, so the lists can be told apart by their length.
    wall.LineElements[beamToe] = {element, element};
    goldenFrame(file, "wall", [&](iOutStream& out) { r->iWriteWallProperty(out, wall); });

    FennicData data;
    data.setHasFalda(true);
    data.setZFalda(4.5);
    data.ProfileOrigin = FennicPoint{0.75, 6.0};
    data.Profile = {FennicPoint{1.0, 0.0}};
    // One layer with default values, enough to put an element in the list.
    data.Layers.resize(1);
    data.Wall = wall;
    goldenFrame(file, "fennicdata", [&](iOutStream& out) { r->iWriteSolverData(out, data); });

    // Both kinds are given a flag that contradicts them: kind 1 is set to false but stored as
    // seismic, kind 2 is set to true but stored as not seismic.
    for (int kind : {1, 2}) {
        mCombFramework combination;
        combination.setName(kind == 1 ? "SLV" : "SLU");
        combination.setTypeComb(kind);
        combination.setSismica(kind != 1); // the stored flag follows the kind, not this
        combination.CoeffStructural.setFav(1.0);
        combination.CoeffStructural.setUnFav(1.3);
        combination.CoeffGeotechnical.setFav(1.1);
        combination.CoeffGeotechnical.setUnFav(1.5);
        combination.setR4(4.25);
        combination.Conditions.resize(1);
        combination.Conditions[0].Name = "Q";
        combination.Conditions[0].UniformLoads.resize(1);
        combination.Conditions[0].WallLineCouples.resize(1);
        goldenFrame(file, "combination", [&](iOutStream& out) { r->iWriteCombFramework(out, combination); });
    }

    pushResultsLay lay;
    lay.Resultant = FennicPoint{10.0, -2.0};
    lay.ApplPoint = FennicPoint{0.5, 1.5};
    lay.Pressures = {7.0, 8.0};
    goldenFrame(file, "pushlay", [&](iOutStream& out) { r->iWritePushResultsLay(out, lay); });

    pLoadResults load;
    load.Name = "P1";
    // Two rows of three, not a square, so swapped dimensions would be noticed.
    load.SubLoadMatrix = {{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}};
    // Nests the layer written above as "pushlay", so its bytes can be compared alone and inside a
    // load.
    load.SubLoadLays = {{lay}};
    goldenFrame(file, "pload", [&](iOutStream& out) { r->iWritePLoadResults(out, load); });

    mCantFondDiagrams fond;
    // Two values in M and one in V, so the lists cannot be exchanged unseen.
    fond.M = {1.0, 2.0};
    fond.V = {9.0};
    goldenFrame(file, "cantfond", [&](iOutStream& out) { r->iWriteCantFondDiagrams(out, fond); });

    mSlidingVerify sliding;
    sliding.setIsExecute(true);
    sliding.LocalForce = FennicPoint{12.5, -3.5};
    goldenFrame(file, "sliding", [&](iOutStream& out) { r->iWriteVerSliding(out, sliding); });

    // A plain mCalcoloGroup suffices here, since write is public.
    osg::ref_ptr<mCalcoloGroup> calc = new mCalcoloGroup;
    osg::ref_ptr<mDatiSpettroNTC2018> spectrum = new mDatiSpettroNTC2018;
    spectrum->ntcText1 = "x";
    calc->getDatiInput().spectra = {spectrum};
    // Calls write directly instead of Kestrum::writeObject, so the frame holds the class's own
    // payload without the object record's header.
    goldenFrame(file, "payload", [&](iOutStream& out) { calc->write(out); });
    return stream.good() ? 0 : 1;
}
