// Draws the library's image resources at build time: simple 32 x 32 pictures that say what
// each command does.
//
//   ambrel_icons <output folder> <relative path> ...
//
// Each path names a picture by its file name ("images/win/filesave.png" draws "filesave"); the
// folder part only says where it goes. An unknown name is an error, so the list in the build
// and the drawings here cannot drift apart silently.

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

#include <cstdio>
#include <functional>
#include <map>

namespace {

// Paints small icons with QPainter and saves them as PNG files. main() builds the name-to-function
// table with drawings(), then for each path argument finds the entry, runs it on a fresh
// transparent image and saves the result. Entries are built from shared helpers working in fixed
// pixel coordinates, x to the right and y down. Helpers leave the painter's pen and brush as they
// last set them, so a drawing sets its own before its next shape. Later shapes cover earlier ones,
// which makes the order of calls part of each picture.
const QColor accent(0xF4, 0x9C, 0x1C);
const QColor blue(0x2F, 0x6F, 0xB5);
const QColor green(0x3A, 0x9A, 0x3A);
const QColor red(0xD0, 0x30, 0x30);
const QColor yellow(0xF2, 0xC8, 0x1F);
const QColor dark(0x40, 0x40, 0x40);
const QColor grey(0x80, 0x80, 0x80);
const QColor paper(0xFC, 0xFC, 0xFC);

using Draw = std::function<void(QPainter&)>;

// Round caps reach half the pen width past both ends of a line, so strokes come out longer than
// their coordinates; round joins keep sharp corners from growing spikes.
QPen pen(const QColor& colour, qreal width = 1.5) {
    QPen p(colour, width);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

// A sheet of paper with a folded corner.
void page(QPainter& p, const QRectF& r, const QColor& fill = paper) {
    // The fold is 30 % of the width, so a 20 pixel wide sheet loses a 6 pixel corner. The outline
    // runs along the cut, and the grey triangle below fills the inner half of that corner as the
    // turned-down flap.
    const qreal fold = r.width() * 0.3;
    QPolygonF outline;
    outline << r.topLeft() << QPointF(r.right() - fold, r.top()) << QPointF(r.right(), r.top() + fold)
            << r.bottomRight() << r.bottomLeft();
    p.setPen(pen(dark, 1.2));
    p.setBrush(fill);
    p.drawPolygon(outline);
    QPolygonF corner;
    corner << QPointF(r.right() - fold, r.top()) << QPointF(r.right() - fold, r.top() + fold)
           << QPointF(r.right(), r.top() + fold);
    p.setBrush(QColor(0xD8, 0xD8, 0xD8));
    p.drawPolygon(corner);
}

// Spreads the lines evenly by centring each in its own share of the height. With r from y = 12, 14
// high, and 4 lines, the shares are 3.5 high and the lines fall at 13.75, 17.25, 20.75 and 24.25.
// A count of 0 draws nothing and never reaches the division.
void textLines(QPainter& p, const QRectF& r, int count, const QColor& colour = grey) {
    p.setPen(pen(colour, 1.2));
    for (int i = 0; i < count; ++i) {
        const qreal y = r.top() + (i + 0.5) * r.height() / count;
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
}

// The arms reach `half` from the centre, plus half the pen width for the round caps: half 11 and
// width 6 around (16, 16) cover 2 to 30. The parameter list must stay the same as that of
// minusSign() and crossSign(), because badge() takes such a function by pointer.
void plusSign(QPainter& p, QPointF c, qreal half, const QColor& colour, qreal width) {
    p.setPen(pen(colour, width));
    p.drawLine(QPointF(c.x() - half, c.y()), QPointF(c.x() + half, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - half), QPointF(c.x(), c.y() + half));
}

// Only the horizontal arm of plusSign(), with the same reach, so that paired pictures such as
// zoomin and zoomout match.
void minusSign(QPainter& p, QPointF c, qreal half, const QColor& colour, qreal width) {
    p.setPen(pen(colour, width));
    p.drawLine(QPointF(c.x() - half, c.y()), QPointF(c.x() + half, c.y()));
}

// `half` is measured along each axis, so the diagonal arms are about 1.4 times longer than those
// of a plus sign with the same value.
void crossSign(QPainter& p, QPointF c, qreal half, const QColor& colour, qreal width) {
    p.setPen(pen(colour, width));
    p.drawLine(QPointF(c.x() - half, c.y() - half), QPointF(c.x() + half, c.y() + half));
    p.drawLine(QPointF(c.x() - half, c.y() + half), QPointF(c.x() + half, c.y() - half));
}

// Fits the tick to the rectangle: it starts halfway down the left side, turns on the bottom edge
// at 38 % of the width and ends in the top right corner. For QRectF(4, 7, 24, 18) the points are
// (4, 16), (13.12, 25) and (28, 7).
void checkSign(QPainter& p, const QRectF& r, const QColor& colour, qreal width) {
    p.setPen(pen(colour, width));
    p.setBrush(Qt::NoBrush);
    QPolygonF tick;
    tick << QPointF(r.left(), r.center().y()) << QPointF(r.left() + r.width() * 0.38, r.bottom())
         << QPointF(r.right(), r.top());
    p.drawPolyline(tick);
}

// A round badge with a sign inside, in a corner of the picture.
void badge(QPainter& p, QPointF c, qreal radius, const QColor& fill, void (*sign)(QPainter&, QPointF, qreal, const QColor&, qreal)) {
    // The white rim sets the badge off from whatever picture lies under it, so a badge has to be
    // drawn after that picture.
    p.setPen(pen(Qt::white, 1.0));
    p.setBrush(fill);
    p.drawEllipse(c, radius, radius);
    // The sign gets half the radius as its reach, which keeps it inside the disc: a radius of 7.5
    // gives arms of 3.75 plus 1 for the round cap.
    sign(p, c, radius * 0.5, Qt::white, 2.0);
}

// A straight arrow from `from` to `to`.
void arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour, qreal width = 3.0) {
    const QLineF line(from, to);
    // The head grows with the shaft: width 3 gives a head 7.8 long, width 5 one of 13. The
    // distance between the two points should be greater than that, or the shaft would run
    // backwards from `from`.
    const qreal head = width * 2.6;
    const qreal angle = qAtan2(to.y() - from.y(), to.x() - from.x());
    // The shaft stops at the base of the head, not at the tip, so that its thick round end does
    // not blunt the point. From (28, 16) to (3, 16) with width 5 the base is at (16, 16).
    const QPointF back = to - QPointF(qCos(angle), qSin(angle)) * head;
    p.setPen(pen(colour, width));
    p.drawLine(from, back);
    QPolygonF tip;
    // The direction turned by a right angle and scaled to 0.7 of the head length, which gives half
    // the width of the base. A head of 13 is therefore 18.2 wide.
    const QPointF side(-qSin(angle) * head * 0.7, qCos(angle) * head * 0.7);
    tip << to << back + side << back - side;
    p.setPen(pen(colour, 1.0));
    p.setBrush(colour);
    p.drawPolygon(tip);
}

// A curved arrow turning through `span` degrees around the centre (counter-clockwise when
// span > 0, Qt's angle convention), with its head at the end.
void curvedArrow(QPainter& p, const QRectF& r, qreal startDeg, qreal spanDeg, const QColor& colour) {
    p.setPen(pen(colour, 3.0));
    p.setBrush(Qt::NoBrush);
    // drawArc() takes its angles in sixteenths of a degree.
    p.drawArc(r, int(startDeg * 16), int(spanDeg * 16));
    const qreal end = qDegreesToRadians(startDeg + spanDeg);
    const QPointF c = r.center();
    // The end point of the arc. The sine is subtracted because Qt's arc angles run
    // counter-clockwise while y grows downwards. In QRectF(6, 8, 20, 20) with start 0 and span
    // 180, the arc ends on the left at (6, 18).
    const QPointF at(c.x() + r.width() / 2 * qCos(end), c.y() - r.height() / 2 * qSin(end));
    // Tangent direction of travel (screen coordinates, y down).
    const qreal sign = spanDeg > 0 ? 1.0 : -1.0;
    // The sign flips the tangent for clockwise arcs, so the head points the way the arc travels.
    // At the left end of that 180 degree arc it is (0, 1), straight down; a span of -180 from 180
    // ends at the right and points down as well.
    const QPointF tangent(-qSin(end) * sign, -qCos(end) * sign);
    const QPointF normal(-tangent.y(), tangent.x());
    QPolygonF tip;
    // The base of the head is centred on the arc's end and the tip goes 6 pixels beyond it, so the
    // picture needs that much room outside the rectangle's curve.
    tip << at + tangent * 6.0 << at + normal * 5.0 << at - normal * 5.0;
    p.setPen(pen(colour, 1.0));
    p.setBrush(colour);
    p.drawPolygon(tip);
}

void magnifier(QPainter& p, QPointF c, qreal radius) {
    p.setPen(pen(dark, 2.5));
    p.setBrush(QColor(0xCF, 0xE6, 0xF8));
    p.drawEllipse(c, radius, radius);
    // 0.72 is just over the cosine of 45 degrees (0.707), so the handle starts right at the rim of
    // the lens. For radius 9 around (13, 13) it runs from about (19.5, 19.5) to (27.5, 27.5).
    const qreal d = radius * 0.72;
    p.setPen(pen(dark, 4.0));
    p.drawLine(c + QPointF(d, d), c + QPointF(d + 8, d + 8));
}

// The notch in the upper edge, from x = 10 to 22, is where an arrow can point in. Callers draw the
// arrow after the tray, since one aimed beside the notch would otherwise be partly covered.
void tray(QPainter& p) {
    p.setPen(pen(dark, 2.0));
    p.setBrush(QColor(0xE0, 0xE0, 0xE0));
    QPolygonF box;
    box << QPointF(4, 20) << QPointF(4, 28) << QPointF(28, 28) << QPointF(28, 20) << QPointF(22, 20)
        << QPointF(20, 23) << QPointF(12, 23) << QPointF(10, 20);
    p.drawPolygon(box);
}

void tab(QPainter& p) {
    p.setPen(pen(dark, 1.2));
    p.setBrush(QColor(0xE8, 0xE8, 0xE8));
    QPolygonF shape;
    shape << QPointF(2, 26) << QPointF(5, 8) << QPointF(21, 8) << QPointF(24, 26);
    p.drawPolygon(shape);
    p.setPen(pen(grey, 1.0));
    // The base line is wider than the tab on both sides, so the tab seems to stand on the edge of
    // a pane.
    p.drawLine(QPointF(1, 26), QPointF(31, 26));
}

void letter(QPainter& p, const QString& text, bool bold, bool italic, bool underline) {
    QFont font("DejaVu Sans");
    // A size in pixels, not points, keeps the letter the same whatever the screen resolution. Qt
    // substitutes another font when the named one is not installed, so the exact shape depends on
    // the build machine.
    font.setPixelSize(24);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    p.setFont(font);
    p.setPen(dark);
    p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, text);
}

void alignedLines(QPainter& p, Qt::Alignment alignment) {
    p.setPen(pen(dark, 2.0));
    const qreal widths[] = {24, 16, 24, 12, 20};
    for (int i = 0; i < 5; ++i) {
        // Justified text uses the full 24 pixels for each line; the other alignments share the
        // uneven widths so that the ragged side shows.
        const qreal w = alignment == Qt::AlignJustify ? 24 : widths[i];
        // The left margin, which serves left and justified text and any alignment not tested
        // below. A 16 wide line runs from 4 to 20 at the left, from 8 to 24 centred and from 12 to
        // 28 at the right.
        qreal x = 4;
        if (alignment == Qt::AlignHCenter)
            x = 16 - w / 2;
        else if (alignment == Qt::AlignRight)
            x = 28 - w;
        const qreal y = 6 + i * 5;
        p.drawLine(QPointF(x, y), QPointF(x + w, y));
    }
}

void folder(QPainter& p, bool open) {
    p.setPen(pen(QColor(0x9A, 0x6A, 0x10), 1.2));
    p.setBrush(QColor(0xE8, 0xB8, 0x4A));
    QPolygonF back;
    back << QPointF(3, 8) << QPointF(12, 8) << QPointF(14, 11) << QPointF(28, 11) << QPointF(28, 26) << QPointF(3, 26);
    p.drawPolygon(back);
    // The front flap covers most of the back, leaving the back's top edge and index tab visible.
    // When open, its upper edge is moved 4 pixels to the right of its lower one, so it seems to
    // lean forward.
    p.setBrush(accent);
    QPolygonF front;
    if (open)
        front << QPointF(7, 15) << QPointF(31, 15) << QPointF(27, 26) << QPointF(3, 26);
    else
        front << QPointF(3, 14) << QPointF(28, 14) << QPointF(28, 26) << QPointF(3, 26);
    p.drawPolygon(front);
}

void floppy(QPainter& p) {
    p.setPen(pen(QColor(0x1E, 0x3C, 0x66), 1.2));
    p.setBrush(blue);
    QPolygonF body;
    body << QPointF(4, 4) << QPointF(25, 4) << QPointF(28, 7) << QPointF(28, 28) << QPointF(4, 28);
    p.drawPolygon(body);
    p.setBrush(paper);
    p.drawRect(QRectF(8, 4, 15, 9));
    p.setBrush(QColor(0x1E, 0x3C, 0x66));
    p.drawRect(QRectF(18, 5.5, 3, 6));
    p.setBrush(QColor(0xE8, 0xE8, 0xE8));
    p.drawRect(QRectF(8, 17, 16, 11));
}

void printer(QPainter& p) {
    p.setPen(pen(dark, 1.2));
    p.setBrush(paper);
    // The sheet going in is drawn before the body, which covers its lower edge; the sheet coming
    // out is drawn after the body and lies over it.
    p.drawRect(QRectF(9, 3, 14, 10));
    p.setBrush(QColor(0xA0, 0xA0, 0xA0));
    p.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
    p.setBrush(paper);
    p.drawRect(QRectF(8, 19, 16, 10));
    textLines(p, QRectF(11, 21, 10, 6), 2);
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawEllipse(QPointF(25, 15.5), 1.5, 1.5);
}

void scissors(QPainter& p) {
    p.setPen(pen(dark, 2.0));
    // The blades cross, so the one starting at the top left leads to the right handle and the
    // other to the left handle.
    p.drawLine(QPointF(9, 4), QPointF(21, 21));
    p.drawLine(QPointF(23, 4), QPointF(11, 21));
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(red, 2.5));
    p.drawEllipse(QPointF(9, 25), 4, 4);
    p.drawEllipse(QPointF(23, 25), 4, 4);
}

