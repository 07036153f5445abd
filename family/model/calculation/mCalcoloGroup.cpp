/*
 * Holds the settings, input and results of a wall calculation and keeps them consistent, without
 * calculating anything itself. Both constructors register the properties, set the defaults and
 * connect the slots last, so the values set during construction trigger nothing. After that, a
 * change to a ruled setting runs its slot, which marks a rule; when the outermost ruled setter is
 * done, applyPendingRules corrects the stored value through the same setter. The scenario is kept
 * both as a link and as an id, and two slots keep the id in step. The remaining methods answer
 * which checks the input combinations ask for and empty the calculated data.
 */
#include "family/model/calculation/mCalcoloGroup.h"

#include <osg/ref_ptr>

namespace {

// The thrust-section choices and the global-stability methods, translated when an object is
// made.
const char* const kCalcoloThrustSections[] = {"Automatica", "Verticale per il tacco",
                                              "Inclinata per il tacco e la testa"};
// The stored setting is an index into this list, so the order is part of the saved data: 0 is
// Fellenius and 1 is Bishop. Reordering would change the meaning of existing records.
const char* const kCalcoloFormulations[] = {"Fellenius", "Bishop"};

iStringList calcoloThrustSectionList() {
    // The 3 is the length of the array above and must change with it; the 0 selects the first
    // entry.
    return iStringList(kCalcoloThrustSections, 3, 0);
}

} // namespace

mCalcoloGroup::mCalcoloGroup() {
    registerProperties();
    initMembers();
    connectSlots();
}

