/*
 * Starts a program on three pipes, exchanges bytes with it and ends it together with its process
 * group. A successful start sets the held flag, and the flag falls only in reap, which stores the
 * exit code for later calls. Status queries and signalling share one mutex, so a process id is not
 * reaped between the check and the kill. The pipe calls work outside that mutex, and a fourth
 * pipe, the wake pipe, lets another thread end a waiting read.
 */
#include "platform/os/ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace vesk::os {

namespace {

// Resetting the caller's variable to -1 makes a repeated close harmless and keeps a descriptor
// number that was reused elsewhere from being closed.
void closeFd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

int exitCodeOf(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A child ended by SIGKILL (9) gives 137, as shells report it.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return 1;
}

// Signal attributes of the child: nothing blocked, and the signals a program relies on at
// their default action even when this program ignores or handles them.
bool setChildSignals(posix_spawnattr_t& attributes) {
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    // A signal ignored here would stay ignored across exec, so the defaults must be asked for
    // explicitly.
    for (int signal : {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGCHLD, SIGUSR1, SIGUSR2})
        sigaddset(&defaults, signal);
    // Group 0 makes the child leader of a new group whose id equals its process id; terminate
    // relies on this when it signals the negated id. Each attribute takes effect only with its
    // flag set.
    return posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
           posix_spawnattr_setsigdefault(&attributes, &defaults) == 0 &&
           posix_spawnattr_setpgroup(&attributes, 0) == 0 &&
           posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                                     POSIX_SPAWN_SETPGROUP) == 0;
}

} // namespace

ChildProcess::ChildProcess() = default;

// Without a held child terminate returns at once; otherwise destruction can block for the grace
// period and then until the child is reaped.
ChildProcess::~ChildProcess() {
    terminate(1000);
    interruptReads();
    close();
}

bool ChildProcess::start(const std::vector<std::string>& arguments, bool highPriority) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_errorText.clear();
    // A child that has ended but was not yet reaped still counts as held: isRunning, hasEnded or
    // waitForEnd has to notice the end before the next start.
    if (m_held) {
        m_errorText = "a child process is still running";
        return false;
    }
    if (arguments.empty() || arguments.front().empty()) {
        m_errorText = "no program given";
        return false;
    }
    // Pipes of an earlier run.
    closeFd(m_stdIn);
    closeFd(m_stdOut);
    closeFd(m_stdErr);
    closeFd(m_wake[0]);
    closeFd(m_wake[1]);

    int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
    auto closeAll = [&] {
        for (int* pair : {in, out, err, m_wake})
            for (int i = 0; i < 2; ++i)
                closeFd(pair[i]);
    };
    // The chain stops at the first failure; pairs not yet made are still -1 and closeAll skips
    // them. The wake pipe is non-blocking so that interruptReads cannot hang on a full pipe.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0 ||
        pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        // Read before closeAll, whose close calls may change errno.
        m_errorText = std::strerror(errno);
        closeAll();
        return false;
    }

    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // posix_spawnp needs the null terminator. The pointers refer to the caller's strings, which
    // outlive the call.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // dup2 onto 0, 1 and 2 gives the child descriptors without close-on-exec; every other
    // descriptor of the pipes closes at exec.
    bool prepared = posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO) == 0 &&
                    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO) == 0 &&
                    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO) == 0 &&
                    setChildSignals(attributes);
    pid_t pid = 0;
    // The error comes back as the return value and not in errno, hence strerror(result) below.
    int result = prepared ? posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ) : EINVAL;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);

    // The child's ends belong to the child alone.
    closeFd(in[0]);
    closeFd(out[1]);
    closeFd(err[1]);
    if (result != 0) {
        m_errorText = std::strerror(result);
        closeAll();
        return false;
    }
    m_stdIn = in[1];
    m_stdOut = out[0];
    m_stdErr = err[0];
    m_pid = pid;
    m_held = true;
    m_exitCode = 0;
    if (highPriority)
        (void)setpriority(PRIO_PROCESS, static_cast<id_t>(pid), -5);
    return true;
}

// Returns true once the child is gone. After the reap the process id is kept, so later calls
// repeat the stored code; an id of 0 means nothing was ever started and gives false.
bool ChildProcess::reap(bool block, int* exitCode) {
    if (!m_held) {
        if (exitCode)
            *exitCode = m_exitCode;
        return m_pid != 0;
    }
    int status = 0;
    pid_t result;
    do
        result = waitpid(static_cast<pid_t>(m_pid), &status, block ? 0 : WNOHANG);
    while (result < 0 && errno == EINTR);
    // Possible only with WNOHANG: the child still runs.
    if (result == 0)
        return false;
    // Reaped now, or already reaped by someone else (ECHILD): either way it has gone.
    m_exitCode = result > 0 ? exitCodeOf(status) : 1;
    m_held = false;
    if (exitCode)
        *exitCode = m_exitCode;
    return true;
}

