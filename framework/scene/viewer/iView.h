#pragma once
// The state of one standard view of a viewer: the camera frame of a view lookup, the
// orthographic extents and the camera distance, a home copy of that state, and the working
// plane that belongs to the lookup. A viewer keeps one iView per lookup and switches its camera
// between them; the navigation tools read and change the current one. The viewer reads and
// writes the fields directly.
//
// A plain value: copies take both states, the projection type and the lookup, and share the
// working plane.

#include "korrin_export.h"

#include <osg/Matrixd>
#include <osg/Vec3f>
#include <osg/ref_ptr>

class iInputPlane;

class KORRIN_EXPORT iView {
public:
    // The standard lookups; the view menu shows the first eight (getLookupLabel).
    enum iViewLookup {
        Left = 0,        // orthographic, from -X
        Right = 1,       // orthographic, from +X
        Top = 2,         // orthographic, from +Z (plan)
        Bottom = 3,      // orthographic, from -Z
        Front = 4,       // orthographic, from -Y
        Back = 5,        // orthographic, from +Y
        Parallel = 6,    // as Top; each viewer makes it axonometric
        Perspective = 7, // free perspective view, driven by the trackball manipulator
        Spare = 8        // ninth state, never selected
    };
    static constexpr int LookupCount = 9;

    // Camera state, kept twice (current and home).
    struct iViewState {
        double zNear = 0.01;
        double zFar = 10000.0;
        // Orthographic window in view units.
        double left = -8.0;
        double top = 8.0;
        double right = 8.0;
        double bottom = -8.0;
        // From the eye to the point looked at.
        double distance = 100.0;
        osg::Matrixd projectionMatrix;
        osg::Matrixd cameraMatrix; // view to world
        osg::Matrixd viewMatrix;   // world to view: the inverse of cameraMatrix
        // The camera frame of the lookup: x to the right of the screen, y up, z from the scene
        // towards the eye.
        osg::Vec3f eye;
        osg::Vec3f xAxis;
        osg::Vec3f yAxis;
        osg::Vec3f zAxis;
    };

    // One row of the lookup table: the camera frame (eye, x, y, z axes) and the working plane's
    // frame (origin, x axis, normal, y axis), 24 floats.
    struct iLookupFrame {
        float eye[3];
        float xAxis[3];
        float yAxis[3];
        float zAxis[3];
        float planeOrigin[3];
        float planeXAxis[3];
        float planeNormal[3];
        float planeYAxis[3];
    };

    // Default states, home = current, orthographic, a new working plane; then lookup Parallel.
    iView();
    iView(const iView& other);
    iView& operator=(const iView& other);
    ~iView();

    // Takes the camera frame of the lookup into the current state (camera matrix rows x, y, z,
    // eye; the view matrix its inverse), makes the current state the home and puts the working
    // plane on the lookup's plane. zNear, zFar, the extents, the distance and the projection
    // matrix stay. A value outside the table changes nothing.
    void setViewLookup(iViewLookup lookup);
    void saveAsHome() { copyViewState(home, state); }
    void resetToHome() { copyViewState(state, home); }

    iInputPlane* getInputPlane() const;

    // target = source, every field.
    static void copyViewState(iViewState& target, const iViewState& source) { target = source; }
    // The row of a lookup; null outside the table.
    static const iLookupFrame* getLookupFrame(int lookup);
    // The menu label of a lookup (an untranslated text: pass it through iTranslate); "" for
    // Spare and outside the table.
    static const char* getLookupLabel(int lookup);

    iViewState state;
    // 1 orthographic, any other value perspective.
    int projectionType = 1;
    iViewLookup lookup = Parallel;
    iViewState home;
    osg::ref_ptr<iInputPlane> inputPlane;

protected:
    // The working plane's matrix from the current lookup's plane frame: rows x axis, y axis,
    // normal, origin.
    void updateInputPlane();
};
