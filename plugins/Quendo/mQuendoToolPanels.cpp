/*
 * Builds the parameter panels of the load creation tools and keeps their widgets and the tools in
 * step. An edit goes from the widget's signal through a panel slot to the tool's setter; the
 * tool's change signal comes back to another slot, which shows the value with the widget's signals
 * blocked, so the round trip ends there. A panel finds its tool by casting getInteractor() when it
 * needs it, and does nothing when there is none. Constructors show the tool's values before
 * connecting the widgets. loadState and saveState exchange the same values with the settings,
 * after the base panel has handled its own.
 */
#include "plugins/Quendo/mQuendoToolPanels.h"

#include "framework/gui/shell/iSettings.h"
#include "framework/gui/widgets/iDoubleSpinBox.h"
#include "framework/gui/widgets/iQSigBreak.h"
#include "framework/gui/widgets/iVecWidgets.h"
#include "family/model/mGeometricVolumeGroup.h"
#include "plugins/Quendo/mAsseSelectorWidget.h"
#include "plugins/Quendo/mQuendoTools.h"
#include "translation/Lingwe.h"
#include "translation/LingweText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include <vector>

namespace {

using Axis = mCaricoApplicatoGroup::mAsseRiferimento;

// The label has no parent yet; the container takes it over when it is added to the container's
// layout.
QLabel* newLabel(const char* text) {
    return new QLabel(lingwe::tr8(text));
}

// A container with a horizontal box (margin 1, spacing 4).
QHBoxLayout* addRow(QWidget*& container) {
    // Handed back through the reference, while the layout is the return value. The container owns
    // the layout and has no parent until the caller passes it to addWidget.
    container = new QWidget;
    auto* row = new QHBoxLayout(container);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(4);
    return row;
}

// A container with a one-row grid (margin 1, spacing 4 across and 0 down).
QGridLayout* addGrid(QWidget*& container) {
    container = new QWidget;
    auto* grid = new QGridLayout(container);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(0);
    return grid;
}

// Shows a value in a spin box without reporting it back.
void showValue(iDoubleSpinBox* spin, double value) {
    // The guard lasts to the end of the function. A spin box rounds to its decimals and clamps to
    // its range, so without the guard the shown value would go back to the tool: with two
    // decimals, 0.126 would return as 0.13.
    iQSigBreak guard(spin);
    spin->setValue(value);
}

void showVector(iVec2dWidget* editor, const osg::Vec2d& value) {
    // Same guard as for the spin boxes, here on the whole vector editor, so that valueChanged does
    // not write the force back to the tool.
    iQSigBreak guard(editor);
    editor->setValue(value);
}

// An axis read from a state file: 1 is Y, anything else X.
Axis axisFrom(int value) {
    // A stored 7, or a text that toInt turns into 0, therefore gives X and never an invalid axis.
    return value == mLoadConstraintBaseGroup::AsseY ? mLoadConstraintBaseGroup::AsseY : mLoadConstraintBaseGroup::AsseX;
}

// The force group of the linear and the point panel: the label and the vector editor, set from
// the tool and then connected both ways.
template <class Panel, class Tool>
void buildForceGroup(Panel* panel, Tool* tool, const char* text, QLabel*& label, iVec2dWidget*& editor) {
    // The label and editor parameters are references to the panel's members. They are filled in
    // before the tool is connected, because slotToolForzaChanged writes to the editor.
    QWidget* container = nullptr;
    QHBoxLayout* row = addRow(container);
    label = newLabel(text);
    row->addWidget(label);
    editor = new iVec2dWidget;
    editor->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(editor);
    panel->addWidget(container, QString());
    // Without a tool the group is still built. The editor then shows its own initial value, and
    // edits end in forzaChanged, which finds no tool.
    if (tool) {
        showVector(editor, tool->get_forza());
        tool->forzaChanged.connect(panel, &Panel::slotToolForzaChanged);
    }
    // Connected last, so that setting up the editor does not count as an edit by the user.
    QObject::connect(editor, &iVec2dWidget::valueChanged, panel, &Panel::forzaChanged);
}

// The couple group: the label and the spin box, set from the tool and then connected; the axis
// of the applied group is hidden.
template <class Panel, class Tool>
void buildCoupleGroup(Panel* panel, Tool* tool, const char* text, QLabel*& label, iDoubleSpinBox*& spin) {
    QWidget* container = nullptr;
    QHBoxLayout* row = addRow(container);
    label = newLabel(text);
    row->addWidget(label);
    spin = new iDoubleSpinBox;
    row->addWidget(spin);
    panel->addWidget(container, QString());
    // As in the force group, the value is shown first and the signals are connected afterwards;
    // without a tool the box just stays unused.
    if (tool) {
        showValue(spin, tool->get_coppia());
        tool->coppiaChanged.connect(panel, &Panel::slotToolCoppiaChanged);
    }
    QObject::connect(spin, qOverload<double>(&QDoubleSpinBox::valueChanged), panel, &Panel::coppiaChanged);
    // A couple has a fixed reference axis, Y, which loadCouple enforces, so there is nothing to
    // choose. Both widgets come from the applied panel, whose constructor has already run.
    panel->axisLabel()->hide();
    panel->axisSelector()->hide();
}

template <class Tool> void loadForce(Tool* tool, iSettings& settings) {
    // A missing key reads as an empty QVariant and so as 0: a state without "fx" and "fy" sets the
    // force to (0, 0) and does not keep the current one. Both components go in with one call, so
    // the tool sees a single change.
    if (tool)
        tool->set_forza(osg::Vec2d(settings.read("fx", QVariant()).toDouble(), settings.read("fy", QVariant()).toDouble()));
}

template <class Tool> void saveForce(Tool* tool, iSettings& settings) {
    if (!tool)
        return;
    // The keys must stay the same as in loadForce.
    settings.write("fx", tool->get_forza().x());
    settings.write("fy", tool->get_forza().y());
}

// Couples: "coppia", then the Y axis whatever the file holds.
template <class Tool> void loadCouple(Tool* tool, iSettings& settings) {
    if (!tool)
        return;
    // A missing key gives 0 here too. The axis is set after the applied panel has loaded its own
    // "axis" entry, so whatever that held is replaced by Y.
    tool->set_coppia(settings.read("coppia", QVariant()).toDouble());
    tool->set_asseriferimento(mLoadConstraintBaseGroup::AsseY);
}

template <class Tool> void saveCouple(Tool* tool, iSettings& settings) {
    if (tool)
        settings.write("coppia", tool->get_coppia());
}

} // namespace

