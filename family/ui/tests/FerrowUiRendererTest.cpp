// The renderer bases' masks and the info renderer's callbacks and label.

#include "framework/scene/document/iKorrinClass.h"
#include "framework/scene/entities/iGeometryRendererManager.h"
#include "framework/scene/viewer/iViewerManager.h"
#include "family/model/mStratoBaseGroup.h"
#include "family/ui/m2DBaseRenderer.h"
#include "family/ui/m3DBaseRenderer.h"
#include "family/ui/mInfoRenderer.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <osg/Geode>
#include <osgText/Text>

#include <functional>

namespace ferrowui_renderer_test {

namespace {

// A renderer of each base, to read the protected mask.
class t3D : public m3DBaseRenderer {
public:
    int mask() const { return getRenderMask(); }
};
class t2D : public m2DBaseRenderer {
public:
    int mask() const { return getRenderMask(); }
};

// The info text of the fixture: the object's name and quota.
class tLayerInfo : public mInfoRendererCallBack {
    KESTRUM_DECLARE(tLayerInfo, mInfoRendererCallBack, 1)

public:
    // An object that is not an mStratoBaseGroup fails the cast and gives an empty text. The quota
    // is cut to an int, so a quota of 3 reads "q=3" with no decimals, which is what the label
    // checks below compare against.
    std::string getInfoString(mInfoRenderer*, iGeometricGroup* object) override {
        auto* layer = dynamic_cast<mStratoBaseGroup*>(object);
        return layer ? object->get_name() + " q=" + std::to_string(int(layer->get_quota())) : std::string();
    }
};

// Object classes of the fixture: one under a class with a callback, one without.
class tLayer : public mStratoBaseGroup {
    KORRIN_CLASS(tLayer, mStratoBaseGroup, 1)

public:
    tLayer() = default;
    tLayer(const tLayer& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : mStratoBaseGroup(source, copyop) {}

protected:
    ~tLayer() override = default;
};

class tPlain : public iGeometricGroup {
    KORRIN_CLASS(tPlain, iGeometricGroup, 1)

public:
    tPlain() = default;
    tPlain(const tPlain& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY) : iGeometricGroup(source, copyop) {}

protected:
    ~tPlain() override = default;
};

} // namespace

// The info test refers to these three classes by name strings, so a renamed class needs its
// strings changed there too.
KESTRUM_REGISTER(tLayerInfo)
KORRIN_REGISTER(tLayer)
KORRIN_REGISTER(tPlain)

namespace {

// The info renderer that the object made for itself.
mInfoRenderer* infoRendererOf(iGeometricGroup* object) {
    // The renderer is looked for in one place: among the children of the group that is the
    // object's first child. An object without children, or whose first child is no group
    // (asGroup() then gives null and the loop does not start), yields null.
    if (object->getNumChildren() == 0)
        return nullptr;
    osg::Group* container = object->getChild(0)->asGroup();
    for (unsigned int i = 0; container && i < container->getNumChildren(); ++i)
        if (auto* renderer = dynamic_cast<mInfoRenderer*>(container->getChild(i)))
            return renderer;
    return nullptr;
}

// Looks exactly two levels down, at the drawables of geodes directly under the renderer. The
// pointers are borrowed from the scene graph, so a list taken before a rebuild must not be used
// after it; the test below asks for a new one.
std::vector<osgText::Text*> labelsOf(osg::Group* renderer) {
    std::vector<osgText::Text*> labels;
    for (unsigned int i = 0; i < renderer->getNumChildren(); ++i)
        if (osg::Geode* geode = renderer->getChild(i)->asGeode())
            for (unsigned int j = 0; j < geode->getNumDrawables(); ++j)
                if (auto* text = dynamic_cast<osgText::Text*>(geode->getDrawable(j)))
                    labels.push_back(text);
    return labels;
}

} // namespace

TEST(RendererBases, TheThreeRendererClassesAreRegisteredWithTheirMasks) {
    const struct {
        const char* name;
        const char* parent;
    } classes[] = {
        {"m3DBaseRenderer", "iGeometryRenderer"},
        {"m2DBaseRenderer", "iGeometryRenderer"},
        {"mInfoRenderer", "m2DBaseRenderer"},
        {"mInfoRendererCallBack", "Kestrum"},
        {"mCreaCaricoIA", "iSelectIA"},
        {"mCreaCaricoIACBItem", "iOCControlBarItem"},
        {"mPropertyEditorCaricoGroupCb", "iPropertyEditorCallBack"},
    };
    for (const auto& c : classes) {
        SCOPED_TRACE(c.name);
        std::string parent;
        // A class that is not registered ends the whole test here, since creating it by name would
        // make no sense; a wrong parent only fails its own row.
        ASSERT_TRUE(Kestrum::getParentClassName(c.name, parent));
        EXPECT_EQ(parent, c.parent);
        Kestrum* created = Kestrum::newClass(c.name);
        ASSERT_NE(created, nullptr);
        // osg::Object is reference counted, so such an instance goes into a ref_ptr, which frees
        // it at the end of the block. The other classes have no such count and are deleted by
        // hand.
        if (auto* node = dynamic_cast<osg::Object*>(created)) {
            osg::ref_ptr<osg::Object> keep = node;
            EXPECT_STREQ(node->libraryName(), "Ferrow");
            EXPECT_STREQ(node->className(), c.name);
        } else {
            delete created;
        }
    }
    // Each mask is read twice, as the renderer's own int and as OSG's unsigned node mask, and the
    // two must agree. 8 and 32 share no bit, so a view can accept one kind of renderer and refuse
    // the other.
    osg::ref_ptr<t3D> r3 = new t3D;
    osg::ref_ptr<t2D> r2 = new t2D;
    EXPECT_EQ(r3->mask(), 8);
    EXPECT_EQ(r3->getNodeMask(), 8u);
    EXPECT_EQ(r2->mask(), 32);
    EXPECT_EQ(r2->getNodeMask(), 32u);
}

TEST(InfoRenderer, ACallbackOfABaseClassServesItsSubclassesAndNoCallbackDrawsNothing) {
    // The callback is registered for mStratoBaseGroup alone, so finding it from "tLayer" proves
    // that the lookup climbs to the parent classes. tPlain does not descend from that class and
    // gets the empty string, and an empty class name is refused.
    ASSERT_TRUE(mInfoRenderer::registerInfoHandlerCallBack("mStratoBaseGroup", "tLayerInfo"));
    EXPECT_EQ(mInfoRenderer::findInfoHandlerCallBack("tLayer"), "tLayerInfo");
    EXPECT_EQ(mInfoRenderer::findInfoHandlerCallBack("mStratoTerrenoGroup"), "tLayerInfo");
    EXPECT_EQ(mInfoRenderer::findInfoHandlerCallBack("tPlain"), "");
    EXPECT_FALSE(mInfoRenderer::registerInfoHandlerCallBack("", "tLayerInfo"));

    // A visible view with the 2D mask on: renderers of mask 32 draw, those of mask 8 do not.
    iViewerManager viewers;
    QWidget view;
    view.show();
    iViewerManager::addViewer(&view, [](unsigned int mask) { return (mask & 32u) != 0; });
    EXPECT_TRUE(iGeometryRendererManager::canRender(32));
    EXPECT_FALSE(iGeometryRendererManager::canRender(8));

    // Both registrations come before any object is built, because the updateGeometry() calls below
    // are expected to create the renderer from them.
    ASSERT_TRUE(iGeometryRendererManager::registerGeometricRenderer("tLayer", "mInfoRenderer", 32));
    ASSERT_TRUE(iGeometryRendererManager::registerGeometricRenderer("tPlain", "mInfoRenderer", 32));

    osg::ref_ptr<tLayer> layer = new tLayer;
    layer->set_name("Strato 1");
    layer->set_quota(3);
    // The outline spans x from 0 to 10 and y from -4 to 0, so its centre is (5, -2, 0), the place
    // where the label is expected.
    layer->setBoundary({{0, 0, 0}, {10, 0, 0}, {10, -4, 0}, {0, -4, 0}});
    layer->updateGeometry(true);
    mInfoRenderer* renderer = infoRendererOf(layer.get());
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->getNodeMask(), 32u);
    const std::vector<osgText::Text*> labels = labelsOf(renderer);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->getText().createUTF8EncodedString(), "Strato 1 q=3");
    EXPECT_EQ(osg::Vec3d(labels[0]->getPosition()), osg::Vec3d(5, -2, 0));
    // SCREEN keeps the text facing the viewer, and SCREEN_COORDS measures its characters in
    // pixels, so zooming does not change its size.
    EXPECT_EQ(labels[0]->getAxisAlignment(), osgText::Text::SCREEN);
    EXPECT_EQ(labels[0]->getCharacterSizeMode(), osgText::Text::SCREEN_COORDS);

    // A rebuild replaces the label.
    layer->set_quota(5);
    // The renderer pointer from the first build is used again, so the test relies on
    // updateGeometry() refilling that renderer and not making another. A count of 1 shows that the
    // old label went; a rebuild that only added would give 2.
    layer->updateGeometry(true);
    ASSERT_EQ(labelsOf(renderer).size(), 1u);
    EXPECT_EQ(labelsOf(renderer)[0]->getText().createUTF8EncodedString(), "Strato 1 q=5");

    // The renderer itself is still created for tPlain, as the class is registered for it; without
    // a callback it stays without children, not even an empty geode.
    osg::ref_ptr<tPlain> plain = new tPlain;
    plain->updateGeometry(true);
    mInfoRenderer* none = infoRendererOf(plain.get());
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getNumChildren(), 0u);
}

} // namespace ferrowui_renderer_test
