#pragma once
// An HSV colour chooser: a hue ring around a square whose horizontal axis is the saturation and
// whose vertical axis is the value. The colour, alpha included, is held exactly as it was set, so
// setColor followed by color() gives back the same red, green, blue and alpha. colorChanged is
// emitted whenever the colour changes, by setColor or by the mouse; setting the colour it already
// holds emits nothing (the RGBA picker feeds the signal back into setColor).

#include "colortriangle_export.h"

#include <QColor>
#include <QWidget>

class COLORTRIANGLE_EXPORT QtColorTriangle : public QWidget {
    Q_OBJECT

public:
    explicit QtColorTriangle(QWidget* parent = nullptr);
    ~QtColorTriangle() override;

    QColor color() const { return m_color; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public Q_SLOTS:
    void setColor(const QColor& color);

Q_SIGNALS:
    void colorChanged(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Drag { None, Hue, SatVal };

    // The geometry of the ring and of the square inside it, from the widget's size.
    QRectF ringRect() const;
    double ringWidth() const;
    QRectF squareRect() const;
    // Picks a hue from the angle of p around the centre, or saturation and value from p in the
    // square, and sets the resulting colour with the current alpha.
    void pickHue(const QPointF& p);
    void pickSatVal(const QPointF& p);
    void setHsv(int hue, int saturation, int value);

    QColor m_color{Qt::white};
    // The hue shown, kept apart from the colour because greys have none.
    int m_hue = 0;
    Drag m_drag = Drag::None;
};
