#include "plugins/Ulvast/UlvastCatalogue.h"

#include "framework/gui/shell/iPluginInterface.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "platform/orbisk/OrbiskBrowserDialog.h"
#include "translation/Lingwe.h"
#include "translation/LingweText.h"

#include <QUrl>

mSpettriLayer::mSpettriLayer() {}

mSpettriLayer::mSpettriLayer(const mSpettriLayer& source, const osg::CopyOp& copyop)
    : iNodeLayer(source, copyop) {}

mSpettriLayer::~mSpettriLayer() = default;

mSpettriView::mSpettriView(QWidget* parent) : iLayerListView(parent) {}

mSpettriView::~mSpettriView() = default;

mPropertyEditorItemSpettroSelector::mPropertyEditorItemSpettroSelector() = default;

mPropertyEditorItemSpettroSelector::~mPropertyEditorItemSpettroSelector() = default;

const char* mPropertyEditorItemSpettroSelector::getHandledType() const {
    return "osg::observer_ptr<mSpettroBaseGroup>";
}

void mPropertyEditorItemSpettroSelector::initWidget() {
    connect(this, qOverload<iNodeGroup*>(&mNodeGroupSelectorWidget::valueChanged), this,
            &mPropertyEditorItemSpettroSelector::activated);
}

void mPropertyEditorItemSpettroSelector::activated(iNodeGroup* object) {
    pick(object);
}

iPropertyEditorItemGoogleSearch::iPropertyEditorItemGoogleSearch() = default;

iPropertyEditorItemGoogleSearch::~iPropertyEditorItemGoogleSearch() = default;

const char* iPropertyEditorItemGoogleSearch::getHandledType() const {
    return "iGoogleSerch";
}

const char* iPropertyEditorItemGoogleSearch::pageAddress() {
    return "";
}

bool iPropertyEditorItemGoogleSearch::compareProperty(Kestrum* object, unsigned index) {
    return targetsDiffer<iGoogleSerch>(object, index);
}

void iPropertyEditorItemGoogleSearch::initValue() {
    readLastTarget(m_value);
}

void iPropertyEditorItemGoogleSearch::initWidget() {
    setText(lingwe::tr8("Cerca con Google (Tm)"));
    connect(this, &QPushButton::clicked, this, &iPropertyEditorItemGoogleSearch::clicked);
}

void iPropertyEditorItemGoogleSearch::updateFromProperty() {}

iGoogleSerch iPropertyEditorItemGoogleSearch::getValue() const {
    return shownValue(m_value);
}

void iPropertyEditorItemGoogleSearch::clicked() {
    if (!m_dialog) {
        // Made at the first click only: a grid of many site rows owns no dialog until one is used.
        m_dialog = std::make_unique<OrbiskBrowserDialog>();
        m_dialog->setUrl(QUrl(QString::fromUtf8(pageAddress())));
        connect(m_dialog.get(), &QDialog::accepted, this, &iPropertyEditorItemGoogleSearch::closed);
    }
    m_dialog->exec();
}

void iPropertyEditorItemGoogleSearch::closed() {
    if (!m_dialog)
        return;
    // The address as typed, in UTF-8, as every text of a project file.
    iGoogleSerch site(m_dialog->getAddress().toUtf8().toStdString(), m_dialog->getLongitude(),
                      m_dialog->getLatitude());
    setAll(site);
}

void iPropertyEditorItemGoogleSearch::setAll(iGoogleSerch value) {
    writeAll(value);
}

// The registration records, in this order.
KESTRUM_REGISTER(iPropertyEditorItemGoogleSearch)
KESTRUM_REGISTER(mSpettriLayer)
KESTRUM_REGISTER(mSpettriView)
KESTRUM_REGISTER(mPropertyEditorItemSpettroSelector)

namespace {

// Before the link chooser: the item of the sites.
void registerSiteItem(iNodeLayer*) {
    iPropertyEditor::registerPropertyItemClass("iGoogleSerch", "iPropertyEditorItemGoogleSearch", "");
}

mCatalogueTable catalogue() {
    mCatalogueTable table;
    table.plugin = "Ulvast";
    table.layerClass = "mSpettriLayer";
    table.viewClass = "mSpettriView";
    table.groupId = CatalogueAnalysisGroup;
    table.groupTitle = "Analisi";
    table.tabLabel = "Spettri";
    table.layerAlias = "Spettri";
    table.tabIconClass = "mSpettroBaseGroup";
    table.icons = {{"mSpettroBaseGroup", ":/images/spettro.png"}};
    table.iconsOfChildrenOf = "mSpettroBaseGroup";
    table.afterAlias = &registerSiteItem;
    table.itemType = "osg::observer_ptr<mSpettroBaseGroup>";
    table.itemClass = "mPropertyEditorItemSpettroSelector";
    table.domain = mCatalogueTable::DomainAfterLayer;
    table.infoName = "Gestore spettri";
    table.infoDescription = "Gestisce gli oggetti di tipo spettro";
    table.infoVersion = "3.0.0";
    return table;
}

} // namespace

CATALOGUE_ENTRY_POINTS(catalogue)