// --- Applied panel -----------------------------------------------------------------------------

mCreaCaricoApplicatoIACBItem::mCreaCaricoApplicatoIACBItem() {
    // Null when the current interactor is not an applied-load tool; the widgets are built all the
    // same.
    mCreaCaricoApplicatoIA* tool = getApplicatoTool();

    QWidget* container = nullptr;
    QHBoxLayout* row = addRow(container);
    m_femLabel = newLabel("Applica a:");
    row->addWidget(m_femLabel);
    m_femTargets = new QComboBox;
    m_femTargets->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    row->addWidget(m_femTargets);
    m_axisLabel = newLabel("Asse");
    row->addWidget(m_axisLabel);
    m_axis = new mAsseSelectorWidget;
    row->addWidget(m_axis);
    m_posLabel = newLabel("Posizione [m]");
    row->addWidget(m_posLabel);
    m_pos = new iDoubleSpinBox;
    m_pos->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(m_pos);
    addWidget(container, QString());

    // Filled before the combo box is connected below, and also guarded inside, so the tool's
    // choice is not touched.
    fillFemTargets();

    if (tool) {
        // The tool's values go into the widgets first. The tool is connected before the widgets
        // are, and these are connected outside this block, since their slots test for the tool
        // themselves.
        showValue(m_pos, tool->get_pos());
        {
            iQSigBreak guard(m_axis);
            m_axis->setValue(tool->get_asseriferimento());
        }
        tool->posChanged.connect(this, &mCreaCaricoApplicatoIACBItem::slotToolPosChanged);
        tool->asseriferimentoChanged.connect(this, &mCreaCaricoApplicatoIACBItem::slotToolAxisChanged);
        tool->femtargetChanged.connect(this, &mCreaCaricoApplicatoIACBItem::slotToolFemTargetChanged);
        tool->previewChanged.connect(this, &mCreaCaricoApplicatoIACBItem::slotPreviewChanged);
    }
    connect(m_pos, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &mCreaCaricoApplicatoIACBItem::posChanged);
    connect(m_axis, &mAsseSelectorWidget::valueChanged, this, &mCreaCaricoApplicatoIACBItem::asseriferimentoChanged);
    connect(m_femTargets, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &mCreaCaricoApplicatoIACBItem::femtargetChanged);

    // Hidden, but still filled and connected, so the list follows the tool and is right if it is
    // shown again.
    m_femLabel->hide();
    m_femTargets->hide();
    sigIAStateChanged(); // "Ok" follows the tool from the start
}

