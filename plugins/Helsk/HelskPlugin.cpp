/*
 * Supplies the catalogue of sections: the layer that creates them, a list view for it and a
 * property-grid item that links one of them. The classes are registered by name, and catalogue()
 * returns a table of settings that refers to them by the same names as strings, so renaming a
 * class means changing both. The entry points are generated from that table. What is particular to
 * sections sits in two hooks stored in it, one for the names and one for the registrations that
 * need the layer.
 */
#include "plugins/Helsk/HelskCatalogue.h"

#include "family/model/mSectionGroup.h"
#include "framework/gui/shell/iPluginInterface.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/scene/document/iClassFamily.h"
#include "translation/Lingwe.h"

#include <set>
#include <string>

mSectionsLayer::mSectionsLayer() {}

mSectionsLayer::mSectionsLayer(const mSectionsLayer& source, const osg::CopyOp& copyop)
    : iNodeLayer(source, copyop) {}

mSectionsLayer::~mSectionsLayer() = default;

iNodeGroup* mSectionsLayer::addNewInstantiableObject(const std::string& className) {
    iNodeGroup* object = iNodeLayer::addNewInstantiableObject(className);
    // A dynamic_cast of null gives null, so a failed creation and an object that is not a section
    // both skip the calculation and go back to the caller as the base returned them.
    if (auto* section = dynamic_cast<mSectionGroup*>(object); section && section->get_autorecalc())
        section->recalcProperties(true);
    return object;
}

mSectionsView::mSectionsView(QWidget* parent) : iLayerListView(parent) {}

mSectionsView::~mSectionsView() = default;

mPropertyEditorItemSectionsSelector::mPropertyEditorItemSectionsSelector() = default;

mPropertyEditorItemSectionsSelector::~mPropertyEditorItemSectionsSelector() = default;

// The same type name stands in registerSectionKinds() and in the table's itemType; the three have
// to change together.
const char* mPropertyEditorItemSectionsSelector::getHandledType() const {
    return "mSectionObserver";
}

void mPropertyEditorItemSectionsSelector::initWidget() {
    // The item is both sender and receiver: its own selection comes back through activated(),
    // which hands it to pick(). Qt does not merge repeated connections, so a second call would
    // make one selection reach pick() twice.
    connect(this, qOverload<iNodeGroup*>(&mNodeGroupSelectorWidget::valueChanged), this,
            &mPropertyEditorItemSectionsSelector::activated);
}

void mPropertyEditorItemSectionsSelector::activated(iNodeGroup* object) {
    pick(object);
}

// The registration records, in this order.
KESTRUM_REGISTER(mSectionsLayer)
KESTRUM_REGISTER(mSectionsView)
KESTRUM_REGISTER(mPropertyEditorItemSectionsSelector)

namespace {

// The two section kinds get their names before the palette is made, and become creatable in the
// layer once it has its name.
void nameSectionKinds() {
    Kestrum::setClassAlias("mRectangularSectionGroup", iTranslate("Sezione rettangolare"));
    Kestrum::setClassAlias("mCircularSectionGroup", iTranslate("Sezione circolare"));
}

// After the layer's alias: the creatable kinds, the link chooser, the recalculate button and the
// sections' grid callback on every section class known now.
void registerSectionKinds(iNodeLayer* layer) {
    layer->registerInstantiableClass("mRectangularSectionGroup");
    layer->registerInstantiableClass("mCircularSectionGroup");
    iPropertyEditor::registerPropertyItemClass("mSectionObserver", "mPropertyEditorItemSectionsSelector", "");
    iPropertyEditor::registerPropertyItemClass("mRecalculate", "mPropertyEditorItemRecalculate", "");
    const iClassNameSet classes = korrin::classFamily(mSectionGroup::staticClassName());
    if (!classes.empty())
        for (const std::string& name : classes)
            iPropertyEditor::registerPropertyEditorCallback(name.c_str(), "mPropertyEditorSectionGroupCb");
}

mCatalogueTable catalogue() {
    mCatalogueTable table;
    table.plugin = "Helsk";
    table.layerClass = "mSectionsLayer";
    table.viewClass = "mSectionsView";
    table.groupId = CatalogueElementsGroup;
    table.groupTitle = "Elementi";
    table.tabLabel = "Sezioni";
    table.layerAlias = "Sezioni";
    // The tab's icon is given as a class name, not as a path; the icons below hold a row for that
    // class.
    table.tabIconClass = "mSectionGroup";
    table.icons = {{"mSectionGroup", ":/images/section.png"},
                   {"mRectangularSectionGroup", ":/images/section_r.png"},
                   {"mCircularSectionGroup", ":/images/section_c.png"}};
    // The hooks are only stored here. Calling them directly would run them while the table is
    // being built, before there is a layer to pass to registerSectionKinds().
    table.beforePalette = nameSectionKinds;
    table.afterAlias = registerSectionKinds;
    table.itemType = "mSectionObserver";
    table.itemClass = "mPropertyEditorItemSectionsSelector";
    table.domain = mCatalogueTable::DomainAfterLayer;
    table.infoName = "Sezioni";
    table.infoDescription = "Gestisce gli oggetti di tipo sezione";
    table.infoVersion = "1.0.0";
    return table;
}

} // namespace

CATALOGUE_ENTRY_POINTS(catalogue)
