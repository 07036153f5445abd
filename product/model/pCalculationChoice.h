#pragma once
// Which calculation the commands act on, whether its results may be shown, and the validity of
// the calculations kept in step with the model.
//
// The selected calculation is the first selected object of the layer "mCalcoliLayer" whose
// class is "pCalculationGroup" or a class derived from it, in the layer's selection order: the
// calculation that "Calcolo" computes. "Controllo dati...", the calculation panel, "Diagrammi",
// "Armatura" and "Stampa relazione" take the same one, so with several selected they all act on
// the first, and with none they all say so.
//
// A calculation's results belong to the model as it was when it ran. Every step of the model
// stored for undo (iLayersManager::modelAboutToChange) clears the validity flag of every
// calculation before the step's snapshot is taken: the results stay, and an undo of the step
// does not make them valid again.

#include "brenmo_export.h"

#include <string>

class iLayersManager;
class pCalculationGroup;

namespace brenmo {

// The selected calculation (above), or null: no layer "mCalcoliLayer", nothing of the class
// selected.
BRENMO_EXPORT pCalculationGroup* selectedCalculation();

// Why the results of `calculation` cannot be shown, translated, in the program's words; empty
// when it holds valid results. A calculation whose last run failed says so with the failure
// (pCalculationGroup::getRunFailure) until the model changes.
BRENMO_EXPORT std::string resultsUnavailableReason(const pCalculationGroup* calculation);

// The untranslated texts of resultsUnavailableReason.
extern BRENMO_EXPORT const char* const NoCalculationText;
extern BRENMO_EXPORT const char* const CalculationOutOfDateText;
extern BRENMO_EXPORT const char* const CalculationFailedText;

// Clears the validity flag of every calculation of "mCalcoliLayer" (their results stay) and
// the failure of their last run, which the model change makes out of date.
BRENMO_EXPORT void invalidateCalculations();

// Makes every model step that `manager` stores clear the validity of the calculations. Once per
// manager: a second call changes nothing.
BRENMO_EXPORT void followModelChanges(iLayersManager* manager);

} // namespace brenmo
