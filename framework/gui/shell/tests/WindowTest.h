#pragma once
// Helpers of the window tests: answering modal dialogs from a timer, finding widgets by their
// text, and screenshots.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QString>
#include <QPointer>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// The answerers still waiting.
inline std::vector<QPointer<QTimer>>& pendingAnswers() {
    static std::vector<QPointer<QTimer>> timers;
    return timers;
}

// Drops every answerer still waiting, so that none outlives its test.
inline void cancelAnswers() {
    for (const QPointer<QTimer>& timer : pendingAnswers())
        delete timer.data();
    pendingAnswers().clear();
}

// Polls every 10 ms, for at most 60 s of wall-clock time, for a modal dialog that `answer`
// accepts (returns true for), so that a dialog opened by the code under test is answered and
// never left waiting. The limit is in time, not in ticks: on a loaded machine a dialog can take
// seconds to appear while the timer keeps ticking in an outer modal loop.
inline void answerModal(std::function<bool(QWidget*)> answer) {
    auto* timer = new QTimer;
    pendingAnswers().push_back(timer);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, answer, clock] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && answer(modal)) {
            timer->stop();
            timer->deleteLater();
        } else if (clock->elapsed() > 60000) {
            // Nothing answerable came: close what is open so the test fails instead of
            // waiting in a modal loop for ever.
            timer->stop();
            timer->deleteLater();
            if (modal) {
                ADD_FAILURE() << "an unexpected modal window stayed open: "
                              << modal->windowTitle().toStdString();
                modal->close();
            }
        }
    });
    timer->start(10);
}

// The child button of `parent` with this text, or null.
template <class Button = QAbstractButton> Button* buttonWithText(QWidget* parent, const QString& text) {
    for (Button* button : parent->findChildren<Button*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Saves a picture of the widget under <build>/screenshots/.
inline void saveScreenshot(QWidget& widget, const QString& name) {
    const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(widget.grab().save(folder + "/" + name + ".png"));
}
