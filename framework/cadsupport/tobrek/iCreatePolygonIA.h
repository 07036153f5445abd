#pragma once
// The polyline and curve tools: points are placed one by one on the working plane until the
// user accepts ("Ok", or Return once two points are placed); the object under construction
// follows the pointer in the tool's preview group from the first point on. The commit stores
// one undo step named by the tool's class alias and adds the object to the document, with its
// vertices relative to the first point in the frame of the first edge and the points' normal
// (x along the first edge, z along the normal, so a clockwise outline has its frame turned half
// a turn about x). A point closer than 1e-6 to the previous one is refused with a warning.
//
// The number of steps is unlimited: the tools never end by themselves; Backspace removes the
// last placed point, and at the first point the tool returns to idle.

#include "framework/cadsupport/tobrek/Tobrek.h"
#include "framework/gui/shell/iControlBarItem.h"
#include "framework/scene/interaction/iInteractor.h"

#include <osg/Array>
#include <osg/ref_ptr>

#include <string>

class QCheckBox;
class iPolygonGroup;

class TOBREK_EXPORT iCreatePolygonBaseIA : public iInteractor {
    KESTRUM_DECLARE(iCreatePolygonBaseIA, iInteractor, 1)
    KESTRUM_PROPERTY(bool, closed)

public:
    iCreatePolygonBaseIA();
    iCreatePolygonBaseIA(const iCreatePolygonBaseIA& other);
    ~iCreatePolygonBaseIA() override;

    void goBack() override;
    void start() override;
    bool move(const iIAPoint& p) override;
    bool release(const iIAPoint& p) override;
    void end() override;
    void close() override;
    // A preview object and at least two placed points.
    bool canAccept() override;

    // The object under construction; null when there is none.
    iPolygonGroup* getPolygon() const { return _polygon.get(); }
    // The placed points and the floating one, in working-plane coordinates.
    const osg::Vec3Array* getPoints() const { return _points.get(); }

    // The frame of a polyline through `points` (at least two, working-plane coordinates):
    // origin at the first point, x along the first edge, z along the Newell normal made
    // perpendicular to it.
    static osg::Matrixd polygonFrame(const osg::Vec3Array& points);

protected:
    void updatePolygonGeometry();
    void buildFinal();

    std::string _groupClassName;
    osg::ref_ptr<osg::Vec3Array> _points;
    osg::ref_ptr<iPolygonGroup> _polygon;

private:
    static void registerProperties();
};

class TOBREK_EXPORT iCreatePolygonIA : public iCreatePolygonBaseIA {
    KESTRUM_DECLARE(iCreatePolygonIA, iCreatePolygonBaseIA, 1)

public:
    iCreatePolygonIA();
    ~iCreatePolygonIA() override;
};

class TOBREK_EXPORT iCreateCurveIA : public iCreatePolygonBaseIA {
    KESTRUM_DECLARE(iCreateCurveIA, iCreatePolygonBaseIA, 1)
    KESTRUM_PROPERTY(bool, interpolated)

public:
    iCreateCurveIA();
    ~iCreateCurveIA() override;

    // The base's start; then the curve takes the tool's "interpolated" and follows it.
    void start() override;

private:
    static void registerProperties();
};

// The panel of both tools: "Ok", "Annulla" and the check box "Chiusa"; state key "closed"
// (missing: false).
class TOBREK_EXPORT iCreatePolygonBaseIAControlBarItem : public iOCControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(iCreatePolygonBaseIAControlBarItem, iOCControlBarItem, 1)

public:
    iCreatePolygonBaseIAControlBarItem();
    ~iCreatePolygonBaseIAControlBarItem() override;

    void loadState(iSettings& settings) override;
    void saveState(iSettings& settings) override;

    QCheckBox* closedCheckBox() const { return m_closed; }
    // Shows the tool's new value, the panel's own signals blocked.
    void slotToolClosedChanged(Kestrum* sender, bool value);

protected Q_SLOTS:
    void closedChanged(bool on);

private:
    QCheckBox* m_closed = nullptr;
};

class TOBREK_EXPORT iCreatePolygonIAControlBarItem : public iCreatePolygonBaseIAControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(iCreatePolygonIAControlBarItem, iCreatePolygonBaseIAControlBarItem, 1)

public:
    iCreatePolygonIAControlBarItem();
    ~iCreatePolygonIAControlBarItem() override;
};

// The curve tool's panel: the base panel and the check box "Interpolante"; state keys "closed"
// and "interpolated".
class TOBREK_EXPORT iCreateCurveIAControlBarItem : public iCreatePolygonBaseIAControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(iCreateCurveIAControlBarItem, iCreatePolygonBaseIAControlBarItem, 1)

public:
    iCreateCurveIAControlBarItem();
    ~iCreateCurveIAControlBarItem() override;

    void loadState(iSettings& settings) override;
    void saveState(iSettings& settings) override;

    QCheckBox* interpolatedCheckBox() const { return m_interpolated; }
    void slotToolInterpolatedChanged(Kestrum* sender, bool value);

protected Q_SLOTS:
    void interpolatedChanged(bool on);

private:
    QCheckBox* m_interpolated = nullptr;
};
