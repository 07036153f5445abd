/*
 * Registers the selection test classes and the properties each one declares itself; a subclass
 * runs the sbB constructor first, so "h" and "w" are registered on the base before "k" on sbS2.
 */
#include "framework/gui/widgets/tests/SelectionTest.h"

#include "framework/gui/widgets/iPropertyEditor.h"

KORRIN_REGISTER(sbB)
KORRIN_REGISTER(sbS1)
KORRIN_REGISTER(sbS2)
KORRIN_REGISTER(sbG)
KORRIN_REGISTER(sbX)
KESTRUM_REGISTER(sbHideCallBack)

namespace {
void info(const char* cls, const char* property, const char* alias) {
    Kestrum::setPropertyInfo(cls, property, alias, "Geometria", "Descrizione di " + std::string(alias), "", "");
}
// The comma expression drops the call's result and yields true; the variable exists so that the
// callback is registered during start-up, before a test asks for the state of "k".
const bool hidden = (iPropertyEditor::registerPropertyEditorCallback("sbS2", "sbHideCallBack"), true);
} // namespace

sbB::sbB() {
    staticClass()->registerPropertiesOnce([] {
        info("sbB", "h", "Altezza");
        info("sbB", "w", "Larghezza");
        __register_property__(staticClass(), "double", "h", "Geometria", &sbB::get_h, &sbB::set_h);
        __register_property__(staticClass(), "double", "w", "Geometria", &sbB::get_w, &sbB::set_w);
    });
}

sbS2::sbS2() {
    staticClass()->registerPropertiesOnce([] {
        info("sbS2", "k", "Nascosta");
        __register_property__(staticClass(), "double", "k", "Geometria", &sbS2::get_k, &sbS2::set_k);
    });
}

sbX::sbX() {
    staticClass()->registerPropertiesOnce([] {
        info("sbX", "h", "Altezza X");
        __register_property__(staticClass(), "double", "h", "Geometria", &sbX::get_h, &sbX::set_h);
    });
}
