#pragma once
// The family's layers manager. The launcher constructs one as the process-wide layers manager;
// being a SarnetLayersManager, it turns every property-grid edit into one named undo step. It
// adds nothing of its own.
//
// Registered as "mKarvoLayersManager" (parent "SarnetLayersManager", version 1).

#include "framework/mainui/SarnetLayersManager.h"

#include "ferrowui_export.h"

class FERROWUI_EXPORT mKarvoLayersManager : public SarnetLayersManager {
    KESTRUM_DECLARE(mKarvoLayersManager, SarnetLayersManager, 1)

public:
    mKarvoLayersManager();
    ~mKarvoLayersManager() override;
};
