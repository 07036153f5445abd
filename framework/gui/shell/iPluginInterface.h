#pragma once
// The interface between the application and its plug-ins. Every plug-in includes this header
// and defines the entry points below; the declarations here give them C linkage (unmangled
// names) and default visibility, so they are exported even from a library built with hidden
// visibility.
//
// Every refusal, failed init, library that does not load and library without the required
// entry points is written to the program's log (standard error) with the library's path and
// the reason (see iPluginInitFailure).
//
//   iPluginPreInit()         required  true when the plug-in may stay loaded. It may run more
//                                      than once: when a later plug-in refuses, the pass starts
//                                      again from the first plug-in, so keep it idempotent.
//   iPluginInit(argc, argv)  required  true on success; on false the loader calls iPluginFree
//                                      and drops the plug-in.
//   iPluginPostInit()        optional  runs after every plug-in's init.
//   iPluginInformations(i)   required  fills the record; it may be called on its own (the
//                                      plug-in listing loads the library, asks and unloads it).
//   iPluginFree()            required  at exit, or after a failed init.
//
// A plug-in is a MODULE library ending in ".so" in the plug-in folder of the application
// (the application folder followed by "/plugins") or in a folder added to the plug-in path.

#include "ambrel_export.h"

#include <QtCore/qlogging.h>

// What iPluginInformations fills (and what the launcher gives the application object): five
// texts owned by whoever fills the record. The reader zeroes the record first; a field left
// null keeps the reader's default.
struct AMBREL_EXPORT iPluginInfoData {
    const char* name;
    const char* version;
    const char* description;
    const char* company;
    const char* webAddress;
};

#define IPLUGIN_ENTRY_POINT __attribute__((visibility("default")))

// A plug-in whose pre-init or init fails says why: `return iPluginInitFailure("...")` answers
// false after handing the reason (UTF-8) to the loader, as a warning of the logging category
// "vesk.plugin.failure". While a plug-in's pre-init or init runs the loader keeps the warnings of
// that category for its own line, which names the plug-in's library with them; a failure without
// a reason is logged as such. Nothing is linked for it (Qt's logging only), so a plug-in that
// links no Ambrel can give its reason too.
#define IPLUGIN_FAILURE_CATEGORY "vesk.plugin.failure"

inline bool iPluginInitFailure(const char* reason) {
    QMessageLogger(nullptr, 0, nullptr, IPLUGIN_FAILURE_CATEGORY).warning("%s", reason ? reason : "");
    return false;
}

extern "C" {
IPLUGIN_ENTRY_POINT bool iPluginPreInit();
IPLUGIN_ENTRY_POINT bool iPluginInit(int argc, char** argv);
IPLUGIN_ENTRY_POINT void iPluginPostInit();
IPLUGIN_ENTRY_POINT void iPluginInformations(iPluginInfoData* info);
IPLUGIN_ENTRY_POINT void iPluginFree();
}

// The entry points as the loader holds them.
using iPluginPreInitFunction = bool (*)();
using iPluginInitFunction = bool (*)(int argc, char** argv);
using iPluginPostInitFunction = void (*)();
using iPluginInformationsFunction = void (*)(iPluginInfoData* info);
using iPluginFreeFunction = void (*)();
