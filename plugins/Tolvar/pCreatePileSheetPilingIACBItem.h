#pragma once
// The option panel of the pile-wall creation tool in the control bar: "Ok" and "Annulla" (its
// base, enabled as the tool allows) and, on two rows, the wall's section, material, number of
// piles, centre distance and capping-beam width, then its criterion, drawing parameters, pile
// length, excavation depth and capping-beam height.
//
// The tool owns the values; the widgets mirror them both ways. An edit calls the tool's setter;
// each change of a tool value (its changed signal) is written into its widget with the widget's
// signals left on, so a value the widget cannot hold (a number of piles above 99, a negative
// length) comes back to the tool as the widget's limit. The panel keeps the excavation depth
// within the pile length for the values that pass through its fields: a depth above the length
// is cut to the length, a length below the depth is raised to the depth.
//
// State file "pCreatePileSheetPilingIACBItem_pCreatePileSheetPilingIA" (the control bar's name):
// the keys "pileslength", "numpiles", "pilesdistance", "depth", "baseTrave", "altezzaTrave" (a
// missing key keeps the tool's value) and the unique ids "pilesection", "criterion", "material"
// and "paramDis" (-1 for none). A stored section id that names no section of "mSectionsLayer"
// leaves the tool's section as it is; an id that names no criterion, material or drawing
// parameters of the document empties that link.
//
// Registered as its class name (parent "iOCControlBarItem", version 1); nothing in project
// files. A panel without a pile-wall tool shows the widgets' construction state and ignores
// every edit. GUI thread only.

#include "plugins/Tolvar/pCreatePileSheetPilingIA.h"

#include "framework/gui/shell/iControlBarItem.h"

class QSpinBox;
class iDoubleSpinBox;
class iInStream;
class iNodeGroup;
class iOutStream;
class mCriterionsSelectorWidget;
class mMaterialSelector;
class mReinforcementSetSelectorWidget;
class mSectionsSelectorWidget;

class pCreatePileSheetPilingIACBItem : public iOCControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(pCreatePileSheetPilingIACBItem, iOCControlBarItem, 1)

public:
    pCreatePileSheetPilingIACBItem();
    ~pCreatePileSheetPilingIACBItem() override;

    void loadState(iSettings& settings) override;
    void saveState(iSettings& settings) override;

    mSectionsSelectorWidget* sectionSelector() const { return m_section; }
    mCriterionsSelectorWidget* criterionSelector() const { return m_criterion; }
    mMaterialSelector* materialSelector() const { return m_material; }
    mReinforcementSetSelectorWidget* drawingSelector() const { return m_paramDis; }
    QSpinBox* numberField() const { return m_numpiles; }
    iDoubleSpinBox* lengthField() const { return m_pileslength; }
    iDoubleSpinBox* distanceField() const { return m_pilesdistance; }
    iDoubleSpinBox* depthField() const { return m_depth; }
    iDoubleSpinBox* beamWidthField() const { return m_baseTrave; }
    iDoubleSpinBox* beamHeightField() const { return m_altezzaTrave; }

    // Tool to widget: the tool's new value, shown.
    void slotpilesectionChanged(Kestrum* sender, mSectionObserver value);
    void slotpileslengthChanged(Kestrum* sender, double value);
    void slotnumpilesChanged(Kestrum* sender, int value);
    void slotpilesdistanceChanged(Kestrum* sender, double value);
    void slotdepthChanged(Kestrum* sender, double value);
    void slotmaterialChanged(Kestrum* sender, pMaterialObserver value);
    void slotcriterionChanged(Kestrum* sender, pCriterionObserver value);
    void slotparamDisChanged(Kestrum* sender, pParamDisObserver value);
    void slotbaseTraveChanged(Kestrum* sender, double value);
    void slotaltezzaTraveChanged(Kestrum* sender, double value);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected Q_SLOTS:
    // Widget to tool. A chosen object of another class (or none) empties the link.
    void pilesectionChanged(iNodeGroup* object);
    void pileslengthChanged(double length);
    void numpilesChanged(int number);
    void pilesdistanceChanged(double distance);
    void depthChanged(double depth);
    void materialChanged(iNodeGroup* object);
    void criterionChanged(iNodeGroup* object);
    void paramDisChanged(iNodeGroup* object);
    void baseTraveChanged(double width);
    void altezzaTraveChanged(double height);

private:
    pCreatePileSheetPilingIA* tool() const;

    mSectionsSelectorWidget* m_section = nullptr;
    mCriterionsSelectorWidget* m_criterion = nullptr;
    mMaterialSelector* m_material = nullptr;
    mReinforcementSetSelectorWidget* m_paramDis = nullptr;
    QSpinBox* m_numpiles = nullptr;
    iDoubleSpinBox* m_pileslength = nullptr;
    iDoubleSpinBox* m_pilesdistance = nullptr;
    iDoubleSpinBox* m_depth = nullptr;
    iDoubleSpinBox* m_baseTrave = nullptr;
    iDoubleSpinBox* m_altezzaTrave = nullptr;
};
