// The calculation object's own record: a filled object written and read back whole, the
// payload's items and their rules, the layouts of older versions made by byte surgery on a
// written payload, the spectra list with an entry of an unknown class, and the links after
// reading.

#include "PashetTestRecords.h"

#include "engine/cantilever/tests/FieldsOf.h"
#include "family/model/calculation/mCalcoloGroup.h"
#include "family/model/calculation/spectra/mDatiSpettroBase.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "family/model/mCalcScenarioBaseGroup.h"
#include "family/model/mCenterGridGroup.h"

#include <osg/ref_ptr>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

using namespace pashet_test;
using namespace fennic::testing;

namespace {

// The record operations opened for the tests.
class tStreamRecords : public mCalcoloGroup {
public:
    using mCalcoloGroup::iReadDatiSpettri;
    using mCalcoloGroup::iWriteDatiCondizione;
    using mCalcoloGroup::iWriteDatiSpettro;
    using mCalcoloGroup::iWriteSolverData;

protected:
    // Protected, as is usual for osg reference-counted types: an instance can only be made with
    // new and is deleted when its last ref_ptr lets go, so the tests never place one on the stack.
    ~tStreamRecords() override = default;
};

// An object with every part of its input and results filled.
osg::ref_ptr<mCalcoloGroup> streamFilledCalculation() {
    // The numbers chosen here differ from what a new object holds, for example 30.0 against the
    // default 20.0 for percshearstrpile and 321 and 654 against -1 for the ids. An item that the
    // reader skipped would therefore show up as a default.
    osg::ref_ptr<mCalcoloGroup> calc = new mCalcoloGroup;
    calc->set_rigidwall(true);
    calc->set_wlim(12.5);
    calc->set_percshearstrpile(30.0);
    calc->set_isvalid(true);
    calc->setCalculatedWallUid(321);
    calc->setScenarioUid(654);
    mCalcoloGroup::mDatiInput& input = calc->getDatiInput();
    input.solverData = filled<FennicData>();
    // Callbacks and user data are addresses in this process and mean nothing in a file, so they
    // are cleared before this root serves as the expected side of a field comparison.
    input.solverData.StatusCallback = nullptr;
    input.solverData.StatusUserData = nullptr;
    input.solverData.BeginCallback = nullptr;
    input.solverData.StepCallback = nullptr;
    input.solverData.EndCallback = nullptr;
    input.solverData.ProgressUserData = nullptr;
    // One combination of type 1 with the seismic flag and one of type 0 without it, so both
    // settings travel in two different states. The setters run after filled(), which would
    // otherwise overwrite them.
    mCombFramework seismic = filled<mCombFramework>();
    seismic.setTypeComb(1);
    seismic.setSismica(true);
    mCombFramework plain = filled<mCombFramework>();
    plain.setTypeComb(0);
    plain.setSismica(false);
    input.combinations = {seismic, plain};
    // mDatiCondizione shares its eight load lists with mLoadCondition, so a filled mLoadCondition
    // supplies them. AFilledObjectComesBackWhole packs them back into an mLoadCondition to compare
    // them with the same source.
    const mLoadCondition load = filled<mLoadCondition>();
    mDatiCondizione condition;
    condition.Name = "Neve";
    condition.setInertialEffects(true);
    condition.UniformLoads = load.UniformLoads;
    condition.StripLoads = load.StripLoads;
    condition.LineLoads = load.LineLoads;
    condition.PointLoads = load.PointLoads;
    condition.WallPointLoads = load.WallPointLoads;
    condition.WallLineLoads = load.WallLineLoads;
    condition.WallPointCouples = load.WallPointCouples;
    condition.WallLineCouples = load.WallLineCouples;
    // The second condition stays at its defaults, so a filled entry is followed by an empty one:
    // the reader must end the first at the right byte to find the second.
    input.conditions = {condition, mDatiCondizione()};
    osg::ref_ptr<mDatiSpettroNTC2018> ntc = new mDatiSpettroNTC2018;
    ntc->set_name("S2018");
    ntc->ntcText1 = "Roma";
    ntc->baseReal2 = 9.81;
    osg::ref_ptr<mDatiSpettroEC> ec = new mDatiSpettroEC;
    ec->ecReal5 = 2.5;
    osg::ref_ptr<mDatiSpettroNTC2008> ntc2008 = new mDatiSpettroNTC2008;
    ntc2008->ntcInt3 = 4;
    input.spectra = {ntc, ec, ntc2008};
    calc->getResults() = filled<mResults>();
    // This loop and the next must follow the assignment of the filled results. They put the items
    // that a record does not carry into the state expected of an object that was just read;
    // otherwise the later field comparisons would report them.
    for (std::vector<mCombResults>& runs : calc->getResults().CombResults)
        for (mCombResults& run : runs)
            for (std::vector<mClipData>& slice : run.SlopeVerify.Slices)
                for (mClipData& piece : slice)
                    piece.Element = nullptr; // not stored
    for (std::vector<mCombResults>& runs : calc->getResults().CombResults)
        for (mCombResults& run : runs)
            for (mQlimPileVerify* piles : {&run.QlimVPileVerify, &run.QlimHPileVerify})
                for (mFilePileVerify& row : piles->PileRows)
                    row.HData.CritPile.setK(1.0); // not stored
    calc->getReinforcementSetData() = filled<mReinforcementSetData>();
    return calc;
}

// The object's own payload in its record.
std::string streamPayload(mCalcoloGroup* calc) {
    // Writes the full object record, splits it into the parts of each class and keeps the bytes of
    // the mCalcoloGroup part alone. Those are the bytes that mCalcoloGroup::read takes, without
    // any header, so offsets in the tests count from the first setting.
    const ObjectRecord record = RecordReader(writeRecord(calc)).read();
    EXPECT_TRUE(record.complete);
    const RecordPart* part = record.part("mCalcoloGroup");
    // EXPECT and not ASSERT, because an ASSERT returns without a value and cannot stand in a
    // function that returns a string. The checks on part below keep a missing part from being
    // dereferenced, and the caller then gets an empty payload.
    EXPECT_NE(part, nullptr);
    if (part) {
        EXPECT_EQ(part->version, 5);
    }
    return part ? part->payload : std::string();
}

// Outcome of one read: whether the stream had failed when the reader returned, and how many bytes
// it left untouched. A layout is understood exactly when failed is false and left is 0; a reader
// that skips an item of the layout leaves bytes over.
struct StreamRead {
    bool failed;
    std::streamoff left;
};

// Hands a bare payload straight to read() with a version of the test's choice. That is how the
// same bytes can be offered as version 4, 5 or 6, and how a payload cut to an older layout is
// tried without rebuilding the record around it.
StreamRead streamReadPayload(mCalcoloGroup* calc, const std::string& payload, int version) {
    std::stringbuf buffer(payload, std::ios::in | std::ios::binary);
    iInStream in(&buffer);
    calc->read(in, version);
    // The order matters: the flag must be copied before clear() wipes it, and clear() comes before
    // bytesLeft() so that the position is asked of a stream in good state.
    const bool failed = in.fail();
    in.clear();
    return {failed, in.bytesLeft()};
}

// Turns the registered properties into one "name=value" line each, so that a single string
// comparison covers them all and a failure shows the name of the property that differs. For an
// iStringList only the chosen index is printed, not its entries.
std::string streamSettings(mCalcoloGroup* calc) {
    std::ostringstream out;
    for (iProperty* property : mCalcoloGroup::staticClass()->getProperties()) {
        const std::string& type = property->getType();
        out << property->getName() << "=";
        // Both type names are read as bool. The last branch takes whatever is not a flag, a double
        // or a list for the scenario observer and prints its pointer, so a property of a new type
        // needs a branch of its own here. Links that are still unresolved print the same null on
        // both sides.
        if (type == "bool" || type == "_intbool")
            out << property->getValue<bool>(calc);
        else if (type == "double")
            out << property->getValue<double>(calc);
        else if (type == "iStringList")
            out << property->getValue<iStringList>(calc).current;
        else
            out << property->getValue<mCalcoloScenarioObserver>(calc).get();
        out << "\n";
    }
    return out.str();
}

// Compares the solver root, the combinations, the results and the reinforcement set field by
// field; fieldDifferences gives an empty string when nothing differs. Load conditions and spectra
// are not compared here, so callers that care about them check them separately.
void streamExpectSameInputAndResults(mCalcoloGroup* expected, mCalcoloGroup* actual) {
    const mCalcoloGroup::mDatiInput& a = expected->getDatiInput();
    const mCalcoloGroup::mDatiInput& b = actual->getDatiInput();
    EXPECT_EQ(fieldDifferences(fieldsOf(a.solverData), fieldsOf(b.solverData)), "");
    // The sizes must agree before the loop indexes both lists. A failed ASSERT leaves only this
    // helper, and the calling test goes on with its next statement.
    ASSERT_EQ(a.combinations.size(), b.combinations.size());
    for (std::size_t i = 0; i < a.combinations.size(); ++i)
        EXPECT_EQ(fieldDifferences(fieldsOf(a.combinations[i]), fieldsOf(b.combinations[i])), "") << i;
    EXPECT_EQ(fieldDifferences(fieldsOf(expected->getResults()), fieldsOf(actual->getResults())), "");
    EXPECT_EQ(fieldDifferences(fieldsOf(expected->getReinforcementSetData()),
                               fieldsOf(actual->getReinforcementSetData())),
              "");
}

} // namespace

