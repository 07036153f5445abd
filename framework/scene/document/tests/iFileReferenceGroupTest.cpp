// File references: the imported group, its placement from "movetoorig" and "scaleunit", when
// the file is imported again, and the record.

#include "framework/scene/document/iFileReferenceGroup.h"

#include "ImportTestHelpers.h"

#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <sstream>

namespace {

// Gives each test a document with a geometrics layer, a box file on disk and a reference that is
// already in the layer but has no file name yet.
class FileReference : public testing::Test {
protected:
    void SetUp() override {
        registerTestHandlers();
        ASSERT_TRUE(dir.isValid());
        // The call is static, but the manager member is built before SetUp runs, so the layer has
        // a document to go into. The fixture only borrows the returned pointer.
        layer = iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer");
        ASSERT_NE(layer, nullptr);
        box = dir.filePath("box.osgt").toStdString();
        ASSERT_TRUE(writeBoxFile(box));
        reference = new iFileReferenceGroup;
        layer->addObject(reference.get(), true);
    }
    void TearDown() override {
        // Lets go of the reference before the manager is destroyed. The temporary directory is
        // declared first and so is removed last, after everything that might read from it.
        reference = nullptr;
        manager.reset();
    }

    // Tests compare this count before and after a step, so its starting value does not matter.
    int imports() const { return ImportLog::nullCalls(); }

    QTemporaryDir dir;
    std::unique_ptr<iLayersManager> manager = std::make_unique<iLayersManager>();
    iNodeLayer* layer = nullptr;
    std::string box;
    osg::ref_ptr<iFileReferenceGroup> reference;
};

// The tolerance absorbs rounding in products such as 1 * 0.001. Near 1000 neighbouring floats are
// about 6e-5 apart, so there the check amounts to exact equality.
void expectVec(const osg::Vec3f& actual, const osg::Vec3f& expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-6);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-6);
    EXPECT_NEAR(actual.z(), expected.z(), 1e-6);
}

TEST_F(FileReference, NewReferenceHasDefaultsAndNothingImported) {
    EXPECT_TRUE(reference->get_movetoorig());
    EXPECT_DOUBLE_EQ(reference->get_scaleunit(), 1.0);
    EXPECT_EQ(reference->get_filename(), "");
    EXPECT_EQ(reference->getReferencedNode(), nullptr);
    EXPECT_FALSE(reference->isValid());
    EXPECT_STREQ(reference->className(), "iFileReferenceGroup");
    EXPECT_STREQ(reference->libraryName(), "Korrin");
}

TEST_F(FileReference, ImportedBoxIsMovedToTheOriginAndNotSaved) {
    const int before = imports();
    reference->set_filename(box);
    // Setting the name imports at once; no separate call is needed once the reference is in the
    // layer.
    EXPECT_EQ(imports(), before + 1);
    iTransformGroup* group = reference->getReferencedNode();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(reference->isValid());
    EXPECT_EQ(group->get_name(), "Geometria");
    EXPECT_FALSE(group->isFlagSet(iNodeFlag::Saved));
    expectVec(group->getScale(), {1, 1, 1});
    // The box spans 1..3: its lower corner is brought to the origin.
    expectVec(group->getPosition(), {-1, -1, -1});
    // A plain scene is not a document object: it stays out of the layer.
    EXPECT_FALSE(layer->isOwned(group));

    // The same name again imports nothing, unless the property is force-set.
    reference->set_filename(box);
    EXPECT_EQ(imports(), before + 1);
    iProperty* property = reference->getClass()->getProperty("filename", true);
    ASSERT_NE(property, nullptr);
    // The descriptor belongs to the class, not to this object, so the flag is cleared again right
    // after use. Left on, it would make repeated names import again in later tests of the same
    // process.
    property->setForceSet(true);
    reference->set_filename(box);
    property->setForceSet(false);
    EXPECT_EQ(imports(), before + 2);
    EXPECT_NE(reference->getReferencedNode(), nullptr);
}

