// The records of the solver input: every value filled and read back through the listing of
// all its members, the layouts of older versions from bytes built by hand, and damaged bytes
// that must fail the read without a crash or an allocation beyond what the stream holds.

#include "PashetRecordAccess.h"
#include "PashetTestRecords.h"

#include "engine/cantilever/tests/FieldsOf.h"
#include "family/model/calculation/mCalcoloGroup.h"

#include <osg/ref_ptr>

#include <functional>
#include <sstream>
#include <string>

using namespace pashet_test;
using namespace fennic::testing;

// Checks the byte layout of the solver input records against the readers and writers reached
// through one shared access object. The round-trip tests fill a value, write it to a byte string,
// read that into a default object and compare the two member by member. The layout tests go one
// way: they compare written bytes with a sequence put together by hand, or feed hand-built bytes
// to a reader along with an older version number. Where a reader takes a version, 5 goes with
// bytes straight from the writers, and 1 or 2 with the older layouts.
class InputRecords : public testing::Test {
protected:
    // The test framework builds a new fixture for each test, so no state passes from one test to
    // the next, and the ref_ptr releases the object when the fixture goes.
    osg::ref_ptr<pashet_test::tCalcoloRecords> records = new pashet_test::tCalcoloRecords;
};

TEST_F(InputRecords, EveryFilledValueComesBack) {
    // The solver input root holds records 1 to 7 and 13 to 16.
    {
        const FennicData source = filled<FennicData>();
        const std::string bytes =
            recordBytes([&](iOutStream& out) { records->iWriteSolverData(out, source); });
        // Reading starts from a default object, so a member the reader skips keeps its default and
        // shows as a difference wherever the filled value is another one.
        FennicData back;
        const RecordReadOutcome read =
            readRecordBytes(bytes, [&](iInStream& in) { records->iReadSolverData(in, back, 5); });
        // The two checks complement each other: a reader that asks for too much runs out of bytes
        // and fails, while one that stops early succeeds but leaves bytes over.
        EXPECT_FALSE(read.failed);
        EXPECT_EQ(read.left, 0);
        FennicData expected = source; // the callbacks are not stored
        expected.StatusCallback = nullptr;
        expected.StatusUserData = nullptr;
        expected.BeginCallback = nullptr;
        expected.StepCallback = nullptr;
        expected.EndCallback = nullptr;
        expected.ProgressUserData = nullptr;
        // The differences come back as text that is empty on a match, so a failure prints the
        // members that differ and not just a false result.
        EXPECT_EQ(fieldDifferences(fieldsOf(expected), fieldsOf(back)), "");
        EXPECT_EQ(back.Wall.LineElements.size(), source.Wall.LineElements.size());
    }
    // Combinations hold records 17 to 21.
    {
        // The writer derives the seismic byte from TypeComb, so a source whose flag disagreed with
        // its type would lose the flag on the way through the bytes.
        const mCombFramework source = seismicCombination();
        const std::string bytes =
            recordBytes([&](iOutStream& out) { records->iWriteCombFramework(out, source); });
        mCombFramework back;
        const RecordReadOutcome read =
            readRecordBytes(bytes, [&](iInStream& in) { records->iReadCombFramework(in, back, 5); });
        EXPECT_FALSE(read.failed);
        EXPECT_EQ(read.left, 0);
        EXPECT_EQ(fieldDifferences(fieldsOf(source), fieldsOf(back)), "");
    }
    {
        const mReinforcementSetData source = filled<mReinforcementSetData>();
        const std::string bytes =
            recordBytes([&](iOutStream& out) { records->iWriteReinforcementSetData(out, source); });
        mReinforcementSetData back;
        const RecordReadOutcome read =
            readRecordBytes(bytes, [&](iInStream& in) { records->iReadReinforcementSetData(in, back, 5); });
        EXPECT_FALSE(read.failed);
        EXPECT_EQ(read.left, 0);
        EXPECT_EQ(fieldDifferences(fieldsOf(source), fieldsOf(back)), "");
    }
    // The bearing-capacity inputs, records 23 to 29.
    {
        const qlvpiledata source = filled<qlvpiledata>();
        const std::string bytes =
            recordBytes([&](iOutStream& out) { records->iWriteQLVpiledata(out, source); });
        qlvpiledata back;
        // The bearing-capacity readers take no version argument, unlike the three above, so they
        // are tried with one layout only.
        const RecordReadOutcome read =
            readRecordBytes(bytes, [&](iInStream& in) { records->iReadQLVpiledata(in, back); });
        EXPECT_FALSE(read.failed);
        EXPECT_EQ(read.left, 0);
        EXPECT_EQ(fieldDifferences(fieldsOf(source), fieldsOf(back)), "");
    }
    {
        const qlhpiledata source = filled<qlhpiledata>();
        const std::string bytes =
            recordBytes([&](iOutStream& out) { records->iWriteQLHpiledata(out, source); });
        qlhpiledata back;
        const RecordReadOutcome read =
            readRecordBytes(bytes, [&](iInStream& in) { records->iReadQLHpiledata(in, back); });
        EXPECT_FALSE(read.failed);
        EXPECT_EQ(read.left, 0);
        qlhpiledata expected = source;
        // The source has a filled K, but the object read into keeps the one it was constructed
        // with, so the expected copy takes K from a default criterion before the comparison.
        expected.CritPile.setK(mCriterionPile().getK()); // K is not stored
        EXPECT_EQ(fieldDifferences(fieldsOf(expected), fieldsOf(back)), "");
    }
    {
        const qlsurfdata source = filled<qlsurfdata>();
        const std::string bytes =
            recordBytes([&](iOutStream& out) { records->iWriteQlsurfdata(out, source); });
        qlsurfdata back;
        const RecordReadOutcome read =
            readRecordBytes(bytes, [&](iInStream& in) { records->iReadQlsurfdata(in, back); });
        EXPECT_FALSE(read.failed);
        EXPECT_EQ(read.left, 0);
        EXPECT_EQ(fieldDifferences(fieldsOf(source), fieldsOf(back)), "");
    }
}