// Copies a setting through its setter when it differs from the copy's default.
#define PASHET_CALCOLO_COPY(prop)                                                                            \
    if (m_##prop != source.m_##prop)                                                                         \
    set_##prop(source.m_##prop)

// Starts from the defaults and then takes over the settings that differ. The input, results and
// reinforcement-set data do not appear in the initialiser list, so they are default-constructed
// instead of copied.
mCalcoloGroup::mCalcoloGroup(const mCalcoloGroup& source, const osg::CopyOp& copyop)
    : mCalcBaseGroup(source, copyop) {
    registerProperties();
    initMembers();
    PASHET_CALCOLO_COPY(scenario);
    // Copied by hand because the scenario slots are not connected yet. It also carries over an id
    // that the source has read but not yet resolved to a link.
    scenarioUid = source.scenarioUid;
    PASHET_CALCOLO_COPY(corrtermcohesion);
    PASHET_CALCOLO_COPY(rigidwall);
    PASHET_CALCOLO_COPY(rankine);
    PASHET_CALCOLO_COPY(amplifypushwater);
    PASHET_CALCOLO_COPY(sectionpushover);
    PASHET_CALCOLO_COPY(sectionpushslid);
    PASHET_CALCOLO_COPY(sectionpushlimload);
    PASHET_CALCOLO_COPY(sectionpushdisp);
    PASHET_CALCOLO_COPY(wlim);
    PASHET_CALCOLO_COPY(slim);
    PASHET_CALCOLO_COPY(extvolsignificativodefault);
    PASHET_CALCOLO_COPY(extvolsignificativo);
    // Validity is not taken from the source, because the results it vouches for are not copied
    // either.
    set_isvalid(false);
    calculatedWallUid = -1;
    // Ruled values arrive here as the source holds them; no rule checks them, since the slots are
    // connected at the end.
    PASHET_CALCOLO_COPY(formulazione);
    PASHET_CALCOLO_COPY(widthstripe);
    PASHET_CALCOLO_COPY(stepradius);
    PASHET_CALCOLO_COPY(resistenzapassiva);
    PASHET_CALCOLO_COPY(aliquotaresistenza);
    PASHET_CALCOLO_COPY(sottospintaidraulica);
    PASHET_CALCOLO_COPY(effettoinclcarico);
    PASHET_CALCOLO_COPY(fondnastriforme);
    PASHET_CALCOLO_COPY(kishida);
    PASHET_CALCOLO_COPY(profsignificativadefault);
    PASHET_CALCOLO_COPY(profsignificativa);
    PASHET_CALCOLO_COPY(shearstrengthpile);
    PASHET_CALCOLO_COPY(percshearstrpile);
    connectSlots();
}

#undef PASHET_CALCOLO_COPY

mCalcoloGroup::~mCalcoloGroup() = default;

void mCalcoloGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        iClass* cls = staticClass();
        using C = mCalcoloGroup;
        // The first string is the registry's type name, which need not be the C++ type: isvalid is
        // a bool member registered as "_intbool".
        __register_property__(cls, "_intbool", "isvalid", "Internal", &C::get_isvalid, &C::set_isvalid);
        __register_property__(cls, "osg::observer_ptr<mCalcScenarioBaseGroup>", "scenario", "Generic",
                              &C::get_scenario, &C::set_scenario);
        __register_property__(cls, "bool", "corrtermcohesion", "Generic", &C::get_corrtermcohesion,
                              &C::set_corrtermcohesion);
        __register_property__(cls, "bool", "rigidwall", "Generic", &C::get_rigidwall, &C::set_rigidwall);
        __register_property__(cls, "bool", "rankine", "Generic", &C::get_rankine, &C::set_rankine);
        __register_property__(cls, "bool", "amplifypushwater", "Generic", &C::get_amplifypushwater,
                              &C::set_amplifypushwater);
        __register_property__(cls, "iStringList", "sectionpushover", "VerRibaltamento",
                              &C::get_sectionpushover, &C::set_sectionpushover);
        __register_property__(cls, "bool", "resistenzapassiva", "VerificaScorrimento",
                              &C::get_resistenzapassiva, &C::set_resistenzapassiva);
        __register_property__(cls, "double", "aliquotaresistenza", "VerificaScorrimento",
                              &C::get_aliquotaresistenza, &C::set_aliquotaresistenza);
        __register_property__(cls, "iStringList", "sectionpushslid", "VerificaScorrimento",
                              &C::get_sectionpushslid, &C::set_sectionpushslid);
        __register_property__(cls, "bool", "sottospintaidraulica", "VerificaCaricoLimite",
                              &C::get_sottospintaidraulica, &C::set_sottospintaidraulica);
        __register_property__(cls, "bool", "effettoinclcarico", "VerificaCaricoLimite",
                              &C::get_effettoinclcarico, &C::set_effettoinclcarico);
        __register_property__(cls, "bool", "fondnastriforme", "VerificaCaricoLimite", &C::get_fondnastriforme,
                              &C::set_fondnastriforme);
        __register_property__(cls, "bool", "profsignificativadefault", "VerificaCaricoLimite",
                              &C::get_profsignificativadefault, &C::set_profsignificativadefault);
        __register_property__(cls, "double", "profsignificativa", "VerificaCaricoLimite",
                              &C::get_profsignificativa, &C::set_profsignificativa);
        __register_property__(cls, "bool", "kishida", "VerificaCaricoLimite", &C::get_kishida,
                              &C::set_kishida);
        __register_property__(cls, "iStringList", "sectionpushlimload", "VerificaCaricoLimite",
                              &C::get_sectionpushlimload, &C::set_sectionpushlimload);
        __register_property__(cls, "double", "wlim", "VerSpostamenti", &C::get_wlim, &C::set_wlim);
        __register_property__(cls, "double", "slim", "VerSpostamenti", &C::get_slim, &C::set_slim);
        __register_property__(cls, "bool", "extvolsignificativodefault", "VerSpostamenti",
                              &C::get_extvolsignificativodefault, &C::set_extvolsignificativodefault);
        __register_property__(cls, "double", "extvolsignificativo", "VerSpostamenti",
                              &C::get_extvolsignificativo, &C::set_extvolsignificativo);
        __register_property__(cls, "iStringList", "sectionpushdisp", "VerSpostamenti",
                              &C::get_sectionpushdisp, &C::set_sectionpushdisp);
        __register_property__(cls, "iStringList", "formulazione", "VerStabilitaGlobale", &C::get_formulazione,
                              &C::set_formulazione);
        __register_property__(cls, "double", "widthstripe", "VerStabilitaGlobale", &C::get_widthstripe,
                              &C::set_widthstripe);
        __register_property__(cls, "double", "stepradius", "VerStabilitaGlobale", &C::get_stepradius,
                              &C::set_stepradius);
        __register_property__(cls, "bool", "shearstrengthpile", "VerStabilitaGlobale",
                              &C::get_shearstrengthpile, &C::set_shearstrengthpile);
        __register_property__(cls, "double", "percshearstrpile", "VerStabilitaGlobale",
                              &C::get_percshearstrpile, &C::set_percshearstrpile);
    });
}

