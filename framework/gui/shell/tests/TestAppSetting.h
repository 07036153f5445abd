#pragma once
// An application setting of the test programs: "tAppScale", a double. Include it in one source
// file of a program (it registers the class).

#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iSettingsManager.h"

#include <limits>

class tAppSetting : public iSettingNodeBase {
    KORRIN_CLASS(tAppSetting, iSettingNodeBase, 1)
    KESTRUM_PROPERTY(double, tAppScale)

public:
    tAppSetting() {
        staticClass()->registerPropertiesOnce([] {
            __register_property__(staticClass(), "double", "tAppScale", "Test", &tAppSetting::get_tAppScale,
                                  &tAppSetting::set_tAppScale);
        });
    }
    explicit tAppSetting(double defaultValue) : tAppSetting() {
        set_name("tAppScale");
        m_tAppScale = _default = defaultValue;
        iSettingsManagerBase::addNewPropertyObject(this);
    }
    tAppSetting(const tAppSetting& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : iSettingNodeBase(source, copyop), _default(source._default) {
        m_tAppScale = source.m_tAppScale;
    }

    void restoreDefaultValue() override { set_tAppScale(_default); }
    void copyFrom(iSettingNodeBase* other) override {
        if (auto* same = dynamic_cast<tAppSetting*>(other))
            _default = same->_default;
    }
    void read(iInStream& in, int) { set_tAppScale(in.readDouble()); }
    void write(iOutStream& out) { out.writeDouble(m_tAppScale); }

private:
    double _default = 0.0;

protected:
    ~tAppSetting() override { iSettingsManagerBase::removePropertyObject(this); }
};
KORRIN_REGISTER(tAppSetting)

// The value of a setting of the settings layer (a node read from the file takes the place of
// the registered one, so it is looked up every time); NaN when there is none.
inline double settingValue(const char* name) {
    Kestrum* node = dynamic_cast<Kestrum*>(iSettingsManagerBase::getSettingsLayer()->findObjectByName(name));
    return node ? node->getPropertyValue<double>(name) : std::numeric_limits<double>::quiet_NaN();
}

// Sets the value of a setting of the settings layer.
inline void setSettingValue(const char* name, double value) {
    if (Kestrum* node = dynamic_cast<Kestrum*>(iSettingsManagerBase::getSettingsLayer()->findObjectByName(name)))
        node->setPropertyValue<double>(name, value);
}
