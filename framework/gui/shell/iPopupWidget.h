#pragma once
// A frameless tool window that opens at a screen point and holds one content widget under a
// title row (title and a small close button) and above a "Chiudi" button. A click outside it
// (while it is closeable; a click in another popup on screen, opened over it, is not outside)
// or Escape closes it and emits closed(); it moves itself back inside the screen whenever it is
// shown, its top-left corner on the screen even when it is larger than the screen. Pickers and result lists open in it.
// Once on screen its position is the one it stands at, also where the window manager frames it
// without a border (the position is asked for again at its first exposure).
//
// It watches every event of the application while it lives (it is an event filter of the
// application object), so it consumes none of them.

#include "ambrel_export.h"

#include <QFrame>
#include <QPoint>
#include <QString>

class QGroupBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

class AMBREL_EXPORT iPopupWidget : public QFrame {
    Q_OBJECT

public:
    explicit iPopupWidget(QWidget* parent = nullptr);
    ~iPopupWidget() override;

    // Deletes the content widget set before, if any, and puts w between the title row and the
    // "Chiudi" button. Setting the widget that is already the content changes nothing.
    void setWidget(QWidget* w);

    // Moves the popup to pos (global coordinates), shows it and keeps it on screen. Returns at
    // once: the popup is not modal; callers act on closed().
    void exec(const QPoint& pos);

    void setTitle(const QString& title);
    QString getTitle() const;
    // Shows or hides the group of the "Chiudi" button.
    void setCloseButtonVisible(bool visible);
    bool getCloseButtonVisible() const;
    // Whether a click outside closes the popup (true at construction).
    void setCloseable(bool closeable) { m_closeable = closeable; }

public Q_SLOTS:
    // Emits closed() and closes the popup.
    void closeWidget();

Q_SIGNALS:
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Moves the popup so that it ends 2 pixels inside the available width and height of the
    // default screen when it would reach past them.
    void keepOnScreen();

    QVBoxLayout* m_layout = nullptr;
    QLabel* m_title = nullptr;
    QPushButton* m_closeButton = nullptr;
    QGroupBox* m_closeGroup = nullptr;
    bool m_closeable = true;
    // Where the popup was put when it was last shown, and whether its first exposure after
    // that is still to come.
    QPoint m_placed;
    bool m_placing = false;
};
