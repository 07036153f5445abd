/*
 * Answers a free-text search in three passes over user-visible names, which append their hits to
 * one list: layers, then the objects inside them, then tool classes. Every pass uses the same word
 * test, matches(), so the order of the list comes from the order of the passes and not from a
 * ranking.
 */
#include "framework/scene/document/iSearcher.h"

#include "framework/scene/document/iBaseModel.h"
#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"

#include <QString>
#include <QStringList>

#include <set>
#include <vector>

KESTRUM_REGISTER(iSearcher)
KESTRUM_DESCRIBE(iSearcherHandler)

iSearcher::iSearcher() = default;

bool iSearcher::matches(const std::string& candidate, const std::string& text) {
    const QString name = QString::fromStdString(candidate);
    // All words must be found, at whatever position: "red wall" splits into "red" and "wall" and
    // so matches "Wallpaper, dark red".
    const QStringList words = QString::fromStdString(text).split(QLatin1Char(' '), Qt::KeepEmptyParts);
    for (const QString& word : words)
        if (!name.contains(word, Qt::CaseInsensitive))
            return false;
    return true;
}

bool iSearcher::search(iLayersManager* layersManager, std::string text, std::list<iSearcherItem>& results) {
    if (!layersManager || text.empty())
        return false;
    std::vector<iNodeLayer*> layers;
    iLayersManager::getLayersList(layers);
    results.clear();

    for (iNodeLayer* layer : layers) {
        const std::string className = layer->getClassName();
        const std::string alias = Kestrum::getClassAlias(className);
        if (!alias.empty() && matches(alias, text))
            results.emplace_back(layer, nullptr, className);
    }

    for (iNodeLayer* layer : layers) {
        iNodeList objects;
        layer->getObjectsList(layer->getObjects(), objects);
        for (const osg::ref_ptr<osg::Node>& object : objects) {
            const std::string& name = object->getName();
            if (name.empty() || name == iBaseModel::RendererContainerName)
                continue;
            // The hit stores a plain pointer, and the references held in `objects` end with this
            // layer's turn, so a hit can be used only while something else, such as its layer,
            // still holds the object.
            if (matches(name, text))
                results.emplace_back(layer, object.get(), std::string());
        }
    }

    const iClassNameSet tools = korrin::classFamily("iInteractor");
    if (!tools.empty()) {
        for (const std::string& className : tools) {
            const std::string alias = Kestrum::getClassAlias(className);
            if (!alias.empty() && alias != className && matches(alias, text))
                results.emplace_back(nullptr, nullptr, className);
        }
    }
    return !results.empty();
}
