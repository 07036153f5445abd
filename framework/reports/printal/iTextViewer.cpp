#include "framework/reports/printal/iTextViewer.h"

#include "framework/reports/ter/TerControl.h"
#include "translation/Lingwe.h"

#include <QAction>
#include <QFileInfo>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>
#include "translation/LingweText.h"

namespace {

using lingwe::tr8;

} // namespace

iTextViewer::iTextViewer(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_menuBar = new QMenuBar(this);
    QSizePolicy policy = m_menuBar->sizePolicy();
    policy.setVerticalPolicy(QSizePolicy::Maximum);
    m_menuBar->setSizePolicy(policy);
    layout->addWidget(m_menuBar);
    m_toolBar = new QToolBar(this);
    layout->addWidget(m_toolBar);
    setupFileActions();
    m_container = new iRtfViewerContainer(this);
    layout->addWidget(m_container, 1);
    initRtfViewer();
}

iTextViewer::~iTextViewer() = default;

void iTextViewer::setupFileActions() {
    QMenu* menu = m_menuBar->addMenu(tr8("&File"));

    m_actionOpen = new QAction(QIcon(QStringLiteral("://images/fileopen.png")), tr8("&Apri..."), this);
    m_actionOpen->setShortcut(QKeySequence::Open);
    connect(m_actionOpen, &QAction::triggered, this, &iTextViewer::fileOpen);
    m_toolBar->addAction(m_actionOpen);
    menu->addAction(m_actionOpen);
    menu->addSeparator();

    m_actionSave = new QAction(QIcon(QStringLiteral("://images/filesave.png")), tr8("&Salva"), this);
    m_actionSave->setShortcut(QKeySequence::Save);
    connect(m_actionSave, &QAction::triggered, this, &iTextViewer::fileSave);
    menu->addAction(m_actionSave);
    m_toolBar->addAction(m_actionSave);

    m_actionSaveAs = new QAction(tr8("Sal&va con nome..."), this);
    m_actionSaveAs->setShortcut(QKeySequence::SaveAs);
    connect(m_actionSaveAs, &QAction::triggered, this, &iTextViewer::fileSaveAs);
    menu->addAction(m_actionSaveAs);
    menu->addSeparator();
    menu->addSeparator();

    m_actionPrintPreview =
        new QAction(QIcon(QStringLiteral("://images/printpreview.png")), tr8("Anteprima di stampa"), this);
    connect(m_actionPrintPreview, &QAction::triggered, this, &iTextViewer::printPreview);
    menu->addAction(m_actionPrintPreview);
    menu->addSeparator();

    m_actionExit = new QAction(tr8("&Esci"), this);
    connect(m_actionExit, &QAction::triggered, this, &QWidget::close);
    menu->addAction(m_actionExit);

    m_actionClosePreview = new QAction(tr8("Chiudi anteprima"), this);
    connect(m_actionClosePreview, &QAction::triggered, this, &iTextViewer::closePreview);
    menu->addAction(m_actionClosePreview);
    m_actionClosePreview->setVisible(false);
}

void iTextViewer::initRtfViewer() {
    auto* control = new ter::TerControl(m_container);
    m_rtfViewer = control;
    m_container->setHwnd(control);
    control->command(ter::TerControl::Initialise);
    // The control reports each switch of its print preview; the menu follows it.
    connect(control, &ter::TerControl::previewSwitched, this, &iTextViewer::checkActionsState);
}

iRtfHandle iTextViewer::getRtfViewerId() { return m_rtfViewer; }

bool iTextViewer::loadFile(const QString& path) {
    if (path.isEmpty() || !QFileInfo::exists(path) || !m_rtfViewer)
        return false;
    return m_rtfViewer->loadFile(path);
}

void iTextViewer::sendCommand(int command) {
    if (m_rtfViewer)
        m_rtfViewer->command(command);
}

void iTextViewer::fileOpen() { sendCommand(ter::TerControl::OpenFile); }
void iTextViewer::fileSave() { sendCommand(ter::TerControl::SaveFile); }
void iTextViewer::fileSaveAs() { sendCommand(ter::TerControl::SaveFileAs); }
void iTextViewer::printPreview() { sendCommand(ter::TerControl::PrintPreview); }
void iTextViewer::closePreview() { sendCommand(ter::TerControl::PrintPreview); }

void iTextViewer::checkActionsState() {
    if (!m_rtfViewer)
        return;
    const bool preview = m_rtfViewer->isCommandChecked(ter::TerControl::PrintPreview);
    m_actionPrintPreview->setVisible(!preview);
    m_actionOpen->setVisible(m_rtfViewer->isCommandEnabled(ter::TerControl::OpenFile));
    m_actionSave->setVisible(m_rtfViewer->isCommandEnabled(ter::TerControl::SaveFile));
    m_actionSaveAs->setVisible(m_rtfViewer->isCommandEnabled(ter::TerControl::SaveFileAs));
    m_actionExit->setVisible(m_rtfViewer->isCommandEnabled(ter::TerControl::Exit));
    m_actionClosePreview->setVisible(preview);
}
