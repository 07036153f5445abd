// A test plug-in that logs every call as "<call> <name>". Its behaviour is chosen when it is
// built: TEST_PREINIT_FAILS, TEST_INIT_FAILS, TEST_POSTINIT (has a post-init), TEST_NO_FREE
// (lacks iPluginFree), TEST_UNRESOLVED (calls a function that no library defines). Loading and
// unloading the library log "load <name>" and "unload <name>" from a static object.

#include "framework/gui/shell/iPluginInterface.h"
#include "framework/gui/shell/tests/plugins/PluginLog.h"

#ifndef TEST_PLUGIN_NAME
#error "TEST_PLUGIN_NAME names the plug-in in the log"
#endif

#ifdef TEST_UNRESOLVED
extern "C" void ambrelTestFunctionThatNoLibraryDefines();
#endif

namespace {
struct LoadMark {
    LoadMark() { pluginLog("load " TEST_PLUGIN_NAME); }
    ~LoadMark() { pluginLog("unload " TEST_PLUGIN_NAME); }
};
const LoadMark loadMark;
} // namespace

bool iPluginPreInit() {
    pluginLog("pre " TEST_PLUGIN_NAME);
#ifdef TEST_UNRESOLVED
    ambrelTestFunctionThatNoLibraryDefines();
#endif
#ifdef TEST_PREINIT_FAILS
    return iPluginInitFailure("refuses as built (" TEST_PLUGIN_NAME ")");
#else
    return true;
#endif
}

bool iPluginInit(int argc, char** argv) {
    pluginLog("init " TEST_PLUGIN_NAME);
    // The application's command line reaches every plug-in.
    if (argc < 1 || !argv || !argv[0])
        pluginLog("no command line " TEST_PLUGIN_NAME);
#ifdef TEST_INIT_FAILS
    return iPluginInitFailure("fails as built (" TEST_PLUGIN_NAME ")");
#else
    return true;
#endif
}

#ifdef TEST_POSTINIT
void iPluginPostInit() {
    pluginLog("post " TEST_PLUGIN_NAME);
}
#endif

void iPluginInformations(iPluginInfoData* info) {
    info->name = "Plugin " TEST_PLUGIN_NAME;
    info->version = "2.5.1";
    info->description = "Plug-in di prova " TEST_PLUGIN_NAME;
    info->company = "Tovask";
    // webAddress left as the caller set it
}

#ifndef TEST_NO_FREE
void iPluginFree() {
    pluginLog("free " TEST_PLUGIN_NAME);
}
#endif
