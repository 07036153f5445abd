/*
 * Shows the objects stored in project files and imports chosen ones into the database. The user
 * keeps a list of files, held in m_paths and saved in the settings; each change of the file
 * selection empties a private layer and has the scanner fill it again from the selected files. The
 * object list and the property editor both view that layer, and the import actions hand its
 * selected objects, or all of them, to the scanner. The layer therefore has to outlive the views'
 * use of it, and its content lasts only until the next scan.
 */
#include "framework/gui/widgets/iDBScannerWidget.h"

#include "framework/gui/shell/AmbrelLibrary.h"
#include "framework/gui/shell/iSettings.h"
#include "framework/gui/widgets/iLayerListView.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/scene/document/iDBScanner.h"
#include "framework/scene/document/iNodeLayer.h"
#include "translation/Lingwe.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStringList>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include "translation/LingweText.h"

AMBREL_REGISTER(iDBScannerWidget)

const char* const iDBScannerWidget::SettingsName = "iDBScannerOptions";

namespace {
using lingwe::tr8;

// One name for the whole process, created on first use. It is read when a widget is constructed,
// so a later change affects only widgets built after it.
std::string& handlerClass() {
    static std::string name = "iDBScannerHandler";
    return name;
}

// The handler made by name; null when the class cannot be created or is no handler.
iDBScannerHandler* makeHandler() {
    // An object of another class is deleted here, since nobody else would hold it; the caller then
    // gets null.
    Kestrum* made = Kestrum::newClass(handlerClass());
    auto* handler = dynamic_cast<iDBScannerHandler*>(made);
    if (made && !handler)
        delete made;
    return handler;
}

// The translated text serves as label, tooltip and status tip. The action belongs to the tool bar
// and is returned for connecting.
QAction* addToolAction(QToolBar* bar, const char* icon, const char* text) {
    const QString label = tr8(text);
    QAction* action = bar->addAction(QIcon(icon), label);
    action->setToolTip(label);
    action->setStatusTip(label);
    return action;
}
} // namespace

// A null name is stored as an empty string, because a std::string cannot be assigned from a null
// pointer.
void iDBScannerWidget::setHandlerClass(const char* className) {
    handlerClass() = className ? className : "";
}

const std::string& iDBScannerWidget::getHandlerClass() {
    return handlerClass();
}

iDBScannerWidget::iDBScannerWidget() : QWidget(nullptr) {
    // Layer and scanner come first: the file list connected below can trigger rescan(), which uses
    // both.
    m_layer = new iNodeLayer;
    m_scanner = std::make_unique<iDBScanner>(makeHandler());

    m_files = new QListWidget;
    m_files->setIconSize(QSize(32, 32));
    m_files->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_files->setResizeMode(QListView::Adjust);
    m_files->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    connect(m_files, &QListWidget::itemSelectionChanged, this, &iDBScannerWidget::itemSelectionChanged);
    // Needs m_files, which it fills with the saved paths.
    readPathsFromSettings();

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    connect(addToolAction(bar, ":/images/plus.png", "Aggiunge un file al repositorio"), &QAction::triggered,
            this, &iDBScannerWidget::addNewDirPath);
    connect(addToolAction(bar, ":/images/minus.png", "Rimuove i file selezionati dal repositorio"),
            &QAction::triggered, this, &iDBScannerWidget::removeSelectedDirPath);
    bar->addSeparator();
    connect(addToolAction(bar, ":/images/importsel.png", "Importa gli oggetti selezionati"),
            &QAction::triggered, this, &iDBScannerWidget::importSelected);
    connect(addToolAction(bar, ":/images/importall.png", "Importa tutti gli oggetti"), &QAction::triggered,
            this, &iDBScannerWidget::importAll);
    bar->addSeparator();
    m_previewAction = addToolAction(bar, ":/images/selectbyprops.png",
                                    "Visualizza le proprieta' degli elementi selezionati");
    m_previewAction->setCheckable(true);
    connect(m_previewAction, &QAction::toggled, this, &iDBScannerWidget::showHidePreview);
    layout->addWidget(bar);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(m_files);
    m_objects = new iLayerListView;
    // This view and the property editor below share the private layer, so both show what the last
    // scan collected.
    m_objects->setViewModel(m_layer.get());
    splitter->addWidget(m_objects);
    m_preview = new iPropertyEditor;
    m_preview->setViewModel(m_layer.get());
    splitter->addWidget(m_preview);
    layout->addWidget(splitter);
    setMinimumSize(640, 480);

    m_pathLabel = new QLabel(this);
    m_pathLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(m_pathLabel);

    bool show = false;
    {
        iSettings settings(SettingsName, iSettings::iOpenRead);
        if (settings.isOpen())
            show = settings.read("showPreview", false).toBool();
    }
    {
        // setChecked() emits toggled only on a change, so with a saved false nothing would hide
        // the preview. The signal is blocked and showHidePreview() is called once for both cases.
        const QSignalBlocker block(m_previewAction);
        m_previewAction->setChecked(show);
    }
    showHidePreview(show);
}

