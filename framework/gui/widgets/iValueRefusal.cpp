/*
 * Checks a typed number against its property's domain and, on refusal, sends a sentence through
 * one program-wide signal. The functions here change neither property nor editor: the caller acts
 * on the returned false and supplies the kept text.
 */
#include "framework/gui/widgets/iValueRefusal.h"

#include "platform/kestrum/Kestrum.h"
#include "translation/LingweText.h"

namespace ambrel {

// The static lives inside the function so that it exists at the first connect or emit, whichever
// comes first.
sigslot::signal2<iPropertyEditor*, const std::string&>& valueRefused() {
    static sigslot::signal2<iPropertyEditor*, const std::string&> signal;
    return signal;
}

std::string refusalText(const iProperty& property, const std::string& typed, const std::string& kept,
                        const kestrum::ValueDomain& domain) {
    const std::string label = property.getAlias().empty() ? property.getName() : property.getAlias();
    // What was typed and the bounds first: the status line may show only the start.
    std::string text = label + " = " + typed + lingwe::tr8(" non accettato: deve essere ").toStdString() +
                       domain.boundsText() + lingwe::tr8("; resta ").toStdString() + kept;
    if (!domain.reason.empty())
        text += " (" + domain.reason + ")";
    text += ".";
    return text;
}

bool acceptTypedValue(iPropertyEditor* editor, const iProperty* property, double value,
                      const std::string& typed, const std::string& kept) {
    // Without a property or its class there is no name to look a domain up by, so the value is
    // accepted.
    if (!property || !property->getClass())
        return true;
    kestrum::ValueDomain domain;
    if (!kestrum::getPropertyDomain(property->getClass()->getName(), property->getName(), domain))
        return true;
    if (domain.warningOnly || domain.contains(value))
        return true;
    valueRefused().emit(editor, refusalText(*property, typed, kept, domain));
    return false;
}

} // namespace ambrel
