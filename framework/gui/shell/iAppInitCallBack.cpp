/*
 * Supplies the neutral base of a start-up callback: appInit agrees to go on and appPostInit does
 * nothing, so a derived class overrides just the step it needs.
 */
#include "framework/gui/shell/iAppInitCallBack.h"

#include "framework/gui/shell/AmbrelLibrary.h"
#include "framework/gui/shell/iApplication.h"

AMBREL_REGISTER(iAppInitCallBack)

iAppInitCallBack::iAppInitCallBack(bool firstTime) : _firstTime(firstTime) {}

iAppInitCallBack::iAppInitCallBack(const iAppInitCallBack& other)
    : Kestrum(other), _firstTime(other._firstTime), _application(other._application), _plugins(other._plugins) {}

iAppInitCallBack& iAppInitCallBack::operator=(const iAppInitCallBack& other) {
    Kestrum::operator=(other);
    _firstTime = other._firstTime;
    _application = other._application;
    _plugins = other._plugins;
    return *this;
}

iAppInitCallBack::~iAppInitCallBack() = default;

bool iAppInitCallBack::appInit() {
    return true;
}

void iAppInitCallBack::appPostInit() {}

void iAppInitCallBack::setApplication(iApplication* application) {
    _application = application;
    // This is the address of the process-wide list, not a copy, so plug-ins dropped later
    // disappear from it too.
    _plugins = iApplication::getPluginList();
}
