// Pictures: any bytes give an image within the pixel limit or a clear error, never a crash or
// a block sized by a header's claim.

#include "fuzz/FuzzTarget.h"

#include "framework/scene/document/iImageGroup.h"

#include <osg/Image>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>

#include <memory>

namespace {

// A small limit keeps a fuzzing run's memory bounded.
constexpr std::int64_t pixelLimit = 4'000'000;

// The static initialiser runs once, so later calls cost nothing. argc and argv are static as well
// because QCoreApplication needs them valid for its whole life.
void setUp() {
    static std::unique_ptr<QCoreApplication> app = [] {
        static int argc = 1;
        static char name[] = "vesk-fuzz-picture";
        static char* argv[] = {name, nullptr};
        korrin::setImagePixelLimit(pixelLimit);
        return std::make_unique<QCoreApplication>(argc, argv);
    }();
}

// The picture is small, with unequal sides and a colour that changes with x and y; the largest
// values, 6 * 30 = 180 and 4 * 50 = 200, fit a byte. A format that Qt cannot write leaves the
// string empty, and the caller skips it.
std::string encoded(const char* format) {
    QImage picture(7, 5, QImage::Format_RGBA8888);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            picture.setPixel(x, y, qRgba(x * 30, y * 50, 128, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(picture);
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    setUp();
    std::string error;
    osg::ref_ptr<osg::Image> image =
        korrin::readImageData(std::string(reinterpret_cast<const char*>(data), size), "fuzz", error);
    // Widened before multiplying: 65536 by 65536 would overflow an int.
    if (image)
        veskfuzz::check(std::int64_t(image->s()) * image->t() <= pixelLimit, "a picture above the limit");
    else
        veskfuzz::check(!error.empty(), "a refused picture without an error");
    return 0;
}

namespace veskfuzz {

std::vector<Input> inputs() {
    setUp();
    std::vector<Input> list;
    for (const char* format : {"png", "bmp", "ppm", "jpg", "gif", "xpm"}) {
        const std::string bytes = encoded(format);
        if (!bytes.empty())
            list.push_back({std::string("seed.") + format, bytes});
    }
    std::string ppm = "P6\n32000 32000\n255\n";
    // The header takes 19 bytes and claims 1,024,000,000 pixels, 256 times the limit. The padding
    // leaves 101 bytes of data, enough for 33 pixels.
    ppm.resize(120, '\x7f');
    list.push_back({"repro-huge-ppm", ppm});
    return list;
}

} // namespace veskfuzz
