/*
 * Imports objects from saved document files in two stages. The scanner opens its listed paths one
 * by one and gives the streams to its handler, which reads the wanted layers into temporary layers
 * and moves their objects to a target layer, tagged with the id of the document layer they belong
 * to. Later, addObjectsToDB uses that tag to clone chosen objects into the document's own layers,
 * gives the clones fresh ids and resolves their links. Collecting has to come first, because the
 * second stage skips objects whose layer id matches no layer.
 */
#include "framework/scene/document/iDBScanner.h"

#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iProgressHandler.h"

#include "translation/Lingwe.h"

#include <fstream>
#include <map>
#include <utility>

KESTRUM_REGISTER(iDBScannerHandler)

namespace {

// Sets the stream's exception mask for a scope and restores it (and a clear state) after.
class ExceptionScope {
public:
    ExceptionScope(std::ios& stream, std::ios::iostate mask) : _stream(stream), _previous(stream.exceptions()) {
        _stream.exceptions(mask);
    }
    ~ExceptionScope() {
        // Setting a mask throws at once if it covers a bit already set, so the state is cleared
        // first; the catch keeps anything else from leaving a destructor.
        _stream.clear();
        try {
            _stream.exceptions(_previous);
        } catch (const std::exception&) {
        }
    }

private:
    std::ios& _stream;
    std::ios::iostate _previous;
};

void collectSubtree(iNodeLayer* layer, iNodeGroup* top, std::vector<iNodeGroup*>& out) {
    // getObjectsList leaves out the node it starts from, so the top object is added by hand. The
    // pointers are raw: the caller must keep the tree alive while using them.
    out.push_back(top);
    iNodeList below;
    layer->getObjectsList(top, below);
    for (const osg::ref_ptr<osg::Node>& node : below)
        if (auto* object = dynamic_cast<iNodeGroup*>(node.get()))
            out.push_back(object);
}

} // namespace

// ---- iDBScannerHandler --------------------------------------------------------------------------

iDBScannerHandler::iDBScannerHandler() = default;
iDBScannerHandler::~iDBScannerHandler() = default;

// Reads just the leading size and the id string, so a file with the right id but damaged layers
// still passes.
bool iDBScannerHandler::isValidFile(const std::string& path) {
    if (path.empty())
        return false;
    std::filebuf file;
    if (!file.open(path, std::ios::in | std::ios::binary))
        return false;
    iInStream in(&file);
    in.readInt();
    const std::string id = in.readString();
    return !in.fail() && id == iLayersManager::FileId;
}

// Expects a total size, the file id, two integers and a layer count, then for each layer a name, a
// byte size and that many bytes. Objects already added to the target stay there if a later part
// cannot be read.
void iDBScannerHandler::collectObjects(iInStream& in, iNodeLayer* target, const std::string&,
                                       const std::set<std::string>& layerFilter) {
    if (!target)
        return;
    ExceptionScope scope(in, std::ios::failbit | std::ios::badbit);
    std::streamoff p0 = 0;
    std::int32_t total = 0;
    try {
        // Taken before the total is read, because the total counts its own field as well.
        p0 = std::streamoff(in.tellg());
        total = in.readInt();
        const std::string id = in.readString();
        // The literal thrown here is not a std::exception, so it passes the handler below and
        // reaches the caller, unlike a short read.
        if (id != iLayersManager::FileId)
            throw "Invalid file";
    } catch (const std::exception&) {
        return; // cut short before the id: ends the scan of this file quietly
    }

    try {
        in.readInt(); // format
        in.readInt(); // the writer's class version
        const std::int32_t count = in.readInt();
        if (count < 0 || !in.canHold(count, 8))
            return;
        for (std::int32_t i = 0; i < count; ++i) {
            const std::string name = in.readString();
            const std::int32_t size = in.readInt();
            if (size < 0 || !in.canHold(size, 1))
                return;
            const std::streamoff start = std::streamoff(in.tellg());
            iNodeLayer* documentLayer = iLayersManager::getLayer(name);
            // An empty filter admits every layer the document has; otherwise the name must be
            // listed. A skipped record is jumped over by its size: starting at 120 with size 300,
            // reading goes on at 420.
            if (!documentLayer || (!layerFilter.empty() && layerFilter.count(name) == 0)) {
                in.seekg(start + size);
                continue;
            }
            try {
                osg::ref_ptr<iNodeLayer> temporary;
                {
                    // The document's layer supplies only its class and id; reading goes into a
                    // separate instance, so the document is not changed by a scan.
                    Kestrum* made = Kestrum::newClassOf(documentLayer->getClassName(), iNodeLayer::staticClassName());
                    temporary = dynamic_cast<iNodeLayer*>(made);
                    if (made && !temporary) {
                        if (auto* referenced = dynamic_cast<osg::Referenced*>(made)) {
                            // A new referenced object has a count of zero; raising it to one and
                            // dropping it again makes it delete itself, which a plain delete could
                            // not do with a protected destructor.
                            referenced->ref();
                            referenced->unref();
                        } else {
                            delete made;
                        }
                    }
                }
                if (temporary) {
                    Kestrum::readObject(temporary.get(), in);
                    iNodeList objects;
                    temporary->getObjectsList(temporary->getObjects(), objects);
                    // Every object read belongs to the layer reading it, which stands for the
                    // document's layer of that name: they come in as that layer's objects.
                    const std::string layerId = documentLayer->getModelId();
                    for (const osg::ref_ptr<osg::Node>& object : objects) {
                        auto* read = dynamic_cast<iNodeGroup*>(object.get());
                        if (!read || read->asGhost())
                            continue; // a record of a class unknown here is no object to import
                        // This id is what addObjectsToDB later uses to find the destination layer.
                        iNodeGroup::setNodeLayerId(object.get(), layerId);
                        target->addObject(object.get(), true);
                    }
                }
            } catch (const std::exception&) {
                // Nothing more from this layer.
            }
            // A failed stream ignores seekg, so the error bits go first. The jump to the record's
            // end then lets the next layer be read, however much of this one was consumed.
            in.clear();
            in.seekg(start + size);
        }
        if (std::streamoff(in.tellg()) - p0 != total)
            return; // inconsistent file: what was added stays
    } catch (const std::exception&) {
        // A damaged file ends its scan quietly.
    }
}

