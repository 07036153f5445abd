#pragma once
// The free-text search: the layers, document objects and tools whose user-visible names contain
// all the words typed. Words are the parts of the text between single spaces (two spaces give an
// empty word, which any name contains); each must appear in the name, in any order, without
// regard to letter case. Layers are matched by their class alias, objects by their name, tools
// (classes derived from "iInteractor") by their class alias when it differs from the class
// name. Hits come in that order: layers, then objects (per layer, in walk order), then tools
// by ascending class name.

#include "korrin_export.h"

#include "platform/kestrum/Kestrum.h"

#include <list>
#include <string>

namespace osg {
class Node;
}
class iLayersManager;
class iNodeLayer;

// One hit: a layer (object null, the layer's class name), an object inside a layer, or a tool
// class to start (layer and object null).
class KORRIN_EXPORT iSearcherItem {
public:
    iSearcherItem() = default;
    iSearcherItem(iNodeLayer* layer, osg::Node* object, std::string interactorClassName)
        : _layer(layer), _object(object), _interactor(std::move(interactorClassName)) {}

    iNodeLayer* getLayer() const { return _layer; }
    osg::Node* getObject() const { return _object; }
    std::string getInteractorClassName() const { return _interactor; }

private:
    iNodeLayer* _layer = nullptr;
    osg::Node* _object = nullptr;
    std::string _interactor;
};

class KORRIN_EXPORT iSearcher : public Kestrum {
    KESTRUM_DECLARE(iSearcher, Kestrum, 1)

public:
    iSearcher();
    iSearcher(const iSearcher& other) : Kestrum(other) {}
    iSearcher& operator=(const iSearcher& other) {
        Kestrum::operator=(other);
        return *this;
    }

    // Fills `results` with the hits and says whether there is one. A null manager or an empty
    // text gives false and leaves `results` as it was.
    bool search(iLayersManager* layersManager, std::string text, std::list<iSearcherItem>& results);

    // Whether `candidate` contains every space-separated word of `text`, ignoring case.
    static bool matches(const std::string& candidate, const std::string& text);
};

// Class identity only; nothing creates it.
class KORRIN_EXPORT iSearcherHandler : public Kestrum {
    KESTRUM_DECLARE(iSearcherHandler, Kestrum, 1)
};
