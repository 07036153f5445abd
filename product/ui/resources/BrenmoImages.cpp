// Draws the product's image resources at build time: the picture of the about box and the
// 32 x 32 pictures of the show and hide commands.
//
//   brenmo_images <output folder> <relative path> ...
//
// Each path names a picture by its file name ("images/general/showall.png" draws "showall");
// the folder part only says where it goes. An unknown name is an error, so the list in the
// build and the drawings here cannot drift apart silently.
//
// No pixel of the about picture is pure white: the credits scroll over it in white, so white
// is theirs alone.

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cstdio>
#include <functional>
#include <map>

namespace {

const QColor accent(0xF4, 0x9C, 0x1C);
const QColor steel(0x5E, 0x7C, 0x9C);
const QColor dark(0x40, 0x40, 0x40);
const QColor grey(0x8C, 0x8C, 0x8C);
const QColor red(0xD0, 0x30, 0x30);
const QColor soft(0xD8, 0xDE, 0xE6); // the lightest colour of the about picture

QPen pen(const QColor& colour, qreal width) {
    QPen p(colour, width);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

// ---- the show and hide commands ------------------------------------------------------------

// A small object of the model: a filled square, outlined dashed in the accent colour when it is
// selected.
void object(QPainter& p, const QRectF& r, bool selected, bool faded) {
    p.setPen(pen(faded ? grey : dark, 1.2));
    p.setBrush(faded ? QColor(0xD6, 0xD6, 0xD6) : steel);
    p.drawRect(r);
    if (selected) {
        QPen dash = pen(accent, 1.6);
        dash.setStyle(Qt::DashLine);
        p.setPen(dash);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(-2.5, -2.5, 2.5, 2.5));
    }
}

// An eye at the top right; struck through for the hide commands.
void eye(QPainter& p, bool struck) {
    const QPointF c(21, 9);
    QPainterPath lids;
    lids.moveTo(c.x() - 9, c.y());
    lids.quadTo(c.x(), c.y() - 8, c.x() + 9, c.y());
    lids.quadTo(c.x(), c.y() + 8, c.x() - 9, c.y());
    p.setPen(pen(dark, 1.3));
    p.setBrush(QColor(0xF6, 0xF6, 0xF6));
    p.drawPath(lids);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2F, 0x6F, 0xB5));
    p.drawEllipse(c, 3.2, 3.2);
    if (struck) {
        p.setPen(pen(red, 2.4));
        p.drawLine(QPointF(c.x() - 9, c.y() + 7), QPointF(c.x() + 9, c.y() - 7));
    }
}

// Two objects at the bottom left; `which` tells how each one looks.
struct Look {
    bool selected;
    bool faded;
};

void commandIcon(QPainter& p, bool struck, Look left, Look right) {
    object(p, QRectF(3, 18, 10, 10), left.selected, left.faded);
    object(p, QRectF(17, 20, 10, 8), right.selected, right.faded);
    eye(p, struck);
}

// ---- the about picture ---------------------------------------------------------------------

constexpr int AboutWidth = 430;
constexpr int AboutHeight = 390;

