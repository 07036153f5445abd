/*
 * Stores an undo step before a property edit is written, named after the property and marked as a
 * display or model change.
 */
#include "framework/mainui/SarnetLayersManager.h"

#include "translation/Lingwe.h"

#include "platform/kestrum/iClass.h"

KESTRUM_REGISTER(SarnetLayersManager)

SarnetLayersManager::SarnetLayersManager() = default;

SarnetLayersManager::~SarnetLayersManager() = default;

std::string SarnetLayersManager::undoStepName(const std::string& alias) {
    std::string name = iTranslate("Modifica ");
    name.reserve(name.size() + alias.size());
    // Works byte by byte without the locale: the alias "Colore RGB" adds "colore rgb" to the
    // prefix.
    for (char c : alias)
        name += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return name;
}

bool SarnetLayersManager::isDisplayProperty(const iProperty& property) {
    const std::string& category = property.getCategory();
    return category == "Rendering" || category == "State" || property.getType() == "iColor4";
}

void SarnetLayersManager::slotBeginObjectsPropertyChanged(iProperty* property) {
    if (!property)
        return;
    // Runs before the write, so the stored state still holds the old value.
    storeForUndo(undoStepName(property->getAlias()),
                 isDisplayProperty(*property) ? iUndoStepKind::Display : iUndoStepKind::Model);
}

void SarnetLayersManager::slotEndObjectsPropertyChanged(iProperty*) {}
