#pragma once
// The extents panel of the one-point clip-box tool in the control bar: "Ok" and "Annulla" (its
// base), then a grid of six spin boxes, "+ x", "+ y", "+ z" over "- x", "- y", "- z".
//
// The tool owns the extents; the spin boxes mirror them both ways. A spin box that commits a value
// calls the tool's setter; a setter called from anywhere sets the spin box. Since a setter ignores
// an equal value and a spin box signals only a change, the two settle after one exchange.
//
// State file "iMakeBoxFrom1PointIACBItem_iMakeBoxFrom1PointIA" (the control bar's name): the keys
// "xmax", "xmin", "ymax", "ymin", "zmax", "zmin"; a key missing from an existing file reads 0.
//
// The panel of any other tool keeps its spin boxes at zero, tied to nothing; its slots and state
// functions do only the base work. GUI thread only.

#include "framework/gui/shell/iControlBarItem.h"

class iDoubleSpinBox;
class iMakeBoxFrom1PointIA;

class iMakeBoxFrom1PointIACBItem : public iOCControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(iMakeBoxFrom1PointIACBItem, iOCControlBarItem, 1)

public:
    iMakeBoxFrom1PointIACBItem();
    ~iMakeBoxFrom1PointIACBItem() override;

    void loadState(iSettings& settings) override;
    void saveState(iSettings& settings) override;

    // The spin boxes in the order xmax, xmin, ymax, ymin, zmax, zmin.
    iDoubleSpinBox* field(int index) const { return m_fields[index]; }

protected Q_SLOTS:
    void xMaxChanged(double value);
    void xMinChanged(double value);
    void yMaxChanged(double value);
    void yMinChanged(double value);
    void zMaxChanged(double value);
    void zMinChanged(double value);

private:
    iMakeBoxFrom1PointIA* tool() const;
    void showXmax(Kestrum*, double value);
    void showXmin(Kestrum*, double value);
    void showYmax(Kestrum*, double value);
    void showYmin(Kestrum*, double value);
    void showZmax(Kestrum*, double value);
    void showZmin(Kestrum*, double value);

    iDoubleSpinBox* m_fields[6] = {};
};
