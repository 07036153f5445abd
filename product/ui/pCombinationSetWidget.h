#pragma once
// The combination table of a calculation scenario: one column per combination, one row per
// quantity (description, type, spectrum, seismic factor, checks, soil factors M, resistance
// factors R, load-condition factors A), with its cell widgets and row delegates.
//
// The factor cells are pair widgets (pCoeffParzialiAzioniWidget, with a check box for the load
// conditions; pFacTerrenoPairWidget for the soil parameters). Their fields report focus so that a
// click into a field makes its cell current. The table edits a working copy: setValue rebuilds
// everything, getValue writes the table back into the copy and returns it. Factor text that does
// not read as a number (a point is the only decimal separator) leaves the value the copy had.
//
// GUI thread only.

#include "product/model/pCombination.h"

#include "framework/gui/widgets/iPropertyEditorLineEdit.h"
#include "framework/gui/widgets/iSpreadWidget.h"

#include "brenmoui_export.h"

#include <QItemDelegate>
#include <QStyledItemDelegate>
#include <QWidget>

#include <osg/observer_ptr>

#include <map>
#include <vector>

class QCheckBox;
class QLabel;
class QTableWidget;

class BRENMOUI_EXPORT MyLineEdit : public iPropertyEditorLineEdit {
    Q_OBJECT
public:
    MyLineEdit() = default;
Q_SIGNALS:
    void focusEvent(MyLineEdit* edit);

protected:
    void focusInEvent(QFocusEvent* event) override;
};

class BRENMOUI_EXPORT pCoeffParzialiAzioniWidget : public QWidget {
    Q_OBJECT
public:
    pCoeffParzialiAzioniWidget(bool withCheckBox, QTableWidget* table, int row, int column,
                               QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    QCheckBox* checkBox() const { return m_check; }
    MyLineEdit* firstField() const { return m_first; }
    MyLineEdit* secondField() const { return m_second; }

public Q_SLOTS:
    void focusEvent(MyLineEdit* edit);

private:
    QCheckBox* m_check = nullptr;
    MyLineEdit* m_first = nullptr;
    MyLineEdit* m_second = nullptr;
    int m_row;
    int m_column;
    QTableWidget* m_table;
};

class BRENMOUI_EXPORT pFacTerrenoPairWidget : public pCoeffParzialiAzioniWidget {
    Q_OBJECT
public:
    pFacTerrenoPairWidget(QTableWidget* table, int row, int column, QWidget* parent = nullptr,
                          Qt::WindowFlags flags = {});
};

class BRENMOUI_EXPORT pDoubleColumnHeader : public QWidget {
    Q_OBJECT
public:
    explicit pDoubleColumnHeader(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    QLabel* first = nullptr;
    QLabel* second = nullptr;
};

class BRENMOUI_EXPORT pComboDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
public Q_SLOTS:
    void commitAndCloseEditor();
};

class BRENMOUI_EXPORT pSpectrumSelectorDlg : public QItemDelegate {
    Q_OBJECT
public:
    using QItemDelegate::QItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
public Q_SLOTS:
    void commitAndCloseEditor();
};

class BRENMOUI_EXPORT pCombinationSetWidget : public iSpreadWidget {
    Q_OBJECT
public:
    pCombinationSetWidget();
    ~pCombinationSetWidget() override;

    void setValue(const pCombinationSet& set);
    pCombinationSet getValue();
    std::vector<osg::observer_ptr<mLoadConditionGroup>> getSelectedConditions() const;

    // Section number (0 checks, 1 M, 2 R, 3 A) -> title row.
    const std::map<int, int>& getSectionRows() const { return m_sectionRows; }

protected:
    void rebuildAll();
    void rebuildRowHeaders();
    void rebuildColumnHeaders();
    void updateContents();
    void updateColumnContent(int column);
    void setDoubleItem(int row, int column, double value);
    void setFacTerrenoPairItem(int row, int column, const pFacTerrenoPair& pair);
    void setPartialFactorsItem(int row, int column, const pCheckablePartialFacPair& pair);
    // The item's text as a number; `previous` when the text is not one, -1.0 without an item.
    double getDoubleFromItem(int row, int column, double previous = 0.0) const;
    pFacTerrenoPair getFacTerrenoPairItem(int row, int column, const pFacTerrenoPair& previous = {0.0, 0.0}) const;
    pCheckablePartialFacPair getPartialFactorsFromItem(int row, int column,
                                                       const pCheckablePartialFacPair& previous = {true, 0.0, 0.0}) const;

private:
    pCombinationSet m_set;
    std::map<int, int> m_sectionRows;
    std::map<int, osg::observer_ptr<mLoadConditionGroup>> m_conditionRows;
    pComboDelegate* m_comboDelegate = nullptr;
    pSpectrumSelectorDlg* m_spectrumDelegate = nullptr;
};