void drawAbout(QPainter& p) {
    QLinearGradient sky(0, 0, 0, AboutHeight);
    sky.setColorAt(0.0, QColor(0x22, 0x34, 0x4E));
    sky.setColorAt(1.0, QColor(0x0C, 0x13, 0x1E));
    p.fillRect(QRect(0, 0, AboutWidth, AboutHeight), sky);

    // A section through an excavation held by an anchored wall: the retained ground on the left
    // at level 150, the dig on the right at level 215, the wall between them down to 268.
    const qreal wallX = 212, top = 150, dig = 215, toe = 268;
    QLinearGradient ground(0, top, 0, toe);
    ground.setColorAt(0.0, QColor(0x8A, 0x6A, 0x44));
    ground.setColorAt(1.0, QColor(0x4E, 0x3A, 0x26));
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    QPolygonF soil;
    soil << QPointF(24, top) << QPointF(wallX, top) << QPointF(wallX, dig) << QPointF(406, dig)
         << QPointF(406, toe + 6) << QPointF(24, toe + 6);
    p.drawPolygon(soil);
    // Strata: a few darker bands.
    p.setPen(pen(QColor(0x3C, 0x2C, 0x1C), 1.0));
    for (qreal y = top + 22; y < toe; y += 24) {
        p.drawLine(QPointF(30, y), QPointF(wallX - 4, y + 3));
        if (y > dig)
            p.drawLine(QPointF(wallX + 6, y + 3), QPointF(400, y));
    }
    // The anchor: a tie from the wall down into the retained ground, with its grouted bulb.
    const QPointF head(wallX, top + 20);
    const QPointF bulbStart(118, top + 62), bulbEnd(70, top + 84);
    p.setPen(pen(QColor(0xB8, 0xC2, 0xCC), 2.0));
    p.drawLine(head, bulbStart);
    p.setPen(pen(QColor(0x9A, 0xA4, 0xAE), 9.0));
    p.drawLine(bulbStart, bulbEnd);
    // The wall.
    p.setPen(pen(QColor(0x22, 0x2A, 0x34), 1.2));
    p.setBrush(steel);
    p.drawRect(QRectF(wallX - 5, top - 14, 10, toe - top + 14));
    p.setBrush(accent);
    p.drawRect(QRectF(wallX - 8, head.y() - 5, 16, 10)); // the waling at the anchor head
    // The earth pressure on the wall: arrows growing with depth.
    p.setPen(pen(accent, 1.6));
    for (int i = 0; i < 4; ++i) {
        const qreal y = top + 14 + i * 22;
        const qreal length = 12 + i * 9;
        p.drawLine(QPointF(wallX - 8 - length, y), QPointF(wallX - 9, y));
        p.drawLine(QPointF(wallX - 9, y), QPointF(wallX - 14, y - 3));
        p.drawLine(QPointF(wallX - 9, y), QPointF(wallX - 14, y + 3));
    }

    // The name.
    QFont title("DejaVu Sans");
    title.setPixelSize(54);
    title.setBold(true);
    p.setFont(title);
    p.setPen(accent);
    p.drawText(QRectF(0, 26, AboutWidth, 66), Qt::AlignHCenter | Qt::AlignVCenter, "Vesk");
    QFont subtitle("DejaVu Sans");
    subtitle.setPixelSize(13);
    p.setFont(subtitle);
    p.setPen(soft);
    p.drawText(QRectF(0, 92, AboutWidth, 20), Qt::AlignHCenter | Qt::AlignVCenter,
               "paratie  \u00b7  tiranti  \u00b7  verifiche");

    // The dark panel over which the credits scroll.
    p.setPen(pen(QColor(0x3A, 0x4C, 0x66), 1.0));
    p.setBrush(QColor(0x0A, 0x10, 0x1A, 230));
    p.drawRoundedRect(QRectF(55, 284, 320, 92), 6, 6);
    p.setPen(pen(accent, 2.0));
    p.drawLine(QPointF(65, 284), QPointF(365, 284));
}

using Draw = std::function<QImage()>;

QImage icon(const std::function<void(QPainter&)>& draw) {
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return image;
}

std::map<QString, Draw> drawings() {
    std::map<QString, Draw> d;
    d["showall"] = [] {
        return icon([](QPainter& p) { commandIcon(p, false, {false, false}, {false, false}); });
    };
    d["showsel"] = [] {
        return icon([](QPainter& p) { commandIcon(p, false, {true, false}, {false, true}); });
    };
    d["hideall"] = [] {
        return icon([](QPainter& p) { commandIcon(p, true, {false, true}, {false, true}); });
    };
    d["hidesel"] = [] {
        return icon([](QPainter& p) { commandIcon(p, true, {true, true}, {false, false}); });
    };
    d["hideunsel"] = [] {
        return icon([](QPainter& p) { commandIcon(p, true, {true, false}, {false, true}); });
    };
    d["pabout"] = [] {
        QImage image(AboutWidth, AboutHeight, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        drawAbout(painter);
        return image;
    };
    return d;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv); // fonts for the lettering
    if (argc < 3) {
        std::fprintf(stderr, "usage: brenmo_images <output folder> <relative path> ...\n");
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    const std::map<QString, Draw> all = drawings();
    for (int i = 2; i < argc; ++i) {
        const QString relative = QString::fromLocal8Bit(argv[i]);
        const auto found = all.find(QFileInfo(relative).completeBaseName());
        if (found == all.end()) {
            std::fprintf(stderr, "brenmo_images: no drawing for %s\n", argv[i]);
            return 1;
        }
        const QImage image = found->second();
        const QString path = output.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "brenmo_images: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
