#pragma once
// The sections of the report that print the actions of a calculation and its settings: the load
// conditions with their loads ("Condizioni_di_Carico"), the response spectra of the seismic
// combinations ("Spettri_di_Risposta"), the scenario with one block per load combination
// ("Scenario_di_Calcolo") and the settings of the calculation ("Settaggi_di_Calcolo"), with the
// two blocks they repeat: the combination block and the load tables of one condition.
//
// The report runs the four writers in that order, after each section file went in place of its
// marker. The condition, combination and spectrum copies share field names ("descrizione" in
// every condition and every combination): each copy is filled before the next one goes in, so
// its fields are the first ones left in the document; and every condition copy is filled before
// the first combination copy goes in.
//
// Loads are read as the calculation reads them: the loads under the uphill stratigraphy, then
// those under the wall; the kind of a load by its class or a registered subclass, in the order
// of the calculation's mapping; the values through the family load bases, in the units the
// document stores (printed with 2 decimals).

#include "plugins/Tolvar/report/pReportContext.h"

#include <osg/Node>
#include <osg/observer_ptr>
#include <osg/ref_ptr>

#include <map>
#include <string>
#include <vector>

class iTextDocumentTable;
class mCaricoGroup;
class mLoadConditionGroup;
class pCalculationGroup;
class pCombination;

namespace tolvar {

// Inserts "Combinazioni_di Carico.rtf" in front of the marker "combinazioni" (which stays, for
// the next combination) and fills the copy: number index + 1, name, active checks ("Nessuna"
// when none), type, spectrum and seismic factor (both empty when the spectrum is gone), the ten
// soil factors, the eight resistance fields (one per group, each group once) and the table
// "tabcondizionidicarico" (the three predefined groups whose flag is set, then every checked
// condition of `conditions`, in order; a dead condition link adds no row). A resistance group
// without a value reads as 0. Nothing without the marker or when the insertion fails.
void writeCombinationBlock(pReportContext& context, int index,
                           const std::vector<osg::observer_ptr<mLoadConditionGroup>>& conditions,
                           pCombination& combination);

// Appends the load's row to the table of its kind (created with 0 rows and the kind's column
// count at its first load): "CaricoUniformeTerreno", "CaricoNastriformeTerreno",
// "CaricoLineareTerreno" or "CaricoLineareParatia", "CaricoPuntiformeTerreno" or
// "CaricoPuntiformeParatia" (on the ground when the target is a soil layer),
// "CoppiaDistribuitaParatia", "CoppiaConcentrataParatia". A null load, a load of another class
// and a linear or point load without a live target add nothing.
void addLoadRow(std::map<std::string, iTextDocumentTable>& tables, mCaricoGroup* load);

// The loads of `loads` whose condition link resolves to the condition (same unique id), in
// order; true when there is at least one. A null condition has no loads.
bool collectConditionLoads(const std::vector<osg::ref_ptr<osg::Node>>& loads,
                           const mLoadConditionGroup* condition, std::vector<mCaricoGroup*>& out);

// One condition copy per condition link of the scenario's set, in front of
// "Condizione_di_Carico", numbered by list position + 1, with one load section per kind of load
// of the condition (in key order), or "Nessun carico definito per questa condizione..." without
// loads; a dead link is skipped. Without conditions the marker becomes "Nessuna condizione di
// carico definita...". Nothing without a scenario; without the geometrics layer, the uphill
// stratigraphy or the wall the marker stays.
void writeLoadConditions(pReportContext& context, pCalculationGroup& calculation);

// One spectrum block per seismic combination whose spectrum is an NTC 2018 spectrum (a spectrum
// used twice gives two blocks); without any, "Spettro" becomes "Nessuna combinazione sismica
// definita.". Nothing without a scenario.
void writeResponseSpectra(pReportContext& context, pCalculationGroup& calculation);

// "nomescen" and one combination block per combination; then the marker "combinazioni" goes.
// Nothing without a scenario.
void writeScenario(pReportContext& context, pCalculationGroup& calculation);

// "nomecalcolo", "nomescenario" ("--" without a scenario), the two earth-pressure formulations
// and the global-stability method ("--" when none is chosen), the slice width and the radius
// step (2 decimals).
void writeCalculationSettings(pReportContext& context, pCalculationGroup& calculation);

} // namespace tolvar
