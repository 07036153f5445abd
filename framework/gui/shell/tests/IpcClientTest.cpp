// The sending side of the local-socket exchange, against a server written in Python that reads
// the blocks itself.

#include "framework/gui/shell/iIpcClient.h"
#include "framework/gui/shell/iIpcData.h"
#include "framework/gui/shell/tests/IpcPeer.h"
#include "framework/gui/shell/tests/WindowTest.h"

#include <QAbstractButton>
#include <QDataStream>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocalSocket>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Senders registered in the reverse order of their names.
class tSenderB : public iIpcDataSender {
    KESTRUM_DECLARE(tSenderB, iIpcDataSender, 1)
public:
    // QDataStream writes a QString as a 32-bit byte count and then big-endian UTF-16, so "é"
    // (U+00E9) becomes 00000002 00e9, the payload the dispatch test expects after KEY_B.
    void sendData(QDataStream& out) override { out << QString::fromUtf8("é"); }
};
class tSenderA : public iIpcDataSender {
    KESTRUM_DECLARE(tSenderA, iIpcDataSender, 1)
public:
    void sendData(QDataStream& out) override { out << quint32(0x01020304); }
};
// More than a block can describe, whatever its key.
class tHugeSender : public iIpcDataSender {
    KESTRUM_DECLARE(tHugeSender, iIpcDataSender, 1)
public:
    void sendData(QDataStream& out) override {
        // This filler alone takes up all the content a block may have, so the bytes of the key,
        // however short, push the block over the limit. writeRawData() adds no length prefix of
        // its own.
        const QByteArray filler(iIpcClient::maxBlockContent, 'x');
        out.writeRawData(filler.constData(), filler.size());
    }
};

// Answers the next message box: records its title and text and presses OK.
struct MessageAnswer {
    MessageAnswer() {
        // The lambda captures this object, so it must not run once the object is gone: the
        // fixture's destructor and the loop over socket errors both call cancelAnswers().
        answerModal([this](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box)
                return false;
            // Title and text are copied before the click, because OK ends the box, and the tests
            // take a non-empty text as the sign that the box came up.
            title = box->windowTitle();
            text = box->text();
            box->button(QMessageBox::Ok)->click();
            return true;
        });
    }
    QString title;
    QString text;
};

class IpcClient : public testing::Test {
protected:
    // A destructor's body runs before the members are destroyed, so no answer is left waiting
    // while the client goes.
    ~IpcClient() override { cancelAnswers(); }

    QTemporaryDir folder;
    // Built from folder, which therefore has to be declared before it.
    const QString path = folder.filePath("editor");
    iIpcClient client;
};

// The blocks the Python server read, without their times.
QStringList withoutTimes(const QStringList& lines) {
    QStringList out;
    // Each line starts with a time and a space; section(' ', 1) keeps everything after that first
    // space.
    for (const QString& line : lines)
        out << line.section(' ', 1);
    return out;
}

} // namespace

KESTRUM_REGISTER(tSenderA)
KESTRUM_REGISTER(tSenderB)
KESTRUM_REGISTER(tHugeSender)

TEST_F(IpcClient, TheLockBlockIsTheOnePythonBuilds) {
    const QByteArray block = iIpcClient::makeBlock("REQUEST_LOCK");
    // Two bytes of size, four of string length and 12 characters of two bytes each make 30. The
    // size field does not count itself, hence 28, or 0x1c.
    EXPECT_EQ(block.size(), 30);
    EXPECT_EQ(block.left(2), QByteArray::fromHex("001c"));
    IpcPeer python("lockblock");
    EXPECT_EQ(python.line().toStdString(), block.toHex().toStdString());
}

TEST_F(IpcClient, TheDialogShowsItsTexts) {
    EXPECT_EQ(client.windowTitle(), "iIpc client");
    EXPECT_EQ(client.minimumWidth(), 320);
    QLabel* label = client.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Trasferimento dati...");
    EXPECT_TRUE(label->wordWrap());
    client.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&client));
    saveScreenshot(client, "ipc_client_dialog");
    QAbstractButton* cancel = buttonWithText(&client, "Annulla");
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(client.isVisible());
}

TEST_F(IpcClient, NobodyListeningFailsWithinFiveSecondsWithAMessage) {
    MessageAnswer answer;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(client.connectToServer(folder.filePath("nobody")));
    // Half a second of slack over the five seconds allowed for the attempt.
    EXPECT_LT(clock.elapsed(), 5500);
    // The box need not be up when connectToServer() returns, so the event loop is run until it has
    // been answered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answer.text.isEmpty(); }, 10000)) << "waited in vain for: !answer.text.isEmpty()";
    EXPECT_EQ(answer.title, "iIpc client");
    EXPECT_EQ(answer.text, "Impossibile stabilire una connessione con l'editor delle sezioni");
}

TEST_F(IpcClient, ARefusedConnectionSaysSo) {
    IpcPeer python("refuse", path);
    // The script prints "ready" first, so the connection is not tried before the script has
    // reached that point.
    ASSERT_EQ(python.line(), "ready");
    MessageAnswer answer;
    EXPECT_FALSE(client.connectToServer(path));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answer.text.isEmpty(); }, 10000)) << "waited in vain for: !answer.text.isEmpty()";
    EXPECT_EQ(answer.text, "Connessione rifiutata.");
}

