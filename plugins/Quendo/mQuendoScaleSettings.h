#pragma once
// The six display-scale settings of the loads: application settings (nodes of the settings
// layer) whose one double property, named by the key, is the factor a load renderer multiplies
// with a load's magnitude to get the drawn length in metres.
//
//   class                                      key                              default
//   doubleQuendo_scalauniformiloads            "Quendo_scalauniformi"           0.002
//   doubleQuendo_scalanastriformiloads         "Quendo_scalanastriformi"        0.002
//   doubleQuendo_scalalineariloads             "Quendo_scalalineari"            0.002
//   doubleQuendo_scalapuntiformiloads          "Quendo_scalapuntiformi"         0.002
//   doubleQuendo_scalacoppiedistribuiteloads   "Quendo_scalacoppiedistribuite"  0.001
//   doubleQuendo_scalacoppieconcentrateloads   "Quendo_scalacoppieconcentrate"  0.001
//
// The first node of a class made in the process (the plug-in's static node) gives the registry
// the property's texts (category "Fattori di scala dei carichi"), takes the key as its name and
// the default as value and default, and joins the settings layer. Every later node (the
// factory's, into which the settings reader reads a stored node) only starts at the class
// default, so that its first stored value fires the change signals only when it differs.
//
// The setter follows the property convention (nothing for an equal value unless the property is
// force-set; changing, store, changed, then the object's and the descriptor's (object, property)
// and (object) notifications). The descriptor's plain notification, which redraws the loads,
// comes only from the registry's generic write, from reading and from restoring the default.
// The class part of the settings record is the value, one double. Destroying a node takes it out
// of the settings layer.

#include "framework/scene/document/iKorrinClass.h"
#include "framework/scene/document/iSettingsManager.h"

#include <span>

namespace quendo {

struct ScaleSettingRow {
    const char* className;
    const char* key;
    const char* alias;
    const char* description;
    double defaultValue;
};

// The six rows, in the order the static nodes are made.
std::span<const ScaleSettingRow> scaleSettings();
// The row of a key; null for any other name.
const ScaleSettingRow* scaleSettingRow(const char* key);

// The factor of the setting named `key` as the settings layer holds it now; `fallback` when the
// layer has no such setting.
double scaleFactor(const char* key, double fallback);

} // namespace quendo

// What the six classes share. Not a registry class of its own: each leaf is registered with the
// parent "iSettingNodeBase".
class mQuendoScaleSetting : public iSettingNodeBase {
public:
    sigslot::signal2<Kestrum*, double> scaleChanging;
    sigslot::signal2<Kestrum*, double> scaleChanged;

    double getValue() const { return _value; }
    void setValue(double value);
    double getDefaultValue() const { return _default; }
    const char* getKey() const { return _row.key; }

    // The default through the property's accessor, then the descriptor's three notifications.
    void restoreDefaultValue() override;
    // The default of another node of the same class; anything else is ignored.
    void copyFrom(iSettingNodeBase* other) override;

protected:
    explicit mQuendoScaleSetting(const quendo::ScaleSettingRow& row);
    mQuendoScaleSetting(const mQuendoScaleSetting& source, const osg::CopyOp& copyop);
    ~mQuendoScaleSetting() override;

    // Registers the property of the leaf's class once.
    void registerProperty(iClass* cls);
    // registerProperty, then, for the first node of the class made in the process (firstMade
    // still false, then set), the texts, the name, the value and default, and the settings layer.
    void setUp(iClass* cls, bool& firstMade);
    void readValue(iInStream& in);
    void writeValue(iOutStream& out);

private:
    iProperty* descriptor() const;

    const quendo::ScaleSettingRow& _row;
    double _value;
    double _default;
};

#define QUENDO_SCALE_SETTING(Name)                                                                           \
    class Name : public mQuendoScaleSetting {                                                                \
        KORRIN_CLASS(Name, iSettingNodeBase, 1)                                                              \
                                                                                                             \
    public:                                                                                                  \
        Name();                                                                                              \
        Name(const Name& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);                     \
        void read(iInStream& in, int) { readValue(in); }                                                     \
        void write(iOutStream& out) { writeValue(out); }                                                     \
                                                                                                             \
    protected:                                                                                               \
        ~Name() override = default;                                                                          \
    };

QUENDO_SCALE_SETTING(doubleQuendo_scalauniformiloads)
QUENDO_SCALE_SETTING(doubleQuendo_scalanastriformiloads)
QUENDO_SCALE_SETTING(doubleQuendo_scalalineariloads)
QUENDO_SCALE_SETTING(doubleQuendo_scalapuntiformiloads)
QUENDO_SCALE_SETTING(doubleQuendo_scalacoppiedistribuiteloads)
QUENDO_SCALE_SETTING(doubleQuendo_scalacoppieconcentrateloads)

namespace quendo {

// The plug-in's static node of a setting class: made with the plug-in, it holds its own
// reference, so that the settings layer never deletes it; when the plug-in goes it leaves the
// settings layer (nothing when the layer is gone already) and is released.
template <class Setting> class StaticScaleSetting {
public:
    StaticScaleSetting() : _node(new Setting) {}
    ~StaticScaleSetting() { iSettingsManagerBase::removePropertyObject(_node.get()); }
    StaticScaleSetting(const StaticScaleSetting&) = delete;
    StaticScaleSetting& operator=(const StaticScaleSetting&) = delete;
    Setting* get() const { return _node.get(); }

private:
    osg::ref_ptr<Setting> _node;
};

} // namespace quendo