bool ChildProcess::isRunning() {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_held && !reap(false, nullptr);
}

bool ChildProcess::hasEnded(int* exitCode) {
    std::lock_guard<std::mutex> guard(m_mutex);
    return reap(false, exitCode);
}

// The mutex is free during each sleep, so other threads can act meanwhile. A timeout of 0 still
// checks once.
bool ChildProcess::waitForEnd(int timeoutMs, int* exitCode) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        if (hasEnded(exitCode))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool ChildProcess::terminate(int graceMs) {
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (reap(false, nullptr) || !m_held)
            return false;
        // Not reaped yet, so the id is still ours (a zombie keeps it), and so is the group's.
        ::kill(-static_cast<pid_t>(m_pid), SIGTERM);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            // Another thread reaped the child meanwhile; its id may be reused and must not be
            // signalled any more.
            if (!m_held)
                return true;
            // Looks without reaping, because the zombie keeps the group id reserved for the
            // SIGKILL below.
            if (endedUnreaped())
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The child has ended (still unreaped) or ignores SIGTERM: whatever is left of its group
    // goes too, so nothing it started keeps running.
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_held) {
        ::kill(-static_cast<pid_t>(m_pid), SIGKILL);
        reap(true, nullptr); // SIGKILL cannot be caught: the wait ends
    }
    return true;
}

// WNOWAIT leaves the child waitable. With WNOHANG waitid also succeeds when nothing has ended, so
// the zeroed si_pid tells the two cases apart.
bool ChildProcess::endedUnreaped() {
    siginfo_t info;
    std::memset(&info, 0, sizeof info);
    return waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0;
}

long ChildProcess::read(Stream stream, char* buffer, std::size_t size) {
    const int fd = stream == Stream::Output ? m_stdOut : m_stdErr;
    if (fd < 0 || m_wake[0] < 0)
        return 0;
    pollfd fds[2] = {{fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    while (true) {
        int ready = ::poll(fds, 2, -1);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return 0;
        }
        // Checked before the data, so an interrupt wins even when bytes are waiting. The byte is
        // never taken out, which keeps later reads interrupted too.
        if (fds[1].revents)
            return -1;
        // Also set on hang-up: bytes left in the pipe are still delivered first, then read returns
        // 0.
        if (fds[0].revents) {
            ssize_t count = ::read(fd, buffer, size);
            if (count > 0)
                return count;
            if (count == 0)
                return 0;
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return 0;
        }
    }
}

void ChildProcess::interruptReads() {
    if (m_wake[1] >= 0) {
        const char byte = 1;
        (void)!::write(m_wake[1], &byte, 1); // a full pipe already wakes every reader
    }
}

// Blocks while the pipe is full, so a child that produces much output needs its streams read on
// another thread meanwhile.
bool ChildProcess::write(const char* data, std::size_t size) {
    if (m_stdIn < 0)
        return false;
    // SIGPIPE blocked on this thread while writing; one raised by this write is taken back
    // before the mask is restored, so the program never sees it.
    sigset_t pipeSignal, previous, pending;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    sigemptyset(&pending);
    sigpending(&pending);
    // A SIGPIPE that was already pending is not ours and must stay pending.
    const bool wasPending = sigismember(&pending, SIGPIPE) == 1;

    bool written = true;
    while (size > 0) {
        ssize_t count = ::write(m_stdIn, data, size);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            written = false;
            if (errno == EPIPE && !wasPending) {
                const timespec zero{0, 0};
                // The zero timeout takes the pending signal without waiting; only an interruption
                // repeats the call.
                while (sigtimedwait(&pipeSignal, nullptr, &zero) < 0 && errno == EINTR) {
                }
            }
            break;
        }
        // A write may take only part: with 10 bytes given and 4 taken, the loop goes on with the
        // remaining 6.
        data += count;
        size -= static_cast<std::size_t>(count);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return written;
}

void ChildProcess::closeInput() {
    closeFd(m_stdIn);
}

// Leaves the process id and held flag alone, so the child can still be polled or terminated; a
// later read returns 0 and a later write false.
void ChildProcess::close() {
    closeFd(m_stdIn);
    closeFd(m_stdOut);
    closeFd(m_stdErr);
    closeFd(m_wake[0]);
    closeFd(m_wake[1]);
}

} // namespace vesk::os
