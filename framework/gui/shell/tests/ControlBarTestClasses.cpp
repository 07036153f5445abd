/*
 * Registers the test classes under their names and ties tools and shapes to panels. The pairs are
 * given as strings, so each name must match a class registered here. registerTestPanels() does its
 * work on the first call and hands back the stored results on later ones.
 */
#include "framework/gui/shell/tests/ControlBarTest.h"

KESTRUM_REGISTER(tBarTool)
KESTRUM_REGISTER(tOtherBarTool)
KESTRUM_REGISTER(tLinkBarTool)
KESTRUM_REGISTER(tNoPanelTool)
KESTRUM_REGISTER(tNotAPanelTool)
KESTRUM_REGISTER(tCallBackTool)
KESTRUM_REGISTER(tOCPanel)
KESTRUM_REGISTER(tContPanel)
KESTRUM_REGISTER(tLinkPanel)
KESTRUM_REGISTER(tObjectPanel)
KESTRUM_REGISTER(tCallBackPanel)
KESTRUM_REGISTER(tNotAPanel)
KESTRUM_REGISTER(tFirstCallBack)
KESTRUM_REGISTER(tSecondCallBack)
KORRIN_REGISTER(tBarShape)
KORRIN_REGISTER(tBarOtherShape)
KORRIN_REGISTER(tBarPlainShape)
KORRIN_REGISTER(tBarFreeShape)

const BarRegistrations& registerTestPanels() {
    static const BarRegistrations first = [] {
        BarRegistrations result;
        // The && chain stops at the first refusal, and the remaining pairs of that group are then
        // not registered.
        result.tools = iControlBarManager::registerInteractorItemClass("tBarTool", "tContPanel") &&
                       iControlBarManager::registerInteractorItemClass("tOtherBarTool", "tOCPanel") &&
                       iControlBarManager::registerInteractorItemClass("tLinkBarTool", "tLinkPanel") &&
                       iControlBarManager::registerInteractorItemClass("tNotAPanelTool", "tNotAPanel") &&
                       iControlBarManager::registerInteractorItemClass("tCallBackTool", "tCallBackPanel");
        // tBarFreeShape is absent from this list, which gives the tests a shape without a panel
        // class.
        result.objects = iControlBarManager::registerObjectItemClass("tBarShape", "tObjectPanel") &&
                         iControlBarManager::registerObjectItemClass("tBarOtherShape", "tOCPanel") &&
                         iControlBarManager::registerObjectItemClass("tBarPlainShape", "tNotAPanel");
        // Registered first, so initialised last.
        result.callBacks = iControlBarManager::registerItemInitCallBack("tCallBackPanel", "tFirstCallBack") &&
                           iControlBarManager::registerItemInitCallBack("tCallBackPanel", "tSecondCallBack");
        return result;
    }();
    return first;
}
