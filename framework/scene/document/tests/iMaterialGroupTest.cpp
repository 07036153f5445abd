/*
 * Checks how a material node turns its property values and its image link into OSG state. Setters
 * feed one osg::Material and one osg::Texture2D owned by the node, and the state set refers to
 * these once a value or link has changed. The tests then follow the same data through cloning,
 * through the binary record and through a saved project, where the link travels as an id and is
 * bound again after loading. Image files are written to a temporary directory, since the image
 * nodes load real pictures by file name.
 */
#include "DocumentTestHelpers.h"

#include <gtest/gtest.h>

#include "framework/scene/document/iImageGroup.h"
#include "framework/scene/document/iLinkChoices.h"
#include "framework/scene/document/iMaterialGroup.h"

#include <osg/Image>
#include <osg/Material>
#include <osg/StateSet>
#include <osg/Texture2D>

#include <QImage>
#include <QTemporaryDir>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <sstream>

namespace {

const osg::Material::Face Front = osg::Material::FRONT;
const osg::Material::Face Back = osg::Material::BACK;

// Counts emissions of a Vec4f property signal, which tells a setter that did nothing from one that
// wrote the same value again.
class ChangeCounter : public sigslot::has_slots<> {
public:
    int changes = 0;
    void changed(Kestrum*, osg::Vec4f) { ++changes; }
};

// Gives null in three cases: the material has no state set yet, unit 0 holds no texture, or the
// texture there is not a Texture2D.
osg::Texture2D* unitZeroTexture(iMaterialGroup* material) {
    osg::StateSet* state = material->getStateSet();
    return state ? dynamic_cast<osg::Texture2D*>(state->getTextureAttribute(0, osg::StateAttribute::TEXTURE))
                 : nullptr;
}

class Materials : public testing::Test {
protected:
    // Writes a blue PNG of the given size and returns its full path. Calling it again with the
    // same name overwrites the file. The sizes differ between pictures so that a test can tell
    // which one was loaded.
    std::string picture(const std::string& name, int width, int height) const {
        const std::string file = (dir.path() + "/").toStdString() + name;
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // EXPECT and not ASSERT, because the fatal macros return without a value and do not
        // compile in a function that returns a string.
        EXPECT_TRUE(image.save(QString::fromStdString(file), "PNG"));
        return file;
    }
    // Every image made here is named "img". The project file test relies on that name when it
    // looks the image up after loading.
    osg::ref_ptr<iImageGroup> image(const std::string& file) {
        osg::ref_ptr<iImageGroup> object = makeObject<iImageGroup>("img");
        object->set_filename(file);
        return object;
    }

    // Belongs to the fixture, so each test gets a fresh directory and its files disappear with it.
    QTemporaryDir dir;
};

} // namespace

TEST_F(Materials, NewMaterialIsOpaqueRedWithAnEmptyState) {
    osg::ref_ptr<iMaterialGroup> material = new iMaterialGroup;
    EXPECT_EQ(material->get_ambient(), osg::Vec4f(0, 0, 0, 1));
    EXPECT_EQ(material->get_diffuse(), osg::Vec4f(1, 0, 0, 1));
    EXPECT_EQ(material->get_specular(), osg::Vec4f(0, 0, 0, 1));
    EXPECT_EQ(material->get_emission(), osg::Vec4f(0, 0, 0, 1));
    EXPECT_EQ(material->get_shininess(), 0.0);
    EXPECT_EQ(material->get_transparency(), 0.0);
    EXPECT_FALSE(material->get_textureimage().valid());
    EXPECT_EQ(material->get_preview().get(), material.get());
    EXPECT_EQ(material->getTextureImageUid(), -1);
    // Both forms of emptiness are accepted here: no state set at all, or one without attributes.
    EXPECT_TRUE(material->getStateSet() == nullptr || material->getStateSet()->getAttributeList().empty());

    // The texture and the material exist from construction on, before either is attached to a
    // state set.
    osg::Texture2D* texture = material->getTexture();
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(material->getMaterial(), nullptr);
    EXPECT_EQ(texture->getDataVariance(), osg::Object::DYNAMIC);
    EXPECT_EQ(texture->getFilter(osg::Texture::MIN_FILTER), osg::Texture::LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(texture->getFilter(osg::Texture::MAG_FILTER), osg::Texture::LINEAR);
    EXPECT_EQ(texture->getWrap(osg::Texture::WRAP_S), osg::Texture::REPEAT);
    EXPECT_EQ(texture->getWrap(osg::Texture::WRAP_T), osg::Texture::REPEAT);

    // The names are compared in sequence, so moving a property or adding one to the class fails
    // here even if its value is right.
    std::vector<std::string> names;
    for (const auto& p : material->getClass()->getProperties())
        names.push_back(p->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"preview", "ambient", "diffuse", "specular", "emission",
                                               "shininess", "transparency", "textureimage"}));
}