TEST_F(InputRecords, SlotsThatDifferFromTheDeclarationOrder) {
    // A load condition with one couple in each couple list: the seventh list is the concentrated
    // couples, the eighth those per metre; the factors come last.
    mLoadCondition condition;
    condition.Name = "C";
    condition.WallPointCouples.resize(1);
    // The two couples differ only in their moment, 7 against 8, so these values alone show which
    // list was written first.
    condition.WallPointCouples[0].setM(7.0);
    condition.WallLineCouples.resize(1);
    condition.WallLineCouples[0].setM(8.0);
    condition.Coefficients.setFav(0.9);
    condition.Coefficients.setUnFav(1.3);
    // Copying into the base type keeps just the part both couples share. One copy serves both
    // because neither couple has a base value changed from its default.
    const mloadPropertyBase base = condition.WallPointCouples[0];
    const std::string loadBase = stringBytes(base.Name) + int32Bytes(base.getId()) +
                                 int32Bytes(base.getAsse()) + doubleBytes(base.getPosizione()) +
                                 doubleBytes(base.getX()) + doubleBytes(base.getY());
    // After the name and one byte come six empty lists, each just a zero count, then a count of 1
    // with the couple of moment 7, and a count of 1 with the couple of moment 8.
    const std::string expected = stringBytes("C") + std::string(1, char(condition.getInertialeffects())) +
                                 int32Bytes(0) + int32Bytes(0) + int32Bytes(0) + int32Bytes(0) +
                                 int32Bytes(0) + int32Bytes(0) + int32Bytes(1) + loadBase + doubleBytes(7.0) +
                                 int32Bytes(1) + loadBase + doubleBytes(8.0) + doubleBytes(0.9) +
                                 doubleBytes(1.3);
    EXPECT_EQ(hex(recordBytes([&](iOutStream& out) { records->iWriteLoadCondition(out, condition); })),
              hex(expected));

    // The seismic state is stored as "TypeComb is 1", whatever the flag holds.
    mCombFramework combination;
    // Type and flag are set to contradict each other, here and again in reverse below, so the
    // stored byte shows which of the two the writer follows.
    combination.setTypeComb(1);
    combination.setSismica(false);
    const std::string bytes =
        recordBytes([&](iOutStream& out) { records->iWriteCombFramework(out, combination); });
    // The name is the first item of the record, so the length of its encoded form is the offset of
    // the seismic byte. The name does not change between the two writes, so the same offset serves
    // both.
    const std::string name = stringBytes(combination.getName());
    ASSERT_GT(bytes.size(), name.size());
    EXPECT_EQ(int(bytes[name.size()]), 1);
    combination.setTypeComb(0);
    combination.setSismica(true);
    EXPECT_EQ(int(recordBytes(
                  [&](iOutStream& out) { records->iWriteCombFramework(out, combination); })[name.size()]),
              0);
}

