#pragma once
// The compact groups of toggle buttons in the status bar. QStatusIndicator is a framed row with
// an optional title ("<title>: "); QStatusIndicatorItem is a tool button bound to one action
// (its default action: text, icon, tool tips, checkable and checked state follow the action),
// as high as the font plus 2 pixels and, when asked, as wide.
//
// Neither takes a parent: adding them to a layout or to the status bar parents them. They are
// plain Qt widgets, not registered with the class registry.

#include "sarnet_export.h"

#include <QFrame>
#include <QToolButton>

class QAction;
class QHBoxLayout;
class QLabel;

class SARNET_EXPORT QStatusIndicatorItem : public QToolButton {
    Q_OBJECT

public:
    // What the font height grows by to give the button's size.
    static constexpr int Extra = 2;

    // The action becomes the default action (not owned); with size = font height + 2, the
    // maximum height and the icon size are size (by size), and so is the maximum width when
    // fixedWidth is true. shortText marks a button meant for a one-letter text: the button shows
    // the action's own text either way.
    QStatusIndicatorItem(QAction* action, bool shortText, bool fixedWidth);

    QAction* action() const { return m_action; }
    bool shortText() const { return m_shortText; }
    // The font height plus 2.
    int itemSize() const;

public Q_SLOTS:
    // Sets the button's checked state with its signals blocked: no toggled or clicked, and the
    // action is not triggered.
    void setCheckedAsync(bool checked);

private:
    QAction* m_action;
    bool m_shortText;
};

class SARNET_EXPORT QStatusIndicator : public QFrame {
    Q_OBJECT

public:
    // The title label shows "<title>: "; it is hidden for an empty title. Horizontal row, margin
    // 1, spacing 0; size policy Minimum both ways.
    explicit QStatusIndicator(const QString& title);

    // Appends a QStatusIndicatorItem for the action; the item.
    QStatusIndicatorItem* addAction(QAction* action, bool shortText, bool fixedWidth);
    // Appends the widget, its maximum height (and with fixedWidth its maximum width) limited to
    // the font height plus 2.
    void addWidget(QWidget* widget, bool fixedWidth);

    QLabel* titleLabel() const { return m_title; }
    QHBoxLayout* rowLayout() const { return m_layout; }

private:
    QHBoxLayout* m_layout;
    QLabel* m_title;
};
