/*
 * Pairs a line edit with a slider so that a change in one updates the other and is reported
 * through valueChanged. For both number types, textChanged leads to updateSlider and the slider's
 * valueChanged leads to updateLineEdit. Each handler silences the partner widget while writing to
 * it and then emits; otherwise the two would answer each other and report one change twice. The
 * delegate at the end is independent of them and edits table cells as text.
 */
#include "framework/gui/widgets/iSlidingGadget.h"

#include "framework/gui/widgets/NeutralNumber.h"
#include "framework/gui/widgets/iQSigBreak.h"

#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSlider>

#include <climits>
#include <cmath>

namespace {
// Ten times v, kept inside the integer range.
int tenTimes(int v) {
    // The limits are compared before multiplying because signed overflow is undefined: 214748364
    // gives 2147483640, while 214748365 gives INT_MAX.
    if (v > INT_MAX / 10)
        return INT_MAX;
    if (v < INT_MIN / 10)
        return INT_MIN;
    return 10 * v;
}
} // namespace

iSlidingGadget::iSlidingGadget(const QString& title) : QWidget(nullptr) {
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(new QLabel(title, this));
    layout->addStretch(10000);
    m_lineEdit = new QLineEdit(this);
    layout->addWidget(m_lineEdit);
    m_slider = new QSlider(Qt::Horizontal, this);
    layout->addWidget(m_slider);
}

iSlidingGadget::~iSlidingGadget() = default;

// The line edit does not take ownership of the validator, so the subclasses create theirs as
// children of m_lineEdit.
void iSlidingGadget::setValidator(QValidator* validator) {
    m_lineEdit->setValidator(validator);
}

iDoubleSlidingGadget::iDoubleSlidingGadget(const QString& title, double value)
    : iSlidingGadget(title) {
    setValidator(new QDoubleValidator(m_lineEdit));
    m_lineEdit->setText(QString::number(value, 'g', QLocale::FloatingPointShortest));
    m_slider->setValue(static_cast<int>(std::trunc(value)));
    // Connected only after the initial text and position are set, so construction runs neither
    // handler.
    connect(m_lineEdit, &QLineEdit::textChanged, this, &iDoubleSlidingGadget::updateSlider);
    connect(m_slider, &QSlider::valueChanged, this, &iDoubleSlidingGadget::updateLineEdit);
}

iDoubleSlidingGadget::~iDoubleSlidingGadget() = default;

void iDoubleSlidingGadget::updateLineEdit(int v) {
    {
        iQSigBreak guard(m_lineEdit);
        m_lineEdit->setText(QString::number(static_cast<double>(v), 'g',
                                            QLocale::FloatingPointShortest));
    }
    Q_EMIT valueChanged(v);
}

void iDoubleSlidingGadget::updateSlider(const QString s) {
    bool ok = false;
    double v = ambrel::neutralToDouble(s.trimmed(), &ok);
    if (!ok)
        v = 0.0;
    {
        iQSigBreak guard(m_slider);
        // The slider holds whole numbers: typing 2.7 puts it at 2, while the signal below still
        // carries 2.7.
        m_slider->setValue(static_cast<int>(std::trunc(v)));
    }
    Q_EMIT valueChanged(v);
}

iIntegerSlidingGadget::iIntegerSlidingGadget(const QString& title, int value)
    : iSlidingGadget(title) {
    setValidator(new QIntValidator(m_lineEdit));
    m_lineEdit->setText(QString::number(value));
    m_slider->setMinimum(0);
    // The range must precede setValue, which clamps to it: with a slider's default maximum of 99,
    // a value of 150 would land on 99; here the maximum is 1500.
    m_slider->setMaximum(tenTimes(value));
    m_slider->setValue(value);
    connect(m_lineEdit, &QLineEdit::textChanged, this, &iIntegerSlidingGadget::updateSlider);
    connect(m_slider, &QSlider::valueChanged, this, &iIntegerSlidingGadget::updateLineEdit);
}

iIntegerSlidingGadget::~iIntegerSlidingGadget() = default;

void iIntegerSlidingGadget::setMinimumValue(int m) {
    m_rangeSet = true;
    // The cast gives null when another kind of validator was installed; then only the slider is
    // limited.
    if (auto* v = qobject_cast<QIntValidator*>(const_cast<QValidator*>(m_lineEdit->validator())))
        v->setRange(m, v->top());
    // This can move the slider and so run updateLineEdit: at position 5, a minimum of 10 rewrites
    // the text as 10 and emits valueChanged.
    m_slider->setMinimum(m);
}

void iIntegerSlidingGadget::setMaximumValue(int M) {
    m_rangeSet = true;
    if (auto* v = qobject_cast<QIntValidator*>(const_cast<QValidator*>(m_lineEdit->validator())))
        v->setRange(v->bottom(), M);
    m_slider->setMaximum(M);
}

void iIntegerSlidingGadget::setValue(int v) {
    {
        iQSigBreak guard(m_lineEdit);
        m_lineEdit->setText(QString::number(v));
    }
    iQSigBreak guard(m_slider);
    m_slider->setValue(v);
}

void iIntegerSlidingGadget::updateLineEdit(int v) {
    {
        iQSigBreak guard(m_lineEdit);
        m_lineEdit->setText(QString::number(v));
    }
    Q_EMIT valueChanged(v);
}

void iIntegerSlidingGadget::updateSlider(const QString s) {
    bool ok = false;
    int v = s.trimmed().toInt(&ok, 10);
    // Empty text, and a number outside the int range, also count as 0.
    if (!ok)
        v = 0;
    {
        iQSigBreak guard(m_slider);
        // The maximum moves first so that setValue is not clamped: at a maximum of 70, typing 120
        // raises it to 1200. The guard also hides the slider move that a lowered maximum can
        // cause.
        if (!m_rangeSet)
            m_slider->setMaximum(tenTimes(v));
        m_slider->setValue(v);
    }
    Q_EMIT valueChanged(v);
}

iDoubleDelegate::iDoubleDelegate(QWidget* parent) : QItemDelegate(parent) {}

iDoubleDelegate::~iDoubleDelegate() = default;

QWidget* iDoubleDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex&) const {
    auto* editor = new QLineEdit(parent);
    // As a child of the editor, the validator is deleted along with it.
    editor->setValidator(new QDoubleValidator(editor));
    return editor;
}

void iDoubleDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(index.model()->data(index, Qt::EditRole).toString());
}

// The model receives the text as a string, not as a double.
void iDoubleDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                   const QModelIndex& index) const {
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        model->setData(index, line->text(), Qt::EditRole);
}
