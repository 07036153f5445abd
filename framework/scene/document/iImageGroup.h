#pragma once
// A picture in the document: the registry property "filename" names a picture file, and the
// object holds the picture read from it (getImage()), reloaded at every change of the name.
// "preview" follows the file name. Materials use image objects as textures; image objects live
// in an iImagesLayer.
//
// Pictures are read with Qt's image readers (every format Qt reads: PNG, JPEG, BMP, ...) and
// kept as an RGBA osg::Image with OpenGL's bottom-up row order. A missing or unreadable file
// leaves the object without picture and getLastError() says why; nothing is thrown.
//
// The record: the file name as a string. The preview path and the picture follow from it.

#include "korrin_export.h"

#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/document/iNodeLayer.h"

#include "korrin_export.h"

#include <osg/ref_ptr>

#include <cstdint>
#include <string>

namespace osg {
class Image;
}

class KORRIN_EXPORT iImageGroup : public iNodeGroup {
    KORRIN_CLASS(iImageGroup, iNodeGroup, 1)
    KESTRUM_PROPERTY(std::string, filename)
    KESTRUM_PROPERTY(std::string, preview)

public:
    iImageGroup();
    // The copy takes the file name and preview without reading the file again and shares the
    // source's picture.
    iImageGroup(const iImageGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // The loaded picture, or null when none is loaded.
    osg::Image* getImage() const;
    // Why the last load gave no picture ("" after a successful load or for an empty name).
    const std::string& getLastError() const { return _lastError; }

    void read(iInStream& in, int version);
    void write(iOutStream& out);

    // The loader, connected to the file-name changed signal before anything else can connect.
    void slotfilenameChanged(Kestrum* sender, std::string filename);

protected:
    ~iImageGroup() override;

private:
    void registerProperties();

    osg::ref_ptr<osg::Image> _image;
    std::string _lastError;
};

// The layer of image objects; it can create "iImageGroup".
class KORRIN_EXPORT iImagesLayer : public iNodeLayer {
    KORRIN_CLASS(iImagesLayer, iNodeLayer, 1)

public:
    iImagesLayer();
    iImagesLayer(const iImagesLayer& source, const osg::CopyOp& copyop = osg::CopyOp());

protected:
    ~iImagesLayer() override;
};

namespace korrin {
// The picture in a file as an RGBA image with rows bottom-up, or null with `error` saying why.
// A picture whose header claims more pixels than imagePixelLimit() is refused before it is
// decoded.
KORRIN_EXPORT osg::ref_ptr<osg::Image> readImageFile(const std::string& path, std::string& error);
// The same for the bytes of a picture file; `name` is what error texts call it.
KORRIN_EXPORT osg::ref_ptr<osg::Image> readImageData(const std::string& bytes, const std::string& name, std::string& error);
// The largest picture read, in pixels (width times height); 100 megapixels unless set.
KORRIN_EXPORT std::int64_t imagePixelLimit();
KORRIN_EXPORT void setImagePixelLimit(std::int64_t pixels);
} // namespace korrin