mCreaCaricoApplicatoIACBItem::~mCreaCaricoApplicatoIACBItem() = default;

mCreaCaricoApplicatoIA* mCreaCaricoApplicatoIACBItem::getApplicatoTool() const {
    // Cast anew on each call and not kept, so no pointer to a tool can outlive it in the panel.
    return dynamic_cast<mCreaCaricoApplicatoIA*>(getInteractor());
}

void mCreaCaricoApplicatoIACBItem::fillFemTargets() {
    // Clearing a combo box reports index -1, and the first item added makes index 0 current.
    // Without the guard both would go through femtargetChanged and overwrite the tool's target.
    iQSigBreak guard(m_femTargets);
    // Cleared before the checks, so that without a load, a target or elements the list ends up
    // empty and shows no names of an earlier target.
    m_femTargets->clear();
    mCreaCaricoApplicatoIA* tool = getApplicatoTool();
    mCaricoGroup* load = tool ? tool->getCarico() : nullptr;
    // Each step of the chain may be missing: no tool, a tool without a load, or a load without a
    // target.
    mGeometricVolumeGroup* target = load ? load->get_target().get() : nullptr;
    if (!target)
        return;
    std::vector<mFemElement> elements;
    if (!target->getFemElements(elements))
        return;
    // The position in the list is the value exchanged with the tool, so the elements must be added
    // in the order given, without skipping one: femtarget 2 selects the third element.
    for (const mFemElement& element : elements)
        m_femTargets->addItem(QString::fromStdString(element.name));
    // Taken from the load, which also supplied the elements, while slotToolFemTargetChanged takes
    // the index from the tool.
    m_femTargets->setCurrentIndex(load->get_femtarget());
}

void mCreaCaricoApplicatoIACBItem::slotToolPosChanged(Kestrum*, double) {
    // The signal's argument is ignored and the tool asked again, so the box shows the value the
    // tool holds now, even if it was changed once more while the signal was under way.
    if (mCreaCaricoApplicatoIA* tool = getApplicatoTool())
        showValue(m_pos, tool->get_pos());
}

void mCreaCaricoApplicatoIACBItem::slotToolAxisChanged(Kestrum*, Axis) {
    if (mCreaCaricoApplicatoIA* tool = getApplicatoTool()) {
        iQSigBreak guard(m_axis);
        m_axis->setValue(tool->get_asseriferimento());
    }
}

