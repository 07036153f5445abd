/*
 * Implements the load scale settings as one shared base driven by a table, with a macro that
 * defines the constructors of the leaf classes. A leaf finds its row by its own class name, and
 * the row supplies the key, the texts and the default. The first node of a class is named by its
 * key and joins the settings layer, where scaleFactor later finds it by that name. Value changes
 * pass through setValue, while reading and restoring the default also notify through the property
 * descriptor.
 */
#include "plugins/Quendo/mQuendoScaleSettings.h"

#include "framework/scene/document/iNodeLayer.h"
#include "platform/kestrum/iStreamHandler.h"
#include "translation/Lingwe.h"

#include <cstring>

namespace quendo {

namespace {

// The first column must match the class names given to the macro at the end, since row() compares
// them as text. With a default of 0.002 a load of 1000 is drawn 2 m long; with 0.001 a couple of
// 1000 is drawn 1 m long. Nodes keep a reference to their row, so the table must live as long as
// the program.
const ScaleSettingRow rows[] = {
    {"doubleQuendo_scalauniformiloads", "Quendo_scalauniformi", "Carichi uniformi",
     "Fattore di scala dei carichi uniformi \n(1m=1kg/m)", 0.002},
    {"doubleQuendo_scalanastriformiloads", "Quendo_scalanastriformi", "Carichi nastriformi",
     "Fattore di scala delle forze nastriformi \n(1m=1kg/m)", 0.002},
    {"doubleQuendo_scalalineariloads", "Quendo_scalalineari", "Carichi lineari",
     "Fattore di scala dei carichi lineari (1m=1kg/m)", 0.002},
    {"doubleQuendo_scalapuntiformiloads", "Quendo_scalapuntiformi", "Carichi puntiformi",
     "Fattore di scala dei carichi puntiformi (1m=1Kg)", 0.002},
    {"doubleQuendo_scalacoppiedistribuiteloads", "Quendo_scalacoppiedistribuite", "Coppie distribuite",
     "Fattore di scala delle coppie distribuite (1m=1Kg*m/m)", 0.001},
    {"doubleQuendo_scalacoppieconcentrateloads", "Quendo_scalacoppieconcentrate", "Coppie concentrate",
     "Fattore di scala delle coppie concentrate (1m=1Kg*m)", 0.001},
};

const char* const Category = "Fattori di scala dei carichi";

const ScaleSettingRow& row(const char* className) {
    for (const ScaleSettingRow& r : rows)
        if (std::strcmp(r.className, className) == 0)
            return r;
    return rows[0]; // not reached: every class has its row
}

} // namespace

std::span<const ScaleSettingRow> scaleSettings() {
    return rows;
}

// A null key matches no row, so it gives null as an unknown one does.
const ScaleSettingRow* scaleSettingRow(const char* key) {
    for (const ScaleSettingRow& r : rows)
        if (key && std::strcmp(r.key, key) == 0)
            return &r;
    return nullptr;
}

double scaleFactor(const char* key, double fallback) {
    // Looked up on each call, so the current value is used. A missing node and a node of another
    // type both end as null and give the fallback. The settings layer itself must exist.
    auto* node = dynamic_cast<mQuendoScaleSetting*>(iSettingsManagerBase::getSettingsLayer()->findObjectByName(key));
    return node ? node->getValue() : fallback;
}

} // namespace quendo

mQuendoScaleSetting::mQuendoScaleSetting(const quendo::ScaleSettingRow& row)
    : _row(row), _value(row.defaultValue), _default(row.defaultValue) {}

// The copy shares the row and takes the value and default of the source, but it is not added to
// the settings layer.
mQuendoScaleSetting::mQuendoScaleSetting(const mQuendoScaleSetting& source, const osg::CopyOp& copyop)
    : iSettingNodeBase(source, copyop), _row(source._row), _value(source._value), _default(source._default) {}

mQuendoScaleSetting::~mQuendoScaleSetting() {
    // Runs for any node, also for one that never joined the layer.
    iSettingsManagerBase::removePropertyObject(this);
}

