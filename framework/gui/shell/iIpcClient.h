#pragma once
// The sending side of the local-socket exchange with the section editor (the receiving side,
// and the block layout, are described in iIpcServer.h): a small dialog, "Trasferimento
// dati...", that the caller creates, connects to the other side, fills and closes.
//
// What is sent is decided by the registered senders: each iIpcDataSender subclass is
// registered with the data key it produces, and dispatchToSenders sends one block per sender,
// in the order of the class names, between a lock and an unlock request. The content of a
// block after its 16-bit size field cannot exceed 65,535 bytes: a bigger block is never sent.
//
// The calls block the GUI thread while they wait (up to 5 s to connect, up to 30 s per block,
// two pauses of 1 s in dispatchToSenders); pending events are processed between blocks.

#include "ambrel_export.h"
#include "platform/kestrum/Kestrum.h"

#include <QByteArray>
#include <QDialog>
#include <QLocalSocket>
#include <QString>

#include <map>
#include <string>

class iIpcDataSender;

class AMBREL_EXPORT iIpcClient : public QDialog, public Kestrum {
    Q_OBJECT

public:
    // The largest content of a block after its size field.
    static constexpr int maxBlockContent = 65535;

    explicit iIpcClient(QWidget* parent = nullptr);
    ~iIpcClient() override;

    // The data key a sender class produces: false, keeping the first, when the class is
    // registered already. The class need not exist yet.
    static bool registerDataSender(const char* senderClass, const char* key);

    // A block with this key and the payload that `sender` writes (none when null); empty when
    // its content would not fit the size field.
    static QByteArray makeBlock(const QString& key, iIpcDataSender* sender = nullptr);

    // Drops any connection, then connects to `name` and waits up to 5 s: whether it connected.
    // Socket errors are also shown (displayError).
    bool connectToServer(const QString& name);
    // Aborts the socket and disconnects it from the server.
    void disconnect();

    // Writes a ready block, flushes and waits up to 30 s for it to be written: false, writing
    // nothing, for a block whose content exceeds maxBlockContent (or one without a size
    // field), and when the bytes were not written.
    bool sendData(const QByteArray& block);
    // Send "REQUEST_LOCK" / "REQUEST_UNLOCK".
    void lockServer();
    void unlockServer();
    // Lock; one block per registered sender that can be created (class names ascending,
    // oversized blocks skipped); after a pause of 1 s, unlock; another pause of 1 s.
    void dispatchToSenders();

public Q_SLOTS:
    // The dialog's button: drops the connection and closes the dialog.
    void closeAll();

private Q_SLOTS:
    void displayError(QLocalSocket::LocalSocketError error);

private:
    static std::map<std::string, std::string>& senders();

    QLocalSocket* _socket;
};