TEST_F(InputRecords, AVersion1CalculationOptionsRecordLeavesTheLaterItems) {
    // Record 7 up to the centre grid: B B B B, I I I, D D, B, D, I, B B B, D, B, S S, the grid.
    const std::string b1 = std::string(1, '\1');
    const std::string b0 = std::string(1, '\0');
    const std::string bytes = b1 + b0 + b1 + b0 + int32Bytes(2) + int32Bytes(1) + int32Bytes(1) +
                              doubleBytes(0.6) + doubleBytes(0.4) + b1 + doubleBytes(40.0) + int32Bytes(2) +
                              b1 + b0 + b1 + doubleBytes(2.5) + b0 + stringBytes("Calc") + stringBytes("L") +
                              doubleBytes(1.0) + int32Bytes(3) + int32Bytes(4) + int32Bytes(0) +
                              int32Bytes(0) + int32Bytes(0);
    mCalcoloProperty back;
    // The starting value must be 1 for the later check to mean anything: only then does a 0 after
    // the read prove that the reader set DesignCode itself.
    ASSERT_EQ(back.DesignCode, 1);
    const RecordReadOutcome read =
        readRecordBytes(bytes, [&](iInStream& in) { records->iReadCalcoloProperty(in, back, 1); });
    EXPECT_FALSE(read.failed);
    EXPECT_EQ(read.left, 0);
    EXPECT_EQ(back.DesignCode, 0);
    EXPECT_TRUE(back.getAmplifypushwater());
    // The record ends before this value, so it must equal that of a fresh object. Comparing with
    // one avoids writing the default number into the test.
    EXPECT_EQ(back.getWlim(), mCalcoloProperty().getWlim());
    EXPECT_EQ(back.Name, "Calc");
    EXPECT_EQ(back.getSecflaglimload(), 2);
    EXPECT_EQ(back.getSignificantdeep(), 2.5);
    // The grid starts with a double and then 3 and 4. The two counts differ, so a reader that
    // swapped them would give 3 here.
    EXPECT_EQ(back.CentersGrid.getNystep(), 4);
}

