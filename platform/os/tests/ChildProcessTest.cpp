// Child processes on pipes: real programs (sh, cat), every wait bounded.

#include "platform/os/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <cerrno>
#include <signal.h>
#include <unistd.h>

namespace {

using vesk::os::ChildProcess;
using Stream = ChildProcess::Stream;
using namespace std::chrono_literals;

// Everything of one stream up to its end (or an interruption), on a thread of its own.
std::future<std::string> readAll(ChildProcess& child, Stream stream) {
    // The thread uses the child by reference, so the child must outlive the future. A future from
    // std::async waits for its thread when destroyed; declaring it after the child gives the right
    // order.
    return std::async(std::launch::async, [&child, stream] {
        std::string text;
        char buffer[256];
        long count;
        while ((count = child.read(stream, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(count));
        return text;
    });
}

std::string get(std::future<std::string>& result) {
    // A timeout is recorded as a failure without ending the test, and the empty text returned then
    // takes part in the caller's comparison.
    if (result.wait_for(5s) != std::future_status::ready) {
        ADD_FAILURE() << "the stream did not end";
        return {};
    }
    return result.get();
}

// True while a process of that id exists and has not ended (a zombie counts as ended).
bool alive(long pid) {
    // The file is gone once the process has been reaped, so a failed read means not alive.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    // The line reads "pid (name) state ...", and the name may itself contain a parenthesis.
    // Searching from the end finds the one that closes it: in "12 (a) b) S 1" the state S stands
    // two places after the last one.
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// One row of the table below: the command, and the exact exit code and full text expected on both
// streams.
struct ChildRun {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
    std::string output;
    std::string error;
};

TEST(ChildProcess, RunsAProgramAndReportsItsStreamsAndExitCode) {
    // A child ended by signal 9 is expected to report 128 + 9 = 137. In the printf row the "sh"
    // after the script becomes $0, so "$@" starts at "a b"; the star and $HOME must arrive
    // unexpanded. The 200000 bytes exceed the usual capacity of a pipe, so that child can finish
    // only while someone reads.
    const std::vector<ChildRun> runs = {
        {"exit 0 without output", {"sh", "-c", "exit 0"}, 0, "", ""},
        {"own exit code", {"sh", "-c", "echo out; echo err >&2; exit 3"}, 3, "out\n", "err\n"},
        {"ended by a signal", {"sh", "-c", "kill -9 $$"}, 128 + 9, "", ""},
        {"arguments passed as given", {"sh", "-c", "printf '[%s]' \"$@\"", "sh", "a b", "*", "$HOME"}, 0,
         "[a b][*][$HOME]", ""},
        {"large output", {"sh", "-c", "head -c 200000 /dev/zero | tr '\\0' x"}, 0, std::string(200000, 'x'), ""},
    };
    for (const ChildRun& run : runs) {
        SCOPED_TRACE(run.name);
        ChildProcess child;
        ASSERT_TRUE(child.start(run.arguments)) << child.errorText();
        // Both readers start before the wait, since a child blocked on a full pipe would never
        // end.
        auto output = readAll(child, Stream::Output);
        auto error = readAll(child, Stream::Error);
        EXPECT_EQ(get(output), run.output);
        EXPECT_EQ(get(error), run.error);
        // No row expects -1, so a code that was not filled in shows up.
        int code = -1;
        ASSERT_TRUE(child.waitForEnd(5000, &code));
        EXPECT_EQ(code, run.exitCode);
        EXPECT_FALSE(child.isRunning());
        EXPECT_FALSE(alive(child.processId()));
        EXPECT_FALSE(child.terminate()) << "nothing left to end";
    }
}

TEST(ChildProcess, ProgramsThatCannotBeStartedAreRefused) {
    // In turn: no arguments at all, an empty program name, a bare name found nowhere, and a path
    // that does not exist.
    for (std::vector<std::string> arguments :
         {std::vector<std::string>{}, {""}, {"vesk-no-such-program-here"}, {"/nonexistent/folder/prog"}}) {
        ChildProcess child;
        EXPECT_FALSE(child.start(arguments));
        EXPECT_FALSE(child.errorText().empty());
        EXPECT_FALSE(child.isRunning());
        // A child that never started must not pass for one that has finished.
        EXPECT_FALSE(child.hasEnded());
    }
}

TEST(ChildProcess, InputReachesTheChildAndWritingAfterItsEndIsHarmless) {
    ChildProcess child;
    ASSERT_TRUE(child.start({"cat"}));
    auto output = readAll(child, Stream::Output);
    EXPECT_TRUE(child.write("ciao\n", 5));
    // cat stops only at the end of its input; without this its output would stay open and the
    // reader would time out.
    child.closeInput();
    EXPECT_EQ(get(output), "ciao\n");
    ASSERT_TRUE(child.waitForEnd(5000));
    EXPECT_FALSE(child.write("x", 1)) << "input closed";

    // A child that has gone without reading: the write fails, the program is not ended by
    // SIGPIPE, and no SIGPIPE stays pending.
    ChildProcess gone;
    // The shell closes its own standard input and exits. Waiting for its end first makes sure that
    // nobody reads the pipe when the write comes.
    ASSERT_TRUE(gone.start({"sh", "-c", "exec 0<&-; exit 0"}));
    ASSERT_TRUE(gone.waitForEnd(5000));
    const std::string block(100000, 'y');
    EXPECT_FALSE(gone.write(block.data(), block.size()));
    // sigpending lists signals raised while blocked, so a SIGPIPE held back during the write and
    // not consumed would be seen here.
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE));
}

TEST(ChildProcess, TerminatingEndsAChildThatIgnoresSigtermAndItsGroupInBoundedTime) {
    ChildProcess child;
    // The shell ignores SIGTERM, and so does the sleep it starts in the background.
    ASSERT_TRUE(child.start({"sh", "-c", "trap '' TERM; sleep 30 & echo $!; while :; do sleep 0.05; done"}));
    // Zero-filled, and read with one byte to spare, so the text is terminated for std::stol.
    char buffer[64] = {};
    // The process id is printed after the trap is set, so once it arrives SIGTERM is already
    // ignored.
    long count = child.read(Stream::Output, buffer, sizeof buffer - 1);
    ASSERT_GT(count, 0);
    const long grandChild = std::stol(buffer);
    ASSERT_TRUE(alive(grandChild));
    EXPECT_TRUE(child.isRunning());

    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(child.terminate(1000));
    const auto took = std::chrono::steady_clock::now() - started;
    // The lower bound shows that the child was given its grace period of 1000 ms before being
    // killed, with some tolerance; the upper one that little was added to it.
    EXPECT_GE(took, 900ms);
    EXPECT_LT(took, 1800ms);
    int code = 0;
    EXPECT_TRUE(child.hasEnded(&code));
    EXPECT_EQ(code, 128 + SIGKILL);
    EXPECT_FALSE(alive(child.processId()));
    // The sleep is not a direct child of the test and may vanish slightly later, so it gets 200
    // pauses of 5 ms, about one second.
    for (int i = 0; i < 200 && alive(grandChild); ++i)
        std::this_thread::sleep_for(5ms);
    EXPECT_FALSE(alive(grandChild));
}

TEST(ChildProcess, InterruptingEndsAReadThatAGrandChildKeepsOpen) {
    ChildProcess child;
    // The child ends at once, but the background sleep keeps the output pipe open.
    ASSERT_TRUE(child.start({"sh", "-c", "sleep 30 & echo $! >&2; exit 0"}));
    // The id travels on the error stream, which leaves the output stream silent for the blocked
    // read below.
    char pid[32] = {};
    ASSERT_GT(child.read(Stream::Error, pid, sizeof pid - 1), 0);
    const long grandChild = std::stol(pid);
    ASSERT_TRUE(child.waitForEnd(5000));
    auto pending = std::async(std::launch::async, [&child] {
        char buffer[16];
        return child.read(Stream::Output, buffer, sizeof buffer);
    });
    // Still waiting after 100 ms: the read is blocked although the child has ended, because the
    // sleep holds the write end.
    EXPECT_EQ(pending.wait_for(100ms), std::future_status::timeout);
    child.interruptReads();
    ASSERT_EQ(pending.wait_for(2s), std::future_status::ready);
    // An interruption gives -1, and reads begun afterwards do too, on the other stream as well.
    EXPECT_EQ(pending.get(), -1);
    char buffer[16];
    EXPECT_EQ(child.read(Stream::Error, buffer, sizeof buffer), -1);
    // The sleep outlives its parent, so the kill that follows keeps it from lasting its full 30
    // seconds.
    child.close();
    ::kill(static_cast<pid_t>(grandChild), SIGKILL);
}

} // namespace
