// The project file, read into a manager that holds a document. A refused file must leave that
// document as it was: the same objects, selection, matrices, current layer, file name,
// modified flag, and the same bytes when saved.

#include "fuzz/FuzzTarget.h"

#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iTransformGroup.h"

#include <cstring>
#include <memory>
#include <sstream>

namespace {

// A class named as long as "iLayersManager", so that a saved record can be renamed in place.
class fForgedRecord1 : public iNodeGroup {
    KORRIN_CLASS(fForgedRecord1, iNodeGroup, 1)

public:
    fForgedRecord1() = default;
    fForgedRecord1(const fForgedRecord1& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : iNodeGroup(source, copyop) {}

protected:
    ~fForgedRecord1() override = default;
};

// The stream is given the buffer's address, so the buffer is declared first and outlives it.
// Binary mode keeps the bytes exactly as written, which the comparisons in capture() need.
std::string save(iLayersManager& manager) {
    std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
    iOutStream out(&buffer);
    manager.saveToStream(out);
    return buffer.str();
}

// Turns a thrown C string into the same false that replaceDocument() gives for a refusal, so the
// caller has one refusal path. An exception of another type is not caught here and ends the run.
bool load(iLayersManager& manager, const std::string& bytes) {
    try {
        return manager.replaceDocument(bytes);
    } catch (const char*) {
        return false; // not a project file
    }
}

// With transform set the object is an iTransformGroup behind an iNodeGroup pointer, so document()
// has to cast it back before it can set the matrix.
osg::ref_ptr<iNodeGroup> object(const std::string& name, bool transform = false) {
    osg::ref_ptr<iNodeGroup> o = transform ? new iTransformGroup : new iNodeGroup;
    o->set_name(name);
    return o;
}

// The manager is owned here, while a and b are plain pointers kept to compare with what the
// manager returns later. The saved bytes in original serve both as a seed and to put the document
// back after an input was accepted.
struct Document {
    std::unique_ptr<iLayersManager> manager;
    iNodeLayer* a = nullptr;
    iNodeLayer* b = nullptr;
    std::string original;
};

// Layer A: a moved transform with a child that a second object shares; layer B: one object
// and a proxy selector standing for it. A selection in each layer, B current, modified.
Document& document() {
    // Built once, on the first call, and shared by inputs() and all runs of the target, so
    // whatever one run leaves behind is what the next one starts from.
    static Document d = [] {
        Document doc;
        // Comes before the layers because their registration is a static call that names no
        // manager, and the target later expects getInstance() to be this one.
        doc.manager.reset(new iLayersManager);
        doc.a = iLayersManager::registerNodeLayerClass("iNodeLayer", "A");
        doc.b = iLayersManager::registerNodeLayerClass("iNodeLayer", "B");
        osg::ref_ptr<iNodeGroup> moved = object("moved", true);
        osg::ref_ptr<iNodeGroup> child = object("child");
        osg::ref_ptr<iNodeGroup> sharer = object("sharer");
        doc.a->addObject(moved.get(), true);
        doc.a->addChildObject(moved.get(), child.get(), true);
        doc.a->addObject(sharer.get(), true);
        // The child already hangs under "moved", so this gives it a second parent; a reader has to
        // rebuild one shared node, not two copies.
        sharer->addChild(child.get());
        // The rotation and the third give matrix elements that a double holds only approximately,
        // so any rounding on the way shows when capture() compares the raw bytes. The cast cannot
        // give null, as "moved" was made with transform set.
        dynamic_cast<iTransformGroup*>(moved.get())
            ->setMatrix(osg::Matrixd::rotate(0.7, osg::Vec3d(1, 2, 3)) * osg::Matrixd::translate(1.0 / 3, 0, 2));
        osg::ref_ptr<iNodeGroup> q = object("q");
        osg::ref_ptr<iNodeGroup> proxy = object("proxy");
        doc.b->addObject(q.get(), true);
        doc.b->addObject(proxy.get(), true);
        doc.b->addProxySelector(proxy.get(), q.get());
        doc.a->addObjectSelection(child.get());
        doc.b->addObjectSelection(q.get());
        iLayersManager::setCurrentLayer("B");
        doc.manager->storeForUndo("fuzz");
        // Saved last, when the objects, the matrix, the selections and the current layer are in
        // place.
        doc.original = save(*doc.manager);
        return doc;
    }();
    return d;
}

// What must be equal before and after a refused load. Nodes and the layer are held by address, so
// an equal copy put in place of an object counts as a change.
struct State {
    std::string bytes;
    std::vector<osg::Node*> objects;
    std::vector<osg::Node*> selection;
    // Each matrix is kept as its bytes: a NaN then equals itself, and 0.0 differs from -0.0, which
    // a comparison of doubles would get the other way round.
    std::vector<std::string> matrices;
    iNodeLayer* current = nullptr;
    std::string fileName;
    bool modified = false;
    // Compares all the members, so a field added here is covered as soon as capture() fills it.
    bool operator==(const State&) const = default;
};

State capture(Document& d) {
    State s;
    s.bytes = save(*d.manager);
    // The fixed order, A before B, makes the lists of two captures comparable entry by entry.
    for (iNodeLayer* layer : {d.a, d.b}) {
        iNodeList objects, selected;
        layer->getObjectsList(layer->getObjects(), objects);
        layer->getSelectionList(selected);
        for (auto& o : objects) {
            s.objects.push_back(o.get());
            // Plain groups add no matrix, so this list can be shorter than the list of objects.
            if (auto* t = dynamic_cast<iTransformGroup*>(o.get())) {
                const osg::Matrixd m = t->getMatrix();
                // The length is passed, 16 doubles or 128 bytes, because the elements contain zero
                // bytes at which a C string would end.
                s.matrices.emplace_back(reinterpret_cast<const char*>(m.ptr()), sizeof(double) * 16);
            }
        }
        for (auto& o : selected)
            s.selection.push_back(o.get());
    }
    s.current = iLayersManager::getCurrentLayer();
    s.fileName = d.manager->getCurrentFileName();
    s.modified = d.manager->dbChanged();
    return s;
}

} // namespace

KORRIN_REGISTER(fForgedRecord1)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Document& d = document();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Taken for each input, since whether it will be refused is known only after the load.
    const State before = capture(d);
    // An accepted file may change the contents, but the manager and both layers must remain the
    // same objects, because the pointers in d are used again for the next input.
    if (load(*d.manager, bytes)) {
        veskfuzz::check(iLayersManager::getInstance() == d.manager.get(), "the manager was replaced");
        veskfuzz::check(iLayersManager::getLayer("A") == d.a && iLayersManager::getLayer("B") == d.b,
                        "a layer was replaced");
        save(*d.manager); // a document read can be written
        // Puts the starting document back. Object addresses may differ from those of the previous
        // input, which does no harm because each call captures its own state before loading.
        veskfuzz::check(load(*d.manager, d.original), "the original document reads back");
        // Repeats the step that document() takes before saving, so that the next input also meets
        // a modified document.
        d.manager->storeForUndo("fuzz");
        return 0;
    }
    veskfuzz::check(iLayersManager::getInstance() == d.manager.get(), "the manager was replaced");
    veskfuzz::check(!d.manager->getLastError().empty(), "a refused load without an error text");
    veskfuzz::check(capture(d) == before, "a refused load changed the open document");
    return 0;
}

