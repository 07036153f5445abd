#pragma once
// The setting that keeps the background colour of the graphic views: one property
// "Korrin_viewerbg" of type "iColor4" (RGBA floats) in the category "view", with a default
// beside it. The class name is the type, the property name and the category, joined.
//
// The library makes one instance when it is loaded. That first instance gives the registry
// the property's texts, names itself "Korrin_viewerbg", takes the default colour
// (62, 74, 98, 255) / 255 as value and default, and adds itself to the settings manager.
// Further instances (the factory's, which the settings reader uses) skip all of this: their
// colour and default stay (0, 0, 0, 0) until read or copied.
//
// Setting the colour follows the property setter convention (nothing when equal, unless the
// property is force-set) and ends with all three of the descriptor's notifications, so the
// viewers can follow every change through the descriptor's plain change signal. The settings
// record is the colour through the "iColor4" stream handler; reading sets it through the setter
// and then emits that change signal once more.

#include "korrin_export.h"

#include "framework/scene/document/iPropertyTypes.h"
#include "framework/scene/document/iSettingsManager.h"

class KORRIN_EXPORT iColor4Korrin_viewerbgview : public iSettingNodeBase {
    KORRIN_CLASS(iColor4Korrin_viewerbgview, iSettingNodeBase, 1)

public:
    // The property's name, which is also the object's name in the settings layer.
    static const char* const PropertyName;
    // (62, 74, 98, 255) / 255.
    static iColor4 defaultColor();

    iColor4Korrin_viewerbgview();
    // Colour and default; the copy is neither named nor added to the settings manager.
    iColor4Korrin_viewerbgview(const iColor4Korrin_viewerbgview& source,
                               const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    sigslot::signal2<Kestrum*, iColor4> Korrin_viewerbgChanging;
    sigslot::signal2<Kestrum*, iColor4> Korrin_viewerbgChanged;
    const iColor4& get_Korrin_viewerbg() const { return m_Korrin_viewerbg; }
    void set_Korrin_viewerbg(const iColor4& color);
    void set_Korrin_viewerbg(Kestrum* sender, iColor4 color);

    const iColor4& getDefaultValue() const { return _default; }

    // The default colour, through the setter.
    void restoreDefaultValue() override;
    // The default of another node of this class; nodes of other classes are ignored.
    void copyFrom(iSettingNodeBase* other) override;

    // The colour as the "iColor4" stream handler writes it (four doubles, RGBA).
    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    // Leaves the settings layer.
    ~iColor4Korrin_viewerbgview() override;

private:
    static void registerProperties();
    // The property's descriptor (this class's own).
    static iProperty* descriptor();

    iColor4 m_Korrin_viewerbg{0.f, 0.f, 0.f, 0.f};
    iColor4 _default{0.f, 0.f, 0.f, 0.f};
};