TEST_F(IpcClient, APeerThatHangsUpShowsNothing) {
    IpcPeer python("hangup", path);
    ASSERT_EQ(python.line(), "ready");
    MessageAnswer answer;
    EXPECT_TRUE(client.connectToServer(path));
    auto* socket = client.findChild<QLocalSocket*>();
    ASSERT_NE(socket, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket->state() == QLocalSocket::UnconnectedState; }, 10000)) << "waited in vain for: socket->state() == QLocalSocket::UnconnectedState";
    EXPECT_EQ(socket->error(), QLocalSocket::PeerClosedError);
    // A box that must not appear gives nothing to wait for, so the event loop gets 300 ms in which
    // a late one would show.
    QTest::qWait(300);
    EXPECT_TRUE(answer.text.isEmpty());
}

TEST_F(IpcClient, OtherSocketErrorsShowTheSocketsText) {
    auto* socket = client.findChild<QLocalSocket*>();
    ASSERT_NE(socket, nullptr);
    for (QLocalSocket::LocalSocketError error :
         {QLocalSocket::SocketTimeoutError, QLocalSocket::UnknownSocketError}) {
        SCOPED_TRACE(int(error));
        MessageAnswer answer;
        // displayError is called by name through the meta-object, so it has to stay invokable with
        // this parameter type as spelled here. The direct connection runs it before invokeMethod()
        // returns.
        QMetaObject::invokeMethod(&client, "displayError", Qt::DirectConnection,
                                  Q_ARG(QLocalSocket::LocalSocketError, error));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answer.text.isEmpty(); }, 10000)) << "waited in vain for: !answer.text.isEmpty()";
        // The expected text comes from the socket and not from the error passed in, so it is the
        // same in both rounds.
        EXPECT_EQ(answer.text, "Si e' verificato il seguente errore: " + socket->errorString() + ".");
        cancelAnswers();
    }
}

// Runs first in its own process: no sender is registered.
TEST_F(IpcClient, WithoutSendersALockAndAboutASecondLaterAnUnlock) {
    IpcPeer python("server", path);
    ASSERT_EQ(python.line(), "ready");
    ASSERT_TRUE(client.connectToServer(path));
    QElapsedTimer clock;
    clock.start();
    client.dispatchToSenders();
    EXPECT_GE(clock.elapsed(), 2000);
    client.disconnect();
    const QStringList lines = python.finish();
    // The count is asserted, not just expected, because lines[1] is read below.
    ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
    EXPECT_EQ(withoutTimes(lines), QStringList({"REQUEST_LOCK - 1", "REQUEST_UNLOCK - 1", "-"}));
    // The number heading the unlock line is taken as the seconds since the lock. The upper bound
    // of 1.8 s is below the two seconds the whole dispatch takes, so part of that wait lies
    // outside the gap.
    const double gap = lines[1].section(' ', 0, 0).toDouble();
    EXPECT_GT(gap, 0.9);
    EXPECT_LT(gap, 1.8);
}

TEST_F(IpcClient, SendersBlocksArriveInClassNameOrderBetweenLockAndUnlock) {
    // The registry outlives the test and refuses a name it already has, so these calls succeed
    // once per process, and the test that needs an empty registry has to come before them.
    ASSERT_TRUE(iIpcClient::registerDataSender("tSenderB", "KEY_B"));
    ASSERT_TRUE(iIpcClient::registerDataSender("tSenderA", "KEY_A"));
    ASSERT_TRUE(iIpcClient::registerDataSender("tHugeSender", "KEY_HUGE"));
    // Registering does not check that the class exists. The dispatch then passes over this name,
    // as it does over the sender whose block is too big, and neither stops the other blocks or the
    // unlock.
    ASSERT_TRUE(iIpcClient::registerDataSender("tNoSuchSender", "KEY_NONE"));
    IpcPeer python("server", path);
    ASSERT_EQ(python.line(), "ready");
    ASSERT_TRUE(client.connectToServer(path));
    client.dispatchToSenders();
    client.disconnect();
    EXPECT_EQ(withoutTimes(python.finish()),
              QStringList({"REQUEST_LOCK - 1", "KEY_A 01020304 1", "KEY_B 0000000200e9 1",
                           "REQUEST_UNLOCK - 1", "-"}));
}

TEST_F(IpcClient, ABlockTooBigForItsSizeIsNotSent) {
    // Content of exactly 65,535 bytes after the size field still goes.
    QByteArray largest = iIpcClient::makeBlock("K");
    // The block for "K" is 8 bytes: 2 of size, 4 of string length and 2 for the character. So
    // 65,535 - 6 = 65,529 bytes are added, giving 65,537 in all with the size field.
    largest.append(QByteArray(iIpcClient::maxBlockContent - (largest.size() - 2), 'y'));
    // makeBlock() wrote a size of 6 for the bare key; the field is set by hand to 0xffff, the
    // 65,535 bytes that now follow it.
    largest[0] = char(0xff);
    largest[1] = char(0xff);
    QByteArray tooBig = largest + 'z';
    // A size of 6 would be valid for the bare key, so sendData() can refuse this block only by
    // looking at its real length.
    tooBig[0] = 0; // whatever the size field says
    tooBig[1] = 6;

    tHugeSender huge;
    // The key takes 28 bytes and the sender 65,535 more, which a 16-bit size cannot hold; an empty
    // array reports that.
    EXPECT_TRUE(iIpcClient::makeBlock("REQUEST_LOCK", &huge).isEmpty());

    IpcPeer python("server", path);
    ASSERT_EQ(python.line(), "ready");
    ASSERT_TRUE(client.connectToServer(path));
    EXPECT_FALSE(client.sendData(tooBig));
    // Sent after the refused block on the same connection, which shows that the refusal wrote
    // nothing and left the stream in step.
    EXPECT_TRUE(client.sendData(largest));
    client.disconnect();
    const QStringList lines = withoutTimes(python.finish());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "K " + QString(QByteArray(65535 - 6, 'y').toHex()) + " 1");
    EXPECT_EQ(lines[1], "-");
}
