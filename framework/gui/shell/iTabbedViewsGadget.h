#pragma once
// The palettes of a UI mode: a sliding dock gadget whose docks are groups of views. Each group
// dock holds a tab widget (tabs on the east side) with one page per view (object lists of
// layers). Choosing a group or a view makes the view's layer current and gives the group dock
// the view's tab text as title; when another layer becomes current elsewhere, the gadget selects
// the view that shows it, with its own signals blocked, so the layer is not set current again,
// and titles its dock after that view.
//
// A group's id is the data of its tab in the gadget's tab bar (its title when it was given no
// id); a view's id is its dynamic property "_itabwidgetid" (its title when it was given none).
//
// Registered as "iTabbedViewsGadget" (parent "iSlidingDockGadget", version 1). The registry base
// is also the slot holder of the layers manager's signal.

#include "framework/gui/shell/iSlidingDockGadget.h"

class QTabWidget;
class iBaseModel;
class iBaseView;

class AMBREL_EXPORT iTabbedViewsGadget : public iSlidingDockGadget {
    Q_OBJECT
    KESTRUM_DECLARE(iTabbedViewsGadget, iSlidingDockGadget, 1)

public:
    static const char* const ViewIdProperty;

    // Follows the current layer of the layers manager, when one exists.
    explicit iTabbedViewsGadget(QWidget* parent = nullptr, iMainUI* owner = nullptr);
    ~iTabbedViewsGadget() override;

    // A new group dock (a tab widget of views) at tab `pos` (-1 appends), added to the owner
    // mode's docks in the left area and floating; its index. -1, with nothing made, when a
    // group with `id` exists.
    int insertGroup(int pos, const QString& title, const QString& id, const QIcon& icon,
                    const QString& toolTip);
    // Inserts the view as page `pos` of the group (-1 appends); its index. -1, with nothing
    // changed, for a view that is not a widget, an id the group holds already, a group without
    // dock or a dock without tab widget.
    int insertView(int group, int pos, iBaseView* view, const QString& title, const QString& id,
                   const QIcon& icon, const QString& toolTip);

    // The first group whose id is `id`; -1 when none.
    int findGroupById(const QString& id) const;
    // The first page of the group whose id is `id`; -1 when none or the group has no tab widget.
    int findViewById(int group, const QString& id) const;
    // The first view, groups in tab order and pages in order, whose model has the id `modelId`.
    bool findViewByModelId(const QString& modelId, int& group, int& index) const;
    // Makes the group current, shows its dock and makes the view its current page.
    void showView(int group, int index);

    // The tab widget of the group; null when it has none.
    QTabWidget* groupTabs(int group) const;

    // The layers manager's current layer changed: selects the first view of `model`, if any,
    // while the gadget is visible, and gives its group dock the view's tab text as title; sets no
    // layer current.
    void slotCurrentLayerChanged(iBaseModel* model);

public Q_SLOTS:
    void currentGroupChanged(int index);
    void currentViewChanged(int index);

Q_SIGNALS:
    void groupAdded(int group);
    void viewAdded(int group, int index);

private:
    // The model of the view on that page; null for a page that is no view or has no model.
    static iBaseModel* pageModel(QTabWidget* tabs, int index);
};