TEST(CalcoloStream, AFilledObjectComesBackWhole) {
    osg::ref_ptr<mCalcoloGroup> source = streamFilledCalculation();
    const std::string payload = streamPayload(source.get());

    osg::ref_ptr<mCalcoloGroup> back = new mCalcoloGroup;
    const StreamRead read = streamReadPayload(back.get(), payload, 5);
    EXPECT_FALSE(read.failed);
    EXPECT_EQ(read.left, 0); // the reader takes exactly what the writer gave

    // The links were never set on the source, so the settings text shows null for both objects;
    // the two ids are stored apart from the pointers and are checked next.
    EXPECT_EQ(streamSettings(back.get()), streamSettings(source.get()));
    EXPECT_EQ(back->getScenarioUid(), 654);
    EXPECT_EQ(back->getCalculatedWallUid(), 321);
    streamExpectSameInputAndResults(source.get(), back.get());

    // Load conditions.
    const std::vector<mDatiCondizione>& conditions = back->getDatiInput().conditions;
    // ASSERT, because the lines below index both entries and would run past the end of a shorter
    // list.
    ASSERT_EQ(conditions.size(), 2u);
    EXPECT_EQ(conditions[0].Name, "Neve");
    EXPECT_TRUE(conditions[0].getInertialEffects());
    EXPECT_FALSE(conditions[1].getInertialEffects());
    // The eight lists are packed into an mLoadCondition so that one field comparison covers every
    // load in them, in place of a check for each list.
    mLoadCondition asLoad;
    asLoad.UniformLoads = conditions[0].UniformLoads;
    asLoad.StripLoads = conditions[0].StripLoads;
    asLoad.LineLoads = conditions[0].LineLoads;
    asLoad.PointLoads = conditions[0].PointLoads;
    asLoad.WallPointLoads = conditions[0].WallPointLoads;
    asLoad.WallLineLoads = conditions[0].WallLineLoads;
    asLoad.WallPointCouples = conditions[0].WallPointCouples;
    asLoad.WallLineCouples = conditions[0].WallLineCouples;
    mLoadCondition expectedLoad = filled<mLoadCondition>();
    // Name, coefficients and the inertial flag were not copied into asLoad, so the expected side
    // is brought to the same state; otherwise the comparison would report them as differences. The
    // condition's own name and flag were checked above.
    expectedLoad.Name.clear();
    expectedLoad.Coefficients = mLoadConditionCoeff();
    expectedLoad.setInertialeffects(asLoad.getInertialeffects());
    EXPECT_EQ(fieldDifferences(fieldsOf(expectedLoad), fieldsOf(asLoad)), "");

    // Spectra: their classes and values.
    const std::vector<osg::ref_ptr<mDatiSpettroBase>>& spectra = back->getDatiInput().spectra;
    ASSERT_EQ(spectra.size(), 3u);
    auto* ntc = dynamic_cast<mDatiSpettroNTC2018*>(spectra[0].get());
    ASSERT_NE(ntc, nullptr);
    EXPECT_EQ(ntc->get_name(), "S2018");
    EXPECT_EQ(ntc->ntcText1, "Roma");
    // Exact equality is right for a value such as 9.81: a double is stored as its eight bytes and
    // comes back with the same bits.
    EXPECT_EQ(ntc->baseReal2, 9.81);
    auto* ec = dynamic_cast<mDatiSpettroEC*>(spectra[1].get());
    ASSERT_NE(ec, nullptr);
    EXPECT_EQ(ec->ecReal5, 2.5);
    ASSERT_NE(dynamic_cast<mDatiSpettroNTC2008*>(spectra[2].get()), nullptr);
    EXPECT_EQ(dynamic_cast<mDatiSpettroNTC2008*>(spectra[2].get())->ntcInt3, 4);

    // Through the registry, the whole record.
    osg::ref_ptr<mCalcoloGroup> viaRegistry = new mCalcoloGroup;
    // Here the object takes the complete record with its header and the parts of its base classes.
    // Writing it again must give the first payload byte for byte, which also covers the conditions
    // and spectra that the field comparison leaves out.
    readRecord(viaRegistry.get(), writeRecord(source.get()));
    streamExpectSameInputAndResults(source.get(), viaRegistry.get());
    EXPECT_EQ(streamPayload(viaRegistry.get()), payload);
}

