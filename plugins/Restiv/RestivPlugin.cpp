// The crash recovery plug-in: the run sentinel of the process, the registration of its two
// classes, and the entry points that register the start-up callback by name and release the
// sentinel at the application's end. There is no post-init.

#include "plugins/Restiv/iCrashAppInitCallBack.h"
#include "plugins/Restiv/iCrashSentil.h"

#include "framework/gui/shell/iApplication.h"
#include "framework/gui/shell/iPluginInterface.h"
#include "platform/kestrum/iClass.h"
#include "translation/Lingwe.h"

namespace {
// Made when the library is loaded, before the registrations below; released by iPluginFree and
// destroyed when the library is unloaded or the process ends.
iCrashSentil sentil;
} // namespace

iCrashSentil& iCrashSentil::instance() {
    return sentil;
}

KESTRUM_REGISTER(iCrashAppInitCallBack)
KESTRUM_REGISTER(iCrashSentil)

extern "C" {

IPLUGIN_ENTRY_POINT bool iPluginPreInit() {
    return true;
}

// The callback's name stays registered for the whole process: a later run in the same process
// (the library loaded again) finds it there and still keeps the plug-in, so that the run's end
// reaches iPluginFree.
IPLUGIN_ENTRY_POINT bool iPluginInit(int, char**) {
    return iApplication::registerAppInitCallBack("iCrashAppInitCallBack") ||
           Kestrum::findClass("iCrashAppInitCallBack");
}

// The application frees its plug-ins while it, the settings folder and the layers manager still
// exist: the run ends normally here, not at the process's static destruction.
IPLUGIN_ENTRY_POINT void iPluginFree() {
    iCrashSentil::instance().release();
}

IPLUGIN_ENTRY_POINT void iPluginInformations(iPluginInfoData* info) {
    if (!info)
        return;
    info->name = iTranslate("Gestore crash");
    info->version = "1.0.0";
    info->description =
        iTranslate("Gestisce i crash dell'applicazione e consente, ove possibile, di recuperare il "
                   "file su cui si stava lavorando");
    info->company = "Tovask";
    info->webAddress = "http://www.tovask.example";
}
}
