// The command dialog driven as a user would, while real sh children run: the dialog runs its own
// modal loop, and a timer acts on it meanwhile (pressing the button, closing, pressing Escape).
// A safety limit closes it should a case hang.

#include "framework/gui/shell/iCmdAppLaunchDlg.h"
#include "framework/gui/shell/tests/ChildScripts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <functional>

namespace {

// What a step of a case does; it returns true once its work is done, and the next step starts.
using Step = std::function<bool(iCmdAppLaunchDlg&)>;

struct Outcome {
    // A value no case expects, so a result that was never set cannot pass for a real one.
    int result = -1000;
    bool timedOut = false;
    qint64 closingMs = 0; // from the last step to the return of execute()
};

// Since execute() blocks in its own modal loop, the steps run from a timer that ticks inside that
// loop. Each tick tries the current step: false means try again at the next tick, true moves on,
// so a step can be a wait or an action.
Outcome runDialog(iCmdAppLaunchDlg& dialog, std::vector<Step> steps) {
    Outcome outcome;
    QElapsedTimer total, sinceLastStep;
    total.start();
    std::size_t next = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // After 20 s the dialog is rejected at each tick and no further step runs, so a hanging
        // case ends as a failure.
        if (total.elapsed() > 20000) {
            outcome.timedOut = true;
            dialog.reject();
            return;
        }
        // Steps wait for the dialog to be visible, and there is nothing left to do after the last
        // one.
        if (!dialog.isVisible() || next >= steps.size())
            return;
        // The index moves on only when the step reports that it is done; the closing clock starts
        // as the last step returns.
        if (steps[next](dialog) && ++next == steps.size())
            sinceLastStep.start();
    });
    timer.start();
    outcome.result = dialog.execute();
    // With an empty list of steps the clock was never started, and the closing time counts as 0.
    outcome.closingMs = sinceLastStep.isValid() ? sinceLastStep.elapsed() : 0;
    timer.stop();
    // Fails when the dialog closed by itself before the steps were through.
    EXPECT_EQ(next, steps.size()) << "every step ran";
    return outcome;
}

// The output view's paragraphs after the first ("Inizializzazione...").
QStringList outputParagraphs(const iCmdAppLaunchDlg& dialog) {
    QStringList paragraphs;
    QTextDocument* document = dialog.getOutputView()->document();
    // The walk starts at the first block, so the opening line is in the list too; a caller that
    // wants the output alone skips it with mid(1).
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        paragraphs << block.text();
    return paragraphs;
}

// Both conditions are needed: the child may already be gone while the dialog has not yet dealt
// with its end and relabelled the button.
const Step whenEnded = [](iCmdAppLaunchDlg& d) {
    return !d.getLauncher().IsChildRunning() && d.getButton()->text() == "Chiudi";
};
const Step whenRunning = [](iCmdAppLaunchDlg& d) { return d.getLauncher().IsChildRunning() == 1; };
// Once the child has written its first line.
const Step whenReady = [](iCmdAppLaunchDlg& d) {
    return d.getOutputView()->toPlainText().contains("pronto");
};
const Step press = [](iCmdAppLaunchDlg& d) {
    QTest::mouseClick(d.getButton(), Qt::LeftButton);
    return true;
};
// Done only if the dialog accepts the close; a refused one is tried again at the next tick.
const Step closeByFrame = [](iCmdAppLaunchDlg& d) { return d.close(); };
const Step pressEscape = [](iCmdAppLaunchDlg& d) {
    QTest::keyClick(&d, Qt::Key_Escape);
    return true;
};

