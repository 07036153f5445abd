#pragma once
// The regular-polygon tool: the first click places the centre, the second gives the radius, the
// distance from the centre over all three working-plane coordinates; it commits one iNGonsGroup
// with one undo step named by the tool's class alias. The number of sides is the tool's
// property "nsegs" (5 at construction), passed to the polygon at the first click and followed
// by it until the commit, so the panel's spin box changes the preview at once. Repeat is off
// at construction.

#include "framework/cadsupport/tobrek/Tobrek.h"
#include "framework/gui/shell/iControlBarItem.h"
#include "framework/scene/interaction/iInteractor.h"

#include <osg/ref_ptr>

class QSpinBox;
class iNGonsGroup;

class TOBREK_EXPORT iCreateNGonsIA : public iInteractor {
    KESTRUM_DECLARE(iCreateNGonsIA, iInteractor, 1)
    KESTRUM_PROPERTY(int, nsegs)

public:
    // Two steps, repeat off, 5 sides.
    iCreateNGonsIA();
    // The copy shares the polygon under construction and takes the number of sides.
    iCreateNGonsIA(const iCreateNGonsIA& other);
    iCreateNGonsIA& operator=(const iCreateNGonsIA& other);
    ~iCreateNGonsIA() override;

    void goBack() override;
    bool move(const iIAPoint& p) override;
    bool release(const iIAPoint& p) override;
    void end() override;

    // The polygon under construction; null when there is none.
    iNGonsGroup* getPolygon() const { return _polygon.get(); }

private:
    static void registerProperties();

    osg::ref_ptr<iNGonsGroup> _polygon;
};

// The regular-polygon tool's panel: "Ok", "Annulla", "Ripeti" and the spin box "Numero di lati"
// (3 to 99) bound to the tool's "nsegs". State keys "ripeti" and "nsegs" (missing: 0, which the
// spin box raises to 3 and hands back to the tool).
class TOBREK_EXPORT iCreateNGonsIAControlBarItem : public iContControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(iCreateNGonsIAControlBarItem, iContControlBarItem, 1)

public:
    iCreateNGonsIAControlBarItem();
    ~iCreateNGonsIAControlBarItem() override;

    void loadState(iSettings& settings) override;
    void saveState(iSettings& settings) override;

    QSpinBox* sidesSpinBox() const { return m_sides; }

    // Shows the tool's new value; a value the spin box cannot show goes back to the tool as the
    // value it shows.
    void slotToolNsegsChanged(Kestrum* sender, int value);

protected Q_SLOTS:
    void nsegsChanged(int value);

private:
    QSpinBox* m_sides = nullptr;
};
