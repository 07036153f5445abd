// The dimension creation tools without a viewer (the working plane is the XY plane): steps and
// messages, the refused short dimension, the preview and its link to the tool's defaults, the
// undo step before the object joins the layer, and the point dimension's coordinate text.
#include "framework/scene/interaction/iCreateQuoteIA.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/tests/QuoteTestRenderers.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace quote_test {
// Registered inside the namespace, where the macros can be given the plain class names.
KORRIN_REGISTER(tLinearQuoteRenderer)
KORRIN_REGISTER(tLeaderRenderer)
} // namespace quote_test

using namespace quote_test;

namespace {

// The first two points stay zero and the last two are the same point, so a tool reading either of
// those gets the same place.
iIAPoint at(float x, float y, float z = 0) {
    const osg::Vec3f p(x, y, z);
    return iIAPoint(osg::Vec3f(), osg::Vec3f(), p, p);
}

// Records messages, the undo marks and the objects added, in order.
struct Spy : sigslot::has_slots<> {
    std::vector<std::pair<std::string, int>> messages;
    std::vector<std::string> order;
    void message(QString text, iInteractor::MessageType type) {
        messages.push_back({text.toStdString(), type});
    }
    // Only the change to modified is noted. The signal with false would otherwise put entries
    // between the ones whose order is checked.
    void modified(bool on) {
        if (on)
            order.push_back("storeForUndo");
    }
    // Writes to the same list as modified(), so one list shows whether the undo mark came before
    // the object.
    void added(osg::Node* node) { order.push_back(std::string("addObject ") + node->className()); }
};

class CreateQuoteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Done before any tool exists, because a preview can be rebuilt as soon as a tool has
        // started.
        ASSERT_TRUE(registerRenderers());
        layer = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        ASSERT_NE(layer, nullptr);
        layersManager->modifiedChanged.connect(&spy, &Spy::modified);
        layer->sigObjectAdded.connect(&spy, &Spy::added);
    }
    // Call this before start(), so that messages sent while starting are recorded as well.
    template <class Tool> void bind(Tool& tool) {
        tool.setGeometricsLayer(layer);
        tool.sigMessageChanged.connect(&spy, &Spy::message);
    }
    std::vector<osg::ref_ptr<osg::Node>> objectsOf(const char* className) {
        std::vector<osg::ref_ptr<osg::Node>> out;
        std::set<std::string> classes{className};
        layer->getObjectsList(layer->getRoot(), out, &classes);
        return out;
    }

    std::unique_ptr<iLayersManager> layersManager{new iLayersManager};
    iGeometricsLayer* layer = nullptr;
    // Declared after the layers manager and so destroyed before it. The spy can then disconnect
    // from signals that still exist.
    Spy spy;
};

} // namespace

