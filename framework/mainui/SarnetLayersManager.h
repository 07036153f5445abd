#pragma once
// The layers manager of the main user interface: the document's layers manager that also
// turns every edit of the property grid into one named undo step. While the main UI mode is
// active, the property editor's signals before and after a write into the selected objects
// reach the two slots below (only when the process-wide manager is of this class).
//
// Registered as "SarnetLayersManager" (parent "iLayersManager", version 1).

#include "sarnet_export.h"

#include "framework/scene/document/iLayersManager.h"

#include <string>

class iProperty;

class SARNET_EXPORT SarnetLayersManager : public iLayersManager {
    KESTRUM_DECLARE(SarnetLayersManager, iLayersManager, 1)

public:
    SarnetLayersManager();
    ~SarnetLayersManager() override;

    // Before a value is written into the edited objects: stores one undo step named
    // "Modifica " (translated) followed by the property's alias in lower case (ASCII letters
    // only; every other byte stays as it is); a step of the model unless the property only
    // says how the object is shown (isDisplayProperty). Nothing for a null property.
    virtual void slotBeginObjectsPropertyChanged(iProperty* property);
    // After the write: nothing.
    virtual void slotEndObjectsPropertyChanged(iProperty* property);

    // The step name for an alias.
    static std::string undoStepName(const std::string& alias);
    // Whether a property only says how its object is shown: the colour and material of the
    // drawing (category "Rendering"), visibility and selectability (category "State") and
    // every colour ("iColor4").
    static bool isDisplayProperty(const iProperty& property);
};
