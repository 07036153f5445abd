// Forged project files, settings files and pictures: each one once broke a reader.

#include "DocumentTestHelpers.h"
#include "SignalSpy.h"

#include <gtest/gtest.h>

#include "framework/scene/document/iImageGroup.h"
#include "framework/scene/document/iSettingsManager.h"
#include "framework/scene/document/iTransformGroup.h"

#include <osg/Image>

#include <QTemporaryDir>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

// An object class whose name is as long as "iLayersManager", so that a saved record can be
// renamed in place.
class tForgedObject1 : public iNodeGroup {
    KORRIN_CLASS(tForgedObject1, iNodeGroup, 1)

public:
    tForgedObject1() = default;
    tForgedObject1(const tForgedObject1& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : iNodeGroup(source, copyop) {}

protected:
    ~tForgedObject1() override = default;
};

// Replaces every occurrence of `from` by `to` (of the same length).
std::string replaceAll(std::string bytes, const std::string& from, const std::string& to) {
    EXPECT_EQ(from.size(), to.size());
    std::size_t count = 0;
    for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size())) {
        bytes.replace(at, from.size(), to);
        ++count;
    }
    EXPECT_GT(count, 0u) << from;
    return bytes;
}

std::string le32(std::uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
    return s;
}

bool loadBytes(iLayersManager& manager, const std::string& bytes) {
    try {
        return manager.replaceDocument(bytes);
    } catch (const char*) {
        return false;
    }
}

class Readers : public testing::Test {
protected:
    Readers() : manager(new iLayersManager) {
        a = iLayersManager::registerNodeLayerClass("iNodeLayer", "A");
        b = iLayersManager::registerNodeLayerClass("iNodeLayer", "B");
    }

    std::unique_ptr<iLayersManager> manager;
    iNodeLayer* a;
    iNodeLayer* b;
};

} // namespace

KORRIN_REGISTER(tForgedObject1)

// A record, a layer class or a settings record that names the layers manager (or any class that
// is not of the kind expected there) never makes one: a second manager would take over the
// shared state and free the open document's layers when deleted.
TEST_F(Readers, AClassOfAnotherKindIsNeverConstructed) {
    osg::ref_ptr<iNodeGroup> plain = makeObject("plain");
    a->addObject(plain.get(), true);
    a->addObject(makeObject<tForgedObject1>("forged").get(), true);
    const std::string forged = replaceAll(documentBytes(*manager), "tForgedObject1", "iLayersManager");

    EXPECT_TRUE(loadBytes(*manager, forged)) << manager->getLastError();
    EXPECT_EQ(iLayersManager::getInstance(), manager.get());
    EXPECT_EQ(iLayersManager::getLayer("A"), a);
    EXPECT_EQ(iLayersManager::getLayer("B"), b);
    ASSERT_NE(a->findObjectByName("plain"), nullptr);
    // The unknown record is kept as it came and written back unchanged.
    EXPECT_EQ(documentBytes(*manager), forged);

    EXPECT_EQ(iLayersManager::registerNodeLayerClass("iLayersManager", "C"), nullptr);
    EXPECT_EQ(iLayersManager::registerNodeLayerClass("iNodeGroup", "C"), nullptr);
    EXPECT_EQ(iLayersManager::getInstance(), manager.get());
    EXPECT_EQ(iLayersManager::getLayer("A"), a);
    EXPECT_EQ(Kestrum::newClassOf("iLayersManager", "iNodeLayer"), nullptr);
    EXPECT_EQ(Kestrum::newClassOf("", "iNodeLayer"), nullptr);
    osg::ref_ptr<iGhostLayer> layer = dynamic_cast<iGhostLayer*>(Kestrum::newClassOf("iGhostLayer", "iNodeLayer"));
    EXPECT_NE(layer, nullptr);

    // The settings file reads its records through a layer: the same check holds there.
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/settings.ift").toStdString();
    ASSERT_TRUE(iSettingsManagerBase::write(path.c_str()));
    iNodeLayer* settings = iSettingsManagerBase::getSettingsLayer();
    ASSERT_NE(settings, nullptr);
    {
        std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
        iOutStream out(&buffer);
        out.writeString(iSettingsManagerBase::FileId);
        osg::ref_ptr<iNodeLayer> records = new iNodeLayer;
        records->addObject(makeObject<tForgedObject1>("s").get(), true);
        records->write(out);
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        const std::string bytes = replaceAll(buffer.str(), "tForgedObject1", "iLayersManager");
        file.write(bytes.data(), std::streamsize(bytes.size()));
    }
    EXPECT_TRUE(iSettingsManagerBase::read(path.c_str())) << iSettingsManagerBase::getLastError();
    EXPECT_EQ(iLayersManager::getInstance(), manager.get());
    EXPECT_EQ(iLayersManager::getLayer("A"), a);
    EXPECT_NE(a->findObjectByName("plain"), nullptr);
}

