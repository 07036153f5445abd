#pragma once
// The receiving side of the local-socket exchange with the section editor.
//
// The application object makes one server (the instance) at the end of its construction; it
// listens only once a component calls startServer with a name of its choice. One client is
// served at a time. The client sends blocks, each written with QDataStream version Qt_4_0 in
// big-endian order:
//   quint16 size      the number of bytes after this field
//   QString key       "REQUEST_LOCK", "REQUEST_UNLOCK" or a data key
//   payload           read by the handler class registered for the key (empty for the two
//                     requests)
// "REQUEST_LOCK" opens the wait dialog (window-modal over the main window) until
// "REQUEST_UNLOCK", the dialog's button, a disconnect of the client or a new client ends it.
// A block with size 0 ends the connection.
//
// Bytes are gathered per client: every complete block is handled in the order it arrived, an
// incomplete one waits for the rest. The socket file is open only to processes of the same
// user. GUI thread only; the server never blocks.

#include "ambrel_export.h"

#include <QByteArray>
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <string>

class QLocalServer;
class QLocalSocket;
class iIpcLockDialog;

class AMBREL_EXPORT iIpcServer : public QObject {
    Q_OBJECT

public:
    // The first server made becomes the instance; a later one, while the instance lives, gets
    // no local server and does nothing.
    explicit iIpcServer(QObject* parent);
    ~iIpcServer() override;

    // Stores the name and listens on it, and on it only (a name without folder is placed in
    // the temporary folder). A name left by an ended session (its socket file there, nothing
    // answering) is removed once and taken again; a failure is written to the log (qWarning),
    // and the server then receives nothing.
    void startServer(const QString& name);
    // Whether a server answers on the name now.
    static bool answersOn(const QString& name);
    static QString serverName();
    static iIpcServer* getInstance();

    // The handler class for a data key: false, keeping the first, when the key is registered
    // already. The class need not exist yet.
    static bool registerDataHandler(const char* key, const char* handlerClass);

    // Aborts and forgets the client and ends the lock.
    void disconnectAll();

private Q_SLOTS:
    void clientConnected();
    void clientData();
    void clientDisconnected();
    void lock();
    void unlock();

private:
    // Handles one complete block (its bytes after the size field).
    void handleBlock(const QByteArray& content);
    static std::map<std::string, std::string>& handlers();

    QPointer<iIpcLockDialog> _lockDialog;
    QLocalServer* _server = nullptr;
    QLocalSocket* _client = nullptr;
    QByteArray _received;
    bool _locked = false;
};

// The wait dialog shown while a client holds the lock: "In attesa dati..." and "Annulla",
// which drops the client and ends the lock. Escape and the window's close button leave it
// open while the lock holds.
class AMBREL_EXPORT iIpcLockDialog : public QDialog {
    Q_OBJECT

public:
    explicit iIpcLockDialog(QWidget* parent = nullptr);

public Q_SLOTS:
    void closeAll();
    void reject() override;

private:
    friend class iIpcServer;
    bool _held = false;
};
