#pragma once
// The property-grid item of a scenario's combinations (type "pCombinationSet"): a push button
// "Visualizza" that opens a pop-up editor with the combination table, tool buttons to add and
// remove combinations and load conditions, and a chooser of the document's load conditions.
// Only closing the editor writes: the edited set goes to every selected scenario, one undo step
// per closing. While the editor is open a grid refresh re-reads the stored value but leaves the
// table as it is, so what the engineer typed is not lost; the next refresh after closing shows
// the stored set.
//
// GUI thread only.

#include "product/model/pCombination.h"

#include "framework/gui/widgets/iPropertyEditorItem.h"

#include "brenmoui_export.h"

#include <QPushButton>

class iLayerListView;
class iPopupWidget;
class pCombinationSetWidget;

class BRENMOUI_EXPORT pPropertyEditorItemCombinationSet : public QPushButton, public iPropertyEditorItem {
    Q_OBJECT
    KESTRUM_DECLARE(pPropertyEditorItemCombinationSet, iPropertyEditorItem, 1)

public:
    pPropertyEditorItemCombinationSet();
    ~pPropertyEditorItemCombinationSet() override;

    const char* getHandledType() const override;
    bool compareProperty(Kestrum* object, unsigned index) override;
    void initWidget() override;
    void updateFromProperty() override;

    pCombinationSet getValue() const;
    void setAll(pCombinationSet value);
    void notifySingleChanged();

    iPopupWidget* getEditorPopup() const { return m_editor; }
    iPopupWidget* getConditionChooser() const { return m_chooser; }
    pCombinationSetWidget* getTable() const { return m_table; }
    QPushButton* getRemoveCombinationsButton() const { return m_removeCombinations; }
    QPushButton* getRemoveConditionsButton() const { return m_removeConditions; }
    QPushButton* getNewCombinationButton() const { return m_newCombination; }
    QPushButton* getConditionsButton() const { return m_conditionsButton; }
    QPushButton* getAddButton() const { return m_add; }
    iLayerListView* getConditionView() const { return m_view; }

public Q_SLOTS:
    void clicked();
    void closed();
    void lwpopupOkClicked();
    void lwpopupClosed();
    void slotCondButtonClicked();
    void addCombination();
    void removeSelectedComb();
    void itemSelectionChanged();
    void removeSelectedConditions();
    void listWidgetSelectionChanged();

protected:
    void initValue() override;

private:
    pCombinationSet m_value;
    iPopupWidget* m_editor = nullptr;
    iPopupWidget* m_chooser = nullptr;
    QPushButton* m_removeCombinations = nullptr;
    QPushButton* m_removeConditions = nullptr;
    QPushButton* m_newCombination = nullptr;
    QPushButton* m_conditionsButton = nullptr;
    QPushButton* m_add = nullptr;
    pCombinationSetWidget* m_table = nullptr;
    iLayerListView* m_view = nullptr;
};