// The defaults, through the setters, before the slots are connected (so they pass no rule).
void mCalcoloGroup::initMembers() {
    // No rule runs at this stage, so a default outside its limits would stay until the next
    // change. The present ones fit: 50 and 20 lie within 0 to 100, 1.0 and 2.0 are above 0.5, and
    // both 0.5 values are above 0.1.
    calculatedWallUid = -1;
    set_isvalid(false);
    scenarioUid = -1;
    set_corrtermcohesion(true);
    set_rigidwall(false);
    set_rankine(true);
    set_amplifypushwater(true);
    // The four section settings each get a list of their own, so their selected indexes vary
    // independently.
    set_sectionpushover(calcoloThrustSectionList());
    set_sectionpushslid(calcoloThrustSectionList());
    set_sectionpushlimload(calcoloThrustSectionList());
    set_sectionpushdisp(calcoloThrustSectionList());
    set_wlim(10.0);
    set_slim(5.0);
    set_formulazione(iStringList(kCalcoloFormulations, 2, 0));
    set_widthstripe(0.5);
    set_stepradius(0.5);
    set_resistenzapassiva(true);
    set_aliquotaresistenza(50.0);
    set_sottospintaidraulica(true);
    set_effettoinclcarico(true);
    set_fondnastriforme(false);
    set_kishida(true);
    set_profsignificativadefault(true);
    set_profsignificativa(1.0);
    set_extvolsignificativodefault(true);
    set_extvolsignificativo(2.0);
    set_shearstrengthpile(true);
    set_percshearstrpile(20.0);
}

void mCalcoloGroup::connectSlots() {
    // The scenario needs both signals: the first clears the id, the second fills it in. The seven
    // connections after these serve the ruled properties, one for each RuleBit.
    scenarioChanging.connect(this, &mCalcoloGroup::slotScenarioChanging);
    scenarioChanged.connect(this, &mCalcoloGroup::slotScenarioChanged);
    widthstripeChanged.connect(this, &mCalcoloGroup::slotwidthstripeChanged);
    stepradiusChanged.connect(this, &mCalcoloGroup::slotstepradiusChanged);
    aliquotaresistenzaChanged.connect(this, &mCalcoloGroup::slotaliquotaresistenzaChanged);
    profsignificativaChanged.connect(this, &mCalcoloGroup::slotprofsignificativaChanged);
    extvolsignificativoChanged.connect(this, &mCalcoloGroup::slotextvolsignificativoChanged);
    formulazioneChanged.connect(this, &mCalcoloGroup::slotformulazioneChanged);
    percshearstrpileChanged.connect(this, &mCalcoloGroup::slotpercshearstrpileChanged);
}

// ---- the scenario link --------------------------------------------------------------------------

void mCalcoloGroup::slotScenarioChanging(Kestrum*, mCalcoloScenarioObserver) {
    // Clearing first covers a change to an empty link: the slot after the change then finds
    // nothing to lock and the id stays -1. Linking a scenario with id 12 takes the id to -1 and
    // then to 12.
    scenarioUid = -1;
}

