#pragma once
// The base of the command line in which the user types the input of the current tool's step: a
// number, two or three coordinates, absolute or, with "@", relative to the last point released.
// The typed-input widget derives from it, calls dataAccepted with the confirmed text and shows
// the text that setDefaultData gives it. The interactor manager holds at most one handler.
//
// GUI thread only.

#include "korrin_export.h"

#include "platform/kestrum/Kestrum.h"

#include <osg/Vec3f>

#include <string>

class iInteractorManager;

class KORRIN_EXPORT iInteractorInputHandler : public Kestrum {
    KESTRUM_DECLARE(iInteractorInputHandler, Kestrum, 1)

public:
    iInteractorInputHandler();
    iInteractorInputHandler(const iInteractorInputHandler& other);
    ~iInteractorInputHandler() override;

    // Set while the user types coordinates: the viewer's single-key commands stay off.
    void setBusy(bool busy) { _busy = busy; }
    bool isBusy() const { return _busy; }

    // The message sent (type 1) for a text that is not a valid number where one is expected.
    static const char* const InvalidValueMessage;

    // Reads `text` for the current tool's step type into v; false for a text that gives no
    // input (nothing to read, or a step that takes none) and, with `invalid` set, for a part that
    // is not a number (or not an integer on an integer step). `relative` tells whether "@" was
    // typed. Numbers use the point as decimal separator whatever the locale.
    static bool parse(const std::string& text, int type, osg::Vec3f& v, bool& relative, bool& invalid);

protected:
    friend class iInteractorManager;

    // Feeds the current tool of the interactor manager with the point typed, as if clicked
    // there. A refused text feeds nothing, stays where it is and is reported by the manager.
    void dataAccepted(const std::string& text);
    // Shows `text` as the content; nothing here.
    virtual void setDefaultData(const std::string& text);

private:
    bool _busy = false;
};