void clipboard(QPainter& p) {
    p.setPen(pen(QColor(0x6A, 0x4A, 0x20), 1.2));
    p.setBrush(QColor(0xB8, 0x84, 0x48));
    p.drawRoundedRect(QRectF(4, 5, 20, 25), 2, 2);
    p.setBrush(QColor(0xC0, 0xC0, 0xC0));
    p.drawRoundedRect(QRectF(9, 2, 10, 6), 1.5, 1.5);
    // The sheet reaches past the right side of the board (x = 29 against 24), which keeps the two
    // apart at this size.
    page(p, QRectF(13, 11, 16, 19));
    textLines(p, QRectF(15, 17, 10, 10), 3);
}

void gear(QPainter& p, QPointF c, qreal outer) {
    QPainterPath path;
    const int teeth = 8;
    const qreal inner = outer * 0.72;
    // Each step covers 22.5 degrees centred on a multiple of that angle, with even steps on the
    // outer radius and odd ones on the inner. A step ends at the angle where the next begins, so
    // the sides of the teeth are radial. For outer 14 the inner radius is 10.08.
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal a0 = (i - 0.5) * M_PI / teeth;
        const qreal a1 = (i + 0.5) * M_PI / teeth;
        const qreal r = i % 2 == 0 ? outer : inner;
        const QPointF p0(c.x() + r * qCos(a0), c.y() + r * qSin(a0));
        const QPointF p1(c.x() + r * qCos(a1), c.y() + r * qSin(a1));
        if (i == 0)
            path.moveTo(p0);
        else
            path.lineTo(p0);
        path.lineTo(p1);
    }
    path.closeSubpath();
    path.addEllipse(c, outer * 0.3, outer * 0.3);
    // With the odd-even rule the circle, lying inside the outline, becomes a hole through which
    // the background shows.
    path.setFillRule(Qt::OddEvenFill);
    p.setPen(pen(dark, 1.2));
    p.setBrush(QColor(0x90, 0x98, 0xA0));
    p.drawPath(path);
}

