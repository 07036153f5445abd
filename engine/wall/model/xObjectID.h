#pragma once
// Identity of an input object and a free description: small persistent bases of many engine
// classes.

#include "dastel_export.h"

#include "engine/wall/model/xPersistent.h"

#include <string>
#include <utility>

// Name and id of an input object (base of loads, load conditions and pressure diagrams).
// Assignment goes through the virtual copy, so assigning through a base reference copies the
// whole derived object; derived classes override copy to copy their own members as well.
class DASTEL_EXPORT xObjectID {
public:
    xObjectID() { xObjectID::reset(); }
    xObjectID(const xObjectID& other) : m_name(other.m_name), m_id(other.m_id) {}
    virtual ~xObjectID() = default;

    void operator=(const xObjectID& other) { copy(other); }

    // id -1, empty name.
    virtual void reset();
    virtual void copy(const xObjectID& other);

    DASTEL_IO_CLASS()

    void setObjectID(xlong32 id, const std::string& name);
    xlong32 getID() const { return m_id; }
    const std::string& getName() const { return m_name; }

protected:
    std::string m_name;
    xlong32 m_id = -1;
};

// A free description (base of the check settings and of the seismic actions).
class DASTEL_EXPORT xDescription {
public:
    xDescription() = default;
    virtual ~xDescription() = default;

    virtual void reset() { m_description.clear(); }

    DASTEL_IO_CLASS()

    const std::string& get_Description() const { return m_description; }
    void set_Description(std::string description) { m_description = std::move(description); }

protected:
    std::string m_description;
};
