/*
 * Keeps the check box and the axis combo box of two control-bar panels in step with the running
 * tool. A user's change goes from the Qt signal through makecopyChanged or axisChanged into the
 * tool; the tool's own signal comes back through slotmakecopyChanged or slotaxisChanged into the
 * control. The round trip ends there, because Qt emits no change signal when a control is set to
 * the value it already has. The tool is looked up anew for each step, and the step is skipped when
 * the lookup gives null.
 */
#include "framework/cadsupport/wendal/iTransformIAControlBarItem.h"

#include "framework/gui/shell/iSettings.h"
#include "framework/scene/interaction/iRotateScaleMirrorIA.h"
#include "framework/scene/interaction/iTransformIA.h"
#include "translation/Lingwe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include "translation/LingweText.h"

KESTRUM_REGISTER(iTransformIAControlBarItem)
KESTRUM_REGISTER(iMirrorIAControlBarItem)

namespace {

using lingwe::tr8;

// A container for the panel's strip with a row of margin 1 and spacing 4.
QHBoxLayout* addRow(iControlBarItem* panel) {
    auto* container = new QWidget;
    auto* layout = new QHBoxLayout(container);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(4);
    panel->addWidget(container, QString());
    return layout;
}

} // namespace

// ---- iTransformIAControlBarItem -----------------------------------------------------------------

iTransformIAControlBarItem::iTransformIAControlBarItem() {
    QHBoxLayout* row = addRow(this);
    m_makecopy = new QCheckBox(tr8("Copia"));
    row->addWidget(m_makecopy);
    if (iTransformIA* tool = transformTool()) {
        m_makecopy->setChecked(tool->get_makecopy());
        tool->sigMakecopyChanged.connect(this, &iTransformIAControlBarItem::slotmakecopyChanged);
    }
    // Connected only after the box has taken the tool's value, so that filling the panel does not
    // write back into the tool.
    connect(m_makecopy, &QCheckBox::toggled, this, &iTransformIAControlBarItem::makecopyChanged);
}

iTransformIAControlBarItem::~iTransformIAControlBarItem() = default;

iTransformIA* iTransformIAControlBarItem::transformTool() const {
    return dynamic_cast<iTransformIA*>(getInteractor());
}

void iTransformIAControlBarItem::makecopyChanged(bool on) {
    if (iTransformIA* tool = transformTool())
        tool->set_makecopy(on);
}

void iTransformIAControlBarItem::slotmakecopyChanged(Kestrum*, bool value) {
    m_makecopy->setChecked(value);
}

void iTransformIAControlBarItem::loadState(iSettings& settings) {
    iOCControlBarItem::loadState(settings);
    // The tool's present value is the default, so a file without the key leaves the tool
    // unchanged. The box is not set here: a changed value reaches it through sigMakecopyChanged.
    if (iTransformIA* tool = transformTool())
        tool->set_makecopy(settings.read("makecopy", tool->get_makecopy()).toBool());
}

void iTransformIAControlBarItem::saveState(iSettings& settings) {
    iOCControlBarItem::saveState(settings);
    if (iTransformIA* tool = transformTool())
        settings.write("makecopy", tool->get_makecopy());
}

// ---- iMirrorIAControlBarItem --------------------------------------------------------------------

iMirrorIAControlBarItem::iMirrorIAControlBarItem() {
    // The base constructor has already run, so this is a second row, added after the one with
    // "Copia".
    QHBoxLayout* row = addRow(this);
    row->addWidget(new QLabel(tr8("Asse")));
    m_axis = new QComboBox;
    m_axis->addItem("X");
    m_axis->addItem("Y");
    row->addWidget(m_axis);
    if (iMirrorIA* tool = mirrorTool()) {
        m_axis->setCurrentIndex(tool->get_axis());
        tool->sigAxisChanged.connect(this, &iMirrorIAControlBarItem::slotaxisChanged);
    }
    // The first entry added to an empty combo box becomes current and emits
    // currentIndexChanged(0). Connected before the entries were added, that signal would turn a
    // tool with axis 1 back to 0 before its value was read.
    connect(m_axis, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &iMirrorIAControlBarItem::axisChanged);
}

iMirrorIAControlBarItem::~iMirrorIAControlBarItem() = default;

iMirrorIA* iMirrorIAControlBarItem::mirrorTool() const {
    return dynamic_cast<iMirrorIA*>(getInteractor());
}

void iMirrorIAControlBarItem::axisChanged(int index) {
    // With axis 5 in the tool, slotaxisChanged asks for an index that the two entries do not have;
    // the box falls to -1 and signals it. Returning here leaves the tool at 5.
    if (index < 0)
        return;
    if (iMirrorIA* tool = mirrorTool())
        tool->set_axis(index);
}

void iMirrorIAControlBarItem::slotaxisChanged(Kestrum*, int value) {
    m_axis->setCurrentIndex(value);
}

void iMirrorIAControlBarItem::loadState(iSettings& settings) {
    iTransformIAControlBarItem::loadState(settings);
    if (iMirrorIA* tool = mirrorTool())
        tool->set_axis(settings.read("axis", tool->get_axis()).toInt());
}

void iMirrorIAControlBarItem::saveState(iSettings& settings) {
    iTransformIAControlBarItem::saveState(settings);
    if (iMirrorIA* tool = mirrorTool())
        settings.write("axis", tool->get_axis());
}