// Works in strict order: clone everything, renumber, re-target links, add to the layers, resolve.
// Null entries and objects without a matching layer are passed over.
void iDBScannerHandler::addObjectsToDB(const iNodeList& objects) {
    if (objects.empty())
        return;
    iLayersManager* manager = iLayersManager::getInstance();
    if (!manager)
        return;
    const int n = int(objects.size());
    iProgressHandler progress(manager);
    progress.setRefreshInterval(iProgressHandler::calcOptimalRefreshInterval(n));
    progress.setRange(0, n);
    progress.setInfoText(std::string(iTranslate("Importazione di ")) + std::to_string(n) +
                         iTranslate(" oggetti..."));
    progress.begin();

    manager->storeForUndo(iTranslate("Importa elementi"));

    struct Copy {
        osg::ref_ptr<iNodeGroup> object;
        iNodeLayer* layer;
    };
    std::vector<Copy> copies;
    std::set<iNodeLayer*> touched;
    std::vector<iNodeLayer*> touchedOrder;
    for (int i = 0; i < n; ++i) {
        osg::Node* source = objects[std::size_t(i)].get();
        if (!source)
            continue;
        iNodeLayer* layer = iLayersManager::getLayer(iNodeGroup::getNodeLayerId(source));
        if (!layer) {
            progress.setValue(i);
            continue;
        }
        // The set detects repeats, while the vector keeps first-seen order, which a set of
        // pointers would not.
        if (touched.insert(layer).second)
            touchedOrder.push_back(layer);
        // Cloned keeping the ids read from the file: the links among the imported objects still
        // name those ids, and they are re-targeted below.
        iNodeList clones;
        // The first false keeps the clones out of the layer until they have their final ids.
        layer->cloneObjects({source}, clones, false, false);
        for (const osg::ref_ptr<osg::Node>& clone : clones) {
            auto* copy = dynamic_cast<iNodeGroup*>(clone.get());
            if (!copy)
                continue;
            if (auto* original = dynamic_cast<iNodeGroup*>(source))
                copy->set_name(original->get_name());
            copies.push_back({copy, layer});
        }
        progress.setValue(i);
    }

    // Fresh ids for every imported object, the copies and everything below them, and every link
    // among them re-targeted. New ids are above every id read so far, so no replacement can be
    // taken for an old id by a later one.
    std::vector<iNodeGroup*> imported;
    for (const Copy& copy : copies)
        collectSubtree(copy.layer, copy.object.get(), imported);
    // Entry i belongs to imported[i]; the loop that assigns the new ids relies on this.
    std::vector<std::pair<std::int32_t, std::int32_t>> renumbering;
    renumbering.reserve(imported.size());
    for (iNodeGroup* object : imported)
        renumbering.emplace_back(object->getUniqueId(), Kestrum::generateUniqueId());
    // Every object is offered every pair, since a link may point to any other import: three
    // objects make nine calls, and with the pair 7 to 101 a link to 7 becomes 101.
    for (iNodeGroup* object : imported)
        for (const auto& ids : renumbering)
            object->updateTargetUid(ids.first, ids.second);
    for (std::size_t i = 0; i < imported.size(); ++i)
        imported[i]->setUniqueId(renumbering[i].second);

    // Added only now, so the layers meet the objects under their new ids.
    for (const Copy& copy : copies)
        copy.layer->addObject(copy.object.get(), true);

    // Object links are resolved in all touched layers before resolveLinks runs in any, so no layer
    // starts that step while another still has unresolved objects.
    for (iNodeLayer* layer : touchedOrder)
        layer->resolveObjectsLinks();
    for (iNodeLayer* layer : touchedOrder)
        layer->resolveLinks();
    progress.end();
}

// ---- iDBScanner ---------------------------------------------------------------------------------

iDBScanner::iDBScanner(iDBScannerHandler* handler) : _handler(handler) {}

// The scanner owns the handler passed to its constructor, so it must be heap-allocated and not
// deleted elsewhere.
iDBScanner::~iDBScanner() {
    delete _handler;
}

// Paths are compared as plain text, so two spellings of one file count as two entries.
void iDBScanner::addFilePath(const std::string& path) {
    for (const std::string& listed : _paths)
        if (listed == path)
            return;
    _paths.push_back(path);
}

bool iDBScanner::isValidFile(const std::string& path) {
    return _handler && _handler->isValidFile(path);
}

void iDBScanner::collectObjects(iNodeLayer* target) {
    // Looping over a copy keeps the iteration valid if the path list changes during the scan.
    const std::vector<std::string> paths = _paths;
    for (const std::string& path : paths)
        collectObjectsFromFile(path, target);
}

void iDBScanner::collectObjectsFromFile(const std::string& path, iNodeLayer* target) {
    if (!_handler)
        return;
    std::filebuf file;
    if (!file.open(path, std::ios::in | std::ios::binary))
        return;
    // The stream reads through the local file buffer, so the handler must not keep it after
    // returning.
    iInStream in(&file);
    _handler->collectObjects(in, target, path, _filter);
}

void iDBScanner::addObjectsToDB(const iNodeList& objects) {
    if (_handler)
        _handler->addObjectsToDB(objects);
}