TEST_F(FileReference, MoveToOriginAndScaleUnitOnlyPlaceTheGroup) {
    reference->set_filename(box);
    const int afterImport = imports();
    // Held by a counted pointer so that the group stays alive: otherwise a new group could be
    // allocated at the same address and pass the comparison below.
    osg::ref_ptr<iTransformGroup> group = reference->getReferencedNode();
    ASSERT_NE(group, nullptr);

    // Millimetres: scaled by 0.001 and moved by minus the box minimum times 0.001.
    reference->set_scaleunit(0.001);
    // The group is still the same object, so a new scale is applied to it in place instead of
    // through another import.
    EXPECT_EQ(reference->getReferencedNode(), group.get());
    expectVec(group->getScale(), {0.001f, 0.001f, 0.001f});
    expectVec(group->getPosition(), {-0.001f, -0.001f, -0.001f});

    // Switching the move off resets the position to zero and leaves the scale alone; the file's
    // own coordinates then apply, scaled.
    reference->set_movetoorig(false);
    expectVec(group->getPosition(), {0, 0, 0});
    expectVec(group->getScale(), {0.001f, 0.001f, 0.001f});

    reference->set_movetoorig(true);
    reference->set_scaleunit(1000.0);
    // The box minimum is 1 on each axis, so the position is -(1 * 1000) = -1000.
    expectVec(group->getPosition(), {-1000, -1000, -1000});
    EXPECT_EQ(imports(), afterImport) << "no import again";
}

TEST_F(FileReference, BoxElsewhereAndSceneWithoutGeometry) {
    const std::string shifted = dir.filePath("shifted.osgt").toStdString();
    ASSERT_TRUE(writeBoxFile(shifted, osg::Vec3(-5, 10, 0.5f), 1)); // -5.5..-4.5, 9.5..10.5, 0..1
    reference->set_filename(shifted);
    ASSERT_NE(reference->getReferencedNode(), nullptr);
    // The position is minus the box minimum (-5.5, 9.5, 0), so its sign follows the side of the
    // origin the box lies on.
    expectVec(reference->getReferencedNode()->getPosition(), {5.5f, -9.5f, 0});

    // A scene with no drawable: the box is invalid, the position stays at zero.
    reference->set_filename(dir.filePath("empty.tscene").toStdString());
    // A scene without geometry still counts as a successful import: the group exists, only the
    // move has nothing to go by.
    ASSERT_NE(reference->getReferencedNode(), nullptr);
    expectVec(reference->getReferencedNode()->getPosition(), {0, 0, 0});
}

TEST_F(FileReference, UnreadableFileLeavesNoGroupAndTheValues) {
    reference->set_filename(box);
    reference->set_scaleunit(0.01);
    reference->set_filename(dir.filePath("missing.osgt").toStdString());
    // The box was imported before, so a failed import also removes the earlier group and does not
    // leave stale geometry under the new name.
    EXPECT_EQ(reference->getReferencedNode(), nullptr);
    EXPECT_FALSE(reference->isValid());
    EXPECT_DOUBLE_EQ(reference->get_scaleunit(), 0.01);
    EXPECT_TRUE(reference->get_movetoorig());
    // An empty name is accepted and likewise leaves no group.
    reference->set_filename("");
    EXPECT_EQ(reference->getReferencedNode(), nullptr);
}

TEST_F(FileReference, DocumentSceneBecomesAChildObjectOfTheReference) {
    reference->set_filename(dir.filePath("objects.tdoc").toStdString());
    // The counted pointer keeps this group alive past the second import, so that its owner and
    // parents can still be asked for below.
    osg::ref_ptr<iTransformGroup> group = reference->getReferencedNode();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(layer->isOwned(group.get()));
    ASSERT_EQ(group->getNumParents(), 1u);
    EXPECT_EQ(group->getParent(0), reference.get());
    // The search runs over the layer, so it shows that the objects inside the imported group were
    // entered too, not just the group itself.
    EXPECT_NE(layer->findObjectByName("imported object"), nullptr);

    // A new import takes the old group out of the layer, with its children.
    reference->set_filename(box);
    EXPECT_FALSE(layer->isOwned(group.get()));
    EXPECT_EQ(group->getNumParents(), 0u);
    EXPECT_EQ(layer->findObjectByName("imported object"), nullptr);
}