TEST_F(Materials, EqualValueChangesNothingUnlessForceSet) {
    osg::ref_ptr<iMaterialGroup> material = new iMaterialGroup;
    ChangeCounter counter;
    material->diffuseChanged.connect(&counter, &ChangeCounter::changed);
    // Opaque red is the default, so this assignment is equal to the current value: no signal is
    // sent and no state set is created.
    material->set_diffuse(osg::Vec4f(1, 0, 0, 1));
    EXPECT_EQ(counter.changes, 0);
    EXPECT_EQ(material->getStateSet(), nullptr);

    // The property object comes from the class and not from this one material. Force set would
    // therefore stay on for other materials as well, which is why it is switched off again right
    // after the single assignment.
    iProperty* property = material->getClass()->getProperty("diffuse", true);
    ASSERT_NE(property, nullptr);
    property->setForceSet(true);
    material->set_diffuse(osg::Vec4f(1, 0, 0, 1));
    property->setForceSet(false);
    EXPECT_EQ(counter.changes, 1);
    // The forced assignment went through the whole change path: the state set now exists and holds
    // the node's own material.
    ASSERT_NE(material->getStateSet(), nullptr);
    EXPECT_EQ(material->getStateSet()->getAttribute(osg::StateAttribute::MATERIAL), material->getMaterial());
}

// The material takes the alpha of every colour from the transparency: 1 - 0.25 = 0.75.
TEST_F(Materials, StateFollowsTheValuesAndTransparencySetsEveryAlpha) {
    osg::ref_ptr<iMaterialGroup> material = new iMaterialGroup;
    material->set_ambient(osg::Vec4f(0.1f, 0.2f, 0.3f, 1.f));
    // The alphas passed in differ on purpose (1, 0, 0.5 and 1), so the common 0.75 below can come
    // only from the transparency. The value 0.75 is exact in a float, which allows a plain
    // comparison.
    material->set_diffuse(osg::Vec4f(0.4f, 0.5f, 0.6f, 0.f));
    material->set_specular(osg::Vec4f(0.7f, 0.8f, 0.9f, 0.5f));
    material->set_emission(osg::Vec4f(0.f, 0.25f, 0.5f, 1.f));
    material->set_shininess(32.0);
    material->set_transparency(0.25);

    const osg::Material* m = material->getMaterial();
    for (osg::Material::Face face : {Front, Back}) {
        EXPECT_EQ(m->getAmbient(face), osg::Vec4f(0.1f, 0.2f, 0.3f, 0.75f));
        EXPECT_EQ(m->getDiffuse(face), osg::Vec4f(0.4f, 0.5f, 0.6f, 0.75f));
        EXPECT_EQ(m->getSpecular(face), osg::Vec4f(0.7f, 0.8f, 0.9f, 0.75f));
        EXPECT_EQ(m->getEmission(face), osg::Vec4f(0.f, 0.25f, 0.5f, 0.75f));
        EXPECT_EQ(m->getShininess(face), 32.f);
    }
    osg::StateSet* state = material->getStateSet();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getAttribute(osg::StateAttribute::MATERIAL), m);
    // The state set keeps only the override bit of an attribute's value.
    EXPECT_EQ(state->getAttributePair(osg::StateAttribute::MATERIAL)->second, osg::StateAttribute::OVERRIDE);
    // The general list holds the material alone. Textures are kept per unit in a state set and are
    // checked separately below.
    EXPECT_EQ(state->getAttributeList().size(), 1u);
    EXPECT_EQ(state->getModeList().size(), 0u);
    // A transparency of 0.25 does not move the node to the transparent bin; the hint stays at its
    // default.
    EXPECT_EQ(state->getRenderingHint(), int(osg::StateSet::DEFAULT_BIN));
    EXPECT_EQ(unitZeroTexture(material.get()), nullptr);
}

