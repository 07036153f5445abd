#pragma once
// The setting of the window skin: one property "Sarnet_currentskin" of type "iMapList" in the
// category "gui" (the class name is the type, the property name and the category, joined). The
// list "Sarnet_skin_list" has five entries, by value: 0 "Zenthar Onyx", 1 "Zenthar Slate",
// 2 "Windows XP", 3 "Windows Vista", 4 "Fusion"; the default and first value is entry 0.
//
// The library makes one node when it is loaded (SarnetStartup.cpp): that first node gives the
// registry the property's texts, takes the list as value and default, names itself
// "Sarnet_currentskin" and joins the settings layer. Nodes made later by the factory (the
// settings reader's) skip this and start with empty lists until read or copied.
//
// The setter follows the property setter convention (nothing when equal, unless force-set) and
// ends with all three notifications of the descriptor; reading sets the value through the
// setter and then sends the descriptor's plain change notification once more, as restoring the
// default does. The main window applies the skin on that plain notification. The record is the
// list through the "iMapList" stream handler.

#include "sarnet_export.h"

#include "framework/scene/document/iPropertyTypes.h"
#include "framework/scene/document/iSettingsManager.h"

class SARNET_EXPORT iMapListSarnet_currentskingui : public iSettingNodeBase {
    KORRIN_CLASS(iMapListSarnet_currentskingui, iSettingNodeBase, 1)

public:
    // The property's name, which is also the node's name in the settings layer.
    static const char* const PropertyName;
    // The name of the list of skins.
    static const char* const ListName;
    // The five skins, entry 0 current.
    static iMapList defaultSkins();

    iMapListSarnet_currentskingui();
    // Value and default; the copy is neither named nor added to the settings layer.
    iMapListSarnet_currentskingui(const iMapListSarnet_currentskingui& source,
                                  const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    sigslot::signal2<Kestrum*, iMapList> Sarnet_currentskinChanging;
    sigslot::signal2<Kestrum*, iMapList> Sarnet_currentskinChanged;
    const iMapList& get_Sarnet_currentskin() const { return m_Sarnet_currentskin; }
    void set_Sarnet_currentskin(const iMapList& value);
    void set_Sarnet_currentskin(Kestrum* sender, iMapList value);

    const iMapList& getDefaultValue() const { return _default; }

    // The default through the setter, then the plain change notification.
    void restoreDefaultValue() override;
    // The default of another node of this class; nodes of other classes are ignored.
    void copyFrom(iSettingNodeBase* other) override;

    void read(iInStream& in, int version);
    void write(iOutStream& out);

    // The property's descriptor (null before the first node is made).
    static iProperty* descriptor();

protected:
    // Leaves the settings layer.
    ~iMapListSarnet_currentskingui() override;

private:
    static void registerProperties();

    iMapList m_Sarnet_currentskin;
    iMapList _default;
};
