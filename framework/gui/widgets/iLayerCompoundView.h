#pragma once
// The palette page of one layer: a tool bar of layer commands (new object, delete, duplicate,
// import from project files), an object counter, an inner view that lists the layer's objects
// (an iLayerListView or a class derived from it, handed over with setLayerView), and a search
// row (name search, select the found objects, refresh, clear, select by properties).
//
// Catalogue plug-ins bind a palette to their layer with setViewModel, then hand it their list
// view with setLayerView, and put it into a palette group of the main UI.
//
// Every command that changes the layer stores an undo step first: "Nuovo " followed by the
// class alias, "Elimina", "Duplica". While the select-found toggle is on, every pass of the name
// filter selects in the layer exactly the objects the inner list keeps; switching it off clears
// the layer's selection. Search texts reach the inner view as UTF-8.
//
// Registered as "iLayerCompoundView" (parent "iBaseView", version 1), created by name without
// parent. GUI thread only.

#include "ambrel_export.h"
#include "framework/scene/viewer/iBaseView.h"

#include <QGroupBox>
#include <QPointer>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QToolButton;
class QVBoxLayout;

class AMBREL_EXPORT iLayerCompoundView : public QGroupBox, public iBaseView {
    Q_OBJECT
    KESTRUM_DECLARE(iLayerCompoundView, iBaseView, 1)

public:
    // The registered name of the panel that selects objects by property values.
    static const char* const SelectByPropertyClass; // "iSelectByPropertyWidget"

    // Builds the tool bar, the counter, an empty placeholder for the inner view and the search
    // row; unbound.
    explicit iLayerCompoundView(QWidget* parent = nullptr);
    ~iLayerCompoundView() override;

    // Rebinds the palette: the commands, the counter and the new-object menu follow the new
    // layer; the duplicate action shows on every layer but "iGeometricsLayer". The inner view
    // keeps the layer it was given.
    void setViewModel(iBaseModel* model) override;
    // Replaces the inner view (deleting the one before) by `view`, which must be an iBaseView
    // (anything else, and null, is refused and changes nothing), and binds it to the palette's
    // layer. Focusing it then makes that layer current.
    void setLayerView(QWidget* view);
    QWidget* getLayerView() const { return m_view; }

    // The object counter follows the layer's additions and removals.
    void slotObjectsGroupChanged() override;
    // The delete and duplicate actions follow the layer's selection.
    void slotObjectsSelectionChanged() override;

    // ---- parts, for hosts and tests ------------------------------------------------------
    QToolBar* getToolBar() const { return m_toolBar; }
    QToolButton* getNewObjectButton() const { return m_newButton; }
    // The tool-bar action of the new-object button: the one shown or hidden.
    QAction* getNewObjectAction() const { return m_newAction; }
    QAction* getDeleteAction() const { return m_deleteAction; }
    QAction* getDuplicateAction() const { return m_duplicateAction; }
    QAction* getImportAction() const { return m_importAction; }
    QLabel* getCounter() const { return m_counter; }
    QLineEdit* getSearchField() const { return m_search; }
    QToolButton* getSelectFoundButton() const { return m_selectFound; }
    QToolButton* getRefreshButton() const { return m_refresh; }
    QToolButton* getClearButton() const { return m_clear; }
    QToolButton* getSelectByPropertiesButton() const { return m_selectByProperties; }

protected Q_SLOTS:
    // Each stores its undo step, then changes the layer (nothing without a selection).
    void deleteSelectedObjects();
    void duplicateSelectedObjects();
    // Hands the search text to the inner view's name filter.
    void searchAndFilterByName();
    // Empties the search field; the text change runs the search.
    void clearNameFilter();
    void setSelectWhenFiltering(bool select);
    void widgetFocusChanged(QWidget* old, QWidget* now);
    // The new-object button after the layer's instantiable classes: hidden for none, one
    // default action for one, a menu of the class aliases for more.
    void updateNewObjectsMenu();
    void newObjectTriggered(QAction* action);
    // A popup ("Seleziona per proprieta'") of the select-by-property panel over the current
    // layer; nothing without a current layer or while that panel's class is not registered.
    void selectByProperties();
    // A popup ("Importa elementi") of a repository scanner that collects the current layer's
    // objects; nothing without a current layer.
    void importFromFiles();

protected:
    void slotLayerSelectionChanged();
    // The layer's instantiable-classes notification.
    void slotInstantiableClassesChanged();

private:
    void updateCounter();
    // While the select-found toggle is on: the layer's selection becomes exactly the objects
    // that the inner list shows, announced once.
    void selectFoundObjects();
    iBaseView* innerView() const;

    QVBoxLayout* m_layout = nullptr;
    QToolBar* m_toolBar = nullptr;
    QToolButton* m_newButton = nullptr;
    QAction* m_newAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAction* m_duplicateAction = nullptr;
    QAction* m_importAction = nullptr;
    QLabel* m_counter = nullptr;
    QLineEdit* m_search = nullptr;
    QToolButton* m_selectFound = nullptr;
    QToolButton* m_refresh = nullptr;
    QToolButton* m_clear = nullptr;
    QToolButton* m_selectByProperties = nullptr;
    QPointer<QWidget> m_view;          // the inner view, or the placeholder before it
    QPointer<QMenu> m_newMenu;         // the menu of the new-object button, when it has one
    QPointer<QAction> m_defaultAction; // the default action of the new-object button
};
