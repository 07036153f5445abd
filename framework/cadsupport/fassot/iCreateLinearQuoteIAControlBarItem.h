#pragma once
// The control-bar panel of the linear-dimension tool (iCreateLinearQuoteIA): the text
// distance (negative puts the text below the dimension line), the overshoot of the extension
// lines, the text size and the text flip, each written straight into the tool and following
// the tool's own changes. The state file keeps "textoffset", "extlineoffset", "charsize" and
// "fliptext" between uses.
#include "framework/gui/shell/iControlBarItem.h"

#include "fassot_export.h"

class QCheckBox;
class iCreateLinearQuoteIA;
class iDoubleSpinBox;

class FASSOT_EXPORT iCreateLinearQuoteIAControlBarItem : public iContControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(iCreateLinearQuoteIAControlBarItem, iContControlBarItem, 1)

public:
    iCreateLinearQuoteIAControlBarItem();
    ~iCreateLinearQuoteIAControlBarItem() override;

    void loadState(iSettings& settings) override;
    void saveState(iSettings& settings) override;

protected Q_SLOTS:
    void textoffsetChanged(double value);
    void extlineoffsetChanged(double value);
    void charsizeChanged(double value);
    void fliptextToggled(bool on);

protected:
    void slottextoffsetChanged(Kestrum* sender, double value);
    void slotextlineoffsetChanged(Kestrum* sender, double value);
    void slotcharsizeChanged(Kestrum* sender, double value);
    void slotfliptextChanged(Kestrum* sender, bool value);

    // The panel's tool, or the current tool, when it is a linear-dimension tool; null otherwise.
    iCreateLinearQuoteIA* tool() const;

    iDoubleSpinBox* m_textoffset = nullptr;
    iDoubleSpinBox* m_extlineoffset = nullptr;
    iDoubleSpinBox* m_charsize = nullptr;
    QCheckBox* m_fliptext = nullptr;
};