TEST_F(Materials, TextureImageLinkFollowsTheImage) {
    osg::ref_ptr<iImageGroup> img = image(picture("a.png", 4, 2));
    osg::ref_ptr<iMaterialGroup> material = new iMaterialGroup;
    material->set_textureimage(osg::observer_ptr<iImageGroup>(img.get()));
    // Setting the link also stores the image's id, the value that is later written to the record
    // in place of the pointer.
    EXPECT_EQ(material->getTextureImageUid(), img->getUniqueId());
    ASSERT_EQ(unitZeroTexture(material.get()), material->getTexture());
    EXPECT_EQ(material->getStateSet()->getTextureAttributePair(0, osg::StateAttribute::TEXTURE)->second,
              osg::StateAttribute::OVERRIDE);
    EXPECT_EQ(material->getStateSet()->getTextureMode(0, GL_TEXTURE_2D),
              osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    // Compares pointers: the texture shows the very osg::Image held by the image node, not a copy
    // of it.
    EXPECT_EQ(material->getTexture()->getImage(), img->getImage());

    // A new file name: the image reloads first, then the material shows the new picture.
    img->set_filename(picture("b.png", 8, 16));
    ASSERT_NE(material->getTexture()->getImage(), nullptr);
    EXPECT_EQ(material->getTexture()->getImage(), img->getImage());
    // b.png is 16 pixels high and a.png only 2, so the height proves that the new picture arrived.
    EXPECT_EQ(material->getTexture()->getImage()->t(), 16);

    // A file that fails to load: still a texture on unit 0, without image.
    img->set_filename("/nonexistent/picture.png");
    EXPECT_EQ(unitZeroTexture(material.get()), material->getTexture());
    EXPECT_EQ(material->getTexture()->getImage(), nullptr);

    // Clearing the link takes the texture off unit 0 and stops following the old image.
    img->set_filename(picture("a.png", 4, 2));
    // The picture has to be back before the link is cleared; otherwise the null image checked
    // afterwards could still be left from the failed load.
    ASSERT_NE(material->getTexture()->getImage(), nullptr);
    material->set_textureimage(osg::observer_ptr<iImageGroup>());
    EXPECT_EQ(unitZeroTexture(material.get()), nullptr);
    EXPECT_EQ(material->getTexture()->getImage(), nullptr);
    EXPECT_EQ(material->getTextureImageUid(), -1);
    // The image node is still alive and loads a new picture. The texture must stay empty, which
    // shows that the material no longer listens to it.
    img->set_filename(picture("b.png", 8, 16));
    EXPECT_EQ(material->getTexture()->getImage(), nullptr);
}

TEST_F(Materials, CopiesShareTheNodeStateOnlyWhenShallow) {
    osg::ref_ptr<iImageGroup> img = image(picture("a.png", 4, 2));
    osg::ref_ptr<iMaterialGroup> material = new iMaterialGroup;
    material->set_textureimage(osg::observer_ptr<iImageGroup>(img.get()));
    material->set_shininess(5.0);

    osg::ref_ptr<iMaterialGroup> shallow =
        static_cast<iMaterialGroup*>(material->clone(osg::CopyOp::SHALLOW_COPY));
    // The deep copy gets a state set of its own, while the shallow one points to the same set as
    // the original.
    osg::ref_ptr<iMaterialGroup> deep =
        static_cast<iMaterialGroup*>(material->clone(osg::CopyOp::DEEP_COPY_ALL));
    EXPECT_EQ(shallow->getStateSet(), material->getStateSet());
    EXPECT_NE(deep->getStateSet(), material->getStateSet());
    for (iMaterialGroup* copy : {shallow.get(), deep.get()}) {
        // The preview refers to its own node, so a copy has to point to itself and not to the
        // material it was made from.
        EXPECT_EQ(copy->get_preview().get(), copy);
        EXPECT_EQ(copy->get_textureimage().get(), img.get());
        EXPECT_EQ(copy->getTextureImageUid(), img->getUniqueId());
        EXPECT_EQ(copy->get_shininess(), 5.0);
        // Even a shallow copy owns a separate material and texture. The shininess of 5 checked
        // below shows that the copied values were also applied to that new material.
        EXPECT_NE(copy->getMaterial(), material->getMaterial());
        EXPECT_NE(copy->getTexture(), material->getTexture());
        EXPECT_EQ(copy->getMaterial()->getShininess(Front), 5.f);
    }
    // The copies follow the image's file name too.
    img->set_filename(picture("b.png", 8, 16));
    EXPECT_EQ(deep->getTexture()->getImage(), img->getImage());
    // Checked on the deep copy, whose state set is its own. The shallow copy shares its set with
    // the original, so the texture in it need not be the copy's.
    EXPECT_EQ(unitZeroTexture(deep.get()), deep->getTexture());
}

// The record, field by field: 4 x 4 colour components and two doubles, then the image id.
TEST_F(Materials, RecordLayoutAndReadWithoutLinks) {
    osg::ref_ptr<iImageGroup> img = image(picture("a.png", 4, 2));
    osg::ref_ptr<iMaterialGroup> material = new iMaterialGroup;
    material->set_specular(osg::Vec4f(0.5f, 0.25f, 0.125f, 1.f));
    material->set_shininess(12.5);
    material->set_transparency(0.5);
    material->set_textureimage(osg::observer_ptr<iImageGroup>(img.get()));

    std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
    iOutStream out(&buffer);
    ASSERT_TRUE(Kestrum::writeObject(material.get(), out));
    const std::string bytes = buffer.str();
    // 148 bytes are 18 doubles of 8 bytes, which make 144, and a 4 byte id. The part is located
    // from the end because what precedes it is not fixed by this test.
    ASSERT_GE(bytes.size(), 148u);
    const char* payload = bytes.data() + bytes.size() - 148; // the last class part
    std::int32_t length;
    // The length of a class part stands in the four bytes just before it. The values are fetched
    // with memcpy because their position in the string need not be aligned.
    std::memcpy(&length, payload - 4, 4);
    EXPECT_EQ(length, 148);
    auto field = [&](int i) {
        double d;
        std::memcpy(&d, payload + 8 * i, 8);
        return d;
    };
    // In order: ambient 0 to 3, diffuse 4 to 7, specular 8 to 11, emission 12 to 15, then
    // shininess and transparency. The alphas are written as 1 although the transparency is 0.5, so
    // the record holds the property values and not the alphas computed for the osg::Material.
    const double expected[18] = {0, 0, 0, 1, 1, 0, 0, 1, 0.5, 0.25, 0.125, 1, 0, 0, 0, 1, 12.5, 0.5};
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(field(i), expected[i]) << "field " << i + 1;
    std::int32_t uid;
    // The id follows the 18 doubles: 18 * 8 = 144.
    std::memcpy(&uid, payload + 144, 4);
    EXPECT_EQ(uid, img->getUniqueId());

    osg::ref_ptr<iMaterialGroup> read = new iMaterialGroup;
    // Taking the string with str() did not move the read position, so this stream still starts at
    // the first byte of the record.
    iInStream in(&buffer);
    Kestrum::readObject(read.get(), in);
    // The alpha is 1 - 0.5 = 0.5 and not the stored 1, so reading also brings the osg::Material up
    // to date.
    EXPECT_EQ(read->getMaterial()->getSpecular(Front), osg::Vec4f(0.5f, 0.25f, 0.125f, 0.5f));
    EXPECT_EQ(read->getMaterial()->getShininess(Back), 12.5f);
    EXPECT_EQ(read->getTextureImageUid(), img->getUniqueId());
    // Reading a record alone brings back the id but does not look up the object. Until the link is
    // resolved there is no image and nothing on unit 0.
    EXPECT_FALSE(read->get_textureimage().valid());
    EXPECT_EQ(unitZeroTexture(read.get()), nullptr);
}

// Images and materials in their layers: the link survives the project file, and an id that
// names something other than an image gives no texture.
TEST_F(Materials, SavedAndLoadedWithTheProjectFile) {
    std::unique_ptr<iLayersManager> manager(new iLayersManager);
    iNodeLayer* images = iLayersManager::registerNodeLayerClass("iImagesLayer", "iImagesLayer");
    iNodeLayer* materials = iLayersManager::registerNodeLayerClass("iMaterialsLayer", "iMaterialsLayer");
    ASSERT_NE(materials, nullptr);
    EXPECT_EQ(materials->getInstantiableClasses(), std::vector<std::string>{"iMaterialGroup"});

    osg::ref_ptr<iImageGroup> img = image(picture("a.png", 4, 2));
    images->addObject(img.get(), true);
    osg::ref_ptr<iMaterialGroup> textured = makeObject<iMaterialGroup>("textured");
    textured->set_diffuse(osg::Vec4f(0.3f, 0.6f, 0.9f, 1.f));
    textured->set_textureimage(osg::observer_ptr<iImageGroup>(img.get()));
    materials->addObject(textured.get(), true);
    // A material whose image id ends up on an object that is no image.
    osg::ref_ptr<iImageGroup> other = image(picture("b.png", 2, 2));
    // This material links to an image that is not put into a layer, so the image itself will not
    // be in the project file.
    osg::ref_ptr<iMaterialGroup> misled = makeObject<iMaterialGroup>("misled");
    misled->set_textureimage(osg::observer_ptr<iImageGroup>(other.get()));
    materials->addObject(misled.get(), true);
    osg::ref_ptr<iNodeGroup> plain = makeObject("plain");
    // The plain group takes over the id of that image. After loading, the id stored by "misled"
    // leads to an iNodeGroup, which must not be bound as an image.
    plain->setUniqueId(other->getUniqueId());
    materials->addObject(plain.get(), true);

    // Two choices from three objects in the layer: the plain group is left out because it is not
    // an iMaterialGroup.
    const iNodeList choices = korrin::getLinkChoices("iMaterialsLayer", "iMaterialGroup");
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].get(), textured.get());

    const std::string file = (dir.path() + "/doc.prj").toStdString();
    ASSERT_TRUE(manager->saveAs(file));
    // Taken before loading, as the reference for the comparison at the end of the test.
    const std::string saved = documentBytes(*manager);
    // Gives up the test's references, so the old objects are not kept alive from here and the
    // checks below have to find their objects by name.
    textured = misled = nullptr;
    img = other = nullptr;
    plain = nullptr;

    ASSERT_TRUE(manager->load(file));
    auto* loaded = dynamic_cast<iMaterialGroup*>(
        iLayersManager::getLayer("iMaterialsLayer")->findObjectByName("textured"));
    auto* loadedImage =
        dynamic_cast<iImageGroup*>(iLayersManager::getLayer("iImagesLayer")->findObjectByName("img"));
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loadedImage, nullptr);
    EXPECT_EQ(loaded->get_diffuse(), osg::Vec4f(0.3f, 0.6f, 0.9f, 1.f));
    // The link must lead to the image created by loading, found here independently through its own
    // layer.
    EXPECT_EQ(loaded->get_textureimage().get(), loadedImage);
    ASSERT_NE(loadedImage->getImage(), nullptr);
    EXPECT_EQ(loaded->getTexture()->getImage(), loadedImage->getImage());
    EXPECT_EQ(unitZeroTexture(loaded), loaded->getTexture());

    auto* loadedMisled = dynamic_cast<iMaterialGroup*>(
        iLayersManager::getLayer("iMaterialsLayer")->findObjectByName("misled"));
    ASSERT_NE(loadedMisled, nullptr);
    EXPECT_FALSE(loadedMisled->get_textureimage().valid());
    EXPECT_EQ(unitZeroTexture(loadedMisled), nullptr);
    // The refused link does not stop the rest: the state set is still built and carries the
    // material.
    ASSERT_NE(loadedMisled->getStateSet(), nullptr);
    EXPECT_EQ(loadedMisled->getStateSet()->getAttribute(osg::StateAttribute::MATERIAL),
              loadedMisled->getMaterial());

    // Writing the loaded document gives the same bytes as before, so the unresolved link has not
    // altered what would be saved.
    EXPECT_EQ(documentBytes(*manager), saved);
}

