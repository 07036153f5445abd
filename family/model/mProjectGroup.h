#pragma once
// The project data of a document: who designs the work, and what and where it is. One object of
// this class in the layer "iGeometricsLayer" holds them; the report reads the first one. Seven
// registry properties of type "string" (category "Progetto"), each with get_/set_ of the same
// name and "" when new:
//   "nomeprogettista"      the designer's name
//   "indirizzoprogettista" the designer's address
//   "telprogettista"       the designer's telephone number
//   "faxprogettista"       the designer's fax number
//   "progetto"             the project's title
//   "comune"               the municipality of the work
//   "data"                 the date of the project, as the user writes it
//
// The record (class version 1): the seven texts in the order above, as strings.

#include "framework/scene/document/iNodeGroup.h"
#include "family/model/mFerrowClass.h"

#include "ferrow_export.h"

#include <string>

class FERROW_EXPORT mProjectGroup : public iNodeGroup {
    FERROW_CLASS(mProjectGroup, iNodeGroup, 1)
    KESTRUM_PROPERTY(std::string, nomeprogettista)
    KESTRUM_PROPERTY(std::string, indirizzoprogettista)
    KESTRUM_PROPERTY(std::string, telprogettista)
    KESTRUM_PROPERTY(std::string, faxprogettista)
    KESTRUM_PROPERTY(std::string, progetto)
    KESTRUM_PROPERTY(std::string, comune)
    KESTRUM_PROPERTY(std::string, data)

public:
    mProjectGroup();
    mProjectGroup(const mProjectGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mProjectGroup() override;

private:
    void registerProperties();
};
