/*
 * Lets a press, a drag and a release mark part of the view, and writes that part to an image file
 * when the tool closes. start saves the viewer's grid, clear colour and axes and shows the band; a
 * press stores the corner and raises the step from 0 to 1, moves stretch the band, and the release
 * turns both corners into the four edges. close draws a frame without the band, crops it to the
 * edges and records the file in the layer. close and cancel both run restoreView before the base
 * class takes over.
 */
#include "framework/scene/viewer/iViewerShotIA.h"

#include "framework/scene/document/iImageGroup.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iGridGroup.h"
#include "framework/scene/viewer/iScreenShotHandler.h"
#include "framework/scene/viewer/iViewer.h"

#include "translation/Lingwe.h"

#include <osg/Image>

#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QRect>

#include <algorithm>
#include "translation/LingweText.h"

KESTRUM_REGISTER(iViewerShotIA)

namespace {

using lingwe::tr8;

// The number of the next default image name; it counts every tool made in this process.
int& shotCounter() {
    static int counter = 0;
    return counter;
}

std::string defaultImageName() {
    // The post-increment gives the first tool 0 and the third "Immagine_2_..." (untranslated), so
    // default names differ even within one minute. In the format "MM" is the month and "mm" the
    // minute.
    const QString name = tr8("Immagine_%1").arg(shotCounter()++) + "_" +
                         QDateTime::currentDateTime().toString("dd.MM.yyyy.hh.mm");
    return name.toStdString();
}

} // namespace

iViewerShotIA::iViewerShotIA() {
    registerProperties();
    setNumSteps(-1);
    // No counted steps: the one message is the prompt the status bar shows while the tool runs.
    addStep(tr8("Trascinare sull'area da catturare, Invio per salvare"), IaNone);
    setAcceptSnap(false);
    setStacked(true);
    setAllowConstructionLines(false);
    set_destpath(QDir::homePath().toStdString());
    set_imgname(defaultImageName());
    set_suffix(".png");
    // Four zeros mean the whole view: the QRect built in saveImage is then null, and QImage::copy
    // takes the entire image for a null rectangle.
    set_left(0);
    set_top(0);
    set_right(0);
    set_bottom(0);
    set_sfondo(true);
    set_color(osg::Vec4f(1, 1, 1, 1));
}

// A copy of a running tool takes _viewSaved along, so its own start keeps the copied grid, colour
// and axes instead of reading the viewer's again.
iViewerShotIA::iViewerShotIA(const iViewerShotIA& other)
    : iInteractor(other), _corner(other._corner), _band(other._band), _savedGrid(other._savedGrid),
      _savedClearColor(other._savedClearColor), _savedAxisVisible(other._savedAxisVisible),
      _viewSaved(other._viewSaved), _lastPath(other._lastPath) {
    registerProperties();
    m_destpath = other.m_destpath;
    m_imgname = other.m_imgname;
    m_suffix = other.m_suffix;
    m_left = other.m_left;
    m_top = other.m_top;
    m_right = other.m_right;
    m_bottom = other.m_bottom;
    m_sfondo = other.m_sfondo;
    m_color = other.m_color;
}

iViewerShotIA::~iViewerShotIA() = default;

void iViewerShotIA::registerProperties() {
    // The lambda captures no instance, since the properties belong to the class. Both constructors
    // come here, so whichever makes the first tool can register them.
    staticClass()->registerPropertiesOnce([] {
        iClass* cls = staticClass();
        __register_property__(cls, "std::string", "destpath", "General", &iViewerShotIA::get_destpath,
                              &iViewerShotIA::set_destpath);
        __register_property__(cls, "std::string", "imgname", "General", &iViewerShotIA::get_imgname,
                              &iViewerShotIA::set_imgname);
        __register_property__(cls, "std::string", "suffix", "General", &iViewerShotIA::get_suffix,
                              &iViewerShotIA::set_suffix);
        __register_property__(cls, "int", "left", "General", &iViewerShotIA::get_left,
                              &iViewerShotIA::set_left);
        __register_property__(cls, "int", "top", "General", &iViewerShotIA::get_top, &iViewerShotIA::set_top);
        __register_property__(cls, "int", "right", "General", &iViewerShotIA::get_right,
                              &iViewerShotIA::set_right);
        __register_property__(cls, "int", "bottom", "General", &iViewerShotIA::get_bottom,
                              &iViewerShotIA::set_bottom);
        __register_property__(cls, "bool", "sfondo", "General", &iViewerShotIA::get_sfondo,
                              &iViewerShotIA::set_sfondo);
        __register_property__(cls, "iColor4", "color", "General", &iViewerShotIA::get_color,
                              &iViewerShotIA::set_color);
    });
}

