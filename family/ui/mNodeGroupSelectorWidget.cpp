#include "family/ui/mNodeGroupSelectorWidget.h"

#include "framework/gui/widgets/iQSigBreak.h"
#include "framework/scene/document/iNodeGroup.h"

#include <QComboBox>
#include <QTimer>

mNodeGroupSelectorWidget::mNodeGroupSelectorWidget(QWidget* parent) : iLayerListViewSelector(parent) {
    // A link takes only objects of the item class: the list offers nothing else.
    setListOnlyItemClass(true);
    connect(getComboBox(), qOverload<int>(&QComboBox::currentIndexChanged), this,
            &mNodeGroupSelectorWidget::slotCurrentIndexChanged);
    connect(getComboBox(), qOverload<int>(&QComboBox::activated), this, &mNodeGroupSelectorWidget::slotActivated);
}

mNodeGroupSelectorWidget::~mNodeGroupSelectorWidget() = default;

bool mNodeGroupSelectorWidget::isTakeable(int row) const {
    if (row < 0 || row >= getComboBox()->count())
        return false;
    osg::Node* node = getObjectAt(row);
    if (!node)
        return row == 0; // the empty choice
    return dynamic_cast<iNodeGroup*>(node) &&
           (getItemClass().empty() || Kestrum::isClassOf(node->className(), getItemClass()));
}

iNodeGroup* mNodeGroupSelectorWidget::getItemAt(int row) const {
    return isTakeable(row) ? dynamic_cast<iNodeGroup*>(getObjectAt(row)) : nullptr;
}

iNodeGroup* mNodeGroupSelectorWidget::getValue() const {
    return getItemAt(getComboBox()->currentIndex());
}

QString mNodeGroupSelectorWidget::getText() const {
    return getComboBox()->currentText();
}

int mNodeGroupSelectorWidget::rowOf(iNodeGroup* value) const {
    if (!value)
        return getComboBox()->count() > 0 ? 0 : -1;
    for (int row = 1; row < getComboBox()->count(); ++row)
        if (isTakeable(row) && getObjectAt(row) == value)
            return row;
    return -1;
}

void mNodeGroupSelectorWidget::setValue(iNodeGroup* value) {
    const int row = rowOf(value);
    {
        // The guard leaves alone a list that a client's slot replaced meanwhile.
        const iQSigBreak guard(getListView());
        const QSignalBlocker block(getComboBox());
        getComboBox()->setCurrentIndex(row);
    }
    m_settingValue = true;
    slotCurrentIndexChanged(getComboBox()->currentIndex());
    m_settingValue = false;
}

void mNodeGroupSelectorWidget::slotCurrentIndexChanged(int row) {
    if (!m_settingValue && m_holdsValue && row > 0 && (!m_value.valid() || rowOf(m_value.get()) < 0)) {
        // The object shown left the list (deleted, or removed from the layer) and the combo box
        // moved to a neighbouring row: the value becomes none, never that neighbour.
        {
            const iQSigBreak guard(getListView());
            const QSignalBlocker block(getComboBox());
            getComboBox()->setCurrentIndex(0);
        }
        row = getComboBox()->currentIndex();
    }
    if (row >= 0 && !isTakeable(row)) {
        // Not an object to choose: the row of the value before comes back (none when that
        // object is no longer listed). The combo box reports the pick as activated with the row
        // put back, in this same event: that report is not a pick.
        {
            const iQSigBreak guard(getListView());
            const QSignalBlocker block(getComboBox());
            getComboBox()->setCurrentIndex(rowOf(m_value.get()));
        }
        m_refused = true;
        QTimer::singleShot(0, this, [this] { m_refused = false; });
        row = getComboBox()->currentIndex();
    }
    iNodeGroup* value = getItemAt(row);
    if (value == m_value.get() && (value || !m_holdsValue))
        return;
    m_value = value;
    m_holdsValue = value != nullptr;
    Q_EMIT valueChanged(value);
}

void mNodeGroupSelectorWidget::slotActivated(int row) {
    if (m_refused || row != getComboBox()->currentIndex() || !isTakeable(row))
        return;
    Q_EMIT activated(getItemAt(row));
}
