/*
 * Builds the File tab and the model view, and runs the project commands on the process-wide
 * iLayersManager. The ribbon's actions call the command methods; those that would replace the
 * document first go through settleModifiedDocument, which may save, let the changes go or stop
 * them, and canQuit asks the same question. Signals from the layers manager, its undo history and
 * the viewer arrive in DocumentSlots, which has the buttons' enabled states read afresh or turns
 * the camera back.
 */
#include "family/ui/mKarvoMainUI.h"

#include "framework/gui/shell/iMozilla.h"
#include "framework/gui/shell/iViewerContainer.h"
#include "framework/mainui/Sarnet.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "framework/scene/viewer/iView.h"
#include "framework/scene/viewer/iViewer.h"
#include "translation/Lingwe.h"

#include <QAction>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QKeySequence>
#include <QMainWindow>
#include "translation/LingweText.h"

const char* const mKarvoMainUI::FileTabId = "Ferrow::mKarvoMainUI::mKarvoRibbonFileTab";
const char* const mKarvoMainUI::ProjectGroupId = "Ferrow::mKarvoMainUI::mKarvoRibbonProgetto";
const char* const mKarvoMainUI::EditGroupId = "Ferrow::mKarvoMainUI::mKarvoRibbonModifica";
const char* const mKarvoMainUI::HelpGroupId = "Ferrow::mKarvoMainUI::mKarvoRibbonAiuto";
const char* const mKarvoMainUI::SaveChangesText =
    "Il documento è stato modificato.\nVuoi salvare le modifiche?";

namespace {

using lingwe::tr8;

// The renderer masks of the family's 2D and 3D renderers.
constexpr unsigned int Mask2D = 32;
// These repeat the RenderMask values of m2DBaseRenderer and m3DBaseRenderer. If one changes there
// and not here, the view's "2D" or "3D" item no longer switches those renderers.
constexpr unsigned int Mask3D = 8;

} // namespace

namespace {

// The model view's camera back on its standard view: the direction of the view's lookup, the
// point it looked at kept at the centre, the extents unchanged. Nothing for the perspective
// views or a camera that looks that way already.
void showStandardDirection(iViewer* viewer) {
    const int lookup = viewer->getCurrentViewLookup();
    const iView::iLookupFrame* frame = iView::getLookupFrame(lookup);
    osg::Camera* camera = viewer->getCamera();
    if (!frame || lookup > iView::Parallel || !camera)
        return;
    const osg::Vec3d x(frame->xAxis[0], frame->xAxis[1], frame->xAxis[2]);
    const osg::Vec3d y(frame->yAxis[0], frame->yAxis[1], frame->yAxis[2]);
    const osg::Vec3d z(frame->zAxis[0], frame->zAxis[1], frame->zAxis[2]);
    const osg::Matrixd cameraMatrix = camera->getInverseViewMatrix();
    const osg::Vec3d eye = cameraMatrix.getTrans();
    // A camera looks along -Z in its own frame. transform3x3 applies only the rotation, because a
    // direction must not be shifted by the eye's position.
    osg::Vec3d look = osg::Matrixd::transform3x3(osg::Vec3d(0, 0, -1), cameraMatrix);
    look.normalize();
    // The frame's z axis points from the scene to the eye, so a camera on its standard view looks
    // along -z and the sum vanishes, up to rounding.
    if ((look + z).length() < 1e-9)
        return;
    // The point looked at lies this far in front of the eye and stays fixed while the eye moves
    // around it. With distance 10, eye (10,0,5), look (-1,0,0) and z (0,0,1), the centre is
    // (0,0,5) and the new eye (0,0,15).
    const double distance = viewer->getCurrentView()->state.distance;
    const osg::Vec3d centre = eye + look * distance;
    const osg::Vec3d standardEye = centre + z * distance;
    // OSG multiplies row vectors, so the axes fill the rows and the eye the last row. This matrix
    // places the camera in the world; the view matrix is its inverse.
    const osg::Matrixd standard(x.x(), x.y(), x.z(), 0.0, y.x(), y.y(), y.z(), 0.0, z.x(), z.y(), z.z(), 0.0,
                                standardEye.x(), standardEye.y(), standardEye.z(), 1.0);
    viewer->setViewMatrix(osg::Matrixd::inverse(standard));
}

} // namespace

