#pragma once
// The registrations of the stratigraphy plug-in's init, as data: class aliases and icons, the
// ribbon actions, the control-bar panels, the geometry callbacks, the renderer families, the
// property-editor items and the property labels. The init walks these tables in order; the
// tests compare them with their own copies, so a typo in a text (a translation key) is caught
// once. Texts marked translated pass through iTranslate when they are registered.

#include <span>

namespace lorvin {

struct ClassText {
    const char* className;
    const char* text;
};

struct RibbonAction {
    const char* interactorClass; // also the action id
    const char* text;
    const char* statusTip; // also the description
    const char* iconClass; // the class whose icon the button shows
};

struct ClassPair {
    const char* objectClass;
    const char* otherClass;
};

struct PropertyLabel {
    const char* className;
    const char* property;
    const char* label;
    const char* category;
    const char* description;
};

struct RendererFamily {
    const char* baseClass; // every registered class derived from it, itself included
    const char* renderers[3];
};

inline constexpr const char* MainUI = "dEdivoru";
inline constexpr const char* CreateTabId = "Sarnet::SarnetMainUI::iRibbonCreateTab";
inline constexpr const char* CreateTabTitle = "Crea";
inline constexpr const char* GroupId = "Ferrow::mKarvoMainUI::mKarvoRibbonStratigrafie";
inline constexpr const char* GroupTitle = "Stratigrafie";
inline constexpr const char* CheckKey = "Vorlak::StratigraphyCheck";
inline constexpr const char* CheckClass = "mStratigrafiaExceptionBlock";
inline constexpr const char* CallbackId = "nullcallbackid";

// The document classes' aliases (translated) and icons.
std::span<const ClassText> objectAliases();
std::span<const ClassText> classIcons();
// The ribbon actions, in button order.
std::span<const RibbonAction> ribbonActions();
// The tools' aliases (translated).
std::span<const ClassText> toolAliases();
// Tool class -> control-bar panel class.
std::span<const ClassPair> controlBarPanels();
// Object class -> geometry callback class, all under CallbackId.
std::span<const ClassPair> geometryCallbacks();
// The soil layers' renderers, then the groundwater's.
const RendererFamily& soilRenderers();
const RendererFamily& groundwaterRenderers();
// The info callback and its alias (translated), bound to this object class.
inline constexpr const char* InfoObjectClass = "mStratoTerrenoGroup";
inline constexpr const char* InfoCallbackClass = "mTerrenoInfoRendererCB";
inline constexpr const char* InfoCallbackAlias = "Terreno";
// The renderers' aliases (not translated).
std::span<const ClassText> rendererAliases();
// Property type name -> item class.
std::span<const ClassPair> propertyItems();
// The property labels (all texts translated).
std::span<const PropertyLabel> propertyLabels();
// The dimension families and their renderer classes.
std::span<const ClassPair> dimensionRenderers();

} // namespace lorvin
