// The renderer of file references: it draws an imported plain scene, leaves a scene of document
// objects to the layer, and draws nothing once the reference holds no scene.

#include "framework/scene/document/iFileReferenceGroup.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/tests/ImportTestHelpers.h"
#include "framework/scene/entities/iFileReferenceGroupRenderer.h"
#include "framework/scene/entities/iGeometryRendererManager.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

KESTRUM_REGISTER(tNullHandler)
KESTRUM_REGISTER(tSceneHandler)

namespace {

iFileReferenceGroupRenderer* rendererOf(osg::Group* object) {
    if (object->getNumChildren() == 0 || !object->getChild(0)->asGroup())
        return nullptr;
    osg::Group* container = object->getChild(0)->asGroup();
    for (unsigned int i = 0; i < container->getNumChildren(); ++i)
        if (auto* renderer = dynamic_cast<iFileReferenceGroupRenderer*>(container->getChild(i)))
            return renderer;
    return nullptr;
}

} // namespace

TEST(FileReferenceRenderer, DrawsOnlyAPlainImportedScene) {
    EXPECT_TRUE(iGeometryRendererManager::hasAttachedRenderer("iFileReferenceGroup"));
    registerTestHandlers();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::unique_ptr<iLayersManager> manager = std::make_unique<iLayersManager>();
    iNodeLayer* layer = iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer");
    ASSERT_NE(layer, nullptr);
    const std::string box = dir.filePath("box.osgt").toStdString();
    ASSERT_TRUE(writeBoxFile(box));
    osg::ref_ptr<iFileReferenceGroup> reference = new iFileReferenceGroup;
    layer->addObject(reference.get(), true);

    // A plain scene (a geode first): the renderer holds the referenced group.
    reference->set_filename(box);
    ASSERT_NE(reference->getReferencedNode(), nullptr);
    reference->updateGeometry(true);
    iFileReferenceGroupRenderer* renderer = rendererOf(reference.get());
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->getNumChildren(), 1u);
    EXPECT_EQ(renderer->getChild(0), reference->getReferencedNode());

    // A scene of document objects joins the layer; the renderer stays empty.
    reference->set_filename(dir.filePath("objects.tdoc").toStdString());
    ASSERT_NE(reference->getReferencedNode(), nullptr);
    reference->updateGeometry(true);
    EXPECT_EQ(renderer->getNumChildren(), 0u);

    // No scene any more: nothing.
    reference->set_filename(dir.filePath("missing.osgt").toStdString());
    ASSERT_EQ(reference->getReferencedNode(), nullptr);
    reference->updateGeometry(true);
    EXPECT_EQ(renderer->getNumChildren(), 0u);

    // An object that is no file reference gets nothing either.
    osg::ref_ptr<iGeometricGroup> plain = new iGeometricGroup;
    class Open : public iFileReferenceGroupRenderer {
    public:
        using iFileReferenceGroupRenderer::rebuildGeometry;
    };
    osg::ref_ptr<Open> open = new Open;
    open->rebuildGeometry(plain.get());
    open->rebuildGeometry(nullptr);
    EXPECT_EQ(open->getNumChildren(), 0u);
    reference = nullptr;
    manager.reset();
}
