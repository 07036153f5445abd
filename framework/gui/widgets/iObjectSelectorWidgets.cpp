/*
 * Connects combo boxes to typed signals for choosing a material, an image or a mapped number, and
 * shows a pixmap in a scroll area. The two selectors share the row search and selection templates:
 * setValue finds a row, the combo box changes its index, and currentIndexChanged reports the
 * object found there. The map widget keeps its value in m_value and treats the rows as a copy of
 * the map, so a refill must not be heard as a choice by the user.
 */
#include "framework/gui/widgets/iObjectSelectorWidgets.h"

#include "framework/gui/widgets/iQSigBreak.h"
#include "framework/scene/document/iImageGroup.h"
#include "framework/scene/document/iMaterialGroup.h"

#include <QLabel>
#include <QPixmap>

namespace {
// The first row whose object is `value` (row 0, the empty choice, for null), or -1.
template <class T, class Selector> int rowOf(const Selector& selector, T* value) {
    // Null also matches a row whose object has another type, as getItemAt casts; the scan from 0
    // makes the empty choice win.
    const int rows = selector.getComboBox()->count();
    for (int row = 0; row < rows; ++row)
        if (selector.getItemAt(row) == value)
            return row;
    return -1;
}

// The guard leaves alone a list that a client's slot replaced (and so deleted) meanwhile.
template <class T, class Selector> void selectValue(Selector& selector, T* value) {
    const int row = rowOf(selector, value);
    const iQSigBreak guard(selector.getListView());
    selector.getComboBox()->setCurrentIndex(row);
}
} // namespace

// ---- iMaterialSelectorWidget --------------------------------------------------------------------

iMaterialSelectorWidget::iMaterialSelectorWidget() : iLayerListViewSelector(nullptr) {
    setHandledClasses("iMaterialsLayer", "iMaterialsView", "iMaterialGroup");
    connect(getComboBox(), qOverload<int>(&QComboBox::currentIndexChanged), this,
            &iMaterialSelectorWidget::currentIndexChanged);
    connect(getComboBox(), qOverload<int>(&QComboBox::activated), this,
            qOverload<int>(&iMaterialSelectorWidget::activated));
}

iMaterialSelectorWidget::~iMaterialSelectorWidget() = default;

iMaterialGroup* iMaterialSelectorWidget::getItemAt(int index) const {
    return dynamic_cast<iMaterialGroup*>(getObjectAt(index));
}

void iMaterialSelectorWidget::setValue(iMaterialGroup* mat) {
    selectValue(*this, mat);
}

void iMaterialSelectorWidget::currentIndexChanged(int index) {
    // Qt reports -1 when no row is current, as after setValue with an unlisted material; that case
    // emits nothing.
    if (index >= 0 && index < getComboBox()->count())
        Q_EMIT valueChanged(getItemAt(index));
}

void iMaterialSelectorWidget::activated(int index) {
    // Qt's activated comes only from a choice by the user, also when the same row is chosen again,
    // unlike currentIndexChanged.
    Q_EMIT activated(getItemAt(index));
}

// ---- iImageSelectorWidget -----------------------------------------------------------------------

iImageSelectorWidget::iImageSelectorWidget() : iLayerListViewSelector(nullptr) {
    setHandledClasses("iImagesLayer", "iImagesView", "iImageGroup");
    connect(getComboBox(), qOverload<int>(&QComboBox::currentIndexChanged), this,
            &iImageSelectorWidget::currentIndexChanged);
    connect(getComboBox(), qOverload<int>(&QComboBox::activated), this,
            qOverload<int>(&iImageSelectorWidget::activated));
}

iImageSelectorWidget::~iImageSelectorWidget() = default;

iImageGroup* iImageSelectorWidget::getItemAt(int index) const {
    return dynamic_cast<iImageGroup*>(getObjectAt(index));
}

void iImageSelectorWidget::setValue(iImageGroup* img) {
    selectValue(*this, img);
}

void iImageSelectorWidget::currentIndexChanged(int index) {
    if (index >= 0 && index < getComboBox()->count())
        Q_EMIT valueChanged(getItemAt(index));
}

void iImageSelectorWidget::activated(int index) {
    Q_EMIT activated(getItemAt(index));
}

// ---- iMapPtrListWidget --------------------------------------------------------------------------

iMapPtrListWidget::iMapPtrListWidget() : QComboBox(nullptr) {
    LoadCombo();
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this,
            qOverload<int>(&iMapPtrListWidget::currentIndexChanged));
}

iMapPtrListWidget::~iMapPtrListWidget() = default;

void iMapPtrListWidget::setMap(iSimpleMapListPtr value) {
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT valueChanged(m_value);
    // Clearing and filling move the current index, and currentIndexChanged would write each step
    // into m_value.current: clear alone gives index -1, which stores 0 and loses the value to be
    // shown.
    const QSignalBlocker block(this);
    LoadCombo();
}

void iMapPtrListWidget::LoadCombo() {
    clear();
    if (!m_value.map)
        return;
    int current = -1;
    for (const auto& [label, value] : *m_value.map) {
        addItem(QString::fromStdString(label), int(value));
        // Where several labels share the current value, the last one wins. With A = 3, B = 7 and
        // current 7, row 1 is chosen.
        if (value == m_value.current)
            current = count() - 1;
    }
    // Needed for -1 as well: adding the first item to an empty combo box makes row 0 current.
    setCurrentIndex(current);
}

void iMapPtrListWidget::currentIndexChanged(int value) {
    const QVariant data = itemData(value, Qt::UserRole);
    m_value.current = data.isValid() ? data.toInt() : 0;
    Q_EMIT valueChanged(m_value);
}

// ---- iImagePreviewWidget ------------------------------------------------------------------------

iImagePreviewWidget::iImagePreviewWidget() : QScrollArea(nullptr) {}

iImagePreviewWidget::~iImagePreviewWidget() = default;

void iImagePreviewWidget::setPixmap(const QPixmap& pixmap) {
    auto* label = new QLabel;
    // The picture goes in first: setWidget sizes the label to its hint at that moment, as the area
    // is not set to resize its widget.
    label->setPixmap(pixmap);
    setWidget(label); // deletes the label before
}
