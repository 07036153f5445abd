#pragma once
// The site of a site search: the address the user gave (UTF-8 text) and the place's longitude and
// latitude in degrees. A spectrum keeps the site it was made for in its property "sito" of this
// type.
//
// Stream form (the handler of the type name "iGoogleSerch"): the address as an int32 byte count
// and its UTF-8 bytes, then the longitude and the latitude as doubles. Two sites differ when any
// of the three differs.

#include "ferrow_export.h"

#include <string>
#include <utility>

struct FERROW_EXPORT iGoogleSerch {
    std::string address;
    double longitude = 0.0;
    double latitude = 0.0;

    iGoogleSerch() = default;
    iGoogleSerch(std::string address, double longitude, double latitude)
        : address(std::move(address)), longitude(longitude), latitude(latitude) {}
    iGoogleSerch(const iGoogleSerch&) = default;
    iGoogleSerch(iGoogleSerch&&) = default;
    iGoogleSerch& operator=(const iGoogleSerch&) = default;
    iGoogleSerch& operator=(iGoogleSerch&&) = default;

    bool operator!=(const iGoogleSerch& other) const {
        return address != other.address || longitude != other.longitude || latitude != other.latitude;
    }
    bool operator==(const iGoogleSerch& other) const { return !(*this != other); }
};

class iInStream;
class iOutStream;

namespace ferrow {

// The stream form above. A short stream leaves `site` as it was.
FERROW_EXPORT void readSite(iInStream& in, iGoogleSerch& site);
FERROW_EXPORT void writeSite(iOutStream& out, const iGoogleSerch& site);

} // namespace ferrow
