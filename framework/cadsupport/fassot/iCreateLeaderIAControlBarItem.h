#pragma once
// The control-bar panel of the leader tool (iCreateLeaderIA): the base, height and landing
// length of the leader, the text size and the flip, each written straight into the tool and
// following the tool's own changes. The tool keeps the values; the panel's state file keeps
// them between uses ("bleaderline", "hleaderline", "lenlandingline", "charsize", "flip").
#include "framework/gui/shell/iControlBarItem.h"

#include "fassot_export.h"

class QCheckBox;
class iCreateLeaderIA;
class iDoubleSpinBox;

class FASSOT_EXPORT iCreateLeaderIAControlBarItem : public iContControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(iCreateLeaderIAControlBarItem, iContControlBarItem, 1)

public:
    iCreateLeaderIAControlBarItem();
    ~iCreateLeaderIAControlBarItem() override;

    void loadState(iSettings& settings) override;
    void saveState(iSettings& settings) override;

protected Q_SLOTS:
    void bleaderlineChanged(double value);
    void hleaderlineChanged(double value);
    void lenlandinglineChanged(double value);
    void flipToggled(bool on);
    void charsizeChanged(double value);

protected:
    void slotbleaderlineChanged(Kestrum* sender, double value);
    void slothleaderlineChanged(Kestrum* sender, double value);
    void slotlenlandinglineChanged(Kestrum* sender, double value);
    void slotflipChanged(Kestrum* sender, bool value);
    void slotcharsizeChanged(Kestrum* sender, double value);

    // The panel's tool, or the current tool, when it is a leader tool; null otherwise.
    iCreateLeaderIA* tool() const;

    iDoubleSpinBox* m_base = nullptr;
    iDoubleSpinBox* m_height = nullptr;
    iDoubleSpinBox* m_landing = nullptr;
    QCheckBox* m_flip = nullptr;
    iDoubleSpinBox* m_charsize = nullptr;
};
