#pragma once
// The panels of a UI mode: a Qt dock with a compact title bar of its own (an auto-hide pin, a
// float button and a close button, each shown only where the dock allows it).
//
// A dock may be handed to a sliding dock gadget (iSlidingDockGadget), which makes it pinnable and
// pinned and turns self-hide off: its close button then only asks the gadget (hideClicked), which
// slides it away.
//
// Registered as "iDockWidget" (parent "Kestrum", version 1); the registry makes it with Qt's own
// title bar and no parent.

#include "ambrel_export.h"
#include "platform/kestrum/Kestrum.h"

#include <QDockWidget>
#include <QIcon>
#include <QString>

class QToolButton;
class iDockWidget;

// The title bar of an iDockWidget: the dock's title and, at the right, the pin, float and close
// buttons (at most 16 by 16 pixels each).
class AMBREL_EXPORT iDockWidgetTitleBar : public QWidget {
    Q_OBJECT

public:
    // `dock` is the iDockWidget whose title bar this is (it becomes the parent).
    explicit iDockWidgetTitleBar(QWidget* dock);

    // Pin visible when the dock is pinnable and checked when it is pinned; float and close
    // visible when the dock's features allow floating and closing.
    void updateButtons();

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

    QToolButton* pinButton() const { return m_pin; }
    QToolButton* floatButton() const { return m_float; }
    QToolButton* closeButton() const { return m_close; }

protected:
    // Left to the dock, so that dragging and floating by the title bar keep working.
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    iDockWidget* dock() const;

    QToolButton* m_pin = nullptr;
    QToolButton* m_float = nullptr;
    QToolButton* m_close = nullptr;
};

class AMBREL_EXPORT iDockWidget : public QDockWidget, public Kestrum {
    Q_OBJECT
    KESTRUM_DECLARE(iDockWidget, Kestrum, 1)

public:
    // Object name and window title `title`; content `widget` (may be null); the compact title
    // bar. Emits pinnedStateChanged(this) once built.
    iDockWidget(const QString& title, QWidget* widget, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    // A dock with Qt's own title bar.
    explicit iDockWidget(QWidget* parent = nullptr);

    bool isTitleBarVisible() const { return m_titleBarVisible; }
    // Shows or hides the compact title bar (when the dock has one).
    void showTitleBar(bool visible);

    bool pinnable() const { return m_pinnable; }
    bool isPinned() const { return m_pinned; }
    // Whether the close button hides the dock itself (true) or only emits hideClicked.
    bool allowSelfHide() const { return m_allowSelfHide; }
    void setAllowSelfHide(bool allow) { m_allowSelfHide = allow; }
    QIcon icon() const { return m_icon; }
    void setIcon(const QIcon& icon) { m_icon = icon; }

    // The compact title bar, or null for a dock with Qt's own.
    iDockWidgetTitleBar* customTitleBar() const;

public Q_SLOTS:
    // Stores the flag only (the buttons follow at the next update).
    void setPinnable(bool pinnable) { m_pinnable = pinnable; }
    // Stores the flag, updates the buttons and emits pinnedStateChanged(this).
    void setPinned(bool pinned);
    // The close button: hides the dock when self-hide is allowed, otherwise emits hideClicked.
    void closeDock();

Q_SIGNALS:
    void pinnedStateChanged(iDockWidget* dock);
    void hideClicked(iDockWidget* dock);

private:
    void updateTitleButtons();

    bool m_titleBarVisible = true;
    bool m_pinnable = false;
    bool m_pinned = false;
    bool m_allowSelfHide = true;
    QIcon m_icon;
};
