#pragma once
// The rectangle tool: two clicks give two opposite corners on the working plane; the rectangle
// spans them: its origin corner is at the smaller x and the smaller y of the two clicks (in
// working-plane coordinates) and at the height of the first click, its base and height are the
// absolute differences of the clicks along x and y. The preview follows the same rule. The
// second click commits it with one undo step named by the tool's class alias; a second click
// on the first commits a rectangle of base and height 0. Repeat is off at construction.

#include "framework/cadsupport/tobrek/Tobrek.h"
#include "framework/gui/shell/iControlBarItem.h"
#include "framework/scene/interaction/iInteractor.h"

#include <osg/Vec3f>
#include <osg/ref_ptr>

class iRectangleGroup;

class TOBREK_EXPORT iCreateRectangleIA : public iInteractor {
    KESTRUM_DECLARE(iCreateRectangleIA, iInteractor, 1)

public:
    // Two steps, repeat off.
    iCreateRectangleIA();
    // The copy shares the rectangle under construction and takes the first corner.
    iCreateRectangleIA(const iCreateRectangleIA& other);
    iCreateRectangleIA& operator=(const iCreateRectangleIA& other);
    ~iCreateRectangleIA() override;

    void goBack() override;
    bool move(const iIAPoint& p) override;
    bool release(const iIAPoint& p) override;
    void end() override;

    // The rectangle under construction; null when there is none.
    iRectangleGroup* getRectangle() const { return _rectangle.get(); }

private:
    // Places and sizes the rectangle under construction for the opposite corner `corner`.
    void spanTo(const osg::Vec3f& corner);

    osg::Vec3f _firstCorner{0, 0, 0};
    osg::ref_ptr<iRectangleGroup> _rectangle;
};

// The rectangle tool's panel: title, "Ok", "Annulla" and "Ripeti" of its bases; state key
// "ripeti".
class TOBREK_EXPORT iCreateRectangleIAControlBarItem : public iContControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(iCreateRectangleIAControlBarItem, iContControlBarItem, 1)

public:
    iCreateRectangleIAControlBarItem();
    ~iCreateRectangleIAControlBarItem() override;
};