// ---- running ------------------------------------------------------------------------------------

void iViewerShotIA::start() {
    iInteractor::start();
    // Dropped before being made again: after a second start, a doubled connection would run the
    // slot twice for one change.
    sfondoChanged.disconnect(this);
    colorChanged.disconnect(this);
    sfondoChanged.connect(this, &iViewerShotIA::slotsfondoChanged);
    colorChanged.connect(this, &iViewerShotIA::slotcolorChanged);
    if (iViewer* viewer = getViewer()) {
        // Once per run: a second start must not take the plain background for the user's view.
        if (!_viewSaved) {
            _savedGrid = viewer->getGrid();
            _savedClearColor = viewer->getCamera()->getClearColor();
            _savedAxisVisible = viewer->isGlobalAxisVisible();
            _viewSaved = true;
        }
        _band.show(viewer, osg::Vec3f(0, 0, 0));
        if (_band.geometry.valid()) {
            osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
            // One entry serves all vertices through BIND_OVERALL; the 0.3 is the opacity that lets
            // the scene show through.
            colours->push_back(osg::Vec4(0.9f, 0.1f, 0.0f, 0.3f));
            _band.geometry->setColorArray(colours.get(), osg::Array::BIND_OVERALL);
        }
    }
    // Comes after the saving, because updateBackground does nothing until _viewSaved is set.
    updateBackground(m_sfondo);
}

// Starts a rectangle only from step 0; a further press during a drag keeps the first corner. Both
// band ends go to the press point, which wipes the band of the former drag.
bool iViewerShotIA::click(const iIAPoint& p) {
    iInteractor::click(p);
    if (getCurrentStep() != 0)
        return true;
    _band.follow(p.getWindowPos(), p.getWindowPos());
    _corner = p;
    setCurrentStep(1);
    return true;
}

bool iViewerShotIA::move(const iIAPoint& p) {
    iInteractor::move(p);
    // Without a viewer start shows no band, hence the test of its camera.
    if (_band.camera.valid() && getCurrentStep() == 1)
        _band.follow(_corner.getWindowPos(), p.getWindowPos());
    return true;
}

bool iViewerShotIA::release(const iIAPoint& p) {
    // A release without a press of this tool (the button was down when the tool was pushed)
    // leaves the rectangle as it was.
    const bool dragged = getCurrentStep() == 1;
    iInteractor::release(p);
    if (dragged) {
        const iViewer* viewer = getViewer();
        const float h = viewer ? float(viewer->framebufferSize().height()) : 0.f;
        const float x0 = _corner.getWindowPos().x(), y0 = _corner.getWindowPos().y();
        const float x = p.getWindowPos().x(), y = p.getWindowPos().y();
        // Sorting the corners makes the direction of the drag irrelevant, and subtracting from the
        // height turns y up into y down. With a height of 300, a press at (120, 250) and a release
        // at (40, 90) give left 40, right 120, top 50 and bottom 210.
        set_left(static_cast<int>(std::min(x0, x)));
        set_right(static_cast<int>(std::max(x0, x)));
        set_top(static_cast<int>(h - std::max(y0, y)));
        set_bottom(static_cast<int>(h - std::min(y0, y)));
    }
    setCurrentStep(0);
    return true;
}

// Writes no file and leaves _lastPath as it was.
void iViewerShotIA::cancel() {
    restoreView();
    iInteractor::cancel();
}

