// One drawing through CanvasEngine into both outputs: the DXF file, read back and audited by
// ezdxf (drawing_engine_check.py, run with Debian's interpreter), and the scene canvas, whose
// nodes must be the same kinds of primitive in the same order as the file's entities.

#include "TestDrawing.h"
#include "platform/os/tests/TestPaths.h"

#include "framework/wirecanvas/iDxfWireCanvas.h"
#include "framework/wirecanvas/iOsgWireCanvas.h"
#include "plugins/Virrel/reinforcement/CanvasEngine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTextStream>

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Group>
#include <osg/MatrixTransform>
#include <osg/PrimitiveSet>
#include <osgText/Text>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The kind of primitive a node of the scene canvas stands for, by the DXF name of its entity.
std::string kindOf(osg::Node* node) {
    osg::Geode* geode = node->asGeode();
    if (auto* transform = dynamic_cast<osg::MatrixTransform*>(node)) {
        if (transform->getNumChildren() != 1)
            return "?";
        geode = transform->getChild(0)->asGeode();
    }
    if (!geode || geode->getNumDrawables() != 1)
        return "?";
    osg::Drawable* drawable = geode->getDrawable(0);
    if (dynamic_cast<osgText::Text*>(drawable))
        return "TEXT";
    osg::Geometry* geometry = drawable->asGeometry();
    if (!geometry || geometry->getNumPrimitiveSets() != 1)
        return "?";
    switch (geometry->getPrimitiveSet(0)->getMode()) {
    case GL_LINES:
        return "LINE";
    case GL_LINE_STRIP:
        return "POLYLINE";
    case GL_POLYGON:
        return "CIRCLE";
    default:
        return "?";
    }
}

QString binaryDir() {
    return QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR"));
}

} // namespace

TEST(DrawingOutputs, DxfFileReadsBackAsOnTheScene) {
    ASSERT_FALSE(binaryDir().isEmpty()) << "VESK_BINARY_DIR is not set";
    const QString python = QString::fromLocal8Bit(qgetenv("VESK_PYTHON"));
    ASSERT_FALSE(python.isEmpty())
        << "VESK_PYTHON is not set: the DXF check needs Debian's python3 with ezdxf";

    const QString exports = binaryDir() + "/exports";
    ASSERT_TRUE(QDir().mkpath(exports));
    const std::string path = (exports + "/drawing-engine.dxf").toStdString();
    {
        iDxfWireCanvas dxf(path);
        dxf.begin();
        CanvasEngine engine(&dxf);
        testdrawing::draw(engine);
        dxf.end();
        EXPECT_TRUE(dxf.good());
    }

    osg::ref_ptr<osg::Group> scene = new osg::Group;
    iOsgWireCanvas osgCanvas(scene.get());
    CanvasEngine engine(&osgCanvas);
    testdrawing::draw(engine);
    std::vector<std::string> kinds;
    osg::Group* root = osgCanvas.root();
    for (unsigned int i = 0; i < root->getNumChildren(); ++i)
        kinds.push_back(kindOf(root->getChild(i)));
    // 14 lines, 2 polylines, 1 circle and 8 texts (see drawing_engine_check.py).
    EXPECT_EQ(kinds.size(), 25u);

    const QString kindsFile = exports + "/drawing-engine-scene.txt";
    {
        QFile file(kindsFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QTextStream out(&file);
        for (const std::string& kind : kinds)
            out << QString::fromStdString(kind) << "\n";
    }

    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(python, {QString::fromStdString(vesk_test::sourcePath(VIRREL_DRAWING_CHECK)),
                         QString::fromStdString(path), kindsFile});
    ASSERT_TRUE(check.waitForStarted(10000)) << python.toStdString() << " did not start";
    ASSERT_TRUE(check.waitForFinished(120000));
    const std::string output = check.readAll().toStdString();
    EXPECT_EQ(check.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(check.exitCode(), 0) << output;
    std::printf("%s", output.c_str());
}
