#pragma once
// The distance measurement: two points taken from the user. While the pointer moves after the
// first point, a black line joins the two points and a yellow point dimension at their midpoint
// reads "Distanza: <d> m (<dx>, <dy>, <dz>)"; after the second point the tool's final message is
// "Distanza misurata: <d> m (<dx>, <dy>, <dz>)" and the temporary drawing goes away. The
// components are signed (second point minus first point), in working-plane coordinates.
//
// The result is computed from the two accepted points, so that a typed second point, or a click
// away from the last pointer motion, reports the distance between the points the tool took. The
// live text shows the pointer's position.
//
// The document is not changed: nothing joins a layer and no undo step is stored. The tool is
// stacked: it runs over the current tool, which resumes when it ends.
//
// The preview (a group holding the dimension and the line) is process-wide, made by the first
// tool and reused by every later one; it is hidden whenever no measurement shows it. GUI thread
// only.

#include "framework/scene/interaction/iInteractor.h"

namespace osg {
class Geode;
class Geometry;
} // namespace osg
class iGeometricGroup;
class iPointQuote;

class iMeasureDistanceIA : public iInteractor {
    KESTRUM_DECLARE(iMeasureDistanceIA, iInteractor, 1)

public:
    iMeasureDistanceIA();
    ~iMeasureDistanceIA() override;

    void start() override;
    bool move(const iIAPoint& p) override;
    bool release(const iIAPoint& p) override;
    void end() override;
    void cancel() override;
    void close() override;

    // The shared preview objects (null before the first tool is made).
    static iGeometricGroup* previewGroup();
    static iPointQuote* previewQuote();
    static osg::Geometry* previewLine();

private:
    void hideMeasurePreview();

    // The first accepted point, in working-plane coordinates.
    osg::Vec3f _first{0, 0, 0};
};