void mCreaCaricoApplicatoIACBItem::slotToolFemTargetChanged(Kestrum*, int) {
    if (mCreaCaricoApplicatoIA* tool = getApplicatoTool()) {
        // Without the guard the new index would return through femtargetChanged as if the user had
        // picked it.
        iQSigBreak guard(m_femTargets);
        m_femTargets->setCurrentIndex(tool->get_femtarget());
    }
}

void mCreaCaricoApplicatoIACBItem::slotPreviewChanged() {
    // A new preview may have another target, so the whole list is rebuilt and not just the
    // selected index.
    fillFemTargets();
}

void mCreaCaricoApplicatoIACBItem::posChanged(double pos) {
    // The tool's change signal comes back to slotToolPosChanged, so the box ends up showing what
    // the tool accepted.
    if (mCreaCaricoApplicatoIA* tool = getApplicatoTool())
        tool->set_pos(pos);
}

void mCreaCaricoApplicatoIACBItem::asseriferimentoChanged(Axis axis) {
    if (mCreaCaricoApplicatoIA* tool = getApplicatoTool())
        tool->set_asseriferimento(axis);
}

void mCreaCaricoApplicatoIACBItem::femtargetChanged(int femtarget) {
    if (mCreaCaricoApplicatoIA* tool = getApplicatoTool())
        tool->set_femtarget(femtarget);
}

void mCreaCaricoApplicatoIACBItem::loadState(iSettings& settings) {
    mCreaCaricoIACBItem::loadState(settings);
    mCreaCaricoApplicatoIA* tool = getApplicatoTool();
    if (!tool)
        return;
    // The current value is the fallback, so a state without "pos" or "axis" leaves the tool as it
    // is. The widgets are not touched here: they follow through the tool's signals.
    tool->set_pos(settings.read("pos", tool->get_pos()).toDouble());
    tool->set_asseriferimento(axisFrom(settings.read("axis", int(tool->get_asseriferimento())).toInt()));
}

void mCreaCaricoApplicatoIACBItem::saveState(iSettings& settings) {
    mCreaCaricoIACBItem::saveState(settings);
    mCreaCaricoApplicatoIA* tool = getApplicatoTool();
    if (!tool)
        return;
    settings.write("pos", tool->get_pos());
    // Stored as a plain integer, which axisFrom turns back into an axis on loading.
    settings.write("axis", int(tool->get_asseriferimento()));
}

// Nothing goes through the stream interface; the state of the panel is kept by loadState and
// saveState.
void mCreaCaricoApplicatoIACBItem::read(iInStream&, int) {}
void mCreaCaricoApplicatoIACBItem::write(iOutStream&) {}

// --- Linear and point panels -------------------------------------------------------------------

mCreaForzaIACBItem::mCreaForzaIACBItem(const char* text) {
    // The applied panel's constructor has run by now, so the force group is added after the
    // position and axis row.
    buildForceGroup(this, getTool(), text, m_label, m_force);
}

mCreaForzaIACBItem::~mCreaForzaIACBItem() = default;

mCreaForzaIA* mCreaForzaIACBItem::getTool() const {
    // A narrower cast than getApplicatoTool: an applied-load tool that has no force gives null
    // here, and the force group then does nothing.
    return dynamic_cast<mCreaForzaIA*>(getInteractor());
}

void mCreaForzaIACBItem::slotToolForzaChanged(Kestrum*, osg::Vec2d) {
    // Asks the tool again instead of using the argument, as the position slot does.
    if (mCreaForzaIA* tool = getTool())
        showVector(m_force, tool->get_forza());
}

void mCreaForzaIACBItem::forzaChanged(osg::Vec2d forza) {
    if (mCreaForzaIA* tool = getTool())
        tool->set_forza(forza);
}

void mCreaForzaIACBItem::loadState(iSettings& settings) {
    // Position and axis come first, from the applied panel; the force follows under its own keys.
    mCreaCaricoApplicatoIACBItem::loadState(settings);
    loadForce(getTool(), settings);
}

