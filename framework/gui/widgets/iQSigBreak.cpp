/*
 * Saves the state blockSignals returns and hands it back at destruction.
 */
#include "framework/gui/widgets/iQSigBreak.h"

iQSigBreak::iQSigBreak(QWidget* w) : m_widget(w) {
    if (w)
        m_previous = w->blockSignals(true);
}

iQSigBreak::~iQSigBreak() {
    if (m_widget)
        m_widget->blockSignals(m_previous);
}
