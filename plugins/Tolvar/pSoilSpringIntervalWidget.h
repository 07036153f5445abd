#pragma once
// The editor of a wall's soil-spring intervals, and the property-grid item built on it.
//
// pSoilSpringIntervalWidget: the list of the intervals ("Intervallo 1", "Intervallo 2", ...),
// buttons to split the current interval in two halves and to delete it (its length goes to
// the previous interval, or to the next one for the first), and the fields of the current
// interval: its length (normalised), the stiffness reduction factor K and the rule of the
// springs' limit pressure. Every edit keeps the sum of the lengths: a length edit moves the
// difference to the next interval (to the previous one for the last) and is refused, with the
// field set back, when the interval would get shorter than 0.05 or its neighbour 0.05 or
// shorter. With one interval the delete button and the length field are disabled. Every
// change of the edited list is announced by dataChanged().
//
// pPropertyEditorItempSpringIntervalDataArray: that widget in the property grid for properties
// of type "pSpringIntervalDataArray" (a wall's "intervals"); an edit writes the whole list to
// every edited object, a locked model shows the stored list again.
//
// GUI thread only.

#include "plugins/Tolvar/pSpringInterval.h"

#include "framework/gui/widgets/iPropertyEditorItem.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class iDoubleSpinBox;

class pSoilSpringIntervalWidget : public QWidget {
    Q_OBJECT

public:
    explicit pSoilSpringIntervalWidget(QWidget* parent = nullptr);
    ~pSoilSpringIntervalWidget() override;

    void setData(const pSpringIntervalDataArray& data);
    const pSpringIntervalDataArray& getData() const { return data; }
    int getCurrent() const { return current; }

    QListWidget* getList() const { return m_list; }
    QPushButton* getInsertButton() const { return m_insert; }
    QPushButton* getDeleteButton() const { return m_delete; }
    QGroupBox* getGroupBox() const { return m_group; }
    iDoubleSpinBox* getLengthField() const { return m_length; }
    iDoubleSpinBox* getFactorField() const { return m_factor; }
    QComboBox* getRuleField() const { return m_rule; }

Q_SIGNALS:
    void dataChanged(pSpringIntervalDataArray& data);

public Q_SLOTS:
    void lengthChanged(double value);
    void whoClsChanged(int index);
    void redfacChanged(double value);
    void pbDeleteClicked();
    void pbInsertClicked();
    void rowChanged(int row);

protected:
    pSpringIntervalDataArray data;
    int current = 0;

private:
    bool hasCurrent() const { return current >= 0 && current < static_cast<int>(data.size()); }
    void updateEnabled();
    void showCurrent();

    QListWidget* m_list = nullptr;
    QPushButton* m_insert = nullptr;
    QPushButton* m_delete = nullptr;
    QGroupBox* m_group = nullptr;
    iDoubleSpinBox* m_length = nullptr;
    iDoubleSpinBox* m_factor = nullptr;
    QComboBox* m_rule = nullptr;
};

class pPropertyEditorItempSpringIntervalDataArray : public pSoilSpringIntervalWidget, public iPropertyEditorItem {
    Q_OBJECT
    KESTRUM_DECLARE(pPropertyEditorItempSpringIntervalDataArray, iPropertyEditorItem, 1)

public:
    pPropertyEditorItempSpringIntervalDataArray();
    ~pPropertyEditorItempSpringIntervalDataArray() override;

    const char* getHandledType() const override;
    bool compareProperty(Kestrum* object, unsigned index) override;
    void initWidget() override;
    void updateFromProperty() override;

    const pSpringIntervalDataArray& getValue() const { return m_value; }

public Q_SLOTS:
    void dataChanged(pSpringIntervalDataArray& data);

protected:
    void initValue() override;

private:
    pSpringIntervalDataArray m_value;
};
