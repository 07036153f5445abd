#pragma once
// The list of the objects of one layer, and the combo box built on it.
//
// iLayerListView lists every document object of its layer with its class icon; items are renamed
// in place (the object takes the name), dragged into the viewer, filtered by name and class, and
// its selection and the layer's are kept equal in both directions while the layer-sync flag is
// on. The Delete key removes the layer's selected objects as one undo step. The layer palette
// shows one; catalogue plug-ins derive their own list classes from it. Registered as
// "iLayerListView" (parent "iBaseView", version 1), created by name without parent.
//
// iLayerListViewSelector is a combo box whose drop-down list is a list view of one layer, with
// a button that jumps to that layer with the chosen object selected. The object selectors and
// the property editor's selector bases derive from it.
//
// Each list item refers to its object by the address of the object's scene node (a qlonglong
// under Qt::UserRole). An address is used only after it was found among the objects the list
// holds, and an item leaves the list with its object, so no item ever leads to a dead object.
//
// GUI thread only.

#include "ambrel_export.h"
#include "framework/scene/viewer/iBaseView.h"

#include <QListWidget>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <osg/observer_ptr>

#include <map>
#include <set>
#include <string>
#include <utility>

class QComboBox;
class QMimeData;
class QToolButton;
class Kestrum;

// The list base of the layer lists: a list widget with the layer-sync flag.
class AMBREL_EXPORT iLayerBaseListWidget : public QListWidget {
    Q_OBJECT

public:
    // Icon size 50 by 50, mouse tracking on, the layer-sync flag on.
    explicit iLayerBaseListWidget(QWidget* parent = nullptr);
    ~iLayerBaseListWidget() override;

    // While the flag is on, the list and its layer keep their selections equal.
    void setLayerSyncSelection(bool on) { m_layerSync = on; }
    bool getLayerSyncSelection() const { return m_layerSync; }

protected Q_SLOTS:
    // Runs on every itemSelectionChanged() of the list: selectionChangedImplementation() while
    // the layer-sync flag is on.
    void selectionChanged();

protected:
    using QListWidget::selectionChanged;
    // Empty here; iLayerListView hands the list's selection to its layer.
    virtual void selectionChangedImplementation();

private:
    bool m_layerSync = true;
};

class AMBREL_EXPORT iLayerListView : public iLayerBaseListWidget, public iBaseView {
    Q_OBJECT
    KESTRUM_DECLARE(iLayerListView, iBaseView, 1)

public:
    // The MIME type of a drag of objects.
    static const char* const DragMimeType; // "iapplication/dragdrop.data"

    // Extended selection, adjusting resize mode, renaming on a click of a selected item or F2.
    explicit iLayerListView(QWidget* parent = nullptr);
    ~iLayerListView() override;

    // ---- iBaseView ------------------------------------------------------------------------
    // Binds the layer (iBaseView::setViewModel), then lists the objects of the bound layer anew.
    void setViewModel(iBaseModel* model) override;
    // Lists a document object that is not a ghost (once); other nodes are ignored.
    void slotObjectAdded(osg::Node* node) override;
    void slotObjectRemoved(osg::Node* node) override;
    void slotAllObjectsRemoved() override;
    // Layer to list: while the layer-sync flag is on, the items of the layer's selected objects
    // become the list's selection (the list's own signals blocked meanwhile).
    void slotObjectsSelectionChanged() override;
    // The picture of the icon registered for the node's class name (null when there is none).
    QPixmap getObjectPixmap(osg::Node* node) override;
    // Shows the objects whose names hold every part of the name filter cut at single spaces
    // (empty parts kept; case ignored; UTF-8 texts) and whose class is in the class filter (when
    // there is one). Objects without name, or named like a renderer container, are left as they
    // are. With no filter at all every item is shown again, in address order. `select` is not
    // used here.
    void processFilters(bool select) override;

    // ---- items -----------------------------------------------------------------------------
    // Lists only the objects of `className` or of a class derived from it (empty: every object),
    // now and as they are added: a chooser's drop-down offers only what its link takes. The
    // objects are listed anew (items that stand for no object, such as a chooser's empty choice,
    // go with them).
    void setListedClass(const std::string& className);
    const std::string& getListedClass() const { return m_listedClass; }

    // The item of a listed object (also while the filter hides it), or null.
    QListWidgetItem* getObjectItem(osg::Node* node) const;
    // The object of an item of this list, or null for an item that stands for no listed object
    // (such as the empty choice of a selector).
    osg::Node* getItemObject(const QListWidgetItem* item) const;
    // The listed objects and their items, ordered by node address.
    const std::map<osg::Node*, QListWidgetItem*>& getObjectItems() const { return m_items; }

