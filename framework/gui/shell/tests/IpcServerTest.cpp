// The receiving side of the local-socket exchange, driven by a client written in Python that
// builds the blocks itself.

#include "framework/gui/shell/iIpcData.h"
#include "framework/gui/shell/iIpcServer.h"
#include "framework/gui/shell/iMainWindow.h"
#include "framework/gui/shell/tests/IpcPeer.h"
#include "framework/gui/shell/tests/WindowTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <memory>
#include <vector>

namespace {

// Every payload the recording handler was given, in hex, with "+" appended when the stream
// was at its end afterwards.
std::vector<std::string>& recorded() {
    // The server creates handlers from a class name, so a test has no handler object to ask; the
    // payloads go to this shared list, which the fixture empties before each test.
    static std::vector<std::string> payloads;
    return payloads;
}

class tRecordingHandler : public iIpcDataHandler {
    KESTRUM_DECLARE(tRecordingHandler, iIpcDataHandler, 1)
public:
    void handleData(QDataStream& in) override {
        // Reads the whole device and not a known length, so bytes of a following block would show
        // up in the record if the handler could reach them.
        const QByteArray payload = in.device()->readAll();
        recorded().push_back(payload.toHex().toStdString() + (in.atEnd() ? "+" : ""));
    }
};

// Counts the times a wait dialog is shown.
class ShowCounter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter sits on the application and sees the events of every object, so the type of
        // the receiver is checked as well.
        if (event->type() == QEvent::Show && qobject_cast<iIpcLockDialog*>(watched))
            ++shows;
        // False lets the event go on to its receiver; the counter only watches.
        return false;
    }
    int shows = 0;
};

iIpcLockDialog* lockDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<iIpcLockDialog*>(widget))
            return dialog;
    return nullptr;
}

bool locked() {
    iIpcLockDialog* dialog = lockDialog();
    // The dialog is hidden and kept between locks, so finding one is not enough: it must also be
    // visible.
    return dialog && dialog->isVisible();
}

class IpcServer : public testing::Test {
protected:
    IpcServer() {
        // Installed before the server exists, so that no showing of the dialog is missed.
        qApp->installEventFilter(&counter);
        recorded().clear();
        // The result is ignored on purpose: the registry lasts as long as the process, so from the
        // second test on the name is refused and the first entry, which is the same, stays.
        iIpcServer::registerDataHandler("TEST_RECORD", "tRecordingHandler");
        // A key whose class cannot be created, to tell that case from a key nobody registered.
        iIpcServer::registerDataHandler("TEST_MISSING", "tNoSuchHandler");
        server = std::make_unique<iIpcServer>(nullptr);
        server->startServer(path);
    }
    ~IpcServer() override {
        // The server ends while the counter and the folder with its socket file are still there.
        server.reset();
        qApp->removeEventFilter(&counter);
        cancelAnswers();
    }

    // Sends a command to a client and gives the server time to read what it wrote.
    QString step(IpcPeer& client, const QString& text) {
        const QString answer = client.command(text);
        // The answer only says that the script has done its part. The server lives in this process
        // and reads from the event loop, so the loop has to run before the lock state is checked.
        QTest::qWait(150);
        return answer;
    }

    QTemporaryDir folder;
    const QString path = folder.filePath("editor");
    ShowCounter counter;
    std::unique_ptr<iIpcServer> server;
};

struct Step {
    const char* command;
    // The state expected after the command, once the server has had its time to read.
    bool locked;
    const char* answer = "ok";
};

struct Sequence {
    const char* name;
    std::vector<Step> steps;
    // Counts showings over the whole sequence. A lock and unlock in one write leave locked() false
    // before and after, and only this count tells that the dialog was up.
    int shows;
    std::vector<std::string> payloads;
};

// GoogleTest finds this overload through the argument's type and names the parameter with it;
// otherwise it would print the bytes of the struct.
void PrintTo(const Sequence& sequence, std::ostream* out) {
    *out << sequence.name;
}

class IpcServerSequence : public IpcServer, public testing::WithParamInterface<Sequence> {};

} // namespace

KESTRUM_REGISTER(tRecordingHandler)

