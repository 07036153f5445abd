#pragma once
// A line edit that reports an edit once, when it is finished: textChanged() (no argument) is
// emitted on return or focus loss only when the user typed since the last report. Text set by
// code never leads to it.

#include "ambrel_export.h"

#include <QLineEdit>

class AMBREL_EXPORT iPropertyEditorLineEdit : public QLineEdit {
    Q_OBJECT

public:
    iPropertyEditorLineEdit();
    ~iPropertyEditorLineEdit() override;

public Q_SLOTS:
    // Connected to the line edit's own signals of the same names.
    void textEdited(const QString& text);
    void editingFinished();

Q_SIGNALS:
    // Not QLineEdit::textChanged(const QString&): this one carries no text.
    void textChanged();

protected:
    // Set by the user's typing, cleared when the edit is reported; subclasses that report
    // edits of their own read and clear it too.
    bool m_edited = false;
};
