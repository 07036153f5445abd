#pragma once
// Values refused where they are typed: a number item of a property grid whose property has a
// physical domain (platform/kestrum/KestrumDomain.h) refuses a typed value outside it, shows the
// value the objects hold again and reports why here. The main window's status bar listens.
//
// GUI thread only.

#include "ambrel_export.h"

#include "platform/kestrum/KestrumDomain.h"
#include "platform/nodwell/sigslot.h"

#include <string>

class iProperty;
class iPropertyEditor;

namespace ambrel {

// (the grid of the item or null, the text that says what was refused and why).
AMBREL_EXPORT sigslot::signal2<iPropertyEditor*, const std::string&>& valueRefused();

// The sentence for a refused value: "<label> = <typed> non accettato: deve essere <bounds>;
// resta <kept> (<reason>)." (the reason only when the domain has one). `typed` and `kept` are the texts as
// the field shows them.
AMBREL_EXPORT std::string refusalText(const iProperty& property, const std::string& typed,
                                      const std::string& kept, const kestrum::ValueDomain& domain);

// True when `value` (as typed, in the shown unit) lies in the domain of the property, the
// property has none, or its domain only warns (the model check reports it). Otherwise emits
// valueRefused with the sentence and answers false.
AMBREL_EXPORT bool acceptTypedValue(iPropertyEditor* editor, const iProperty* property, double value,
                                    const std::string& typed, const std::string& kept);

} // namespace ambrel