// Receives the sigslot signals on behalf of the window. Destroying it drops its connections, and
// both followLayersManager and the destructor count on that.
struct mKarvoMainUI::DocumentSlots : sigslot::has_slots<sigslot::multi_threaded_local> {
    explicit DocumentSlots(mKarvoMainUI* ui) : ui(ui) {}
    void modifiedChanged(bool) { ui->updateCommands(); }
    void undoRedoChanged() { ui->updateCommands(); }
    // The 2D drawings shown again after the 3D ones ("Opzioni vista"): an orbit made in 3D
    // leaves the plan, so the view looks along its standard direction again.
    void rendererMasksChanged() {
        iViewer* viewer = ui->m_modelView ? ui->m_modelView->getViewer() : nullptr;
        if (!viewer)
            return;
        // Only the step from 3D on to 3D off turns the camera back. A mask change while 3D stays
        // off, or stays on, leaves the user's view alone.
        const bool shows3D = viewer->isRendererMaskEnabled(Mask3D);
        if (showed3D && !shows3D)
            showStandardDirection(viewer);
        showed3D = shows3D;
    }
    mKarvoMainUI* ui;
    bool showed3D = false;
};

mKarvoMainUI::mKarvoMainUI() : SarnetGeomMainUI("iGeometricsLayer") {
    // The order matters: followLayersManager needs the viewer made by buildModelView, and the
    // updateCommands call at its end uses the actions of buildFileTab without a null check.
    buildFileTab();
    buildModelView();
    followLayersManager();
}

mKarvoMainUI::~mKarvoMainUI() {
    // The receiver goes first, so no signal from the layers manager or the viewer can reach a
    // window that is half taken down.
    m_documentSlots.reset();
    // The help windows are made without a parent, so nothing else here deletes them. One that is
    // already gone reads as null in its QPointer, and deleting null does nothing.
    for (const QPointer<iMozilla>& window : m_helpWindows)
        delete window.data();
}

mKarvoPrompts& mKarvoMainUI::prompts() {
    // One set for the whole process. A function stored in it takes the place of the matching Qt
    // dialog; an empty one leaves the dialog in use.
    static mKarvoPrompts prompts;
    return prompts;
}

// ---- construction ---------------------------------------------------------------------------

