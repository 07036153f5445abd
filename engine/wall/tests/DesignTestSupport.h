#pragma once
// Helpers for the stream tests of reference-counted classes.

#include "StreamTestSupport.h"

#include <osg/ref_ptr>

namespace dastel_test {

// Writes an object and reads it into a fresh heap object, which is returned.
template <class T> osg::ref_ptr<T> roundTripRef(const T& object) {
    const std::string bytes = writeBytes([&](outstream& os) { object.pub_write(os); });
    Reader r(bytes);
    osg::ref_ptr<T> back = new T;
    back->pub_read(r.is);
    EXPECT_EQ(r.left(), 0) << "the reader must take exactly the bytes written";
    return back;
}

// A frame around a payload written by body, with the given class version.
template <class Body> std::string framed(int version, Body&& body) {
    return writeBytes([&](outstream& os) {
        os << dastel::kBeginMarker << version;
        body(os);
        os << dastel::kEndMarker;
    });
}

// Reads bytes into target; returns the int thrown as a refused version, or 0.
template <class T> int refusedVersion(const std::string& bytes, T& target) {
    Reader r(bytes);
    try {
        target.pub_read(r.is);
    } catch (int version) {
        return version;
    }
    return 0;
}

} // namespace dastel_test
