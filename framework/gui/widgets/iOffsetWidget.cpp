/*
 * Paints a section pictogram, marks one of its reference points and lets a left click pick
 * another. A section arrives whole through setSection, built by getForRect or supplied by the
 * caller, and its points share the pixmap's coordinates, so painting and hit testing need no
 * conversion. The chosen index is kept apart from the section: it survives a change of section and
 * is clamped only when painting.
 */
#include "framework/gui/widgets/iOffsetWidget.h"

#include <QColor>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRect>

#include <algorithm>

iOffsetWidget::iOffsetWidget(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
}

iOffsetWidget::~iOffsetWidget() = default;

void iOffsetWidget::setSection(const iOffsetSection& section) {
    m_section = section;
    // The size hints depend on the pixmap, so layouts must ask for them again.
    updateGeometry();
    update();
}

void iOffsetWidget::setCurrentOffset(int index) {
    m_currentOffset = index;
    update();
    // Emitted last, when getCurrentOffset already gives the new index. An equal index emits too,
    // so a slot that calls this method back needs its own stop.
    Q_EMIT currentOffsetChanged(index);
}

QSize iOffsetWidget::sizeHint() const {
    if (!m_section.valid)
        return QSize(52, 52);
    return QSize(std::max(m_section.image.width(), 52), std::max(m_section.image.height(), 52));
}

QSize iOffsetWidget::minimumSizeHint() const {
    return sizeHint();
}

iOffsetSection iOffsetWidget::getForRect(int width, int height, const QColor& color) {
    // Integer geometry: the rectangle is half the shorter side high and 4 pixels shorter than
    // the longer side, centred on the pictogram.
    const int s = std::min(width, height) / 2;
    // For 52 by 52, s is 26 and L is 48; the shift is (2, 13), and the three points land on (2,
    // 26), (26, 26) and (50, 26).
    const int L = std::max(width, height) - 4;
    QPolygon outline;
    outline << QPoint(0, 0) << QPoint(0, s) << QPoint(L, s) << QPoint(L, 0);
    QPolygon offsets;
    offsets << QPoint(0, s / 2) << QPoint(L / 2, s / 2) << QPoint(L, s / 2);
    const QPoint shift((width - L) / 2, (height - s) / 2);
    outline.translate(shift);
    offsets.translate(shift);

    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(QBrush(color, Qt::SolidPattern));
        painter.drawPolygon(outline);
        painter.setPen(QPen(Qt::black, 3));
        painter.drawPoints(offsets);
    }
    // The transparency mask: white where the outline and the points are.
    QImage mask(width, height, QImage::Format_RGB32);
    mask.fill(Qt::black);
    {
        QPainter painter(&mask);
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
        painter.drawPolygon(outline);
        painter.setPen(QPen(Qt::white, 3));
        painter.drawPoints(offsets);
    }
    // The copy gets an alpha channel, which RGB32 lacks. Each pixel then keeps its colour and
    // takes the mask's grey as alpha: white gives 255, opaque, and black 0, transparent.
    QImage picture = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const QRgb* alpha = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), qGray(alpha[x]));
    }

    iOffsetSection section;
    section.valid = true;
    section.image = QPixmap::fromImage(picture);
    section.name = QStringLiteral("Rettangolo");
    section.offsets = offsets;
    return section;
}

void iOffsetWidget::paintEvent(QPaintEvent*) {
    if (!m_section.valid)
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_section.image);
    const int count = m_section.offsets.size();
    if (m_currentOffset < 0 || count == 0)
        return;
    // With three points, the initial index 5 becomes 2, the last one.
    const int index = std::min(m_currentOffset, count - 1);
    painter.setPen(QPen(QColor(255, 255, 0, 255), 5));
    painter.drawPoint(m_section.offsets.at(index));
}

void iOffsetWidget::mousePressEvent(QMouseEvent* event) {
    if (!m_section.valid || event->button() != Qt::LeftButton)
        return;
    // From the last point to the first, so that of two overlapping squares the later one wins.
    for (int i = m_section.offsets.size() - 1; i >= 0; --i) {
        const QPoint p = m_section.offsets.at(i);
        // Both corners belong to a QRect built this way, so the square is 17 pixels wide: for a
        // point at (26, 26) it covers 18 to 34 each way.
        const QRect square(QPoint(p.x() - 8, p.y() - 8), QPoint(p.x() + 8, p.y() + 8));
        if (square.contains(event->pos())) {
            setCurrentOffset(i);
            return;
        }
    }
}