iDBScannerWidget::~iDBScannerWidget() {
    // The views go with the widget, after the private layer: they let it go first.
    m_objects->setViewModel(nullptr);
    m_preview->setViewModel(nullptr);
    m_scanner.reset();
    m_layer = nullptr;
}

iNodeLayer* iDBScannerWidget::getPrivateLayer() const {
    return m_layer.get();
}

// Only stores the names; they reach the scanner at the next rescan(), and the objects already
// shown stay until then.
void iDBScannerWidget::setLayerFilter(const std::set<std::string>& layerNames) {
    m_layerFilter = layerNames;
}

// The item's text is just the file name; the full path is kept under Qt::UserRole. A null item
// gives an empty path.
std::string iDBScannerWidget::itemPath(const QListWidgetItem* item) {
    return item ? item->data(Qt::UserRole).toString().toUtf8().toStdString() : std::string();
}

// ---- repository ---------------------------------------------------------------------------------

void iDBScannerWidget::addFilePath(const std::string& path) {
    // Keeps the order of adding and drops repeats. The comparison is by exact text, so two
    // spellings of one file count as two entries.
    if (std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end())
        m_paths.push_back(path);
}

// Files the scanner does not accept are left out without a message. The list is rebuilt
// afterwards, so the current selection is lost.
void iDBScannerWidget::addNewDirPath() {
    if (!m_scanner)
        return;
    const QStringList chosen = QFileDialog::getOpenFileNames(this, tr8("Importa uno o piu' files"), QString(),
                                                             tr8("Tutti i Formati Supportati (*.*)"));
    if (chosen.isEmpty())
        return;
    for (const QString& file : chosen) {
        const std::string path = file.toUtf8().toStdString();
        if (m_scanner->isValidFile(path))
            addFilePath(path);
    }
    writePathsToSettings();
    updatePathsView();
}

void iDBScannerWidget::removeSelectedDirPath() {
    const QList<QListWidgetItem*> selected = m_files->selectedItems();
    if (selected.isEmpty())
        return;
    {
        // One collection afterwards, not one per deleted item.
        const QSignalBlocker block(m_files);
        // Runs over a copy of the selection, so deleting items does not disturb the loop. Deleting
        // an item also takes it out of the list widget, and one whose path is not in m_paths
        // stays.
        for (QListWidgetItem* item : selected) {
            auto it = std::find(m_paths.begin(), m_paths.end(), itemPath(item));
            if (it == m_paths.end())
                continue;
            m_paths.erase(it);
            delete item;
        }
    }
    writePathsToSettings();
    // Called by hand because the blocked list did not report the change; it reads whatever
    // selection is left.
    rescan();
}