// 24 objects, each naming the one before it twice as parent: attached once each, read at once.
TEST_F(Readers, RepeatedParentsAreAttachedOnce) {
    std::vector<osg::ref_ptr<iNodeGroup>> chain;
    for (int i = 0; i < 24; ++i) {
        chain.push_back(makeObject("o" + std::to_string(i)));
        if (i == 0) {
            a->addObject(chain.back().get(), true);
        } else {
            // Twice the same parent: the writer lists one id per parent entry.
            a->addChildObject(chain[std::size_t(i) - 1].get(), chain.back().get(), true);
            chain[std::size_t(i) - 1]->addChild(chain.back().get());
        }
    }
    const std::string forged = documentBytes(*manager);
    EXPECT_LT(forged.size(), 8000u);
    chain.clear();

    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(loadBytes(*manager, forged)) << manager->getLastError();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 0.5);
    EXPECT_EQ(a->getObjectsCount(), 24);
    iNodeList objects;
    a->getObjectsList(a->getObjects(), objects);
    EXPECT_EQ(objects.size(), 24u);
    for (std::size_t i = 1; i < objects.size(); ++i)
        EXPECT_EQ(objects[i]->getNumParents(), 1u) << i;
}

// An object record that claims another layer, or has its "saved" flag cleared, still belongs to
// the layer reading it and stays in every later save, through a refused load too.
TEST_F(Readers, ObjectsReadBelongToTheReadingLayerAndStaySaved) {
    osg::ref_ptr<iNodeGroup> object = makeObject("kept");
    a->addObject(object.get(), true);
    const std::uint32_t flags = std::uint32_t(iNodeGroup::getNodeFlags(object.get()).to_ulong());
    ASSERT_TRUE(flags & (1u << iNodeFlag::Saved));
    const std::string good = documentBytes(*manager);
    const std::string stored = le32(flags) + le32(1) + "A";
    ASSERT_NE(good.find(stored), std::string::npos);
    const std::string forged = replaceAll(good, stored, le32(flags & ~(1u << iNodeFlag::Saved)) + le32(1) + "Z");

    ASSERT_TRUE(loadBytes(*manager, forged)) << manager->getLastError();
    iNodeGroup* read = a->findObjectByName("kept");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getLayerId(), "A");
    EXPECT_TRUE(read->isFlagSet(iNodeFlag::Saved));
    EXPECT_EQ(documentBytes(*manager), good);

    // A refused load afterwards: the object is still there, and still saved.
    EXPECT_FALSE(loadBytes(*manager, good.substr(0, good.size() - 3)));
    EXPECT_EQ(a->findObjectByName("kept"), read);
    EXPECT_EQ(documentBytes(*manager), good);
}