void eye(QPainter& p) {
    QPainterPath lid;
    lid.moveTo(3, 16);
    // A quadratic curve only goes halfway to its control point: the lids peak at y = 9.5 and 22.5,
    // not at 3 and 29, which still leaves room for the iris from 11 to 21.
    lid.quadTo(16, 3, 29, 16);
    lid.quadTo(16, 29, 3, 16);
    p.setPen(pen(dark, 1.5));
    p.setBrush(paper);
    p.drawPath(lid);
    p.setBrush(blue);
    p.drawEllipse(QPointF(16, 16), 5, 5);
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(16, 16), 2, 2);
}

void trashBin(QPainter& p) {
    p.setPen(pen(dark, 1.2));
    p.setBrush(QColor(0xB0, 0xB4, 0xB8));
    QPolygonF body;
    body << QPointF(8, 10) << QPointF(24, 10) << QPointF(22, 29) << QPointF(10, 29);
    p.drawPolygon(body);
    p.drawRect(QRectF(5, 6, 22, 4));
    p.drawRect(QRectF(13, 3, 6, 3));
    p.setPen(pen(dark, 1.2));
    for (qreal x : {12.5, 16.0, 19.5})
        p.drawLine(QPointF(x, 13), QPointF(x, 26));
    crossSign(p, QPointF(24, 24), 4, red, 2.5);
}

