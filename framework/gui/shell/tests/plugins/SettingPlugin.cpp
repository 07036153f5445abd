// A test plug-in with an application setting of its own ("tPluginScale", a double), which it adds
// to the settings layer in its pre-init (once, however often the pre-init runs). Its pre-init
// logs the value that the application's setting "tAppScale" has at that moment.

#include "framework/gui/shell/iPluginInterface.h"
#include "framework/gui/shell/tests/plugins/PluginLog.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iSettingsManager.h"

#include <cstdio>
#include <string>

class tPluginSetting : public iSettingNodeBase {
    KORRIN_CLASS(tPluginSetting, iSettingNodeBase, 1)
    KESTRUM_PROPERTY(double, tPluginScale)

public:
    tPluginSetting() {
        staticClass()->registerPropertiesOnce([] {
            __register_property__(staticClass(), "double", "tPluginScale", "Test", &tPluginSetting::get_tPluginScale,
                                  &tPluginSetting::set_tPluginScale);
        });
    }
    explicit tPluginSetting(double defaultValue) : tPluginSetting() {
        set_name("tPluginScale");
        m_tPluginScale = _default = defaultValue;
        iSettingsManagerBase::addNewPropertyObject(this);
    }
    tPluginSetting(const tPluginSetting& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : iSettingNodeBase(source, copyop), _default(source._default) {
        m_tPluginScale = source.m_tPluginScale;
    }

    void restoreDefaultValue() override { set_tPluginScale(_default); }
    void copyFrom(iSettingNodeBase* other) override {
        if (auto* same = dynamic_cast<tPluginSetting*>(other))
            _default = same->_default;
    }
    void read(iInStream& in, int) { set_tPluginScale(in.readDouble()); }
    void write(iOutStream& out) { out.writeDouble(m_tPluginScale); }

private:
    double _default = 0.0;

protected:
    ~tPluginSetting() override { iSettingsManagerBase::removePropertyObject(this); }
};
KORRIN_REGISTER(tPluginSetting)

bool iPluginPreInit() {
    iNodeLayer* layer = iSettingsManagerBase::getSettingsLayer();
    std::string line = "pre S tAppScale=";
    if (Kestrum* app = dynamic_cast<Kestrum*>(layer->findObjectByName("tAppScale"))) {
        char value[32];
        std::snprintf(value, sizeof value, "%g", app->getPropertyValue<double>("tAppScale"));
        line += value;
    } else {
        line += "none";
    }
    pluginLog(line.c_str());
    if (!layer->findObjectByName("tPluginScale"))
        new tPluginSetting(0.0); // the settings layer holds it
    return true;
}

bool iPluginInit(int, char**) {
    pluginLog("init S");
    return true;
}

void iPluginInformations(iPluginInfoData* info) {
    info->name = "Plugin S";
}

void iPluginFree() {
    pluginLog("free S");
}