void mCreaForzaIACBItem::saveState(iSettings& settings) {
    mCreaCaricoApplicatoIACBItem::saveState(settings);
    saveForce(getTool(), settings);
}

void mCreaForzaIACBItem::read(iInStream&, int) {}
void mCreaForzaIACBItem::write(iOutStream&) {}

// The linear and the point panel differ only in this label: a force per metre here, a plain force
// there.
mCreaCaricoLineareIACBItem::mCreaCaricoLineareIACBItem() : mCreaForzaIACBItem("F (Fx, Fy) [Kg/m]") {}

mCreaCaricoLineareIACBItem::~mCreaCaricoLineareIACBItem() = default;

mCreaCaricoPuntiformeIACBItem::mCreaCaricoPuntiformeIACBItem() : mCreaForzaIACBItem("F (Fx, Fy) [Kg]") {}

mCreaCaricoPuntiformeIACBItem::~mCreaCaricoPuntiformeIACBItem() = default;

// --- Strip panel -------------------------------------------------------------------------------

namespace {
// These labels, the keys below, the spin boxes, the values in showTool and the slots in the
// constructor all use the same index: 0 initial load, 1 final load, 2 position, 3 extension. A
// change of order must be made in all of them.
const char* const StripLabels[4] = {"Forza iniziale [Kg/m^2]", "Forza finale [Kg/m^2]", "Posizione [m]",
                                    "Estensione [m]"};
// Used for both loading and saving, so the names cannot drift apart.
const char* const StripKeys[4] = {"qiniziale", "qfinale", "x", "b"};
} // namespace

mCreaCaricoNastriformeIACBItem::mCreaCaricoNastriformeIACBItem() {
    mCreaCaricoNastriformeIA* tool = getTool();
    QWidget* container = nullptr;
    QGridLayout* grid = addGrid(container);
    for (int i = 0; i < 4; ++i) {
        m_labels[i] = newLabel(StripLabels[i]);
        // Label and box stand side by side in one row: the position, index 2, has its label in
        // column 4 and its box in column 5.
        grid->addWidget(m_labels[i], 0, 2 * i);
        m_spin[i] = new iDoubleSpinBox;
        // The user cannot enter a negative load, position or extension.
        m_spin[i]->setMinimum(0.0);
        grid->addWidget(m_spin[i], 0, 2 * i + 1);
    }
    addWidget(container, QString());
    if (tool) {
        // One slot serves the four signals because it refreshes all the boxes. The boxes must
        // exist before this point, as the slot writes to every one of them.
        tool->qinizialeChanged.connect(this, &mCreaCaricoNastriformeIACBItem::slotToolValueChanged);
        tool->qfinaleChanged.connect(this, &mCreaCaricoNastriformeIACBItem::slotToolValueChanged);
        tool->xChanged.connect(this, &mCreaCaricoNastriformeIACBItem::slotToolValueChanged);
        tool->bChanged.connect(this, &mCreaCaricoNastriformeIACBItem::slotToolValueChanged);
        showTool();
    }
    using Self = mCreaCaricoNastriformeIACBItem;
    // Pairs each box with the setter for its index, so that the loop below can connect them. This
    // comes after showTool, so the initial values are not reported as edits.
    void (Self::*slots[4])(double) = {&Self::caricoInizialeChanged, &Self::caricoFinaleChanged, &Self::xChanged,
                                      &Self::ampiezzaChanged};
    for (int i = 0; i < 4; ++i)
        connect(m_spin[i], qOverload<double>(&QDoubleSpinBox::valueChanged), this, slots[i]);
    sigIAStateChanged();
}

mCreaCaricoNastriformeIACBItem::~mCreaCaricoNastriformeIACBItem() = default;

mCreaCaricoNastriformeIA* mCreaCaricoNastriformeIACBItem::getTool() const {
    return dynamic_cast<mCreaCaricoNastriformeIA*>(getInteractor());
}

