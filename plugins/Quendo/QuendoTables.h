#pragma once
// The registrations of the loads plug-in's init, as data: class icons, tool aliases and
// control-bar panels, the ribbon actions, the renderer families, the property labels and the
// load classes' aliases. The init walks these tables in order; the tests compare them with
// their own copies. Texts marked translated pass through iTranslate when they are registered.

#include <span>

namespace quendo {

struct ClassText {
    const char* className;
    const char* text;
};

struct ToolBinding {
    const char* interactorClass;
    const char* alias; // translated
    const char* panelClass;
};

struct RibbonAction {
    const char* interactorClass; // also the action id
    const char* text;
    const char* statusTip;
    const char* toolTip;
    const char* iconClass; // the load class whose icon the button shows
};

struct RendererFamily {
    const char* familyClass; // every registered class derived from it, itself included
    const char* renderer3D;
    const char* renderer2D;
    const char* alias; // of the 3D renderer, translated
};

struct PropertyLabel {
    const char* className;
    const char* property;
    const char* label;
    const char* category;
    const char* description;
};

inline constexpr const char* MainUI = "dEdivoru";
inline constexpr const char* CreateTabId = "Sarnet::SarnetMainUI::iRibbonCreateTab";
inline constexpr const char* CreateTabTitle = "Crea";
inline constexpr const char* GroupId = "Ferrow::mKarvoMainUI::mKarvoRibbonCarichi";
inline constexpr const char* GroupTitle = "Carichi";
inline constexpr const char* InfoRenderer = "mInfoRenderer";
inline constexpr const char* GeometryCallbackBase = "mCaricoLineareBaseGroup";
inline constexpr const char* GeometryCallback = "mCaricoLineareBaseGroupCallback";
inline constexpr const char* CallbackId = "nullcallbackid";
inline constexpr const char* AxisType = "mAsseRiferimento";
inline constexpr const char* AxisItem = "mPropertyEditorItemAsseSelector";
inline constexpr const char* EditorCallbackBase = "mCaricoGroup";
inline constexpr const char* EditorCallback = "mPropertyEditorCaricoGroupCb";
inline constexpr const char* CheckKey = "Vorlak::CarichiCheck";
inline constexpr const char* CheckClass = "mCarichiExceptionBlock";

std::span<const ClassText> classIcons();
std::span<const ToolBinding> toolBindings();
std::span<const RibbonAction> ribbonActions();
std::span<const RendererFamily> rendererFamilies();
std::span<const PropertyLabel> propertyLabels();
std::span<const ClassText> loadAliases();

} // namespace quendo
