#pragma once
// The profile of a layer where a row has room for one button: a button "Modifica" that opens
// the point table (mProfiloWidget) in a popup at the mouse cursor. An edit made in the table
// leaves the widget as profileChanged with the table's whole list; the stored profile changes
// only through setValue, so a later click shows the profile the owner last gave.
//
// GUI thread only.

#include "plugins/Lorvin/mStratoPerPuntiGroup.h"

#include <QWidget>

class QPushButton;
class iPopupWidget;
class mProfiloWidget;

class mButtonProfileWidget : public QWidget {
    Q_OBJECT

public:
    mButtonProfileWidget();
    ~mButtonProfileWidget() override;

    // Stores a copy and gives it to the point table; emits nothing.
    void setValue(mPointsArray& profile);
    const mPointsArray& getValue() const { return m_profile; }

    QPushButton* getButton() const { return m_button; }
    iPopupWidget* getPopup() const { return m_popup; }
    mProfiloWidget* getEditor() const { return m_editor; }

Q_SIGNALS:
    void profileChanged(mPointsArray& profile);

public Q_SLOTS:
    // Loads the stored profile into the table and opens the popup at the cursor.
    void butClicked();
    void changedData(mPointsArray& profile);

private:
    mPointsArray m_profile;
    iPopupWidget* m_popup = nullptr;
    mProfiloWidget* m_editor = nullptr;
    QPushButton* m_button = nullptr;
};