void mCalcoloGroup::slotScenarioChanged(Kestrum*, mCalcoloScenarioObserver value) {
    osg::ref_ptr<mCalcScenarioBaseGroup> scenario;
    if (value.lock(scenario))
        scenarioUid = scenario->getUniqueId();
}

void mCalcoloGroup::resolveLinks() {
    // The base binds the centre grid.
    mCalcBaseGroup::resolveLinks();
    if (scenarioUid == -1)
        return;
    // The cast yields null both for an id that is not found and for an object of another class.
    // The lookup has to finish before the setter runs, because the slot before the change
    // overwrites scenarioUid with -1.
    if (auto* scenario = dynamic_cast<mCalcScenarioBaseGroup*>(findObjectByUniqueId(scenarioUid)))
        set_scenario(mCalcoloScenarioObserver(scenario));
}

void mCalcoloGroup::updateTargetUid(std::int32_t oldUid, std::int32_t newUid) {
    mCalcBaseGroup::updateTargetUid(oldUid, newUid);
    // Changes just the stored number; the link points at the object itself and needs no update
    // when ids are renumbered.
    if (scenarioUid == oldUid)
        scenarioUid = newUid;
}

// ---- the rules ----------------------------------------------------------------------------------

void mCalcoloGroup::slotaliquotaresistenzaChanged(Kestrum*, double) {
    // The value passed by the signal is ignored here and in the slots below. A rule may run later
    // than its signal, so applyRule reads the member as it is by then.
    ruleFired(ruleAliquotaresistenza);
}

void mCalcoloGroup::slotpercshearstrpileChanged(Kestrum*, double) {
    ruleFired(rulePercshearstrpile);
}

void mCalcoloGroup::slotextvolsignificativoChanged(Kestrum*, double) {
    ruleFired(ruleExtvolsignificativo);
}

void mCalcoloGroup::slotprofsignificativaChanged(Kestrum*, double) {
    ruleFired(ruleProfsignificativa);
}

void mCalcoloGroup::slotstepradiusChanged(Kestrum*, double) {
    ruleFired(ruleStepradius);
}

void mCalcoloGroup::slotwidthstripeChanged(Kestrum*, double) {
    ruleFired(ruleWidthstripe);
}

void mCalcoloGroup::slotformulazioneChanged(Kestrum*, iStringList) {
    ruleFired(ruleFormulazione);
}

void mCalcoloGroup::ruleFired(unsigned rule) {
    // The setter raises the depth before it notifies, so a signal sent from inside it lands here
    // and is put off. Marks are combined as bits, so a rule that fires several times before it is
    // applied is held once.
    if (m_settingDepth > 0) {
        m_pendingRules |= rule;
        return;
    }
    applyRule(rule);
}

void mCalcoloGroup::applyPendingRules() {
    // A correction sets a value again, which may mark rules once more: go on until none waits.
    while (m_pendingRules != 0) {
        const unsigned pending = m_pendingRules;
        // Cleared before the rules run, so that marks made by their corrections are not wiped
        // afterwards. For set_widthstripe(0.05), the rule sets 0.1, that setter marks the same bit
        // again and applies it on its way out, and 0.1 passes unchanged.
        m_pendingRules = 0;
        // Walks the bits from 1 to 64, so ruleFormulazione has to remain the highest one; a rule
        // with a higher bit would be cleared without being applied.
        for (unsigned bit = 1; bit <= ruleFormulazione; bit <<= 1)
            if (pending & bit)
                applyRule(bit);
    }
}

