/*
 * Packs keyed payloads into size-prefixed blocks and writes them to a local socket from a small
 * dialog with a cancel button. The caller connects first; dispatchToSenders then creates each
 * registered sender by class name, lets makeBlock collect its payload, and passes the result to
 * sendData. Lock and unlock requests travel as ordinary blocks without a payload. Socket errors
 * arrive separately in displayError, which shows them to the user.
 */
#include "framework/gui/shell/iIpcClient.h"

#include "framework/gui/shell/iIpcData.h"
#include "translation/Lingwe.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <memory>
#include "translation/LingweText.h"

namespace {
constexpr int writeWaitMs = 30000;
constexpr int connectWaitMs = 5000;

using lingwe::tr8;
} // namespace

iIpcClient::iIpcClient(QWidget* parent) : QDialog(parent), _socket(new QLocalSocket(this)) {
    auto* label = new QLabel(tr8("Trasferimento dati..."));
    label->setWordWrap(true);
    auto* button = new QPushButton(tr8("Annulla"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(button);
    setMinimumWidth(320);
    setWindowTitle(tr8("iIpc client"));
    connect(button, &QPushButton::clicked, this, &iIpcClient::closeAll);
    connect(_socket, &QLocalSocket::errorOccurred, this, &iIpcClient::displayError);
}

iIpcClient::~iIpcClient() {
    // No message about a connection that ends with the dialog.
    _socket->QObject::disconnect(this);
}

// Built on first use, so a registration that runs during static initialization finds the map
// ready.
std::map<std::string, std::string>& iIpcClient::senders() {
    static std::map<std::string, std::string> registry;
    return registry;
}

bool iIpcClient::registerDataSender(const char* senderClass, const char* key) {
    if (!senderClass || !key)
        return false;
    return senders().emplace(senderClass, key).second;
}

QByteArray iIpcClient::makeBlock(const QString& key, iIpcDataSender* sender) {
    QByteArray block;
    QDataStream out(&block, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_0);
    // The zero holds the place of the size, which is known only after the sender has written. For
    // "REQUEST_LOCK" the key takes 4 length bytes plus 12 UTF-16 characters, so the content is 28
    // bytes and the block 30.
    out << quint16(0) << key;
    if (sender)
        sender->sendData(out);
    const int content = block.size() - 2;
    if (content > maxBlockContent)
        return {};
    // Going back to the start overwrites the two placeholder bytes and leaves the rest as it is.
    out.device()->seek(0);
    out << quint16(content);
    return block;
}

bool iIpcClient::connectToServer(const QString& name) {
    _socket->abort();
    _socket->disconnectFromServer();
    _socket->connectToServer(name, QIODevice::ReadWrite);
    return _socket->waitForConnected(connectWaitMs);
}

void iIpcClient::disconnect() {
    _socket->abort();
    _socket->disconnectFromServer();
}

void iIpcClient::closeAll() {
    // This is the class's own disconnect(), which hides QObject::disconnect and drops the socket.
    disconnect();
    close();
}

bool iIpcClient::sendData(const QByteArray& block) {
    // Also turns away the empty array that makeBlock returns for oversized content.
    if (block.size() < 2 || block.size() - 2 > maxBlockContent)
        return false;
    if (_socket->write(block) != block.size())
        return false;
    _socket->flush();
    // One wait may cover only part of the block, so it repeats until nothing is pending; the time
    // limit applies to each wait anew.
    while (_socket->bytesToWrite() > 0) {
        if (!_socket->waitForBytesWritten(writeWaitMs))
            return false;
    }
    return true;
}

void iIpcClient::lockServer() {
    sendData(makeBlock(QStringLiteral("REQUEST_LOCK")));
}

void iIpcClient::unlockServer() {
    sendData(makeBlock(QStringLiteral("REQUEST_UNLOCK")));
}

void iIpcClient::dispatchToSenders() {
    lockServer();
    for (const auto& [className, key] : senders()) {
        std::unique_ptr<Kestrum> object(Kestrum::newClass(className));
        // Gives null both when no object was created and when the class is not a sender; either
        // way the entry is passed over.
        auto* sender = dynamic_cast<iIpcDataSender*>(object.get());
        if (!sender)
            continue;
        const QByteArray block = makeBlock(QString::fromUtf8(key.c_str()), sender);
        if (!block.isEmpty())
            sendData(block);
        // Lets the dialog repaint and its button respond, so closeAll can run between two blocks.
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    QThread::msleep(1000);
    unlockServer();
    QCoreApplication::processEvents();
    QThread::msleep(1000);
}

void iIpcClient::displayError(QLocalSocket::LocalSocketError error) {
    QString message;
    switch (error) {
    // The other side closing the connection is a normal end and shows no message.
    case QLocalSocket::PeerClosedError:
        return;
    case QLocalSocket::ConnectionRefusedError:
        message = tr8("Connessione rifiutata.");
        break;
    case QLocalSocket::ServerNotFoundError:
        message = tr8("Impossibile stabilire una connessione con l'editor delle sezioni");
        break;
    default:
        message = tr8("Si e' verificato il seguente errore: %1.").arg(_socket->errorString());
        break;
    }
    // The box is modal: when connecting fails, connectToServer returns false only after the user
    // has closed it.
    QMessageBox::information(this, tr8("iIpc client"), message, QMessageBox::Ok);
}
