// The real diagram nodes drawn on an X server of their own (Mesa's software renderer): a stem
// moment diagram, a surface diagram and a safety-factor map of 5 × 5 centres side by side, each
// titled with its node's label. The frame is saved as <build>/screenshots/wyllo-diagrams.png
// and checked where it matters: the colours of the band at the stem's base, the coloured
// surface and the least factor's colour at its centre.
#include "family/diagrams/m3DGraphicDiagram.h"
#include "family/diagrams/mDiagram2D.h"
#include "family/diagrams/mSafetyFactorsDiagram.h"
#include "framework/scene/entities/iGeometricBuilder.h"

#include <osg/Camera>
#include <osg/Geometry>
#include <osg/GraphicsContext>
#include <osg/Image>
#include <osg/LineWidth>
#include <osgText/Text>
#include <osgViewer/Viewer>

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kPanel = 400;
constexpr int kGap = 5;
constexpr int kWidth = 3 * kPanel + 4 * kGap;
constexpr int kHeight = kPanel + 2 * kGap + 40;

std::string shotPath(const char* name) {
    const char* binary = std::getenv("VESK_BINARY_DIR");
    const QString dir = QString::fromLocal8Bit(binary ? binary : ".") + "/screenshots";
    QDir().mkpath(dir);
    return (dir + "/" + name).toStdString();
}

// Reads the frame back after the scene is drawn.
struct ShotCapture : osg::Camera::DrawCallback {
    osg::ref_ptr<osg::Image> image = new osg::Image;
    void operator()(osg::RenderInfo&) const override {
        image->readPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE);
    }
};

osg::ref_ptr<osg::Camera> shotPanel(int column, const osg::Matrixd& projection, const osg::Matrixd& view,
                                    osg::Node* content) {
    osg::ref_ptr<osg::Camera> camera = new osg::Camera;
    camera->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
    camera->setRenderOrder(osg::Camera::NESTED_RENDER);
    camera->setClearMask(GL_DEPTH_BUFFER_BIT);
    camera->setViewport(kGap + column * (kPanel + kGap), kGap, kPanel, kPanel);
    camera->setProjectionMatrix(projection);
    camera->setViewMatrix(view);
    camera->addChild(content);
    return camera;
}

osg::ref_ptr<osgText::Text> shotLabel(const std::string& text, int column) {
    osg::ref_ptr<osgText::Text> label = new osgText::Text;
    if (osgText::Font* font = korrin::labelFont())
        label->setFont(font);
    label->setText(text, osgText::String::ENCODING_UTF8);
    label->setCharacterSize(22.0f);
    label->setColor(osg::Vec4f(0.0f, 0.0f, 0.0f, 1.0f));
    label->setAlignment(osgText::Text::CENTER_CENTER);
    label->setPosition(
        osg::Vec3f(float(kGap + column * (kPanel + kGap) + kPanel / 2), float(kHeight - 25), 0.0f));
    return label;
}

// A hollow square round a point of the map: where the least factor is expected.
osg::ref_ptr<osg::Geode> shotMarker(osg::Vec3f centre, float half) {
    osg::ref_ptr<osg::Vec3Array> corners = new osg::Vec3Array;
    for (auto [dx, dy] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
        corners->push_back(centre + osg::Vec3f(dx * half, dy * half, 0.0f));
    osg::ref_ptr<osg::Geometry> loop = new osg::Geometry;
    loop->setVertexArray(corners.get());
    osg::ref_ptr<osg::Vec4Array> colour = new osg::Vec4Array;
    colour->push_back(osg::Vec4f(0.0f, 0.0f, 0.0f, 1.0f));
    loop->setColorArray(colour.get(), osg::Array::BIND_OVERALL);
    loop->addPrimitiveSet(new osg::DrawArrays(GL_LINE_LOOP, 0, 4));
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(loop.get());
    geode->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    geode->getOrCreateStateSet()->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF);
    geode->getOrCreateStateSet()->setAttribute(new osg::LineWidth(2.0f));
    return geode;
}

// The frame's pixel at (x, y) counted from the bottom left, as OpenGL reads it.
osg::Vec4f shotPixel(const osg::Image& image, int x, int y) {
    const unsigned char* p = image.data(x, y);
    return osg::Vec4f(p[0], p[1], p[2], p[3]) / 255.0f;
}

} // namespace

