#pragma once
// Runs an outside program as a child process with its standard input, output and error on pipes,
// and reports what it writes and its end through signals emitted from threads of its own:
//   sigChildStarted     the command line, on the thread that started it;
//   sigChildStdOut/Err  each piece the child writes (at most 256 bytes read at a time, decoded as
//                       UTF-8 so that a character split between two reads stays whole), on the
//                       reader thread of that stream;
//   sigChildTerminated  once per run, with the exit code: the child's own (128 plus the signal
//                       number when a signal ended it), emitted on the watcher thread after the
//                       child's output has been delivered; or 1, on the terminating thread,
//                       when TerminateChildProcess() had to end it.
//
// The command line is split into arguments as a shell reads quotes (QProcess::splitCommand) and
// the program is started directly, never through a shell. Each launcher has its own run flag,
// so several children can run at once, one per launcher.

#include "ambrel_export.h"
#include "platform/nodwell/sigslot.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace vesk::os {
class ChildProcess;
}

class AMBREL_EXPORT iIORedirect {
public:
    iIORedirect();
    // Terminates a run that is still going.
    virtual ~iIORedirect();
    iIORedirect(const iIORedirect&) = delete;
    iIORedirect& operator=(const iIORedirect&) = delete;

    // Starts the command line (UTF-8). The show-window argument has no meaning on this system;
    // with highPriority the child's priority is raised where the system allows. Returns 1 when the
    // child was started; otherwise emits the standard-output text "Impossibile avviare <command
    // line>\n" (translated) and returns 0. A run still held by this launcher is terminated first.
    int StartChildProcess(const char* commandLine, int showWindow, bool highPriority);
    // 1 while a started child has not ended.
    int IsChildRunning();
    // Writes the text (without its terminating zero) to the child's standard input; nothing for
    // an empty text or when no child input is open; write errors (a child gone) are ignored.
    void WriteChildStdIn(const char* text);
    // Ends the run: stops the watcher, ends a child that still runs (SIGTERM, SIGKILL after
    // 1000 ms; reported with exit code 1), ends the readers and closes the pipes. Every wait is
    // bounded and ends as soon as what it waits for has ended.
    void TerminateChildProcess();

    // Process id of the child of the last successful start (0 before).
    long getChildProcessId() const;

    sigslot::signal1<std::string> sigChildStarted;
    sigslot::signal1<std::string> sigChildStdOut;
    sigslot::signal1<std::string> sigChildStdErr;
    sigslot::signal1<int> sigChildTerminated;

protected:
    virtual void OnChildStarted(const char* commandLine);
    virtual void OnChildStdOutWrite(const char* text);
    virtual void OnChildStdErrWrite(const char* text);
    virtual void OnChildTerminate(int exitCode);

    static void staticStdOutThread(iIORedirect* launcher);
    static void staticStdErrThread(iIORedirect* launcher);
    static void staticProcessThread(iIORedirect* launcher);
    int StdOutThread();
    int StdErrThread();
    int ProcessThread();

private:
    int readerLoop(bool error);
    void reportEnd(int exitCode);

    // 1 while a run is active; cleared to stop the run's threads.
    std::atomic<int> m_bRunThread{0};
    std::atomic<int> m_readersRunning{0};
    std::atomic<bool> m_endReported{false};
    std::unique_ptr<vesk::os::ChildProcess> m_process;
    std::thread m_stdOutThread;
    std::thread m_stdErrThread;
    std::thread m_processThread;
};