void iDBScannerWidget::readPathsFromSettings() {
    QString text;
    {
        // The inner scope closes the settings before writePathsToSettings() may open the same ones
        // for writing.
        iSettings settings(SettingsName, iSettings::iOpenRead);
        if (!settings.isOpen())
            return;
        text = settings.read("paths", QString()).toString();
    }
    bool leftOut = false;
    // Two paths A and B are saved as "A;B;". The part after the last semicolon is empty and is
    // skipped.
    for (const QString& part : text.split(';', Qt::SkipEmptyParts)) {
        // Entries that have vanished or are folders are dropped, and the shortened list is saved
        // at once so that they are not checked again next time.
        if (QFileInfo(part).isFile())
            addFilePath(part.toUtf8().toStdString());
        else
            leftOut = true;
    }
    if (leftOut)
        writePathsToSettings();
    updatePathsView();
}

void iDBScannerWidget::writePathsToSettings() {
    QString text;
    for (const std::string& path : m_paths)
        text += QString::fromUtf8(path.c_str()) + ';';
    // Read and write: the other keys of the file ("showPreview") stay as they are.
    iSettings settings(SettingsName, iSettings::iOpenReadWrite);
    if (settings.isOpen())
        settings.write("paths", text);
}

void iDBScannerWidget::updatePathsView() {
    // Not blocked: a selection that goes with the old items empties the private layer.
    m_files->clear();
    for (const std::string& path : m_paths) {
        const QString full = QString::fromUtf8(path.c_str());
        // Passing m_files as parent appends the item, so the rows follow the order of m_paths.
        auto* item = new QListWidgetItem(QIcon(":/images/file.png"), QFileInfo(full).fileName(), m_files);
        item->setData(Qt::UserRole, full);
    }
}

// ---- browsing -----------------------------------------------------------------------------------

void iDBScannerWidget::setFilter() {}

// The folder is shown for exactly one selected file; with none or several the label keeps its
// previous text. The scan runs in each case.
void iDBScannerWidget::itemSelectionChanged() {
    const QList<QListWidgetItem*> selected = m_files->selectedItems();
    if (selected.size() == 1 && m_pathLabel)
        m_pathLabel->setText(tr8("Percorso: ") +
                             QFileInfo(QString::fromUtf8(itemPath(selected.front()).c_str())).absolutePath());
    rescan();
}

void iDBScannerWidget::rescan() {
    // Emptied before the early returns, so an empty selection leaves an empty layer and not the
    // objects of the previous one.
    m_layer->removeAllObjects();
    if (!m_scanner)
        return;
    m_scanner->setLayerFilter(m_layerFilter);
    // The scanner lives as long as the widget, so the paths of the previous scan must go before
    // the selected ones are added.
    m_scanner->setFilesPaths({});
    const QList<QListWidgetItem*> selected = m_files->selectedItems();
    for (QListWidgetItem* item : selected)
        m_scanner->addFilePath(itemPath(item));
    if (selected.isEmpty())
        return;
    // A file accepted once may have been replaced since by one that is no project file: the
    // scanner then stops with a thrown text, and what it collected before stays.
    try {
        // Throws of a text or a standard exception end here, so the selection signal that led to
        // the scan finishes normally; other types would pass through.
        m_scanner->collectObjects(m_layer.get());
    } catch (const char*) {
    } catch (const std::exception&) {
    }
}

// Changes only the visibility; a hidden preview stays attached to the private layer.
void iDBScannerWidget::showHidePreview(bool show) {
    m_preview->setVisible(show);
}

// ---- import -------------------------------------------------------------------------------------

void iDBScannerWidget::importSelected() {
    if (!m_scanner)
        return;
    iNodeList selected;
    // The selection is the one held by the private layer, not the rows marked in the file list.
    // With nothing selected the scanner gets an empty list.
    m_layer->getSelectionList(selected);
    m_scanner->addObjectsToDB(selected);
}

void iDBScannerWidget::importAll() {
    if (!m_scanner)
        return;
    iNodeList all;
    // Takes the layer's objects whatever their selection state, but only those of the files
    // scanned last; files in the list that are not selected contribute nothing.
    m_layer->getObjectsList(m_layer->getObjects(), all);
    m_scanner->addObjectsToDB(all);
}