TEST_F(FileReference, ReadingDoesNotImportResolvingLinksDoes) {
    reference->set_filename(box);
    reference->set_movetoorig(false);
    reference->set_scaleunit(0.001);

    // One buffer serves both directions: writing moves only the write position, so the input
    // stream below starts at the first byte.
    std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
    iOutStream out(&buffer);
    Kestrum::writeObject(reference.get(), out);

    // Taken after writing, so the comparison covers the read alone.
    const int before = imports();
    osg::ref_ptr<iFileReferenceGroup> read = new iFileReferenceGroup;
    iInStream in(&buffer);
    Kestrum::readObject(read.get(), in);
    EXPECT_EQ(read->get_filename(), box);
    EXPECT_FALSE(read->get_movetoorig());
    EXPECT_DOUBLE_EQ(read->get_scaleunit(), 0.001);
    EXPECT_EQ(read->getReferencedNode(), nullptr);
    EXPECT_EQ(imports(), before);

    layer->addObject(read.get(), true);
    read->resolveLinks();
    // The import put off by the read happens here and uses the values read: the scale is 0.001,
    // and with the move off the position stays zero although the box starts at 1.
    EXPECT_EQ(imports(), before + 1);
    ASSERT_NE(read->getReferencedNode(), nullptr);
    expectVec(read->getReferencedNode()->getScale(), {0.001f, 0.001f, 0.001f});
    expectVec(read->getReferencedNode()->getPosition(), {0, 0, 0});
}

TEST_F(FileReference, VersionOneRecordHoldsTheFileNameOnly) {
    std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
    iOutStream out(&buffer);
    // The class part is written by hand and passed straight to read with its version number, so no
    // object header comes before the string.
    out.writeString(box);
    osg::ref_ptr<iFileReferenceGroup> read = new iFileReferenceGroup;
    // Values other than the defaults, so that a read which reset the missing fields would be
    // noticed.
    read->set_movetoorig(false);
    read->set_scaleunit(0.1);
    iInStream in(&buffer);
    read->read(in, 1);
    // The buffer holds nothing after the file name, so a read that asked for the later fields
    // would run past the end.
    EXPECT_TRUE(in.good());
    EXPECT_EQ(read->get_filename(), box);
    // What a new object had: the defaults of the constructor stay for the missing fields.
    EXPECT_FALSE(read->get_movetoorig());
    EXPECT_DOUBLE_EQ(read->get_scaleunit(), 0.1);

    osg::ref_ptr<iFileReferenceGroup> fresh = new iFileReferenceGroup;
    std::stringbuf again(std::ios::in | std::ios::out | std::ios::binary);
    iOutStream out2(&again);
    out2.writeString(box);
    iInStream in2(&again);
    // The same record read into an untouched object: here the missing fields show the
    // constructor's values, true and 1.0.
    fresh->read(in2, 1);
    EXPECT_TRUE(fresh->get_movetoorig());
    EXPECT_DOUBLE_EQ(fresh->get_scaleunit(), 1.0);
    EXPECT_EQ(fresh->getReferencedNode(), nullptr);
}

TEST_F(FileReference, CopyImportsItsOwnGroup) {
    reference->set_filename(box);
    reference->set_scaleunit(0.01);
    const int before = imports();
    osg::ref_ptr<iFileReferenceGroup> copy =
        dynamic_cast<iFileReferenceGroup*>(reference->clone(osg::CopyOp::DEEP_COPY_ALL));
    ASSERT_NE(copy, nullptr);
    // Cloning costs one import: the copy reads the file itself and does not share or duplicate the
    // source's group.
    EXPECT_EQ(imports(), before + 1);
    EXPECT_EQ(copy->get_filename(), box);
    EXPECT_DOUBLE_EQ(copy->get_scaleunit(), 0.01);
    ASSERT_NE(copy->getReferencedNode(), nullptr);
    EXPECT_NE(copy->getReferencedNode(), reference->getReferencedNode());
    // Minus the box minimum times the copied scale: -(1 * 0.01) = -0.01.
    expectVec(copy->getReferencedNode()->getPosition(), {-0.01f, -0.01f, -0.01f});
}

// Stands outside the fixture because SetUp there registers the geometrics layer that has to be
// absent here.
TEST(FileReferenceAlone, WithoutGeometricsLayerNothingIsImported) {
    registerTestHandlers();
    iLayersManager manager;
    osg::ref_ptr<iFileReferenceGroup> reference = new iFileReferenceGroup;
    const int before = ImportLog::nullCalls();
    reference->set_filename("/nonexistent/but/never/read.osgt");
    // The unchanged count shows that the import is not even tried, which is different from trying
    // and failing on a path that does not exist.
    EXPECT_EQ(ImportLog::nullCalls(), before);
    EXPECT_EQ(reference->getReferencedNode(), nullptr);
}

} // namespace
