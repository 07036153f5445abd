#pragma once
// The setting that holds the background colour of the graphic views: the property
// "Korrin_viewerbg" of type "iColor4" (red, green, blue, alpha as floats), in the settings layer
// under the name "Korrin_viewerbg". The library makes one when it is loaded; that first object
// registers the property's display texts, names itself, takes the colour (62, 74, 98, 255)/255
// as value and default, and adds itself to the settings manager. Further objects (made by the
// settings reader through the class registry) skip those steps: their colour stays (0, 0, 0, 0)
// until it is read or copied.
//
// The record: the colour through the "iColor4" stream handler (four doubles).

#include "framework/scene/document/iPropertyTypes.h"
#include "framework/scene/document/iSettingsManager.h"

#include "korrin_export.h"

class KORRIN_EXPORT iColor4Korrin_viewerbgview : public iSettingNodeBase {
    KORRIN_CLASS(iColor4Korrin_viewerbgview, iSettingNodeBase, 1)
    KESTRUM_PROPERTY(iColor4, Korrin_viewerbg)

public:
    // The colour the views have when nothing else is set.
    static const iColor4 DefaultColor;

    iColor4Korrin_viewerbgview();
    iColor4Korrin_viewerbgview(const iColor4Korrin_viewerbgview& source,
                               const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    const iColor4& getDefaultValue() const { return _default; }

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    // Takes the object out of the settings manager.
    ~iColor4Korrin_viewerbgview() override;

private:
    iColor4 _default;
};