TEST_F(InputRecords, AVersion1CombinationHasNoResistanceFactorsNorTail) {
    // Name, seismic true, five check flags, FS, four action factors, R0 R1 R2, the version-1
    // spectrum (name, Kv, Kh), the structural pair, no conditions.
    const std::string b1 = std::string(1, '\1');
    const std::string bytes = stringBytes("SLU") + b1 + b1 + b1 + b1 + b1 + b1 + doubleBytes(1.1) +
                              doubleBytes(1.25) + doubleBytes(1.26) + doubleBytes(1.27) + doubleBytes(1.28) +
                              doubleBytes(0.5) + doubleBytes(0.6) + doubleBytes(0.7) + stringBytes("Sp") +
                              doubleBytes(0.05) + doubleBytes(0.1) + doubleBytes(1.0) + doubleBytes(1.3) +
                              int32Bytes(0);
    mCombFramework back;
    const RecordReadOutcome read =
        readRecordBytes(bytes, [&](iInStream& in) { records->iReadCombFramework(in, back, 1); });
    EXPECT_FALSE(read.failed);
    EXPECT_EQ(read.left, 0);
    const mCombFramework fresh;
    // The four action factors are all different, so finding 1.25 in the first and 1.28 in the last
    // fixes both ends of their order.
    EXPECT_EQ(back.FactorPhi.getCoeffActionGEO(), 1.25);
    EXPECT_EQ(back.FactorGamma.getCoeffActionGEO(), 1.28);
    // The value -1.0 occurs nowhere in the bytes. It is what the members without a version-1 slot
    // hold after the read: these four resistance factors, the geotechnical pair and R4.
    for (const mPartialFacSoilPar* f : {&back.FactorPhi, &back.FactorC, &back.FactorCu, &back.FactorGamma})
        EXPECT_EQ(f->getCoeffResistanceGEO(), -1.0);
    EXPECT_EQ(back.getR0(), 0.5);
    EXPECT_EQ(back.getR2(), 0.7);
    EXPECT_EQ(back.CoeffStructural.getUnFav(), 1.3);
    EXPECT_EQ(back.CoeffGeotechnical.getFav(), -1.0);
    EXPECT_EQ(back.CoeffGeotechnical.getUnFav(), -1.0);
    EXPECT_EQ(back.getR4(), -1.0);
    EXPECT_EQ(back.getR3(), fresh.getR3());
    // The stored seismic byte is 1, yet it shows only through getSismicaFlag(): TypeComb is 0
    // after the read and getSismica() is false.
    EXPECT_EQ(back.getTypeComb(), 0);
    EXPECT_TRUE(back.getSismicaFlag());
    EXPECT_FALSE(back.getSismica());
    EXPECT_EQ(back.Spettro.getSt(), fresh.Spettro.getSt());
    EXPECT_EQ(back.Spettro.getKh(), 0.1);
}

TEST_F(InputRecords, AVersion2ReinforcementSetHoldsAnOlderIntAndDouble) {
    const mReinforcementSetData source = filled<mReinforcementSetData>();
    const std::string v5 =
        recordBytes([&](iOutStream& out) { records->iWriteReinforcementSetData(out, source); });
    // The tail of the record is B Flag5, B Flag6, D Param15: the older int and double go before it.
    const std::size_t tail = 1 + 1 + 8;
    // The version-2 bytes are made by cutting the current record 10 bytes before its end and
    // putting 4 + 8 = 12 bytes into the gap.
    const std::string v2 =
        v5.substr(0, v5.size() - tail) + int32Bytes(99) + doubleBytes(9.5) + v5.substr(v5.size() - tail);
    EXPECT_EQ(v2.size(), v5.size() + 12);
    mReinforcementSetData back;
    const RecordReadOutcome read =
        readRecordBytes(v2, [&](iInStream& in) { records->iReadReinforcementSetData(in, back, 2); });
    EXPECT_FALSE(read.failed);
    EXPECT_EQ(read.left, 0);
    // The result must equal the source, so 99 and 9.5 are read past and reach no listed member. A
    // reader that did not step over them would take Flag5, Flag6 and Param15 from the inserted
    // bytes and leave 12 bytes unread.
    EXPECT_EQ(fieldDifferences(fieldsOf(source), fieldsOf(back)), "");
}

TEST_F(InputRecords, ReadingAPileCriterionNeverChangesK) {
    mCriterionPile source = filled<mCriterionPile>();
    const std::string bytes =
        recordBytes([&](iOutStream& out) { records->iWriteCriterionPile(out, source); });
    // Eleven doubles and two ints make 96 bytes, which fixes the record size. A K added to the
    // writer would break this check.
    EXPECT_EQ(bytes.size(), std::size_t(11 * 8 + 2 * 4));
    // Starting from 1.0 alone would not reveal a reader that resets K to its default, since that
    // is the same number; starting from 3.5 does.
    for (double k : {1.0, 3.5}) {
        mCriterionPile back;
        back.setK(k);
        readRecordBytes(bytes, [&](iInStream& in) { records->iReadCriterionPile(in, back); });
        EXPECT_EQ(back.getK(), k);
        // This shows that the read did fill the object, so an unchanged K is not just the result
        // of nothing having been read.
        EXPECT_EQ(back.getSpcweight(), source.getSpcweight());
    }
    EXPECT_EQ(mCriterionPile().getK(), 1.0);
}

