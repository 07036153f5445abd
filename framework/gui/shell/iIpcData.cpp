/*
 * Gives both base classes empty payload methods, so a subclass without an override writes or reads
 * nothing.
 */
#include "framework/gui/shell/iIpcData.h"

#include "framework/gui/shell/AmbrelLibrary.h"

AMBREL_REGISTER(iIpcDataHandler)
KESTRUM_DESCRIBE(iIpcDataSender)

iIpcDataHandler::~iIpcDataHandler() = default;

void iIpcDataHandler::handleData(QDataStream&) {}

iIpcDataSender::~iIpcDataSender() = default;

void iIpcDataSender::sendData(QDataStream&) {}