void mQuendoScaleSetting::registerProperty(iClass* cls) {
    // The class comes from the leaf, as this shared base has no registry class of its own. The
    // lambda captures the key, which differs from leaf to leaf.
    cls->registerPropertiesOnce([cls, key = _row.key] {
        __register_property__(cls, "double", key, "loads", &mQuendoScaleSetting::getValue,
                              &mQuendoScaleSetting::setValue);
    });
}

void mQuendoScaleSetting::setUp(iClass* cls, bool& firstMade) {
    registerProperty(cls);
    // The flag is a static of the leaf's constructor, so there is one per class. Later nodes stop
    // here with the default they got from the constructor, and do not enter the layer a second
    // time.
    if (firstMade)
        return;
    firstMade = true;
    const char* description = iTranslate(_row.description);
    Kestrum::setPropertyInfo(_row.className, _row.key, iTranslate(_row.alias), iTranslate(quendo::Category),
                             description, description, "");
    set_name(_row.key);
    setValue(_row.defaultValue);
    _default = _row.defaultValue;
    iSettingsManagerBase::addNewPropertyObject(this);
}

iProperty* mQuendoScaleSetting::descriptor() const {
    iClass* cls = getClass();
    return cls ? cls->getProperty(_row.key, true) : nullptr;
}

void mQuendoScaleSetting::setValue(double value) {
    setPropertyMember(_row.key, _value, value, scaleChanging, scaleChanged);
}

void mQuendoScaleSetting::restoreDefaultValue() {
    iProperty* property = descriptor();
    if (!property)
        throw TypeMismatchError(_row.key);
    // Goes through the descriptor instead of calling setValue directly, so that the descriptor's
    // notifications, which redraw the loads, are sent too.
    property->setValue<double>(this, _default);
}

void mQuendoScaleSetting::copyFrom(iSettingNodeBase* other) {
    auto* same = dynamic_cast<mQuendoScaleSetting*>(other);
    // The cast accepts a node of any of the scale classes, hence the comparison of names: a linear
    // setting gives nothing to a point setting. Only the default is taken; the current value
    // stays.
    if (same && std::strcmp(same->getClassName(), getClassName()) == 0)
        _default = same->_default;
}

void mQuendoScaleSetting::readValue(iInStream& in) {
    iStreamHandler::ReadHandler handler = iStreamHandler::getReadHandler("double");
    if (!handler)
        return;
    // Read into a local, so that a failed read leaves the stored value as it was.
    double value = _value;
    handler(in, &value);
    if (!in)
        return; // a short record: the registry reports the failed read
    setValue(value);
    // Sent even when the value read equals the current one and setValue therefore signals nothing.
    if (iProperty* property = descriptor())
        property->sigChanged.emit();
}

void mQuendoScaleSetting::writeValue(iOutStream& out) {
    if (iStreamHandler::WriteHandler handler = iStreamHandler::getWriteHandler("double"))
        handler(out, &_value);
}

// #Name turns the class name into the text that row() looks up. The body runs as the leaf's
// constructor, so staticClass() is the leaf's. A copy registers the property but skips setUp, and
// so never uses up the first-node flag.
#define QUENDO_SCALE_SETTING_DEFINITIONS(Name)                                                               \
    Name::Name() : mQuendoScaleSetting(quendo::row(#Name)) {                                                 \
        static bool firstMade = false;                                                                       \
        setUp(staticClass(), firstMade);                                                                     \
    }                                                                                                        \
    Name::Name(const Name& source, const osg::CopyOp& copyop) : mQuendoScaleSetting(source, copyop) {        \
        registerProperty(staticClass());                                                                     \
    }

QUENDO_SCALE_SETTING_DEFINITIONS(doubleQuendo_scalauniformiloads)
QUENDO_SCALE_SETTING_DEFINITIONS(doubleQuendo_scalanastriformiloads)
QUENDO_SCALE_SETTING_DEFINITIONS(doubleQuendo_scalalineariloads)
QUENDO_SCALE_SETTING_DEFINITIONS(doubleQuendo_scalapuntiformiloads)
QUENDO_SCALE_SETTING_DEFINITIONS(doubleQuendo_scalacoppiedistribuiteloads)
QUENDO_SCALE_SETTING_DEFINITIONS(doubleQuendo_scalacoppieconcentrateloads)
