#include "framework/gui/widgets/iValueRefusal.h"

#include "platform/kestrum/Kestrum.h"
#include "translation/LingweText.h"

namespace ambrel {

sigslot::signal2<iPropertyEditor*, const std::string&>& valueRefused() {
    static sigslot::signal2<iPropertyEditor*, const std::string&> signal;
    return signal;
}

std::string refusalText(const iProperty& property, const std::string& typed, const std::string& kept,
                        const kestrum::ValueDomain& domain) {
    const std::string label = property.getAlias().empty() ? property.getName() : property.getAlias();
    std::string text = lingwe::tr8("Valore non accettato per '").toStdString() + label + "': " + typed +
                       lingwe::tr8(". Deve essere ").toStdString() + domain.boundsText();
    if (!domain.reason.empty())
        text += " (" + domain.reason + ")";
    text += lingwe::tr8("; resta ").toStdString() + kept + ".";
    return text;
}

bool acceptTypedValue(iPropertyEditor* editor, const iProperty* property, double value, const std::string& typed,
                      const std::string& kept) {
    if (!property || !property->getClass())
        return true;
    kestrum::ValueDomain domain;
    if (!kestrum::getPropertyDomain(property->getClass()->getName(), property->getName(), domain))
        return true;
    if (domain.contains(value))
        return true;
    valueRefused().emit(editor, refusalText(*property, typed, kept, domain));
    return false;
}

} // namespace ambrel
