// The spectrum parameter sets: their registration, the levels of their object records, copies,
// and the flat record of the first stream version.

#include "PashetTestRecords.h"

#include "family/model/calculation/spectra/mDatiSpettro.h"
#include "family/model/calculation/spectra/mDatiSpettroBase.h"

#include <osg/ref_ptr>

#include <memory>

using namespace pashet_test;

// Checks each class against its expected parent, then makes an object by name alone and compares
// two identities of it: the registry's getClassName, which differs per class, and the scene
// graph's className, which does not.
TEST(DatiSpettro, TheFiveClassesAreRegisteredWithTheirParents) {
    struct Row {
        const char* name;
        const char* parent;
    };
    // The rows form one tree, not five siblings: the EC and NTC2008 sets share mDatiSpettroECBase,
    // while NTC2018 hangs below NTC2008 and so inherits its fields.
    const Row rows[] = {{"mDatiSpettroBase", "Kestrum"},
                        {"mDatiSpettroECBase", "mDatiSpettroBase"},
                        {"mDatiSpettroEC", "mDatiSpettroECBase"},
                        {"mDatiSpettroNTC2008", "mDatiSpettroECBase"},
                        {"mDatiSpettroNTC2018", "mDatiSpettroNTC2008"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // An ASSERT ends the whole test, so the rows after a failing one are not tried; the trace
        // above names the row that failed.
        ASSERT_TRUE(Kestrum::findClass(row.name));
        std::string parent;
        EXPECT_TRUE(Kestrum::getParentClassName(row.name, parent));
        EXPECT_EQ(parent, row.parent);
        // Must come before the next line, which dereferences the class found.
        ASSERT_NE(iClass::findClass(row.name), nullptr);
        EXPECT_EQ(iClass::findClass(row.name)->getVersion(), 1);

        // The object is held through the base type, so the concrete class can be told only from
        // the object itself.
        osg::ref_ptr<mDatiSpettroBase> set = Kestrum::create<mDatiSpettroBase>(row.name);
        ASSERT_TRUE(set.valid());
        EXPECT_STREQ(set->getClassName(), row.name);
        // The first row asks this of mDatiSpettroBase itself, so a class has to count as one of
        // its own kind.
        EXPECT_TRUE(Kestrum::isClassOf(row.name, "mDatiSpettroBase"));
        // The scene-graph identity is the base's, for every level.
        EXPECT_STREQ(set->libraryName(), "Ferrow");
        EXPECT_STREQ(set->className(), "mDatiSpettroBase");
        // An EC set is the other side for every row, so even a plain base set or an NTC2018 set
        // must accept it as the same kind.
        osg::ref_ptr<osg::Object> other = new mDatiSpettroEC;
        EXPECT_TRUE(set->isSameKindAs(other.get()));
        // Although className gives the base's name, cloneType must still make an object of the
        // row's own class, for example an mDatiSpettroNTC2018 from an mDatiSpettroNTC2018.
        osg::ref_ptr<osg::Object> made = set->cloneType();
        EXPECT_STREQ(dynamic_cast<Kestrum*>(made.get())->getClassName(), row.name);
    }
}

// Pins the byte layout of each level for a fresh EC set, so a changed default, field order or
// field width shows up as a different hex string.
TEST(DatiSpettro, ADefaultECSetWritesItsThreeLevelsExactly) {
    osg::ref_ptr<mDatiSpettroEC> set = new mDatiSpettroEC;
    const ObjectRecord record = RecordReader(writeRecord(set.get())).read();
    ASSERT_TRUE(record.complete);
    EXPECT_EQ(record.className, "mDatiSpettroEC");
    // Four parts are the Kestrum root and the three spectrum levels. The ASSERT also keeps the
    // fixed indexes below within the vector.
    ASSERT_EQ(record.parts.size(), 4u);
    const char* chain[] = {"Kestrum", "mDatiSpettroBase", "mDatiSpettroECBase", "mDatiSpettroEC"};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(record.parts[i].className, chain[i]);
    // Starts at 1 because only the spectrum levels are held to version 1; the root part is checked
    // by name alone.
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_EQ(record.parts[i].version, 1);

    // Two doubles, 16 bytes of zero.
    EXPECT_EQ(hex(record.parts[1].payload), hex(doubleBytes(0.0) + doubleBytes(0.0)));
    // 28 bytes: the int -1, written ffffffff, and three zero doubles.
    EXPECT_EQ(hex(record.parts[2].payload),
              hex(int32Bytes(-1) + doubleBytes(0.0) + doubleBytes(0.0) + doubleBytes(0.0)));
    // 48 bytes: an int, three doubles, an int and two doubles. The last double defaults to 1.0,
    // not zero, and reads 000000000000f03f in hex.
    EXPECT_EQ(hex(record.parts[3].payload),
              hex(int32Bytes(0) + doubleBytes(0.0) + doubleBytes(0.0) + doubleBytes(0.0) + int32Bytes(-1) +
                  doubleBytes(0.0) + doubleBytes(1.0)));
}

// The NTC2008 and NTC2018 levels must write the same fields with the same values, so one
// assignment appears twice in the record. The test then reads such a record back, first with equal
// parts and then with parts that disagree.
TEST(DatiSpettro, AnNTC2018SetCarriesItsNTCFieldsAtBothLevels) {
    osg::ref_ptr<mDatiSpettroNTC2018> set = new mDatiSpettroNTC2018;
    // This text and the 2.5 below stand at the two ends of the expected payload, so a field lost
    // or added between them shifts the closing bytes.
    set->ntcText1 = "x";
    set->ntcReal8 = 2.5;
    const std::string bytes = writeRecord(set.get());
    const ObjectRecord record = RecordReader(bytes).read();
    ASSERT_TRUE(record.complete);
    const RecordPart* ntc2008 = record.part("mDatiSpettroNTC2008");
    const RecordPart* ntc2018 = record.part("mDatiSpettroNTC2018");
    // part() gives null for a class that has no part, and both pointers are dereferenced below.
    ASSERT_NE(ntc2008, nullptr);
    ASSERT_NE(ntc2018, nullptr);
    // text "x", text "", two doubles, four ints, two doubles, an int, four doubles.
    const std::string expected = stringBytes("x") + stringBytes("") + doubleBytes(0.0) + doubleBytes(0.0) +
                                 int32Bytes(-1) + int32Bytes(-1) + int32Bytes(0) + int32Bytes(0) +
                                 doubleBytes(0.0) + doubleBytes(0.0) + int32Bytes(-1) + doubleBytes(0.0) +
                                 doubleBytes(0.0) + doubleBytes(0.0) + doubleBytes(2.5);
    EXPECT_EQ(hex(ntc2008->payload), hex(expected));
    EXPECT_EQ(hex(ntc2018->payload), hex(expected));

    // Read back into an object made from the record's class name.
    std::unique_ptr<Kestrum> made(Kestrum::newClass(record.className));
    // release() gives up the unique_ptr's ownership as the ref_ptr takes the object over; with
    // both owning it, it would be deleted twice.
    osg::ref_ptr<mDatiSpettroNTC2018> back = dynamic_cast<mDatiSpettroNTC2018*>(made.release());
    ASSERT_TRUE(back.valid());
    readRecord(back.get(), bytes);
    EXPECT_EQ(back->ntcText1, "x");
    EXPECT_EQ(back->ntcReal8, 2.5);

    // The second level is read last: its values are the ones kept.
    const std::string second = stringBytes("y") + expected.substr(stringBytes("x").size());
    // Only the NTC2018 part is replaced, so the NTC2008 part still says "x". Reading the parts in
    // the opposite order would leave "x" in the object.
    readRecord(back.get(), withPayload(record, "mDatiSpettroNTC2018", second));
    EXPECT_EQ(back->ntcText1, "y");
}

// Every numeric field gets a value of its own, none of them a default, so a field that the copy
// constructor of any level forgets or swaps with another is caught.
TEST(DatiSpettro, ACloneOfAnECSetIsAnECSetWithEveryLevel) {
    osg::ref_ptr<mDatiSpettroEC> set = new mDatiSpettroEC;
    set->set_name("Sisma A");
    set->baseReal1 = 1.5;
    set->baseReal2 = 2.5;
    set->ecBaseInt = 3;
    set->ecBaseReal1 = 4.5;
    set->ecBaseReal2 = 5.5;
    set->ecBaseReal3 = 6.5;
    set->ecInt1 = 7;
    set->ecReal1 = 8.5;
    set->ecReal2 = 9.5;
    set->ecReal3 = 10.5;
    set->ecInt2 = 11;
    set->ecReal4 = 12.5;
    set->ecReal5 = 13.5;

    // clone returns an osg::Object, and the cast below shows that the copy has the full EC class
    // and was not cut down to a base level.
    osg::ref_ptr<osg::Object> copy = set->clone(osg::CopyOp::SHALLOW_COPY);
    auto* ec = dynamic_cast<mDatiSpettroEC*>(copy.get());
    ASSERT_NE(ec, nullptr);
    EXPECT_NE(ec, set.get());
    EXPECT_STREQ(ec->getClassName(), "mDatiSpettroEC");
    EXPECT_EQ(ec->get_name(), "Sisma A");
    EXPECT_EQ(ec->baseReal1, 1.5);
    EXPECT_EQ(ec->baseReal2, 2.5);
    EXPECT_EQ(ec->ecBaseInt, 3);
    EXPECT_EQ(ec->ecBaseReal1, 4.5);
    EXPECT_EQ(ec->ecBaseReal2, 5.5);
    EXPECT_EQ(ec->ecBaseReal3, 6.5);
    EXPECT_EQ(ec->ecInt1, 7);
    EXPECT_EQ(ec->ecReal1, 8.5);
    EXPECT_EQ(ec->ecReal2, 9.5);
    EXPECT_EQ(ec->ecReal3, 10.5);
    EXPECT_EQ(ec->ecInt2, 11);
    EXPECT_EQ(ec->ecReal4, 12.5);
    EXPECT_EQ(ec->ecReal5, 13.5);
    // Both records agree part by part, the copy being a set of its own.
    const ObjectRecord a = RecordReader(writeRecord(set.get())).read();
    const ObjectRecord b = RecordReader(writeRecord(ec)).read();
    ASSERT_EQ(a.parts.size(), b.parts.size());
    // Starts at 0, so the root part's payload must match as well. The unique ids in the two record
    // headers are not compared.
    for (std::size_t i = 0; i < a.parts.size(); ++i)
        EXPECT_EQ(hex(a.parts[i].payload), hex(b.parts[i].payload)) << a.parts[i].className;
    // Changing the copy must leave the original at 13.5, which shows that the two do not share
    // their values.
    ec->ecReal5 = 0.0;
    EXPECT_EQ(set->ecReal5, 13.5);
}

// The flat record has no levels, so the mapping has to hand its fields out to the base, ECBase and
// NTC2008 levels. All the numbers differ from one another, so two crossed fields cannot pass
// unnoticed.
TEST(DatiSpettro, AFlatRecordBecomesAnNTC2008Set) {
    mDatiSpettro flat;
    flat.name = "S1";
    flat.ntcText1 = "Roma";
    flat.ntcText2 = "C";
    flat.ntcReal1 = 41.9;
    flat.ntcReal2 = 12.5;
    flat.ecBaseInt = 2;
    flat.ntcInt1 = 3;
    flat.ntcInt2 = 4;
    flat.ntcInt3 = 5;
    flat.ntcInt4 = 6;
    flat.ntcReal3 = 50.0;
    flat.ntcReal4 = 1.0;
    flat.ntcInt5 = 7;
    flat.ntcReal5 = 0.1;
    flat.ntcReal6 = 0.2;
    flat.ecBaseReal2 = 1.2;
    flat.ntcReal7 = 0.3;
    flat.ecBaseReal3 = 1.3;
    flat.ecBaseReal1 = 0.25;
    flat.ntcReal8 = 0.4;
    flat.baseReal1 = 1.1;
    flat.baseReal2 = 9.81;

    // The values are expected to be carried over without arithmetic, which is why the doubles
    // below are compared exactly, even 0.1 and 41.9.
    osg::ref_ptr<mDatiSpettroNTC2008> set = pashet::toSpettroNTC2008(flat);
    ASSERT_TRUE(set.valid());
    EXPECT_STREQ(set->getClassName(), "mDatiSpettroNTC2008");
    EXPECT_EQ(set->get_name(), "S1");
    EXPECT_EQ(set->ecBaseReal1, 0.25); // ECBase level
    EXPECT_EQ(set->baseReal2, 9.81);   // Base level
    EXPECT_EQ(set->baseReal1, 1.1);
    EXPECT_EQ(set->ecBaseInt, 2);
    EXPECT_EQ(set->ecBaseReal2, 1.2);
    EXPECT_EQ(set->ecBaseReal3, 1.3);
    EXPECT_EQ(set->ntcText1, "Roma");
    EXPECT_EQ(set->ntcText2, "C");
    EXPECT_EQ(set->ntcReal1, 41.9);
    EXPECT_EQ(set->ntcReal2, 12.5);
    EXPECT_EQ(set->ntcInt1, 3);
    EXPECT_EQ(set->ntcInt2, 4);
    EXPECT_EQ(set->ntcInt3, 5);
    EXPECT_EQ(set->ntcInt4, 6);
    EXPECT_EQ(set->ntcReal3, 50.0);
    EXPECT_EQ(set->ntcReal4, 1.0);
    EXPECT_EQ(set->ntcInt5, 7);
    EXPECT_EQ(set->ntcReal5, 0.1);
    EXPECT_EQ(set->ntcReal6, 0.2);
    EXPECT_EQ(set->ntcReal7, 0.3);
    EXPECT_EQ(set->ntcReal8, 0.4);
}

// Ties two sources of defaults together: those of the set's constructor and those of the flat
// record. Changing a default in one of them alone makes the payload comparison fail.
TEST(DatiSpettro, DefaultsOfTheNTC2008SetAndOfTheFlatRecord) {
    osg::ref_ptr<mDatiSpettroNTC2008> set = new mDatiSpettroNTC2008;
    // The ints do not share one default: ntcInt3 and ntcInt4 start at 0, the others at -1.
    EXPECT_EQ(set->ntcInt1, -1);
    EXPECT_EQ(set->ntcInt2, -1);
    EXPECT_EQ(set->ntcInt3, 0);
    EXPECT_EQ(set->ntcInt4, 0);
    EXPECT_EQ(set->ntcInt5, -1);
    EXPECT_EQ(set->ecBaseInt, -1);
    EXPECT_TRUE(set->ntcText1.empty());

    // A default flat record maps to a default set.
    const mDatiSpettro flat;
    EXPECT_TRUE(flat.name.empty());
    osg::ref_ptr<mDatiSpettroNTC2008> mapped = pashet::toSpettroNTC2008(flat);
    const ObjectRecord a = RecordReader(writeRecord(set.get())).read();
    const ObjectRecord b = RecordReader(writeRecord(mapped.get())).read();
    // Equal counts are needed first, because the loop indexes both vectors by the size of the
    // first.
    ASSERT_EQ(a.parts.size(), b.parts.size());
    for (std::size_t i = 0; i < a.parts.size(); ++i)
        EXPECT_EQ(hex(a.parts[i].payload), hex(b.parts[i].payload)) << a.parts[i].className;
}