void mKarvoMainUI::buildFileTab() {
    const int tab = addRibbonTab(tr8("&File"), FileTabId, QIcon());
    // Each action is a child of this object and is deleted with it. The tip serves both the status
    // bar and the tooltip.
    auto command = [this](const char* text, const char* tip, const char* icon) {
        auto* action = new QAction(QIcon(QString::fromLatin1(icon)), tr8(text), this);
        const QString tipText = tr8(tip);
        action->setStatusTip(tipText);
        action->setToolTip(tipText);
        return action;
    };
    auto place = [this, tab](int group, QAction* action) { insertRibbonAction(tab, group, action, QString(), 0, 0); };

    const int project = addRibbon(tab, tr8("Progetto"), ProjectGroupId);
    m_new = command("Nuovo", "Crea un nuovo progetto", ":/images/win/filenew.png");
    // The standard keys follow the platform's own bindings, and a platform may have none for a
    // command, which then has no shortcut.
    m_new->setShortcut(QKeySequence::New);
    m_open = command("Apri...", "Apre un progetto salvato", ":/images/win/fileopen.png");
    m_open->setShortcut(QKeySequence::Open);
    m_save = command("Salva", "Salva il progetto", ":/images/win/filesave.png");
    m_save->setShortcut(QKeySequence::Save);
    m_saveAs = command("Salva con nome...", "Salva il progetto in un nuovo file", ":/images/win/filesave.png");
    m_saveAs->setShortcut(QKeySequence::SaveAs);
    for (QAction* action : {m_new, m_open, m_save, m_saveAs})
        place(project, action);
    connect(m_new, &QAction::triggered, this, &mKarvoMainUI::newProject);
    connect(m_open, &QAction::triggered, this, &mKarvoMainUI::openProject);
    connect(m_save, &QAction::triggered, this, &mKarvoMainUI::saveProject);
    connect(m_saveAs, &QAction::triggered, this, &mKarvoMainUI::saveProjectAs);

    const int edit = addRibbon(tab, tr8("Modifica"), EditGroupId);
    m_undo = command("Annulla", "Annulla l'ultima modifica", ":/images/win/editundo.png");
    m_undo->setShortcut(QKeySequence::Undo);
    m_redo = command("Ripeti", "Ripete la modifica annullata", ":/images/win/editredo.png");
    m_redo->setShortcut(QKeySequence::Redo);
    place(edit, m_undo);
    place(edit, m_redo);
    connect(m_undo, &QAction::triggered, this, &mKarvoMainUI::undoStep);
    connect(m_redo, &QAction::triggered, this, &mKarvoMainUI::redoStep);

    const int help = addRibbon(tab, tr8("Aiuto"), HelpGroupId);
    // This action is not made here but taken from the shared map; value() gives null when it is
    // absent, and the group then simply starts with the manual.
    if (QAction* dynamicHelp = Sarnet::getMainActionsMap().value("dynamicHelp"))
        place(help, dynamicHelp);
    m_manual = command("Manuale", "Apre il manuale del programma", ":/images/win/exportpdf.png");
    m_tutorial = command("Tutorial", "Apre il tutorial del programma", ":/images/tip.png");
    m_news = command("Novita'", "Le novita' di questa versione", ":/images/info.png");
    m_about = command("Informazioni...", "Informazioni sul programma", ":/images/info.png");
    for (QAction* action : {m_manual, m_tutorial, m_news, m_about})
        place(help, action);
    connect(m_manual, &QAction::triggered, this, &mKarvoMainUI::showPdfHelp);
    connect(m_tutorial, &QAction::triggered, this, &mKarvoMainUI::showTutorial);
    connect(m_news, &QAction::triggered, this, &mKarvoMainUI::showNews);
    connect(m_about, &QAction::triggered, this, &mKarvoMainUI::showAboutBox);
}

void mKarvoMainUI::buildModelView() {
    m_modelView = new iViewerContainer(true);
    if (iViewer* viewer = m_modelView->getViewer()) {
        // The start state, 2D on and 3D off, is set before followLayersManager connects its slot,
        // so it is not taken for a switch made by the user.
        viewer->addRendererMask(Mask2D, QStringLiteral("2D"), nullptr);
        viewer->setRendererMaskEnabled(Mask2D, true);
        viewer->addRendererMask(Mask3D, QStringLiteral("3D"), nullptr);
        viewer->setRendererMaskEnabled(Mask3D, false);
    }
    // The layer may not exist yet when the window is constructed; postInitialize looks it up
    // again.
    if (iNodeLayer* layer = iLayersManager::getLayer("iGeometricsLayer"))
        m_modelView->setViewModel(layer);
    addCentralView(m_modelView, tr8("Modello"));
}

void mKarvoMainUI::followLayersManager() {
    // This runs in the constructor and again in postInitialize. Replacing the receiver destroys
    // the old one together with its connections, so a signal is not delivered twice.
    m_documentSlots = std::make_unique<DocumentSlots>(this);
    if (iViewer* viewer = m_modelView ? m_modelView->getViewer() : nullptr) {
        // A new receiver starts with false. If 3D were already on, the first switch back to 2D
        // would go unnoticed without this line.
        m_documentSlots->showed3D = viewer->isRendererMaskEnabled(Mask3D);
        viewer->sigRendererMasksChanged.connect(m_documentSlots.get(), &DocumentSlots::rendererMasksChanged);
    }
    if (iLayersManager* layers = iLayersManager::getInstance()) {
        layers->modifiedChanged.connect(m_documentSlots.get(), &DocumentSlots::modifiedChanged);
        if (iUndoRedoManager* undo = layers->getUndoRedoManager())
            undo->undoRedoChanged.connect(m_documentSlots.get(), &DocumentSlots::undoRedoChanged);
    }
    updateCommands();
}

