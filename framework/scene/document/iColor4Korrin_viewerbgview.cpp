#include "framework/scene/document/iColor4Korrin_viewerbgview.h"

#include "platform/kestrum/iStreamHandler.h"
#include "translation/Lingwe.h"

#include <atomic>

KORRIN_REGISTER(iColor4Korrin_viewerbgview)

const iColor4 iColor4Korrin_viewerbgview::DefaultColor(62.f / 255.f, 74.f / 255.f, 98.f / 255.f, 1.f);

namespace {

std::atomic<bool> g_firstMade{false};

} // namespace

iColor4Korrin_viewerbgview::iColor4Korrin_viewerbgview() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "iColor4", "Korrin_viewerbg", "view",
                              &iColor4Korrin_viewerbgview::get_Korrin_viewerbg,
                              &iColor4Korrin_viewerbgview::set_Korrin_viewerbg);
    });
    if (g_firstMade.exchange(true))
        return;
    const char* description = iTranslate("Colore di sfondo della vista grafica");
    Kestrum::setPropertyInfo(getClassName(), "Korrin_viewerbg", iTranslate("Colore di sfondo"),
                             iTranslate("Vista grafica"), description, description, "");
    set_name("Korrin_viewerbg");
    set_Korrin_viewerbg(DefaultColor);
    _default = DefaultColor;
    iSettingsManagerBase::addNewPropertyObject(this);
}

iColor4Korrin_viewerbgview::iColor4Korrin_viewerbgview(const iColor4Korrin_viewerbgview& source,
                                                       const osg::CopyOp& copyop)
    : iSettingNodeBase(source, copyop), _default(source._default) {
    m_Korrin_viewerbg = source.m_Korrin_viewerbg;
}

iColor4Korrin_viewerbgview::~iColor4Korrin_viewerbgview() {
    iSettingsManagerBase::removePropertyObject(this);
}

void iColor4Korrin_viewerbgview::read(iInStream& in, int) {
    iColor4 value;
    if (iStreamHandler::ReadHandler handler = iStreamHandler::getReadHandler("iColor4")) {
        handler(in, &value);
        if (in)
            set_Korrin_viewerbg(value);
    }
}

void iColor4Korrin_viewerbgview::write(iOutStream& out) {
    if (iStreamHandler::WriteHandler handler = iStreamHandler::getWriteHandler("iColor4"))
        handler(out, &m_Korrin_viewerbg);
}
