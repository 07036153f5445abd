/*
 * Checks iImageGroup with real files in a temporary folder. The tests write a PNG or raw bytes,
 * pass the path to set_filename and compare the osg::Image, the preview name and the last error.
 * Setting the name is what triggers the read, while a repeated name or a copy is expected to reuse
 * the picture already in memory. The last two tests put the object into a layer of an
 * iLayersManager, which adds creation by class name, link choices and saving with a project.
 */
#include "DocumentTestHelpers.h"

#include <gtest/gtest.h>

#include "framework/scene/document/iImageGroup.h"
#include "framework/scene/document/iLinkChoices.h"

#include <osg/Image>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

namespace {

// A 3 x 2 picture whose pixels all differ: (x, y) has red 10 + x, green 20 + y, blue 200, and
// the top-right pixel is half transparent.
QImage fixturePicture() {
    // ARGB32 stores alpha unpremultiplied, so the half transparent pixel comes back from the PNG
    // as exactly 12, 20, 200, 128. A format without alpha would lose the 128, and a premultiplied
    // one could round the colours.
    QImage picture(3, 2, QImage::Format_ARGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            picture.setPixelColor(x, y, QColor(10 + x, 20 + y, 200, x == 2 && y == 0 ? 128 : 255));
    return picture;
}

// Gives each test a folder of its own, so names such as "a.png" can be used again without
// clashing.
class Images : public testing::Test {
protected:
    std::string path(const std::string& name) const { return (dir.path() + "/").toStdString() + name; }
    // Uses EXPECT_TRUE because an ASSERT returns without a value and does not compile in a
    // function that returns a string.
    std::string writePng(const std::string& name, const QImage& picture) {
        EXPECT_TRUE(picture.save(QString::fromStdString(path(name)), "PNG"));
        return path(name);
    }
    // Writes by explicit size in binary mode, so zero bytes inside PNG data are kept. The stream
    // is closed on return, before the caller opens the file.
    std::string writeBytes(const std::string& name, const std::string& bytes) {
        std::ofstream file(path(name), std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), std::streamsize(bytes.size()));
        return path(name);
    }

    QTemporaryDir dir;
};

// Reads four bytes, so the image must be RGBA with unsigned bytes. They are widened to int so that
// a failed comparison prints numbers and not characters.
std::vector<int> pixel(const osg::Image* image, int x, int y) {
    const unsigned char* p = image->data(x, y);
    return {p[0], p[1], p[2], p[3]};
}

} // namespace

TEST_F(Images, LoadsThePictureBottomRowFirst) {
    const std::string file = writePng("a.png", fixturePicture());
    osg::ref_ptr<iImageGroup> image = new iImageGroup;
    EXPECT_EQ(image->getImage(), nullptr);
    image->set_filename(file);

    const osg::Image* picture = image->getImage();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->s(), 3);
    EXPECT_EQ(picture->t(), 2);
    // These two checks also justify pixel(), which takes four bytes per pixel for granted.
    EXPECT_EQ(picture->getPixelFormat(), GLenum(GL_RGBA));
    EXPECT_EQ(picture->getDataType(), GLenum(GL_UNSIGNED_BYTE));
    // Row 0 of the OpenGL image is the picture's bottom row (y = 1).
    EXPECT_EQ(pixel(picture, 0, 0), (std::vector<int>{10, 21, 200, 255}));
    // Row 1 is the picture's top row, y = 0, so x = 2 gives red 10 + 2 = 12, green 20 + 0 = 20 and
    // the alpha of 128.
    EXPECT_EQ(pixel(picture, 2, 1), (std::vector<int>{12, 20, 200, 128}));
    EXPECT_EQ(image->get_preview(), file);
    EXPECT_EQ(image->getLastError(), "");
}

TEST_F(Images, SameNameReadsNothingUnlessForceSet) {
    const std::string file = writePng("a.png", fixturePicture());
    osg::ref_ptr<iImageGroup> image = new iImageGroup;
    image->set_filename(file);
    const osg::Image* first = image->getImage();
    ASSERT_NE(first, nullptr);

    // The new file has another size, so an unwanted read would show up as a different image, and a
    // wanted one as a width of 5.
    writePng("a.png", QImage(5, 4, QImage::Format_RGB32));
    image->set_filename(file);
    EXPECT_EQ(image->getImage(), first);

    iProperty* property = image->getClass()->getProperty("filename", true);
    ASSERT_NE(property, nullptr);
    // With the flag set, the setter acts even though the name is unchanged. The property is
    // reached through the class, so the flag is cleared right after the call and does not stay on
    // for later sets.
    property->setForceSet(true);
    image->set_filename(file);
    property->setForceSet(false);
    ASSERT_NE(image->getImage(), nullptr);
    EXPECT_EQ(image->getImage()->s(), 5);
}

