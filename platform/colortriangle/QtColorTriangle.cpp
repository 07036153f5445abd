/*
 * Paints a hue ring with a saturation and value square in it, and turns mouse positions into
 * colours. ringRect() derives the geometry from the widget's size and the other shapes follow from
 * it, so painting and hit testing agree. A press chooses the part being dragged; it and the
 * following moves go through pickHue() or pickSatVal() to setHsv(). That method and setColor() are
 * where the colour changes, and both emit the signal last, after the new state is stored.
 */
#include "platform/colortriangle/QtColorTriangle.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
using std::numbers::pi;
}

QtColorTriangle::QtColorTriangle(QWidget* parent) : QWidget(parent) {
    setMinimumSize(minimumSizeHint());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QtColorTriangle::~QtColorTriangle() = default;

QSize QtColorTriangle::sizeHint() const {
    return {120, 120};
}

QSize QtColorTriangle::minimumSizeHint() const {
    return {80, 80};
}

void QtColorTriangle::setColor(const QColor& color) {
    // Compared with alpha, so that a change of alpha alone is reported as well.
    const QColor rgb = color.toRgb();
    if (rgb == m_color)
        return;
    m_color = rgb;
    // A grey reports hue -1 and leaves m_hue alone: after blue (240), setting a grey keeps the
    // square blue.
    if (rgb.hsvHue() >= 0)
        m_hue = rgb.hsvHue();
    update();
    Q_EMIT colorChanged(m_color);
}

// The hue is taken from the argument and not from the resulting colour, which has none when it is
// a grey. The conversion to RGB matters for the comparison, since QColor also compares the colour
// model.
void QtColorTriangle::setHsv(int hue, int saturation, int value) {
    m_hue = hue;
    QColor c = QColor::fromHsv(hue, saturation, value, m_color.alpha()).toRgb();
    if (c == m_color) {
        update(); // the hue marker may have moved over a grey
        return;
    }
    m_color = c;
    update();
    Q_EMIT colorChanged(m_color);
}

QRectF QtColorTriangle::ringRect() const {
    // Leaves one pixel free on each side: a 200 by 100 widget gets a side of 98, placed at (51,
    // 1).
    const double side = std::min(width(), height()) - 2.0;
    return {(width() - side) / 2.0, (height() - side) / 2.0, side, side};
}

double QtColorTriangle::ringWidth() const {
    // Twelve percent of the ring, but at least 6: a side of 158 gives 18.96.
    return std::max(6.0, ringRect().width() * 0.12);
}

QRectF QtColorTriangle::squareRect() const {
    const QRectF ring = ringRect();
    // The largest square inside the inner circle, less a small gap.
    const double inner = ring.width() / 2.0 - ringWidth() - 2.0;
    // Half the side of a square whose corners touch the circle: for a side of 158 inner is 58.04
    // and half about 41. The lower limit keeps the square from vanishing in a tiny widget, as
    // pickSatVal() divides by its size.
    const double half = std::max(1.0, inner / std::sqrt(2.0));
    const QPointF c = ring.center();
    return {c.x() - half, c.y() - half, 2 * half, 2 * half};
}

void QtColorTriangle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF ring = ringRect();
    const double w = ringWidth();
    const QPointF centre = ring.center();

    // Hue ring: hue 0 at three o'clock, growing counter-clockwise as the conical gradient does.
    QConicalGradient hues(centre, 0);
    // The seventh stop wraps from 360 to hue 0, so the ring closes in red.
    for (int i = 0; i <= 6; ++i)
        hues.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 255, 255));
    // Two ellipses in one path, filled by the default odd-even rule, leave the inner circle empty.
    QPainterPath ringPath;
    ringPath.addEllipse(ring);
    ringPath.addEllipse(ring.adjusted(w, w, -w, -w));
    p.fillPath(ringPath, hues);

    // Saturation to the right, value upwards.
    const QRectF sq = squareRect();
    QLinearGradient sat(sq.topLeft(), sq.topRight());
    sat.setColorAt(0, Qt::white);
    // Uses m_hue, so the square stays coloured while the chosen colour is a grey.
    sat.setColorAt(1, QColor::fromHsv(m_hue, 255, 255));
    p.fillRect(sq, sat);
    // Black of growing opacity over the first gradient scales it by the value. With red in the
    // middle, (255, 128, 128) becomes about (128, 64, 64), which is HSV at half saturation and
    // half value.
    QLinearGradient val(sq.topLeft(), sq.bottomLeft());
    val.setColorAt(0, QColor(0, 0, 0, 0));
    val.setColorAt(1, QColor(0, 0, 0, 255));
    p.fillRect(sq, val);

    // Markers: a line across the ring at the hue, a circle at saturation and value.
    const double a = m_hue * pi / 180.0;
    const double r0 = ring.width() / 2.0 - w, r1 = ring.width() / 2.0;
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(centre.x() + r0 * std::cos(a), centre.y() - r0 * std::sin(a)),
               QPointF(centre.x() + r1 * std::cos(a), centre.y() - r1 * std::sin(a)));
    const QColor hsv = m_color.toHsv();
    const QPointF mark(sq.left() + sq.width() * hsv.hsvSaturation() / 255.0,
                       sq.bottom() - sq.height() * hsv.value() / 255.0);
    p.setPen(QPen(hsv.value() > 128 ? Qt::black : Qt::white, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(mark, 4, 4);
}

void QtColorTriangle::pickHue(const QPointF& pos) {
    const QPointF d = pos - ringRect().center();
    // The y difference is negated because the screen's y grows downwards. A point straight below
    // the centre gives -90, which becomes 270.
    double deg = std::atan2(-d.y(), d.x()) * 180.0 / pi;
    if (deg < 0)
        deg += 360.0;
    const QColor hsv = m_color.toHsv();
    // The remainder is needed after rounding: 359.6 rounds to 360 and must become 0.
    setHsv(static_cast<int>(std::lround(deg)) % 360, hsv.hsvSaturation(), hsv.value());
}

void QtColorTriangle::pickSatVal(const QPointF& pos) {
    const QRectF sq = squareRect();
    // Clamped so that a drag leaving the square goes on along its edge.
    const double s = std::clamp((pos.x() - sq.left()) / sq.width(), 0.0, 1.0);
    const double v = std::clamp((sq.bottom() - pos.y()) / sq.height(), 0.0, 1.0);
    setHsv(m_hue, static_cast<int>(std::lround(s * 255)), static_cast<int>(std::lround(v * 255)));
}

void QtColorTriangle::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF pos = event->localPos();
    const QRectF ring = ringRect();
    const QPointF d = pos - ring.center();
    const double dist = std::hypot(d.x(), d.y());
    // A press in the gap or outside the ring sets no drag, so the moves after it pick nothing.
    if (squareRect().contains(pos)) {
        m_drag = Drag::SatVal;
        pickSatVal(pos);
    } else if (dist <= ring.width() / 2.0 && dist >= ring.width() / 2.0 - ringWidth()) {
        m_drag = Drag::Hue;
        pickHue(pos);
    }
}

void QtColorTriangle::mouseMoveEvent(QMouseEvent* event) {
    // Follows the part chosen at the press, not the one under the pointer, so a hue drag may cross
    // the square.
    if (m_drag == Drag::Hue)
        pickHue(event->localPos());
    else if (m_drag == Drag::SatVal)
        pickSatVal(event->localPos());
}

void QtColorTriangle::mouseReleaseEvent(QMouseEvent*) {
    m_drag = Drag::None;
}
