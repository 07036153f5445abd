#pragma once
// The stratigraphy check ("Controllo stratigrafia", run under "Vorlak::StratigraphyCheck"):
// errors for a missing uphill stratigraphy, a stratigraphy without layers, a top point profile
// that is too short, has coincident points or a segment of 60 degrees or more, layers without
// soil, soils whose unit weights or permeability are not positive (each soil once per
// stratigraphy; a NaN passes) and layers that overlap the layer above by more than 0.005 m².
// Only the first uphill and the first downhill stratigraphy of the geometrics layer are
// checked; a missing downhill stratigraphy is no error. The overlap test reads the layers'
// clipped boundaries as their geometry callbacks left them.

#include "framework/scene/interaction/iExceptionBlock.h"

#include "family/model/mStratigrafiaGroup.h"

class mStratoBaseGroup;

class mStratigrafiaExceptionBlock : public iExceptionBlock {
    KESTRUM_DECLARE(mStratigrafiaExceptionBlock, iExceptionBlock, 1)

public:
    mStratigrafiaExceptionBlock() = default;

    void handleExceptions() override;
    std::string getTitle() override;

    // Whether the clipped polygons of `below` and `above` share more than 0.005 m².
    static bool overlaps(mStratoBaseGroup* below, mStratoBaseGroup* above);

private:
    // The emptiness finding with this message, else the layer checks.
    void checkStratigraphy(mStratigrafiaGroup* strat, const char* emptyMessage);
    void checkLayers(const mStratigrafiaGroup::ListaStrati& list);
    void checkProfile(mStratoBaseGroup* top);
};
