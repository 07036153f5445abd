#pragma once
// The product's about box: a frameless dialog showing the product picture with the credits
// scrolling slowly over it.
//
// iAboutLabel draws the picture and, over it, the credits document clipped to the rectangle
// (65, 290, 300, 80), its top-left corner at (65, 300 - offset). Each tick of its scroll timer
// (40 ms) raises the offset by one pixel; once the document has risen by its whole height the
// offset goes back to 0, the timer stops and scrollStopped() is emitted.
//
// ondrelAboutBox holds the label; showing it starts its start timer (2000 ms), whose timeout
// starts the scrolling from offset 0. A mouse press anywhere in the dialog closes it. After one
// pass the credits stay at their start position (slotScrollStopped, which would start them again,
// is not connected here).
//
// The credits are one HTML text passed once through iTranslate, its "%1" replaced by the facade's
// "<name> - <version>". GUI thread only.

#include "brenmoui_export.h"

#include <QDialog>
#include <QLabel>
#include <QTextDocument>
#include <QTimer>

class BRENMOUI_EXPORT iAboutLabel : public QLabel {
    Q_OBJECT

public:
    static constexpr int ScrollInterval = 40;
    // The rectangle the credits are drawn in, and where their top stands at offset 0.
    static const QRect CreditsClip;
    static constexpr int CreditsTop = 300;

    explicit iAboutLabel(QWidget* parent = nullptr);
    ~iAboutLabel() override;

    QTextDocument* document() { return &m_document; }
    QTimer* scrollTimer() { return &m_scrollTimer; }
    int scrollOffset() const { return m_offset; }
    void setScrollOffset(int offset) { m_offset = offset; }

    // The credits HTML of the product, "%1" replaced by the facade's version string.
    static QString creditsHtml();

public Q_SLOTS:
    // One pixel up; at the end of the document back to 0, the timer stopped and scrollStopped().
    void scrollTimerShot();

Q_SIGNALS:
    void scrollStopped();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTextDocument m_document;
    int m_offset = 0;
    QTimer m_scrollTimer;
};

class BRENMOUI_EXPORT ondrelAboutBox : public QDialog {
    Q_OBJECT

public:
    static constexpr int StartDelay = 2000;

    // The product window passes itself and Qt::SplashScreen; the dialog is always frameless.
    ondrelAboutBox(QWidget* parent, Qt::WindowFlags flags);
    ~ondrelAboutBox() override;

    iAboutLabel* label() const { return m_label; }
    QTimer* startTimer() const { return m_startTimer; }

public Q_SLOTS:
    // Offset 0, the label's scroll timer started, the start timer stopped.
    void startScroll();
    // Starts the start timer again.
    void slotScrollStopped();

protected:
    // A mouse press closes the dialog (handled); a show starts the start timer, then the show
    // goes on as usual.
    bool event(QEvent* event) override;

private:
    iAboutLabel* m_label = nullptr;
    QTimer* m_startTimer = nullptr;
};
