#include "framework/gui/shell/iIORedirect.h"

#include "platform/os/ChildProcess.h"
#include "translation/Lingwe.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTextCodec>
#include <QTextDecoder>

#include <chrono>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
constexpr int pieceSize = 256;
constexpr auto waitBound = std::chrono::milliseconds(1000);
} // namespace

iIORedirect::iIORedirect() : m_process(std::make_unique<vesk::os::ChildProcess>()) {}

iIORedirect::~iIORedirect() {
    TerminateChildProcess();
}

int iIORedirect::StartChildProcess(const char* commandLine, int /*showWindow*/, bool highPriority) {
    TerminateChildProcess();
    const std::string command = commandLine ? commandLine : "";
    std::vector<std::string> arguments;
    for (const QString& argument : QProcess::splitCommand(QString::fromUtf8(command.c_str())))
        arguments.push_back(argument.toStdString());

    if (!m_process->start(arguments, highPriority)) {
        std::string text = iTranslate("Impossibile avviare %s\n");
        const auto at = text.find("%s");
        if (at != std::string::npos)
            text.replace(at, 2, command);
        OnChildStdOutWrite(text.c_str());
        return 0;
    }
    m_endReported = false;
    m_bRunThread = 1;
    m_readersRunning = 2;
    m_stdOutThread = std::thread(&iIORedirect::staticStdOutThread, this);
    m_stdErrThread = std::thread(&iIORedirect::staticStdErrThread, this);
    m_processThread = std::thread(&iIORedirect::staticProcessThread, this);
    OnChildStarted(command.c_str());
    return 1;
}

int iIORedirect::IsChildRunning() {
    return m_process->isRunning() ? 1 : 0;
}

void iIORedirect::WriteChildStdIn(const char* text) {
    if (!text || !*text)
        return;
    (void)m_process->write(text, std::char_traits<char>::length(text));
}

void iIORedirect::TerminateChildProcess() {
    m_bRunThread = 0;
    // The watcher leaves its loop within a millisecond of the flag.
    if (m_processThread.joinable())
        m_processThread.join();
    if (m_process->terminate(static_cast<int>(waitBound.count())))
        reportEnd(1);
    else if (int code = 0; !m_endReported && m_process->hasEnded(&code))
        reportEnd(code); // ended by itself just as the watcher was stopped
    m_process->closeInput();
    m_process->interruptReads();
    if (m_stdOutThread.joinable())
        m_stdOutThread.join();
    if (m_stdErrThread.joinable())
        m_stdErrThread.join();
    m_process->close();
}

long iIORedirect::getChildProcessId() const {
    return m_process->processId();
}

void iIORedirect::OnChildStarted(const char* commandLine) {
    sigChildStarted.emit(commandLine);
}

void iIORedirect::OnChildStdOutWrite(const char* text) {
    sigChildStdOut.emit(text);
}

void iIORedirect::OnChildStdErrWrite(const char* text) {
    sigChildStdErr.emit(text);
}

void iIORedirect::OnChildTerminate(int exitCode) {
    sigChildTerminated.emit(exitCode);
}

void iIORedirect::staticStdOutThread(iIORedirect* launcher) {
    launcher->StdOutThread();
}

void iIORedirect::staticStdErrThread(iIORedirect* launcher) {
    launcher->StdErrThread();
}

void iIORedirect::staticProcessThread(iIORedirect* launcher) {
    launcher->ProcessThread();
}

int iIORedirect::StdOutThread() {
    return readerLoop(false);
}

int iIORedirect::StdErrThread() {
    return readerLoop(true);
}

// Reads pieces of at most 256 bytes until the end of the stream (all writers gone) or until
// the run is stopped. The decoder keeps a character that a read cut in two for the next piece;
// zero characters are dropped (the signals carry zero-terminated texts).
int iIORedirect::readerLoop(bool error) {
    const auto stream = error ? vesk::os::ChildProcess::Stream::Error : vesk::os::ChildProcess::Stream::Output;
    std::unique_ptr<QTextDecoder> decoder(QTextCodec::codecForName("UTF-8")->makeDecoder());
    char buffer[pieceSize + 1];
    while (m_bRunThread) {
        const long count = m_process->read(stream, buffer, pieceSize);
        if (count <= 0)
            break;
        QString piece = decoder->toUnicode(buffer, static_cast<int>(count));
        piece.remove(QChar(0));
        if (piece.isEmpty())
            continue;
        const std::string text = piece.toStdString();
        error ? OnChildStdErrWrite(text.c_str()) : OnChildStdOutWrite(text.c_str());
    }
    --m_readersRunning;
    return 0;
}

// Waits for the child's end while the run is active; then gives the readers up to 1000 ms to
// deliver what the child wrote, and reports the end.
int iIORedirect::ProcessThread() {
    int exitCode = 0;
    bool ended = false;
    while (m_bRunThread && !ended) {
        ended = m_process->hasEnded(&exitCode);
        if (!ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!ended)
        return 0; // stopped: the terminating thread reports
    const auto deadline = Clock::now() + waitBound;
    while (m_readersRunning > 0 && m_bRunThread && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    reportEnd(exitCode);
    return 0;
}

void iIORedirect::reportEnd(int exitCode) {
    if (!m_endReported.exchange(true))
        OnChildTerminate(exitCode);
}