    // ---- dragging --------------------------------------------------------------------------
    // The drag picture: `pixmap` scaled to fit 400 by 400 (aspect kept, smooth) when it is
    // wider or taller than 400 pixels, else unchanged.
    static QPixmap makeDragPixmap(const QPixmap& pixmap);
    // The drag data of the layer's selection: under DragMimeType, a QDataStream holding the
    // layer's registry class name and then, per selected object in selection order, its node
    // address as decimal text (all QString). Null without layer.
    //
    // The addresses mean something only inside this process. So the drop side accepts the data
    // only from a drag that started in this process (QDropEvent::source() is not null) and uses
    // an address only after finding it among the live objects of the layer named first.
    QMimeData* createDragMimeData() const;

protected:
    // The ShortcutOverride of the Delete key makes the layer remove its selected objects, after
    // an undo step "Elimina" (when something is selected and the layer-sync flag is on, so that
    // the list shows what goes), and is reported as not handled.
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Starts a drag of the layer's selection once the left button, held since a press in this
    // list, has moved by the start distance (while the layer-sync flag is on).
    void mouseMoveEvent(QMouseEvent* event) override;
    // List to layer: the objects of the selected items become the layer's selection, announced
    // with one selection-changed notification that this list does not receive.
    void selectionChangedImplementation() override;

protected Q_SLOTS:
    // A renamed item renames its object; the object's name notification then puts the stored
    // name back into the item.
    virtual void slotItemChanged(QListWidgetItem* item);

private:
    std::string m_listedClass;
    void slotObjectNameChanged(Kestrum* object, std::string name);
    // Forgets every item (deleting it) and the name connections.
    void clearItems();
    void startObjectDrag();

    // True while the listed object `node` is alive. Addresses are keys only: the list may
    // outlive its objects (a layer that dies takes them along before its views hear of it),
    // so nothing is followed through a key whose object is gone.
    bool isAlive(osg::Node* node) const;

    std::map<osg::Node*, QListWidgetItem*> m_items;
    std::map<osg::Node*, osg::observer_ptr<osg::Node>> m_watched;
    QPoint m_pressPosition;
    bool m_pressedHere = false;
};

class AMBREL_EXPORT iLayerListViewSelector : public QWidget {
    Q_OBJECT

public:
    explicit iLayerListViewSelector(QWidget* parent = nullptr);
    ~iLayerListViewSelector() override;

    // Stores the layer's registration name, the registry class of the drop-down list and the
    // class of the objects to choose, then rebuilds the drop-down (updateWidgets): a new list of
    // the layer (layer-sync flag off) with, at row 0, the empty choice of 17 spaces. Without
    // the view class the go-to-library button is hidden; without the layer nothing changes.
    void setHandledClasses(const std::string& layerName, const std::string& viewClass,
                           const std::string& itemClass);
    const std::string& getLayerName() const { return m_layerName; }
    const std::string& getViewClass() const { return m_viewClass; }
    const std::string& getItemClass() const { return m_itemClass; }

    QComboBox* getComboBox() const { return m_combo; }
    QToolButton* getGoToLayerButton() const { return m_goToLayer; }
    // The drop-down list, or null when there is none.
    iLayerListView* getListView() const { return m_view; }
    // The object of the drop-down row, or null (the empty choice, no such row, no list).
    osg::Node* getObjectAt(int row) const;

    // Does nothing.
    void attachFilterTarget(iLayerListViewSelector* other);

    // Keeps `classes` for the pair (layer class, item class) unless the pair has a set already
    // (the first registration stays); true in both cases. Nothing in the system reads the sets
    // yet but getRegisteredClassFilter.
    static bool registerClassFilter(const char* layerClass, const char* itemClass,
                                    const std::set<std::string>& classes);
    // The set registered for the pair; false when there is none.
    static bool getRegisteredClassFilter(const std::string& layerClass, const std::string& itemClass,
                                         std::set<std::string>& classes);

Q_SIGNALS:
    // A row with an object of the item class (or of a class derived from it) was chosen.
    void currentItemClassChanged(std::string layerclass, std::string curitemclass);

protected Q_SLOTS:
    // No effect.
    void slotExecuteClassFilter(std::string layerclass, std::string curitemclass);
    // Makes the layer current with the chosen object alone selected; with no current row, with
    // nothing selected; a row without an object of the item class changes nothing.
    virtual void goToLayerClicked(bool checked);
    // Not connected by the selector: clients connect the combo box's currentIndexChanged(int).
    void comboCurrentIndexChanged(int index);

protected:
    void updateWidgets();
    // While set, the drop-down lists only the objects of the item class (or of classes derived
    // from it): the choosers of a link (mNodeGroupSelectorWidget) set it in their constructor,
    // before their class names the layer. Off here: the selector lists the whole layer.
    void setListOnlyItemClass(bool only) { m_listOnlyItemClass = only; }

private:
    bool m_listOnlyItemClass = false;
    std::string m_layerName;
    std::string m_viewClass;
    std::string m_itemClass;
    QComboBox* m_combo = nullptr;
    QToolButton* m_goToLayer = nullptr;
    QPointer<iLayerListView> m_view;
};
