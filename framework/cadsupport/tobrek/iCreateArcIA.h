#pragma once
// The arc tool, in one of two modes chosen in its panel before the first click:
// - centre, radius, angle: the centre, a point at the radius, then the end angle; the arc
//   begins on the working plane's x direction from the centre;
// - chord and tangent: the two ends of the chord, then a point giving the tangent's direction
//   at the chord's second end; radius, centre and angles follow (the arc's frame has its x axis
//   along the chord).
// Three accepted clicks commit one iArcGroup with one undo step named by the tool's class alias.
// Refused points (too short a radius or chord, a tangent point on a chord end or in line with
// the chord within half a degree) give a warning and keep the step. The step messages are
// rebuilt for the current mode whenever the step signal reports step 0.

#include "framework/cadsupport/tobrek/Tobrek.h"
#include "framework/gui/shell/iControlBarItem.h"
#include "framework/scene/interaction/iInteractor.h"

#include <osg/Geode>
#include <osg/ref_ptr>

class QComboBox;
class iArcGroup;

class TOBREK_EXPORT iCreateArcIA : public iInteractor {
    KESTRUM_DECLARE(iCreateArcIA, iInteractor, 1)

public:
    enum iArcCreationMode { CSAMode = 0, SETMode = 1 };

    sigslot::signal2<Kestrum*, iArcCreationMode> creationmodeChanging;
    sigslot::signal2<Kestrum*, iArcCreationMode> creationmodeChanged;
    sigslot::signal1<int> sigStepChanged;

    // Centre-radius-angle mode, three steps, repeat off.
    iCreateArcIA();
    // Copies the fields; shares the chord line and the arc under construction.
    iCreateArcIA(const iCreateArcIA& other);
    iCreateArcIA& operator=(const iCreateArcIA& other);
    ~iCreateArcIA() override;

    void goBack() override;
    void start() override;
    bool move(const iIAPoint& p) override;
    bool release(const iIAPoint& p) override;
    void end() override;

    iArcCreationMode get_creationmode() const { return m_creationmode; }
    void set_creationmode(iArcCreationMode mode);
    void set_creationmode(Kestrum*, iArcCreationMode mode) { set_creationmode(mode); }

    void slotStepChanged(int step);

    iArcGroup* getArc() const { return _arc.get(); }
    osg::Geode* getChordLine() const { return _chordLine.get(); }

protected:
    void init() override;
    void moveImplCSAMode(const iIAPoint& p);
    void moveImplSETMode(const iIAPoint& p);
    void updateLine(const osg::Vec3f& from, const osg::Vec3f& to);

private:
    static void registerProperties();

    osg::Vec3f firstPoint{0, 0, 0};
    osg::ref_ptr<osg::Geode> _chordLine;
    osg::ref_ptr<iArcGroup> _arc;
    iArcCreationMode m_creationmode = CSAMode;
};

// The arc tool's panel: title, "Ok", "Annulla", "Ripeti", and "Metodo di creazione" with its
// combo box, enabled only while the tool waits for its first point. State keys "ripeti" and
// "mode" (missing: the tool's current mode).
class TOBREK_EXPORT iCreateArcIAControlBarItem : public iContControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(iCreateArcIAControlBarItem, iContControlBarItem, 1)

public:
    iCreateArcIAControlBarItem();
    ~iCreateArcIAControlBarItem() override;

    void loadState(iSettings& settings) override;
    void saveState(iSettings& settings) override;

    QComboBox* modeComboBox() const { return m_mode; }

    void slotToolModeChanged(Kestrum* sender, iCreateArcIA::iArcCreationMode mode);
    void slotToolStepChanged(int step);

protected Q_SLOTS:
    void creationmodeChanged(int index);

private:
    QComboBox* m_mode = nullptr;
};