// A refused load keeps the very objects of the open document: the same pointers, selection,
// matrices to the bit, current layer, file name and modified flag, and the same bytes saved.
TEST_F(Readers, ARefusedLoadKeepsTheOpenObjects) {
    osg::ref_ptr<iTransformGroup> moved = makeObject<iTransformGroup>("moved");
    osg::ref_ptr<iNodeGroup> child = makeObject("child");
    osg::ref_ptr<iNodeGroup> other = makeObject("other");
    a->addObject(moved.get(), true);
    a->addChildObject(moved.get(), child.get(), true);
    b->addObject(other.get(), true);
    // A matrix set in code that no save and read reproduces to the last bit.
    const osg::Matrixd matrix = osg::Matrixd::rotate(0.1234567, osg::Vec3d(0.3, 0.1, 0.9)) *
                                osg::Matrixd::translate(1.0 / 3.0, 2.0 / 7.0, 1e-9);
    moved->setMatrix(matrix);
    const osg::Matrixd setMatrix = moved->getMatrix();
    a->addObjectSelection(child.get());
    iLayersManager::setCurrentLayer("B");
    manager->storeForUndo("change");
    ASSERT_TRUE(manager->dbChanged());
    const std::string before = documentBytes(*manager);

    // A file that reads layer A (with one more object), then fails in layer B.
    osg::ref_ptr<iNodeGroup> intruder = makeObject("intruder");
    a->addObject(intruder.get(), true);
    const std::string withIntruder = documentBytes(*manager);
    a->removeObject(intruder.get(), true);
    ASSERT_EQ(documentBytes(*manager), before);
    const std::string damaged = withIntruder.substr(0, withIntruder.size() - 10);

    EXPECT_FALSE(loadBytes(*manager, damaged));
    EXPECT_NE(manager->getLastError().find("\"B\""), std::string::npos) << manager->getLastError();
    EXPECT_EQ(a->findObjectByName("moved"), moved.get());
    EXPECT_EQ(a->findObjectByName("child"), child.get());
    EXPECT_EQ(b->findObjectByName("other"), other.get());
    EXPECT_EQ(a->findObjectByName("intruder"), nullptr);
    EXPECT_EQ(child->getParent(0), moved.get());
    EXPECT_EQ(a->getObjectsCount(), 2);
    const osg::Matrixd after = moved->getMatrix();
    EXPECT_EQ(std::memcmp(after.ptr(), setMatrix.ptr(), sizeof(double) * 16), 0);
    iNodeList selected;
    a->getSelectionList(selected);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].get(), child.get());
    EXPECT_EQ(iLayersManager::getCurrentLayer(), b);
    EXPECT_TRUE(manager->dbChanged());
    EXPECT_EQ(documentBytes(*manager), before);
    EXPECT_EQ(a->findObjectByUniqueId(child->getUniqueId()), child.get());
}

// Whoever follows a layer's selection heard it cleared when the layers were emptied for the
// refused file: the kept selection is announced again, object by object in its order, and then
// as changed once, so that what is drawn from it (a centre grid of the selected calculations, a
// panel) is drawn again.
TEST_F(Readers, ARefusedLoadAnnouncesTheKeptSelectionAgain) {
    osg::ref_ptr<iNodeGroup> first = makeObject("first");
    osg::ref_ptr<iNodeGroup> second = makeObject("second");
    osg::ref_ptr<iNodeGroup> unselected = makeObject("unselected");
    a->addObject(unselected.get(), true);
    a->addObject(first.get(), true);
    a->addObject(second.get(), true);
    a->addObjectSelection(second.get());
    a->addObjectSelection(first.get());
    const std::string bytes = documentBytes(*manager);

    SignalSpy spy;
    spy.watch(*a);
    EXPECT_FALSE(loadBytes(*manager, bytes.substr(0, bytes.size() - 10)));
    std::vector<std::string> afterLast;
    const auto lastEmptied = std::find(spy.events.rbegin(), spy.events.rend(), "sigAllObjectsRemoved()");
    ASSERT_NE(lastEmptied, spy.events.rend());
    for (auto it = lastEmptied.base(); it != spy.events.end(); ++it)
        if (it->rfind("sigObjectSelection", 0) == 0 || it->rfind("sigObjectsSelection", 0) == 0)
            afterLast.push_back(*it);
    EXPECT_EQ(afterLast,
              (std::vector<std::string>{"sigObjectSelectionAdded(second)", "sigObjectSelectionAdded(first)",
                                        "sigObjectsSelectionChanged()"}));
    iNodeList selected;
    a->getSelectionList(selected);
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[0].get(), second.get());
    EXPECT_EQ(selected[1].get(), first.get());
    EXPECT_EQ(documentBytes(*manager), bytes);
}

