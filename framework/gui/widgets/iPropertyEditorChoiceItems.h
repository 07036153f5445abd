#pragma once
// The property items of choices among named alternatives: combo boxes over "iMapList",
// "iSimpleMapListPtr", "iStringList", "iptrStringList" and "iReadOnlyPtrStringList".
//
// The combo box shows the alternatives of the last target. When several objects are edited
// together, picking a row gives each target the picked choice among its own alternatives:
//  - a map target keeps its own map (or map pointer) and takes the picked value as its current
//    value;
//  - a list target keeps its own list (or list pointer) and takes as current index the row of
//    the picked text in its list; a target whose list is the shown one takes the picked row
//    itself, and a target whose list lacks the text is left as it is.
// With one target, or with targets that hold the same alternatives, that is the plain write of
// the picked choice.
//
// The map-list and string-list items rebuild their rows at every refresh; the two pointer-list
// items build them once, when they are bound. The "iptrStringList" combo box is editable and
// adds no typed row: return on a text that names a row (in any letter case, since the completer
// ignores case) picks that row, and a choice in the completer's pop-up picks the combo-box row of
// the same text (the combo box maps the completion row to its own row before it reports the
// activation). The "iReadOnlyPtrStringList" one takes no typing.
//
// GUI thread only.

#include "ambrel_export.h"
#include "framework/gui/widgets/iObjectSelectorWidgets.h"
#include "framework/gui/widgets/iPropertyEditorItem.h"
#include "framework/scene/document/iPropertyTypes.h"

#include <QComboBox>

class QStandardItemModel;

class AMBREL_EXPORT iPropertyEditorItemMapList : public QComboBox, public iPropertyEditorItem {
    Q_OBJECT
    KESTRUM_DECLARE(iPropertyEditorItemMapList, iPropertyEditorItem, 1)

public:
    iPropertyEditorItemMapList();
    ~iPropertyEditorItemMapList() override;

    const char* getHandledType() const override;
    bool compareProperty(Kestrum* object, unsigned index) override;
    void initWidget() override;
    // One row per label, in label order, with its value as user-role data; the row of the
    // current value current (the last such row), none when no row has it.
    void updateFromProperty() override;

    iMapList getValue() const;
    void setAll(iMapList value);
    void notifySingleChanged();

public Q_SLOTS:
    // The row's value becomes the current value of every target's own map.
    void activated(int row);

protected:
    void initValue() override;

private:
    iMapList m_value;
};

class AMBREL_EXPORT iPropertyEditorItemMapPtrList : public iMapPtrListWidget, public iPropertyEditorItem {
    Q_OBJECT
    KESTRUM_DECLARE(iPropertyEditorItemMapPtrList, iPropertyEditorItem, 1)

public:
    iPropertyEditorItemMapPtrList();
    ~iPropertyEditorItemMapPtrList() override;

    const char* getHandledType() const override;
    bool compareProperty(Kestrum* object, unsigned index) override;
    void initWidget() override;
    void updateFromProperty() override;

    iSimpleMapListPtr getValue() const;
    void setAll(iSimpleMapListPtr value);
    void notifySingleChanged();

public Q_SLOTS:
    // The value's current value goes into every target, each keeping its own map pointer.
    void valueChanged(const iSimpleMapListPtr& value);

protected:
    void initValue() override;

private:
    iSimpleMapListPtr m_value;
};

class AMBREL_EXPORT iPropertyEditorItemStringList : public QComboBox, public iPropertyEditorItem {
    Q_OBJECT
    KESTRUM_DECLARE(iPropertyEditorItemStringList, iPropertyEditorItem, 1)

public:
    iPropertyEditorItemStringList();
    ~iPropertyEditorItemStringList() override;

    const char* getHandledType() const override;
    bool compareProperty(Kestrum* object, unsigned index) override;
    void initWidget() override;
    // A new row model (a child of the combo box, so the one it replaces is freed) with one row
    // per text; the current index current.
    void updateFromProperty() override;

    iStringList getValue() const;
    void setAll(iStringList value);
    void notifySingleChanged();

public Q_SLOTS:
    void activated(int row);

protected:
    void initValue() override;

private:
    iStringList m_value;
};

class AMBREL_EXPORT iPropertyEditorItemptrStringList : public QComboBox, public iPropertyEditorItem {
    Q_OBJECT
    KESTRUM_DECLARE(iPropertyEditorItemptrStringList, iPropertyEditorItem, 1)

public:
    iPropertyEditorItemptrStringList();
    ~iPropertyEditorItemptrStringList() override;

    const char* getHandledType() const override;
    bool compareProperty(Kestrum* object, unsigned index) override;
    // Builds the rows from the list the last target points to (none without list), with a
    // case-insensitive completer over them.
    void initWidget() override;
    // Only the current row follows the value; the rows stay.
    void updateFromProperty() override;

    iptrStringList getValue() const;
    void setAll(iptrStringList value);
    void notifySingleChanged();

public Q_SLOTS:
    void activated(int row);

protected:
    void initValue() override;
    // The rows from the pointed-to list, installed in the combo box.
    void buildRows();

    iptrStringList m_value;
};

class AMBREL_EXPORT iPropertyEditorItemReadOnlyPtrStringList : public iPropertyEditorItemptrStringList {
    Q_OBJECT
    KESTRUM_DECLARE(iPropertyEditorItemReadOnlyPtrStringList, iPropertyEditorItem, 1)

public:
    iPropertyEditorItemReadOnlyPtrStringList();
    ~iPropertyEditorItemReadOnlyPtrStringList() override;

    const char* getHandledType() const override;
    // The rows from the pointed-to list, without completer (the box is not editable).
    void initWidget() override;
};