// The counterpart of the filled object: defaults must survive as defaults. It also fixes where the
// four list counts lie in a payload, the positions that the tests with edited payloads build on.
TEST(CalcoloStream, ANewObjectComesBackNew) {
    osg::ref_ptr<mCalcoloGroup> source = new mCalcoloGroup;
    const std::string payload = streamPayload(source.get());
    osg::ref_ptr<mCalcoloGroup> back = new mCalcoloGroup;
    const StreamRead read = streamReadPayload(back.get(), payload, 5);
    EXPECT_FALSE(read.failed);
    EXPECT_EQ(read.left, 0);
    EXPECT_EQ(streamSettings(back.get()), streamSettings(source.get()));
    EXPECT_FALSE(back->get_isvalid());
    // -1 is the id of a link that was never set, and it is stored and read like any other id.
    EXPECT_EQ(back->getScenarioUid(), -1);
    EXPECT_EQ(back->getCalculatedWallUid(), -1);
    EXPECT_TRUE(back->getDatiInput().combinations.empty());
    EXPECT_TRUE(back->getDatiInput().spectra.empty());
    EXPECT_TRUE(back->getResults().CombResults.empty());

    // The empty lists after the input root are single ints 0: combinations, conditions,
    // spectra, results.
    osg::ref_ptr<tStreamRecords> records = new tStreamRecords;
    std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
    iOutStream out(&buffer);
    // Written only to learn how long a default input root is and what bytes it has. Its length is
    // not a constant in the test, so a new item in the root moves the offsets below by itself.
    records->iWriteSolverData(out, FennicData());
    // One term for each group of settings in stored order: the scenario id, three bools, the
    // sectionpushover index, isvalid, the wall id, formulazione, widthstripe, stepradius and so
    // on. The sum is 66, so the input root starts at byte 66 and the first list count at 66 plus
    // the root's length.
    const std::size_t settings = 4 + 3 + 4 + 1 + 4 + 4 + 8 + 8 + 1 + 8 + 4 + 4 + 8 + 1 + 4;
    const std::size_t lists = settings + buffer.str().size();
    // Makes sure that the 16 bytes of the four counts exist, with more data after them, before
    // substr is asked for them.
    ASSERT_GT(payload.size(), lists + 16);
    EXPECT_EQ(hex(payload.substr(settings, buffer.str().size())), hex(buffer.str()));
    EXPECT_EQ(hex(payload.substr(lists, 16)),
              hex(int32Bytes(0) + int32Bytes(0) + int32Bytes(0) + int32Bytes(0)));
}

TEST(CalcoloStream, IndexItemsAndRulesApplyAsValuesArrive) {
    osg::ref_ptr<mCalcoloGroup> source = new mCalcoloGroup;
    std::string payload = streamPayload(source.get());
    // Offsets of version 5: scenario id 0, three bools 4, sectionpushover 7, isvalid 11, wall id
    // 12, formulazione 16, widthstripe 20, stepradius 28.
    payload.replace(7, 4, int32Bytes(7));
    // Every replacement is as long as the item it covers, so the later offsets stay valid and the
    // payload keeps its length.
    payload.replace(16, 4, int32Bytes(7));
    payload.replace(28, 8, doubleBytes(0.05));

    osg::ref_ptr<mCalcoloGroup> back = new mCalcoloGroup;
    // A sigslot receiver has to derive from has_slots, which drops its connections when it is
    // destroyed. As log is declared after back, it goes first and the signal keeps no dangling
    // receiver.
    struct Log : sigslot::has_slots<sigslot::multi_threaded_local> {
        std::vector<double> values;
        void changed(Kestrum*, double v) { values.push_back(v); }
    } log;
    // Connected before the read, since the signals of interest are the ones sent while values
    // arrive.
    back->stepradiusChanged.connect(&log, &Log::changed);
    const StreamRead read = streamReadPayload(back.get(), payload, 5);
    EXPECT_FALSE(read.failed);
    EXPECT_EQ(read.left, 0);
    // The same index 7 has two outcomes: formulazione falls back to 0, while sectionpushover keeps
    // 7 although its list has only three entries. Making the two alike would change what existing
    // projects give back.
    EXPECT_EQ(back->get_formulazione().current, 0);
    EXPECT_EQ(back->get_sectionpushover().current, 7);
    EXPECT_EQ(back->get_sectionpushover().list.size(), 3u);
    EXPECT_EQ(back->get_stepradius(), 0.1);
    // The stored 0.05 is first taken over and announced, then raised to 0.1 and announced again.
    // Listeners see both values in this order, so the rule works through the setter and not on the
    // bytes before they are assigned.
    EXPECT_EQ(log.values, (std::vector<double>{0.05, 0.1}));
}