void layerStack(QPainter& p) {
    const QColor fills[] = {QColor(0xC8, 0xC8, 0xC8), accent, blue};
    // Works from the bottom sheet up (centres at y = 22, 16 and 10), so each sheet covers part of
    // the one below. `fills` is in the same order, which puts blue on top.
    for (int i = 0; i < 3; ++i) {
        const qreal y = 22 - i * 6;
        QPolygonF sheet;
        sheet << QPointF(16, y - 6) << QPointF(29, y) << QPointF(16, y + 6) << QPointF(3, y);
        p.setPen(pen(dark, 1.0));
        p.setBrush(fills[i]);
        p.drawPolygon(sheet);
    }
}

// Builds the table from picture name to drawing function. The keys are matched exactly, including
// case, against the file names given to main(). Several names may share a drawing, and a plain
// helper taking just the painter can be stored without a lambda.
std::map<QString, Draw> drawings() {
    std::map<QString, Draw> d;
    d["file"] = [](QPainter& p) {
        page(p, QRectF(6, 3, 20, 26));
        textLines(p, QRectF(9, 12, 14, 14), 4);
    };
    auto newPage = [](QPainter& p) {
        page(p, QRectF(8, 5, 19, 24));
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        QPolygonF star;
        // Ten corners, 36 degrees apart, alternate between radius 7 and 3 and give a five-pointed
        // star. The start at -90 degrees puts the first point straight up, at (8, 1).
        for (int i = 0; i < 10; ++i) {
            const qreal r = i % 2 == 0 ? 7.0 : 3.0;
            const qreal a = -M_PI / 2 + i * M_PI / 5;
            star << QPointF(8 + r * qCos(a), 8 + r * qSin(a));
        }
        p.drawPolygon(star);
    };
    d["new"] = newPage;
    d["filenew"] = newPage;
    d["addfile"] = [](QPainter& p) {
        page(p, QRectF(4, 2, 19, 25));
        badge(p, QPointF(23, 23), 7.5, green, plusSign);
    };
    d["table_view"] = [](QPainter& p) {
        p.setPen(pen(dark, 1.0));
        p.setBrush(paper);
        p.drawRect(QRectF(3, 5, 26, 22));
        p.setBrush(blue);
        p.drawRect(QRectF(3, 5, 26, 6));
        for (qreal y : {16.5, 21.5})
            p.drawLine(QPointF(3, y), QPointF(29, y));
        for (qreal x : {11.5, 20.5})
            p.drawLine(QPointF(x, 5), QPointF(x, 27));
    };
    d["selectbyprops"] = [](QPainter& p) {
        textLines(p, QRectF(3, 4, 14, 24), 5, dark);
        p.setPen(pen(dark, 1.0));
        p.setBrush(accent);
        QPolygonF funnel;
        funnel << QPointF(14, 8) << QPointF(30, 8) << QPointF(24, 17) << QPointF(24, 27) << QPointF(20, 29)
               << QPointF(20, 17);
        p.drawPolygon(funnel);
    };
    d["plus"] = [](QPainter& p) { plusSign(p, QPointF(16, 16), 11, green, 6); };
    d["minus"] = [](QPainter& p) { minusSign(p, QPointF(16, 16), 11, red, 6); };
    d["viewmasks"] = [](QPainter& p) {
        p.setPen(pen(dark, 1.0));
        p.setBrush(QColor(0xD0, 0xD0, 0xD0));
        p.drawRect(QRectF(2, 2, 18, 14));
        p.setBrush(QColor(0xA0, 0xC0, 0xE0));
        p.drawRect(QRectF(7, 7, 18, 14));
        // eye() draws in coordinates meant for a whole picture, so it is shrunk by the painter's
        // transform: its centre (16, 16) lands on (18.8, 22.8). restore() takes the transform off
        // again.
        p.save();
        p.translate(6, 10);
        p.scale(0.8, 0.8);
        eye(p);
        p.restore();
    };
    d["critical"] = [](QPainter& p) {
        p.setPen(pen(QColor(0x80, 0x10, 0x10), 1.0));
        p.setBrush(red);
        p.drawEllipse(QPointF(16, 16), 14, 14);
        crossSign(p, QPointF(16, 16), 6, Qt::white, 4);
    };
    d["info"] = [](QPainter& p) {
        p.setPen(pen(QColor(0x1E, 0x3C, 0x66), 1.0));
        p.setBrush(blue);
        p.drawEllipse(QPointF(16, 16), 14, 14);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 9), 2.3, 2.3);
        p.drawRoundedRect(QRectF(14, 13, 4, 12), 1, 1);
    };
    d["warning"] = [](QPainter& p) {
        QPolygonF triangle;
        triangle << QPointF(16, 2) << QPointF(30, 28) << QPointF(2, 28);
        p.setPen(pen(QColor(0x90, 0x70, 0x00), 1.5));
        p.setBrush(yellow);
        p.drawPolygon(triangle);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(14.5, 10, 3, 10), 1, 1);
        p.drawEllipse(QPointF(16, 24), 1.8, 1.8);
    };
    d["transp"] = [](QPainter& p) {
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                // The sum of column and row alternates between neighbours in both directions,
                // which gives the chequerboard. The 16 cells of 6 pixels fill exactly the 4 to 28
                // square framed below.
                p.setBrush((i + j) % 2 ? QColor(0xB0, 0xB0, 0xB0) : QColor(0xF8, 0xF8, 0xF8));
                p.drawRect(QRectF(4 + i * 6, 4 + j * 6, 6, 6));
            }
        p.setPen(pen(dark, 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(4, 4, 24, 24));
    };
    d["import"] = [](QPainter& p) {
        tray(p);
        arrow(p, QPointF(16, 2), QPointF(16, 21), green);
    };
    d["importall"] = [](QPainter& p) {
        page(p, QRectF(3, 2, 12, 15));
        page(p, QRectF(7, 4, 12, 15));
        tray(p);
        arrow(p, QPointF(24, 2), QPointF(24, 21), green);
    };
    d["importsel"] = [](QPainter& p) {
        // pen() returns a solid pen, so the dashes are set on a copy here; tray() and arrow()
        // bring their own pens and stay solid.
        QPen dashed = pen(blue, 1.2);
        dashed.setStyle(Qt::DashLine);
        p.setPen(dashed);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(2, 2, 14, 14));
        tray(p);
        arrow(p, QPointF(23, 2), QPointF(23, 21), green);
    };
    d["pin"] = [](QPainter& p) {
        p.setPen(pen(dark, 2.0));
        // The needle ends under the head, about 7 pixels from the centre of a disc of radius 8, so
        // it has to be drawn first.
        p.drawLine(QPointF(15, 17), QPointF(5, 29));
        p.setPen(pen(QColor(0x80, 0x10, 0x10), 1.0));
        p.setBrush(red);
        p.drawEllipse(QPointF(20, 12), 8, 8);
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(17.5, 9.5), 2, 2);
    };
    d["closetab"] = [](QPainter& p) {
        tab(p);
        crossSign(p, QPointF(13, 17), 4.5, red, 2.5);
    };
    d["addtab"] = [](QPainter& p) {
        tab(p);
        badge(p, QPointF(24, 10), 7, green, plusSign);
    };
    d["back"] = [](QPainter& p) { arrow(p, QPointF(28, 16), QPointF(3, 16), blue, 5); };
    d["forward"] = [](QPainter& p) { arrow(p, QPointF(4, 16), QPointF(29, 16), blue, 5); };
    d["r_arrow"] = [](QPainter& p) {
        QPolygonF t;
        t << QPointF(11, 7) << QPointF(23, 16) << QPointF(11, 25);
        p.setPen(pen(dark, 1.0));
        p.setBrush(dark);
        p.drawPolygon(t);
    };
    d["d_arrow"] = [](QPainter& p) {
        QPolygonF t;
        t << QPointF(7, 11) << QPointF(25, 11) << QPointF(16, 23);
        p.setPen(pen(dark, 1.0));
        p.setBrush(dark);
        p.drawPolygon(t);
    };
    d["library"] = [](QPainter& p) {
        const QColor spines[] = {red, blue, green, accent};
        const qreal xs[] = {3, 9, 15, 21};
        const qreal hs[] = {24, 20, 26, 22};
        // The three arrays are read in step and need one entry per book. The top is worked out
        // from the height, so all books stand on y = 29, just above the shelf line.
        for (int i = 0; i < 4; ++i) {
            p.setPen(pen(dark, 1.0));
            p.setBrush(spines[i]);
            p.drawRect(QRectF(xs[i], 29 - hs[i], 5.5, hs[i]));
        }
        p.setPen(pen(dark, 1.5));
        p.drawLine(QPointF(1, 29.5), QPointF(31, 29.5));
    };
    d["search"] = [](QPainter& p) { magnifier(p, QPointF(13, 13), 9); };
    d["zoomin"] = [](QPainter& p) {
        magnifier(p, QPointF(13, 13), 9);
        plusSign(p, QPointF(13, 13), 5, dark, 2.5);
    };
    d["zoomout"] = [](QPainter& p) {
        magnifier(p, QPointF(13, 13), 9);
        minusSign(p, QPointF(13, 13), 5, dark, 2.5);
    };
    d["cancel"] = [](QPainter& p) { crossSign(p, QPointF(16, 16), 10, red, 5); };
    d["accept"] = [](QPainter& p) { checkSign(p, QRectF(4, 7, 24, 18), green, 5); };
    d["clipbox"] = [](QPainter& p) {
        p.setPen(pen(dark, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(4, 10, 17, 17));
        p.drawRect(QRectF(11, 4, 17, 17));
        p.drawLine(QPointF(4, 10), QPointF(11, 4));
        p.drawLine(QPointF(21, 10), QPointF(28, 4));
        p.drawLine(QPointF(4, 27), QPointF(11, 21));
        p.drawLine(QPointF(21, 27), QPointF(28, 21));
        // A copy, because `accent` is shared and constant. Alpha 170 of 255 is about two thirds
        // opaque, so the edges of the box stay visible through the plane.
        QColor plane = accent;
        plane.setAlpha(170);
        p.setPen(pen(accent, 1.0));
        p.setBrush(plane);
        QPolygonF cut;
        // The plane is the size of the box's faces and lies about midway between the front face at
        // (4, 10) and the back face at (11, 4).
        cut << QPointF(8, 7) << QPointF(25, 7) << QPointF(25, 24) << QPointF(8, 24);
        p.drawPolygon(cut);
    };
    d["tip"] = [](QPainter& p) {
        p.setPen(pen(QColor(0x90, 0x70, 0x00), 1.2));
        p.setBrush(yellow);
        p.drawEllipse(QPointF(16, 12), 9, 9);
        p.setBrush(QColor(0xA0, 0xA0, 0xA0));
        p.setPen(pen(dark, 1.0));
        p.drawRect(QRectF(12, 20, 8, 7));
        p.drawLine(QPointF(12, 23.5), QPointF(20, 23.5));
        p.setPen(pen(Qt::white, 1.5));
        // A quarter arc from the top counter-clockwise to the left, in sixteenths of a degree: the
        // highlight on the upper left of the bulb.
        p.drawArc(QRectF(10, 6, 8, 8), 90 * 16, 90 * 16);
    };
    d["edit"] = [](QPainter& p) {
        p.save();
        // The pencil is drawn upright around the origin and turned as a whole. With y down,
        // rotate(45) turns clockwise, so the point at (0, 13) ends up at the lower left, near
        // (6.8, 25.2).
        p.translate(16, 16);
        p.rotate(45);
        p.setPen(pen(dark, 1.0));
        p.setBrush(accent);
        p.drawRect(QRectF(-4, -14, 8, 20));
        p.setBrush(QColor(0xF0, 0xD0, 0xA0));
        QPolygonF point;
        point << QPointF(-4, 6) << QPointF(4, 6) << QPointF(0, 13);
        p.drawPolygon(point);
        p.setBrush(red);
        p.drawRect(QRectF(-4, -14, 8, 4));
        p.restore();
    };
    d["stop"] = [](QPainter& p) {
        QPolygonF octagon;
        for (int i = 0; i < 8; ++i) {
            // Starting at 22.5 degrees rather than 0 gives the octagon flat sides at the top,
            // bottom, left and right instead of corners there.
            const qreal a = M_PI / 8 + i * M_PI / 4;
            octagon << QPointF(16 + 14 * qCos(a), 16 + 14 * qSin(a));
        }
        p.setPen(pen(Qt::white, 1.5));
        p.setBrush(red);
        p.drawPolygon(octagon);
        p.setPen(pen(Qt::white, 3.0));
        p.drawLine(QPointF(9, 16), QPointF(23, 16));
    };
    d["select"] = [](QPainter& p) {
        QPolygonF cursor;
        cursor << QPointF(7, 3) << QPointF(7, 26) << QPointF(12.5, 20.5) << QPointF(17, 29) << QPointF(20.5, 27.5)
               << QPointF(16, 19) << QPointF(24, 19);
        p.setPen(pen(Qt::black, 1.2));
        p.setBrush(Qt::white);
        p.drawPolygon(cursor);
    };
    d["settings"] = [](QPainter& p) { gear(p, QPointF(16, 16), 14); };
    // Runs clockwise from 120 degrees through 300 and ends at the left side with the head pointing
    // up; the remaining 60 degrees are the gap in the circle.
    d["refresh"] = [](QPainter& p) { curvedArrow(p, QRectF(5, 5, 22, 22), 120, -300, green); };
    d["editundo"] = [](QPainter& p) { curvedArrow(p, QRectF(6, 8, 20, 20), 0, 180, blue); };
    d["editredo"] = [](QPainter& p) { curvedArrow(p, QRectF(6, 8, 20, 20), 180, -180, blue); };
    d["layers"] = layerStack;
    d["delete"] = trashBin;
    d["duplicate"] = [](QPainter& p) {
        page(p, QRectF(3, 2, 17, 22));
        page(p, QRectF(12, 8, 17, 22));
        plusSign(p, QPointF(20.5, 20), 4, green, 2.5);
    };
    d["editcopy"] = [](QPainter& p) {
        page(p, QRectF(3, 2, 17, 22), QColor(0xE6, 0xEE, 0xF8));
        page(p, QRectF(12, 8, 17, 22), QColor(0xE6, 0xEE, 0xF8));
        textLines(p, QRectF(15, 16, 10, 10), 3);
    };
    d["editpaste"] = clipboard;
    d["editcut"] = scissors;
    // Copies the function already stored, so this must come after "editcopy" is set. Before that,
    // the lookup would insert an empty function, which throws when called.
    d["copy"] = d["editcopy"];
    d["paste"] = clipboard;
    d["cut"] = scissors;
    d["textleft"] = [](QPainter& p) { alignedLines(p, Qt::AlignLeft); };
    d["textcenter"] = [](QPainter& p) { alignedLines(p, Qt::AlignHCenter); };
    d["textright"] = [](QPainter& p) { alignedLines(p, Qt::AlignRight); };
    d["textjustify"] = [](QPainter& p) { alignedLines(p, Qt::AlignJustify); };
    d["textbold"] = [](QPainter& p) { letter(p, "B", true, false, false); };
    d["textitalic"] = [](QPainter& p) { letter(p, "I", false, true, false); };
    d["textunder"] = [](QPainter& p) { letter(p, "U", false, false, true); };
    d["filesave"] = floppy;
    d["fileprint"] = printer;
    d["fileopen"] = [](QPainter& p) { folder(p, true); };
    d["exportpdf"] = [](QPainter& p) {
        page(p, QRectF(6, 2, 20, 27));
        p.setPen(Qt::NoPen);
        p.setBrush(red);
        p.drawRect(QRectF(2, 15, 22, 10));
        QFont font("DejaVu Sans");
        font.setPixelSize(8);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(2, 15, 22, 10), Qt::AlignCenter, "PDF");
    };
    return d;
}

} // namespace

