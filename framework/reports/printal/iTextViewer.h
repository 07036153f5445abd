#pragma once
// The report viewer window: a "&File" menu and a tool bar above the RTF control, in which a
// report is built and then shown; it can also load an RTF file by path.

#include "framework/reports/printal/iRtfViewerContainer.h"
#include "printal_export.h"

#include <QWidget>

class QAction;
class QMenuBar;
class QToolBar;

class PRINTAL_EXPORT iTextViewer : public QWidget {
    Q_OBJECT
public:
    iTextViewer(QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
    ~iTextViewer() override;

    // The control the report is built in; null when it could not be made.
    iRtfHandle getRtfViewerId();
    // Loads an RTF file into the control; false for an empty path, a missing file, no control
    // or a file the control cannot read.
    bool loadFile(const QString& path);

protected:
    // Shows each action after the state of its command in the control.
    void checkActionsState();
    void initRtfViewer();
    void setupFileActions();

private Q_SLOTS:
    void fileOpen();
    void fileSave();
    void fileSaveAs();
    void printPreview();
    void closePreview();

private:
    void sendCommand(int command);

    QMenuBar* m_menuBar = nullptr;
    QToolBar* m_toolBar = nullptr;
    iRtfViewerContainer* m_container = nullptr;
    QAction* m_actionOpen = nullptr;
    QAction* m_actionSave = nullptr;
    QAction* m_actionSaveAs = nullptr;
    QAction* m_actionPrintPreview = nullptr;
    QAction* m_actionExit = nullptr;
    QAction* m_actionClosePreview = nullptr;
    iRtfHandle m_rtfViewer = nullptr;
};
