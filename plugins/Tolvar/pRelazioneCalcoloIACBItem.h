#pragma once
// The option panel of the report tool in the control bar: "Ok" and "Annulla" (its base), then
// "Percorso" with the folder's line edit and a button that opens a folder dialog, and the two
// check boxes "Stampa teoria generale" and "Stampa sezione teorico-introduttiva verifiche".
//
// The tool owns the values; the widgets mirror them both ways. Every edit calls the tool's
// setter; each change of a tool value comes back into its widget. The line edit takes a value
// only when it differs from its text, so typing anywhere in the path keeps the cursor where it
// is.
//
// State file keys: "path" (the folder), "teoriagenerale" and "teoriaintrver" (the two options);
// a missing key keeps the tool's value. Registered as its class name (parent
// "iOCControlBarItem", version 1); nothing in project files. A panel without a report tool
// ignores every edit. GUI thread only.

#include "plugins/Tolvar/pRelazioneCalcoloIA.h"

#include "framework/gui/shell/iControlBarItem.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class iInStream;
class iOutStream;

class pRelazioneCalcoloIACBItem : public iOCControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(pRelazioneCalcoloIACBItem, iOCControlBarItem, 1)

public:
    pRelazioneCalcoloIACBItem();
    ~pRelazioneCalcoloIACBItem() override;

    void loadState(iSettings& settings) override;
    void saveState(iSettings& settings) override;

    QLineEdit* pathField() const { return m_path; }
    QPushButton* folderButton() const { return m_folder; }
    QCheckBox* generalTheoryBox() const { return m_teoriagenerale; }
    QCheckBox* checkTheoryBox() const { return m_teoriaintrver; }

    // Tool to widget.
    void slotDestpathChanged(Kestrum* sender, std::string path);
    void slotstampateoriageneraleChanged(Kestrum* sender, bool on);
    void slotstampaparteteorintrverChanged(Kestrum* sender, bool on);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

public Q_SLOTS:
    // A folder dialog that starts at the line edit's folder; the chosen folder goes into it.
    void selectDestPath();

protected Q_SLOTS:
    // Widget to tool.
    void destpathChanged(const QString& text);
    void stampateoriaChanged(bool on);
    void stampaintrverChanged(bool on);

private:
    pRelazioneCalcoloIA* tool() const;

    QLineEdit* m_path = nullptr;
    QPushButton* m_folder = nullptr;
    QCheckBox* m_teoriagenerale = nullptr;
    QCheckBox* m_teoriaintrver = nullptr;
};