TEST(CalcoloStream, OlderLayouts) {
    osg::ref_ptr<mCalcoloGroup> source = new mCalcoloGroup;
    source->set_kishida(false);
    source->set_wlim(7.5);
    mCriterionsPile& pileCriterion = source->getDatiInput().solverData.Wall.Pile.Criterion;
    // Values that are unlikely to occur elsewhere, so that the version-2 block below can find the
    // pile criterion in the written root by its bytes. 17 and 2.75 must also differ from the
    // defaults, to show that they are gone after a version-2 read.
    pileCriterion.setNumvert(4242);
    pileCriterion.setDsw(17);
    pileCriterion.setS(2.75);
    const std::string v5 = streamPayload(source.get());

    // Version 3 and earlier: a long after the sectionpushover index, the base's grid id.
    const std::string v3 = v5.substr(0, 11) + int32Bytes(77) + v5.substr(11);
    {
        osg::ref_ptr<mCalcoloGroup> back = new mCalcoloGroup;
        const StreamRead read = streamReadPayload(back.get(), v3, 3);
        EXPECT_FALSE(read.failed);
        EXPECT_EQ(read.left, 0);
        EXPECT_EQ(back->getCenterGridUid(), 77);
        // The grid id does not show in this text, because its link is still unresolved and no
        // pointer exists yet; that is why 77 has a check of its own.
        EXPECT_EQ(streamSettings(back.get()), streamSettings(source.get()));
    }
    // Version 4: no such long.
    {
        osg::ref_ptr<mCalcoloGroup> back = new mCalcoloGroup;
        const StreamRead read = streamReadPayload(back.get(), v5, 4);
        EXPECT_FALSE(read.failed);
        EXPECT_EQ(read.left, 0);
        // The version-4 layout has no place for the id in this payload, so the object keeps the -1
        // it was made with.
        EXPECT_EQ(back->getCenterGridUid(), -1);
        EXPECT_EQ(streamSettings(back.get()), streamSettings(source.get()));
    }
    // A later version is read as version 5.
    {
        osg::ref_ptr<mCalcoloGroup> back = new mCalcoloGroup;
        const StreamRead read = streamReadPayload(back.get(), v5, 6);
        EXPECT_FALSE(read.failed);
        EXPECT_EQ(read.left, 0);
        EXPECT_EQ(streamSettings(back.get()), streamSettings(source.get()));
    }
    // Version 2, built from the version-3 layout of this default-rooted object: the input root
    // loses the pile criterion's Dsw and S (int, double) and the options' ShearStrengthPile and
    // PercShearStrPile (bool, double); the reinforcement set gains an older int and double
    // before its last three items (Flag5, Flag6, Param15); the payload's last two items go.
    {
        // tStreamRecords serves only to reach the protected root writer; the root is written from
        // the source's own data, so its bytes must reappear inside the payload.
        osg::ref_ptr<tStreamRecords> records = new tStreamRecords;
        std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
        iOutStream out(&buffer);
        records->iWriteSolverData(out, source->getDatiInput().solverData);
        const std::string root = buffer.str();
        const mCriterionsPile& criterion = pileCriterion;
        // The search pattern is 20 bytes: Numvert 4, Dsw 4, S 8 and a row count of 0 in 4.
        const std::string pileTail = int32Bytes(criterion.getNumvert()) + int32Bytes(criterion.getDsw()) +
                                     doubleBytes(criterion.getS()) + int32Bytes(0); // then no rows
        const std::size_t pileAt = root.find(pileTail);
        ASSERT_NE(pileAt, std::string::npos);
        // A second match would mean that the erase below might cut a different place, so the
        // pattern has to be unique in the root.
        ASSERT_EQ(root.find(pileTail, pileAt + 1), std::string::npos);
        std::string root2 = root;
        // Keeps the 4 bytes of Numvert and drops the 4 of Dsw and the 8 of S. The next line drops
        // the bool and the double at the root's end, 1 + 8 = 9 bytes.
        root2.erase(pileAt + 4, 12);
        root2.erase(root2.size() - 9);
        const std::size_t rootAt = 70; // the settings of version 3 with the grid id
        // Proves that the root really starts at byte 70, which is the 66 bytes of settings plus
        // the 4 of the grid id, before the payload is cut there.
        ASSERT_EQ(hex(v3.substr(rootAt, root.size())), hex(root));
        std::string v2 = v3.substr(0, rootAt) + root2 + v3.substr(rootAt + root.size());
        v2.erase(v2.size() - 9); // shearstrengthpile, percshearstrpile
        // What still follows the reinforcement set in version 2, 30 bytes. With the 10 bytes of
        // the set's last three items, the older int and double go in 40 bytes before the end. This
        // must come after the erase above, since the distance is counted from the shortened
        // payload's end.
        const std::size_t versionTwoItems = 1 + 4 + 8 + 8 + 1 + 8;
        v2.insert(v2.size() - versionTwoItems - (1 + 1 + 8), int32Bytes(5) + doubleBytes(6.5));

        osg::ref_ptr<mCalcoloGroup> back = new mCalcoloGroup;
        back->set_shearstrengthpile(false); // as another reader left it: the item is absent
        back->set_shearstrengthpile(true);
        const StreamRead read = streamReadPayload(back.get(), v2, 2);
        EXPECT_FALSE(read.failed);
        EXPECT_EQ(read.left, 0);
        EXPECT_EQ(back->getCenterGridUid(), 77);
        // Items that a version-2 payload lacks leave the object as it was: the flag set just
        // before the read stays true and the percentage stays 20.0.
        EXPECT_TRUE(back->get_shearstrengthpile());
        EXPECT_EQ(back->get_percshearstrpile(), 20.0);
        EXPECT_EQ(back->get_wlim(), 7.5);
        EXPECT_FALSE(back->get_kishida());
        EXPECT_EQ(back->getDatiInput().solverData.Wall.Pile.Criterion.getNumvert(), 4242);
        // The neighbour Numvert was read, while Dsw has the constructor's value and not the
        // source's 17, so the reader left out exactly the missing items.
        EXPECT_EQ(back->getDatiInput().solverData.Wall.Pile.Criterion.getDsw(), mCriterionsPile().getDsw());
        // Param15 comes right after the older int and double. If the reader did not step over
        // those 12 bytes, this value would be made of the wrong ones.
        EXPECT_EQ(back->getReinforcementSetData().Param15, mReinforcementSetData().Param15);
    }
}