// Each rule reads the stored value, so applying it twice changes nothing.
void mCalcoloGroup::applyRule(unsigned rule) {
    // Limits a value to 0 through 100: -5 becomes 0, 130 becomes 100 and 50 stays 50.
    auto clampPercent = [](double v) { return v < 0.0 ? 0.0 : (v > 100.0 ? 100.0 : v); };
    switch (rule) {
    case ruleAliquotaresistenza:
        // The setter is called just when the clamp alters the value. This ends the chain, because
        // the corrected value passes the same test without another call.
        if (clampPercent(m_aliquotaresistenza) != m_aliquotaresistenza)
            set_aliquotaresistenza(clampPercent(m_aliquotaresistenza));
        break;
    case rulePercshearstrpile:
        if (clampPercent(m_percshearstrpile) != m_percshearstrpile)
            set_percshearstrpile(clampPercent(m_percshearstrpile));
        break;
    case ruleExtvolsignificativo:
        // There is a lower limit but no upper one: 0.2 is raised to 0.5, while 40 is kept.
        if (m_extvolsignificativo < 0.5)
            set_extvolsignificativo(0.5);
        break;
    case ruleProfsignificativa:
        if (m_profsignificativa < 0.5)
            set_profsignificativa(0.5);
        break;
    case ruleStepradius:
        if (m_stepradius < 0.1)
            set_stepradius(0.1);
        break;
    case ruleWidthstripe:
        if (m_widthstripe < 0.1)
            set_widthstripe(0.1);
        break;
    case ruleFormulazione:
        // With the two default methods, indexes 0 and 1 are kept, while -1 and 2 both go back to
        // 0.
        if (m_formulazione.current < 0 ||
            m_formulazione.current >= std::int32_t(m_formulazione.list.size())) {
            // The correction is made on a copy so that the stored list still holds the old index
            // when the setter runs; edited in place, old and new value would be the same.
            iStringList corrected = m_formulazione;
            corrected.current = 0;
            set_formulazione(corrected);
        }
        break;
    // Expects a single bit. A combination of several matches no case and does nothing, which is
    // why applyPendingRules passes them one at a time.
    default:
        break;
    }
}

// ---- the checks of the calculation --------------------------------------------------------------

namespace {

bool calcoloCombinationHas(const mCombFramework& combination, mTipologieVerifica type) {
    // The switch has no default, so a compiler can warn when a new check type is added without its
    // flag here.
    switch (type) {
    case tvStrutturale:
        return combination.getStrutturale();
    case tvRibaltamento:
        return combination.getRibaltamento();
    case tvScorrimento:
        return combination.getScorrimento();
    case tvCaricoLimite:
        return combination.getCaricoLimite();
    case tvStabilitaGlobale:
        return combination.getStabilitaGlobale();
    case tvTensioniEsercizio:
        return combination.getTensioniesercizio();
    case tvFessurazione:
        return combination.getFessurazione();
    case tvSpostamenti:
        return combination.getSpostamenti();
    }
    // Reached when an integer outside the enumerators was cast to the type; it counts as a check
    // that is not asked for.
    return false;
}

} // namespace

bool mCalcoloGroup::getIsExecute(mTipologieVerifica type) const {
    // Looks at the input combinations and not at the results, and stops at the first match. After
    // clearDatiCalcolo the answer is therefore false for every type.
    for (const mCombFramework& combination : datiInput.combinations)
        if (calcoloCombinationHas(combination, type))
            return true;
    return false;
}

bool mCalcoloGroup::getIsExecute(mTipologieVerifica type, int combination) const {
    // The index is tested while still signed; converted first, -1 would become a huge unsigned
    // position.
    if (combination < 0 || combination >= int(datiInput.combinations.size()))
        return false;
    return calcoloCombinationHas(datiInput.combinations[std::size_t(combination)], type);
}

void mCalcoloGroup::clearDatiCalcolo() {
    // Done before anything is emptied, so that the object does not claim to be valid while its
    // data is already gone. Listeners to this change still find the old input and results in
    // place.
    set_isvalid(false);
    datiInput.solverData.clear();
    datiInput.combinations.clear();
    datiInput.conditions.clear();
    // Drops this object's references; a spectrum set that a copied mDatiInput also holds lives on
    // there.
    datiInput.spectra.clear();
    results.clear();
    calculatedWallUid = -1;
    reinforcementSetData.clear();
}
