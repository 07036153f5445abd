#pragma once
// A scroll container for one content widget that the user scrolls by dragging the content with
// the left button (a closed hand while dragging), with thin scroll bars. A release, or the
// pointer leaving the content, ends the drag.

#include "ambrel_export.h"

#include <QPoint>
#include <QScrollBar>
#include <QWidget>

class QScrollArea;

// A scroll bar that asks for 10 pixels across its direction (10 by 1 when vertical, 1 by 10 when
// horizontal), so that the bars stay thin.
class AMBREL_EXPORT iScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit iScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);
    QSize sizeHint() const override;
};

class AMBREL_EXPORT iScrollWidget : public QWidget {
    Q_OBJECT

public:
    explicit iScrollWidget(QWidget* parent = nullptr);

    // w becomes the content (with mouse tracking, shown); the scroll widget follows its mouse
    // events.
    void setWidget(QWidget* w);
    QWidget* widget() const;
    void setWidgetResizable(bool resizable);
    void setHorizontalScrollBarPolicy(Qt::ScrollBarPolicy policy);
    void setVerticalScrollBarPolicy(Qt::ScrollBarPolicy policy);
    QScrollBar* horizontalScrollBar() const;
    QScrollBar* verticalScrollBar() const;

    // Whether dragging moves the content along x / along y (both true at construction).
    void setAllowHorizontalDragging(bool allow) { m_horizontalDragging = allow; }
    void setAllowVerticalDragging(bool allow) { m_verticalDragging = allow; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stopDragging();

    QPoint m_lastPosition;
    bool m_dragging = false;
    bool m_horizontalDragging = true;
    bool m_verticalDragging = true;
    QScrollArea* m_area = nullptr;
};
