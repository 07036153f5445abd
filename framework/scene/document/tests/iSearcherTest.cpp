// The object search: words in any order, any case; layers, then objects, then tools.

#include "framework/scene/document/iSearcher.h"

#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/document/iNodeLayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Gives the fixture a layer class whose alias it can set without touching the plain iNodeLayer, so
// a hit on "pali" can be told from one on "misc".
class tSearchLayer : public iNodeLayer {
    KORRIN_CLASS(tSearchLayer, iNodeLayer, 1)

public:
    tSearchLayer() = default;
    tSearchLayer(const tSearchLayer& source, const osg::CopyOp& copyop = osg::CopyOp()) : iNodeLayer(source, copyop) {}

protected:
    ~tSearchLayer() override = default;
};

// Tool classes: registered below the tool base "iInteractor" by name.
#define T_TOOL(Name)                                                                                         \
    class Name : public Kestrum {                                                                            \
        KESTRUM_DECLARE(Name, iInteractor, 1)                                                                \
    };
// The first two tools get an alias containing "palo", in different case. tTraveTool gets its own
// class name as alias and tNoAliasTool gets none, so both stand for tools the search must leave
// out.
T_TOOL(tPaloTool)
T_TOOL(tAPaloTool)
T_TOOL(tTraveTool)
T_TOOL(tNoAliasTool)

} // namespace

// SetUp asks for the layer by its class name as text, so the class has to be registered under that
// name.
KORRIN_REGISTER(tSearchLayer)
KESTRUM_REGISTER(tPaloTool)
KESTRUM_REGISTER(tAPaloTool)
KESTRUM_REGISTER(tTraveTool)
KESTRUM_REGISTER(tNoAliasTool)

namespace {

// "L:<layer class>", "O:<object name>" or "T:<tool class>" per hit, in order.
std::vector<std::string> describe(const std::list<iSearcherItem>& hits, bool testToolsOnly = true) {
    // With testToolsOnly set, tools whose class name does not start with "t" are left out, so
    // tools the library registers itself cannot upset the expected lists. Layer and object hits
    // are not filtered.
    std::vector<std::string> out;
    for (const iSearcherItem& hit : hits) {
        // The object is tested before the layer because an object hit carries its layer as well;
        // the other way round, objects would be listed as layers.
        if (hit.getObject())
            out.push_back("O:" + hit.getObject()->getName());
        else if (hit.getLayer())
            out.push_back("L:" + hit.getInteractorClassName());
        else if (!testToolsOnly || hit.getInteractorClassName().rfind("t", 0) == 0)
            out.push_back("T:" + hit.getInteractorClassName());
    }
    return out;
}

class Search : public testing::Test {
protected:
    // Classes and aliases belong to the process, not to a manager, so they are set up once for the
    // suite.
    static void SetUpTestSuite() {
        // The tool base, unless the library registers it itself.
        if (!Kestrum::findClass("iInteractor"))
            toolBase = std::make_unique<KestrumMapItem>("iInteractor", "Kestrum", 1, nullptr,
                                                        KestrumMapItem::ReadFunction(),
                                                        KestrumMapItem::WriteFunction());
        // "Strato dei pali" contains "pali" but not "palo": a search for "palo" must therefore not
        // list this layer.
        Kestrum::setClassAlias("tSearchLayer", "Strato dei pali");
        Kestrum::setClassAlias("tPaloTool", "Crea palo");
        Kestrum::setClassAlias("tAPaloTool", "Sposta PALO");
        // An alias equal to the class name counts as no alias, so this tool is expected in no
        // result.
        Kestrum::setClassAlias("tTraveTool", "tTraveTool");
    }
    // If the library had registered "iInteractor" already, toolBase is still null and the reset
    // does nothing.
    static void TearDownTestSuite() { toolBase.reset(); }

    void SetUp() override {
        pali = iLayersManager::registerNodeLayerClass("tSearchLayer", "pali");
        misc = iLayersManager::registerNodeLayerClass("iNodeLayer", "misc");
        ASSERT_NE(pali, nullptr);
        ASSERT_NE(misc, nullptr);
        // The tests depend on the exact names, the empty one included, so the layer must not name
        // objects itself.
        pali->setAutoNaming(false);
        // The last two names are there to be skipped: neither an unnamed object nor the renderer
        // container may become a hit.
        for (const char* name : {"Palo 1", "Trave", "", iBaseModel::RendererContainerName}) {
            osg::ref_ptr<iNodeGroup> object = new iNodeGroup;
            object->set_name(name);
            pali->addObject(object.get(), true);
        }
        // Hung below "Palo 1" first and then made known to the layer. In walk order it comes right
        // after its parent and before "Trave", although it is added last.
        osg::ref_ptr<iNodeGroup> second = new iNodeGroup;
        second->set_name("palo 2");
        pali->findObjectByName("Palo 1")->addChild(second.get());
        pali->addChildObject(nullptr, second.get(), true);
        osg::ref_ptr<iNodeGroup> other = new iNodeGroup;
        other->set_name("Palo 3 misc");
        misc->addObject(other.get(), true);
    }