TEST_F(CreateQuoteTest, LinearDimensionTool) {
    iCreateLinearQuoteIA tool;
    bind(tool);
    EXPECT_EQ(tool.getNumSteps(), 3);
    EXPECT_TRUE(tool.getAllowConstructionLines());
    // One more entry than there are steps: the last holds the message shown when the dimension is
    // done.
    ASSERT_EQ(tool.getSteps().size(), 4u);
    const char* prompts[] = {"Inserire il primo punto", "Inserire il secondo punto",
                             "Posizione linea di quota", "Quota inserita"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tool.getSteps()[i].message.toStdString(), prompts[i]);
        EXPECT_EQ(tool.getSteps()[i].type, iInteractor::IaPoint3D);
    }

    tool.start();
    iLinearQuote* preview = tool.getPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_DOUBLE_EQ(preview->get_charsize(), 0.3);
    EXPECT_DOUBLE_EQ(preview->get_extlineoffset(), 0.005);
    EXPECT_EQ(tool.getILayer()->getNumChildren(), 0u); // not shown before the first point
    EXPECT_TRUE(tool.release(at(1, 1)));
    EXPECT_EQ(tool.getCurrentStep(), 1);
    EXPECT_TRUE(tool.getILayer()->containsNode(preview));

    // Too short a dimension is refused; exactly the minimum is taken.
    spy.messages.clear();
    // The second point is 0.0005 from the first, below the minimum of 0.001. The tool still
    // answers true, so the return value says that the click was handled and not that the step
    // advanced.
    EXPECT_TRUE(tool.release(at(1.0005f, 1)));
    EXPECT_EQ(tool.getCurrentStep(), 1);
    ASSERT_FALSE(spy.messages.empty());
    EXPECT_EQ(spy.messages.back(),
              std::make_pair(
                  std::string("Impossibile creare la quota, lunghezza inferiore al minimo consentito"), 1));

    // Going back from step 1 hides the preview; the first point again shows it.
    tool.goBack();
    EXPECT_EQ(tool.getCurrentStep(), 0);
    EXPECT_FALSE(tool.getILayer()->containsNode(preview));
    // Starting again from the origin makes the next length the value 0.001 itself. Measured from x
    // = 1, rounding of 1.001 could put it on the wrong side of the limit.
    tool.release(at(0, 0));
    EXPECT_TRUE(tool.getILayer()->containsNode(preview));
    tool.release(at(0.001f, 0));
    EXPECT_EQ(tool.getCurrentStep(), 2);
    tool.goBack();
    EXPECT_EQ(tool.getCurrentStep(), 1);

    // The end point follows the cursor, then the third point's local y becomes the offset.
    tool.move(at(3, 4));
    EXPECT_EQ(preview->getEndPoint(), osg::Vec3f(3, 4, 0));
    EXPECT_EQ(preview->getNormal(), osg::Vec3f(0, 0, 1));
    tool.release(at(3, 4));
    EXPECT_EQ(tool.getCurrentStep(), 2);
    // Along the frame's y (-0.8, 0.6): the point (0, 0) + 2 y.
    tool.move(at(-1.6f, 1.2f));
    // The dimension runs along (0.6, 0.8), so the frame's y is (-0.8, 0.6). The cursor's share
    // along it is 1.6 * 0.8 + 1.2 * 0.6 = 1.28 + 0.72 = 2.
    EXPECT_NEAR(preview->get_offset(), 2.0, 1e-5);
    tool.goBack();
    // Going back undoes the effect of the third point and not just the step number.
    EXPECT_EQ(preview->get_offset(), 0.0);
    EXPECT_EQ(tool.getCurrentStep(), 1);
    // Measured from the first point again: back on it is too short, the same second point is not.
    tool.release(at(0, 0));
    EXPECT_EQ(tool.getCurrentStep(), 1);
    tool.move(at(3, 4));
    tool.release(at(3, 4));
    EXPECT_EQ(tool.getCurrentStep(), 2);

    // A change of the tool's default shows on the preview at once.
    rebuilds() = RebuildLog();
    // The log was emptied just before, so the rebuilds counted below come from this setter. At
    // least one is asked for, as their exact number is not fixed.
    tool.set_charsize(0.8);
    EXPECT_DOUBLE_EQ(preview->get_charsize(), 0.8);
    EXPECT_GE(rebuilds().count, 1);
    EXPECT_DOUBLE_EQ(rebuilds().charsize, 0.8);
    // The offset was reset by going back, so the cursor has to set it to 2 again before the final
    // click.
    tool.move(at(-1.6f, 1.2f));
    spy.order.clear();
    // The tool lets go of its preview at the end, so the test needs its own reference to examine
    // the placed object.
    osg::ref_ptr<iLinearQuote> placed = preview;
    tool.release(at(-1.6f, 1.2f));
    EXPECT_EQ(tool.getState(), iInteractor::StateEnded);
    EXPECT_EQ(spy.messages.back().first, "Quota inserita");
    ASSERT_GE(spy.order.size(), 2u);
    // The undo mark has to come first, so that the stored state does not yet contain the new
    // dimension. Further entries may follow, which is why only a minimum size is required.
    EXPECT_EQ(spy.order[0], "storeForUndo");
    EXPECT_EQ(spy.order[1], "addObject iLinearQuote");
    EXPECT_EQ(tool.getPreview(), nullptr);
    // A single parent shows that the object has left the tool's interactive layer and was moved,
    // not copied, into the document.
    ASSERT_EQ(placed->getNumParents(), 1u);
    EXPECT_EQ(placed->getParent(0), layer->getCurrentRootObject());
    EXPECT_NEAR(placed->get_offset(), 2.0, 1e-5);
    EXPECT_NEAR((placed->getWorldMatrix().getTrans() - osg::Vec3d(0, 0, 0)).length(), 0.0, 1e-6);

    // After the end the link is gone.
    tool.set_charsize(0.2);
    // It keeps the 0.8 it had when placed, although the tool's default is now 0.2.
    EXPECT_DOUBLE_EQ(placed->get_charsize(), 0.8);
    layer->removeObject(placed.get(), true);
}