TEST(WylloDiagramsShot, BandSurfaceAndSafetyMapAreDrawn) {
    // The stem moment: a 4 m stem, M(h) = 2.5 (4 − h)³ kN·m at the height h above the base
    // (160 kN·m at the base, 0 at the top), laid off along y at 1/80 of a metre per kN·m; the
    // node turned so that the stem stands upright and the moment lies to its left.
    osg::ref_ptr<mSollDiagram> stem = new mSollDiagram;
    for (int i = 0; i <= 20; ++i) {
        mDiagramValue v;
        const double h = 0.2 * i;
        v.value = 2.5 * std::pow(4.0 - h, 3);
        v.position = osg::Vec3f(float(h), 0.0f, 0.0f);
        v.direction = osg::Vec3f(0.0f, 1.0f, 0.0f);
        stem->getValues().push_back(v);
    }
    stem->setScale(1.0 / 80.0);
    stem->setSymbol("M");
    stem->setUnitMeasurement("kN·m");
    stem->setColorRange(new iColorRange(0.0f, 160.0f));
    stem->setAttitude(osg::Quat(osg::PI_2, osg::Vec3d(0.0, 0.0, 1.0)));
    stem->forceGeometryUpdate();

    // A plate moment over 4 m × 3 m: 3 + 7 sin(πx/4) sin(πy/3) kN·m/m.
    osg::ref_ptr<m3DSollDiagram> surface = new m3DSollDiagram;
    for (int i = 0; i <= 8; ++i)
        surface->getXSteps().push_back(0.5 * i);
    for (int k = 0; k <= 6; ++k)
        surface->getYSteps().push_back(0.5 * k);
    for (double x : surface->getXSteps())
        for (double y : surface->getYSteps())
            surface->getValues().push_back(3.0 +
                                           7.0 * std::sin(osg::PI * x / 4.0) * std::sin(osg::PI * y / 3.0));
    surface->setScale(0.15);
    surface->setSymbol("Mx");
    surface->setUnitMeasurement("kN·m/m");
    surface->setColorRange(new iColorRange(0.0f, 10.0f));
    surface->forceGeometryUpdate();

    // The safety factors of 5 × 5 slip-circle centres 1.5 m apart from (2, 6): a bowl whose
    // least factor, 1.2, is at the centre of column 1 and row 3, (3.5, 10.5).
    osg::ref_ptr<mSafetyFactorsDiagram> map = new mSafetyFactorsDiagram;
    mcentergriddata& grid = map->getCenterGrid();
    grid.nxSteps = 4;
    grid.nySteps = 4;
    grid.step = 1.5;
    double least = 1e9, largest = -1e9;
    for (int iy = 0; iy <= 4; ++iy)
        for (int ix = 0; ix <= 4; ++ix) {
            const osg::Vec2d c(2.0 + 1.5 * ix, 6.0 + 1.5 * iy);
            grid.centers.push_back(c);
            const double dx = c.x() - 3.5, dy = c.y() - 10.5;
            const double fs = 1.2 + 0.04 * (dx * dx + dy * dy);
            map->getValues().push_back(fs);
            least = std::min(least, fs);
            largest = std::max(largest, fs);
        }
    map->setSymbol("FS");
    map->setColorRange(new iColorRange(float(least), float(largest)));
    map->forceGeometryUpdate();
    ASSERT_EQ(map->getNumChildren(), 1u);

    osg::ref_ptr<osg::GraphicsContext::Traits> traits = new osg::GraphicsContext::Traits;
    traits->readDISPLAY(); // the test's own X server, not display 0
    traits->setUndefinedScreenDetailsToDefaultScreen();
    traits->x = 0;
    traits->y = 0;
    traits->width = kWidth;
    traits->height = kHeight;
    traits->windowDecoration = false;
    traits->doubleBuffer = true;
    osg::ref_ptr<osg::GraphicsContext> context = osg::GraphicsContext::createGraphicsContext(traits.get());
    ASSERT_TRUE(context.valid()) << "no OpenGL window on the display";

    osgViewer::Viewer viewer;
    viewer.setThreadingModel(osgViewer::Viewer::SingleThreaded);
    osg::Camera* master = viewer.getCamera();
    master->setGraphicsContext(context.get());
    master->setViewport(0, 0, kWidth, kHeight);
    master->setClearColor(osg::Vec4f(0.93f, 0.93f, 0.93f, 1.0f));
    master->setProjectionMatrix(osg::Matrixd::identity());
    master->setViewMatrix(osg::Matrixd::identity());
    osg::ref_ptr<ShotCapture> capture = new ShotCapture;
    master->setFinalDrawCallback(capture.get());

    osg::ref_ptr<osg::Group> root = new osg::Group;
    // The stem from y = 0 to 4, the moment to x = −2: a 5 m square round it.
    root->addChild(shotPanel(0, osg::Matrixd::ortho(-3.0, 2.0, -0.5, 4.5, -10.0, 10.0),
                             osg::Matrixd::identity(), stem.get()));
    root->addChild(shotPanel(1, osg::Matrixd::perspective(32.0, 1.0, 0.1, 100.0),
                             osg::Matrixd::lookAt(osg::Vec3d(-3.5, -6.5, 5.5), osg::Vec3d(2.0, 1.5, 0.4),
                                                  osg::Vec3d(0.0, 0.0, 1.0)),
                             surface.get()));
    osg::ref_ptr<osg::Group> mapScene = new osg::Group;
    mapScene->addChild(map.get());
    mapScene->addChild(shotMarker(osg::Vec3f(3.5f, 10.5f, 0.0f), 0.35f));
    root->addChild(shotPanel(2, osg::Matrixd::ortho(1.5, 8.5, 5.5, 12.5, -10.0, 10.0),
                             osg::Matrixd::identity(), mapScene.get()));
    osg::ref_ptr<osg::Camera> titles = new osg::Camera;
    titles->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
    titles->setRenderOrder(osg::Camera::NESTED_RENDER);
    titles->setClearMask(GL_DEPTH_BUFFER_BIT);
    titles->setProjectionMatrix(osg::Matrixd::ortho2D(0, kWidth, 0, kHeight));
    titles->setViewMatrix(osg::Matrixd::identity());
    osg::ref_ptr<osg::Geode> labels = new osg::Geode;
    labels->addDrawable(shotLabel(stem->buildLabel(), 0));
    labels->addDrawable(shotLabel(surface->buildLabel(), 1));
    labels->addDrawable(shotLabel(map->buildLabel() + "(min 1.2)", 2));
    labels->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    titles->addChild(labels.get());
    root->addChild(titles.get());
    viewer.setSceneData(root.get());
    viewer.realize();
    ASSERT_TRUE(viewer.isRealized());
    for (int frame = 0; frame < 3; ++frame)
        viewer.frame();

    const osg::Image& frame = *capture->image;
    ASSERT_EQ(frame.s(), kWidth);
    ASSERT_EQ(frame.t(), kHeight);
    QImage shot(kWidth, kHeight, QImage::Format_RGBA8888);
    for (int y = 0; y < kHeight; ++y)
        std::memcpy(shot.scanLine(kHeight - 1 - y), frame.data(0, y), std::size_t(kWidth) * 4);
    ASSERT_TRUE(shot.save(QString::fromStdString(shotPath("wyllo-diagrams.png"))));

    // The band at the stem's base, (−1, 0.1): near 160 kN·m, the red end of the range.
    const int bandX = kGap + int((-1.0 + 3.0) / 5.0 * kPanel);
    const int bandY = kGap + int((0.1 + 0.5) / 5.0 * kPanel);
    const osg::Vec4f base = shotPixel(frame, bandX, bandY);
    EXPECT_GT(base.r(), 0.8f);
    EXPECT_LT(base.b(), 0.25f);
    // Higher up the moment is small: at h = 2.6 it is 6.9 kN·m, a band 0.086 m wide, blue.
    const int topY = kGap + int((2.6 + 0.5) / 5.0 * kPanel);
    const osg::Vec4f top = shotPixel(frame, kGap + int((-0.04 + 3.0) / 5.0 * kPanel), topY);
    EXPECT_GT(top.b(), 0.8f) << top.r() << " " << top.g() << " " << top.b();

    // The surface: coloured pixels (neither the background nor grey) in its panel, red near the peak.
    int coloured = 0, red = 0;
    for (int y = kGap; y < kGap + kPanel; y += 2)
        for (int x = 2 * kGap + kPanel; x < 2 * kGap + 2 * kPanel; x += 2) {
            const osg::Vec4f p = shotPixel(frame, x, y);
            const float spread = std::max({p.r(), p.g(), p.b()}) - std::min({p.r(), p.g(), p.b()});
            coloured += spread > 0.3f ? 1 : 0;
            red += (p.r() > 0.8f && p.g() < 0.4f && p.b() < 0.3f) ? 1 : 0;
        }
    EXPECT_GT(coloured, 4000);
    EXPECT_GT(red, 50);

    // The map's least factor at (3.5, 10.5) has the first colour of the range (blue), read
    // just beside the grid lines that cross there; its corner (8, 6), the largest factor there,
    // is red.
    const int mapX0 = kGap + 2 * (kPanel + kGap);
    auto mapPixel = [&](double x, double y) {
        return shotPixel(frame, mapX0 + int((x - 1.5) / 7.0 * kPanel), kGap + int((y - 5.5) / 7.0 * kPanel));
    };
    const osg::Vec4f leastColour = mapPixel(3.5 + 0.12, 10.5 + 0.12);
    EXPECT_LT(leastColour.r(), 0.15f);
    EXPECT_LT(leastColour.g(), 0.15f);
    EXPECT_GT(leastColour.b(), 0.8f);
    const osg::Vec4f corner = mapPixel(7.9, 6.1);
    EXPECT_GT(corner.r(), 0.8f);
    EXPECT_LT(corner.b(), 0.2f);
}
