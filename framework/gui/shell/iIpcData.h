#pragma once
// The two kinds of classes that decide what the local-socket exchange with the section editor
// carries. Both are created by name for each use and destroyed right after, so they keep no
// state between blocks.
//
// iIpcDataSender: one block's payload. Register a subclass with the class registry and then
// with iIpcClient::registerDataSender(className, dataKey); iIpcClient::dispatchToSenders
// writes a block with that key whose payload is what sendData writes.
//
// iIpcDataHandler: what the receiving side does with a block. Register a subclass with the
// class registry and then with iIpcServer::registerDataHandler(dataKey, className);
// handleData reads the block's payload, and nothing beyond it.

#include "ambrel_export.h"
#include "platform/kestrum/Kestrum.h"

class QDataStream;

class AMBREL_EXPORT iIpcDataHandler : public Kestrum {
    KESTRUM_DECLARE(iIpcDataHandler, Kestrum, 1)

public:
    iIpcDataHandler() = default;
    iIpcDataHandler(const iIpcDataHandler&) = default;
    iIpcDataHandler& operator=(const iIpcDataHandler&) = default;
    ~iIpcDataHandler() override;

    // `in` reads the payload of one block (QDataStream version Qt_4_0, big-endian) and is at
    // its end after the payload. Nothing by default.
    virtual void handleData(QDataStream& in);
};

// Known to the class registry (relations) but not creatable by name: only its subclasses are.
class AMBREL_EXPORT iIpcDataSender : public Kestrum {
    KESTRUM_DECLARE(iIpcDataSender, Kestrum, 1)

public:
    iIpcDataSender() = default;
    iIpcDataSender(const iIpcDataSender&) = default;
    iIpcDataSender& operator=(const iIpcDataSender&) = default;
    ~iIpcDataSender() override;

    // Writes the payload of one block into `out` (QDataStream version Qt_4_0, big-endian),
    // after the block's size and key. Nothing by default.
    virtual void sendData(QDataStream& out);
};