TEST_P(IpcServerSequence, LockStateFollowsTheBlocks) {
    const Sequence& sequence = GetParam();
    IpcPeer client("client", path);
    int index = 0;
    for (const Step& s : sequence.steps) {
        SCOPED_TRACE(testing::Message() << "step " << index++ << ": " << s.command);
        // An EXPECT, so the remaining steps still run after a mismatch; the trace tells which step
        // it was.
        EXPECT_EQ(step(client, s.command).toStdString(), s.answer);
        EXPECT_EQ(locked(), s.locked);
    }
    EXPECT_EQ(counter.shows, sequence.shows);
    EXPECT_EQ(recorded(), sequence.payloads);
}

// The lock changes at a flush and not at the block line before it, which only prepares bytes.
// Locks do not nest: after two of them the first unlock closes the dialog, and the second finds
// nothing to do. A block of size zero ends the connection, so the REQUEST_LOCK written behind it
// is not handled and the client reads end of file. In the last sequence lock, record, unlock and
// lock arrive together: the dialog shows twice, the payload 77 is still recorded, and the lock
// stays on.
INSTANTIATE_TEST_SUITE_P(
    Blocks, IpcServerSequence,
    testing::Values(Sequence{"LockTwiceThenUnlockTwice",
                             {{"block REQUEST_LOCK", false},
                              {"flush", true},
                              {"block REQUEST_LOCK", true},
                              {"flush", true},
                              {"block REQUEST_UNLOCK", true},
                              {"flush", false},
                              {"block REQUEST_UNLOCK", false},
                              {"flush", false}},
                             1,
                             {}},
                    Sequence{"KeysWithoutHandlerLeaveTheLockAlone",
                             {{"block TEST_UNKNOWN 0102", false},
                              {"flush", false},
                              {"block REQUEST_LOCK", false},
                              {"flush", true},
                              {"block TEST_UNKNOWN 0102", true},
                              {"block TEST_MISSING 03", true},
                              {"flush", true},
                              {"block REQUEST_UNLOCK", true},
                              {"flush", false}},
                             1,
                             {}},
                    Sequence{"HandlerReadsExactlyItsPayload",
                             {{"block TEST_RECORD 0001020304", false},
                              {"block TEST_RECORD", false},
                              {"block TEST_UNKNOWN ffff", false},
                              {"block TEST_RECORD 0000001c", false},
                              {"flush", false}},
                             0,
                             {"0001020304+", "+", "0000001c+"}},
                    Sequence{
                        "LockAndUnlockInOneWrite",
                        {{"block REQUEST_LOCK", false}, {"block REQUEST_UNLOCK", false}, {"flush", false}},
                        1,
                        {}},
                    Sequence{"BlockInTwoWritesIsHandledOnceWhole",
                             {{"block TEST_RECORD 0a0b0c0d0e", false}, {"part 12", false}, {"flush", false}},
                             0,
                             {"0a0b0c0d0e+"}},
                    Sequence{"LoneByteWaitsForTheRest",
                             {{"block REQUEST_LOCK", false},
                              {"part 1", false},
                              {"part 2", false},
                              {"flush", true},
                              {"eof", true, "open"}},
                             1,
                             {}},
                    Sequence{"DisconnectWhileLockedClosesTheDialog",
                             {{"block REQUEST_LOCK", false}, {"flush", true}, {"close", false}},
                             1,
                             {}},
                    Sequence{"EmptyBlockEndsTheConnectionAndTheLock",
                             {{"block REQUEST_LOCK", false},
                              {"flush", true},
                              {"raw 0000", true},
                              {"block REQUEST_LOCK", true},
                              {"flush", false},
                              {"eof", false, "eof"}},
                             1,
                             {}},
                    Sequence{"BlocksAfterTheLockStillHandled",
                             {{"block REQUEST_LOCK", false},
                              {"block TEST_RECORD 77", false},
                              {"block REQUEST_UNLOCK", false},
                              {"block REQUEST_LOCK", false},
                              {"flush", true}},
                             2,
                             {"77+"}}),
    [](const testing::TestParamInfo<Sequence>& info) { return std::string(info.param.name); });