TEST_F(InputRecords, PointsAndThicknessesTakeTheirStoredSlots) {
    // mSoilLayProperty: H, then Z, then the angle.
    mSoilLayProperty layer;
    layer.setZ(1.5);
    layer.setH(2.5);
    layer.setAngle(0.25);
    const std::string layerBytes =
        recordBytes([&](iOutStream& out) { records->iWriteSoilLayProperty(out, layer); });
    // Only the first three doubles are compared, so later items of the record can change without
    // touching this check.
    EXPECT_EQ(hex(layerBytes.substr(0, 24)), hex(doubleBytes(2.5) + doubleBytes(1.5) + doubleBytes(0.25)));

    // mWallProperty: name, type, 13 doubles, the reference point, the material, then the heel
    // as the second point and the centroid as the third.
    mWallProperty wall;
    wall.Name = "W";
    wall.RefPoint = FennicPoint{0.0, 0.0};
    wall.Material.Name = "C25";
    wall.Material.setSweight(2500.0);
    wall.Heel = FennicPoint{3.0, -0.5};
    wall.WeightPoint = FennicPoint{1.25, 2.0};
    const std::string wallBytes =
        recordBytes([&](iOutStream& out) { records->iWriteWallProperty(out, wall); });
    // This is the offset of the second point: the name, 4 bytes of type, 104 of doubles, 16 of
    // reference point, then the material as its name and one double.
    const std::size_t points = stringBytes("W").size() + 4 + 13 * 8 + 16 + stringBytes("C25").size() + 8;
    ASSERT_GT(wallBytes.size(), points + 32);
    // The 8 bytes just before the offset must be the material's weight, which confirms the offset
    // itself before the points are compared at it.
    EXPECT_EQ(hex(wallBytes.substr(points - 8, 8)), hex(doubleBytes(2500.0)));
    EXPECT_EQ(hex(wallBytes.substr(points, 32)),
              hex(doubleBytes(3.0) + doubleBytes(-0.5) + doubleBytes(1.25) + doubleBytes(2.0)));

    // FennicData: the two flags, ZFalda, then the profile origin.
    FennicData data;
    data.setHasFalda(true);
    data.setZFalda(4.5);
    data.ProfileOrigin = FennicPoint{0.75, 6.0};
    const std::string dataBytes = recordBytes([&](iOutStream& out) { records->iWriteSolverData(out, data); });
    EXPECT_EQ(hex(dataBytes.substr(0, 2 + 8 + 16)),
              hex(std::string(1, '\1') + std::string(1, '\0') + doubleBytes(4.5) + doubleBytes(0.75) +
                  doubleBytes(6.0)));

    // The line elements: ascending keys whatever the order of insertion.
    wall.LineElements[beamStem] = {mLineElement()};
    wall.LineElements[beamToe] = {mLineElement(), mLineElement()};
    const std::string withElements =
        recordBytes([&](iOutStream& out) { records->iWriteWallProperty(out, wall); });
    // The list is a count of keys, then for each key its number, its element count and the
    // elements. A default element is 32 zero bytes, so the toe's two take 64, and the whole tail
    // is 116 bytes.
    const std::string tail = int32Bytes(2) + int32Bytes(beamToe) + int32Bytes(2) + std::string(64, '\0') +
                             int32Bytes(beamStem) + int32Bytes(1) + std::string(32, '\0');
    ASSERT_GT(withElements.size(), tail.size());
    // The line elements close the record, so they are compared from its end and no offset from the
    // start has to be worked out.
    EXPECT_EQ(hex(withElements.substr(withElements.size() - tail.size())), hex(tail));
}
