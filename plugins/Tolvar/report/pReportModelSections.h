#pragma once
// The sections of the report that describe the calculated model: the general theory
// ("Teoria_Generale"), the wall ("Dati_Paratia" with the sub-sections of its cross-section, its
// material and its design criterion) and the soil profile ("Stratigrafia"). Each writer runs
// after its section file was put in place of its marker and fills the fields of that file.

#include "plugins/Tolvar/report/pReportContext.h"

class mSectionGroup;
class pVeskCriterionClsBaseGroup;
class pVeskCriterionClsRectangularGroup;

namespace tolvar {

// Puts the seven theory files in place of their markers (plan visited in byte order).
void writeGeneralTheory(pReportContext& context);

// The wall fields of the first pile wall of the geometrics layer, then the sub-sections:
// "Dati_Sezione" when the wall's section link resolves, "Materiale" when its material is an
// isotropic material, "Criterio_di_Verifica" with the circular or the rectangular file by the
// criterion's class. A sub-section that is not planned has its marker removed. Nothing without
// the layer or the wall.
void writeWallData(pReportContext& context);

// The groundwater field, the ground profile of the first layer and the soil-layer table
// "tabstrati" (15 columns) of the uphill stratigraphy. A layer whose link is dead, that is not
// a soil layer or whose soil link is dead drops the whole soil-layer table.
void writeStratigraphy(pReportContext& context);

// The nine fields of a cross-section, in centimetres; the engine's Jy is the section's "ix", so
// the "y" fields print "ix", "rx", "wx" and the "z" fields "iy", "ry", "wy".
void writeSectionData(pReportContext& context, mSectionGroup& section);

// The fields that both kinds of design criterion share, in their order.
void writeCriterionData(pReportContext& context, pVeskCriterionClsBaseGroup& criterion);

// The shared fields, then the diameter method and the reinforcement percentages.
void writeRectangularCriterionFields(pReportContext& context, pVeskCriterionClsRectangularGroup& criterion);

} // namespace tolvar
