#pragma once
// The section offset picker: the pictogram of a cross-section with a few marked reference points
// ("offsets"); the user picks one with the mouse, and the picked point is marked in yellow and
// announced with currentOffsetChanged.

#include "ambrel_export.h"

#include <QPixmap>
#include <QPolygon>
#include <QString>
#include <QWidget>

class QColor;

// A section pictogram with its reference points, in pictogram pixel coordinates, in order.
struct AMBREL_EXPORT iOffsetSection {
    bool valid = false; // false for a default-constructed section
    QPixmap image;      // drawn at the widget's top-left corner
    QString name;
    QPolygon offsets;
};

class AMBREL_EXPORT iOffsetWidget : public QWidget {
    Q_OBJECT

public:
    explicit iOffsetWidget(QWidget* parent = nullptr);
    ~iOffsetWidget() override;

    // Copies the section and repaints; the current offset does not change.
    void setSection(const iOffsetSection& section);
    const iOffsetSection& getSection() const { return m_section; }

    int getCurrentOffset() const { return m_currentOffset; }
    // Stores the index, repaints and emits currentOffsetChanged, also for an unchanged index.
    void setCurrentOffset(int index);

    // 52 by 52 without a valid section, else the pictogram's size, each side at least 52.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The standard section: a rectangle named "Rettangolo" with three points on its mid-line
    // (left end, middle, right end), on a width by height pictogram that is transparent outside
    // the outline and the points.
    static iOffsetSection getForRect(int width, int height, const QColor& color);

Q_SIGNALS:
    void currentOffsetChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Index past the end marks the last point.
    int m_currentOffset = 5;
    iOffsetSection m_section;
};