namespace veskfuzz {

std::vector<Input> inputs() {
    Document& d = document();
    std::vector<Input> list;
    list.push_back({"seed-document", d.original});
    // Cuts near the start, in the middle and just before the last byte: 1000 bytes would give cuts
    // of 3, 500 and 999. The cast gives the three values one type, as the list requires.
    for (std::size_t cut : {std::size_t(3), d.original.size() / 2, d.original.size() - 1})
        list.push_back({"seed-cut-" + std::to_string(cut), d.original.substr(0, cut)});

    // Reproducers, built on a scratch document then written with the project's writer.
    auto scratch = [&](auto&& fill) {
        // The contents of both layers are kept, both are emptied, fill() adds to A alone, and the
        // result is saved before the contents return. Saving after the restore would write the
        // shared document instead of the scratch one.
        std::string bytes;
        {
            iNodeLayer* a = d.a;
            iNodeLayer::iKeptContents keptA, keptB;
            d.a->keepContents(keptA);
            d.b->keepContents(keptB);
            d.a->removeAllObjects();
            d.b->removeAllObjects();
            fill(a);
            bytes = save(*d.manager);
            d.a->restoreContents(keptA);
            d.b->restoreContents(keptB);
        }
        return bytes;
    };
    // The search goes on behind the inserted text, so a replacement that contains the pattern
    // cannot loop. Both uses below replace text of equal length, which leaves the position of
    // everything else unchanged; without a match the bytes come back as they were.
    auto replaceAll = [](std::string bytes, const std::string& from, const std::string& to) {
        for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
            bytes.replace(at, from.size(), to);
        return bytes;
    };
    // An object record naming the layers manager.
    list.push_back({"repro-manager-class", replaceAll(scratch([](iNodeLayer* a) {
                                                          osg::ref_ptr<iNodeGroup> f = new fForgedRecord1;
                                                          a->addObject(f.get(), true);
                                                      }),
                                                      "fForgedRecord1", "iLayersManager")});
    // 24 objects, each naming the one before it twice as parent.
    list.push_back({"repro-parent-chain", scratch([](iNodeLayer* a) {
                        osg::ref_ptr<iNodeGroup> previous = object("o0");
                        a->addObject(previous.get(), true);
                        // Each of the 23 steps links the new object twice to the previous one, so
                        // a walk that follows every link separately reaches o23 by 2^23 =
                        // 8,388,608 paths.
                        for (int i = 1; i < 24; ++i) {
                            osg::ref_ptr<iNodeGroup> next = object("o" + std::to_string(i));
                            a->addChildObject(previous.get(), next.get(), true);
                            previous->addChild(next.get());
                            previous = next;
                        }
                    })});
    // An object claiming another layer with its "saved" flag cleared.
    {
        osg::ref_ptr<iNodeGroup> probe = object("probe");
        // The flag word becomes part of the search pattern: these four bytes, a 1 and the name
        // "A". The replacement clears the bit numbered iNodeFlag::Saved and names "Z", a layer
        // that document() does not register.
        const std::uint32_t flags = std::uint32_t(iNodeGroup::getNodeFlags(probe.get()).to_ulong());
        std::string bytes = scratch([&](iNodeLayer* a) { a->addObject(probe.get(), true); });
        list.push_back({"repro-foreign-unsaved",
                        replaceAll(bytes, le32(flags) + le32(1) + "A",
                                   le32(flags & ~(1u << iNodeFlag::Saved)) + le32(1) + "Z")});
    }
    return list;
}

} // namespace veskfuzz