// Error texts of a refused load name the layer and say what is wrong.
TEST_F(Readers, RefusalsNameTheLayer) {
    a->addObject(makeObject("x").get(), true);
    const std::string good = documentBytes(*manager);
    // The size of the layer "A": it follows the layer count and the name.
    const std::string at = le32(1) + "A";
    const std::size_t sizeAt = good.find(at) + at.size();
    ASSERT_NE(sizeAt, std::string::npos);
    std::string huge = good;
    huge.replace(sizeAt, 4, le32(0x7fffff00u));
    EXPECT_FALSE(loadBytes(*manager, huge));
    EXPECT_NE(manager->getLastError().find("the layer \"A\""), std::string::npos) << manager->getLastError();

    EXPECT_FALSE(loadBytes(*manager, good.substr(0, good.size() - 1)));
    EXPECT_EQ(manager->getLastError().find("iostream"), std::string::npos) << manager->getLastError();
    EXPECT_EQ(documentBytes(*manager), good);
}

// Names taken from damaged bytes are quoted in printable form.
TEST_F(Readers, RefusalsShowDamagedNamesInPrintableForm) {
    a->addObject(makeObject<tForgedObject1>("x").get(), true);
    const std::string good = documentBytes(*manager);

    // The layer "A" renamed "\x01", claiming more bytes than the file holds.
    const std::string layer = le32(1) + "A";
    const std::size_t layerAt = good.find(layer);
    ASSERT_NE(layerAt, std::string::npos);
    std::string renamed = good;
    renamed.replace(layerAt, layer.size() + 4, le32(1) + "\x01" + le32(0x7fffff00u));
    EXPECT_FALSE(loadBytes(*manager, renamed));
    EXPECT_NE(manager->getLastError().find("the layer \"\\x01\" claims"), std::string::npos)
        << manager->getLastError();

    // The object's class name made empty, followed by a negative record size.
    const std::string record = le32(14) + "tForgedObject1";
    const std::size_t recordAt = good.find(record);
    ASSERT_NE(recordAt, std::string::npos);
    std::string unnamed = good;
    unnamed.replace(recordAt, record.size(), le32(0) + le32(0xffffffffu) + std::string(10, 'z'));
    EXPECT_FALSE(loadBytes(*manager, unnamed));
    EXPECT_NE(
        manager->getLastError().find("the layer \"A\" is damaged: bad size of a record of class (no name)"),
        std::string::npos)
        << manager->getLastError();
}

// A picture header claiming 32000 x 32000 pixels is refused before anything is decoded.
TEST(Pictures, AClaimedSizeAboveTheLimitIsRefusedFast) {
    std::string ppm = "P6\n32000 32000\n255\n";
    ppm.resize(120, '\x7f');
    ASSERT_EQ(ppm.size(), 120u);
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    EXPECT_EQ(korrin::readImageData(ppm, "forged.ppm", error), nullptr);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.5);
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    EXPECT_NE(error.find("32000 x 32000"), std::string::npos) << error;

    // Under the limit the same reader decodes; a lower limit refuses it.
    std::string small = "P6\n2 1\n255\n";
    small += std::string("\xff\x00\x00\x00\x00\xff", 6);
    osg::ref_ptr<osg::Image> image = korrin::readImageData(small, "small.ppm", error);
    ASSERT_NE(image, nullptr) << error;
    EXPECT_EQ(image->s(), 2);
    EXPECT_EQ(image->t(), 1);
    const std::int64_t limit = korrin::imagePixelLimit();
    EXPECT_EQ(limit, 100'000'000);
    korrin::setImagePixelLimit(1);
    EXPECT_EQ(korrin::readImageData(small, "small.ppm", error), nullptr);
    korrin::setImagePixelLimit(limit);
}
