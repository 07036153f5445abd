#pragma once
// The option panel of the diagrams tool: the user's only way of choosing what the tool shows.
// On two rows: the load combination and the diagram kind with the button "Valori numerici"
// (always shown); for load thrusts (kind 1) the load condition, the load type and the load; for
// displacements and internal forces (kinds 4 and 5) the component; for the safety-factor map
// (kind 6) the slice labels and their character size.
//
// Panel and tool are bound both ways: a widget change sets a tool property through its setter,
// and the tool's after-change signals update the widgets (the setter's equality test ends the
// echo). The choices cascade: a combination lists its conditions and clears the condition; a
// condition lists its load types and clears type and load; a load type lists its loads and clears
// the load; a load shows its thrust. The lists are refilled only on these cascade changes, so the
// panel does not follow objects added while it is shown.
//
// The condition and load entries carry the object's unique id, never its address: an undo, a
// deletion or a reload while the panel is open leaves ids that name nothing, which read back as
// none. Only conditions enabled in the combination that carry at least one load on a soil layer
// (a target of class "mStratoBaseGroup" or derived) are listed, and only such loads.
//
// Without a current calculation the selectors stay empty and the panel does not follow the tool;
// its widgets still set the tool's properties. Every operation does nothing when the panel's
// interactor is not a diagrams tool.
//
// State file "pDiagrammiIACBItem_pDiagrammiIA": "combinazione", "tipodiagramma", "condizione"
// (unique id, -1 for none), "tipocarico", "carico" (unique id, -1 for none), "tipo_diag_pila",
// "charsize", "visualizzaetichetteconci". Loading restores them through the registry's forced
// set in the cascade's order, so that each level is set again after the level above cleared it;
// a condition or load that no longer exists comes back as none.
//
// Registered as its class name (parent "iOCControlBarItem", version 1); nothing in project
// files. GUI thread only.

#include "plugins/Virrel/pDiagrammiIA.h"

#include "framework/gui/shell/iControlBarItem.h"
#include "framework/scene/document/iPropertyTypes.h"

#include <osg/ref_ptr>

#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class iDoubleSpinBox;
class iMapPtrListWidget;
class mCaricoGroup;
class mLoadConditionGroup;
class pCalculationGroup;

class pDiagrammiIACBItem : public iOCControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(pDiagrammiIACBItem, iOCControlBarItem, 1)