void mKarvoMainUI::postInitialize() {
    // The base initialises first; the lookups after it then catch a layer or a layers manager that
    // was not there, or was another one, during construction.
    SarnetGeomMainUI::postInitialize();
    if (iNodeLayer* layer = iLayersManager::getLayer("iGeometricsLayer"))
        m_modelView->setViewModel(layer);
    followLayersManager();
}

// ---- about box and help windows -------------------------------------------------------------

void mKarvoMainUI::setAboutBox(QDialog* box) {
    m_aboutBox = box;
}

void mKarvoMainUI::showAboutBox() {
    QDialog* box = m_aboutBox;
    if (!box)
        return;
    // The size must be final before the box is centred. With the main window's centre at (800,450)
    // and a box of 400 by 300, the top left corner goes to (600,300).
    box->adjustSize();
    if (QMainWindow* window = mainWindow()) {
        const QRect frame = window->frameGeometry();
        box->move(frame.center() - QPoint(box->width() / 2, box->height() / 2));
    }
    box->show();
    box->raise();
}

void mKarvoMainUI::openUrl(const QString& key, const QString& title, const QString& address) {
    // There is one window per key, and a later call with that key loads the new address into it.
    // If the window has been destroyed meanwhile, its entry reads as null and a new window
    // replaces it.
    iMozilla* window = m_helpWindows.value(key);
    if (!window) {
        window = new iMozilla(nullptr, Qt::Window);
        window->resize(900, 700);
        m_helpWindows.insert(key, window);
    }
    window->setWindowTitle(title);
    window->openURL(address);
    window->show();
    window->raise();
    window->activateWindow();
}

iMozilla* mKarvoMainUI::helpWindow(const QString& key) const {
    return m_helpWindows.value(key);
}

void mKarvoMainUI::showTutorial() {}

void mKarvoMainUI::showPdfHelp() {}

void mKarvoMainUI::showNews() {}

// ---- project commands -----------------------------------------------------------------------

QString mKarvoMainUI::projectFilter() const {
    // For a program called Demo with the extension dem this gives "Progetti Demo (*.dem)". The
    // two-argument arg() fills both places in one pass, so a percent sign in the name is not taken
    // for a place marker.
    return tr8("Progetti %1 (*.%2)").arg(Sarnet::getAppName(), Sarnet::getHandledFileExtension());
}

void mKarvoMainUI::warn(const QString& text) {
    QWidget* parent = mainWindow();
    if (prompts().warning)
        prompts().warning(parent, text);
    else
        QMessageBox::warning(parent, Sarnet::getAppName(), text);
}

// True means that the caller may give up the present document: there is none, it has no changes,
// they were saved, or the user let them go.
bool mKarvoMainUI::settleModifiedDocument() {
    iLayersManager* layers = iLayersManager::getInstance();
    if (!layers || !layers->dbChanged())
        return true;
    QWidget* parent = mainWindow();
    const QString text = tr8(SaveChangesText);
    const QMessageBox::StandardButton answer =
        prompts().saveChanges
            ? prompts().saveChanges(parent, text)
            : QMessageBox::question(parent, Sarnet::getAppName(), text,
                                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                    QMessageBox::Save);
    switch (answer) {
    case QMessageBox::Save:
        // The result of the save is the answer, so a failed write or an abandoned file dialog also
        // stops the caller, and the changes stay in memory.
        return saveProject();
    case QMessageBox::Discard:
        return true;
    // Cancel and any other answer count as a refusal.
    default:
        return false;
    }
}

bool mKarvoMainUI::canQuit() {
    return settleModifiedDocument();
}

bool mKarvoMainUI::newProject() {
    iLayersManager* layers = iLayersManager::getInstance();
    if (!layers || !settleModifiedDocument())
        return false;
    layers->emptyAllLayers();
    // The history belongs to the document just emptied.
    if (iUndoRedoManager* undo = layers->getUndoRedoManager())
        undo->flush();
    updateCommands();
    return true;
}