TEST(CalcoloStream, AVersion1SpectraListHoldsFlatRecords) {
    osg::ref_ptr<tStreamRecords> records = new tStreamRecords;
    mDatiSpettro first;
    first.name = "Zona 1";
    first.ecBaseReal1 = 0.25;
    first.baseReal2 = 9.81;
    mDatiSpettro second;
    second.name = "Zona 2";
    second.ntcInt4 = 3;
    std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
    iOutStream out(&buffer);
    // The list starts with its count. Each flat record then takes 3 x 4 + 6 x 4 + 13 x 8 = 140
    // bytes plus the characters of its texts, so two records with six-letter names make 4 + 280 +
    // 12 = 296 bytes.
    out.writeInt(2);
    records->iWriteDatiSpettro(out, first);
    records->iWriteDatiSpettro(out, second);
    // The flat record: 3 texts, 6 ints and 13 doubles.
    EXPECT_EQ(buffer.str().size(), 4 + 2 * (3 * 4 + 6 * 4 + 13 * 8) + first.name.size() + second.name.size());

    std::stringbuf source(buffer.str(), std::ios::in | std::ios::binary);
    iInStream in(&source);
    // Fills the spectra of the records object itself, which is why the list is taken from its own
    // input below.
    records->iReadDatiSpettri(in, 1);
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(in.bytesLeft(), 0);
    const std::vector<osg::ref_ptr<mDatiSpettroBase>>& spectra = records->getDatiInput().spectra;
    ASSERT_EQ(spectra.size(), 2u);
    auto* a = dynamic_cast<mDatiSpettroNTC2008*>(spectra[0].get());
    auto* b = dynamic_cast<mDatiSpettroNTC2008*>(spectra[1].get());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // dynamic_cast would also accept a derived class; the class name pins the exact type that a
    // flat record becomes.
    EXPECT_STREQ(a->getClassName(), "mDatiSpettroNTC2008");
    EXPECT_EQ(a->get_name(), "Zona 1");
    EXPECT_EQ(a->ecBaseReal1, 0.25);
    EXPECT_EQ(a->baseReal2, 9.81);
    EXPECT_EQ(b->get_name(), "Zona 2");
    EXPECT_EQ(b->ntcInt4, 3);
}

TEST(CalcoloStream, TheSpectraListNamesEachClassAndSkipsUnknownOnes) {
    osg::ref_ptr<mCalcoloGroup> source = streamFilledCalculation();
    source->getDatiInput().spectra.insert(source->getDatiInput().spectra.begin() + 1,
                                          nullptr); // an empty entry
    std::string payload = streamPayload(source.get());
    // Empty entries are not written: three entries, the first announced by its class name and
    // followed by its object record, whose header names the class again.
    const std::string ntcEntry = stringBytes("mDatiSpettroNTC2018") + stringBytes("mDatiSpettroNTC2018");
    // The class name twice in a row occurs where an entry is announced and its record begins, so
    // this finds the start of the list's first entry. The four bytes before it are the count,
    // which is 3 although the vector has four places.
    const std::size_t at = payload.find(ntcEntry);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(hex(payload.substr(at - 4, 4)), hex(int32Bytes(3)));

    // The middle entry of a class this program does not know.
    const std::string known = stringBytes("mDatiSpettroEC");
    // As long as the known name, 14 characters, so the sizes stored in the record still hold and
    // the reader can step over the entry by them.
    const std::string unknown = stringBytes("mDatiSpettroZZ");
    std::size_t count = 0;
    for (std::size_t p = payload.find(known); p != std::string::npos; p = payload.find(known, p + 1)) {
        payload.replace(p, known.size(), unknown);
        ++count;
    }
    EXPECT_EQ(count, 3u); // the entry's name, the record's class and its own part
    osg::ref_ptr<mCalcoloGroup> back = new mCalcoloGroup;
    const StreamRead read = streamReadPayload(back.get(), payload, 5);
    EXPECT_FALSE(read.failed);
    // Skipping must take the whole entry: with one byte too many or too few, the results and the
    // reinforcement set after the list would be read from the wrong place.
    EXPECT_EQ(read.left, 0);
    const std::vector<osg::ref_ptr<mDatiSpettroBase>>& spectra = back->getDatiInput().spectra;
    ASSERT_EQ(spectra.size(), 2u);
    EXPECT_STREQ(spectra[0]->getClassName(), "mDatiSpettroNTC2018");
    EXPECT_STREQ(spectra[1]->getClassName(), "mDatiSpettroNTC2008");
    EXPECT_EQ(dynamic_cast<mDatiSpettroNTC2008*>(spectra[1].get())->ntcInt3, 4);
    // Everything after the list came back.
    source->getDatiInput().spectra.clear();
    streamExpectSameInputAndResults(source.get(), back.get());
    EXPECT_EQ(streamSettings(back.get()), streamSettings(source.get()));
    // Written again, without the entry.
    const std::string again = streamPayload(back.get());
    EXPECT_EQ(again.find(unknown), std::string::npos);
    // The count follows the entries that were kept, so it is now 2.
    EXPECT_EQ(hex(again.substr(again.find(ntcEntry) - 4, 4)), hex(int32Bytes(2)));

    // A registered class that is no spectrum set: the entry is passed over the same way.
    source->getDatiInput().spectra = {new mDatiSpettroEC, new mDatiSpettroNTC2008};
    std::string foreign = streamPayload(source.get());
    // The first match is the name that announces the entry. Only that one is replaced, and the
    // object record behind it stays intact. The new name is one character shorter, which does no
    // harm because a string carries its own length and this one lies ahead of the record.
    const std::size_t entry = foreign.find(known);
    ASSERT_NE(entry, std::string::npos);
    foreign.replace(entry, known.size(), stringBytes("mCalcoloGroup"));
    osg::ref_ptr<mCalcoloGroup> other = new mCalcoloGroup;
    const StreamRead otherRead = streamReadPayload(other.get(), foreign, 5);
    EXPECT_FALSE(otherRead.failed);
    EXPECT_EQ(otherRead.left, 0);
    ASSERT_EQ(other->getDatiInput().spectra.size(), 1u);
    EXPECT_STREQ(other->getDatiInput().spectra[0]->getClassName(), "mDatiSpettroNTC2008");
}