void mCreaCaricoNastriformeIACBItem::showTool() {
    if (mCreaCaricoNastriformeIA* tool = getTool()) {
        // All four are read, whichever one changed, so a value that the tool adjusts along with
        // another is shown as well.
        const double values[4] = {tool->get_qiniziale(), tool->get_qfinale(), tool->get_x(), tool->get_b()};
        for (int i = 0; i < 4; ++i)
            showValue(m_spin[i], values[i]);
    }
}

void mCreaCaricoNastriformeIACBItem::slotToolValueChanged(Kestrum*, double) {
    showTool();
}

void mCreaCaricoNastriformeIACBItem::caricoInizialeChanged(double value) {
    if (mCreaCaricoNastriformeIA* tool = getTool())
        tool->set_qiniziale(value);
}

void mCreaCaricoNastriformeIACBItem::caricoFinaleChanged(double value) {
    if (mCreaCaricoNastriformeIA* tool = getTool())
        tool->set_qfinale(value);
}

void mCreaCaricoNastriformeIACBItem::xChanged(double value) {
    if (mCreaCaricoNastriformeIA* tool = getTool())
        tool->set_x(value);
}

void mCreaCaricoNastriformeIACBItem::ampiezzaChanged(double value) {
    if (mCreaCaricoNastriformeIA* tool = getTool())
        tool->set_b(value);
}

void mCreaCaricoNastriformeIACBItem::loadState(iSettings& settings) {
    // Goes straight to the common load panel: a strip has no "pos" or "axis" entry.
    mCreaCaricoIACBItem::loadState(settings);
    mCreaCaricoNastriformeIA* tool = getTool();
    if (!tool)
        return;
    double values[4];
    // A missing key gives 0, also for the extension; the current values are not kept as a
    // fallback.
    for (int i = 0; i < 4; ++i)
        values[i] = settings.read(StripKeys[i], QVariant()).toDouble();
    tool->set_qiniziale(values[0]);
    tool->set_qfinale(values[1]);
    // The position is set before the extension, as in mCaricoNastriformeGroup::read, where "b" is
    // limited by the start.
    tool->set_x(values[2]);
    tool->set_b(values[3]);
}

void mCreaCaricoNastriformeIACBItem::saveState(iSettings& settings) {
    mCreaCaricoIACBItem::saveState(settings);
    mCreaCaricoNastriformeIA* tool = getTool();
    if (!tool)
        return;
    // Same index order as StripKeys.
    const double values[4] = {tool->get_qiniziale(), tool->get_qfinale(), tool->get_x(), tool->get_b()};
    for (int i = 0; i < 4; ++i)
        settings.write(StripKeys[i], values[i]);
}

void mCreaCaricoNastriformeIACBItem::read(iInStream&, int) {}
void mCreaCaricoNastriformeIACBItem::write(iOutStream&) {}

// --- Uniform panel -----------------------------------------------------------------------------

mCreaCaricoUniformeIACBItem::mCreaCaricoUniformeIACBItem() {
    mCreaCaricoUniformeIA* tool = getTool();
    QWidget* container = nullptr;
    QGridLayout* grid = addGrid(container);
    m_label = newLabel("Forza [Kg/m^2]");
    grid->addWidget(m_label, 0, 0);
    m_q = new iDoubleSpinBox;
    // Negative loads cannot be entered.
    m_q->setMinimum(0.0);
    grid->addWidget(m_q, 0, 1);
    addWidget(container, QString());
    if (tool) {
        // The box already exists when the tool is connected, since slotToolQChanged writes to it.
        // The box itself is connected after the value is shown.
        tool->qChanged.connect(this, &mCreaCaricoUniformeIACBItem::slotToolQChanged);
        showValue(m_q, tool->get_q());
    }
    connect(m_q, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &mCreaCaricoUniformeIACBItem::caricoChanged);
    sigIAStateChanged();
}

