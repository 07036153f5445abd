#pragma once
// The circle and ellipse tools. Both place the new object at the first click (a translation in
// working-plane coordinates) and size it from the cursor:
// - circle: the second click gives the radius, the distance from the centre;
// - ellipse: the second click gives the first semi-axis, the distance from the centre, drawn
//   along the working plane's x axis (the second semi-axis follows as half of it), the third
//   the second semi-axis, the distance of the cursor from that axis.
// The last click commits the object with one undo step named by the tool's class alias. Points
// are not refused: a click on the centre gives a size of 0. Repeat is off at construction.

#include "framework/cadsupport/tobrek/Tobrek.h"
#include "framework/gui/shell/iControlBarItem.h"
#include "framework/scene/interaction/iInteractor.h"

#include <osg/ref_ptr>

class iCircleGroup;
class iEllipseGroup;

class TOBREK_EXPORT iCreateCircleIA : public iInteractor {
    KESTRUM_DECLARE(iCreateCircleIA, iInteractor, 1)

public:
    // Two steps, repeat off.
    iCreateCircleIA();
    // The copy shares the circle under construction.
    iCreateCircleIA(const iCreateCircleIA& other);
    iCreateCircleIA& operator=(const iCreateCircleIA& other);
    ~iCreateCircleIA() override;

    void goBack() override;
    void start() override;
    bool move(const iIAPoint& p) override;
    bool release(const iIAPoint& p) override;
    void end() override;

    // The circle under construction; null when there is none.
    iCircleGroup* getCircle() const { return _circle.get(); }

private:
    osg::ref_ptr<iCircleGroup> _circle;
};

class TOBREK_EXPORT iCreateEllipseIA : public iInteractor {
    KESTRUM_DECLARE(iCreateEllipseIA, iInteractor, 1)

public:
    // Three steps, repeat off.
    iCreateEllipseIA();
    // The copy shares the ellipse under construction.
    iCreateEllipseIA(const iCreateEllipseIA& other);
    iCreateEllipseIA& operator=(const iCreateEllipseIA& other);
    ~iCreateEllipseIA() override;

    void goBack() override;
    void start() override;
    bool move(const iIAPoint& p) override;
    bool release(const iIAPoint& p) override;
    void end() override;

    // The ellipse under construction; null when there is none.
    iEllipseGroup* getEllipse() const { return _ellipse.get(); }

private:
    osg::ref_ptr<iEllipseGroup> _ellipse;
};

// The circle tool's panel: title, "Ok", "Annulla" and "Ripeti" of its bases; state key "ripeti".
class TOBREK_EXPORT iCreateCircleIAControlBarItem : public iContControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(iCreateCircleIAControlBarItem, iContControlBarItem, 1)

public:
    iCreateCircleIAControlBarItem();
    ~iCreateCircleIAControlBarItem() override;
};

// The ellipse tool's panel: title, "Ok", "Annulla" and "Ripeti" of its bases; state key "ripeti".
class TOBREK_EXPORT iCreateEllipseIAControlBarItem : public iContControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(iCreateEllipseIAControlBarItem, iContControlBarItem, 1)

public:
    iCreateEllipseIAControlBarItem();
    ~iCreateEllipseIAControlBarItem() override;
};