void iViewerShotIA::close() {
    // The suffix brings its own dot; none is added here.
    const std::string path = m_destpath + "/" + m_imgname + m_suffix;
    _lastPath = path;
    const QString failed = tr8("Impossibile salvare l'immagine %1").arg(QString::fromStdString(path));
    // A missing layer or viewer enters neither branch, so that case ends without a message.
    if (m_destpath.empty() || m_imgname.empty()) {
        emitMessage(failed, MsgError);
    } else if (iNodeLayer* images = iLayersManager::getLayer("iImagesLayer"); images && getViewer()) {
        // The image object is made after the file is written, so a failed save adds nothing to the
        // layer.
        if (saveImage(path)) {
            osg::ref_ptr<iImageGroup> image = new iImageGroup;
            image->set_name(m_imgname);
            image->set_filename(path);
            images->addObject(image.get(), true);
        } else {
            emitMessage(failed, MsgError);
        }
    }
    // Must follow the saving, which needs the plain background still in place.
    restoreView();
    iInteractor::close();
}

// ---- background ---------------------------------------------------------------------------------

void iViewerShotIA::updateBackground(bool on) {
    iViewer* viewer = getViewer();
    // Without a saved view, switching off would hand the viewer a null grid and default values.
    if (!viewer || !_viewSaved)
        return;
    if (on) {
        // A fresh grid object replaces the user's, which _savedGrid keeps alive and unchanged.
        // Repeated calls, as after a colour change, leave the saved values alone.
        osg::ref_ptr<iGridGroup> plain = new iGridGroup;
        plain->set_planevisible(false);
        plain->set_gridvisible(false);
        plain->set_axisvisible(false);
        plain->set_bg(m_color);
        viewer->setGrid(plain.get());
        viewer->getCamera()->setClearColor(m_color);
        viewer->showGlobalAxis(false);
    } else {
        viewer->setGrid(_savedGrid.get());
        viewer->getCamera()->setClearColor(_savedClearColor);
        viewer->showGlobalAxis(_savedAxisVisible);
    }
}

void iViewerShotIA::slotsfondoChanged(Kestrum*, bool) {
    updateBackground(m_sfondo);
}

// With "sfondo" off this sets the saved view once more, so the new colour does not show.
void iViewerShotIA::slotcolorChanged(Kestrum*, osg::Vec4f) {
    updateBackground(m_sfondo);
}

// The background is restored before _viewSaved is cleared, since updateBackground would otherwise
// return early. A second call leaves the view alone, and the next start saves it afresh.
void iViewerShotIA::restoreView() {
    sfondoChanged.disconnect(this);
    colorChanged.disconnect(this);
    if (iViewer* viewer = getViewer()) {
        _band.remove(viewer);
        updateBackground(false);
    }
    _viewSaved = false;
    _savedGrid = nullptr;
}

// ---- saving -------------------------------------------------------------------------------------

bool iViewerShotIA::saveImage(const std::string& path) {
    iViewer* viewer = getViewer();
    if (!viewer)
        return false;
    // The band shrinks to nothing, so that the frame read back does not show it.
    _band.follow(osg::Vec3f(0, 0, 0), osg::Vec3f(0, 0, 0));
    // The embedded window's own make-current does nothing: the widget's context is made current
    // here, and stays current for the capture.
    viewer->makeGLCurrent();
    viewer->frame();
    viewer->swapGLBuffer();

    osg::ref_ptr<osg::Image> frame = new osg::Image;
    {
        iScreenShotHandler handler(viewer);
        viewer->makeGLCurrent();
        handler.capture(frame.get());
    }
    if (!frame->data() || frame->s() <= 0 || frame->t() <= 0)
        return false;
    const QImage::Format format =
        frame->getPixelFormat() == GL_RGBA ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
    // Wraps the memory of `frame` without copying, so `frame` must outlive it. The row size is
    // passed because QImage otherwise assumes rows padded to 4 bytes: 401 RGB pixels take 1203
    // bytes, not 1204, when packed tightly.
    const QImage wrapped(frame->data(), frame->s(), frame->t(), int(frame->getRowSizeInBytes()), format);
    // The frame buffer's rows run bottom-up; the rectangle counts from the top.
    const QImage shot =
        wrapped.mirrored(false, true).copy(QRect(m_left, m_top, m_right - m_left, m_bottom - m_top));
    // A drag straight down has width 0 but some height, which copies to a null image and counts as
    // a failure.
    return !shot.isNull() && shot.save(QString::fromStdString(path));
}
