#pragma once
// The uphill layer table: one list entry per layer record ("Strato 1", "Strato 2", ...) with an
// insert and a delete button, and the group box "Dati dello strato" with the selected layer's
// soil, quota, angle and profile.
//
// The panel shows what the selection may edit: the first layer its soil and profile, the others
// their soil, quota (one layer at a time) and angle. The widget edits its own copy of the list
// and emits the whole new list after every edit (dataChanged); it never writes to a document
// object. Insert with a selection emits a new list and leaves the copy as it is; the entries are
// rebuilt only by setData, with which the owner passes the emitted list back. Rules:
//  - a typed quota is kept between the quotas of the layers above and below;
//  - the first layer is never deleted, nor every layer at once;
//  - insert appends a layer 2 m below the last one (a default layer on an empty list), or puts
//    a copy of each selected layer right after it, half-way to the next layer (2 m below the
//    last one).
// Every load of the panel controls runs with their signals blocked, so loading never edits.
//
// GUI thread only.

#include "plugins/Lorvin/mStratigrafiaMonteGroup.h"

#include <QWidget>

#include <vector>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class iDoubleSpinBox;
class iNodeGroup;
class mButtonProfileWidget;
class mTerreniSelectorWidget;

class mStratiWidget : public QWidget {
    Q_OBJECT

public:
    mStratiWidget();
    ~mStratiWidget() override;

    // Replaces the layer list and refreshes the entries and the panel; emits nothing.
    void setData(mStratigraphy data);
    const mStratigraphy& getData() const { return m_data; }

    QListWidget* getList() const { return m_list; }
    QPushButton* getInsertButton() const { return m_insert; }
    QPushButton* getDeleteButton() const { return m_delete; }
    QGroupBox* getGroupBox() const { return m_group; }
    mTerreniSelectorWidget* getSoilSelector() const { return m_terreno; }
    iDoubleSpinBox* getQuotaSpin() const { return m_quota; }
    iDoubleSpinBox* getAngleSpin() const { return m_angle; }
    mButtonProfileWidget* getProfileButton() const { return m_profile; }
    QLabel* getSoilLabel() const { return m_soilLabel; }
    QLabel* getQuotaLabel() const { return m_quotaLabel; }
    QLabel* getAngleLabel() const { return m_angleLabel; }
    QLabel* getProfileLabel() const { return m_profileLabel; }

Q_SIGNALS:
    void dataChanged(mStratigraphy data);

protected Q_SLOTS:
    void terrenoChanged(iNodeGroup* terreno);
    void angleChanged(double angle);
    void quotaChanged(double quota);
    void selectionChanged();
    void pbDeleteClicked();
    void pbInsertClicked();
    void profileDataChanged(mPointsArray& profile);
    // Loads layer i into the panel (nothing for a row outside the list).
    void updateDatiStrato(int i);

private:
    // The rows of the selected entries, as the list reports them.
    std::vector<int> selectedRows() const;
    // With at least one entry selected: `edit` on each selected layer of the list, then
    // dataChanged.
    template <class F> void editSelected(F edit);

    mStratigraphy m_data;
    QListWidget* m_list = nullptr;
    QPushButton* m_insert = nullptr;
    QPushButton* m_delete = nullptr;
    QGroupBox* m_group = nullptr;
    mTerreniSelectorWidget* m_terreno = nullptr;
    iDoubleSpinBox* m_quota = nullptr;
    iDoubleSpinBox* m_angle = nullptr;
    mButtonProfileWidget* m_profile = nullptr;
    QLabel* m_soilLabel = nullptr;
    QLabel* m_quotaLabel = nullptr;
    QLabel* m_angleLabel = nullptr;
    QLabel* m_profileLabel = nullptr;
};
