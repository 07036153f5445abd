// The project data object: its seven texts as registry properties and its record.

#include "FerrowTestSupport.h"

#include "family/model/mProjectGroup.h"

using namespace ferrow_test;

namespace {

// The order matters: it is the order in which the record stores the texts, and the record test
// pairs each name with the value at the same index.
const char* const Names[] = {"nomeprogettista",
                             "indirizzoprogettista",
                             "telprogettista",
                             "faxprogettista",
                             "progetto",
                             "comune",
                             "data"};

} // namespace

TEST(ProjectData, SevenEmptyTextPropertiesOfTheProjectCategory) {
    osg::ref_ptr<mProjectGroup> project = new mProjectGroup;
    EXPECT_STREQ(project->className(), "mProjectGroup");
    EXPECT_TRUE(Kestrum::isClassOf("mProjectGroup", "iNodeGroup"));
    for (const char* name : Names) {
        SCOPED_TRACE(name);
        iProperty* property = project->getClass()->getProperty(name, false);
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(property->getType(), "string");
        EXPECT_EQ(property->getCategory(), "Progetto");
        EXPECT_EQ(project->getPropertyValue<std::string>(name), "");
    }
    // Written by name through the registry and read through the typed getter, which shows that
    // both reach the same text.
    project->setPropertyValue<std::string>("comune", "Cuneo");
    EXPECT_EQ(project->get_comune(), "Cuneo");
}

TEST(ProjectData, TheRecordHoldsTheSevenTextsInOrderAndReadsThemBack) {
    osg::ref_ptr<mProjectGroup> project = new mProjectGroup;
    const std::string values[] = {"Ing. Rossi", "Via Roma 1", "011 123", "011 124",
                                  "Paratia",    "Trieste",    "1/2/2026"};
    // The loop relies on Names and values both having seven entries in the same order.
    for (int i = 0; i < 7; ++i)
        project->setPropertyValue<std::string>(Names[i], values[i]);
    const std::string record = recordOf(project.get());
    const Part part = partOf(record, "mProjectGroup");
    ASSERT_TRUE(part.found);
    EXPECT_EQ(part.version, 1);
    std::string expected;
    // Each text is stored as a 32-bit byte count followed by its characters, with no terminator.
    // "Ing. Rossi" becomes the count 10 and then ten bytes.
    for (const std::string& v : values)
        expected += int32Bytes(std::int32_t(v.size())) + v;
    EXPECT_EQ(hex(part.payload), hex(expected));

    osg::ref_ptr<mProjectGroup> back = new mProjectGroup;
    readRecord(back.get(), record);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(back->getPropertyValue<std::string>(Names[i]), values[i]) << Names[i];
    // clone returns a general osg::Object pointer, hence the cast. The osg::ref_ptr takes over the
    // new object.
    osg::ref_ptr<mProjectGroup> copy = static_cast<mProjectGroup*>(project->clone(osg::CopyOp::SHALLOW_COPY));
    EXPECT_EQ(copy->get_data(), "1/2/2026");
}

TEST(ProjectData, ARecordCutShortOrWithAnImpossibleLengthKeepsTheTexts) {
    osg::ref_ptr<mProjectGroup> project = new mProjectGroup;
    project->set_progetto("Paratia");
    const std::string record = recordOf(project.get());
    // The first payload holds one complete text, "abc", and ends where the second length should
    // start. The second announces 2147483647 bytes and supplies none. Both end before progetto,
    // the fifth text, has its turn.
    for (const std::string& payload : {int32Bytes(3) + "abc", int32Bytes(0x7fffffff)}) {
        osg::ref_ptr<mProjectGroup> back = new mProjectGroup;
        // A value different from the record's "Paratia", so the check can tell an untouched text
        // from one that was read or emptied.
        back->set_progetto("prima");
        // An exception is allowed but not required. The check after the block applies either way.
        try {
            readRecord(back.get(), withPart(record, "mProjectGroup", payload));
        } catch (const std::exception&) {
            // the registry reports a damaged record as it reports any other
        }
        EXPECT_EQ(back->get_progetto(), "prima");
    }
}
