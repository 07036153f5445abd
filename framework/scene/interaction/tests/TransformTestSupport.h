#pragma once
// What the transform tool tests share: a geometrics layer of a real layers manager with undo on
// (its snapshots in a folder of the test), two document objects in it, input points and matrix
// comparisons.

#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "framework/scene/interaction/iInteractor.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <osg/Matrixd>

#include <memory>
#include <string>
#include <vector>

namespace transform_test {

// A point whose plane and world positions are both p (the XY plane at the world origin).
inline iIAPoint at(float x, float y, float z = 0) {
    const osg::Vec3f p(x, y, z);
    return iIAPoint(osg::Vec3f(), osg::Vec3f(), p, p);
}

inline ::testing::AssertionResult matricesNear(const osg::Matrixd& actual, const osg::Matrixd& expected,
                                               double tolerance = 1e-5) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::abs(actual(r, c) - expected(r, c)) > tolerance) {
                ::testing::Message m;
                m << "element (" << r << "," << c << ") is " << actual(r, c) << ", expected " << expected(r, c)
                  << "\nactual:";
                for (int i = 0; i < 16; ++i)
                    m << (i % 4 ? " " : "\n  ") << actual(i / 4, i % 4);
                m << "\nexpected:";
                for (int i = 0; i < 16; ++i)
                    m << (i % 4 ? " " : "\n  ") << expected(i / 4, i % 4);
                return ::testing::AssertionFailure() << m;
            }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult pointsNear(const osg::Vec3d& actual, const osg::Vec3d& expected,
                                             double tolerance = 1e-4) {
    if ((actual - expected).length() <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x() << ", " << actual.y() << ", " << actual.z()
                                         << "), expected (" << expected.x() << ", " << expected.y() << ", "
                                         << expected.z() << ")";
}

class LayerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // Undo snapshots go to a folder of this test.
        qputenv("TEMP", folder.path().toLocal8Bit());
        layersManager.reset(new iLayersManager);
        layersManager->setUndoRedoEnabled(true);
        layer = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        ASSERT_NE(layer, nullptr);
        iInteractor::resetLastInputPos();
    }
    void TearDown() override {
        if (layer) {
            layer->clearObjectSelection();
            layer->removeAllObjects();
        }
        layersManager.reset();
        qunsetenv("TEMP");
    }

    iGeometricGroup* add(const std::string& name, const osg::Matrixd& world, bool select = true) {
        osg::ref_ptr<iGeometricGroup> object = new iGeometricGroup;
        object->set_name(name);
        object->setMatrix(world);
        layer->addObject(object.get(), true);
        if (select)
            layer->addObjectSelection(object.get());
        return object.get();
    }
    // The layer's object of that name (undo replaces the objects).
    iGeometricGroup* find(const std::string& name) {
        auto* current = dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
        return current ? dynamic_cast<iGeometricGroup*>(current->findObjectByName(name)) : nullptr;
    }
    // The document objects standing directly in the layer (not those of a preview group).
    std::vector<iGeometricGroup*> layerObjects() {
        std::vector<iGeometricGroup*> out;
        osg::Group* root = layer->getObjects();
        for (unsigned int i = 0; i < root->getNumChildren(); ++i)
            if (auto* object = dynamic_cast<iGeometricGroup*>(root->getChild(i)))
                out.push_back(object);
        return out;
    }
    bool canUndo() { return layersManager->getUndoRedoManager()->canUndo(); }

    QTemporaryDir folder;
    std::unique_ptr<iLayersManager> layersManager;
    iGeometricsLayer* layer = nullptr;
};

} // namespace transform_test
