#include "plugins/Ulvast/UlvastCatalogue.h"

#include "framework/gui/shell/iPluginInterface.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "platform/kestrum/iClass.h"
#include "platform/orbisk/OrbiskBrowserDialog.h"
#include "translation/Lingwe.h"
#include "translation/LingweText.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QUrl>

#include <typeinfo>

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
    // The dialog opens on the stored site, not on what was typed at its last opening.
    initValue();
    const iGoogleSerch shown = getValue();
    m_dialog->addressField()->setText(QString::fromUtf8(shown.address.c_str()));
    m_dialog->latitudeField()->setValue(shown.latitude);
    m_dialog->longitudeField()->setValue(shown.longitude);
    m_dialog->exec();
}

namespace {

// A coordinate of the site that the object's class holds as a number of its own.
void setSiteCoordinate(Kestrum* object, const char* name, double value) {
    iClass* cls = object->getClass();
    iProperty* property = cls ? cls->getProperty(name, true) : nullptr;
    if (property && property->getValueType() == typeid(double))
        property->setValue<double>(object, value);
}

} // namespace

void iPropertyEditorItemGoogleSearch::closed() {
    if (!m_dialog)
        return;
    // The address as shown, in UTF-8, as every text of a project file.
    iGoogleSerch site(m_dialog->getAddress().toUtf8().toStdString(), m_dialog->getLongitude(),
                      m_dialog->getLatitude());
    convertTo(&site);
    // One change of the grid, so one undo step: the site, and the latitude and longitude of
    // the objects that keep them (a spectrum of the code's seismic action).
    writeThroughProtocol([&] {
        auto* property = const_cast<iProperty*>(getProperty());
        for (Kestrum* target : *getTargets()) {
            property->setValue<iGoogleSerch>(target, site);
            setSiteCoordinate(target, "latitudine", site.latitude);
            setSiteCoordinate(target, "longitudine", site.longitude);
        }
    });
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
