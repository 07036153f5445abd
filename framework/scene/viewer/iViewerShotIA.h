#pragma once
// The screenshot tool: the user drags a rectangle over the viewer (a translucent red rubber
// band); closing the tool saves that part of the view as the image file
// "destpath" + "/" + "imgname" + "suffix" (the suffix chooses the format) and records the file
// as an image object named "imgname" in the layer "iImagesLayer". Without a rectangle (all four
// edges 0) the whole view is saved. Every press starts a new rectangle; the last one released
// counts. The tool runs stacked above the current tool and takes no snaps.
//
// While "sfondo" is on, the viewer's working grid, clear colour and global axes give way to the
// plain colour "color"; switching it off, closing and cancelling restore them. Changing either
// property while the tool runs takes effect at once.
//
// A file that cannot be written (no folder, a read-only folder, a suffix of no image format, an
// empty folder or name) gives the error message "Impossibile salvare l'immagine %1" with the path
// and no image object. Without an "iImagesLayer" nothing is saved. In every case the tool closes
// with the view restored.
//
// Rectangle edges are widget pixels, "top" and "bottom" counted from the top; the points the
// tool receives have window positions with the origin at the bottom left. GUI thread only.

#include "framework/scene/interaction/iInteractor.h"
#include "framework/scene/viewer/iNavigationIA.h"

#include "korrin_export.h"

#include <osg/Vec4f>
#include <osg/ref_ptr>

#include <string>

class iGridGroup;

class KORRIN_EXPORT iViewerShotIA : public iInteractor {
    KESTRUM_DECLARE(iViewerShotIA, iInteractor, 1)
    KESTRUM_PROPERTY(std::string, destpath)
    KESTRUM_PROPERTY(std::string, imgname)
    KESTRUM_PROPERTY(std::string, suffix)
    KESTRUM_PROPERTY(int, left)
    KESTRUM_PROPERTY(int, top)
    KESTRUM_PROPERTY(int, right)
    KESTRUM_PROPERTY(int, bottom)
    KESTRUM_PROPERTY(bool, sfondo)
    KESTRUM_PROPERTY(osg::Vec4f, color)

public:
    // Defaults: the home folder, "Immagine_<n>_<dd.MM.yyyy.hh.mm>" with n counting the tools
    // made in this process from 0, ".png", no rectangle, "sfondo" on, white.
    iViewerShotIA();
    // Property values and state copied; the copy has no signal connections.
    iViewerShotIA(const iViewerShotIA& other);
    // The interactor base cannot be assigned.
    iViewerShotIA& operator=(const iViewerShotIA& other) = delete;
    ~iViewerShotIA() override;

    void start() override;
    bool move(const iIAPoint& p) override;
    bool click(const iIAPoint& p) override;
    bool release(const iIAPoint& p) override;
    void cancel() override;
    void close() override;

    // With `on`, a plain background of "color"; else the grid, clear colour and axes saved at
    // start.
    void updateBackground(bool on);

    // The rubber band (its camera hangs in the viewer's view layer between start and the end).
    const iRubberBand& getRubberBand() const { return _band; }
    // The path the last close saved to, or tried to ("" before).
    const std::string& getLastPath() const { return _lastPath; }

    void slotsfondoChanged(Kestrum* sender, bool on);
    void slotcolorChanged(Kestrum* sender, osg::Vec4f color);

private:
    void registerProperties();
    // Takes the band out of the viewer, restores the saved view and drops the property links.
    void restoreView();
    // Renders a frame without the band and writes the rectangle to `path`; true when written.
    bool saveImage(const std::string& path);

    iIAPoint _corner;
    iRubberBand _band;
    osg::ref_ptr<iGridGroup> _savedGrid;
    osg::Vec4f _savedClearColor{0, 0, 0, 1};
    bool _savedAxisVisible = true;
    // Whether start saved the view, so that only a saved view is restored.
    bool _viewSaved = false;
    std::string _lastPath;
};
