#pragma once
// The option panel of selected geometric objects: one button, "Modifica", whose menu switches
// the editing of the selection (iEditingManager) on and off. The menu offers "Oggetto" (plain
// object editing: editing off) and one entry per geometry handler registered for the classes of
// the selection present when the panel was made, each handler once, in ascending name order.
// Each menu action carries its mode in its data: "__object_editing__" or the handler class.
//
// Choosing a handler checks the button and shows the handler's icon on it; while editing is on
// with another handler, editing is switched off and on again with the chosen one, so that the
// handler editing is the one the button shows. "Oggetto" unchecks the button and shows the edit
// icon. Any change of the selection of the layer "iGeometricsLayer" ends editing and leaves the
// button and the menu as they are; editing ended by the tool (Escape in the view, or another
// tool pushed) unchecks the button and shows the edit icon again; editing switched on from the
// panel ends when the panel goes (another object's panel shown, e.g. for an object chosen in a
// palette). Without that layer the panel is empty.
//
// The panel has no state file. Registered as "iGeometricGroupControlBarItem" (parent
// "iControlBarItem", version 1). GUI thread only.

#include "ambrel_export.h"
#include "framework/gui/shell/iControlBarItem.h"

#include <string>

class QMenu;
class QToolButton;

class AMBREL_EXPORT iGeometricGroupControlBarItem : public iControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(iGeometricGroupControlBarItem, iControlBarItem, 1)

public:
    // The data of the menu action of plain object editing.
    static const char* const ObjectEditing;

    iGeometricGroupControlBarItem();
    ~iGeometricGroupControlBarItem() override;

    // Null when the panel is empty.
    QToolButton* editButton() const { return m_editButton; }
    QMenu* editMenu() const { return m_editMenu; }

    // The layer's selection changed: editing ends.
    void slotSelectionChanged();
    // Editing ended: unless this panel ended it for a selection change, the button shows plain
    // object editing.
    void slotEditingEnded();

protected:
    // Refills the menu from the current selection of the geometrics layer.
    void populateContainer();

protected Q_SLOTS:
    // Applies the mode of the menu action that sent the signal.
    void slotGoEdit();

private:
    QToolButton* m_editButton = nullptr;
    QMenu* m_editMenu = nullptr;
    // The handler class this panel last switched editing on with.
    std::string m_handler;
    bool m_endingItself = false;
};
