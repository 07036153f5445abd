// The reinforcement layout of one calculation: its links, its shape, and the rebuild of the
// stale layouts with the write-back into the calculation's placed reinforcement.

#include "plugins/Virrel/reinforcement/CarpParatia.h"

#include "engine/utilities/CrossSecProp.h"
#include "engine/wall/checks/xLimitStates.h"
#include "engine/wall/model/xSheetpiling.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeGroup.h"
#include "family/model/mReinforcementSetBaseGroup.h"
#include "product/model/pCalculationGroup.h"
#include "product/model/pSheetPilingGroup.h"
#include "product/model/pVeskCriterionClsBaseGroup.h"
#include "product/model/pVeskReinforcementSetBaseGroup.h"
#include "translation/Lingwe.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

void report(std::vector<std::string>& messages, const char* text) {
    messages.emplace_back(iTranslate(text));
}

// The drawing parameters of the wall, read by name: a missing property, one of another type or
// a failed read count as none.
pVeskReinforcementSetBaseGroup* drawingParametersOf(const pSheetPilingGroup* wall) {
    try {
        const auto link = wall->getPropertyValue<osg::observer_ptr<mReinforcementSetBaseGroup>>("paramDis");
        return dynamic_cast<pVeskReinforcementSetBaseGroup*>(link.get());
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace

CarpParatia::~CarpParatia() {
    clear();
}

void CarpParatia::clear() {
    _params = nullptr;
    _criterion = nullptr;
    _calculation = nullptr;
    _calculationUid = -1;
    _resultsRevision = 0;
    _built = false;
    _pile.reset();
    _beam.reset();
}

bool CarpParatia::readSection(const xPile_Sheetpiling* wall, bool isParete, CarpForma& shape,
                              std::vector<std::string>& messages) {
    if (!wall) {
        report(messages, "Errore: dati solutore paratia non assegnati, ricalcolare e riprovare");
        return false;
    }
    const xCrossSecProp* section = wall->section.get();
    if (!section) {
        report(messages, "Errore: sezione paratia non definita, ricalcolare e riprovare");
        return false;
    }
    if (const auto* rect = dynamic_cast<const xRectSecProp*>(section)) {
        // The wall bends across its thickness (the section's depth): the valle and monte faces
        // lie that far apart; the width runs along the wall.
        shape.kind = isParete ? 2 : 1;
        shape.first = rect->getDepth() * 0.001;  // mm -> m
        shape.second = rect->getWidth() * 0.001; // mm -> m
        return true;
    }
    if (const auto* circ = dynamic_cast<const xCircSecProp*>(section)) {
        shape.kind = 0;
        shape.first = 2.0 * circ->getRadius() * 0.001; // radius in mm -> diameter in m
        shape.second = 0.0;
        return true;
    }
    report(messages, "Errore: sezione paratia non riconosciuta, ricalcolare e riprovare");
    return false;
}

bool CarpParatia::build(pCalculationGroup* calculation, std::vector<std::string>& messages) {
    clear();
    if (!calculation) {
        report(messages, "Calcolo non assegnato");
        return false;
    }
    if (!calculation->get_isValid()) {
        report(messages, "Calcolo non eseguito, eseguire e riprovare");
        return false;
    }
    const osg::ref_ptr<DispData> display = calculation->getDispData();
    xPile_Sheetpiling* wall = display.valid() ? display->wall.get() : nullptr;
    if (!wall) {
        clear();
        report(messages, "Dati della paratia non assegnati,eseguire il calcolo e riprovare");
        return false;
    }
    iLayersManager* layers = iLayersManager::getInstance();
    auto* sheet = dynamic_cast<pSheetPilingGroup*>(
        layers ? layers->findObjectByUniqueId(static_cast<std::int32_t>(wall->getIdObj())) : nullptr);
    pVeskReinforcementSetBaseGroup* params = sheet ? drawingParametersOf(sheet) : nullptr;
    if (!params) {
        report(messages, "Parametri di disegno non assegnati oppure di tipologia non corretta");
        return false;
    }
    _params = params;
    auto* criterion = dynamic_cast<pVeskCriterionClsBaseGroup*>(sheet->get_criterion().get());
    if (!criterion) {
        report(messages, "Criterio non assegnato oppure di tipologia non corretta");
        return false;
    }
    _criterion = criterion;

    auto pile = std::make_unique<CarpPalo>();
    if (!readSection(wall, display->isParete(), pile->shape, messages))
        return false;
    pile->beamHeight = wall->getHtrave() * 0.001; // mm -> m
    if (pile->beamHeight < 1e-8)
        pile->beamHeight = 0.0;
    pile->beamWidth = wall->getBtrave() * 0.001; // mm -> m
    if (pile->beamWidth < 1e-8)
        pile->beamWidth = 0.0;
    pile->pileLength = wall->getLength() * 0.001 - pile->beamHeight; // mm -> m
    // The bars go where the section design put them: its cover is to the bar centres.
    const xReinforcement_Settings* design = wall->checkSettings.reinfSettings.get();
    if (!design) {
        report(messages, "Errore: dati solutore paratia non assegnati, ricalcolare e riprovare");
        return false;
    }
    pile->barAxis = design->getCover() * 0.001;               // mm -> m
    const double beamBarAxis = design->traveSettings.cover * 0.001; // mm -> m
    _pile = std::move(pile);

    auto beam = std::make_unique<CarpTrave>();
    beam->barAxis = beamBarAxis;
    beam->cut.zone.legs = 2;
    if (beam->build(calculation->getUlsCheckRes().trave, *params))
        _beam = std::move(beam);
    // The layouts are stale until the first update.
    if (_beam)
        _beam->state = 0;
    _pile->state = 0;

    _calculation = calculation;
    _calculationUid = calculation->getUniqueId();
    _resultsRevision = calculation->getResultsRevision();
    _built = true;
    return true;
}

bool CarpParatia::linksAlive() const {
    return _params.valid() && _criterion.valid();
}

pCalculationGroup* CarpParatia::getCalculation() const {
    return _calculation.get();
}

bool CarpParatia::isLayoutOf(const pCalculationGroup* calculation) const {
    return calculation && _built && _calculation.get() == calculation &&
           calculation->getUniqueId() == _calculationUid && calculation->getResultsRevision() == _resultsRevision;
}

bool CarpParatia::calculationGone() const {
    return _built && !_calculation.valid();
}

bool CarpParatia::needsUpdate() const {
    return (_pile && !(_pile->state & CarpPalo::validBit)) ||
           (_beam && !(_beam->state & CarpTrave::validBit));
}

void CarpParatia::invalidate(std::uint32_t clearBits, std::uint32_t setBits) {
    if (_pile)
        _pile->state = (_pile->state | setBits) & ~clearBits;
    if (_beam)
        _beam->state = (_beam->state | setBits) & ~clearBits;
}

void CarpParatia::update() {
    osg::ref_ptr<pCalculationGroup> calculation;
    if (!_calculation.lock(calculation) || !linksAlive())
        return;
    const osg::ref_ptr<pVeskReinforcementSetBaseGroup> params = _params.get();
    xUltimateLimitStates& uls = calculation->getUlsCheckRes();

    if (_pile && !(_pile->state & CarpPalo::validBit)) {
        // The placed reinforcement starts again as a copy of the designed one; the layout
        // consumes the copy and then writes what it placed into it.
        xStructuralDesign& design = uls.structural;
        design.checkReinf.deepcopy(design.designReinf);
        CarpPalo::Sections sections;
        for (const osg::ref_ptr<xReinfCrossSection>& s : design.checkReinf.sections)
            if (s.valid() && std::isfinite(s->z))
                sections.push_back(s.get());
        std::stable_sort(
            sections.begin(), sections.end(),
            [](const xReinfCrossSection* a, const xReinfCrossSection* b) { return a->z < b->z; });
        _pile->rebuild(sections, *params);
    }
    if (_beam && !(_beam->state & CarpTrave::validBit)) {
        _beam->state &= ~CarpTrave::validBit;
        if (_beam->build(uls.trave, *params))
            _beam->state |= CarpTrave::validBit;
        else
            _beam.reset(); // the beam's results no longer hold a reinforcement section
    }
}
