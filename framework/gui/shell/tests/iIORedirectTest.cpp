// The launcher on its own: real sh children, their output, input, arguments and exit codes, with
// every wait bounded.

#include "framework/gui/shell/iCmdAppLaunchDlg.h"
#include "framework/gui/shell/iIORedirect.h"
#include "framework/gui/shell/tests/ChildScripts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Collects what a launcher reports, from whichever thread it comes.
class Collector : public iSlot {
public:
    // The tests build the collector before starting a child, so even the earliest report finds its
    // handler connected.
    explicit Collector(iIORedirect& launcher) {
        launcher.sigChildStarted.connect(this, &Collector::started);
        launcher.sigChildStdOut.connect(this, &Collector::out);
        launcher.sigChildStdErr.connect(this, &Collector::err);
        launcher.sigChildTerminated.connect(this, &Collector::terminated);
    }
    void started(std::string line) {
        std::lock_guard<std::mutex> guard(mutex);
        startedWith.push_back(line);
    }
    void out(std::string text) {
        std::lock_guard<std::mutex> guard(mutex);
        // One write of the child may arrive in several pieces, so the pieces are kept for looking
        // at single reports and also joined for comparing the whole text.
        outPieces.push_back(text);
        output += text;
    }
    void err(std::string text) {
        std::lock_guard<std::mutex> guard(mutex);
        error += text;
    }
    void terminated(int code) {
        std::lock_guard<std::mutex> guard(mutex);
        // The code is stored under the mutex before the notification, so a woken waiter finds it
        // in the list.
        codes.push_back(code);
        ended.notify_all();
    }
    // Waits up to 20 s for the end (a bound for a fault, not a timing); the exit code, or -1000
    // when none came.
    int waitForEnd() {
        std::unique_lock<std::mutex> guard(mutex);
        // The wait releases the mutex while it sleeps, which lets the handlers store their
        // reports. The predicate also covers an end that came before the wait began. Tests compare
        // the output as soon as this returns, so they count on the end being reported after the
        // last piece of text.
        if (!ended.wait_for(guard, 20s, [this] { return !codes.empty(); }))
            return -1000;
        return codes.front();
    }

    std::mutex mutex;
    std::condition_variable ended;
    std::vector<std::string> startedWith;
    std::vector<std::string> outPieces;
    std::string output;
    std::string error;
    // A list rather than a single value, so that a second end reported for the same run would show
    // up.
    std::vector<int> codes;
};

TEST(iIORedirect, ReportsOutputErrorAndTheChildsOwnExitCode) {
    struct Case {
        const char* name;
        QByteArray script;
        int exitCode;
        std::string output;
        std::string error;
    };
    // A child killed by a signal is expected to report 128 plus the signal number, as shells do:
    // SIGTERM is 15, which gives 143.
    const Case cases[] = {
        {"silent", "exit 0\n", 0, "", ""},
        {"exit 3", "echo uno; echo due >&2; exit 3\n", 3, "uno\n", "due\n"},
        {"ended by a signal", "kill -TERM $$\n", 128 + 15, "", ""},
    };
    ChildScripts scripts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        iIORedirect launcher;
        Collector collector(launcher);
        // The bytes are held in a variable because they are used again below, to check that the
        // start was reported once with the command line unchanged.
        const QByteArray command = scripts.command(c.name, c.script).toUtf8();
        ASSERT_EQ(launcher.StartChildProcess(command.constData(), 0, false), 1);
        EXPECT_EQ(collector.waitForEnd(), c.exitCode);
        EXPECT_EQ(collector.output, c.output);
        EXPECT_EQ(collector.error, c.error);
        EXPECT_EQ(collector.startedWith, std::vector<std::string>{command.toStdString()});
        EXPECT_EQ(launcher.IsChildRunning(), 0);
        // Terminating after the child has ended must not add a second code to the list.
        launcher.TerminateChildProcess();
        EXPECT_EQ(collector.codes.size(), 1u) << "one end per run";
        EXPECT_TRUE(processGone(launcher.getChildProcessId()));
    }
}

TEST(iIORedirect, QuotedArgumentsStayWholeAndNoShellReadsTheCommandLine) {
    ChildScripts scripts;
    iIORedirect launcher;
    Collector collector(launcher);
    // The script prints its argument count and then each argument, with a bar after each one. The
    // six arguments show that $HOME is not expanded, the star matches no file names and the
    // semicolon ends no command. Three quotes in a row stand for one literal quote, so the last
    // argument arrives as "q" with its quotes.
    const QString command = scripts.command("args", "printf '%s|' \"$#\" \"$@\"\n") +
                            " \"a b\" c $HOME \"*\" ; \"\"\"q\"\"\"";
    ASSERT_EQ(launcher.StartChildProcess(command.toUtf8().constData(), 1, true), 1);
    EXPECT_EQ(collector.waitForEnd(), 0);
    EXPECT_EQ(collector.output, "6|a b|c|$HOME|*|;|\"q\"|");
}

