#pragma once
// The point tool: every click places one iPointGroup, with one undo step named by the tool's
// class alias. A preview point follows the cursor (in working-plane coordinates) from the start
// of the tool; the committed point is placed at the world position of the click. Repeat is on
// at construction, so the next preview point follows at once.

#include "framework/cadsupport/tobrek/Tobrek.h"
#include "framework/gui/shell/iControlBarItem.h"
#include "framework/scene/interaction/iInteractor.h"

#include <osg/ref_ptr>

class iPointGroup;

class TOBREK_EXPORT iCreatePointIA : public iInteractor {
    KESTRUM_DECLARE(iCreatePointIA, iInteractor, 1)

public:
    // One step, repeat on.
    iCreatePointIA();
    // The copy shares the point under construction.
    iCreatePointIA(const iCreatePointIA& other);
    iCreatePointIA& operator=(const iCreatePointIA& other);
    ~iCreatePointIA() override;

    void start() override;
    bool move(const iIAPoint& p) override;
    bool release(const iIAPoint& p) override;
    void end() override;

    // The point under construction; null when there is none.
    iPointGroup* getPoint() const { return _point.get(); }

private:
    osg::ref_ptr<iPointGroup> _point;
};

// The point tool's panel: title, "Ok", "Annulla" and "Ripeti" of its bases; state key "ripeti".
class TOBREK_EXPORT iCreatePointIAControlBarItem : public iContControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(iCreatePointIAControlBarItem, iContControlBarItem, 1)

public:
    iCreatePointIAControlBarItem();
    ~iCreatePointIAControlBarItem() override;
};
