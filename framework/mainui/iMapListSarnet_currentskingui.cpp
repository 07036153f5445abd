/*
 * Keeps the current and the default skin list in a settings node and announces changes through the
 * descriptor shared by the class. Assignment, restoring the default and reading a record all go
 * through the const-reference setter, which compares the values and sends the node's own signals;
 * restoring and reading then notify through the descriptor once more. A process-wide flag lets the
 * first default-constructed node fill its lists and join the settings manager, while later ones
 * stay empty.
 */
#include "framework/mainui/iMapListSarnet_currentskingui.h"

#include "translation/Lingwe.h"

#include "platform/kestrum/iStreamHandler.h"

#include <atomic>

KORRIN_REGISTER(iMapListSarnet_currentskingui)

const char* const iMapListSarnet_currentskingui::PropertyName = "Sarnet_currentskin";
const char* const iMapListSarnet_currentskingui::ListName = "Sarnet_skin_list";

iMapList iMapListSarnet_currentskingui::defaultSkins() {
    static const char* const names[] = {"Zenthar Onyx", "Zenthar Slate", "Windows XP", "Windows Vista",
                                        "Fusion"};
    static const int values[] = {0, 1, 2, 3, 4};
    // The count 5 must follow the length of both arrays, which pair by position: names[1],
    // "Zenthar Slate", goes with value 1.
    return iMapList(names, values, 5, 0, ListName);
}

iMapListSarnet_currentskingui::iMapListSarnet_currentskingui() {
    registerProperties();
    static std::atomic<bool> first{true};
    // exchange stores false and returns the earlier value in one atomic step, so a single caller
    // sees true even if two threads construct nodes at once.
    if (!first.exchange(false))
        return;
    const char* description = iTranslate("Stile grafico da utilizzare");
    Kestrum::setPropertyInfo(staticClassName(), PropertyName, iTranslate("Stile finestre"),
                             iTranslate("Interfaccia grafica"), description, description, "");
    set_name(PropertyName);
    m_Sarnet_currentskin = _default = defaultSkins();
    // Comes last, so that the node joins with its name and lists already set.
    iSettingsManagerBase::addNewPropertyObject(this);
}

iMapListSarnet_currentskingui::iMapListSarnet_currentskingui(const iMapListSarnet_currentskingui& source,
                                                             const osg::CopyOp& copyop)
    : iSettingNodeBase(source, copyop), m_Sarnet_currentskin(source.m_Sarnet_currentskin),
      _default(source._default) {
    registerProperties();
}

iMapListSarnet_currentskingui::~iMapListSarnet_currentskingui() {
    // Runs for copies and later nodes too, though only the first node was added.
    iSettingsManagerBase::removePropertyObject(this);
}

void iMapListSarnet_currentskingui::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        // The setter is overloaded; the cast picks the const-reference form, as the bare member
        // address would be ambiguous.
        __register_property__(staticClass(), "iMapList", PropertyName, "gui",
                              &iMapListSarnet_currentskingui::get_Sarnet_currentskin,
                              static_cast<void (iMapListSarnet_currentskingui::*)(const iMapList&)>(
                                  &iMapListSarnet_currentskingui::set_Sarnet_currentskin));
    });
}

iProperty* iMapListSarnet_currentskingui::descriptor() {
    return staticClass()->getProperty(PropertyName, false);
}

void iMapListSarnet_currentskingui::set_Sarnet_currentskin(const iMapList& value) {
    if (!setPropertyMember(PropertyName, m_Sarnet_currentskin, value, Sarnet_currentskinChanging,
                           Sarnet_currentskinChanged))
        return;
    if (iProperty* property = descriptor())
        property->sigChanged.emit();
}

void iMapListSarnet_currentskingui::set_Sarnet_currentskin(Kestrum*, iMapList value) {
    set_Sarnet_currentskin(value);
}

void iMapListSarnet_currentskingui::restoreDefaultValue() {
    set_Sarnet_currentskin(_default);
    // Sent even when the setter returned early because the default was already current.
    if (iProperty* property = descriptor())
        property->sigChanged.emit();
}

void iMapListSarnet_currentskingui::copyFrom(iSettingNodeBase* other) {
    if (auto* same = dynamic_cast<iMapListSarnet_currentskingui*>(other))
        _default = same->_default;
}

void iMapListSarnet_currentskingui::read(iInStream& in, int) {
    iStreamHandler::ReadHandler handler = iStreamHandler::getReadHandler("iMapList");
    if (!handler)
        return;
    // Read into a local list, so a failed read leaves the current skin untouched.
    iMapList value;
    handler(in, &value);
    if (!in)
        return; // a short record: the registry reports the failed read
    set_Sarnet_currentskin(value);
    if (iProperty* property = descriptor())
        property->sigChanged.emit();
}

void iMapListSarnet_currentskingui::write(iOutStream& out) {
    if (iStreamHandler::WriteHandler handler = iStreamHandler::getWriteHandler("iMapList"))
        handler(out, &m_Sarnet_currentskin);
}