TEST(iIORedirect, InputReachesTheChildAndWritingAfterItsEndIsHarmless) {
    ChildScripts scripts;
    iIORedirect launcher;
    Collector collector(launcher);
    const QString command = scripts.command("echo", "read line; echo \"letto: $line\"\n");
    ASSERT_EQ(launcher.StartChildProcess(command.toUtf8().constData(), 0, false), 1);
    // The child reads a single line, so if the empty or null write sent even a newline, the reply
    // would be "letto: " with nothing after it.
    launcher.WriteChildStdIn("");
    launcher.WriteChildStdIn(nullptr);
    launcher.WriteChildStdIn("ciao è\n");
    EXPECT_EQ(collector.waitForEnd(), 0);
    EXPECT_EQ(collector.output, "letto: ciao è\n");
    // The child has gone: its input pipe is broken, and the test program goes on.
    const std::string block(200000, 'x');
    // The block is larger than the usual 64 KiB pipe buffer on Linux. Writing to a pipe without a
    // reader raises SIGPIPE, whose default action would end the whole test program.
    launcher.WriteChildStdIn(block.c_str());
    launcher.WriteChildStdIn("again\n");
    launcher.TerminateChildProcess();
    launcher.WriteChildStdIn("after the end\n");
    EXPECT_EQ(collector.codes, std::vector<int>{0});
}

TEST(iIORedirect, AFailedStartReportsTheCommandLineOnStandardOutput) {
    iIORedirect launcher;
    Collector collector(launcher);
    // There is no wait before the output is compared, so the failure message must be delivered
    // before StartChildProcess() returns.
    EXPECT_EQ(launcher.StartChildProcess("vesk-no-such-command --flag", 0, false), 0);
    EXPECT_EQ(collector.output, "Impossibile avviare vesk-no-such-command --flag\n");
    EXPECT_EQ(launcher.IsChildRunning(), 0);
    EXPECT_EQ(launcher.StartChildProcess("", 0, false), 0);
    // The collector still holds the message of the first attempt, so only the last piece is
    // compared.
    EXPECT_EQ(collector.outPieces.back(), "Impossibile avviare \n");
    launcher.TerminateChildProcess();
    EXPECT_TRUE(collector.codes.empty()) << "nothing ran, so nothing ended";
}

TEST(iIORedirect, TerminatingAChildThatIgnoresSigtermKillsItInBoundedTimeAndReportsOne) {
    ChildScripts scripts;
    iIORedirect launcher;
    Collector collector(launcher);
    // The shell ignores SIGTERM from the trap onwards and prints "pronto" only after setting it.
    // Seeing that word therefore proves that a polite request to end will no longer work.
    const QString command = scripts.command("stubborn", "trap '' TERM\necho pronto\nwhile :; do sleep 0.05; done\n");
    ASSERT_EQ(launcher.StartChildProcess(command.toUtf8().constData(), 0, false), 1);
    // Polls for at most 500 x 10 ms = 5 s. The lock is held only in the inner block, so the output
    // handler can run during each sleep.
    for (int i = 0; i < 500; ++i) {
        {
            std::lock_guard<std::mutex> guard(collector.mutex);
            if (!collector.output.empty())
                break;
        }
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(launcher.IsChildRunning(), 1);
    const auto started = std::chrono::steady_clock::now();
    // The codes are read right after this call without waitForEnd(), so the end must already be
    // reported when it returns. The expected code is 1, not the 128 + 9 that a kill signal would
    // give by the rule for signals.
    launcher.TerminateChildProcess();
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_LT(took, 1500ms);
    EXPECT_EQ(collector.codes, std::vector<int>{1});
    EXPECT_EQ(launcher.IsChildRunning(), 0);
    EXPECT_TRUE(processGone(launcher.getChildProcessId())) << "no zombie is left";
}

TEST(iIORedirect, TwoLaunchersRunAtOnceEachWithAllItsOutputAndItsOwnCode) {
    ChildScripts scripts;
    // Each writes 10 lines of 300 characters, with pauses between them.
    auto script = [](char letter, int code) {
        // printf pads a zero to 300 digits and tr turns each digit into the letter. Ten pauses of
        // 0.02 s keep a child alive for at least 0.2 s, which gives the two runs time to overlap.
        return QByteArray("i=0; while [ $i -lt 10 ]; do printf '%0300d\\n' 0 | tr 0 ") + letter +
               "; i=$((i+1)); sleep 0.02; done; exit " + QByteArray::number(code) + "\n";
    };
    iIORedirect first, second;
    Collector firstCollector(first), secondCollector(second);
    ASSERT_EQ(first.StartChildProcess(scripts.command("a", script('a', 5)).toUtf8().constData(), 0, false), 1);
    // A third launcher coming and going, and a command dialog made by name (it holds one),
    // change nothing for the others.
    { iIORedirect passing; }
    {
        // The dialog is destroyed at the end of this block, after the first child was started and
        // before its end is awaited.
        std::unique_ptr<Kestrum> made(Kestrum::newClass("iCmdAppLaunchDlg"));
        auto* dialog = dynamic_cast<iCmdAppLaunchDlg*>(made.get());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->getCmdLine().isEmpty());
        EXPECT_EQ(dialog->parentWidget(), nullptr);
    }
    ASSERT_EQ(second.StartChildProcess(scripts.command("b", script('b', 6)).toUtf8().constData(), 0, false), 1);
    // The launchers have different codes and letters, so a report delivered to the wrong collector
    // would fail here or in the comparisons below.
    EXPECT_EQ(firstCollector.waitForEnd(), 5);
    EXPECT_EQ(secondCollector.waitForEnd(), 6);
    std::string lineA(300, 'a'), lineB(300, 'b');
    std::string allA, allB;
    for (int i = 0; i < 10; ++i) {
        allA += lineA + "\n";
        allB += lineB + "\n";
    }
    // The whole text is compared, so a lost, repeated or reordered piece fails the test too.
    EXPECT_EQ(firstCollector.output, allA);
    EXPECT_EQ(secondCollector.output, allB);
}

} // namespace
