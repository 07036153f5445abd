#pragma once
// The property-grid item of a family scenario's load combinations (type "mCombinazioniCarico"):
// a push button "Visualizza" that opens a pop-up with the combination table
// (mSetCombinazioniWidget) and tool buttons to add and delete combinations and load
// conditions; a second pop-up lists the document's load conditions ("mLoadConditionsLayer",
// through a view of class "mLoadConditionsView") that are not yet in the set.
//
// Every edit stays in the table's copy until the pop-up closes; closing writes the table's set
// to every edited object, force-set, inside one begin/end change of the editor (one undo step),
// even when nothing changed. A blocked item or a locked model writes nothing. While the pop-up
// is open a grid refresh re-reads the stored value but leaves the table alone, so what the
// engineer typed is not lost; the table shows the stored set again once the pop-up closed.
//
// The table shows the EC rows when the last edited object's class is "mScenarioECGroup" or
// derives from it. Registered as a registry class (parent "iPropertyEditorItem", version 1,
// nothing stored). GUI thread only.

#include "ferrowui_export.h"

#include "family/ui/combinations/mSetCombinazioniWidget.h"
#include "framework/gui/widgets/iPropertyEditorItem.h"
#include "family/model/mCombinazioniCarico.h"

#include <QPushButton>

class iLayerListView;
class iPopupWidget;

class FERROWUI_EXPORT mPropertyEditorItemSetCombinazioni : public QPushButton, public iPropertyEditorItem {
    Q_OBJECT
    KESTRUM_DECLARE(mPropertyEditorItemSetCombinazioni, iPropertyEditorItem, 1)

public:
    mPropertyEditorItemSetCombinazioni();
    ~mPropertyEditorItemSetCombinazioni() override;

    const char* getHandledType() const override;
    bool compareProperty(Kestrum* object, unsigned index) override;
    void initWidget() override;
    void updateFromProperty() override;

    mCombinazioniCarico getValue() const;
    void setAll(mCombinazioniCarico value);

    iPopupWidget* getMainPopup() const { return m_popup; }
    iPopupWidget* getConditionsPopup() const { return m_conditionsPopup; }
    mSetCombinazioniWidget* getTable() const { return m_table; }
    QPushButton* getDelCombButton() const { return m_delComb; }
    QPushButton* getAddCombButton() const { return m_addComb; }
    QPushButton* getDelCondButton() const { return m_delCond; }
    QPushButton* getCondButton() const { return m_condButton; }
    QPushButton* getAddButton() const { return m_add; }
    QPushButton* getCancelButton() const { return m_cancel; }
    iLayerListView* getConditionsView() const { return m_view; }

public Q_SLOTS:
    void clicked();
    void closed();
    void lwpopupOkClicked();
    void lwpopupClosed();
    void slotCondButtonClicked();
    void slotAddComb();
    void slotDelCurrComb();
    void itemSelectionChanged();
    void deleteSelectedConditions();
    void listWidgetSelectionChanged();

protected:
    void initValue() override;

private:
    // The value in the table and the rows of the scenario's kind.
    void showValue();

    mCombinazioniCarico m_value;
    iPopupWidget* m_popup = nullptr;
    iPopupWidget* m_conditionsPopup = nullptr;
    mSetCombinazioniWidget* m_table = nullptr;
    QPushButton* m_delComb = nullptr;
    QPushButton* m_addComb = nullptr;
    QPushButton* m_delCond = nullptr;
    QPushButton* m_condButton = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_cancel = nullptr;
    iLayerListView* m_view = nullptr;
};
