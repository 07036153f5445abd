#pragma once
// A start-up callback. Classes derived from it are registered with the class registry and then
// by name with iApplication::registerAppInitCallBack. The application creates one object of
// each such class by name for each call and destroys it right after, so a callback keeps no
// state between calls:
//   appInit()      during plug-in loading, after the plug-ins' pre-init and before their init;
//                  false asks the application to end with exit code 1 once its event loop runs
//                  (loading goes on);
//   appPostInit()  after the main window is set up (iApplication::postInitialize).

#include "ambrel_export.h"
#include "framework/gui/shell/iPluginInfo.h"
#include "platform/kestrum/Kestrum.h"

#include <vector>

class iApplication;

class AMBREL_EXPORT iAppInitCallBack : public Kestrum {
    KESTRUM_DECLARE(iAppInitCallBack, Kestrum, 1)

public:
    // The registry's factory makes one with the first-time flag set.
    explicit iAppInitCallBack(bool firstTime = true);
    iAppInitCallBack(const iAppInitCallBack& other);
    iAppInitCallBack& operator=(const iAppInitCallBack& other);
    ~iAppInitCallBack() override;

    // True by default.
    virtual bool appInit();
    // Nothing by default.
    virtual void appPostInit();

    bool isFirstTime() const { return _firstTime; }
    void setFirstTime(bool firstTime) { _firstTime = firstTime; }

    // Sets the application and points the plug-in list at the application's loaded plug-ins.
    void setApplication(iApplication* application);
    iApplication* getApplication() const { return _application; }
    // The loaded plug-ins (null until setApplication).
    std::vector<iPlugin>* getPlugins() const { return _plugins; }

private:
    bool _firstTime;
    iApplication* _application = nullptr;
    std::vector<iPlugin>* _plugins = nullptr;
};