int main(int argc, char** argv) {
    // Must exist before any text is painted. It starts a Qt platform plugin, so a build machine
    // without a display needs one that works there, such as "offscreen".
    QGuiApplication app(argc, argv); // fonts for the lettered pictures
    // QGuiApplication has by now removed the options it knows, such as -platform, from argc and
    // argv, so only the folder and the paths are counted. Wrong usage returns 2, a failed picture
    // 1.
    if (argc < 3) {
        std::fprintf(stderr, "usage: ambrel_icons <output folder> <relative path> ...\n");
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    const std::map<QString, Draw> all = drawings();
    for (int i = 2; i < argc; ++i) {
        const QString relative = QString::fromLocal8Bit(argv[i]);
        // completeBaseName() drops the folder and only the last suffix, so "a.b.png" looks for
        // "a.b".
        const auto found = all.find(QFileInfo(relative).completeBaseName());
        if (found == all.end()) {
            std::fprintf(stderr, "ambrel_icons: no drawing for %s\n", argv[i]);
            // Stops at the first failure; the pictures written before it stay on disk.
            return 1;
        }
        QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it has to be cleared before drawing.
        image.fill(Qt::transparent);
        {
            // The inner block destroys the painter, and so finishes the painting, before the image
            // is saved.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            found->second(painter);
        }
        // filePath() returns an absolute path unchanged, so only relative arguments end up under
        // the output folder.
        const QString path = output.filePath(relative);
        // Creates missing parent folders, as save() does not. If that fails, the save below fails
        // too and reports it.
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The format is given explicitly, so the file is a PNG whatever its suffix.
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "ambrel_icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
