/*
 * Keeps a node's OpenGL state in step with a set of material properties. Setters emit change
 * signals, and the connected slots end in updateMaterial, which empties the node state set and
 * fills it again from the current values. The texture image is held as a weak link plus the
 * image's unique id: read and write deal only in the id, and resolveLinks turns it into the link.
 * The slots need the material and texture objects, so both constructors create these before
 * connecting.
 */
#include "framework/scene/document/iMaterialGroup.h"

#include "framework/scene/document/iPropertyTypes.h"

#include <osg/Material>
#include <osg/StateSet>
#include <osg/Texture2D>

KORRIN_REGISTER(iMaterialGroup)
KORRIN_REGISTER(iMaterialsLayer)

namespace {

osg::ref_ptr<osg::Texture2D> newTexture() {
    osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D;
    // Dynamic variance tells OSG that the texture changes while the scene is running, so a
    // threaded viewer holds back the next frame until this object has been drawn.
    texture->setDataVariance(osg::Object::DYNAMIC);
    texture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::LINEAR_MIPMAP_LINEAR);
    texture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);
    // OSG clamps by default; with repeat, a coordinate of 1.25 samples the picture at 0.25, so a
    // large surface is tiled.
    texture->setWrap(osg::Texture::WRAP_S, osg::Texture::REPEAT);
    texture->setWrap(osg::Texture::WRAP_T, osg::Texture::REPEAT);
    return texture;
}

void writeMaterialColor(iOutStream& out, const osg::Vec4f& c) {
    for (int i = 0; i < 4; ++i)
        out.writeDouble(double(c[i]));
}

// Not a number or infinite fails the stream (the record is refused); anything else is clamped
// to 0 ... 1.
osg::Vec4f readColor(iInStream& in) {
    osg::Vec4f c;
    for (int i = 0; i < 4; ++i)
        if (!readColorComponent(in, c[i]))
            return c;
    return c;
}

} // namespace

iMaterialGroup::iMaterialGroup() {
    registerProperties();
    // The preview is a link to the object itself. It has to be weak, since a counted reference to
    // itself would keep the object alive for good.
    set_preview(osg::observer_ptr<iMaterialGroup>(this));
    set_ambient(osg::Vec4f(0.f, 0.f, 0.f, 1.f));
    set_diffuse(osg::Vec4f(1.f, 0.f, 0.f, 1.f));
    set_specular(osg::Vec4f(0.f, 0.f, 0.f, 1.f));
    set_emission(osg::Vec4f(0.f, 0.f, 0.f, 1.f));
    set_shininess(0.0);
    set_transparency(0.0);
    // The setters above ran without slots. Connected any earlier, a setter could reach
    // updateMaterial, which dereferences _material and _texture while both are still null.
    _material = new osg::Material;
    _texture = newTexture();
    connectSlots();
}

iMaterialGroup::iMaterialGroup(const iMaterialGroup& source, const osg::CopyOp& copyop)
    : iNodeGroup(source, copyop) {
    registerProperties();
    set_preview(osg::observer_ptr<iMaterialGroup>(this));
    set_textureimage(source.m_textureimage);
    set_ambient(source.m_ambient);
    set_diffuse(source.m_diffuse);
    set_specular(source.m_specular);
    set_emission(source.m_emission);
    set_shininess(source.m_shininess);
    set_transparency(source.m_transparency);
    // No slot is connected yet, so setting the link above recorded no id. Taking the source's id
    // as it stands also keeps one that has not been resolved to a link.
    _textureImageUid = source._textureImageUid;
    // The copy needs its own material and texture objects, because updateMaterial writes into them
    // and shared ones would show the copy's colours on the source.
    _material = osg::clone(source._material.get(), osg::CopyOp::DEEP_COPY_ALL);
    _texture = osg::clone(source._texture.get(), osg::CopyOp::DEEP_COPY_ALL);
    connectSlots();
    // The copy follows the file name of the image it took over, as the source does.
    osg::ref_ptr<iImageGroup> image;
    if (m_textureimage.lock(image))
        image->filenameChanged.connect(this, &iMaterialGroup::slotTextureImageFileChanged);
}

iMaterialGroup::~iMaterialGroup() = default;

void iMaterialGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        iClass* cls = staticClass();
        __register_property__(cls, "iMaterialPreview", "preview", "General", &iMaterialGroup::get_preview,
                              &iMaterialGroup::set_preview);
        __register_property__(cls, "iColor4", "ambient", "General", &iMaterialGroup::get_ambient,
                              &iMaterialGroup::set_ambient);
        __register_property__(cls, "iColor4", "diffuse", "General", &iMaterialGroup::get_diffuse,
                              &iMaterialGroup::set_diffuse);
        __register_property__(cls, "iColor4", "specular", "General", &iMaterialGroup::get_specular,
                              &iMaterialGroup::set_specular);
        __register_property__(cls, "iColor4", "emission", "General", &iMaterialGroup::get_emission,
                              &iMaterialGroup::set_emission);
        __register_property__(cls, "double", "shininess", "General", &iMaterialGroup::get_shininess,
                              &iMaterialGroup::set_shininess);
        __register_property__(cls, "double", "transparency", "General", &iMaterialGroup::get_transparency,
                              &iMaterialGroup::set_transparency);
        __register_property__(cls, "iImageObserver", "textureimage", "Texture",
                              &iMaterialGroup::get_textureimage, &iMaterialGroup::set_textureimage);
    });
}

