/*
 * Keeps the fixed rows from which the plug-in's init makes its registrations, one array for each
 * kind, and hands each array out as a read-only span. The rows are tied to the classes, and to one
 * another, only by name strings, so the compiler does not notice a class renamed in one place
 * alone. The init takes the icons first, then the tools, the ribbon, the renderers, the property
 * labels and the load aliases.
 */
#include "plugins/Quendo/QuendoTables.h"

namespace quendo {

namespace {

// These rows have to be registered before the ribbon is built, because each button asks for its
// icon by load class. The six class names here are the same six that ribbonTable uses as
// iconClass.
const ClassText classIconTable[] = {
    {"mCaricoLineareGroup", ":/images/caricolineare.png"},
    {"mCaricoNastriformeGroup", ":/images/cariconastriforme.png"},
    {"mCaricoPuntiformeGroup", ":/images/caricopuntiforme.png"},
    {"mCaricoUniformeGroup", ":/images/caricouniforme.png"},
    {"mCoppiaDistribuitaGroup", ":/images/coppiadistribuita.png"},
    {"mCoppiaConcentrataGroup", ":/images/coppiaconcentrata.png"},
};

// In each row the panel class is the tool's class name followed by "CBItem"; both names also stand
// in the registration records. The alias is translated when it is registered, the class names are
// passed on as they are.
const ToolBinding toolTable[] = {
    {"mCreaCaricoUniformeIA", "Crea carico uniforme", "mCreaCaricoUniformeIACBItem"},
    {"mCreaCaricoNastriformeIA", "Crea carico nastriforme", "mCreaCaricoNastriformeIACBItem"},
    {"mCreaCaricoPuntiformeIA", "Crea carico puntiforme", "mCreaCaricoPuntiformeIACBItem"},
    {"mCreaCaricoLineareIA", "Crea carico lineare", "mCreaCaricoLineareIACBItem"},
    {"mCreaCoppiaDistribuitaIA", "Crea coppia distribuita", "mCreaCoppiaDistribuitaIACBItem"},
    {"mCreaCoppiaConcentrataIA", "Crea coppia concentrata", "mCreaCoppiaConcentrataIACBItem"},
};

// The init inserts the actions in row order. The strings after the class are the button text, the
// status tip and the tool tip, in that order; all three are plain const char*, so swapped texts
// would still compile.
const RibbonAction ribbonTable[] = {
    {"mCreaCaricoNastriformeIA", "Nastriforme", "Crea carico nastriforme", "Crea un carico nastriforme",
     "mCaricoNastriformeGroup"},
    {"mCreaCaricoPuntiformeIA", "Puntiforme", "Crea carico puntiforme", "Crea un carico puntiforme",
     "mCaricoPuntiformeGroup"},
    {"mCreaCaricoUniformeIA", "Uniforme", "Crea carico uniforme", "Crea un carico uniforme", "mCaricoUniformeGroup"},
    {"mCreaCaricoLineareIA", "Lineare", "Crea carico lineare", "Crea un carico lineare", "mCaricoLineareGroup"},
    {"mCreaCoppiaDistribuitaIA", "Coppia distribuita", "Crea coppia distribuita", "Crea una coppia distribuita",
     "mCoppiaDistribuitaGroup"},
    {"mCreaCoppiaConcentrataIA", "Coppia concentrata", "Crea coppia concentrata", "Crea una coppia concentrata",
     "mCoppiaConcentrataGroup"},
};

// A row reaches every class of its family: with two registered classes in a family, the init makes
// six renderer registrations (3D, 2D and info for each) and sets one alias. mCaricoUniformeGroup
// has no row of its own, so it gets renderers from here only as a member of a listed family.
const RendererFamily rendererTable[] = {
    {"mCaricoNastriformeBaseGroup", "mCaricoNastriformeBaseGroup3DRenderer", "mCaricoNastriformeBaseGroup2DRenderer",
     "Carichi Nastriformi"},
    {"mCaricoLineareGroup", "mCaricoLineareGroup3DRenderer", "mCaricoLineareGroup2DRenderer", "Carichi Lineari"},
    {"mCaricoPuntiformeGroup", "mCaricoPuntiformeGroup3DRenderer", "mCaricoPuntiformeGroup2DRenderer",
     "Carichi Puntiformi"},
    {"mCoppiaConcentrataGroup", "mCoppiaConcentrataGroup3DRenderer", "mCoppiaConcentrataGroup2DRenderer",
     "Coppie concentrate"},
    {"mCoppiaDistribuitaGroup", "mCoppiaDistribuitaGroup3DRenderer", "mCoppiaDistribuitaGroup2DRenderer",
     "Coppie distribuite"},
};

// Class and property name together pick the property; the other three texts are translated. The
// unit is just part of the label, so nothing converts values: the distributed couple reads Kg*m/m,
// the concentrated one Kg*m.
const PropertyLabel propertyTable[] = {
    {"mCaricoNastriformeGroup", "qiniziale", "Forza iniziale [Kg/m^2]", "Geometria", "Valore iniziale della forza"},
    {"mCaricoNastriformeGroup", "qfinale", "Forza finale [Kg/m^2]", "Geometria", "Valore finale della forza"},
    {"mCaricoNastriformeGroup", "x", "Posizione [m]", "Geometria", "Punto di inizio"},
    {"mCaricoNastriformeGroup", "b", "Estensione [m]", "Geometria", "Estensione"},
    {"mCaricoUniformeGroup", "q", "Forza [Kg/m^2]", "Geometria", "Valore della forza"},
    {"mCaricoLineareGroup", "forza", "Forza (Fx, Fy) [Kg/m]", "Geometria", "Valore della forza"},
    {"mCoppiaDistribuitaGroup", "coppia", "Coppia [Kg*m/m]", "Geometria", "Coppia applicata"},
    {"mCaricoPuntiformeGroup", "forza", "Forza (Fx, Fy) [Kg]", "Geometria", "Valore della forza"},
    {"mCoppiaConcentrataGroup", "coppia", "Coppia [Kg*m]", "Geometria", "Coppia applicata"},
};

const ClassText loadAliasTable[] = {
    {"mCaricoNastriformeGroup", "Carico nastriforme"}, {"mCaricoLineareGroup", "Carico lineare"},
    {"mCaricoPuntiformeGroup", "Carico puntiforme"},   {"mCaricoUniformeGroup", "Carico uniforme"},
    {"mCoppiaDistribuitaGroup", "Coppia distribuita"}, {"mCoppiaConcentrataGroup", "Coppia concentrata"},
};

} // namespace

// The span takes its length from the array, so a new row needs no count changed, and it stays
// valid because the arrays have static storage.
std::span<const ClassText> classIcons() { return classIconTable; }
std::span<const ToolBinding> toolBindings() { return toolTable; }
std::span<const RibbonAction> ribbonActions() { return ribbonTable; }
std::span<const RendererFamily> rendererFamilies() { return rendererTable; }
std::span<const PropertyLabel> propertyLabels() { return propertyTable; }
std::span<const ClassText> loadAliases() { return loadAliasTable; }

} // namespace quendo