TEST(CalcoloStream, LinksStayUnresolvedUntilResolveLinks) {
    // Declared first and so destroyed last, after the ref_ptrs of this test. The static layer
    // functions below need a manager to exist.
    std::unique_ptr<iLayersManager> manager(new iLayersManager);
    iNodeLayer* calculations = iLayersManager::registerNodeLayerClass("iNodeLayer", "mCalcoliLayer");
    iNodeLayer* others = iLayersManager::registerNodeLayerClass("iNodeLayer", "mScenariLayer");
    osg::ref_ptr<mCalcScenarioBaseGroup> scenario = new mCalcScenarioBaseGroup;
    osg::ref_ptr<mCenterGridGroup> grid = new mCenterGridGroup;
    others->addObject(scenario.get(), true);
    // The grid is put in the scenario layer on purpose or not, its link still has to resolve: the
    // expectations below hold for an object found by its id there.
    others->addObject(grid.get(), true);

    osg::ref_ptr<mCalcoloGroup> source = new mCalcoloGroup;
    source->set_scenario(mCalcoloScenarioObserver(scenario.get()));
    source->set_centergrid(mCenterGridObserver(grid.get()));
    const std::string record = writeRecord(source.get());

    osg::ref_ptr<mCalcoloGroup> back = new mCalcoloGroup;
    calculations->addObject(back.get(), true);
    readRecord(back.get(), record);
    // Reading brings the ids only. The pointers stay empty because in a project the linked objects
    // may be read later than this one; resolveLinks() is to be called once they are all there.
    EXPECT_EQ(back->getScenarioUid(), scenario->getUniqueId());
    EXPECT_EQ(back->getCenterGridUid(), grid->getUniqueId());
    EXPECT_FALSE(back->get_scenario().valid());
    EXPECT_FALSE(back->get_centergrid().valid());
    back->resolveLinks();
    EXPECT_EQ(back->get_scenario().get(), scenario.get());
    EXPECT_EQ(back->get_centergrid().get(), grid.get());
    calculations->removeObject(back.get(), true);
}

TEST(CalcoloStream, AProjectRoundTripThroughTheDocument) {
    std::unique_ptr<iLayersManager> manager(new iLayersManager);
    iNodeLayer* calculations = iLayersManager::registerNodeLayerClass("iNodeLayer", "mCalcoliLayer");
    iNodeLayer* scenarios = iLayersManager::registerNodeLayerClass("iNodeLayer", "mScenariLayer");
    iNodeLayer* grids = iLayersManager::registerNodeLayerClass("iNodeLayer", "mCenterGridsLayer");
    osg::ref_ptr<mCalcScenarioBaseGroup> scenario = new mCalcScenarioBaseGroup;
    scenario->set_name("scenario");
    scenarios->addObject(scenario.get(), true);
    osg::ref_ptr<mCenterGridGroup> grid = new mCenterGridGroup;
    grid->set_name("grid");
    grids->addObject(grid.get(), true);
    osg::ref_ptr<mCalcoloGroup> calc = streamFilledCalculation();
    calc->set_name("calcolo");
    calc->set_scenario(mCalcoloScenarioObserver(scenario.get()));
    calc->set_centergrid(mCenterGridObserver(grid.get()));
    calculations->addObject(calc.get(), true);
    // Ids and payload are taken now, because the scenario and the grid are released before the
    // project is loaded again.
    const std::int32_t scenarioUid = scenario->getUniqueId();
    const std::int32_t gridUid = grid->getUniqueId();
    const std::string payload = streamPayload(calc.get());

    // The process id keeps test runs that go on at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pashet-round-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "calcolo.vsk").string();
    ASSERT_TRUE(manager->saveAs(file)) << manager->getLastError();
    // Keeps the calculation alive as the expected side of the comparison after the manager and its
    // layers are gone.
    osg::ref_ptr<mCalcoloGroup> original = calc;
    calc = nullptr;
    scenario = nullptr;
    grid = nullptr;
    // Two steps on purpose: reset(new iLayersManager) alone would construct the new manager while
    // the old one still exists. The layer pointers die with the old manager and are fetched again
    // below.
    manager.reset();
    manager.reset(new iLayersManager);
    calculations = iLayersManager::registerNodeLayerClass("iNodeLayer", "mCalcoliLayer");
    scenarios = iLayersManager::registerNodeLayerClass("iNodeLayer", "mScenariLayer");
    grids = iLayersManager::registerNodeLayerClass("iNodeLayer", "mCenterGridsLayer");
    // The new layer must be empty, or finding the object later would not prove that it came from
    // the file.
    ASSERT_EQ(calculations->findObjectByName("calcolo"), nullptr);
    ASSERT_TRUE(manager->load(file)) << manager->getLastError();
    std::filesystem::remove_all(folder);

    auto* loaded = dynamic_cast<mCalcoloGroup*>(calculations->findObjectByName("calcolo"));
    ASSERT_NE(loaded, nullptr);
    auto* loadedScenario = dynamic_cast<mCalcScenarioBaseGroup*>(scenarios->findObjectByName("scenario"));
    auto* loadedGrid = dynamic_cast<mCenterGridGroup*>(grids->findObjectByName("grid"));
    ASSERT_NE(loadedScenario, nullptr);
    ASSERT_NE(loadedGrid, nullptr);
    EXPECT_NE(loadedScenario, original->get_scenario().get());
    // The loader resolved both links to the reloaded objects.
    EXPECT_EQ(loaded->get_scenario().get(), loadedScenario);
    EXPECT_EQ(loaded->get_centergrid().get(), loadedGrid);
    EXPECT_EQ(loaded->getScenarioUid(), scenarioUid);
    EXPECT_EQ(loaded->getCenterGridUid(), gridUid);
    streamExpectSameInputAndResults(original.get(), loaded);
    // Holds only because the objects keep their ids through the file, since the ids are part of
    // the payload.
    EXPECT_EQ(streamPayload(loaded), payload);
}

