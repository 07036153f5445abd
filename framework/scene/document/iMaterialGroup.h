#pragma once
// A surface material in the document: colours, shininess, transparency and an optional link to
// an image object whose picture is the texture. The object keeps an osg::Material and an
// osg::Texture2D in step with these values and puts them into its own node state set, which
// geometric objects share, so a change of the material reaches every object using it at once.
//
// The state is refilled after every property change, after the linked image's file name
// changes, at the end of read and in resolveLinks. Until then the node state set is empty.
//
// The record: ambient, diffuse, specular and emission as 4 doubles each (red, green, blue,
// alpha), shininess and transparency as doubles, then the linked image's unique id as an int
// (-1 for none). The link is made by resolveLinks after the whole document is read.

#include "korrin_export.h"

#include "framework/scene/document/iImageGroup.h"
#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/document/iNodeLayer.h"

#include <osg/Vec4f>
#include <osg/observer_ptr>
#include <osg/ref_ptr>

#include <cstdint>
#include <string>

namespace osg {
class Material;
class Texture2D;
} // namespace osg

class KORRIN_EXPORT iMaterialGroup : public iNodeGroup {
    KORRIN_CLASS(iMaterialGroup, iNodeGroup, 1)
    KESTRUM_PROPERTY(osg::observer_ptr<iMaterialGroup>, preview)
    KESTRUM_PROPERTY(osg::Vec4f, ambient)
    KESTRUM_PROPERTY(osg::Vec4f, diffuse)
    KESTRUM_PROPERTY(osg::Vec4f, specular)
    KESTRUM_PROPERTY(osg::Vec4f, emission)
    KESTRUM_PROPERTY(double, shininess)
    KESTRUM_PROPERTY(double, transparency)
    KESTRUM_PROPERTY(osg::observer_ptr<iImageGroup>, textureimage)

public:
    // Opaque red, black ambient, specular and emission, no texture image.
    iMaterialGroup();
    // Values and link copied; material and texture states copied deeply whatever `copyop`; the
    // node state set as the base copy makes it (shared under a shallow copy).
    iMaterialGroup(const iMaterialGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // Never null.
    osg::Material* getMaterial() const;
    osg::Texture2D* getTexture() const;
    // The unique id the record stores for the texture image (-1 for none).
    std::int32_t getTextureImageUid() const { return _textureImageUid; }

    // Links the image whose unique id the record stored, then refills the state.
    void resolveLinks() override;
    void updateTargetUid(std::int32_t oldUid, std::int32_t newUid) override;

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~iMaterialGroup() override;

    // Refills the node state set from the values (see the source for what goes in).
    void updateMaterial();
    void slotMaterialPropertyChanged(Kestrum* sender, const char* name);
    void slottextureimageChanging(Kestrum* sender, osg::observer_ptr<iImageGroup> value);
    void slottextureimageChanged(Kestrum* sender, osg::observer_ptr<iImageGroup> value);
    void slotTextureImageFileChanged(Kestrum* sender, std::string filename);

private:
    void registerProperties();
    void connectSlots();

    osg::ref_ptr<osg::Material> _material;
    osg::ref_ptr<osg::Texture2D> _texture;
    std::int32_t _textureImageUid = -1;
};

// The layer of materials; it can create "iMaterialGroup".
class KORRIN_EXPORT iMaterialsLayer : public iNodeLayer {
    KORRIN_CLASS(iMaterialsLayer, iNodeLayer, 1)

public:
    iMaterialsLayer();
    iMaterialsLayer(const iMaterialsLayer& source, const osg::CopyOp& copyop = osg::CopyOp());

protected:
    ~iMaterialsLayer() override;
};
