#pragma once
// A child process with its standard input, output and error on pipes (POSIX).
//
// The program is started with posix_spawnp (found on PATH, never through a shell) in a process
// group of its own, with default signal dispositions and an empty signal mask. Every pipe is
// created close-on-exec; only the child's three ends reach it, as its descriptors 0, 1 and 2,
// and the parent closes them right after the start, so the output pipes reach their end of
// file once the child (and whatever it started with them) has gone.
//
// Threads: read() may run on one thread per stream while another thread writes, polls, ends
// the child or interrupts the reads. close() and start() only when no read runs any more.

#include "veskos_export.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace vesk::os {

class VESKOS_EXPORT ChildProcess {
public:
    enum class Stream { Output, Error };

    ChildProcess();
    // Ends a child that still runs (terminate(1000)) and closes every pipe.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts arguments[0] with the other arguments. With highPriority the child's scheduling
    // priority is raised (setpriority), which needs privileges: a refusal is ignored. False,
    // with the reason in errorText(), when there is no argument, a pipe cannot be made or the
    // program cannot be started (not found, not executable). Refused while a child is held.
    bool start(const std::vector<std::string>& arguments, bool highPriority = false);
    // The reason of the last failed start.
    const std::string& errorText() const { return m_errorText; }

    // True from a successful start until the child has ended and has been waited for.
    bool isRunning();
    // Process id of the child of the last start (0 before any).
    long processId() const { return m_pid; }

    // True once the child has ended (it is then reaped: no zombie stays), with its exit code:
    // its own exit status, or 128 plus the number of the signal that ended it. Never blocks.
    bool hasEnded(int* exitCode = nullptr);
    // Waits up to timeoutMs for the end (checking every millisecond); true when it ended.
    bool waitForEnd(int timeoutMs, int* exitCode = nullptr);
    // Ends the child's process group: SIGTERM, then SIGKILL to what is left of the group once
    // the child has ended or graceMs have passed; returns once the child has been reaped. True when a signal had to be sent, false
    // when the child had already ended by itself (or none was started).
    bool terminate(int graceMs = 1000);

    // Blocks until bytes of the child's output or error stream arrive and reads at most size of
    // them. Returns the number read, 0 at the end of the stream (or on a read error), -1 once
    // interruptReads() was called.
    long read(Stream stream, char* buffer, std::size_t size);
    // Ends every read that waits and makes every later one return -1, until the next start.
    void interruptReads();

    // Writes all bytes to the child's standard input. False when the input is closed or the
    // child no longer reads it; a write to a child that has gone never raises SIGPIPE.
    bool write(const char* data, std::size_t size);
    // Closes the child's standard input (it then reads end of file).
    void closeInput();
    // Closes every pipe. The child, if still running, is not touched.
    void close();

private:
    // Both with m_mutex held.
    bool reap(bool block, int* exitCode);
    bool endedUnreaped(); // ended, but left a zombie for reap()

    std::mutex m_mutex;  // guards the process state below (reaping and signalling)
    long m_pid = 0;
    bool m_held = false; // a started child not yet reaped
    int m_exitCode = 0;  // once reaped
    int m_stdIn = -1;    // write end of the child's standard input
    int m_stdOut = -1;   // read end of its standard output
    int m_stdErr = -1;   // read end of its standard error
    int m_wake[2] = {-1, -1}; // a byte in it interrupts the reads
    std::string m_errorText;
};

} // namespace vesk::os
