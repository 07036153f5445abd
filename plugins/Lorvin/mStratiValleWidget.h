#pragma once
// The downhill layer table: one list entry per downhill layer record with an insert and a
// delete button, and the group box "Dati della sezione" with the soil, quota and angle of the
// layer of the list's current row.
//
// Like the uphill table it edits its own copy of the list, emits the whole new list after every
// edit and never writes to a document object; the entries are rebuilt only by setData. The soil
// and the quota apply to every selected layer (a quota kept between its neighbours' quotas),
// the angle only to the current layer. Insert needs a selection (it puts a copy of each
// selected layer after it). With an empty list, or without a current row, the panel is
// disabled and its edits do nothing. Every load of the panel controls runs with their signals
// blocked.
//
// GUI thread only.

#include "plugins/Lorvin/mLinearLayer.h"

#include <QWidget>

#include <vector>

class QGroupBox;
class QListWidget;
class QPushButton;
class iDoubleSpinBox;
class mTerrenoGroup;
class mTerreniSelectorWidget;

class mStratiValleWidget : public QWidget {
    Q_OBJECT

public:
    mStratiValleWidget();
    ~mStratiValleWidget() override;

    // Replaces the layer list and refreshes the entries, the current row and the panel; emits
    // nothing.
    void setData(mLinearLayersVector data);
    const mLinearLayersVector& getData() const { return m_data; }
    int getCurrentRow() const { return m_currentRow; }

    QListWidget* getList() const { return m_list; }
    QPushButton* getInsertButton() const { return m_insert; }
    QPushButton* getDeleteButton() const { return m_delete; }
    QGroupBox* getGroupBox() const { return m_group; }
    mTerreniSelectorWidget* getSoilSelector() const { return m_terreno; }
    iDoubleSpinBox* getQuotaSpin() const { return m_quota; }
    iDoubleSpinBox* getAngleSpin() const { return m_angle; }

Q_SIGNALS:
    void dataChanged(mLinearLayersVector data);

protected Q_SLOTS:
    void rowChanged(int row);
    void terrenoChanged(mTerrenoGroup* terreno);
    void angleChanged(double angle);
    void quotaChanged(double quota);
    void selectionChanged();
    void pbDeleteClicked();
    void pbInsertClicked();

private:
    // The rows of the selected entries, ascending.
    std::vector<int> selectedRows() const;
    bool hasCurrentLayer() const;
    // The current layer into the soil selector and the spin boxes, signals blocked; the panel
    // enabled exactly when there is a current layer.
    void loadCurrent();
    // The refresh of setData on the held list.
    void refresh();

    int m_currentRow = 0;
    mLinearLayersVector m_data;
    QListWidget* m_list = nullptr;
    QPushButton* m_insert = nullptr;
    QPushButton* m_delete = nullptr;
    QGroupBox* m_group = nullptr;
    mTerreniSelectorWidget* m_terreno = nullptr;
    iDoubleSpinBox* m_quota = nullptr;
    iDoubleSpinBox* m_angle = nullptr;
};
