#pragma once
// The point table of a profile: an editable two-column table "X [m]" / "Y [m]" of the points of
// a point list, with an insert and a delete button beside it.
//
// The first point of the list (the layer's local origin) is not shown: row r shows point r + 1.
// The widget edits its own copy of the list and emits the whole list after every accepted
// change; it never writes to a document object. Insert and delete change the list without
// redisplaying it: the owner passes the emitted list back through setValue, which rebuilds the
// rows. Rules of the cells:
//  - X: a negative value is taken as 0; a value smaller than the x of the point above, or (not
//    in the last row) larger than the x of the point below, is refused: the cell gets the
//    stored x back and nothing is emitted. Equal neighbours are accepted. The cell keeps the
//    text as typed (a typed -3 reads -3 though 0 is stored) until the next display.
//  - Y: any value.
//  Text that is no number reads as 0. Numbers are shown in general format with Qt's default
//  precision and read in the C locale, whatever the process locale is.
//
// GUI thread only.

#include "plugins/Lorvin/mStratoPerPuntiGroup.h"

#include <QWidget>

class QGroupBox;
class QPushButton;
class QTableWidgetItem;
class iSpreadWidget;

class mProfiloWidget : public QWidget {
    Q_OBJECT

public:
    mProfiloWidget();
    ~mProfiloWidget() override;

    // Replaces the point list and redisplays it; emits nothing.
    void setValue(mPointsArray& points);
    const mPointsArray& getValue() const { return m_points; }

    iSpreadWidget* getSpread() const { return m_spread; }
    QGroupBox* getGroupBox() const { return m_group; }
    QPushButton* getInsertButton() const { return m_insert; }
    QPushButton* getDeleteButton() const { return m_delete; }

    // The text of a number as the table shows it.
    static QString numberText(double value);

Q_SIGNALS:
    void valueChanged(mPointsArray& points);

protected Q_SLOTS:
    void spreadChanged(QTableWidgetItem* item);
    void pbDeleteClicked();
    void pbInsertClicked();
    void selectionChanged();

protected:
    void UpdateSpread();

private:
    // The distinct rows that hold a selected cell, ascending.
    std::vector<int> selectedRows() const;

    mPointsArray m_points;
    QGroupBox* m_group = nullptr;
    iSpreadWidget* m_spread = nullptr;
    QPushButton* m_insert = nullptr;
    QPushButton* m_delete = nullptr;
};