void iMaterialGroup::connectSlots() {
    sigPropertyChanged.connect(this, &iMaterialGroup::slotMaterialPropertyChanged);
    textureimageChanged.connect(this, &iMaterialGroup::slottextureimageChanged);
    textureimageChanging.connect(this, &iMaterialGroup::slottextureimageChanging);
}

osg::Material* iMaterialGroup::getMaterial() const {
    return _material.get();
}

osg::Texture2D* iMaterialGroup::getTexture() const {
    return _texture.get();
}

// ---- state --------------------------------------------------------------------------------------

// The state set holds the material and, while an image object is linked, the texture on unit 0,
// both ON and OVERRIDE. Nothing else: no blending, render bin or texture-coordinate generation.
void iMaterialGroup::updateMaterial() {
    osg::StateSet* state = getOrCreateStateSet();
    state->clear();

    const osg::Material::Face face = osg::Material::FRONT_AND_BACK;
    // The alphas of these colours do not reach the final material: a diffuse of (1, 0, 0, 1) with
    // a transparency of 0.25 ends as (1, 0, 0, 0.75) there, while m_diffuse keeps its 1.
    _material->setAmbient(face, m_ambient);
    _material->setDiffuse(face, m_diffuse);
    _material->setSpecular(face, m_specular);
    _material->setShininess(face, float(m_shininess));
    _material->setEmission(face, m_emission);
    // Last: the material takes the alpha of all four colours from it (1 - transparency).
    _material->setTransparency(face, float(m_transparency));

    osg::ref_ptr<iImageGroup> image;
    // The lock holds a counted reference until the end of the method, so the image object cannot
    // go away between the test and its use.
    const bool linked = m_textureimage.lock(image);
    _texture->setImage(linked ? image->getImage() : nullptr);

    state->setAttributeAndModes(_material.get(), osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    if (linked)
        state->setTextureAttributeAndModes(0, _texture.get(),
                                           osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    else
        state->removeTextureAttribute(0, osg::StateAttribute::TEXTURE);
}

void iMaterialGroup::slotMaterialPropertyChanged(Kestrum*, const char*) {
    updateMaterial();
}

// Runs while m_textureimage still holds the old link, the last chance to disconnect from that
// image; otherwise its later file name changes would go on refilling this material.
void iMaterialGroup::slottextureimageChanging(Kestrum*, osg::observer_ptr<iImageGroup>) {
    osg::ref_ptr<iImageGroup> old;
    if (m_textureimage.lock(old))
        old->filenameChanged.disconnect(this);
}

void iMaterialGroup::slottextureimageChanged(Kestrum*, osg::observer_ptr<iImageGroup> value) {
    osg::ref_ptr<iImageGroup> image;
    if (value.lock(image)) {
        image->filenameChanged.connect(this, &iMaterialGroup::slotTextureImageFileChanged);
        _textureImageUid = image->getUniqueId();
    } else {
        // A cleared link is stored as none, so a saved document does not link the image again.
        _textureImageUid = -1;
    }
    updateMaterial();
}

void iMaterialGroup::slotTextureImageFileChanged(Kestrum*, std::string) {
    updateMaterial();
}

// ---- links and record ---------------------------------------------------------------------------

void iMaterialGroup::resolveLinks() {
    // An id that finds no image, or finds an object of another class, leaves link and id alone, so
    // write stores the same id again.
    if (_textureImageUid != -1) {
        if (auto* image = dynamic_cast<iImageGroup*>(findObjectByUniqueId(_textureImageUid)))
            set_textureimage(osg::observer_ptr<iImageGroup>(image));
    }
    updateMaterial();
}

void iMaterialGroup::updateTargetUid(std::int32_t oldUid, std::int32_t newUid) {
    if (_textureImageUid == oldUid)
        _textureImageUid = newUid;
}

void iMaterialGroup::read(iInStream& in, int) {
    // Everything is read into locals first, so a record that breaks off or holds a bad colour
    // leaves the object as it was.
    const osg::Vec4f ambient = readColor(in);
    const osg::Vec4f diffuse = readColor(in);
    const osg::Vec4f specular = readColor(in);
    const osg::Vec4f emission = readColor(in);
    const double shininess = in.readDouble();
    const double transparency = in.readDouble();
    const std::int32_t imageUid = in.readInt();
    if (!in)
        return; // a short record: the registry reports the failed read
    set_ambient(ambient);
    set_diffuse(diffuse);
    set_specular(specular);
    set_emission(emission);
    set_shininess(shininess);
    set_transparency(transparency);
    _textureImageUid = imageUid;
    updateMaterial();
}

void iMaterialGroup::write(iOutStream& out) {
    // The order must match read: 16 doubles of colour, two more doubles, then the id. The alphas
    // written are those of the properties, not the ones derived from the transparency.
    writeMaterialColor(out, m_ambient);
    writeMaterialColor(out, m_diffuse);
    writeMaterialColor(out, m_specular);
    writeMaterialColor(out, m_emission);
    out.writeDouble(m_shininess);
    out.writeDouble(m_transparency);
    out.writeInt(_textureImageUid);
}

// ---- iMaterialsLayer ----------------------------------------------------------------------------

iMaterialsLayer::iMaterialsLayer() {
    registerInstantiableClass("iMaterialGroup");
}

iMaterialsLayer::iMaterialsLayer(const iMaterialsLayer& source, const osg::CopyOp& copyop)
    : iNodeLayer(source, copyop) {
    // Named here as well, so that a copied layer can create materials too.
    registerInstantiableClass("iMaterialGroup");
}

iMaterialsLayer::~iMaterialsLayer() = default;