TEST(iCmdAppLaunchDlg, RunsTheCommandAndReturnsWhatTheTableSays) {
    ChildScripts scripts;
    long pidOfRunning = 0;
    // After one press the button reads "Chiudi" but the child goes on. The wait of 200 ms gives a
    // wrongly ended child time to disappear before it is looked at.
    const Step relabelledWhileRunning = [&](iCmdAppLaunchDlg& d) {
        QApplication::processEvents();
        EXPECT_EQ(d.getButton()->text(), "Chiudi");
        QTest::qWait(200);
        EXPECT_EQ(d.getLauncher().IsChildRunning(), 1) << "the child keeps running";
        pidOfRunning = d.getLauncher().getChildProcessId();
        EXPECT_TRUE(d.isVisible());
        return true;
    };
    struct Case {
        const char* name;
        QString command;
        std::vector<Step> steps;
        // The child's own exit code, 128 plus the signal number if a signal ended it, or 1 if the
        // dialog was closed while it ran.
        int result;
        bool killed; // the child was ended by closing
    };
    // Exit code 0 closes the dialog without a step; another code leaves it open until the button
    // is pressed. With "exec" the sleep takes the place of the shell, so ending the child leaves
    // no sleep behind. The stubborn script writes "pronto" only after its trap is set, and
    // whenReady waits for that, or the close could come before the signal is ignored. KILL is
    // signal 9, hence 137.
    const std::vector<Case> cases = {
        {"exit 0 closes by itself", scripts.command("zero", "exit 0\n"), {}, 0, false},
        {"exit 3 waits for the button", scripts.command("three", "echo fatto; exit 3\n"), {whenEnded, press}, 3, false},
        {"button while running, then closing", scripts.command("long1", "exec sleep 30\n"),
         {whenRunning, press, relabelledWhileRunning, closeByFrame}, 1, true},
        {"button twice while running", scripts.command("long2", "exec sleep 30\n"), {whenRunning, press, press}, 1,
         true},
        {"frame while running", scripts.command("long3", "exec sleep 30\n"), {whenRunning, closeByFrame}, 1, true},
        {"Escape while running", scripts.command("long4", "exec sleep 30\n"), {whenRunning, pressEscape}, 1, true},
        {"ignores SIGTERM", scripts.command("stubborn", "trap '' TERM\necho pronto\nwhile :; do sleep 0.05; done\n"),
         {whenReady, closeByFrame}, 1, true},
        {"ended by a signal", scripts.command("signal", "kill -KILL $$\n"), {whenEnded, press}, 128 + 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        iCmdAppLaunchDlg dialog(nullptr, {}, "Comando", c.command);
        const Outcome outcome = runDialog(dialog, c.steps);
        EXPECT_FALSE(outcome.timedOut);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_FALSE(dialog.isVisible());
        const long pid = dialog.getLauncher().getChildProcessId();
        // The dialog object still exists here, so the child must have been ended and collected by
        // the time execute() returned, not by the destructor.
        EXPECT_TRUE(processGone(pid)) << "no child left running or as a zombie";
        if (c.killed) {
            // Holds for the child that ignores SIGTERM as well, so closing cannot simply wait for
            // the child to give in.
            EXPECT_LT(outcome.closingMs, 1800) << "closing is bounded";
        }
    }
    EXPECT_TRUE(processGone(pidOfRunning));
}

TEST(iCmdAppLaunchDlg, LongOutputArrivesAsParagraphsThatKeepCharactersWhole) {
    ChildScripts scripts;
    // 255 bytes, then "é" across the first 256-byte boundary, "€" across the second, and more.
    const QByteArray bytes = QByteArray(255, 'a') + "é" + QByteArray(254, 'b') + "€" + QByteArray(300, 'c');
    // The "é" takes bytes 255 and 256, and the "€" bytes 511 to 513, so cuts at 256 and 512 fall
    // inside them. These checks keep the test meaningful if the lengths above are edited.
    ASSERT_EQ(bytes.mid(255, 2), QByteArray("é"));
    ASSERT_EQ(bytes.mid(511, 3), QByteArray("€"));
    const QString data = scripts.data("output.txt", bytes);
    // The quotes keep the path a single argument even if the folder's name has a space.
    iCmdAppLaunchDlg dialog(nullptr, {}, "Comando", scripts.command("cat", "cat \"$1\"\n") + " \"" + data + "\"");
    const Outcome outcome = runDialog(dialog, {});
    EXPECT_EQ(outcome.result, 0);
    const QStringList paragraphs = outputParagraphs(dialog);
    ASSERT_GE(paragraphs.size(), 4) << "the first line and at least three pieces";
    EXPECT_EQ(paragraphs.front(), "Inizializzazione...");
    // The pieces are joined with nothing between them, so a broken, lost or doubled character
    // shows up as a difference.
    EXPECT_EQ(paragraphs.mid(1).join(QString()), QString::fromUtf8(bytes));
}

TEST(iCmdAppLaunchDlg, ACommandThatCannotStartShowsItAndReturnsMinusOne) {
    iCmdAppLaunchDlg dialog;
    dialog.setCmdLine("vesk-no-such-command \"con spazio\"");
    EXPECT_EQ(dialog.getCmdLine(), "vesk-no-such-command \"con spazio\"");
    const Step labelledAnnulla = [](iCmdAppLaunchDlg& d) {
        QApplication::processEvents();
        EXPECT_EQ(d.getButton()->text(), "Annulla");
        return true;
    };
    // A command that fails to start leaves the dialog open with the button still reading
    // "Annulla", so the press is needed to end it.
    const Outcome outcome = runDialog(dialog, {labelledAnnulla, press});
    EXPECT_EQ(outcome.result, -1);
    const QStringList paragraphs = outputParagraphs(dialog);
    // The message repeats the command line as it was given, quotes included.
    EXPECT_TRUE(paragraphs.contains("Impossibile avviare vesk-no-such-command \"con spazio\"")) << paragraphs.join('|').toStdString();
}

TEST(iCmdAppLaunchDlg, ExecAndOpenDoNothingAndTheWindowIsBuiltAsDescribed) {
    iCmdAppLaunchDlg dialog(nullptr, {}, "Titolo", "sh -c \"exit 0\"");
    // No timer drives the dialog here, so exec() has to return at once; the command is run by
    // execute() alone.
    EXPECT_EQ(dialog.exec(), 0);
    dialog.open();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.getLauncher().getChildProcessId(), 0) << "nothing was started";
    EXPECT_EQ(dialog.windowTitle(), "Titolo");
    EXPECT_EQ(dialog.minimumWidth(), 400);
    EXPECT_EQ(dialog.getButton()->text(), "Chiudi");
    auto* group = dialog.findChild<QGroupBox*>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), "Stato");
    EXPECT_EQ(dialog.getOutputView()->parentWidget(), group);
}

TEST(iCmdAppLaunchDlg, Screenshot) {
    ChildScripts scripts;
    iCmdAppLaunchDlg dialog(nullptr, {}, "Calcolo esterno",
                            scripts.command("shot", "echo 'Lettura del modello...'; echo 'Attenzione: falda alta' >&2; "
                                                    "echo 'Fine del calcolo'; exit 2\n"));
    const QString folder = qEnvironmentVariable("VESK_BINARY_DIR", ".") + "/screenshots";
    QDir().mkpath(folder);
    // Starts false, so the test also fails if the step that takes the picture is never reached.
    bool saved = false;
    const Step shoot = [&](iCmdAppLaunchDlg& d) {
        QApplication::processEvents();
        d.resize(480, 260);
        saved = d.grab().save(folder + "/cmd_app_launch_dialog.png");
        return true;
    };
    // The picture is taken between the child's end and the press: exit code 2 keeps the dialog
    // open with its output on view.
    runDialog(dialog, {whenEnded, shoot, press});
    EXPECT_TRUE(saved);
}

} // namespace
