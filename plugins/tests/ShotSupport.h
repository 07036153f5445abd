// What the plug-ins' screenshot tests share: where a screenshot goes, a grab of a viewer's GL
// window after a few redraws, frames of a geometrics layer run by hand, and pixel counts in the
// window rectangle between two world points.
#pragma once

#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/viewer/iViewer.h"
#include "framework/scene/viewer/tests/ViewerTestSupport.h"

#include <QDir>
#include <QImage>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace plugin_test {

// <build>/screenshots/<name>, the folder made when missing.
inline QString screenshotPath(const QString& name) {
    const QString dir = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(dir);
    return dir + "/" + name;
}

inline QImage shot(iViewer& viewer) {
    for (int i = 0; i < 3; ++i) {
        QTest::qWait(50);
        viewer.updateGL();
    }
    QWindow* window = viewer.getGLWindow();
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

inline void runFrames(iGeometricsLayer* layer) {
    for (int i = 0; i < 4; ++i) {
        layer->beginFrame();
        layer->finalizeAll();
        QTest::qWait(10);
    }
}

// The number of pixels in the window rectangle between two world points that pass the test.
inline int countPixels(const QImage& image, iViewer& viewer, const osg::Vec3d& a, const osg::Vec3d& b,
                       const std::function<bool(QRgb)>& test) {
    const osg::Vec3d pa = viewer_test::windowPosition(viewer, a);
    const osg::Vec3d pb = viewer_test::windowPosition(viewer, b);
    const int x0 = std::max(0, int(std::min(pa.x(), pb.x())));
    const int x1 = std::min(image.width() - 1, int(std::max(pa.x(), pb.x())));
    const int y0 = std::max(0, image.height() - 1 - int(std::max(pa.y(), pb.y())));
    const int y1 = std::min(image.height() - 1, image.height() - 1 - int(std::min(pa.y(), pb.y())));
    int count = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (test(image.pixel(x, y)))
                ++count;
    return count;
}

inline int drawnPixels(const QImage& image, iViewer& viewer, const osg::Vec3d& a, const osg::Vec3d& b,
                       QRgb background) {
    return countPixels(image, viewer, a, b, [background](QRgb pixel) { return pixel != background; });
}

} // namespace plugin_test
