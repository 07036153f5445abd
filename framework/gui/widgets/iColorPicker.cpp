/*
 * Lets the user choose an RGBA colour by triangle, channel fields, sliders or stock cells, and
 * keeps these views in step. In the picker, setColor() writes the sliders and edits; a changed
 * edit runs its channel setter, and the red, green and blue setters pass the edits' colour on to
 * the triangle, whose signal leads back to setColor(). The comparison in colorFromEdits() and the
 * line edits' silence on unchanged text stop that circle. A colour button opens a new picker in a
 * pop-up and takes over each colour it reports, while iColorWidget announces the button's colour
 * once the pop-up has closed.
 */
#include "framework/gui/widgets/iColorPicker.h"

#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/widgets/ColorSwatch.h"
#include "framework/gui/widgets/iQSigBreak.h"
#include "framework/gui/widgets/iVectorWidgets.h"
#include "platform/colortriangle/QtColorTriangle.h"
#include "translation/Lingwe.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include "translation/LingweText.h"

namespace {
using lingwe::tr8;
} // namespace

// ---- iColorItem ---------------------------------------------------------------------------

iColorItem::iColorItem(QWidget* parent) : QFrame(parent) {}

iColorItem::~iColorItem() = default;

void iColorItem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // drawRect() with a one-pixel pen covers one pixel more than the rectangle's size, so a 16 x
    // 16 frame needs a 15 x 15 rectangle for the right and bottom lines to stay inside.
    const QRect r = frameRect().adjusted(0, 0, -1, -1);
    p.fillRect(r, m_color);
    p.setPen(QPen(m_selected ? Qt::white : Qt::black, 1, Qt::SolidLine, Qt::SquareCap,
                  Qt::BevelJoin));
    p.drawRect(r);
}

// The cell does not select itself: the picker's selectionChanged() sets the flag, because it must
// also clear the previous cell.
void iColorItem::mousePressEvent(QMouseEvent*) {
    Q_EMIT selectionChanged(this);
}

// ---- iIntEdit -----------------------------------------------------------------------------

iIntEdit::iIntEdit(QWidget* parent) : QLineEdit(parent) {
    // The validator limits typing only. setText() bypasses it, so colorFromEdits() clamps the
    // values again.
    setValidator(new QIntValidator(0, 255, this));
    connect(this, &QLineEdit::textChanged, this, qOverload<const QString&>(&iIntEdit::setValue));
}

iIntEdit::~iIntEdit() = default;

// Goes through the text, so valueChanged follows from textChanged, and only when the text really
// differs.
void iIntEdit::setValue(int value) {
    setText(QString::number(value));
}

// An emptied field reports 0. In the picker the channel setter then writes "0" back, and typing 5
// after it gives "05", which is read as 5 and rewritten as "5".
void iIntEdit::setValue(const QString& text) {
    bool ok = false;
    const int v = text.toInt(&ok);
    Q_EMIT valueChanged(ok ? v : 0);
}

// ---- iColorPicker -------------------------------------------------------------------------

QList<QColor> iColorPicker::colorList;

void iColorPicker::insertColor(const QColor& color) {
    colorList.append(color);
}

// One colour added with insertColor() before the first picker is built makes the list non-empty,
// so the stock colours are then not filled in unless force is set.
void iColorPicker::buildDefaultColor(bool force) {
    if (!colorList.isEmpty() && !force)
        return;
    colorList = {QColor(Qt::black),      QColor(Qt::white),       QColor(Qt::red),
                 QColor(Qt::darkRed),    QColor(Qt::green),       QColor(Qt::darkGreen),
                 QColor(Qt::blue),       QColor(Qt::darkBlue),    QColor(Qt::cyan),
                 QColor(Qt::darkCyan),   QColor(Qt::magenta),     QColor(Qt::darkMagenta),
                 QColor(Qt::yellow),     QColor(Qt::darkYellow),  QColor(Qt::gray),
                 QColor(Qt::darkGray)};
}