public:
    pDiagrammiIACBItem();
    ~pDiagrammiIACBItem() override;

    void loadState(iSettings& settings) override;
    void saveState(iSettings& settings) override;
    // The first opening (no state saved yet): the first combination and the first diagram kind,
    // drawn at once.
    void loadFirstState() override;

    // The labels of the components: 4 displacements ("Orizzontali" 1, "Rotazioni" 2, "Verticali"
    // 0), any other kind internal forces ("Momento" 2, "Sforzo Normale" 0, "Taglio" 1); built on
    // first use, for the process.
    static const iSimpleMapList* componentMap(int kind);

    // The loads of a condition on soil layers, in the order of "iGeometricsLayer": of the classes
    // of the load-type group (every load class for -1; none for a group not in the table) whose
    // condition is `condition`. Empty without a condition or without the layer.
    static void collectConditionLoads(std::vector<osg::ref_ptr<mCaricoGroup>>& list, int group,
                                      mLoadConditionGroup* condition);

    // The fills; the last three keep their selector's signals blocked and leave no entry chosen.
    void fillCombinazioni(pCalculationGroup* calculation);
    void fillTipiDiagramma(pCalculationGroup* calculation);
    void fillCondzioni(pCalculationGroup* calculation, int combination);
    void fillTipoCarico(mLoadConditionGroup* condition);
    void fillCarichi(mLoadConditionGroup* condition, SupportedSoilLoadItem::TypeGroup group);
    // Choose the entry of the object (or group); none when no entry has it, for none and group 0.
    // The selector's signal is not blocked: the widget slot writes the value back to the tool.
    void setCurrComboCondition(mLoadConditionGroup* condition);
    void setCurrComboTipoCarico(SupportedSoilLoadItem::TypeGroup group);
    void setCurrComboCarico(mCaricoGroup* load);
    // Shows the rows of the tool's kind.
    void enable_disable();

    // The object of an entry, resolved by its unique id and checked for its class; null for
    // index -1, an entry without id, an id that names nothing or an object of another class.
    mLoadConditionGroup* getComboCondition(int index) const;
    mCaricoGroup* getComboCarico(int index) const;
    // The group of an entry, 0 for index -1.
    SupportedSoilLoadItem::TypeGroup getComboTipoCarico(int index) const;

    // Tool to panel, on the tool's after-change signals and its property-changed signal.
    void slotcombinazioneChanged(Kestrum* sender, int value);
    void slottipodiagrammaChanged(Kestrum* sender, pDiagrammiIA::pTipoDiagramma value);
    void slotcondizioneChanged(Kestrum* sender, pDiagrammiIA::LoadConditionLink value);
    void slottipoCaricoChanged(Kestrum* sender, SupportedSoilLoadItem::TypeGroup value);
    void slotcaricoChanged(Kestrum* sender, pDiagrammiIA::LoadLink value);
    void slottipoDispSollChanged(Kestrum* sender, pDiagrammiIA::tipo_soll_disp value);
    void slotetichetteconciChanged(Kestrum* sender, bool value);
    void slotcharsizeChanged(Kestrum* sender, double value);
    void slotpropertyChanged(Kestrum* sender, const char* name);

    QGridLayout* gridLayout() const { return m_grid; }
    QComboBox* combinationSelector() const { return m_combinazione; }
    QComboBox* kindSelector() const { return m_tipoDiagramma; }
    QLabel* conditionLabel() const { return m_condizioneLabel; }
    QComboBox* conditionSelector() const { return m_condizione; }
    QLabel* loadTypeLabel() const { return m_tipoCaricoLabel; }
    QComboBox* loadTypeSelector() const { return m_tipoCarico; }
    QLabel* loadLabel() const { return m_caricoLabel; }
    QComboBox* loadSelector() const { return m_carico; }
    QLabel* componentLabel() const { return m_componenteLabel; }
    iMapPtrListWidget* componentSelector() const { return m_componente; }
    QCheckBox* labelsCheckBox() const { return m_etichette; }
    QLabel* charSizeLabel() const { return m_charsizeLabel; }
    iDoubleSpinBox* charSizeBox() const { return m_charsize; }
    QPushButton* numericValuesButton() const { return m_valoriNumerici; }

protected Q_SLOTS:
    // Panel to tool: each sets one property through its setter.
    void combinazioneChanged(int index);
    void tipodiagrammaChanged(int index);
    void condizioneChanged(int index);
    void tipoCaricoChanged(int index);
    void caricoChanged(int index);
    void solldispChanged(iSimpleMapListPtr value);
    void visualizzaValoriNumerici();
    void etichetteconciChanged(bool on);
    void charsizeChanged(double value);

private:
    pDiagrammiIA* tool() const;
    pCalculationGroup* currentCalcolo() const;

    QGridLayout* m_grid = nullptr;
    QComboBox* m_combinazione = nullptr;
    QComboBox* m_tipoDiagramma = nullptr;
    QLabel* m_condizioneLabel = nullptr;
    QComboBox* m_condizione = nullptr;
    QLabel* m_tipoCaricoLabel = nullptr;
    QComboBox* m_tipoCarico = nullptr;
    QLabel* m_caricoLabel = nullptr;
    QComboBox* m_carico = nullptr;
    QLabel* m_componenteLabel = nullptr;
    iMapPtrListWidget* m_componente = nullptr;
    QCheckBox* m_etichette = nullptr;
    QLabel* m_charsizeLabel = nullptr;
    iDoubleSpinBox* m_charsize = nullptr;
    QPushButton* m_valoriNumerici = nullptr;
};
