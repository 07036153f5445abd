// The import/export registry: handlers asked in registration order, OpenSceneGraph as the last
// reader and writer, the file-dialog filters.

#include "ImportTestHelpers.h"

#include <gtest/gtest.h>

#include <osg/Geode>
#include <osgDB/ReadFile>

#include <QTemporaryDir>

#include <regex>

// Registration makes the handler classes known by name, and the tests pass the same names to
// registerNewImportExportCallback as strings.
KESTRUM_REGISTER(tNullHandler)
KESTRUM_REGISTER(tSceneHandler)

namespace {

class ImportExport : public testing::Test {
protected:
    // The handlers and the order log outlive a single test. Registering again is harmless, as the
    // first test shows, but the log has to be cleared so that a test sees only its own calls.
    void SetUp() override {
        registerTestHandlers();
        ASSERT_TRUE(dir.isValid());
        ImportLog::order().clear();
    }
    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
    QTemporaryDir dir;
};

TEST_F(ImportExport, HandlersAreAskedInOrderAndRegisteredOnce) {
    // SetUp has registered both names already, so a second registration is refused and must not
    // make a handler run twice.
    EXPECT_FALSE(iImportExportManager::registerNewImportExportCallback("tNullHandler"));
    EXPECT_FALSE(iImportExportManager::registerNewImportExportCallback("tSceneHandler"));

    // No such file is written. The scene comes from the handler itself, so handlers are asked
    // without a check that the file exists.
    osg::ref_ptr<osg::Node> scene = iImportExportManager::importFromFile(path("model.tscene"));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getName(), "test scene");
    // Each handler once, the null one first.
    EXPECT_EQ(ImportLog::order(), (std::vector<std::string>{"null", "scene"}));
}

TEST_F(ImportExport, OpenSceneGraphReadsWhatNoHandlerTakes) {
    const std::string file = path("box.osgt");
    ASSERT_TRUE(writeBoxFile(file));
    osg::ref_ptr<osg::Node> scene = iImportExportManager::importFromFile(file);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->asGeode(), nullptr);
    EXPECT_EQ(scene->asGeode()->getNumDrawables(), 1u);
    const osg::BoundingSphere bound = scene->getBound();
    EXPECT_NEAR(bound.center().x(), 2.0, 1e-6);
    // Both handlers were asked and declined before OpenSceneGraph got the file.
    EXPECT_EQ(ImportLog::order(), (std::vector<std::string>{"null", "scene"}));
}

TEST_F(ImportExport, UnreadableFilesGiveNull) {
    EXPECT_EQ(iImportExportManager::importFromFile(path("missing.osgt")), nullptr);
    EXPECT_EQ(iImportExportManager::importFromFile(""), nullptr);
    // A file that exists but that no reader understands.
    const std::string junk = path("junk.osgt");
    FILE* f = std::fopen(junk.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("no scene in here", f);
    std::fclose(f);
    EXPECT_EQ(iImportExportManager::importFromFile(junk), nullptr);
}

TEST_F(ImportExport, ExportGoesToTheFirstHandlerThatWritesElseToOpenSceneGraph) {
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    // The null handler is asked first and writes nothing, so the call moves on to the scene
    // handler, which ends the search.
    EXPECT_TRUE(iImportExportManager::exportToFile(geode.get(), path("out.tscene")));
    EXPECT_EQ(ImportLog::order(), (std::vector<std::string>{"null-export", "scene-export"}));

    const std::string file = path("out.osgt");
    // The name is a marker that shows the file read back holds this very node.
    geode->setName("written");
    EXPECT_TRUE(iImportExportManager::exportToFile(geode.get(), file));
    osg::ref_ptr<osg::Node> back = osgDB::readRefNodeFile(file);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getName(), "written");

    // A folder that does not exist makes the export return false; nothing is thrown.
    EXPECT_FALSE(iImportExportManager::exportToFile(geode.get(), path("no/such/folder/out.osgt")));
}

TEST_F(ImportExport, FiltersStartWithTheHandlersOwnFollowedByOpenSceneGraphEntries) {
    const std::vector<std::string> filters = iImportExportManager::getHandledFileExtensions();
    // Three entries from the handlers and at least one from OpenSceneGraph. The size is asserted
    // before the fixed indexes below are used.
    ASSERT_GE(filters.size(), 4u);
    EXPECT_EQ(filters[0], "Null files (*.tnull)");
    EXPECT_EQ(filters[1], "Test scenes (*.tscene)");
    EXPECT_EQ(filters[2], "Test documents (*.tdoc)");
    // One extension per entry: "Scenes (*.osgt)" matches, while "Scenes (*.osg *.osgt)" does not,
    // because the class excludes spaces.
    const std::regex entry(R"(.* \(\*\.[^ ()]+\))");
    bool osgt = false;
    for (std::size_t i = 3; i < filters.size(); ++i) {
        EXPECT_TRUE(std::regex_match(filters[i], entry)) << filters[i];
        osgt = osgt || endsWith(filters[i], " (*.osgt)");
    }
    EXPECT_TRUE(osgt) << "the native OpenSceneGraph format is listed";
}

TEST_F(ImportExport, FirstManagerIsTheInstance) {
    // The other tests use the static functions without creating a manager, so no instance exists
    // at the start.
    EXPECT_EQ(iImportExportManager::getInstance(), nullptr);
    {
        iImportExportManager first;
        iImportExportManager second;
        // Neither a second manager nor a copy takes the place of the first. Locals are destroyed
        // in reverse order, so the first goes last, and the instance is null again after the
        // block.
        iImportExportManager copy(first);
        EXPECT_EQ(iImportExportManager::getInstance(), &first);
    }
    EXPECT_EQ(iImportExportManager::getInstance(), nullptr);
}

} // namespace
