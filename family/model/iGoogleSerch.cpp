/*
 * Reads and writes a site in its stream form and registers both operations under the type name
 * when the library loads, so that generic code holding only a void pointer can use them.
 */
#include "family/model/iGoogleSerch.h"

#include "platform/kestrum/iStream.h"
#include "platform/kestrum/iStreamHandler.h"

namespace ferrow {

void readSite(iInStream& in, iGoogleSerch& site) {
    std::string address = in.readString();
    const double longitude = in.readDouble();
    const double latitude = in.readDouble();
    // Checked before the assignment, so a stream that ends after the address cannot pair a new
    // address with old coordinates.
    if (in.fail())
        return;
    site = iGoogleSerch(std::move(address), longitude, latitude);
}

void writeSite(iOutStream& out, const iGoogleSerch& site) {
    out.writeString(site.address);
    out.writeDouble(site.longitude);
    out.writeDouble(site.latitude);
}

} // namespace ferrow

namespace {

// The pointer must address an iGoogleSerch, since static_cast checks nothing.
void readHandler(iInStream& in, void* value) {
    ferrow::readSite(in, *static_cast<iGoogleSerch*>(value));
}

void writeHandler(iOutStream& out, const void* value) {
    ferrow::writeSite(out, *static_cast<const iGoogleSerch*>(value));
}

// When the library is loaded (the handler registry is a function-local static).
struct SiteHandlers {
    SiteHandlers() { iStreamHandler::registerNewIOHandlers("iGoogleSerch", &readHandler, &writeHandler); }
};

const SiteHandlers siteHandlers;

} // namespace
