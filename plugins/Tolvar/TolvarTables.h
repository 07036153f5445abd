#pragma once
// The registrations of the pile-wall plug-in's init and post-init, as data: the ids of the
// ribbon, the property texts with the class aliases and icons set between them, and the
// catalogue layers whose classes the post-init makes creatable. The init walks these tables in
// order; the tests compare what the registries hold with their own copies.

#include "platform/kestrum/KestrumDomain.h"

#include <span>

namespace tolvar {

// One step of the property texts: a property's label, category and description, a class
// alias or a class icon. Texts pass through iTranslate, except a label marked verbatim.
struct TextStep {
    enum Kind { Property, Alias, Icon };
    Kind kind;
    const char* className;
    const char* property;    // Property only
    const char* label;       // the label, the alias or the icon path
    const char* category;    // Property only
    const char* description; // Property only
    bool verbatimLabel = false;
};

// One catalogue layer of the post-init: the classes made creatable there (at most three), the
// class whose icon they take (none when null) and the property-editor item registered with it
// (none when null).
struct CatalogueLayer {
    const char* layer;
    const char* classes[3];
    const char* iconFrom;
    const char* itemType;
    const char* itemClass;
};

// The physical domain of a value typed into the property grid, in the unit of its label; the
// reason passes through iTranslate.
using DomainStep = kestrum::DomainRow;

inline constexpr const char* TextDomain = "Vesk";
inline constexpr const char* MainUI = "dEdivoru";
inline constexpr const char* CreateTabId = "Sarnet::SarnetMainUI::iRibbonCreateTab";
inline constexpr const char* CreateTabTitle = "Crea";
inline constexpr const char* GroupId = "Ferrow::mKarvoMainUI::mKarvoRibbonMuri";
inline constexpr const char* GroupTitle = "Paratie";

inline constexpr const char* WallClass = "pPileSheetPilingGroup";
inline constexpr const char* WallIcon = ":/images/pilesheetpiling.png";
inline constexpr const char* WallAlias = "Paratie di pali";
inline constexpr const char* ToolClass = "pCreatePileSheetPilingIA";
inline constexpr const char* ToolPanel = "pCreatePileSheetPilingIACBItem";
inline constexpr const char* ToolAlias = "Crea una paratia di pali";
inline constexpr const char* ActionText = "Paratia di pali";
inline constexpr const char* ActionStatusTip = "Crea paratia di pali";
inline constexpr const char* ActionToolTip = "Crea una paratia di pali";

inline constexpr const char* HiddenClass = "pNTSpectrumGroup";
inline constexpr const char* HiddenProperty = "betam";
inline constexpr const char* GeometryCallback = "pPileSheetPilingGroupCallback";
inline constexpr const char* CallbackId = "nullcallbackid";
inline constexpr const char* Renderer2D = "pPileSheetPilingGroup2DRenderer";
inline constexpr const char* Renderer3D = "pPileSheetPilingGroup3DRenderer";
inline constexpr const char* CalcKey = "Vorlak::PileSPCalcExec";
inline constexpr const char* CalcClass = "pPileSPCalcExceptionBlock";
inline constexpr const char* CheckKey = "Vorlak::PileSPCheck";
inline constexpr const char* CheckClass = "pPileSPExceptionBlock";
inline constexpr const char* CombinationType = "pCombinationSet";
inline constexpr const char* CombinationItem = "pPropertyEditorItemCombinationSet";
inline constexpr const char* IntervalsType = "pSpringIntervalDataArray";
inline constexpr const char* IntervalsItem = "pPropertyEditorItempSpringIntervalDataArray";
inline constexpr const char* SpectrumFamily = "mSpettroGroup";
inline constexpr const char* SpectrumCallback = "mPropertyEditorSpettroGCb";

std::span<const TextStep> textSteps();
// The domains of the wall's, the sections' and the calculation's values.
std::span<const DomainStep> domainSteps();
// The layers before the spectrum callbacks, then the rest.
std::span<const CatalogueLayer> catalogueLayersBefore();
std::span<const CatalogueLayer> catalogueLayersAfter();

} // namespace tolvar
