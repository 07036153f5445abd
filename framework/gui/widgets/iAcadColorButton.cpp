/*
 * Draws colour-index swatches and lets the user pick an index from a pop-up grid. A click on a
 * cell travels as selected(index) to the picker, which stores it and emits colorChanged; the
 * button then reads the index back from the picker, repaints, announces it and closes the pop-up.
 * Button and picker each hold their own copy of the index, and the button's copy is pushed into
 * the picker just before the palette opens.
 */
#include "framework/gui/widgets/iAcadColorButton.h"

#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/widgets/ColorSwatch.h"
#include "framework/gui/widgets/iQSigBreak.h"
#include "framework/wirecanvas/iBaseWireCanvas.h"
#include "translation/Lingwe.h"
#include "translation/LingweText.h"

#include <QGridLayout>
#include <QPainter>

#include <algorithm>

namespace ambrel {

QColor acadColor(int index) {
    // The clamp applies to the lookup alone: a button given index 300 paints colour 255, yet
    // getColor() still returns 300.
    const osg::Vec4f c = iBaseWireCanvas::getAcadColorByIndex(std::clamp(index, 0, 255));
    // The products are truncated, not rounded: a component of 0.5 gives 127.5 and so 127.
    return QColor(static_cast<int>(c.r() * 255), static_cast<int>(c.g() * 255),
                  static_cast<int>(c.b() * 255), 255);
}

void setSwatchBackground(QWidget* w) {
    QPixmap pattern(6, 6);
    QPainter p(&pattern);
    // A new QPixmap has undefined contents, so the four 3x3 squares must cover the 6x6 tile
    // completely.
    p.fillRect(0, 0, 3, 3, Qt::lightGray);
    p.fillRect(3, 3, 3, 3, Qt::lightGray);
    p.fillRect(3, 0, 3, 3, Qt::darkGray);
    p.fillRect(0, 3, 3, 3, Qt::darkGray);
    // Painting has to end before the pixmap is copied into the brush.
    p.end();
    QPalette palette = w->palette();
    palette.setBrush(w->backgroundRole(), QBrush(pattern));
    w->setPalette(palette);
    w->setAutoFillBackground(true);
}

void paintSwatch(QWidget* w, const QColor& colour) {
    QPainter p(w);
    p.fillRect(w->rect(), colour);
}

} // namespace ambrel

namespace {
// The index type by its name, for queued connections and signal spies.
void registerAcadColorType() {
    // The static makes the registration run once, however many buttons and cells are built.
    static const int id = qRegisterMetaType<iAcadColor>("iAcadColor");
    (void)id;
}
} // namespace

iAcadColorButtonHelper::iAcadColorButtonHelper(int index, QWidget* parent)
    : QPushButton(parent), m_index(index) {
    registerAcadColorType();
    ambrel::setSwatchBackground(this);
    connect(this, &QAbstractButton::clicked, this, &iAcadColorButtonHelper::clicked);
}

iAcadColorButtonHelper::~iAcadColorButtonHelper() = default;

void iAcadColorButtonHelper::clicked() {
    Q_EMIT selected(m_index);
}

// The base class is not called, so no button frame, text or pressed look is drawn.
void iAcadColorButtonHelper::paintEvent(QPaintEvent*) {
    ambrel::paintSwatch(this, ambrel::acadColor(m_index));
}

iAcadColorPicker::iAcadColorPicker(int color, QWidget* parent) : QWidget(parent), m_color(color) {
    auto* grid = new QGridLayout(this);
    grid->setSpacing(1);
    grid->setContentsMargins(1, 1, 1, 1);
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 32; ++c) {
            // For example, row 2, column 5 is index 69, and the last cell, row 7, column 31, is
            // 255.
            const int index = 32 * r + c;
            auto* cell = new iAcadColorButtonHelper(index, this);
            cell->setMaximumSize(16, 16);
            const QColor colour = ambrel::acadColor(index);
            cell->setToolTip(QStringLiteral("Indice: %1, RGB: %2 %3 %4")
                                 .arg(index)
                                 .arg(colour.red())
                                 .arg(colour.green())
                                 .arg(colour.blue()));
            connect(cell, &iAcadColorButtonHelper::selected, this,
                    &iAcadColorPicker::currentColorChanged);
            grid->addWidget(cell, r, c);
        }
    }
}

iAcadColorPicker::~iAcadColorPicker() = default;

void iAcadColorPicker::currentColorChanged(iAcadColor color) {
    m_color = color;
    Q_EMIT colorChanged(color);
}

iAcadColorButton::iAcadColorButton(int color, QWidget* parent, int maxWidth, int maxHeight)
    : QPushButton(parent), m_color(color) {
    registerAcadColorType();
    setMaximumSize(maxWidth, maxHeight);
    ambrel::setSwatchBackground(this);
    connect(this, &QAbstractButton::clicked, this, &iAcadColorButton::clicked);

    m_popup = new iPopupWidget(this);
    m_popup->setTitle(lingwe::tr8("Palette colori"));
    // The picker's starting index of 0 does not matter, because clicked() sets it before each
    // opening.
    m_picker = new iAcadColorPicker(0, m_popup);
    m_popup->setWidget(m_picker);
    connect(m_picker, &iAcadColorPicker::colorChanged, this, &iAcadColorButton::pickerColorChanged);
    connect(m_popup, &iPopupWidget::closed, this, &iAcadColorButton::popupClosed);
}

iAcadColorButton::~iAcadColorButton() {
    delete m_popup;
}

void iAcadColorButton::setColor(int color) {
    m_color = color;
    update();
    Q_EMIT colorChanged(m_color);
}

void iAcadColorButton::clicked() {
    {
        iQSigBreak guard(m_picker);
        m_picker->setCurrentColor(m_color);
    }
    // The offset is the button's width: a 16-pixel button at global (100, 50) opens the palette at
    // (116, 50).
    m_popup->exec(mapToGlobal(QPoint(0, 0)) + QPoint(width(), 0));
}

void iAcadColorButton::pickerColorChanged(iAcadColor) {
    // The picker stores the index before it emits, so this equals the argument. Listeners of
    // colorChanged run while the palette is still open.
    m_color = m_picker->getCurrentColor();
    update();
    Q_EMIT colorChanged(m_color);
    m_popup->close();
}

void iAcadColorButton::popupClosed() {}

void iAcadColorButton::paintEvent(QPaintEvent*) {
    ambrel::paintSwatch(this, ambrel::acadColor(m_color));
}
