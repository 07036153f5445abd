/*
 * Sends pointer motion and button changes through the XTest extension, over one display connection
 * shared by both functions.
 */
#include "framework/scene/viewer/tests/FakeInput.h"

// Xlib's macros (None, Bool, KeyPress, ...) clash with Qt and GoogleTest, so X is used here only.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace fakeinput {
namespace {

Display* display() {
    // Opened on first use and kept; a failure is kept too, as null, so later calls return false
    // without another attempt.
    static Display* const opened = [] {
        Display* d = XOpenDisplay(nullptr);
        int event = 0, error = 0, major = 0, minor = 0;
        if (d && !XTestQueryExtension(d, &event, &error, &major, &minor)) {
            XCloseDisplay(d);
            d = nullptr;
        }
        return d;
    }();
    return opened;
}

} // namespace

bool movePointer(int x, int y) {
    Display* d = display();
    if (!d) {
        return false;
    }
    XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
    // Waits until the server has processed the request; False keeps events already queued.
    XSync(d, False);
    return true;
}

bool pressButton(int button, bool press) {
    Display* d = display();
    if (!d) {
        return false;
    }
    XTestFakeButtonEvent(d, static_cast<unsigned int>(button), press ? True : False, CurrentTime);
    XSync(d, False);
    return true;
}

} // namespace fakeinput
