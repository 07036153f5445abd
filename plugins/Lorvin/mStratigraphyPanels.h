#pragma once
// The option panels of the stratigraphy tools in the control bar, and the panel of the soil-layer
// objects. A tool panel shows "Ok" and "Annulla" (its base) and keeps its widgets and its tool's
// properties in step both ways: an edit sets the property through its setter, and each accepted
// change of the property (its after-change signal) is shown. The widgets are built and given the
// tool's values before they are connected, so building a panel changes nothing on the tool.
// A panel without a tool of its class shows the widgets' defaults and ignores every edit.
//
//   mCreateGroundwaterIACBItem  "Quota [m]"; state key "quota" (missing: 0).
//   mCreateStratMonteIACBItem   "N. Strati" (at least 1) and "Valori strati", which opens the
//                               layer table in a popup; no state keys.
//   mCreateStratValleIACBItem   "Quota [m]", "Inclinazione [gradi]" and "Terreno"; state keys
//                               "quota", "angolo" (missing: 0) and "terreno", the soil's unique
//                               id, -1 for none (missing: -1); a stored id that names no soil of
//                               "mTerreniLayer" leaves the tool's soil as it is.
//   mCreateStratoIACBItem       "N. di strati", "Strati attuali", "Angolo di inclinazione" and
//                               "Aggiungi prima"; state keys "nstrati" (missing: 0), "angolo"
//                               (missing: 0) and "aggiungiprima" (missing: false).
//   mStratoGroupCBItem          the action "Aggiungi strato", which pushes the add-layers tool
//                               in place of the running tool.
//
// Registered as their class names (parent "iOCControlBarItem", the last one "iControlBarItem";
// version 1); nothing in project files. GUI thread only.

#include "plugins/Lorvin/mStratigrafiaMonteGroup.h"

#include "family/model/mStratoTerrenoGroup.h"

#include "framework/gui/shell/iControlBarItem.h"

class QAction;
class QCheckBox;
class QPushButton;
class QSpinBox;
class iDoubleSpinBox;
class iInStream;
class iIntSpinBox;
class iNodeGroup;
class iOutStream;
class iPopupWidget;
class mCreateGroundwaterIA;
class mCreateStratMonteIA;
class mCreateStratValleIA;
class mCreateStratoIA;
class mSelectorLayerWidget;
class mStratiWidget;
class mTerreniSelectorWidget;

class mCreateGroundwaterIACBItem : public iOCControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(mCreateGroundwaterIACBItem, iOCControlBarItem, 1)

public:
    mCreateGroundwaterIACBItem();
    ~mCreateGroundwaterIACBItem() override;

    void loadState(iSettings& settings) override;
    void saveState(iSettings& settings) override;

    iDoubleSpinBox* quotaSpinBox() const { return m_quota; }

    // The tool's new level, shown.
    void slotQuotaChanged(Kestrum* sender, double quota);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

public Q_SLOTS:
    void quotaChanged(double d);

private:
    mCreateGroundwaterIA* tool() const;

    iDoubleSpinBox* m_quota = nullptr;
};

class mCreateStratMonteIACBItem : public iOCControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(mCreateStratMonteIACBItem, iOCControlBarItem, 1)

public:
    mCreateStratMonteIACBItem();
    ~mCreateStratMonteIACBItem() override;

    QSpinBox* countSpinBox() const { return m_count; }
    QPushButton* valuesButton() const { return m_values; }
    iPopupWidget* popup() const { return m_popup; }
    mStratiWidget* layerTable() const { return m_table; }

    // The tool's new records: the count and the table, with their signals blocked.
    void slotStratChanged(Kestrum* sender, mStratigraphy records);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

public Q_SLOTS:
    // Opens the layer table at the cursor.
    void isClicked();
    // Resizes the tool's records to `num`: new layers continue the last one 2 m further down,
    // with its angle, soil and profile; fewer drops the last ones.
    void isChanged(int num);
    void changedData(mStratigraphy data);

private:
    mCreateStratMonteIA* tool() const;

    QSpinBox* m_count = nullptr;
    QPushButton* m_values = nullptr;
    iPopupWidget* m_popup = nullptr;
    mStratiWidget* m_table = nullptr;
};

class mCreateStratValleIACBItem : public iOCControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(mCreateStratValleIACBItem, iOCControlBarItem, 1)

public:
    mCreateStratValleIACBItem();
    ~mCreateStratValleIACBItem() override;

    void loadState(iSettings& settings) override;
    void saveState(iSettings& settings) override;

    mTerreniSelectorWidget* soilSelector() const { return m_terreno; }
    iDoubleSpinBox* angleSpinBox() const { return m_angolo; }
    iDoubleSpinBox* quotaSpinBox() const { return m_quota; }

    // The tool's new values, shown.
    void slotQuotaChanged(Kestrum* sender, double quota);
    void slotAngoloChanged(Kestrum* sender, double angolo);
    void slotTerrenoChanged(Kestrum* sender, mTerrenoObserver terreno);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected Q_SLOTS:
    void quotaChanged(double q);
    void angoloChanged(double a);
    // A soil sets the tool's soil; any other object (or none) clears it.
    void terrenoChanged(iNodeGroup* t);

private:
    mCreateStratValleIA* tool() const;

    mTerreniSelectorWidget* m_terreno = nullptr;
    iDoubleSpinBox* m_angolo = nullptr;
    iDoubleSpinBox* m_quota = nullptr;
};

class mCreateStratoIACBItem : public iOCControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(mCreateStratoIACBItem, iOCControlBarItem, 1)

public:
    mCreateStratoIACBItem();
    ~mCreateStratoIACBItem() override;

    void loadState(iSettings& settings) override;
    void saveState(iSettings& settings) override;

    mSelectorLayerWidget* layerSelector() const { return m_layers; }
    iIntSpinBox* countSpinBox() const { return m_nstrati; }
    QCheckBox* beforeCheckBox() const { return m_prima; }
    iDoubleSpinBox* angleSpinBox() const { return m_angolo; }

    // The tool's new values, shown.
    void slotNstratiChanged(Kestrum* sender, int n);
    void slotAngoloChanged(Kestrum* sender, double a);
    void slotAggiungiprimaChanged(Kestrum* sender, bool b);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected Q_SLOTS:
    void angoloChanged(double a);
    void nstratiChanged(int n);
    void aggiungiprimaChanged(bool b);

private:
    mCreateStratoIA* tool() const;

    mSelectorLayerWidget* m_layers = nullptr;
    iIntSpinBox* m_nstrati = nullptr;
    QCheckBox* m_prima = nullptr;
    iDoubleSpinBox* m_angolo = nullptr;
};

class mStratoGroupCBItem : public iControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(mStratoGroupCBItem, iControlBarItem, 1)

public:
    mStratoGroupCBItem();
    ~mStratoGroupCBItem() override;

    QAction* addStratoAction() const { return m_add; }

    void read(iInStream& in, int version);
    void write(iOutStream& out);

public Q_SLOTS:
    // Pushes a new add-layers tool in place of the running tool.
    void slotAddStrato();

private:
    QAction* m_add = nullptr;
};
