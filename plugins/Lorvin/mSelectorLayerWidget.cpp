/*
 * Keeps a combo box in step with the layers of the scene. An added layer rebuilds the whole list,
 * a removed one takes out its own entry, and each entry carries its layer's address as a plain
 * number. getLayerAt looks that number up in a fresh list from liveLayers, so the address is
 * compared and not followed. When the geometrics layer can't be had, the list stays empty and the
 * lookup gives null.
 */
#include "plugins/Lorvin/mSelectorLayerWidget.h"

#include "family/model/mClassNames.h"
#include "family/model/mStratoBaseGroup.h"
#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"

#include <QIcon>

#include <algorithm>

namespace {

iBaseModel* geometricsLayer() {
    return dynamic_cast<iBaseModel*>(iLayersManager::getLayer("iGeometricsLayer"));
}

// The layer objects of the first uphill stratigraphy of the geometrics layer, in scene order.
std::vector<mStratoBaseGroup*> liveLayers() {
    std::vector<mStratoBaseGroup*> layers;
    iBaseModel* model = geometricsLayer();
    if (!model)
        return layers;
    const iClassNameSet stratigraphies = korrin::classFamily(ferrow::UphillStratigraphyClass);
    if (stratigraphies.empty())
        return layers;
    iNodeList found;
    model->getObjectsList(model->getObjects(), found, &stratigraphies);
    if (found.empty())
        return layers;
    const iClassNameSet layerClasses = korrin::classFamily(mStratoBaseGroup::staticClassName());
    if (layerClasses.empty())
        return layers;
    iNodeList children;
    model->getObjectsList(found.front().get(), children, &layerClasses);
    for (const auto& node : children)
        if (auto* layer = dynamic_cast<mStratoBaseGroup*>(node.get()))
            layers.push_back(layer);
    return layers;
}

bool isLayerNode(osg::Node* node) {
    auto* object = dynamic_cast<Kestrum*>(node);
    return object && Kestrum::isClassOf(object->getClassName(), "mStratoBaseGroup");
}

qulonglong addressOf(const void* object) {
    return qulonglong(reinterpret_cast<quintptr>(object));
}

} // namespace

mSelectorLayerWidget::mSelectorLayerWidget() {
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    makeConnections();
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &mSelectorLayerWidget::slotCurrentIndexChanged);
    // Layers already in the scene send no signal, so the list has to be filled once by hand after
    // the connections are made.
    rebuildAll();
}

mSelectorLayerWidget::~mSelectorLayerWidget() = default;

void mSelectorLayerWidget::makeConnections() {
    iBaseModel* model = geometricsLayer();
    if (!model)
        return;
    model->sigObjectAdded.connect(this, &mSelectorLayerWidget::slotObjectAdded);
    model->sigObjectRemoved.connect(this, &mSelectorLayerWidget::slotObjectRemoved);
    model->sigAllObjectsRemoved.connect(this, &mSelectorLayerWidget::slotAllObjectsRemoved);
}

void mSelectorLayerWidget::rebuildAll() {
    // Done before the blocker, so that listeners hear of the lost selection; the clearing and
    // refilling that follow stay silent.
    setCurrentIndex(-1);
    const QSignalBlocker quiet(this);
    clear();
    std::vector<mStratoBaseGroup*> layers = liveLayers();
    std::sort(layers.begin(), layers.end(),
              [](const mStratoBaseGroup* a, const mStratoBaseGroup* b) { return a->get_quota() < b->get_quota(); });
    for (mStratoBaseGroup* layer : layers)
        addItem(QIcon(iGetClassIcon(QString::fromUtf8(layer->getClassName()))),
                QString::fromStdString(layer->get_name()), addressOf(layer));
}

mStratoBaseGroup* mSelectorLayerWidget::getLayerAt(int index) const {
    if (index < 0 || index >= count())
        return nullptr;
    const qulonglong address = itemData(index).toULongLong();
    // Each call walks the scene again, which is what makes an outdated entry give null.
    for (mStratoBaseGroup* layer : liveLayers())
        if (addressOf(layer) == address)
            return layer;
    return nullptr;
}

void mSelectorLayerWidget::slotObjectAdded(osg::Node* node) {
    if (isLayerNode(node))
        rebuildAll();
}

void mSelectorLayerWidget::slotObjectRemoved(osg::Node* node) {
    if (!isLayerNode(node))
        return;
    // Neither the removal nor the reset to no selection emits currentIndexChanged.
    const QSignalBlocker quiet(this);
    // The address must be taken from the mStratoBaseGroup pointer, as rebuildAll did: the
    // osg::Node part of an object with several bases may lie at another address, and findData
    // would then miss the entry. A layer that is not listed gives -1 and removes nothing.
    const int index = findData(addressOf(dynamic_cast<mStratoBaseGroup*>(node)));
    if (index >= 0)
        removeItem(index);
    setCurrentIndex(-1);
}

void mSelectorLayerWidget::slotAllObjectsRemoved() {
    clear();
}

void mSelectorLayerWidget::slotCurrentIndexChanged(int) {}