// Files that give no picture: the object keeps the name, "preview" follows it, and the error
// says why. None of them may crash the reader.
TEST_F(Images, BadFilesGiveNoPictureAndAnError) {
    const std::string good = writePng("good.png", fixturePicture());
    std::ifstream in(good, std::ios::binary);
    // The extra parentheses keep this line from being parsed as a function declaration.
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A header claiming a picture of 2^31 - 1 square pixels.
    std::string huge = png;
    // A PNG has an 8-byte signature, then 4 bytes of chunk length and 4 of chunk type, so the
    // width starts at byte 16 and the height at byte 20. Both are big-endian, and 7f ff ff ff is
    // 2147483647.
    for (int i : {16, 20}) {
        huge[i] = '\x7f';
        huge[i + 1] = huge[i + 2] = huge[i + 3] = '\xff';
    }

    struct Case {
        std::string file;
        std::string error; // "" when none is expected
    };
    // A folder is reported like a missing file. A file that exists but cannot be decoded gets the
    // other message.
    const std::vector<Case> cases = {
        {"", ""},
        {path("missing.png"), "the picture file " + path("missing.png") + " does not exist"},
        {dir.path().toStdString(), "the picture file " + dir.path().toStdString() + " does not exist"},
        {writeBytes("empty.png", ""), "the picture file " + path("empty.png") + " cannot be read"},
        {writeBytes("text.png", "not a picture at all"),
         "the picture file " + path("text.png") + " cannot be read"},
        {writeBytes("cut.png", png.substr(0, png.size() / 2)),
         "the picture file " + path("cut.png") + " cannot be read"},
        {writeBytes("huge.png", huge), "the picture file " + path("huge.png") + " cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        osg::ref_ptr<iImageGroup> image = new iImageGroup;
        // A good picture is loaded first, so the null check below proves that the old picture was
        // dropped, not just that none was ever set.
        image->set_filename(good);
        ASSERT_NE(image->getImage(), nullptr);
        image->set_filename(c.file);
        EXPECT_EQ(image->getImage(), nullptr);
        EXPECT_EQ(image->get_filename(), c.file);
        EXPECT_EQ(image->get_preview(), c.file);
        // Only the start of the message is compared, so further detail may follow it. For an
        // expected "" this check passes with every message, which is why the next line compares
        // emptiness as well.
        EXPECT_EQ(image->getLastError().substr(0, c.error.size()), c.error);
        EXPECT_EQ(image->getLastError().empty(), c.error.empty());
    }
}

TEST_F(Images, CopySharesThePictureWithoutReading) {
    const std::string file = writePng("a.png", fixturePicture());
    osg::ref_ptr<iImageGroup> image = new iImageGroup;
    image->set_filename(file);
    // With the file gone, a copy that read it again would end up with no picture and an error.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(file)));

    for (const osg::CopyOp& op :
         {osg::CopyOp(osg::CopyOp::SHALLOW_COPY), osg::CopyOp(osg::CopyOp::DEEP_COPY_ALL)}) {
        osg::ref_ptr<iImageGroup> copy = static_cast<iImageGroup*>(image->clone(op));
        // Even DEEP_COPY_ALL must hand over the same osg::Image pointer.
        EXPECT_EQ(copy->getImage(), image->getImage());
        EXPECT_EQ(copy->get_filename(), file);
        EXPECT_EQ(copy->get_preview(), file);
        EXPECT_EQ(copy->getLastError(), "");
    }
}

TEST_F(Images, LayerCreatesImagesAndListsThemAsChoices) {
    std::unique_ptr<iLayersManager> manager(new iLayersManager);
    iNodeLayer* layer = iLayersManager::registerNodeLayerClass("iImagesLayer", "iImagesLayer");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getInstantiableClasses(), std::vector<std::string>{"iImageGroup"});
    iNodeGroup* made = layer->addNewInstantiableObject("iImageGroup");
    ASSERT_NE(dynamic_cast<iImageGroup*>(made), nullptr);
    // The layer now holds two objects, but only the iImageGroup may be offered as a choice, so the
    // list has to be filtered by class.
    layer->addObject(makeObject("not an image").get(), true);

    const iNodeList choices = korrin::getLinkChoices("iImagesLayer", "iImageGroup");
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].get(), made);
    EXPECT_TRUE(korrin::getLinkChoices("iNoSuchLayer", "iImageGroup").empty());
    EXPECT_TRUE(korrin::getLinkChoices("iImagesLayer", "tNoSuchClass").empty());
}

// The record holds the file name; loading a project reads the picture again at once, and a
// picture file gone since the save leaves the image empty without failing the load.
TEST_F(Images, SavedAndLoadedWithTheProjectFile) {
    const std::string file = writePng("a.png", fixturePicture());
    std::unique_ptr<iLayersManager> manager(new iLayersManager);
    iNodeLayer* layer = iLayersManager::registerNodeLayerClass("iImagesLayer", "iImagesLayer");
    osg::ref_ptr<iImageGroup> image = makeObject<iImageGroup>("pic");
    image->set_filename(file);
    layer->addObject(image.get(), true);
    const std::int32_t uid = image->getUniqueId();
    ASSERT_TRUE(manager->saveAs(path("doc.prj")));
    const std::string saved = documentBytes(*manager);
    // The id and the bytes were taken before this reference is dropped.
    image = nullptr;

    ASSERT_TRUE(manager->load(path("doc.prj")));
    auto* loaded =
        dynamic_cast<iImageGroup*>(iLayersManager::getLayer("iImagesLayer")->findObjectByName("pic"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getUniqueId(), uid);
    EXPECT_EQ(loaded->get_filename(), file);
    EXPECT_EQ(loaded->get_preview(), file);
    ASSERT_NE(loaded->getImage(), nullptr);
    EXPECT_EQ(pixel(loaded->getImage(), 2, 1), (std::vector<int>{12, 20, 200, 128}));
    EXPECT_EQ(documentBytes(*manager), saved);

    ASSERT_TRUE(QFile::remove(QString::fromStdString(file)));
    ASSERT_TRUE(manager->load(path("doc.prj")));
    // Looked up again because each load replaces the objects of the document, so the earlier
    // pointer must not be used any more.
    loaded = dynamic_cast<iImageGroup*>(iLayersManager::getLayer("iImagesLayer")->findObjectByName("pic"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->get_filename(), file);
    EXPECT_EQ(loaded->getImage(), nullptr);
    EXPECT_EQ(loaded->getLastError(), "the picture file " + file + " does not exist");
}
