#pragma once
// The control-bar panels of the transform tools:
// - iTransformIAControlBarItem (for an iTransformIA): the check box "Copia", which makes the tool
//   transform copies of the objects; kept in the state file under "makecopy".
// - iMirrorIAControlBarItem (for an iMirrorIA): "Copia" and the mirror axis "Asse" ("X" or "Y"),
//   kept under "axis".
// Each control writes straight into the running tool and follows the tool's own changes; the
// panel holds no value of its own. Shown for a tool of another class, a panel shows its controls
// and changes nothing.
//
// Registered as "iTransformIAControlBarItem" (parent "iOCControlBarItem") and
// "iMirrorIAControlBarItem" (parent "iTransformIAControlBarItem"), version 1. GUI thread only.
#include "framework/gui/shell/iControlBarItem.h"

#include "wendal_export.h"

class QCheckBox;
class QComboBox;
class iMirrorIA;
class iTransformIA;

class WENDAL_EXPORT iTransformIAControlBarItem : public iOCControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(iTransformIAControlBarItem, iOCControlBarItem, 1)

public:
    iTransformIAControlBarItem();
    ~iTransformIAControlBarItem() override;

    // The base's state, then "makecopy" (missing: the tool's value) into the tool.
    void loadState(iSettings& settings) override;
    // The base's state, then the tool's "makecopy".
    void saveState(iSettings& settings) override;

    QCheckBox* copyCheckBox() const { return m_makecopy; }

protected Q_SLOTS:
    void makecopyChanged(bool on);

protected:
    void slotmakecopyChanged(Kestrum* sender, bool value);

    // The panel's tool, or the current tool, when it is a transform tool; null otherwise.
    iTransformIA* transformTool() const;

    QCheckBox* m_makecopy = nullptr;
};

class WENDAL_EXPORT iMirrorIAControlBarItem : public iTransformIAControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(iMirrorIAControlBarItem, iTransformIAControlBarItem, 1)

public:
    iMirrorIAControlBarItem();
    ~iMirrorIAControlBarItem() override;

    // As the transform panel's, then "axis" (missing: the tool's axis) into the tool.
    void loadState(iSettings& settings) override;
    void saveState(iSettings& settings) override;

    QComboBox* axisComboBox() const { return m_axis; }

protected Q_SLOTS:
    // An index of -1 (no entry chosen) is no axis and changes nothing.
    void axisChanged(int index);

protected:
    void slotaxisChanged(Kestrum* sender, int value);

    // The panel's tool, or the current tool, when it is a mirror tool; null otherwise.
    iMirrorIA* mirrorTool() const;

    QComboBox* m_axis = nullptr;
};