mCreaCaricoUniformeIACBItem::~mCreaCaricoUniformeIACBItem() = default;

mCreaCaricoUniformeIA* mCreaCaricoUniformeIACBItem::getTool() const {
    return dynamic_cast<mCreaCaricoUniformeIA*>(getInteractor());
}

void mCreaCaricoUniformeIACBItem::slotToolQChanged(Kestrum*, double) {
    if (mCreaCaricoUniformeIA* tool = getTool())
        showValue(m_q, tool->get_q());
}

void mCreaCaricoUniformeIACBItem::caricoChanged(double value) {
    if (mCreaCaricoUniformeIA* tool = getTool())
        tool->set_q(value);
}

void mCreaCaricoUniformeIACBItem::loadState(iSettings& settings) {
    mCreaCaricoIACBItem::loadState(settings);
    // A missing "q" becomes 0 and replaces the current load.
    if (mCreaCaricoUniformeIA* tool = getTool())
        tool->set_q(settings.read("q", QVariant()).toDouble());
}

void mCreaCaricoUniformeIACBItem::saveState(iSettings& settings) {
    mCreaCaricoIACBItem::saveState(settings);
    if (mCreaCaricoUniformeIA* tool = getTool())
        settings.write("q", tool->get_q());
}

void mCreaCaricoUniformeIACBItem::read(iInStream&, int) {}
void mCreaCaricoUniformeIACBItem::write(iOutStream&) {}

// --- Couple panels -----------------------------------------------------------------------------

mCreaCoppiaIACBItem::mCreaCoppiaIACBItem(const char* text) {
    // Adds the couple group below the applied panel's row and hides the axis there.
    buildCoupleGroup(this, getTool(), text, m_label, m_coppia);
}

mCreaCoppiaIACBItem::~mCreaCoppiaIACBItem() = default;

mCreaCoppiaIA* mCreaCoppiaIACBItem::getTool() const {
    return dynamic_cast<mCreaCoppiaIA*>(getInteractor());
}

void mCreaCoppiaIACBItem::slotToolCoppiaChanged(Kestrum*, double) {
    // The guarded showValue ends the round trip that starts in coppiaChanged.
    if (mCreaCoppiaIA* tool = getTool())
        showValue(m_coppia, tool->get_coppia());
}

void mCreaCoppiaIACBItem::coppiaChanged(double value) {
    if (mCreaCoppiaIA* tool = getTool())
        tool->set_coppia(value);
}

void mCreaCoppiaIACBItem::loadState(iSettings& settings) {
    // The order matters: this call may set the axis to X from the state, and loadCouple then puts
    // it back to Y.
    mCreaCaricoApplicatoIACBItem::loadState(settings);
    loadCouple(getTool(), settings);
}

void mCreaCoppiaIACBItem::saveState(iSettings& settings) {
    // Still writes "pos" and "axis"; the axis entry has no effect when a couple is loaded again.
    mCreaCaricoApplicatoIACBItem::saveState(settings);
    saveCouple(getTool(), settings);
}

void mCreaCoppiaIACBItem::read(iInStream&, int) {}
void mCreaCoppiaIACBItem::write(iOutStream&) {}

// As with the forces, the two couple panels share everything but the unit in the label.
mCreaCoppiaConcentrataIACBItem::mCreaCoppiaConcentrataIACBItem() : mCreaCoppiaIACBItem("Coppia [Kg*m]") {}

mCreaCoppiaConcentrataIACBItem::~mCreaCoppiaConcentrataIACBItem() = default;

mCreaCoppiaDistribuitaIACBItem::mCreaCoppiaDistribuitaIACBItem() : mCreaCoppiaIACBItem("Coppia [Kg*m/m]") {}

mCreaCoppiaDistribuitaIACBItem::~mCreaCoppiaDistribuitaIACBItem() = default;
