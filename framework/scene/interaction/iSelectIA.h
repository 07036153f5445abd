#pragma once
// The selection tools of the views.
//
// iSelectIA, the pick tool: a press picks the object under the cursor (a plain press makes it
// the only selected object, Ctrl adds it or takes it out); where several unselected objects
// overlap under the cursor a popup lists them, and the entry under the pointer shows its object
// selected before the choice is made; a release on empty space clears the selection (Ctrl keeps
// it); a drag that starts on empty space hands over to the rectangle tool. Alt with Shift picks
// nothing. Object editing runs under this tool, and the creation tools of plug-ins derive from it
// and reuse its press, move and release.
//
// iSelectWindowIA, the rectangle tool: dragged from left to right it selects the objects lying
// entirely inside the rectangle, from right to left every object the rectangle touches. The
// rectangle is drawn light green with a grey outline during the drag.
//
// Both follow the pick rules of iSelectionHelpers.h and work on the selection of the tool's
// geometrics layer. GUI thread only.

#include "korrin_export.h"

#include "framework/scene/interaction/iInteractor.h"
#include "framework/scene/viewer/iNavigationIA.h"

#include <QList>
#include <QMap>
#include <QObject>

class QAction;
namespace osg {
class Node;
}
class iSelectIA;

// Relays the popup's hovered entry to its tool's preview.
class KORRIN_EXPORT iActionHoveredHandler : public QObject {
    Q_OBJECT

public:
    explicit iActionHoveredHandler(iSelectIA* tool);

public Q_SLOTS:
    void actionHovered(QAction* action);

private:
    iSelectIA* _tool;
};

class KORRIN_EXPORT iSelectIA : public iInteractor {
    KESTRUM_DECLARE(iSelectIA, iInteractor, 1)

public:
    iSelectIA();
    // Every field but the hover handler and the popup entries: a copy makes its own handler.
    iSelectIA(const iSelectIA& other);
    iSelectIA& operator=(const iSelectIA& other) = delete;
    ~iSelectIA() override;

    void start() override;
    bool move(const iIAPoint& p) override;
    bool click(const iIAPoint& p) override;
    bool release(const iIAPoint& p) override;

    // How many objects the last press selected or toggled (0: the press was on empty space).
    int getHitCount() const { return _hitCount; }
    // The unselected, selectable objects under the cursor at the last press, each with the
    // drawable hit.
    const QMap<osg::Node*, osg::Node*>& getCandidates() const { return _candidates; }
    // The entries of the popup while it is shown (empty otherwise).
    const QList<QAction*>& getPopupActions() const { return _popupActions; }
    iActionHoveredHandler* getHoveredHandler() const { return _hoveredHandler; }

protected:
    friend class iActionHoveredHandler;

    // The pick at the press point, with the popup where several candidates overlap.
    void selectSingle(const iIAPoint& p);
    // Shows the hovered entry's object selected, with the layer's selection signals blocked.
    void previewAction(QAction* action);

private:
    iActionHoveredHandler* _hoveredHandler = nullptr;
    QList<QAction*> _popupActions;
    QMap<osg::Node*, osg::Node*> _candidates;
    int _hitCount = 0;
    iIAPoint _pressPoint;
    // Set when the last press showed the popup: the press's real release may reach the view
    // besides the one posted after a choice (a normal click puts it in the view's queue before
    // the popup opens), and a release that finds no press under way is then that press's second.
    bool _popupShown = false;
};

class KORRIN_EXPORT iSelectWindowIA : public iStackedInteractor {
    KESTRUM_DECLARE(iSelectWindowIA, iStackedInteractor, 1)

public:
    enum iSelectionMode { InsideRect = 0, IntersectionRect = 1 };

    iSelectWindowIA();
    // The band's parts are shared by reference.
    iSelectWindowIA(const iSelectWindowIA& other) = default;
    iSelectWindowIA& operator=(const iSelectWindowIA& other) = default;
    ~iSelectWindowIA() override;

    bool move(const iIAPoint& p) override;
    bool click(const iIAPoint& p) override;
    bool release(const iIAPoint& p) override;
    void cancel() override;

    iSelectionMode getSelectionMode() const { return _mode; }
    void setSelectionMode(iSelectionMode mode) { _mode = mode; }
    const iRubberBand& getRubberBand() const { return _band; }

protected:
    // The corners in window coordinates: first (minimum x, maximum y), second (maximum x,
    // minimum y). True when the selection is to be kept.
    bool selectInsideRect(const osg::Vec3f& first, const osg::Vec3f& second);
    bool selectIntersectionRect(const osg::Vec3f& first, const osg::Vec3f& second);

private:
    iRubberBand _band;
    iSelectionMode _mode = InsideRect;
};
