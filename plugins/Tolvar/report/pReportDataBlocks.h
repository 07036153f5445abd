#pragma once
// The blocks of the report that print the project's general information and the descriptive
// data of the model: the section "Info_Generali", the ground-profile table, the fields of the
// wall material, the text that describes a cross-section and the block of one response
// spectrum. Values go in with changeFieldStr, tables with fillTableColor; numbers with
// formatNumber and the decimals each field has.

#include "plugins/Tolvar/report/pReportContext.h"

#include "framework/scene/document/iPropertyTypes.h"

#include <osg/Vec2d>

#include <string>
#include <vector>

class mIsotropicMaterialGroup;
class mSectionGroup;
class pNTSpectrumGroup;

namespace tolvar {

// The designer's, the project's and the program's fields, in this order: "nomeprogettista",
// "indirizzoprogettista", "telprogettista", "faxprogettista", "nome_progetto",
// "comune_progetto", "data_progetto" from the first project data object (mProjectGroup or a
// subclass) of the geometrics layer, then "nomeprogramma" and "versioneprogramma". Without a
// project data object the seven project fields read "--" (the program's fields are still
// written); without the layer nothing is written.
void writeGeneralInfo(pReportContext& context);

// The table "tabprofilo" of 3 columns: one row per point from the second on (number i + 1 from
// the second point's 2, x and y with 2 decimals); without rows (a profile of its starting point
// only) the template's table is left out with its title.
void writeProfileTable(pReportContext& context, const std::vector<osg::Vec2d>& points);

// "nomemateriale" (name), "Young" ("youngmod" x 0.0001: kg/m² to kg/cm²), "Poisson" and
// "pspecmateriale" ("specweight"), numbers with 2 decimals. Nothing for a null material.
void writeMaterialFields(pReportContext& context, mIsotropicMaterialGroup* material);

// "circolare (diametro = D cm)" for an mCircularSectionGroup, "rettangolare (b = B cm, h = H cm)"
// for an mRectangularSectionGroup (exact class names; values from metres, 2 decimals); "" for a
// null section, any other class (derived ones included) or dimensions that cannot be read.
std::string describeSection(mSectionGroup* section);

// The text of the chosen item; "--" when none is chosen or the index is outside the list.
std::string choiceText(const iStringList& list);

// Inserts "SpettroNTC2018.rtf" in front of the marker "Spettro" (which stays, for the next
// spectrum) and fills the copy's fields from the spectrum. Nothing for a null spectrum, without
// the marker or when the insertion fails.
void writeSpectrumBlock(pReportContext& context, pNTSpectrumGroup* spectrum);

} // namespace tolvar
