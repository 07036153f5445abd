#include "framework/gui/shell/iCmdAppLaunchDlg.h"

#include "framework/gui/shell/AmbrelLibrary.h"
#include "translation/Lingwe.h"
#include "translation/LingweText.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

AMBREL_REGISTER(iCmdAppLaunchDlg)

iCmdAppLaunchDlg::iCmdAppLaunchDlg(QWidget* parent, Qt::WindowFlags flags, const QString& title,
                                   const QString& commandLine)
    : QDialog(parent, flags), m_cmdLine(commandLine) {
    setMinimumWidth(400);
    setWindowTitle(title);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* group = new QGroupBox(lingwe::tr8("Stato"), this);
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    groupLayout->setSpacing(0);
    m_output = new QTextEdit(group);
    m_output->setReadOnly(true);
    groupLayout->addWidget(m_output);
    layout->addWidget(group);
    m_button = new QPushButton(lingwe::tr8("Chiudi"), this);
    layout->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, &iCmdAppLaunchDlg::canceled);

    m_launcher.sigChildStdOut.connect(this, &iCmdAppLaunchDlg::slotChildWrite);
    m_launcher.sigChildStdErr.connect(this, &iCmdAppLaunchDlg::slotChildWrite);
    m_launcher.sigChildTerminated.connect(this, &iCmdAppLaunchDlg::slotChildProcessTerminated);
}

iCmdAppLaunchDlg::~iCmdAppLaunchDlg() {
    // No more calls into the dialog while it goes away, whatever the child still does.
    m_launcher.sigChildStdOut.disconnect(this);
    m_launcher.sigChildStdErr.disconnect(this);
    m_launcher.sigChildTerminated.disconnect(this);
    m_launcher.TerminateChildProcess();
}

int iCmdAppLaunchDlg::execute() {
    ++m_run; // what an earlier run still has queued is dropped
    m_cancelPressed = false;
    m_output->clear();
    m_output->append("Inizializzazione...");
    m_exitCode = 0;
    if (!m_launcher.StartChildProcess(m_cmdLine.toUtf8().constData(), 0, false))
        m_exitCode = -1;
    m_button->setText(lingwe::tr8("Annulla"));
    QDialog::exec();
    m_launcher.TerminateChildProcess();
    return m_exitCode;
}

// The first press while the program runs sets the result to 1 and relabels the button "Chiudi";
// the program keeps running. A press once it has ended, or a second press, closes the dialog
// (which terminates a program that still runs).
void iCmdAppLaunchDlg::canceled() {
    if (!m_launcher.IsChildRunning() || m_cancelPressed) {
        done(1);
        return;
    }
    m_cancelPressed = true;
    slotChildProcessTerminated(1);
}

// Each piece is a paragraph of its own; a line feed that ends the piece is the paragraph's end
// (without it, every line the program writes would be followed by an empty one).
void iCmdAppLaunchDlg::slotChildWrite(const std::string& text) {
    QString piece = QString::fromStdString(text);
    if (piece.endsWith('\n'))
        piece.chop(1);
    const int run = m_run;
    QMetaObject::invokeMethod(
        this,
        [this, piece, run] {
            if (run == m_run)
                m_output->append(piece);
        },
        Qt::QueuedConnection);
}

void iCmdAppLaunchDlg::slotChildProcessTerminated(int exitCode) {
    m_exitCode = exitCode;
    const int run = m_run;
    QMetaObject::invokeMethod(
        this,
        [this, exitCode, run] {
            if (run != m_run)
                return;
            m_button->setText(lingwe::tr8("Chiudi"));
            if (exitCode == 0 && isVisible())
                done(0);
        },
        Qt::QueuedConnection);
}
