/*
 * Holds one colour as a registered property and ties it to the settings layer. The constructor
 * registers the property, and the first instance also describes it and joins the settings manager.
 * Later changes, including a restored default and a colour read from a stream, go through the
 * reference setter, which notifies the object's own signals and the descriptor's.
 */
#include "framework/scene/document/iColor4Korrin_viewerbgview.h"

#include "translation/Lingwe.h"

#include "platform/kestrum/iStreamHandler.h"

#include <atomic>

KORRIN_REGISTER(iColor4Korrin_viewerbgview)

const char* const iColor4Korrin_viewerbgview::PropertyName = "Korrin_viewerbg";

iColor4 iColor4Korrin_viewerbgview::defaultColor() {
    // Channels are scaled to the range 0 to 1: 62 / 255 gives about 0.243.
    return iColor4(62.f / 255.f, 74.f / 255.f, 98.f / 255.f, 1.f);
}

iColor4Korrin_viewerbgview::iColor4Korrin_viewerbgview() {
    registerProperties();
    static std::atomic<bool> first{true};
    // The exchange returns true to one caller only, even if two threads construct instances
    // together.
    if (!first.exchange(false))
        return;
    const char* description = iTranslate("Colore di sfondo della vista grafica");
    Kestrum::setPropertyInfo(staticClassName(), PropertyName, iTranslate("Colore di sfondo"),
                             iTranslate("Vista grafica"), description, description, "");
    set_name(PropertyName);
    // Assigned directly, not through the setter, so construction emits no change signals.
    m_Korrin_viewerbg = _default = defaultColor();
    iSettingsManagerBase::addNewPropertyObject(this);
}

iColor4Korrin_viewerbgview::iColor4Korrin_viewerbgview(const iColor4Korrin_viewerbgview& source,
                                                       const osg::CopyOp& copyop)
    : iSettingNodeBase(source, copyop), m_Korrin_viewerbg(source.m_Korrin_viewerbg), _default(source._default) {
    registerProperties();
}

iColor4Korrin_viewerbgview::~iColor4Korrin_viewerbgview() {
    iSettingsManagerBase::removePropertyObject(this);
}

void iColor4Korrin_viewerbgview::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        // The setter is overloaded, so the cast is needed to pick the sender-and-value or
        // reference form; here it picks the reference one.
        __register_property__(staticClass(), "iColor4", PropertyName, "view",
                              &iColor4Korrin_viewerbgview::get_Korrin_viewerbg,
                              static_cast<void (iColor4Korrin_viewerbgview::*)(const iColor4&)>(
                                  &iColor4Korrin_viewerbgview::set_Korrin_viewerbg));
    });
}

iProperty* iColor4Korrin_viewerbgview::descriptor() {
    return staticClass()->getProperty(PropertyName, false);
}

void iColor4Korrin_viewerbgview::set_Korrin_viewerbg(const iColor4& color) {
    if (!setPropertyMember(PropertyName, m_Korrin_viewerbg, color, Korrin_viewerbgChanging, Korrin_viewerbgChanged))
        return;
    if (iProperty* property = descriptor())
        property->sigChanged.emit();
}

void iColor4Korrin_viewerbgview::set_Korrin_viewerbg(Kestrum*, iColor4 color) {
    set_Korrin_viewerbg(color);
}

void iColor4Korrin_viewerbgview::restoreDefaultValue() {
    set_Korrin_viewerbg(_default);
}

void iColor4Korrin_viewerbgview::copyFrom(iSettingNodeBase* other) {
    // Only the default is taken over; the current colour stays until restoreDefaultValue is
    // called.
    if (auto* same = dynamic_cast<iColor4Korrin_viewerbgview*>(other))
        _default = same->_default;
}

void iColor4Korrin_viewerbgview::read(iInStream& in, int) {
    iStreamHandler::ReadHandler handler = iStreamHandler::getReadHandler("iColor4");
    if (!handler)
        return;
    // The handler fills a local copy, so a record that ends early leaves the member untouched.
    iColor4 color = m_Korrin_viewerbg;
    handler(in, &color);
    if (!in)
        return; // a short record: the registry reports the failed read
    set_Korrin_viewerbg(color);
    // Emitted even when the setter returned early on an equal colour, so listeners hear of a
    // successful read either way.
    if (iProperty* property = descriptor())
        property->sigChanged.emit();
}

void iColor4Korrin_viewerbgview::write(iOutStream& out) {
    if (iStreamHandler::WriteHandler handler = iStreamHandler::getWriteHandler("iColor4"))
        handler(out, &m_Korrin_viewerbg);
}