iColorPicker::iColorPicker(QWidget* parent) : QWidget(parent) {
    // -1 means that no stock cell is selected; other values are positions in m_items.
    m_selected = -1;
    buildDefaultColor(false);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(3, 3, 3, 3);
    main->setSpacing(1);

    auto* editGroup = new QGroupBox(tr8("Modifica Colore"), this);
    auto* editLayout = new QHBoxLayout(editGroup);
    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    m_triangle = new QtColorTriangle(editGroup);
    left->addWidget(m_triangle);
    m_alphaItem = new iColorItem(editGroup);
    m_alphaItem->setFrameShape(QFrame::Box);
    m_alphaItem->setMinimumSize(16, 16);
    ambrel::setSwatchBackground(m_alphaItem);
    left->addWidget(m_alphaItem);
    editLayout->addLayout(left);

    auto* channels = new QGridLayout;
    // The order red, green, blue, alpha is shared by these labels, m_edits, m_sliders, the setters
    // table below and the values in setColor(); change them together.
    const char* names[4] = {"Rosso:", "Verde:", "Blu:", "Alpha:"};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(tr8(names[i]), editGroup);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        channels->addWidget(label, i, 0);
        m_edits[i] = new iIntEdit(editGroup);
        // 30 pixels, or what "255" needs in a larger font.
        m_edits[i]->setFixedWidth(
            std::max(30, m_edits[i]->fontMetrics().horizontalAdvance(QStringLiteral("255")) + 10));
        channels->addWidget(m_edits[i], i, 1);
        m_sliders[i] = new QSlider(Qt::Horizontal, editGroup);
        m_sliders[i]->setTickInterval(1);
        m_sliders[i]->setRange(0, 255);
        m_sliders[i]->setMinimumWidth(50);
        channels->addWidget(m_sliders[i], i, 2);
    }
    editLayout->addLayout(channels);
    main->addWidget(editGroup);

    auto* stockGroup = new QGroupBox(tr8("Colori"), this);
    auto* stockLayout = new QHBoxLayout(stockGroup);
    m_currentItem = new iColorItem(stockGroup);
    m_currentItem->setFrameShape(QFrame::Box);
    m_currentItem->setMinimumSize(16, 16);
    stockLayout->addWidget(m_currentItem);
    auto* grid = new QGridLayout;
    stockLayout->addLayout(grid);
    // The grid already belongs to the group box's layout here, so the cells added to it are
    // reparented to that box.
    buildColorGrid(grid);
    main->addWidget(stockGroup);

    // Connected last: the channel setters read all four edits and the triangle, which must exist
    // before a signal can arrive.
    connect(m_triangle, &QtColorTriangle::colorChanged, this, &iColorPicker::setColor);
    // Slider and edit of a channel share one setter, so either of them updates the edit's text
    // and, through it, the rest.
    void (iColorPicker::*const setters[4])(int) = {&iColorPicker::setRed, &iColorPicker::setGreen,
                                                    &iColorPicker::setBlue, &iColorPicker::setAlpha};
    for (int i = 0; i < 4; ++i) {
        connect(m_sliders[i], &QSlider::valueChanged, this, setters[i]);
        connect(m_edits[i], &iIntEdit::valueChanged, this, setters[i]);
    }
}

iColorPicker::~iColorPicker() = default;

void iColorPicker::buildColorGrid(QGridLayout* grid) {
    m_items.clear();
    // A grid takes at most the first 16 entries of colorList; later ones stay in the list without
    // a cell.
    const int count = std::min<int>(16, colorList.size());
    for (int k = 0; k < count; ++k) {
        auto* cell = new iColorItem(this);
        cell->setFrameShape(QFrame::Box);
        cell->setMinimumSize(16, 16);
        cell->setColor(colorList.at(k));
        // The index must equal the cell's position in m_items, since selectionChanged() stores it
        // and uses it to find the cell again.
        cell->setIndex(k);
        m_items.append(cell);
        // Eight cells per row: k = 10 lands in row 1, column 2.
        grid->addWidget(cell, k / 8, k % 8);
        connect(cell, &iColorItem::selectionChanged, this, &iColorPicker::selectionChanged);
    }
}