namespace {

// Opens the readers and writers of single parts of the results, so that an older layout can be
// tried on one part alone, without cutting a complete payload.
class tGateRecords : public mCalcoloGroup {
public:
    using mCalcoloGroup::iReadCombResults;
    using mCalcoloGroup::iReadResultsCond;
    using mCalcoloGroup::iReadSlopeVerify;
    using mCalcoloGroup::iWriteCombResults;
    using mCalcoloGroup::iWriteCrackVerify;
    using mCalcoloGroup::iWriteCriterionsGroup;
    using mCalcoloGroup::iWriteDatiSpettro;
    using mCalcoloGroup::iWriteDispVerify;
    using mCalcoloGroup::iWriteReinforcementSetData;
    using mCalcoloGroup::iWriteResultsCond;
    using mCalcoloGroup::iWriteSlopeVerify;
    using mCalcoloGroup::iWriteSolverData;
    using mCalcoloGroup::iWriteStressLimVerify;

protected:
    ~tGateRecords() override = default;
};

// Runs one writer on a memory stream and returns its bytes. The tests use it both to build records
// and to measure how long a part is, so that they need no fixed lengths for parts of variable
// size.
std::string gateBytes(const std::function<void(iOutStream&)>& write) {
    std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
    iOutStream out(&buffer);
    write(out);
    return buffer.str();
}

// The same outcome as streamReadPayload, but the callback chooses which part is read and with
// which version.
StreamRead gateRead(const std::string& bytes, const std::function<void(iInStream&)>& read) {
    std::stringbuf buffer(bytes, std::ios::in | std::ios::binary);
    iInStream in(&buffer);
    read(in);
    const bool failed = in.fail();
    in.clear();
    return {failed, in.bytesLeft()};
}

} // namespace

// In each block the target holds recognisable values before the read. An item that the older
// layout lacks must still have them afterwards, and the items before it must come from the bytes.
TEST(CalcoloStream, OlderResultLayoutsKeepTheLaterItems) {
    osg::ref_ptr<tGateRecords> r = new tGateRecords;
    // mResultsCond before version 3: no CondID, the last int.
    {
        const mResultsCond source = filled<mResultsCond>();
        std::string bytes = gateBytes([&](iOutStream& out) { r->iWriteResultsCond(out, source); });
        bytes.erase(bytes.size() - 4);
        mResultsCond back;
        back.setCondID(77);
        const StreamRead read = gateRead(bytes, [&](iInStream& in) { r->iReadResultsCond(in, back, 2); });
        EXPECT_FALSE(read.failed);
        EXPECT_EQ(read.left, 0);
        EXPECT_EQ(back.getCondID(), 77);
        mResultsCond expected = source;
        expected.setCondID(77);
        EXPECT_EQ(fieldDifferences(fieldsOf(expected), fieldsOf(back)), "");
    }
    // mSlopeVerify before version 3: no VrdPile, Mstab, Mdestab and their three centre lists.
    {
        mSlopeVerify source = filled<mSlopeVerify>();
        // Empty lists give the removed end a fixed length: three doubles and three counts of 4
        // bytes, 24 + 12 = 36. Filled lists would add 8 bytes for each value.
        source.CentreMstab.clear();
        source.CentreMdestab.clear();
        source.CentreVrdPile.clear();
        std::string bytes = gateBytes([&](iOutStream& out) { r->iWriteSlopeVerify(out, source); });
        bytes.erase(bytes.size() - (3 * 8 + 3 * 4));
        mSlopeVerify back;
        back.setVrdPile(1.5);
        back.setMstab(2.5);
        back.setMdestab(3.5);
        back.CentreMstab = {4.5};
        back.CentreMdestab = {5.5};
        back.CentreVrdPile = {6.5};
        const StreamRead read = gateRead(bytes, [&](iInStream& in) { r->iReadSlopeVerify(in, back, 2); });
        EXPECT_FALSE(read.failed);
        EXPECT_EQ(read.left, 0);
        EXPECT_EQ(back.getVrdPile(), 1.5);
        EXPECT_EQ(back.getMstab(), 2.5);
        EXPECT_EQ(back.getMdestab(), 3.5);
        EXPECT_EQ(back.CentreMstab, std::vector<double>{4.5});
        EXPECT_EQ(back.CentreMdestab, std::vector<double>{5.5});
        EXPECT_EQ(back.CentreVrdPile, std::vector<double>{6.5});
        // The items before the cut are still read, so the older version drops the end of the
        // record only.
        EXPECT_EQ(back.Slices.size(), source.Slices.size());
        EXPECT_EQ(back.getSF(), source.getSF());
    }
    // mCombResults of version 1: no stress-limit, crack and displacement checks at the end. A
    // version-1 record also lacks the version-3 items of its slope check (three doubles, three
    // empty lists here) and the CondID of its condition results (none here).
    {
        mCombResults source;
        source.OverturnVerify.setSF(2.5);
        source.SlopeVerify.setSF(1.75);
        source.SlopeVerify.CentreSF = {1.75, 2.0};
        std::string bytes = gateBytes([&](iOutStream& out) { r->iWriteCombResults(out, source); });
        // The three checks are measured by writing them, as their length depends on their content.
        // The slope check stands directly before them, so its last 36 bytes can go in the same
        // erase.
        const std::size_t tail =
            gateBytes([&](iOutStream& out) {
                r->iWriteStressLimVerify(out, source.StressLimVerify);
            }).size() +
            gateBytes([&](iOutStream& out) { r->iWriteCrackVerify(out, source.CrackVerify); }).size() +
            gateBytes([&](iOutStream& out) { r->iWriteDispVerify(out, source.DispVerify); }).size();
        bytes.erase(bytes.size() - tail - (3 * 8 + 3 * 4));
        mCombResults back;
        back.StressLimVerify = filled<mStressLimVerify>();
        back.CrackVerify = filled<mCrackVerify>();
        back.DispVerify = filled<mDispVerify>();
        const StreamRead read = gateRead(bytes, [&](iInStream& in) { r->iReadCombResults(in, back, 1); });
        EXPECT_FALSE(read.failed);
        EXPECT_EQ(read.left, 0);
        EXPECT_EQ(back.OverturnVerify.getSF(), 2.5);
        EXPECT_EQ(back.SlopeVerify.CentreSF, (std::vector<double>{1.75, 2.0}));
        EXPECT_EQ(fieldDifferences(fieldsOf(filled<mStressLimVerify>()), fieldsOf(back.StressLimVerify)), "");
        EXPECT_EQ(fieldDifferences(fieldsOf(filled<mCrackVerify>()), fieldsOf(back.CrackVerify)), "");
        EXPECT_EQ(fieldDifferences(fieldsOf(filled<mDispVerify>()), fieldsOf(back.DispVerify)), "");
    }
}

