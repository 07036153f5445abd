#pragma once
// The line tool: a start point and an end point on the working plane make one iLineGroup, with
// one undo step named by the tool's class alias. The line under construction lives in the tool's
// preview group from the first accepted point on; it has p1 at the origin, p2 = (length, 0, 0)
// and a frame with its origin at the start point, its x axis towards the cursor and its z axis
// along the working plane's normal. At the commit its world matrix becomes that frame times the
// working plane's matrix.
//
// With the link option ("Aggancia") every commit starts the next line at the end point just
// released (zero length, step 1), so that a chain of separate lines needs one click per point;
// switching the link off while such a line follows the cursor drops it and the tool waits for a
// new start point. An end point closer than 1e-6 to the start point is refused with a warning.
//
// Creation tools share one life cycle: the ribbon action creates the tool by class name, the
// control bar restores the option panel's state before the tool starts, the object under
// construction is previewed in the tool's preview group, the commit happens in end() and the
// manager restarts a continuous tool and removes any other, emptying its preview group.

#include "framework/cadsupport/tobrek/Tobrek.h"
#include "framework/gui/shell/iControlBarItem.h"
#include "framework/scene/interaction/iInteractor.h"

#include <osg/ref_ptr>

class iLineGroup;

class TOBREK_EXPORT iCreateLineIA : public iInteractor {
    KESTRUM_DECLARE(iCreateLineIA, iInteractor, 1)

public:
    // Two steps, repeat on, link off.
    iCreateLineIA();
    // Both fields copied: the copy shares the line under construction.
    iCreateLineIA(const iCreateLineIA& other);
    iCreateLineIA& operator=(const iCreateLineIA& other);
    ~iCreateLineIA() override;

    void goBack() override;
    void start() override;
    bool move(const iIAPoint& p) override;
    bool release(const iIAPoint& p) override;
    void end() override;

    // Drops a chained line that follows the cursor when the link is switched off.
    void slotLinkedChanged(bool linked);

    // The line under construction; null when there is none.
    iLineGroup* getLine() const { return _line.get(); }
    bool isChainPending() const { return chainPending; }

protected:
    // Points the line under construction from the last released point to `endPoint` (both in
    // working-plane coordinates) and rebuilds it.
    void updateLineGeometry(const osg::Vec3f& endPoint);

private:
    void dropLine();

    osg::ref_ptr<iLineGroup> _line;
    bool chainPending = false;
};

// The line tool's panel: title, "Ok", "Annulla", "Ripeti" and "Aggancia" of its bases; state
// keys "ripeti" and "aggancia".
class TOBREK_EXPORT iCreateLineIAControlBarItem : public iContLinkControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(iCreateLineIAControlBarItem, iContLinkControlBarItem, 1)

public:
    iCreateLineIAControlBarItem();
    ~iCreateLineIAControlBarItem() override;
};
