#pragma once
// The family's main UI mode: the geometric main UI over "iGeometricsLayer" (snaps, ortho switch,
// filters and coordinates in its status bar) with
//  - the model view: "iGeometricsLayer" in a viewer whose renderer masks are 32 ("2D", on) and
//    8 ("3D", off), the masks of the family's 2D and 3D renderers, as the first central view;
//  - the ribbon tab "&File" (first), with the groups
//      "Progetto": "Nuovo", "Apri...", "Salva" (enabled while the document is modified),
//                  "Salva con nome...";
//      "Modifica": "Annulla", "Ripeti" (enabled while there is a step to undo or redo);
//      "Aiuto":    the facade's "dynamicHelp", "Manuale", "Tutorial", "Novita'",
//                  "Informazioni..." (the about box, when one was given);
//  - the help windows: one top-level browser per key (openUrl);
//  - canQuit: a modified document asks whether to save it first.
//
// The project files are "*.<extension>" of the facade ("Progetti <name> (*.vsk)"). "Salva con
// nome..." appends ".<extension>" to a name without one; "Salva" without a file name acts as
// "Salva con nome..."; "Nuovo" and "Apri..." ask first about a modified document; a load or save
// that fails shows a warning with the layers manager's reason and leaves the document as it was.
// The commands act on the process-wide layers manager of the moment.
//
// The questions and file choices go through prompts(), which tests replace.
//
// Made with an empty main UI id: the window gives the id when it adds the mode. Registered as
// "mKarvoMainUI" (parent "SarnetGeomMainUI", version 1). GUI thread only.

#include "framework/mainui/SarnetGeomMainUI.h"

#include "ferrowui_export.h"

#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QDialog;
class QWidget;
class iLayersManager;
class iMozilla;
class iViewerContainer;

// What the project commands ask the user. Each member left empty uses Qt's standard dialog.
struct FERROWUI_EXPORT mKarvoPrompts {
    // The chosen file, empty when cancelled.
    std::function<QString(QWidget* parent, const QString& caption, const QString& filter)> openFileName;
    std::function<QString(QWidget* parent, const QString& caption, const QString& filter)> saveFileName;
    // QMessageBox::Save, QMessageBox::Discard or QMessageBox::Cancel.
    std::function<QMessageBox::StandardButton(QWidget* parent, const QString& text)> saveChanges;
    std::function<void(QWidget* parent, const QString& text)> warning;
};

class FERROWUI_EXPORT mKarvoMainUI : public SarnetGeomMainUI {
    Q_OBJECT
    KESTRUM_DECLARE(mKarvoMainUI, SarnetGeomMainUI, 1)

public:
    static const char* const FileTabId;
    static const char* const ProjectGroupId;
    static const char* const EditGroupId;
    static const char* const HelpGroupId;
    // The question canQuit, "Nuovo" and "Apri..." ask about a modified document.
    static const char* const SaveChangesText;

    mKarvoMainUI();
    ~mKarvoMainUI() override;

    // The dialog "Informazioni..." shows (not owned; null for none).
    void setAboutBox(QDialog* box);
    QDialog* aboutBox() const { return m_aboutBox; }

    // The help window of the key, made on first use (a top-level browser), titled `title`,
    // loading `address`, shown and raised.
    virtual void openUrl(const QString& key, const QString& title, const QString& address);
    // The help window of the key, null when there is none.
    iMozilla* helpWindow(const QString& key) const;

    // True with no modified document. Else asks: save (true when it succeeded), discard (true),
    // cancel (false).
    bool canQuit() override;
    // The base's, then the model view shows "iGeometricsLayer" and the commands follow the
    // process-wide layers manager.
    void postInitialize() override;

    iViewerContainer* modelView() const { return m_modelView; }
    QAction* newAction() const { return m_new; }
    QAction* openAction() const { return m_open; }
    QAction* saveAction() const { return m_save; }
    QAction* saveAsAction() const { return m_saveAs; }
    QAction* undoAction() const { return m_undo; }
    QAction* redoAction() const { return m_redo; }
    QAction* manualAction() const { return m_manual; }
    QAction* tutorialAction() const { return m_tutorial; }
    QAction* newsAction() const { return m_news; }
    QAction* aboutAction() const { return m_about; }

    static mKarvoPrompts& prompts();

public Q_SLOTS:
    // The product's help pages; nothing here.
    virtual void showTutorial();
    virtual void showPdfHelp();
    virtual void showNews();

    // The project commands; each answers whether it did what it was asked.
    bool newProject();
    bool openProject();
    bool saveProject();
    bool saveProjectAs();
    void undoStep();
    void redoStep();
    void showAboutBox();
    // The enabled states of "Salva", "Annulla" and "Ripeti".
    void updateCommands();
    // A warning box over the main window (or the warning prompt, when one is set).
    void warn(const QString& text);

private:
    void buildFileTab();
    void buildModelView();
    // Connects the command states to the process-wide layers manager of the moment (the
    // connections made before are dropped).
    void followLayersManager();
    // Asks about a modified document: false when the caller must stop.
    bool settleModifiedDocument();
    QString projectFilter() const;

    QAction* m_new = nullptr;
    QAction* m_open = nullptr;
    QAction* m_save = nullptr;
    QAction* m_saveAs = nullptr;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    QAction* m_manual = nullptr;
    QAction* m_tutorial = nullptr;
    QAction* m_news = nullptr;
    QAction* m_about = nullptr;
    iViewerContainer* m_modelView = nullptr;
    QPointer<QDialog> m_aboutBox;
    QMap<QString, QPointer<iMozilla>> m_helpWindows;
    // Holds the connections to the layers manager's signals.
    struct DocumentSlots;
    std::unique_ptr<DocumentSlots> m_documentSlots;
};
