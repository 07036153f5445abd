/*
 * Turns a choice in a two-entry combo box into a typed axis value and, in the property-grid item,
 * into a write to the edited objects. A pick runs from currentIndexChanged through valueChanged
 * and activated to writeAll. The other way, initValue reads m_value and updateFromProperty shows
 * it with signals blocked, which keeps the two paths from feeding each other.
 */
#include "plugins/Quendo/mAsseSelectorWidget.h"

#include "framework/gui/widgets/iQSigBreak.h"

mAsseSelectorWidget::mAsseSelectorWidget() {
    init();
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, &mAsseSelectorWidget::currentIndexChanged);
}

mAsseSelectorWidget::~mAsseSelectorWidget() = default;

void mAsseSelectorWidget::init() {
    // Adding the first entry to an empty combo box selects it, which would otherwise be reported
    // as a pick of X.
    iQSigBreak guard(this);
    clear();
    addItem("X", int(mLoadConstraintBaseGroup::AsseX));
    addItem("Y", int(mLoadConstraintBaseGroup::AsseY));
}

void mAsseSelectorWidget::setValue(mCaricoApplicatoGroup::mAsseRiferimento value) {
    // findData gives -1 for an unknown value, and index -1 clears the selection; AsseY has item
    // data 1 and so selects the second entry.
    setCurrentIndex(findData(int(value), Qt::UserRole, Qt::MatchExactly));
}

void mAsseSelectorWidget::currentIndexChanged(int index) {
    if (index < 0)
        return; // nothing selected: no axis to report
    // The axis comes from the item data, not from the index, so the entries could be reordered
    // without changing what is reported.
    Q_EMIT valueChanged(static_cast<mCaricoApplicatoGroup::mAsseRiferimento>(itemData(index).toInt()));
}

mPropertyEditorItemAsseSelector::mPropertyEditorItemAsseSelector() = default;
mPropertyEditorItemAsseSelector::~mPropertyEditorItemAsseSelector() = default;

const char* mPropertyEditorItemAsseSelector::getHandledType() const {
    return "mCaricoApplicatoGroup::mAsseRiferimento";
}

bool mPropertyEditorItemAsseSelector::compareProperty(Kestrum* object, unsigned index) {
    return targetsDiffer<mAsseRiferimento>(object, index);
}

void mPropertyEditorItemAsseSelector::initValue() {
    readLastTarget(m_value);
}

void mPropertyEditorItemAsseSelector::initWidget() {
    connect(this, &mAsseSelectorWidget::valueChanged, this, &mPropertyEditorItemAsseSelector::activated);
}

void mPropertyEditorItemAsseSelector::updateFromProperty() {
    // Showing a value never writes it back.
    iQSigBreak guard(this);
    setValue(shownValue(m_value));
}

void mPropertyEditorItemAsseSelector::setAll(mAsseRiferimento value) {
    writeAll(value);
}

void mPropertyEditorItemAsseSelector::activated(mCaricoApplicatoGroup::mAsseRiferimento value) {
    setAll(value);
}

void mPropertyEditorItemAsseSelector::read(iInStream&, int) {}
void mPropertyEditorItemAsseSelector::write(iOutStream&) {}