void iColorPicker::selectionChanged(iColorItem* item) {
    if (!item)
        return;
    // Pressing the selected cell again does nothing, even if the colour has been changed by other
    // means since.
    if (m_selected >= 0 && m_selected < m_items.size() && m_items.at(m_selected) == item)
        return;
    if (m_selected >= 0 && m_selected < m_items.size()) {
        m_items.at(m_selected)->setSelected(false);
        m_items.at(m_selected)->update();
    }
    item->setSelected(true);
    m_selected = item->getIndex();
    item->update();

    const QColor colour = item->getColor();
    {
        // With the edits and sliders guarded, setColor() below writes all channels without the
        // channel setters running in between on half-updated edits.
        iQSigBreak e0(m_edits[0]), e1(m_edits[1]), e2(m_edits[2]), e3(m_edits[3]);
        iQSigBreak s0(m_sliders[0]), s1(m_sliders[1]), s2(m_sliders[2]), s3(m_sliders[3]);
        setColor(colour);
        Q_EMIT colorChanged(colour);
    }
}

void iColorPicker::setColor(const QColor& colour) {
    // A copy: the colour may be the triangle's own, which the edits below change on the way.
    const QColor c = colour;
    const int values[4] = {c.red(), c.green(), c.blue(), c.alpha()};
    // The sliders are silenced while they are set; otherwise each would call its channel setter
    // before the others hold their new values.
    for (QSlider* s : m_sliders)
        s->blockSignals(true);
    for (int i = 0; i < 4; ++i)
        m_sliders[i]->setValue(values[i]);
    for (QSlider* s : m_sliders)
        s->blockSignals(false);
    // The edits are not silenced here. Going from 10 20 30 to 40 50 60, the first setText() runs
    // setRed(), which offers the triangle 40 20 30, then follow 40 50 30 and 40 50 60.
    for (int i = 0; i < 4; ++i)
        m_edits[i]->setText(QString::number(values[i]));
    m_currentItem->setColor(c);
    m_currentItem->update();
    // Set after the edits, so the triangle ends on the full colour, alpha included, whatever
    // mixtures it was given on the way.
    m_triangle->setColor(c);
    Q_EMIT colorChanged(c);
}

void iColorPicker::colorFromEdits() {
    int v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = std::clamp(m_edits[i]->text().toInt(), 0, 255);
    const QColor c(v[0], v[1], v[2], v[3]);
    // Skipping an equal colour is what ends the circle from setColor() over the edits to the
    // triangle and back.
    if (c != m_triangle->color())
        m_triangle->setColor(c);
}

// When v changes the text, the edit's signal calls this setter again with the same value; that
// inner call finds the text unchanged and goes no deeper. setGreen() and setBlue() work alike.
void iColorPicker::setRed(int v) {
    m_edits[0]->setText(QString::number(v));
    colorFromEdits();
}

void iColorPicker::setGreen(int v) {
    m_edits[1]->setText(QString::number(v));
    colorFromEdits();
}

void iColorPicker::setBlue(int v) {
    m_edits[2]->setText(QString::number(v));
    colorFromEdits();
}

// Unlike the other channels, alpha does not go through the triangle: its present red, green and
// blue are joined with the new alpha and reported directly.
void iColorPicker::setAlpha(int a) {
    m_edits[3]->setText(QString::number(a));
    m_alphaItem->setColor(QColor(0, 0, 0, a));
    m_alphaItem->update();
    QColor c = m_triangle->color();
    c.setAlpha(a);
    Q_EMIT colorChanged(c);
}

// ---- iColorButton -------------------------------------------------------------------------

