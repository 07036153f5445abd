/*
 * Accepts the start, end, clear and block reports of a check run and does nothing with them.
 */
#include "framework/scene/document/iExceptionManagerInterface.h"

KESTRUM_REGISTER(iExceptionManagerInterface)

void iExceptionManagerInterface::start(const std::string&) {}
void iExceptionManagerInterface::end() {}
void iExceptionManagerInterface::clear() {}
void iExceptionManagerInterface::handleBlock(iExceptionBlock*) {}
