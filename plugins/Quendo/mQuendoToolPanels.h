#pragma once
// The option panels of the load-creation tools, shown by the control bar while their tool runs.
// A panel only reads and sets the properties of its tool (which passes them on to the preview
// load) and keeps its values between runs in the tool's state file ("<panel>_<tool>.xml").
//
// Each panel sets its widgets from the tool before it connects them, so building a panel changes
// nothing on the tool. Afterwards a widget's change goes to the tool's setter, and a change of
// the tool is shown in the widget with the widget's signals blocked (the tool already holds the
// value), so the two never echo and a widget's rounding never alters the tool.
//
// The applied panel (linear, point and couple panels) starts with the FEM-target choice
// "Applica a:" (built, filled from the preview's target after every rebuild of the preview, and
// wired, but hidden), the axis "Asse" and the position "Posizione [m]"; the couple panels hide
// the axis as well. A panel whose running tool is not of its tool class shows its widgets with
// their defaults, and its slots and state operations do nothing beyond the base's.
//
// State keys, after those of the family base ("loadcondition"):
//   applied  "pos", "axis" (missing: the tool's value; an axis other than 1 reads as X);
//   linear, point  "fx", "fy"; strip "qiniziale", "qfinale", "x", "b"; uniform "q";
//   couples  "coppia", and the axis is Y after loading whatever "axis" holds.
// A missing value of the kind's keys reads as 0. GUI thread only.

#include "family/model/mCaricoApplicatoGroup.h"
#include "family/ui/mCreaCaricoIACBItem.h"

#include <osg/Vec2d>

class QComboBox;
class QLabel;
class iDoubleSpinBox;
class iInStream;
class iOutStream;
class iVec2dWidget;
class mAsseSelectorWidget;
class mCreaCaricoApplicatoIA;
class mCreaCaricoNastriformeIA;
class mCreaCaricoUniformeIA;
class mCreaCoppiaIA;
class mCreaForzaIA;

class mCreaCaricoApplicatoIACBItem : public mCreaCaricoIACBItem {
    Q_OBJECT
    KESTRUM_DECLARE(mCreaCaricoApplicatoIACBItem, mCreaCaricoIACBItem, 1)

public:
    mCreaCaricoApplicatoIACBItem();
    ~mCreaCaricoApplicatoIACBItem() override;

    void loadState(iSettings& settings) override;
    void saveState(iSettings& settings) override;

    QLabel* femTargetLabel() const { return m_femLabel; }
    QComboBox* femTargetSelector() const { return m_femTargets; }
    QLabel* axisLabel() const { return m_axisLabel; }
    mAsseSelectorWidget* axisSelector() const { return m_axis; }
    QLabel* posLabel() const { return m_posLabel; }
    iDoubleSpinBox* posSpinBox() const { return m_pos; }

    // The names of the FEM element sets of the preview's target, the load's own selected; empty
    // without a preview, a target or elements. Emits nothing.
    void fillFemTargets();

    // The tool's changes, shown.
    void slotToolPosChanged(Kestrum* sender, double pos);
    void slotToolAxisChanged(Kestrum* sender, mCaricoApplicatoGroup::mAsseRiferimento axis);
    void slotToolFemTargetChanged(Kestrum* sender, int femtarget);
    void slotPreviewChanged();

    void read(iInStream& in, int version);
    void write(iOutStream& out);

public Q_SLOTS:
    void posChanged(double pos);
    void asseriferimentoChanged(mCaricoApplicatoGroup::mAsseRiferimento axis);
    void femtargetChanged(int femtarget);

protected:
    mCreaCaricoApplicatoIA* getApplicatoTool() const;

private:
    QLabel* m_femLabel = nullptr;
    QComboBox* m_femTargets = nullptr;
    QLabel* m_axisLabel = nullptr;
    mAsseSelectorWidget* m_axis = nullptr;
    QLabel* m_posLabel = nullptr;
    iDoubleSpinBox* m_pos = nullptr;
};

// The panel of the two force tools: the force group (label and vector editor) under the applied
// group, its value kept in the settings as "fx" and "fy". A C++ step only: the class registry
// names mCreaCaricoApplicatoIACBItem as the parent of the two panels.
class mCreaForzaIACBItem : public mCreaCaricoApplicatoIACBItem {
    Q_OBJECT

public:
    ~mCreaForzaIACBItem() override;

    void loadState(iSettings& settings) override;
    void saveState(iSettings& settings) override;

    QLabel* forceLabel() const { return m_label; }
    iVec2dWidget* forceEditor() const { return m_force; }

    void slotToolForzaChanged(Kestrum* sender, osg::Vec2d forza);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

public Q_SLOTS:
    void forzaChanged(osg::Vec2d forza);

protected:
    // `text`: the force label with its unit.
    explicit mCreaForzaIACBItem(const char* text);

private:
    mCreaForzaIA* getTool() const;