// Colour components as a crafted file may hold them: not a number or infinite refuses the
// record and leaves the material as it was; a finite one outside 0 ... 1 is clamped.
TEST_F(Materials, ColourComponentsAreCheckedAndClamped) {
    osg::ref_ptr<iMaterialGroup> source = new iMaterialGroup;
    std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
    iOutStream out(&buffer);
    ASSERT_TRUE(Kestrum::writeObject(source.get(), out));
    const std::string bytes = buffer.str();
    ASSERT_GE(bytes.size(), 148u);
    // Offset of the material's own fields, counted back from the end: 18 doubles and the 4 byte
    // id.
    const std::size_t payload = bytes.size() - 148;
    // Patches a fresh copy of the record, so each case differs from the valid one in a single
    // field.
    auto withField = [&](int i, double value) {
        std::string patched = bytes;
        std::memcpy(patched.data() + payload + 8 * std::size_t(i), &value, 8);
        return patched;
    };
    // Builds a new buffer for each call, since reading moves the position and a refused record may
    // leave it anywhere.
    auto read = [](iMaterialGroup* material, const std::string& record) {
        std::stringbuf in(record, std::ios::in | std::ios::binary);
        iInStream stream(&in);
        Kestrum::readObject(material, stream);
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Three bad values in 16 colour fields give 48 records. Fields 16 and 17, shininess and
    // transparency, are not part of this loop.
    for (double bad : {nan, inf, -inf})
        for (int i = 0; i < 16; ++i) {
            osg::ref_ptr<iMaterialGroup> material = new iMaterialGroup;
            // The record holds the default specular (0, 0, 0, 1), so a different value is set
            // first. If colours were assigned as they are read, a bad field 15 would come after
            // specular had already been replaced, and the check below would fail.
            material->set_specular(osg::Vec4f(0.5f, 0.25f, 0.125f, 1.f));
            EXPECT_THROW(read(material.get(), withField(i, bad)), KestrumReadError) << bad << " in field " << i;
            EXPECT_EQ(material->get_specular(), osg::Vec4f(0.5f, 0.25f, 0.125f, 1.f));
            EXPECT_EQ(material->get_diffuse(), osg::Vec4f(1.f, 0.f, 0.f, 1.f));
        }
    // Specular takes fields 8 to 11. Field 9 is left at its valid 0, so clamped and untouched
    // components stand side by side.
    std::string clamped = withField(8, 2.5);
    // Finite as doubles but far outside the range of a float, so they test the check at its
    // extremes. They must be clamped to 0 and 1, not refused like an infinity.
    const double low = -1e300, high = 1e300;
    std::memcpy(clamped.data() + payload + 8 * 10, &low, 8);
    std::memcpy(clamped.data() + payload + 8 * 11, &high, 8);
    osg::ref_ptr<iMaterialGroup> material = new iMaterialGroup;
    EXPECT_NO_THROW(read(material.get(), clamped));
    EXPECT_EQ(material->get_specular(), osg::Vec4f(1.f, 0.f, 0.f, 1.f)); // 2.5, 0, -1e300, 1e300
}
