#pragma once
// The start-up chooser: one row per start-up entry (a 48 by 48 icon button, a bold title over a
// description), each followed by a separator line, and the check box "Visualizza al prossimo
// riavvio" whose state the owner stores. A click on an entry's button runs the entry's
// callback class by name and closes the dialog.

#include "ambrel_export.h"
#include "framework/gui/shell/iStartupCBItem.h"

#include <QDialog>
#include <QIcon>
#include <QString>
#include <QWidget>

#include <vector>

class QCheckBox;
class QVBoxLayout;

// A title in bold over a description.
class AMBREL_EXPORT iTitleDescrWidget : public QWidget {
    Q_OBJECT

public:
    iTitleDescrWidget(const QString& title, const QString& description, QWidget* parent = nullptr);
};

class AMBREL_EXPORT iStartUpWidget : public QDialog {
    Q_OBJECT

public:
    // Copies the entries; with a parent the dialog moves to half the parent's width and height.
    iStartUpWidget(QWidget* parent, const std::vector<iStartupCBItem>& entries);
    ~iStartUpWidget() override;

    // Adds a stretch to the entry layout.
    void addStretch(int stretch);

    const std::vector<iStartupCBItem>& getEntries() const { return m_entries; }

public Q_SLOTS:
    void emitVisibleAtStartup(bool visible);

Q_SIGNALS:
    void visibleAtStartupChanged(bool visible);

protected:
    // A row for entry `index`, or a separator line when index is -1.
    void addItem(int index, QIcon icon, const QString& title, const QString& description);

protected Q_SLOTS:
    // Runs the entry of the button that sent the click, then closes the dialog.
    void buttonClicked();

private:
    std::vector<iStartupCBItem> m_entries;
    QVBoxLayout* m_entryLayout = nullptr;
    QCheckBox* m_checkBox = nullptr;
};