bool mKarvoMainUI::openProject() {
    iLayersManager* layers = iLayersManager::getInstance();
    if (!layers || !settleModifiedDocument())
        return false;
    QWidget* parent = mainWindow();
    const QString caption = tr8("Apri progetto");
    const QString name = prompts().openFileName
                             ? prompts().openFileName(parent, caption, projectFilter())
                             : QFileDialog::getOpenFileName(parent, caption, QString(), projectFilter());
    // Nothing has been unloaded so far, so leaving the dialog keeps the open document and its
    // changes, even after the answer Discard.
    if (name.isEmpty())
        return false;
    bool loaded = false;
    // load() can fail in two ways, by returning false or by throwing a const char*. Both lead to
    // the one warning below; exceptions of other types pass on to the caller.
    try {
        // encodeName turns the name into the bytes the file system expects; saveProject uses
        // decodeName to turn the stored name back for its message.
        loaded = layers->load(QFile::encodeName(name).toStdString());
    } catch (const char*) {
        loaded = false; // no project file: the reason is in getLastError()
    }
    if (!loaded) {
        warn(tr8("Impossibile aprire il progetto %1:\n%2")
                 .arg(QFileInfo(name).fileName(), QString::fromStdString(layers->getLastErrorMessage())));
        return false;
    }
    updateCommands();
    return true;
}

bool mKarvoMainUI::saveProject() {
    iLayersManager* layers = iLayersManager::getInstance();
    if (!layers)
        return false;
    // A document without a file name has nowhere to be written yet, so the command asks for a name
    // first.
    if (layers->getCurrentFileName().empty())
        return saveProjectAs();
    if (!layers->save()) {
        warn(tr8("Impossibile salvare il progetto %1:\n%2")
                 .arg(QFileInfo(QFile::decodeName(layers->getCurrentFileName().c_str())).fileName(),
                      QString::fromStdString(layers->getLastErrorMessage())));
        return false;
    }
    updateCommands();
    return true;
}

bool mKarvoMainUI::saveProjectAs() {
    iLayersManager* layers = iLayersManager::getInstance();
    if (!layers)
        return false;
    QWidget* parent = mainWindow();
    const QString caption = tr8("Salva progetto con nome");
    QString name = prompts().saveFileName
                       ? prompts().saveFileName(parent, caption, projectFilter())
                       : QFileDialog::getSaveFileName(parent, caption, QString(), projectFilter());
    if (name.isEmpty())
        return false;
    // Only a name without a suffix is completed: with the extension dem, "muro" becomes
    // "muro.dem", while "muro.old" is kept as typed.
    if (QFileInfo(name).suffix().isEmpty())
        name += "." + Sarnet::getHandledFileExtension();
    if (!layers->saveAs(QFile::encodeName(name).toStdString())) {
        warn(tr8("Impossibile salvare il progetto %1:\n%2")
                 .arg(QFileInfo(name).fileName(), QString::fromStdString(layers->getLastErrorMessage())));
        return false;
    }
    updateCommands();
    return true;
}

void mKarvoMainUI::undoStep() {
    if (iLayersManager* layers = iLayersManager::getInstance())
        layers->undo(0, true);
    // The direct call keeps the buttons right even when no undo manager was there to connect to.
    updateCommands();
}

void mKarvoMainUI::redoStep() {
    if (iLayersManager* layers = iLayersManager::getInstance())
        layers->redo(0);
    updateCommands();
}

// Reads the present state and not a signal's argument, so it can be called as often as wanted once
// buildFileTab has run. Without a layers manager all three commands are disabled; the other
// project commands stay enabled and check for it themselves.
void mKarvoMainUI::updateCommands() {
    iLayersManager* layers = iLayersManager::getInstance();
    iUndoRedoManager* undo = layers ? layers->getUndoRedoManager() : nullptr;
    m_save->setEnabled(layers && layers->dbChanged());
    m_undo->setEnabled(undo && undo->canUndo());
    m_redo->setEnabled(undo && undo->canRedo());
}
