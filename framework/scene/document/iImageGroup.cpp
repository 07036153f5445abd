/*
 * Turns picture files, or their bytes in memory, into OpenSceneGraph images, and keeps one such
 * image in step with a document object's file name. Both public readers build a Qt reader and hand
 * it to one shared routine, which checks the size against a process-wide pixel limit, decodes,
 * converts and flips the rows. The object reaches that path through its own changed signal, so
 * setting the name, also while a record is read, is what loads the picture. Failures come back as
 * a null image and a text.
 */
#include "framework/scene/document/iImageGroup.h"

#include <osg/Image>

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

KORRIN_REGISTER(iImageGroup)
KORRIN_REGISTER(iImagesLayer)

namespace korrin {

namespace {

// Atomic, so the limit can be set while another thread reads a picture. The tests use "greater
// than": 10000 x 10000 is exactly the limit and still passes.
std::atomic<std::int64_t> g_pixelLimit{100'000'000};

osg::ref_ptr<osg::Image> readPicture(QImageReader& reader, const std::string& name, std::string& error) {
    // The size the header claims, checked before anything is decoded: a few bytes can claim a
    // picture of many gigabytes.
    const QSize claimed = reader.size();
    // The width is widened first because the product can exceed an int: 50000 x 50000 is
    // 2,500,000,000. An invalid size means the reader cannot tell it before decoding; such a
    // picture goes on to the check after the read.
    if (claimed.isValid() && std::int64_t(claimed.width()) * claimed.height() > g_pixelLimit.load()) {
        error = "the picture file " + name + " is too large: " + std::to_string(claimed.width()) + " x " +
                std::to_string(claimed.height()) + " pixels, more than the " +
                std::to_string(g_pixelLimit.load()) + " allowed";
        return nullptr;
    }
    QImage picture;
    if (!reader.read(&picture) || picture.isNull()) {
        error = "the picture file " + name + " cannot be read: " + reader.errorString().toStdString();
        return nullptr;
    }
    if (std::int64_t(picture.width()) * picture.height() > g_pixelLimit.load()) {
        error = "the picture file " + name + " is too large: " + std::to_string(picture.width()) + " x " +
                std::to_string(picture.height()) + " pixels, more than the " +
                std::to_string(g_pixelLimit.load()) + " allowed";
        return nullptr;
    }
    // This format stores the bytes in the order R, G, B, A on every platform, which is what
    // GL_RGBA with GL_UNSIGNED_BYTE expects, so rows can be copied unchanged.
    picture = picture.convertToFormat(QImage::Format_RGBA8888);
    if (picture.isNull()) {
        error = "the picture file " + name + " cannot be read: not enough memory";
        return nullptr;
    }

    const int width = picture.width();
    const int height = picture.height();
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(width, height, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    if (!image->data()) {
        error = "the picture file " + name + " cannot be read: not enough memory";
        return nullptr;
    }
    image->setInternalTextureFormat(GL_RGBA);
    image->setFileName(name);
    // OpenGL's first row is the bottom one; QImage's is the top one.
    const std::size_t rowBytes = std::size_t(width) * 4;
    // With height 3, source row 0 goes to image row 2, row 1 stays and row 2 goes to row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(image->data(0, height - 1 - y), picture.constScanLine(y), rowBytes);
    image->dirty();
    return image;
}

} // namespace

std::int64_t imagePixelLimit() {
    return g_pixelLimit.load();
}

void setImagePixelLimit(std::int64_t pixels) {
    // Zero and negative limits become 1, so a one-pixel picture still passes.
    g_pixelLimit.store(pixels > 0 ? pixels : 1);
}

osg::ref_ptr<osg::Image> readImageFile(const std::string& path, std::string& error) {
    error.clear();
    const QString fileName = QString::fromStdString(path);
    if (!QFileInfo(fileName).isFile()) {
        error = "the picture file " + path + " does not exist";
        return nullptr;
    }
    QImageReader reader(fileName);
    return readPicture(reader, path, error);
}

osg::ref_ptr<osg::Image> readImageData(const std::string& bytes, const std::string& name, std::string& error) {
    error.clear();
    // The array borrows the caller's bytes without copying; they must stay unchanged until the
    // decoding below ends. The length is capped so that the conversion to int cannot turn
    // negative.
    QByteArray data = QByteArray::fromRawData(bytes.data(), int(std::min<std::size_t>(bytes.size(), INT32_MAX)));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return readPicture(reader, name, error);
}

} // namespace korrin

// ---- iImageGroup --------------------------------------------------------------------------------

iImageGroup::iImageGroup() {
    registerProperties();
    filenameChanged.connect(this, &iImageGroup::slotfilenameChanged);
}

iImageGroup::iImageGroup(const iImageGroup& source, const osg::CopyOp& copyop) : iNodeGroup(source, copyop) {
    registerProperties();
    // Before the loader is connected: the copy does not read the file again.
    set_filename(source.m_filename);
    set_preview(source.m_preview);
    _image = source._image;
    _lastError = source._lastError;
    filenameChanged.connect(this, &iImageGroup::slotfilenameChanged);
}

iImageGroup::~iImageGroup() = default;

void iImageGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        iClass* cls = staticClass();
        __register_property__(cls, "iStringFileName", "filename", "General", &iImageGroup::get_filename,
                              &iImageGroup::set_filename);
        __register_property__(cls, "iImagePreview", "preview", "General", &iImageGroup::get_preview,
                              &iImageGroup::set_preview);
    });
}

osg::Image* iImageGroup::getImage() const {
    return _image.get();
}

void iImageGroup::slotfilenameChanged(Kestrum*, std::string filename) {
    // The old picture and error go first, so a failed load or an empty name never leaves the
    // previous picture behind. The preview is set last: whoever reacts to its change already finds
    // the new result.
    _image = nullptr;
    _lastError.clear();
    if (!filename.empty())
        _image = korrin::readImageFile(filename, _lastError);
    set_preview(filename);
}

void iImageGroup::read(iInStream& in, int) {
    const std::string filename = in.readString();
    if (!in)
        return; // a short record: the registry reports the failed read
    set_filename(filename);
}

void iImageGroup::write(iOutStream& out) {
    out.writeString(m_filename);
}

// ---- iImagesLayer -------------------------------------------------------------------------------

iImagesLayer::iImagesLayer() {
    registerInstantiableClass("iImageGroup");
}

iImagesLayer::iImagesLayer(const iImagesLayer& source, const osg::CopyOp& copyop)
    : iNodeLayer(source, copyop) {
    // Copying does not run the default constructor, so the class is registered here as well.
    registerInstantiableClass("iImageGroup");
}

iImagesLayer::~iImagesLayer() = default;
