#pragma once
// The repository scanner: a list of project files kept between sessions (the repository), the
// objects that the chosen files hold in the layers of the layer filter, a preview of their
// properties, and the import of the chosen or of all of them into the open document with new
// unique ids. Reading the files, collecting their objects and importing them are the work of
// the document's project-file scanner (iDBScanner) and of its result handler, which is created
// by name; this widget is the user interface around them, with a private layer of its own (not
// registered with the layers manager) that holds the objects found.
//
// The repository lives in the state file "iDBScannerOptions" under "paths": every path (UTF-8)
// followed by ";". "showPreview" ("true" or "false", false when missing) is read once, at
// construction: the checked state of the preview action and whether the preview shows.
//
// Registered as "iDBScannerWidget" (parent "Kestrum", version 1), created by name without
// parent. The layer palette's "Importa elementi" popup holds one. GUI thread only; scanning and
// importing run inside the slots.

#include "ambrel_export.h"
#include "platform/kestrum/Kestrum.h"

#include <QWidget>

#include <osg/ref_ptr>

#include <memory>
#include <set>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QListWidgetItem;
class iDBScanner;
class iLayerListView;
class iNodeLayer;
class iPropertyEditor;

class AMBREL_EXPORT iDBScannerWidget : public QWidget, public Kestrum {
    Q_OBJECT
    KESTRUM_DECLARE(iDBScannerWidget, Kestrum, 1)

public:
    // The state file of the repository and of the preview switch.
    static const char* const SettingsName; // "iDBScannerOptions"

    iDBScannerWidget();
    ~iDBScannerWidget() override;

    // The class of the result handler that widgets made afterwards create by name
    // ("iDBScannerHandler" at start). A class that cannot be created leaves the widget a scanner
    // without handler: it accepts no file, and its commands change nothing.
    static void setHandlerClass(const char* className);
    static const std::string& getHandlerClass();

    // The names of the layers whose objects are collected.
    void setLayerFilter(const std::set<std::string>& layerNames);
    const std::set<std::string>& getLayerFilter() const { return m_layerFilter; }

    // The repository, in order, without duplicates.
    const std::vector<std::string>& getFilePaths() const { return m_paths; }

    QListWidget* getFileList() const { return m_files; }
    iLayerListView* getObjectList() const { return m_objects; }
    iPropertyEditor* getPreview() const { return m_preview; }
    QLabel* getPathLabel() const { return m_pathLabel; }
    QAction* getPreviewAction() const { return m_previewAction; }
    iNodeLayer* getPrivateLayer() const;
    iDBScanner* getScanner() const { return m_scanner.get(); }

public Q_SLOTS:
    // Asks for project files ("Importa uno o piu' files") and adds to the repository, in the
    // dialog's order, every chosen file that the scanner accepts; the others are dropped
    // without a word. Then the repository is saved and the file list shown anew.
    void addNewDirPath();
    // Takes the selected files out of the repository and the list, saves the repository when
    // anything was selected, and collects anew (from the files still selected: none).
    void removeSelectedDirPath();
    // Does nothing.
    void setFilter();
    // Empties the private layer and collects into it the objects of the selected files from the
    // layers of the filter. A file that proves not to be a project file any more adds nothing.
    void rescan();
    // Hands the selected objects of the private layer to the scanner, which imports them.
    void importSelected();
    // Hands every object of the private layer to the scanner.
    void importAll();
    // Refills the file list with one item per repository path: the file name, the file icon
    // and, under Qt::UserRole, the full path. The selection goes with the old items, and so do
    // the objects collected from them.
    void updatePathsView();
    // With exactly one selected file the path label shows "Percorso: " and its folder; then
    // rescan().
    void itemSelectionChanged();
    void showHidePreview(bool show);

protected:
    // Appends the path unless the repository holds the same text already.
    void addFilePath(const std::string& path);
    // Reads the repository from "paths": empty parts are skipped and files that no longer exist
    // left out (the shortened repository is saved at once). Then updatePathsView().
    void readPathsFromSettings();
    // Stores the repository under "paths"; the other keys of the state file stay.
    void writePathsToSettings();

private:
    // The full path held by a file-list item.
    static std::string itemPath(const QListWidgetItem* item);

    QListWidget* m_files = nullptr;
    iLayerListView* m_objects = nullptr;
    iPropertyEditor* m_preview = nullptr;
    QLabel* m_pathLabel = nullptr;
    QAction* m_previewAction = nullptr;
    std::unique_ptr<iDBScanner> m_scanner;
    osg::ref_ptr<iNodeLayer> m_layer;
    std::vector<std::string> m_paths;
    std::set<std::string> m_layerFilter;
};