TEST_F(IpcServer, TheDialogsButtonDropsTheClientAndEndsTheLock) {
    IpcPeer client("client", path);
    step(client, "block REQUEST_LOCK");
    step(client, "flush");
    iIpcLockDialog* dialog = lockDialog();
    // The dialog is used right below, so the test stops here if there is none.
    ASSERT_TRUE(dialog && dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "iIpc Server");
    EXPECT_EQ(dialog->minimumWidth(), 320);
    QLabel* label = dialog->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "In attesa dati...");
    EXPECT_TRUE(label->wordWrap());
    saveScreenshot(*dialog, "ipc_lock_dialog");
    // Escape does not end the lock.
    QTest::keyClick(dialog, Qt::Key_Escape);
    // Neither the key nor close() may hide the dialog, since it would then be gone while the
    // client still held the lock.
    dialog->close();
    EXPECT_TRUE(locked());

    QAbstractButton* cancel = buttonWithText(dialog, "Annulla");
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(locked());
    // The button does more than hide the dialog: the client reads end of file because the server
    // has dropped its connection.
    EXPECT_EQ(client.command("eof"), "eof");
    // The same dialog serves the next lock.
    IpcPeer next("client", path);
    step(next, "block REQUEST_LOCK");
    step(next, "flush");
    EXPECT_TRUE(locked());
    // The same pointer shows that the dialog was hidden and not deleted; the count of two covers
    // both locks.
    EXPECT_EQ(lockDialog(), dialog);
    EXPECT_EQ(counter.shows, 2);
}

TEST_F(IpcServer, TheWaitDialogIsModalOverTheMainWindow) {
    IpcPeer client("client", path);
    {
        // The window lives only in this block. It is there before the lock arrives, so the dialog
        // gets it as parent.
        iMainWindow window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        step(client, "block REQUEST_LOCK");
        step(client, "flush");
        iIpcLockDialog* dialog = nullptr;
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* found = qobject_cast<iIpcLockDialog*>(widget))
                dialog = found;
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->parentWidget(), &window);
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        step(client, "block REQUEST_UNLOCK");
        step(client, "flush");
        EXPECT_FALSE(dialog->isVisible());
    }
    // The dialog went with its window: the next lock makes another, without parent now.
    step(client, "block REQUEST_LOCK");
    step(client, "flush");
    // The window deleted its child dialog, so a server that still used the old pointer would touch
    // freed memory here; it has to notice the deletion and make a new dialog.
    iIpcLockDialog* dialog = lockDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->parentWidget(), nullptr);
}

TEST_F(IpcServer, ASecondClientReplacesTheFirst) {
    IpcPeer first("client", path);
    step(first, "block REQUEST_LOCK");
    step(first, "flush");
    ASSERT_TRUE(locked());

    IpcPeer second("client", path);
    step(second, "flush"); // answered once it is connected
    // Taking the new client ends the lock the first one held and drops the first.
    EXPECT_FALSE(locked());
    // The first client reads end of file, so it was disconnected and not merely ignored.
    EXPECT_EQ(first.command("eof"), "eof");
    step(first, "block REQUEST_LOCK");
    step(first, "block TEST_RECORD 01");
    // The dropped client still tries to send; neither its lock nor its record may reach the server
    // that now serves the second one.
    step(first, "flush");
    EXPECT_FALSE(locked());
    EXPECT_TRUE(recorded().empty());

    step(second, "block TEST_RECORD 02");
    step(second, "block REQUEST_LOCK");
    step(second, "flush");
    EXPECT_TRUE(locked());
    // Only the second client's payload is there: 01 from the first was never handled.
    EXPECT_EQ(recorded(), std::vector<std::string>{"02+"});
}

TEST_F(IpcServer, OnlyTheOwnerMayUseTheSocketFile) {
    const auto statOf = [](const QString& file) {
        QProcess stat;
        // stat prints the file type, the octal permissions and the owner's user id, for example
        // "socket 700 1000" for user 1000.
        stat.start("/usr/bin/stat", {"-c", "%F %a %u", file});
        EXPECT_TRUE(stat.waitForFinished(10000));
        return QString::fromUtf8(stat.readAllStandardOutput()).trimmed();
    };
    const QString expected = QString("socket 700 %1").arg(getuid());
    EXPECT_EQ(iIpcServer::serverName(), path);
    EXPECT_EQ(statOf(path), expected);
    // A name without folder goes to the temporary folder; started again, the server leaves
    // the old name.
    const QString bare = QString("vesk-ipc-test-%1").arg(QCoreApplication::applicationPid());
    // Starting again under another name gives up the first one: its socket file is checked to be
    // gone below.
    server->startServer(bare);
    EXPECT_EQ(iIpcServer::serverName(), bare);
    EXPECT_EQ(statOf(QDir::tempPath() + "/" + bare), expected);
    EXPECT_FALSE(QFileInfo::exists(path));
    // Destroying the server removes its socket file too. The fixture's destructor resets the
    // pointer again, which does nothing on an empty one.
    server.reset();
    EXPECT_FALSE(QFileInfo::exists(QDir::tempPath() + "/" + bare));
}

