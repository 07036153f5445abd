/*
 * Registers the soil catalogue with the host program through one descriptor table and a few named
 * classes. CATALOGUE_ENTRY_POINTS takes the function catalogue(), whose table names the layer,
 * view and chooser classes by string, so those strings must match the classes in the
 * KESTRUM_REGISTER records. The table also carries registerSoilItems as its afterAlias callback,
 * which labels the soil's properties and ties two property types to their grid editors. When the
 * chooser signals a chosen object, activated() hands it to pick().
 */
#include "plugins/Sodrik/SodrikCatalogue.h"

#include "plugins/Sodrik/mPropEditItemCalcElasticProperties.h"

#include "framework/gui/shell/iPluginInterface.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "translation/Lingwe.h"

mTerreniLayer::mTerreniLayer() {
    registerInstantiableClass("mTerrenoGroup");
}

mTerreniLayer::mTerreniLayer(const mTerreniLayer& source, const osg::CopyOp& copyop)
    : iNodeLayer(source, copyop) {}

mTerreniLayer::~mTerreniLayer() = default;

mTerreniView::mTerreniView(QWidget* parent) : iLayerListView(parent) {}

mTerreniView::~mTerreniView() = default;

mPropertyEditorItemTerrenoSelector::mPropertyEditorItemTerrenoSelector() = default;

mPropertyEditorItemTerrenoSelector::~mPropertyEditorItemTerrenoSelector() = default;

const char* mPropertyEditorItemTerrenoSelector::getHandledType() const {
    // This string is the type key: it has to stay equal to the one in registerSoilItems and to
    // table.itemType, because the pairing is by text and the compiler cannot check it.
    return "osg::observer_ptr<mTerrenoGroup>";
}

void mPropertyEditorItemTerrenoSelector::initWidget() {
    // The item is both sender and receiver, as the signal comes from its own selector base.
    // qOverload names the iNodeGroup* version of valueChanged, which must match the parameter of
    // activated().
    connect(this, qOverload<iNodeGroup*>(&mNodeGroupSelectorWidget::valueChanged), this,
            &mPropertyEditorItemTerrenoSelector::activated);
}

void mPropertyEditorItemTerrenoSelector::activated(iNodeGroup* object) {
    pick(object);
}

// The registration records, in this order.
KESTRUM_REGISTER(mTerreniLayer)
KESTRUM_REGISTER(mTerreniView)
KESTRUM_REGISTER(mPropertyEditorItemTerrenoSelector)
KESTRUM_REGISTER(mPropEditItemCalcElasticProperties)

namespace {

// The soil's rows in the grid: label and category label (units those of the soil class).
struct SoilText {
    const char* property;
    // Held untranslated: iTranslate is applied when registerSoilItems runs, not when the static
    // table is set up.
    const char* label;
    const char* category;
};
constexpr const char* General = "Generali";
constexpr const char* Calculation = "Parametri di calcolo";
const SoilText soilTexts[] = {
    {"specweight", "Peso di volume [kg/mc]", General},
    {"satspecweight", "Peso di volume saturo [kg/mc]", General},
    {"Kperm", "Permeabilita' [m/s]", General},
    {"cohesion", "Coesione [kg/cmq]", General},
    {"phi", "Angolo di attrito [°]", General},
    {"phisoilwall", "Angolo di attrito terreno-paratia [°]", General},
    {"youngmod", "Modulo elastico E [kg/cmq]", Calculation},
    {"shearmod", "Modulo di taglio G [kg/cmq]", Calculation},
    {"poisson", "Coefficiente di Poisson", Calculation},
    {"edometricmod", "Modulo edometrico Eed [kg/cmq]", Calculation},
    {"adhesionsoilwall", "Adesione terreno-paratia [kg/cmq]", Calculation},
    {"dense", "Terreno addensato", Calculation},
    {"ocr", "Grado di sovraconsolidazione OCR", Calculation},
    {"calcolaG", "Moduli elastici", Calculation},
};

// After the layer's alias: the soil's texts, the link chooser and the elastic-moduli calculator.
// A row that another library labelled already (the product's own texts, with its units) keeps
// its label: these are the texts of a program without one.
void registerSoilItems(iNodeLayer*) {
    for (const SoilText& text : soilTexts) {
        // Only the return value counts here; the five strings are outputs the call asks for, and
        // they are dropped.
        std::string alias, category, description, further, converter;
        if (Kestrum::getPropertyInfo("mTerrenoGroup", text.property, alias, category, description, further, converter))
            continue;
        // The label is passed twice, as alias and as description: "cohesion" gets "Coesione
        // [kg/cmq]" for both, under the category "Generali".
        Kestrum::setPropertyInfo("mTerrenoGroup", text.property, iTranslate(text.label), iTranslate(text.category),
                                 iTranslate(text.label), "", "");
    }
    iPropertyEditor::registerPropertyItemClass("osg::observer_ptr<mTerrenoGroup>",
                                               "mPropertyEditorItemTerrenoSelector", "");
    iPropertyEditor::registerPropertyItemClass("mCalcElasticProperties", "mPropEditItemCalcElasticProperties",
                                               "");
}

mCatalogueTable catalogue() {
    mCatalogueTable table;
    table.plugin = "Sodrik";
    table.layerClass = "mTerreniLayer";
    table.viewClass = "mTerreniView";
    table.groupId = CatalogueElementsGroup;
    table.groupTitle = "Elementi";
    table.tabLabel = "Terreni";
    table.layerAlias = "Tipi di terreni";
    table.tabIconClass = "mTerrenoGroup";
    table.icons = {{"mTerrenoGroup", ":/images/terreno.png"}};
    table.afterAlias = registerSoilItems;
    // This type and item class repeat the first pair in registerSoilItems, so change both places
    // together.
    table.itemType = "osg::observer_ptr<mTerrenoGroup>";
    table.itemClass = "mPropertyEditorItemTerrenoSelector";
    table.domain = mCatalogueTable::DomainBeforeLayer;
    table.infoName = "Gestore terreni";
    table.infoDescription = "Gestisce gli oggetti di tipo terreno";
    table.infoVersion = "3.0.0";
    return table;
}

} // namespace

CATALOGUE_ENTRY_POINTS(catalogue)