    // Checks that the return value and the list agree: true goes with at least one hit, false with
    // an empty list.
    std::list<iSearcherItem> search(const std::string& text, bool expectHits = true) {
        std::list<iSearcherItem> hits;
        EXPECT_EQ(iSearcher().search(manager.get(), text, hits), expectHits) << text;
        EXPECT_EQ(!hits.empty(), expectHits) << text;
        return hits;
    }

    static inline std::unique_ptr<KestrumMapItem> toolBase;
    std::unique_ptr<iLayersManager> manager = std::make_unique<iLayersManager>();
    iNodeLayer* pali = nullptr;
    iNodeLayer* misc = nullptr;
};

TEST_F(Search, WordsInAnyOrderAndCase) {
    // Layers in name order ("misc" before "pali"), objects in walk order, tools by class name.
    EXPECT_EQ(describe(search("palo")),
              (std::vector<std::string>{"O:Palo 3 misc", "O:Palo 1", "O:palo 2", "T:tAPaloTool", "T:tPaloTool"}));
    // Each word must be contained: "palo 2" and "Palo 3 misc" have "palo" but no "1".
    EXPECT_EQ(describe(search("1 palo")), (std::vector<std::string>{"O:Palo 1"}));
    EXPECT_EQ(describe(search("palo 2")), (std::vector<std::string>{"O:palo 2"}));
    EXPECT_EQ(describe(search("PALI")), (std::vector<std::string>{"L:tSearchLayer"}));
    // tTraveTool contains "trave" too, yet is missing here because its alias is just its class
    // name.
    EXPECT_EQ(describe(search("trave")), (std::vector<std::string>{"O:Trave"}));
    search("palo 9", false);
}

TEST_F(Search, HitsTellWhatToOpen) {
    // The alias is "Strato dei pali": the words need not be adjacent, so skipping "dei" still
    // matches.
    const std::list<iSearcherItem> hits = search("strato pali");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits.front().getLayer(), pali);
    EXPECT_EQ(hits.front().getObject(), nullptr);

    const std::list<iSearcherItem> objects = search("palo 1");
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects.front().getLayer(), pali);
    EXPECT_EQ(objects.front().getObject(), pali->findObjectByName("Palo 1"));
    EXPECT_EQ(objects.front().getInteractorClassName(), "");

    // The list may also hold library tools that describe() drops. Tools come in class name order,
    // so the test's own is taken from the back.
    const std::list<iSearcherItem> tools = search("crea");
    ASSERT_EQ(describe(tools), (std::vector<std::string>{"T:tPaloTool"}));
    EXPECT_EQ(tools.back().getLayer(), nullptr);
    EXPECT_EQ(tools.back().getObject(), nullptr);
}

TEST_F(Search, OneSpaceMatchesEveryNamedThing) {
    // Two empty words: every layer with an alias (the default alias is the class name), every
    // named object but the renderer container, every tool whose alias is not its class name.
    const std::vector<std::string> hits = describe(search(" "));
    // Layers come first as a group, so "L:tSearchLayer" precedes the object of "misc", though
    // "misc" is the earlier layer.
    EXPECT_EQ(hits, (std::vector<std::string>{"L:iNodeLayer", "L:tSearchLayer", "O:Palo 3 misc", "O:Palo 1",
                                              "O:palo 2", "O:Trave", "T:tAPaloTool", "T:tPaloTool"}));
}

TEST_F(Search, NoManagerOrNoTextKeepsTheList) {
    // A marker entry, so that a refused search, which leaves the list alone, can be told from one
    // that ran and found nothing.
    std::list<iSearcherItem> hits{iSearcherItem(nullptr, nullptr, "kept")};
    EXPECT_FALSE(iSearcher().search(manager.get(), "", hits));
    EXPECT_FALSE(iSearcher().search(nullptr, "palo", hits));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits.front().getInteractorClassName(), "kept");
    // A search without hits empties it.
    EXPECT_FALSE(iSearcher().search(manager.get(), "nessuno", hits));
    EXPECT_TRUE(hits.empty());
}

TEST(SearchMatch, Words) {
    // "lo 1" shows that a word may match inside another. "CITTÀ" needs case folding beyond ASCII,
    // since "À" must equal "à".
    const struct {
        const char* candidate;
        const char* text;
        bool matches;
    } cases[] = {
        {"Palo 1", "palo", true},   {"Palo 1", "1 palo", true}, {"Palo 1", "palo 2", false},
        {"Palo 1", "palo  1", true}, // two spaces: an empty word, contained anywhere
        {"Palo 1", "lo 1", true},   {"Palo 1", "pali", false},  {"Città", "CITTÀ", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(iSearcher::matches(c.candidate, c.text), c.matches) << c.candidate << " / " << c.text;
}

} // namespace