TEST_F(IpcServer, OnlyTheFirstServerIsTheInstance) {
    EXPECT_EQ(iIpcServer::getInstance(), server.get());
    {
        iIpcServer other(nullptr);
        // A second server neither takes the place of the instance while it lives nor, as the
        // server made after the reset shows, keeps a later one from becoming it.
        EXPECT_EQ(iIpcServer::getInstance(), server.get());
    }
    server.reset();
    EXPECT_EQ(iIpcServer::getInstance(), nullptr);
    iIpcServer next(nullptr);
    EXPECT_EQ(iIpcServer::getInstance(), &next);
}

namespace {

std::vector<std::string>& warnings() {
    // Static because a Qt message handler is a plain function pointer and cannot carry a reference
    // to a test's own list.
    static std::vector<std::string> texts;
    return texts;
}

void keepWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // Messages of other types are dropped, and nothing is passed on to the previous handler while
    // this one is installed.
    if (type == QtWarningMsg)
        warnings().push_back(text.toStdString());
}

// A socket file that nothing listens on any more, as a session that ended abnormally leaves it.
void leaveStaleSocket(const QString& path) {
    // Raw socket calls are used because bind() creates the file and closing the descriptor does
    // not remove it, whereas a server object cleans up its name. Without listen(), a connection to
    // it is refused.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    // Strictly less, so that at least one zero byte of the cleared address stays behind the path
    // and ends it.
    ASSERT_LT(std::size_t(bytes.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, bytes.constData(), std::size_t(bytes.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(path));
}

} // namespace

// A name left by an ended session is removed once and taken again; a name a live server answers
// on is left to it; every failure to listen is in the log.
TEST_F(IpcServer, AStaleNameIsTakenAgainALiveOneIsLeftAndFailuresAreLogged) {
    warnings().clear();
    const QtMessageHandler previous = qInstallMessageHandler(&keepWarnings);

    const QString stale = folder.filePath("stale");
    leaveStaleSocket(stale);
    // The file exists, but nobody accepts on it; this is what separates a stale name from a live
    // one.
    EXPECT_FALSE(iIpcServer::answersOn(stale));
    server->startServer(stale);
    EXPECT_TRUE(iIpcServer::answersOn(stale)) << "the stale name is served again";
    EXPECT_EQ(warnings().size(), 1u);
    // The count above is only expected, so the test goes on when the list is empty; the check for
    // empty() keeps warnings()[0] from reading past the end.
    EXPECT_NE(warnings().empty() ? std::string::npos : warnings()[0].find("left by an ended session"), std::string::npos) << (warnings().empty() ? std::string() : warnings()[0]);

    QLocalServer other;
    const QString live = folder.filePath("live");
    ASSERT_TRUE(other.listen(live));
    warnings().clear();
    // The name is taken, but a server answers on it, so the file must stay and the failure to
    // listen is logged.
    server->startServer(live);
    EXPECT_TRUE(QFileInfo::exists(live));
    EXPECT_TRUE(other.isListening());
    QLocalSocket client;
    client.connectToServer(live);
    // The system queues the connection before the server accepts it, so one thread can wait for
    // the client's side first and the server's after.
    ASSERT_TRUE(client.waitForConnected(2000));
    EXPECT_TRUE(other.waitForNewConnection(2000)) << "the live server keeps its name";
    EXPECT_EQ(warnings().size(), 1u);
    EXPECT_NE(warnings().empty() ? std::string::npos : warnings()[0].find("cannot listen on"), std::string::npos) << (warnings().empty() ? std::string() : warnings()[0]);

    warnings().clear();
    // The folder does not exist, so listening fails without any old name to remove, and that too
    // gives exactly one warning.
    server->startServer(folder.filePath("no-such-folder/editor"));
    EXPECT_EQ(warnings().size(), 1u);
    EXPECT_NE(warnings().empty() ? std::string::npos : warnings()[0].find("cannot listen on"), std::string::npos) << (warnings().empty() ? std::string() : warnings()[0]);
    // Put back so that later tests log through the handler that was there before.
    qInstallMessageHandler(previous);
}
