#pragma once
// A modal dialog that runs one command line, shows everything the program writes (standard
// output and error, each piece as a paragraph) and returns the program's exit code:
//   - a program that ends with 0 closes the dialog by itself; any other end leaves it open with
//     the button "Chiudi";
//   - the button, while the program runs, first only relabels itself "Chiudi" and sets the
//     result to 1 (the program keeps running); pressed again, or once the program has ended, it
//     closes the dialog;
//   - closing the dialog (button, window frame, Escape) terminates a program that still runs.
// execute() returns the program's own exit code when it ended while the dialog was open, 1 when
// it had to be terminated, and -1 when it could not be started ("Impossibile avviare ..."
// shows); 0 therefore always means a run that ended by itself with 0.
// QDialog's exec() and open() do nothing here: the dialog runs only through execute().

#include "ambrel_export.h"
#include "framework/gui/shell/iIORedirect.h"
#include "platform/kestrum/Kestrum.h"

#include <QDialog>
#include <QString>

#include <atomic>
#include <string>

class QPushButton;
class QTextEdit;

class AMBREL_EXPORT iCmdAppLaunchDlg : public QDialog, public Kestrum {
    Q_OBJECT
    KESTRUM_DECLARE(iCmdAppLaunchDlg, Kestrum, 1)

public:
    // The registry's factory makes one with no parent, no flags, no title and no command line.
    explicit iCmdAppLaunchDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {}, const QString& title = {},
                              const QString& commandLine = {});
    ~iCmdAppLaunchDlg() override;

    void setCmdLine(const QString& commandLine) { m_cmdLine = commandLine; }
    QString getCmdLine() const { return m_cmdLine; }

    // Runs the command line with the dialog shown modally; returns as described above.
    int execute();

    int exec() override { return 0; }
    void open() override {}

    // The launcher, for writing to the program's input while it runs.
    iIORedirect& getLauncher() { return m_launcher; }
    QTextEdit* getOutputView() const { return m_output; }
    QPushButton* getButton() const { return m_button; }

public Q_SLOTS:
    void canceled();

public:
    // Called on the launcher's threads; they reach the widgets through queued calls.
    void slotChildWrite(const std::string& text);
    void slotChildProcessTerminated(int exitCode);

private:
    QString m_cmdLine;
    QTextEdit* m_output = nullptr;
    QPushButton* m_button = nullptr;
    std::atomic<int> m_exitCode{0};
    std::atomic<int> m_run{0}; // number of the current run of execute()
    bool m_cancelPressed = false;
    iIORedirect m_launcher;
};
