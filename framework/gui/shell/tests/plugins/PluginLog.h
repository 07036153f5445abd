#pragma once
// The one log that the test plug-ins and the loader tests append to, in call order.

#include "ambreltestlog_export.h"

#include <string>
#include <vector>

AMBRELTESTLOG_EXPORT void pluginLog(const char* line);
AMBRELTESTLOG_EXPORT std::vector<std::string> pluginLogLines();
AMBRELTESTLOG_EXPORT void clearPluginLog();
