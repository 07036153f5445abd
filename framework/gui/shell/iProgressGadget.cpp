/*
 * Displays the progress of a long operation and lets the user cancel it, while an event filter on
 * the application holds back other input. The reporting code calls begin, then setValue for its
 * steps, then end. m_progressing gates setValue, end and the filter, and two flags record which
 * override cursors this gadget has pushed. When cancelling is allowed, refreshAll handles pending
 * events inside setValue, so cancel can run, and the state can change, in the middle of a report.
 */
#include "framework/gui/shell/iProgressGadget.h"

#include "translation/Lingwe.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include "translation/LingweText.h"

namespace {
using lingwe::tr8;

// The refresh counter shared by every gadget of the process.
int& refreshCounter() {
    static int counter = 0;
    return counter;
}

// The input events dropped from the queue of other objects while a progress runs.
constexpr QEvent::Type droppedInput[] = {QEvent::KeyPress,           QEvent::KeyRelease,
                                         QEvent::MouseButtonPress,   QEvent::MouseButtonRelease,
                                         QEvent::MouseButtonDblClick, QEvent::InputMethod};
} // namespace

iProgressGadget::iProgressGadget(QWidget* parent, iMainUI* owner, Qt::WindowFlags flags, bool compact)
    : QWidget(parent, flags), m_owner(owner) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    m_label = new QLabel(this);
    // setInfoText wraps its text in a font tag, which the label has to read as markup.
    m_label->setTextFormat(Qt::RichText);
    m_label->setMinimumWidth(100);
    m_bar = new QProgressBar(this);
    m_button = new QPushButton(tr8("Annulla"), this);
    // Hover events reach the button only with this attribute (for the busy cursor).
    m_button->setAttribute(Qt::WA_Hover);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addWidget(m_button);
    if (compact) {
        const QFontMetrics metrics(font());
        // The string has 21 letters, so three times its width holds 63 capitals; this replaces the
        // minimum of 100 pixels set above.
        m_label->setMinimumWidth(3 * metrics.horizontalAdvance("ABCDEFGHILMNOPQRSTUVZ"));
        m_bar->setMaximumHeight(metrics.height() + 6);
        m_button->setMaximumHeight(metrics.height() + 6);
    }
    connect(m_button, &QPushButton::released, this, &iProgressGadget::cancel);
    qApp->installEventFilter(this);
}

iProgressGadget::~iProgressGadget() {
    qApp->removeEventFilter(this);
    // A gadget destroyed during a progress would otherwise leave its cursors on the application's
    // stack.
    restoreCursors();
}

void iProgressGadget::setRange(int min, int max) {
    m_bar->reset();
    m_bar->setRange(min, max);
}

void iProgressGadget::setInfoText(const QString& text) {
    m_infoText = "<font color = \"#F49C1C\">" + text + ": " + "</font>";
}

void iProgressGadget::begin() {
    m_bar->reset();
    m_label->clear();
    m_canceled = false;
    m_progressing = true;
    m_value = 0;
    m_button->setText(tr8("Annulla"));
    m_button->setEnabled(true);
    // One wait cursor per progress: a second begin() must not leave one behind.
    if (!m_waitCursor) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_waitCursor = true;
    }
    // Emitted last, so that a slot finds progressing() true and canceled() false.
    Q_EMIT beginProgress();
}

void iProgressGadget::setValue(int value) {
    if (!m_progressing)
        return;
    m_value = value;
    refreshAll();
}

void iProgressGadget::end() {
    if (!m_progressing)
        return;
    // Cleared before the signal, so a slot of endProgress() that calls end() again returns at
    // once.
    m_progressing = false;
    restoreCursors();
    Q_EMIT endProgress();
    m_button->setText(tr8("Annulla"));
    m_button->setEnabled(true);
}

void iProgressGadget::cancel() {
    m_canceled = true;
    m_button->setEnabled(false);
    m_button->setText(tr8("Annullato..."));
    if (!m_allowCancel)
        return;
    // The button is also enabled outside a progress. A cancel then emits sigCanceled() without
    // endProgress().
    const bool wasRunning = m_progressing;
    // From here on the operation's further setValue() and end() calls are ignored, so the button
    // stays disabled with its cancelled text until the next begin().
    m_progressing = false;
    restoreCursors();
    if (wasRunning)
        Q_EMIT endProgress();
    Q_EMIT sigCanceled();
}

void iProgressGadget::refreshAll() {
    // Copied first because the events processed below may report again and change m_value. With an
    // interval of 3 and the counter at 0, the reports 1 and 2 only count, and report 3 repaints
    // and sets the counter back to 0. A report of 0 repaints and restarts the count.
    const int value = m_value;
    if (m_allowCancel)
        QCoreApplication::processEvents();
    int& counter = refreshCounter();
    ++counter;
    if (m_value == 0)
        counter = 0;
    if (counter < m_refreshInterval && value >= 1)
        return;
    m_label->setText(m_infoText);
    m_bar->setValue(m_value);
    if (value >= 1 && counter >= m_refreshInterval)
        counter = 0;
}

void iProgressGadget::restoreCursors() {
    // Override cursors form a stack, and the busy one was pushed over the wait cursor. After a
    // click on the button the pointer is still over it, and with m_progressing false the filter no
    // longer handles HoverLeave, so the busy cursor has to be popped here.
    if (m_busyCursor) {
        QApplication::restoreOverrideCursor();
        m_busyCursor = false;
    }
    if (m_waitCursor) {
        QApplication::restoreOverrideCursor();
        m_waitCursor = false;
    }
}

bool iProgressGadget::eventFilter(QObject* watched, QEvent* event) {
    if (!m_progressing)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            cancel();
        return true;
    case QEvent::ShortcutOverride:
        // Taken as well, so that no shortcut of the application runs in the middle of the
        // operation; the key press that follows is then consumed above.
        return true;
    case QEvent::HoverEnter:
        if (watched == m_button && !m_busyCursor) {
            QApplication::setOverrideCursor(Qt::BusyCursor);
            m_busyCursor = true;
        }
        break;
    case QEvent::HoverLeave:
        if (watched == m_button && m_busyCursor) {
            QApplication::restoreOverrideCursor();
            m_busyCursor = false;
        }
        break;
    default:
        break;
    }
    // An event of another kind reaching some other object is the occasion to drop the input queued
    // for that object. The gadget and its three child widgets are spared, so input queued for the
    // button is kept.
    if (watched != this && watched != m_label && watched != m_bar && watched != m_button)
        for (QEvent::Type type : droppedInput)
            QCoreApplication::removePostedEvents(watched, type);
    return false;
}