TEST(CalcoloStream, AVersion1PayloadStopsAfterTheReinforcementSet) {
    osg::ref_ptr<tGateRecords> r = new tGateRecords;
    osg::ref_ptr<mCalcoloGroup> source = new mCalcoloGroup;
    source->set_kishida(false);
    const std::string v5 = streamPayload(source.get());
    const FennicData root;
    const std::string root5 = gateBytes([&](iOutStream& out) { r->iWriteSolverData(out, root); });
    const std::size_t settings = 66;
    // A new object's root must equal a default FennicData, otherwise the cuts below, found in
    // root5, would not fit the payload.
    ASSERT_EQ(hex(v5.substr(settings, root5.size())), hex(root5));

    // The input root of version 1: each criteria group without its version-2 block (74 bytes
    // after StepArmatura for an empty set of maps), the pile criterion without Dsw and S, the
    // options without their version-2 and version-3 items (42 bytes at the end).
    std::string root1 = root5;
    // The groups can have the same bytes when they hold defaults, so each search starts where the
    // previous group ended. The array must therefore keep the order in which the root stores them.
    std::size_t from = 0;
    const mCriterionsGroup* groups[] = {&root.Wall.StemCriterion, &root.Wall.FoundationCriterion,
                                        &root.Wall.Pile.Criterion};
    for (int g = 0; g < 3; ++g) {
        const std::string group =
            gateBytes([&](iOutStream& out) { r->iWriteCriterionsGroup(out, *groups[g]); });
        const std::size_t at = root1.find(group, from);
        ASSERT_NE(at, std::string::npos) << g;
        root1.erase(at + group.size() - 74, 74);
        // The end of the shortened group, which is also where the pile criterion's own items start
        // in the last round.
        from = at + group.size() - 74;
        if (g == 2)
            root1.erase(from + 4 + 8 + 8 + 4 + 4 * 8 + 8 + 8 + 4 + 8 + 8 + 4, 12);
    }
    // Counted from the end, so it is not disturbed by the cuts made further up. Nine of the 42
    // bytes are the bool and the double that version 2 lacks as well.
    root1.erase(root1.size() - 42);

    // Two flat spectra.
    mDatiSpettro flat;
    flat.name = "Zona sismica";
    flat.ntcReal8 = 0.125;
    const std::string spectra = int32Bytes(2) + gateBytes([&](iOutStream& out) {
                                    r->iWriteDatiSpettro(out, flat);
                                    mDatiSpettro other;
                                    other.name = "Altra";
                                    r->iWriteDatiSpettro(out, other);
                                });
    // From the results count to the reinforcement set, then the set with its older int and
    // double, and nothing after it.
    const std::size_t afterSpectra = settings + root5.size() + 12;
    const std::string set =
        gateBytes([&](iOutStream& out) { r->iWriteReinforcementSetData(out, mReinforcementSetData()); });
    // The items after the reinforcement set in version 5, 39 bytes: the 30 that version 2 has too
    // and the 9 of its two later ones. Version 1 has none of them.
    const std::size_t tail = 1 + 4 + 8 + 8 + 1 + 8 + 1 + 8;
    const std::string results = v5.substr(afterSpectra, v5.size() - afterSpectra - tail - set.size());
    // The older int and double go in ahead of the set's last 10 bytes, two flags and a double.
    const std::string set1 =
        set.substr(0, set.size() - 10) + int32Bytes(3) + doubleBytes(4.5) + set.substr(set.size() - 10);
    // The pieces in stored order: settings up to the sectionpushover index, the grid id 88, the
    // other 55 bytes of settings, the cut root, two empty lists, the flat spectra, the results and
    // the set.
    const std::string v1 = v5.substr(0, 11) + int32Bytes(88) + v5.substr(11, settings - 11) + root1 +
                           int32Bytes(0) + int32Bytes(0) + spectra + results + set1;

    osg::ref_ptr<mCalcoloGroup> back = new mCalcoloGroup;
    // Set before the read to show that a payload that ends after the set leaves the later settings
    // alone.
    back->set_wlim(9.0);
    const StreamRead read = streamReadPayload(back.get(), v1, 1);
    EXPECT_FALSE(read.failed);
    EXPECT_EQ(read.left, 0);
    EXPECT_EQ(back->getCenterGridUid(), 88);
    EXPECT_FALSE(back->get_kishida());
    EXPECT_EQ(back->get_wlim(), 9.0); // not in a version-1 payload
    EXPECT_EQ(back->get_percshearstrpile(), 20.0);
    EXPECT_EQ(back->getDatiInput().solverData.Options.DesignCode, 0);
    const std::vector<osg::ref_ptr<mDatiSpettroBase>>& list = back->getDatiInput().spectra;
    ASSERT_EQ(list.size(), 2u);
    auto* first = dynamic_cast<mDatiSpettroNTC2008*>(list[0].get());
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->getClassName(), "mDatiSpettroNTC2008");
    EXPECT_EQ(first->get_name(), "Zona sismica");
    EXPECT_EQ(first->ntcReal8, 0.125);
    // The second name is right only if the first flat record was read to its exact end.
    EXPECT_EQ(list[1]->get_name(), "Altra");
}