TEST_F(CreateQuoteTest, LeaderTool) {
    iCreateLeaderIA tool;
    bind(tool);
    EXPECT_EQ(tool.getNumSteps(), 1);
    ASSERT_EQ(tool.getSteps().size(), 2u);
    EXPECT_EQ(tool.getSteps()[0].message.toStdString(), "Cliccare per definire il punto");
    EXPECT_EQ(tool.getSteps()[1].message.toStdString(), "Direttrice inserita");
    tool.start();
    osg::ref_ptr<iLeader> leader = tool.getPreview();
    ASSERT_NE(leader, nullptr);
    // Unlike the linear dimension, the leader is shown right from the start, as its only point can
    // follow the cursor at once.
    EXPECT_TRUE(tool.getILayer()->containsNode(leader.get()));
    tool.move(at(2, 3));
    tool.move(at(5, 6));
    EXPECT_EQ(leader->get_position(), osg::Vec3f(5, 6, 0));
    spy.order.clear();
    // The click is deliberately off the last cursor position: at (7, 7) it ends the tool, but the
    // leader stays at (5, 6).
    EXPECT_TRUE(tool.release(at(7, 7)));
    EXPECT_EQ(spy.messages.back().first, "Direttrice inserita");
    ASSERT_GE(spy.order.size(), 2u);
    EXPECT_EQ(spy.order[0], "storeForUndo");
    EXPECT_EQ(spy.order[1], "addObject iLeader");
    // Anchored at the last move; the tool's defaults, not the object's.
    EXPECT_EQ(leader->get_position(), osg::Vec3f(5, 6, 0));
    ASSERT_EQ(leader->getNumParents(), 1u);
    EXPECT_EQ(leader->getParent(0), layer->getCurrentRootObject());
    // Created without a tool, for comparison: it shows the defaults of the object itself.
    osg::ref_ptr<iLeader> plain = new iLeader;
    struct Row {
        double tool, object, made, direct;
    };
    // Each row gives the tool's default, the object's default, the value on the leader the tool
    // made and the value on the plain one. The text height, for example, is 0.3 from the tool and
    // 0.1 without it.
    const Row rows[] = {
        {0.5, 0.05, leader->get_bleaderline(), plain->get_bleaderline()},
        {0.5, 0.05, leader->get_hleaderline(), plain->get_hleaderline()},
        {0.4, 0.05, leader->get_lenlandingline(), plain->get_lenlandingline()},
        {0.3, 0.1, leader->get_charsize(), plain->get_charsize()},
    };
    for (const Row& r : rows) {
        EXPECT_DOUBLE_EQ(r.made, r.tool);
        EXPECT_DOUBLE_EQ(r.direct, r.object);
    }
    EXPECT_FALSE(leader->get_flip());
    EXPECT_FALSE(plain->get_flip());
    tool.set_flip(true);
    // The tool has ended, so its defaults no longer reach the leader it placed.
    EXPECT_FALSE(leader->get_flip());
    layer->removeObject(leader.get(), true);
}

TEST_F(CreateQuoteTest, PointDimensionTool) {
    iCreatePointQuoteIA tool;
    bind(tool);
    EXPECT_FALSE(tool.getAllowConstructionLines());
    ASSERT_EQ(tool.getSteps().size(), 2u);
    EXPECT_EQ(tool.getSteps()[0].message.toStdString(), "Cliccare per inserire la quota");
    tool.start();
    osg::ref_ptr<iPointQuote> quote = tool.getPreview();
    ASSERT_NE(quote, nullptr);
    // The numbers carry at most six significant digits and no trailing zeros: a third becomes
    // 0.333333 and 2.0 becomes 2. The third row has a height, to show that z is passed on too.
    const std::pair<osg::Vec3f, const char*> texts[] = {{{1.5f, 2, 0}, "(1.5, 2, 0)"},
                                                        {{1.f / 3.f, 10, 0}, "(0.333333, 10, 0)"},
                                                        {{-4, 0.25f, 7}, "(-4, 0.25, 7)"}};
    for (const auto& [p, text] : texts) {
        tool.move(at(p.x(), p.y(), p.z()));
        EXPECT_EQ(quote->getText(), text);
        EXPECT_EQ(quote->get_position(), p);
    }
    // The loop left the quote at (-4, 0.25, 7), so the cursor is brought back before the click.
    tool.move(at(1.5f, 2, 0));
    spy.order.clear();
    EXPECT_TRUE(tool.release(at(1.5f, 2, 0)));
    ASSERT_GE(spy.order.size(), 2u);
    EXPECT_EQ(spy.order[0], "storeForUndo");
    EXPECT_EQ(spy.order[1], "addObject iPointQuote");
    EXPECT_EQ(spy.messages.back().first, "Quota inserita");
    EXPECT_EQ(tool.getPreview(), nullptr);
    ASSERT_EQ(quote->getNumParents(), 1u);
    EXPECT_EQ(quote->getParent(0), layer->getCurrentRootObject());

    // Saved and loaded, it keeps its text and its place.
    std::stringbuf buffer;
    // Writer and reader share one buffer, so reading begins at the first byte written.
    iOutStream out(&buffer);
    ASSERT_TRUE(Kestrum::writeObject(quote.get(), out));
    iInStream in(&buffer);
    // A fresh object has neither the text nor the position, so both values below must come from
    // the stream.
    osg::ref_ptr<iPointQuote> read = new iPointQuote;
    Kestrum::readObject(read.get(), in);
    EXPECT_EQ(read->getText(), "(1.5, 2, 0)");
    EXPECT_EQ(read->get_position(), osg::Vec3f(1.5f, 2, 0));
    layer->removeObject(quote.get(), true);
}

TEST_F(CreateQuoteTest, NoLayerAtTheEndAddsNothing) {
    // The tool is not bound to a layer here, and it still has to start and make its preview.
    iCreateLeaderIA tool;
    tool.start();
    osg::ref_ptr<iLeader> leader = tool.getPreview();
    // The layer goes away while the tool runs.
    layersManager.reset();
    // Cleared after the layers manager is gone, so that only what the click itself causes is
    // counted.
    spy.order.clear();
    tool.release(at(1, 1));
    // With no layer to receive the object there is no undo mark either.
    EXPECT_TRUE(spy.order.empty());
    EXPECT_EQ(leader->getNumParents(), 0u);
    // The tool still finishes and gives up its preview. The leader has no parent and lives on only
    // through the reference held here.
    EXPECT_EQ(tool.getPreview(), nullptr);
}
