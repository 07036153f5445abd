/*
 * Keeps the stratigraphy plug-in's registrations as constant arrays of string literals and hands
 * them out through accessor functions as read-only views. The arrays are private to this file, and
 * each span takes its length from its array, so adding or removing a row needs no count changed
 * elsewhere. The views point to static storage and stay valid while the plug-in is loaded. The
 * init reads them row by row, which makes row order the order of registration.
 */
#include "plugins/Lorvin/LorvinTables.h"

namespace lorvin {

namespace {

// Class names are plain strings throughout these tables, so the compiler does not notice a
// misspelt one; each must match the registered name exactly.
const ClassText objectAliasTable[] = {
    {"mStratigrafiaMonteGroup", "Stratigrafia di monte"},
    {"mStratigrafiaValleGroup", "Stratigrafia di valle"},
    {"mStratoPerPuntiGroup", "Profilo"},
    {"mStratoRettilineoGroup", "Strato"},
    {"mGroundwaterGroup", "Falda"},
};

// Here the text field holds a Qt resource path, which the init passes on untranslated.
const ClassText classIconTable[] = {
    {"mStratigrafiaMonteGroup", ":/images/strat_monte.png"},
    {"mStratigrafiaValleGroup", ":/images/strat_valle.png"},
    {"mStratoPerPuntiGroup", ":/images/strato_punti.png"},
    {"mStratoRettilineoGroup", ":/images/strato_rettilineo.png"},
    {"mGroundwaterGroup", ":/images/groundwater.png"},
};

// The last column leads to the icon through classIconTable: the first row names
// mStratigrafiaMonteGroup, so its button shows strat_monte.png.
const RibbonAction ribbonActionTable[] = {
    {"mCreateStratMonteIA", "Stratigrafia di monte", "Crea la stratigrafia di monte", "mStratigrafiaMonteGroup"},
    {"mCreateGroundwaterIA", "Falda", "Crea la falda", "mGroundwaterGroup"},
};

const ClassText toolAliasTable[] = {
    {"mCreateStratMonteIA", "Crea stratigrafia monte"},
    {"mCreateStratValleIA", "Crea stratigrafia valle"},
    {"mCreateGroundwaterIA", "Crea falda"},
};

const ClassPair controlBarPanelTable[] = {
    {"mCreateStratMonteIA", "mCreateStratMonteIACBItem"},
    {"mCreateStratValleIA", "mCreateStratValleIACBItem"},
    {"mCreateGroundwaterIA", "mCreateGroundwaterIACBItem"},
};

const ClassPair geometryCallbackTable[] = {
    {"mStratigrafiaMonteGroup", "mStratigrafiaGroupCallback"},
    {"mStratigrafiaValleGroup", "mStratigrafiaValleGroupCallback"},
    {"mGroundwaterGroup", "mGroundwaterGroupCallback"},
};

// The renderer array has a fixed size of three and registerRenderers() walks all of it. A shorter
// list would compile, leave null pointers in the remaining places and pass them on as renderer
// names.
const RendererFamily soilRendererFamily = {
    "mStratoTerrenoGroup", {"mStratoGroup2DRenderer", "mStratoGroup3DRenderer", "mInfoRenderer"}};

const RendererFamily groundwaterRendererFamily = {
    "mGroundwaterBaseGroup", {"mGroundwaterGroup2DRenderer", "mGroundwaterGroup3DRenderer", "mInfoRenderer"}};

// The soil and groundwater renderers share the labels, so "2D" or "3D" alone does not identify a
// renderer class.
const ClassText rendererAliasTable[] = {
    {"mStratoGroup2DRenderer", "2D"},
    {"mStratoGroup3DRenderer", "3D"},
    {"mGroundwaterGroup2DRenderer", "2D"},
    {"mGroundwaterGroup3DRenderer", "3D"},
};

// The first column is a property's type name, not a document class: a property of type
// "mPointsArray" is edited by mPropertyEditorProfiloItem.
const ClassPair propertyItemTable[] = {
    {"mStratigraphy", "mPropEditItemLayersDataArray"},
    {"mPointsArray", "mPropertyEditorProfiloItem"},
};

// A row is found by class and property name together, so a class may have several rows. The
// property column is an identifier and is not translated; the three texts after it are translation
// keys, so rewording one also affects its translations.
const PropertyLabel propertyLabelTable[] = {
    {"mStratoPerPuntiGroup", "profile", "Profilo", "Geometria", "Profilo dello strato"},
    {"mStratoRettilineoGroup", "angle", "Angolo [gradi]", "Geometria", "Angolo di inclinazione dello strato"},
    {"mStratigrafiaMonteGroup", "lungvalle", "kl (Lunghezza lato valle = kl*B)", "Geometria",
     "Coefficiente moltiplicativo della base del muro per il calcolo della lunghezza della stratigrafia lato valle"},
    {"mStratigrafiaMonteGroup", "profondita", "k (Profondita' stratigrafia = k*B)", "Geometria",
     "Coefficiente moltiplicativo della base del muro per il calcolo della profondita' massima della stratigrafia"},
    {"mStratigrafiaMonteGroup", "layersdataarray", "Strati", "Stratigrafia", "Dati degli strati del terreno"},
    {"mStratigrafiaValleGroup", "quota", "Quota [m]", "Geometria", "Quota"},
    {"mStratigrafiaValleGroup", "angolo", "Angolo", "Geometria", "Angolo"},
    {"mStratigrafiaValleGroup", "terreno", "Terreno", "Generici", "Tipo di terreno"},
};

// The first column names the base of a family, which the init expands into the classes registered
// by then.
const ClassPair dimensionRendererTable[] = {
    {"iLinearQuote", "iLinearQuoteRenderer"},
    {"iLeader", "iLeaderRenderer"},
};

} // namespace

std::span<const ClassText> objectAliases() {
    return objectAliasTable;
}
std::span<const ClassText> classIcons() {
    return classIconTable;
}
std::span<const RibbonAction> ribbonActions() {
    return ribbonActionTable;
}
std::span<const ClassText> toolAliases() {
    return toolAliasTable;
}
std::span<const ClassPair> controlBarPanels() {
    return controlBarPanelTable;
}
std::span<const ClassPair> geometryCallbacks() {
    return geometryCallbackTable;
}
const RendererFamily& soilRenderers() {
    return soilRendererFamily;
}
const RendererFamily& groundwaterRenderers() {
    return groundwaterRendererFamily;
}
std::span<const ClassText> rendererAliases() {
    return rendererAliasTable;
}
std::span<const ClassPair> propertyItems() {
    return propertyItemTable;
}
std::span<const PropertyLabel> propertyLabels() {
    return propertyLabelTable;
}
std::span<const ClassPair> dimensionRenderers() {
    return dimensionRendererTable;
}

} // namespace lorvin
