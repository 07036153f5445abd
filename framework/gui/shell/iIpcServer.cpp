#include "framework/gui/shell/iIpcServer.h"

#include "framework/gui/shell/iIpcData.h"
#include "framework/gui/shell/iMainWindow.h"
#include "platform/kestrum/Kestrum.h"
#include "translation/Lingwe.h"
#include "translation/LingweText.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {
iIpcServer*& instance() {
    static iIpcServer* server = nullptr;
    return server;
}

QString& storedName() {
    static QString name;
    return name;
}

// The window the wait dialog is modal over (none without a main window).
QWidget* lockDialogParent() {
    return iMainWindow::getInstance();
}

// The size field of a block: big-endian, 16 bits.
int blockSize(const QByteArray& bytes) {
    return (static_cast<unsigned char>(bytes[0]) << 8) | static_cast<unsigned char>(bytes[1]);
}
} // namespace

iIpcServer::iIpcServer(QObject* parent) : QObject(parent) {
    if (instance())
        return;
    instance() = this;
    // Made with this object as parent, so that it goes with the server.
    _server = new QLocalServer(this);
    _server->setMaxPendingConnections(1);
    // Any local process could otherwise lock the interface and drive the handlers.
    _server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(_server, &QLocalServer::newConnection, this, &iIpcServer::clientConnected);
}

iIpcServer::~iIpcServer() {
    if (instance() != this)
        return;
    instance() = nullptr;
    if (_client)
        _client->disconnect(this);
    delete _lockDialog.data();
}

void iIpcServer::startServer(const QString& name) {
    if (!_server)
        return;
    storedName() = name;
    // A server started again listens on the new name only.
    if (_server->isListening())
        _server->close();
    // Qt takes a name by renaming its socket file into place, which would replace the file of
    // a running session as well as one left behind: a name a live server answers on is left to
    // it; a name left by a session that ended abnormally (its socket file there, nothing
    // answering) is removed, once, and taken again.
    const QString file = name.startsWith('/') ? name : QDir::tempPath() + "/" + name;
    const QFileInfo existing(file);
    if (existing.exists() || existing.isSymLink()) {
        if (answersOn(name)) {
            qWarning("iIpcServer: cannot listen on %s: a running session serves it; the section "
                     "editor's data will not arrive here",
                     qPrintable(name));
            return;
        }
        qWarning("iIpcServer: the name %s was left by an ended session; it is taken again", qPrintable(name));
        QLocalServer::removeServer(name);
    }
    if (!_server->listen(name))
        qWarning("iIpcServer: cannot listen on %s: %s; the section editor's data will not arrive",
                 qPrintable(name), qPrintable(_server->errorString()));
}

bool iIpcServer::answersOn(const QString& name) {
    QLocalSocket probe;
    probe.connectToServer(name);
    const bool answers = probe.waitForConnected(500);
    probe.abort();
    return answers;
}

QString iIpcServer::serverName() {
    return storedName();
}

iIpcServer* iIpcServer::getInstance() {
    return instance();
}

std::map<std::string, std::string>& iIpcServer::handlers() {
    static std::map<std::string, std::string> registry;
    return registry;
}

bool iIpcServer::registerDataHandler(const char* key, const char* handlerClass) {
    if (!key || !handlerClass)
        return false;
    return handlers().emplace(key, handlerClass).second;
}

void iIpcServer::disconnectAll() {
    QLocalSocket* client = _client;
    _client = nullptr;
    _received.clear();
    if (client) {
        // Its signals go first, so that neither its disconnect nor bytes still buffered reach
        // the server again.
        client->disconnect(this);
        client->abort();
        client->deleteLater();
    }
    unlock();
}

void iIpcServer::clientConnected() {
    if (!_server)
        return;
    while (QLocalSocket* socket = _server->nextPendingConnection()) {
        // One client at a time: the one served so far is dropped, and its lock with it.
        disconnectAll();
        _client = socket;
        connect(socket, &QLocalSocket::readyRead, this, &iIpcServer::clientData);
        connect(socket, &QLocalSocket::disconnected, this, &iIpcServer::clientDisconnected);
        // Bytes that came with the connection.
        if (socket->bytesAvailable() > 0)
            clientData();
    }
}

void iIpcServer::clientData() {
    QLocalSocket* client = _client;
    if (!client)
        return;
    _received.append(client->readAll());
    // Every complete block, in order. A handler may drop the client (or a new one may take
    // its place while it runs): the bytes left then belong to nobody.
    while (_client == client && _received.size() >= 2) {
        const int size = blockSize(_received);
        if (_received.size() < 2 + size)
            break; // the rest of the block has not arrived yet
        const QByteArray content = _received.mid(2, size);
        _received.remove(0, 2 + size);
        if (size == 0) {
            disconnectAll();
            break;
        }
        handleBlock(content);
    }
}

void iIpcServer::handleBlock(const QByteArray& content) {
    QBuffer device;
    device.setData(content);
    device.open(QIODevice::ReadOnly);
    QDataStream in(&device);
    in.setVersion(QDataStream::Qt_4_0);
    QString key;
    in >> key;
    if (in.status() != QDataStream::Ok)
        return; // not even a key: nothing to do with it
    if (key == QLatin1String("REQUEST_LOCK")) {
        lock();
        return;
    }
    if (key == QLatin1String("REQUEST_UNLOCK")) {
        unlock();
        return;
    }
    const auto found = handlers().find(key.toStdString());
    if (found == handlers().end())
        return;
    std::unique_ptr<Kestrum> object(Kestrum::newClass(found->second));
    if (auto* handler = dynamic_cast<iIpcDataHandler*>(object.get()))
        handler->handleData(in);
}

void iIpcServer::clientDisconnected() {
    auto* client = qobject_cast<QLocalSocket*>(sender());
    if (client && client != _client)
        return; // one already dropped
    // Blocks that arrived just before the end are still handled.
    if (client && client->bytesAvailable() > 0)
        clientData();
    if (_client != client)
        return; // a block ended the connection
    _client = nullptr;
    _received.clear();
    if (client)
        client->deleteLater();
    unlock();
}

void iIpcServer::lock() {
    if (_locked)
        return;
    if (!_lockDialog)
        _lockDialog = new iIpcLockDialog(lockDialogParent());
    _lockDialog->_held = true;
    _lockDialog->open();
    _locked = true;
}

void iIpcServer::unlock() {
    if (!_locked)
        return;
    _locked = false;
    if (_lockDialog) {
        _lockDialog->_held = false;
        _lockDialog->close();
    }
}

iIpcLockDialog::iIpcLockDialog(QWidget* parent) : QDialog(parent) {
    auto* label = new QLabel(lingwe::tr8("In attesa dati..."));
    label->setWordWrap(true);
    auto* button = new QPushButton(lingwe::tr8("Annulla"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(button);
    setMinimumWidth(320);
    setWindowTitle(lingwe::tr8("iIpc Server"));
    connect(button, &QPushButton::clicked, this, &iIpcLockDialog::closeAll);
}

void iIpcLockDialog::closeAll() {
    if (iIpcServer* server = iIpcServer::getInstance())
        server->disconnectAll();
    _held = false;
    close();
}

void iIpcLockDialog::reject() {
    // Only the button, an unlock or the end of the connection ends the lock.
    if (_held)
        return;
    QDialog::reject();
}
