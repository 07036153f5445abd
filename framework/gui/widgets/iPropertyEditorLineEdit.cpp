#include "framework/gui/widgets/iPropertyEditorLineEdit.h"

iPropertyEditorLineEdit::iPropertyEditorLineEdit() : QLineEdit(nullptr) {
    connect(this, &QLineEdit::textEdited, this, &iPropertyEditorLineEdit::textEdited);
    connect(this, &QLineEdit::editingFinished, this, &iPropertyEditorLineEdit::editingFinished);
}

iPropertyEditorLineEdit::~iPropertyEditorLineEdit() = default;

void iPropertyEditorLineEdit::textEdited(const QString&) {
    m_edited = true;
}

void iPropertyEditorLineEdit::editingFinished() {
    if (!m_edited)
        return;
    // Cleared first: a receiver that moves the focus must not report the same edit again.
    m_edited = false;
    Q_EMIT textChanged();
}