iColorButton::iColorButton(QColor color, QWidget* parent, int maxWidth, int maxHeight)
    : QPushButton(parent), m_color(color) {
    setMaximumSize(maxWidth, maxHeight);
    ambrel::setSwatchBackground(this);
    // The base class is named because this class's own clicked() slot hides the signal of the same
    // name.
    connect(this, &QAbstractButton::clicked, this, &iColorButton::clicked);
}

// Deletes an open pop-up while the button's members still exist, not later with the child widgets.
// If it has already gone, the QPointer is null and the delete does nothing.
iColorButton::~iColorButton() {
    delete m_popup;
}

void iColorButton::setColor(const QColor& color) {
    m_color = color;
    update();
}

void iColorButton::clicked() {
    // At most one pop-up: one still open (a second click before it closed) goes first.
    delete m_popup;
    auto* popup = new iPopupWidget(this);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto* picker = new iColorPicker(popup);
    popup->setWidget(picker);
    m_popup = popup;
    m_picker = picker;
    connect(popup, &iPopupWidget::closed, this, &iColorButton::closedPopup);
    connect(picker, &iColorPicker::colorChanged, this, &iColorButton::setColor);
    {
        // The picker is already connected to setColor(), so the guard keeps the intermediate
        // colours of this first fill out of m_color.
        iQSigBreak guard(picker);
        picker->setColor(m_color);
    }
    // The button's origin in screen coordinates plus its width gives the top-right corner.
    popup->exec(mapToGlobal(QPoint(0, 0)) + QPoint(width(), 0));
}

// A signal from a pop-up that has been replaced is ignored, so it cannot clear the pointers to the
// new one. A direct call, which has no sender, is ignored too while a pop-up is open.
void iColorButton::closedPopup() {
    // The pop-up deletes itself when it closes (it watches the application's events while it
    // lives); forgetting it is enough.
    if (m_popup && sender() != m_popup)
        return;
    m_popup = nullptr;
    m_picker = nullptr;
    Q_EMIT closed();
}

void iColorButton::paintEvent(QPaintEvent*) {
    ambrel::paintSwatch(this, m_color);
}

// ---- iColorWidget -------------------------------------------------------------------------

iColorWidget::iColorWidget() : QWidget(nullptr) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_field = new iInt4Widget;
    m_field->setParent(this);
    layout->addWidget(m_field);
    m_button = new iColorButton(QColor(255, 255, 255, 255), this, 16, 16);
    layout->addWidget(m_button);
    connect(m_field, &iInt4Widget::valueChanged, this, &iColorWidget::valueChanged);
    connect(m_button, &iColorButton::closed, this, &iColorWidget::closed);
}

iColorWidget::~iColorWidget() = default;

void iColorWidget::closed() {
    Q_EMIT changedColor(m_button->getColor());
}

// Fewer than four numbers change nothing and parts after the fourth are ignored. A part that is no
// integer counts as 0 and the rest are clamped: "300 -5 x 128" gives 255, 0, 0, 128.
void iColorWidget::valueChanged(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() < 4)
        return;
    int v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = std::clamp(parts.at(i).toInt(), 0, 255);
    const QColor c(v[0], v[1], v[2], v[3]);
    // Announced before the button is updated, so a receiver must use the signal's colour; the
    // button still holds the old one.
    Q_EMIT changedColor(c);
    iQSigBreak guard(m_button);
    m_button->setColor(c);
}

void iColorWidget::setColor(const QColor& c) {
    {
        iQSigBreak guard(m_button);
        m_button->setColor(c);
    }
    // Writes the form valueChanged() reads: half-transparent red becomes "255 0 0 128".
    m_field->setText(
        QStringLiteral("%1 %2 %3 %4").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha()));
}

// Same as setColor(), but with the field guarded as well, so that the text written there is not
// taken for an edit by the user.
void iColorWidget::setValue(const QColor& c) {
    iQSigBreak guard(m_field);
    setColor(c);
}

void iColorWidget::colorChanged(const QColor&) {}
