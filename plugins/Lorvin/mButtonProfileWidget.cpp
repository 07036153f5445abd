/*
 * Puts the editing of a point list behind one button. Values go from the owner through setValue()
 * into the stored profile and the table; edits go back only as a signal, and it is for the owner
 * to call setValue() if they are to be kept.
 */
#include "plugins/Lorvin/mButtonProfileWidget.h"

#include "plugins/Lorvin/mProfiloWidget.h"

#include "framework/gui/shell/iPopupWidget.h"
#include "translation/Lingwe.h"
#include "translation/LingweText.h"

#include <QCursor>
#include <QPushButton>
#include <QVBoxLayout>

mButtonProfileWidget::mButtonProfileWidget() {
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    setLayout(layout);
    m_button = new QPushButton(lingwe::tr8("Modifica"), this);
    layout->addWidget(m_button);

    m_popup = new iPopupWidget(this);
    m_editor = new mProfiloWidget;
    m_popup->setWidget(m_editor);

    connect(m_button, &QPushButton::clicked, this, &mButtonProfileWidget::butClicked);
    connect(m_editor, &mProfiloWidget::valueChanged, this, &mButtonProfileWidget::changedData);
}

mButtonProfileWidget::~mButtonProfileWidget() = default;

void mButtonProfileWidget::setValue(mPointsArray& profile) {
    m_profile = profile;
    m_editor->setValue(m_profile);
}

void mButtonProfileWidget::butClicked() {
    if (!m_popup)
        return;
    // Loaded again on each click, so edits that the owner did not hand back through setValue() do
    // not reappear in the table.
    m_editor->setValue(m_profile);
    m_popup->exec(QCursor::pos());
}

void mButtonProfileWidget::changedData(mPointsArray& profile) {
    Q_EMIT profileChanged(profile);
}