    QLabel* m_label = nullptr;
    iVec2dWidget* m_force = nullptr;
};

// "F (Fx, Fy) [Kg/m]".
class mCreaCaricoLineareIACBItem : public mCreaForzaIACBItem {
    Q_OBJECT
    KESTRUM_DECLARE(mCreaCaricoLineareIACBItem, mCreaCaricoApplicatoIACBItem, 1)

public:
    mCreaCaricoLineareIACBItem();
    ~mCreaCaricoLineareIACBItem() override;
};

// "F (Fx, Fy) [Kg]".
class mCreaCaricoPuntiformeIACBItem : public mCreaForzaIACBItem {
    Q_OBJECT
    KESTRUM_DECLARE(mCreaCaricoPuntiformeIACBItem, mCreaCaricoApplicatoIACBItem, 1)

public:
    mCreaCaricoPuntiformeIACBItem();
    ~mCreaCaricoPuntiformeIACBItem() override;
};

class mCreaCaricoNastriformeIACBItem : public mCreaCaricoIACBItem {
    Q_OBJECT
    KESTRUM_DECLARE(mCreaCaricoNastriformeIACBItem, mCreaCaricoIACBItem, 1)

public:
    mCreaCaricoNastriformeIACBItem();
    ~mCreaCaricoNastriformeIACBItem() override;

    void loadState(iSettings& settings) override;
    void saveState(iSettings& settings) override;

    // 0 "qiniziale", 1 "qfinale", 2 "x", 3 "b".
    iDoubleSpinBox* spinBox(int i) const { return i >= 0 && i < 4 ? m_spin[i] : nullptr; }
    QLabel* label(int i) const { return i >= 0 && i < 4 ? m_labels[i] : nullptr; }

    void slotToolValueChanged(Kestrum* sender, double value);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

public Q_SLOTS:
    void caricoInizialeChanged(double value);
    void caricoFinaleChanged(double value);
    void xChanged(double value);
    void ampiezzaChanged(double value);

private:
    mCreaCaricoNastriformeIA* getTool() const;
    void showTool();

    QLabel* m_labels[4] = {};
    iDoubleSpinBox* m_spin[4] = {};
};

class mCreaCaricoUniformeIACBItem : public mCreaCaricoIACBItem {
    Q_OBJECT
    KESTRUM_DECLARE(mCreaCaricoUniformeIACBItem, mCreaCaricoIACBItem, 1)

public:
    mCreaCaricoUniformeIACBItem();
    ~mCreaCaricoUniformeIACBItem() override;

    void loadState(iSettings& settings) override;
    void saveState(iSettings& settings) override;

    QLabel* loadLabel() const { return m_label; }
    iDoubleSpinBox* loadSpinBox() const { return m_q; }

    void slotToolQChanged(Kestrum* sender, double q);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

public Q_SLOTS:
    void caricoChanged(double value);

private:
    mCreaCaricoUniformeIA* getTool() const;

    QLabel* m_label = nullptr;
    iDoubleSpinBox* m_q = nullptr;
};

// The panel of the two couple tools: the couple group (label and spin box) under the applied
// group with its axis hidden, the value kept in the settings as "coppia". A C++ step only.
class mCreaCoppiaIACBItem : public mCreaCaricoApplicatoIACBItem {
    Q_OBJECT

public:
    ~mCreaCoppiaIACBItem() override;

    void loadState(iSettings& settings) override;
    void saveState(iSettings& settings) override;

    QLabel* coupleLabel() const { return m_label; }
    iDoubleSpinBox* coupleSpinBox() const { return m_coppia; }

    void slotToolCoppiaChanged(Kestrum* sender, double coppia);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

public Q_SLOTS:
    void coppiaChanged(double value);

protected:
    // `text`: the couple label with its unit.
    explicit mCreaCoppiaIACBItem(const char* text);

private:
    mCreaCoppiaIA* getTool() const;

    QLabel* m_label = nullptr;
    iDoubleSpinBox* m_coppia = nullptr;
};

// "Coppia [Kg*m]".
class mCreaCoppiaConcentrataIACBItem : public mCreaCoppiaIACBItem {
    Q_OBJECT
    KESTRUM_DECLARE(mCreaCoppiaConcentrataIACBItem, mCreaCaricoApplicatoIACBItem, 1)

public:
    mCreaCoppiaConcentrataIACBItem();
    ~mCreaCoppiaConcentrataIACBItem() override;
};

// "Coppia [Kg*m/m]".
class mCreaCoppiaDistribuitaIACBItem : public mCreaCoppiaIACBItem {
    Q_OBJECT
    KESTRUM_DECLARE(mCreaCoppiaDistribuitaIACBItem, mCreaCaricoApplicatoIACBItem, 1)

public:
    mCreaCoppiaDistribuitaIACBItem();
    ~mCreaCoppiaDistribuitaIACBItem() override;
};
