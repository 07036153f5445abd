/*
 * Holds the settings, the scenario link and the engine results of one calculation, and moves them
 * to and from the document record. Both constructors set the values first and connect the slots
 * last; from then on the slots pass link changes to the scenario id and hold the two step widths
 * at 0.1 or more. read takes the fields in the order write puts them, leaves the scenario as a
 * bare id for resolveLinks to bind, and restores the valid flag only when the results block was
 * read whole. clearResults, noteResultsChanged and read each take a new revision number.
 */
#include "product/model/pCalculationGroup.h"

#include "engine/wall/model/xNameTables.h"
#include "engine/wall/model/xStream.h"
#include "platform/kestrum/iStream.h"

#include <mutex>

namespace {

constexpr double kMinimumStep = 0.1;
constexpr std::int32_t kResultsBlockVersion = 2;

struct FormulationMaps {
    iSimpleMapList nonSeismic;
    iSimpleMapList seismic;
};

// Splits the engine's table by its seismic flag and turns each half round, from number to label
// into label to number. The maps are built once and keep their address for the whole process,
// which matters because every choice holds a pointer to its map.
const FormulationMaps& formulationMaps() {
    static const FormulationMaps maps = [] {
        FormulationMaps m;
        for (const auto& [number, entry] : *xformulType_Map())
            (entry.first ? m.seismic : m.nonSeismic)[entry.second] = number;
        return m;
    }();
    return maps;
}

// The choice of the first label of a map.
iSimpleMapListPtr firstCalcOf(const iSimpleMapList* map) {
    // An empty map has no first label to dereference, so the choice is then 0.
    return iSimpleMapListPtr(map, map->empty() ? 0 : map->begin()->second);
}

const char* const kFormulations[] = {"Fellenius", "Bishop"};

// One results part: the object's frame, preceded by its byte count.
template <class T> void writePart(const T& object, iOutStream& out) {
    outstream os(&out);
    write_embedded(object, os);
}

} // namespace

const iSimpleMapList* pCalculationGroup::nonSeismicFormulations() {
    return &formulationMaps().nonSeismic;
}

const iSimpleMapList* pCalculationGroup::seismicFormulations() {
    return &formulationMaps().seismic;
}

pCalculationGroup::pCalculationGroup() : _dispData(new DispData) {
    registerProperties();
    _scenarioUid.set(-1);
    set_nonseismcond(firstCalcOf(nonSeismicFormulations()));
    set_seismcond(firstCalcOf(seismicFormulations()));
    set_formulation(iStringList(kFormulations, 2, 0));
    set_widthstripe(0.5);
    set_stepradius(0.5);
    set_stepMolle(0.25);
    set_dispLimBowles(2.54);
    set_isValid(false);
    set_lineare(false);
    set_toll_mm(0.001);
    set_maxiter(100);
    // Connected last, so the defaults above are stored without running the slots.
    connectSlots();
}

pCalculationGroup::pCalculationGroup(const pCalculationGroup& source, const osg::CopyOp& copyop)
    : mCalcBaseGroup(source, copyop) {
    registerProperties();
    if (&source != this) {
        // The slots are not connected yet, so the link and its id are handed over together here
        // instead of the id following the link.
        _scenarioUid.copyFrom(this, &pCalculationGroup::set_scenario, source.m_scenario, source._scenarioUid);
        set_nonseismcond(source.m_nonseismcond);
        set_seismcond(source.m_seismcond);
        set_formulation(source.m_formulation);
        set_widthstripe(source.m_widthstripe);
        set_stepradius(source.m_stepradius);
        set_stepMolle(source.m_stepMolle);
        set_dispLimBowles(source.m_dispLimBowles);
    }
    set_isValid(false);
    if (&source != this) {
        set_lineare(source.m_lineare);
        set_toll_mm(source.m_toll_mm);
        set_maxiter(source.m_maxiter);
    }
    connectSlots();
}

pCalculationGroup::~pCalculationGroup() = default;

void pCalculationGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        using C = pCalculationGroup;
        iClass* cls = staticClass();
        __register_property__(cls, "osg::observer_ptr<mCalcScenarioBaseGroup>", "scenario", "Generic",
                              &C::get_scenario, &C::set_scenario);
        __register_property__(cls, "iSimpleMapListPtr", "nonseismcond", "EarthPressure", &C::get_nonseismcond,
                              &C::set_nonseismcond);
        __register_property__(cls, "iSimpleMapListPtr", "seismcond", "EarthPressure", &C::get_seismcond,
                              &C::set_seismcond);
        __register_property__(cls, "iStringList", "formulation", "VerStabilitaGlobale", &C::get_formulation,
                              &C::set_formulation);
        __register_property__(cls, "double", "widthstripe", "VerStabilitaGlobale", &C::get_widthstripe,
                              &C::set_widthstripe);
        __register_property__(cls, "double", "stepradius", "VerStabilitaGlobale", &C::get_stepradius,
                              &C::set_stepradius);
        __register_property__(cls, "double", "stepMolle", "Fem", &C::get_stepMolle, &C::set_stepMolle);
        __register_property__(cls, "double", "dispLimBowles", "Fem", &C::get_dispLimBowles, &C::set_dispLimBowles);
        __register_property__(cls, "bool", "lineare", "Solutore", &C::get_lineare, &C::set_lineare);
        __register_property__(cls, "double", "toll_mm", "Solutore", &C::get_toll_mm, &C::set_toll_mm);
        __register_property__(cls, "int", "maxiter", "Solutore", &C::get_maxiter, &C::set_maxiter);
        __register_property__(cls, "HideProperty_bool", "isValid", "Internal", &C::get_isValid, &C::set_isValid);
    });
}

void pCalculationGroup::connectSlots() {
    scenarioChanging.connect(this, &pCalculationGroup::slotscenarioChanging);
    scenarioChanged.connect(this, &pCalculationGroup::slotscenarioChanged);
    widthstripeChanged.connect(this, &pCalculationGroup::slotwidthstripeChanged);
    stepradiusChanged.connect(this, &pCalculationGroup::slotstepradiusChanged);
}

void pCalculationGroup::slotscenarioChanging(Kestrum*, pScenarioObserver) {
    _scenarioUid.linkChanging();
}

void pCalculationGroup::slotscenarioChanged(Kestrum*, pScenarioObserver value) {
    _scenarioUid.linkChanged(value);
}

// A width of 0.05 is stored first and then replaced by 0.1 from inside the change signal. The
// correction ends there, because 0.1 is not below the minimum when the slot looks at it again.
void pCalculationGroup::slotwidthstripeChanged(Kestrum*, double value) {
    if (value < kMinimumStep)
        set_widthstripe(kMinimumStep);
}

void pCalculationGroup::slotstepradiusChanged(Kestrum*, double value) {
    if (value < kMinimumStep)
        set_stepradius(kMinimumStep);
}

void pCalculationGroup::clearResults() {
    _calcResults.reset();
    _ulsResults.reset();
    _slsResults.reset();
    _runFailure.clear();
    set_isValid(false);
    // Comes last, so a listener of resultsChanged finds the results empty, the flag false and no
    // failure text.
    noteResultsChanged();
}

namespace {

// One counter serves all calculations and its first number is 1. The initial 0 of an object
// therefore means that its results were neither read nor replaced since it was built.
std::uint64_t nextResultsRevision() {
    static std::uint64_t last = 0;
    return ++last;
}

} // namespace

void pCalculationGroup::noteResultsChanged() {
    // Renewed before the signal, so a listener that compares revisions already sees the new
    // number.
    _resultsRevision = nextResultsRevision();
    resultsChanged(this);
}

void pCalculationGroup::resolveLinks() {
    mCalcBaseGroup::resolveLinks();
    // An id that finds no scenario leaves the link as it is. A found one goes in through the
    // setter, so the link slots run as for any other change.
    if (mCalcScenarioBaseGroup* scenario = _scenarioUid.find(this))
        set_scenario(pScenarioObserver(scenario));
}

void pCalculationGroup::updateTargetUid(std::int32_t oldUid, std::int32_t newUid) {
    mCalcBaseGroup::updateTargetUid(oldUid, newUid);
    _scenarioUid.updateTargetUid(oldUid, newUid);
}

void pCalculationGroup::saveCalcolo(iOutStream& out) {
    // The parts carry no tag, so their order is the format and readCalcolo must take them in the
    // same sequence. A further part needs a higher block version and a test like the one that
    // guards the displacement data.
    out.writeInt(kResultsBlockVersion);
    writePart(_calcResults, out);
    writePart(_ulsResults, out);
    writePart(_slsResults, out);
    writePart(*_dispData, out);
}

// The results block; true only when every part was read. A byte count that cannot be in the
// stream ends the block there; nothing after it is read then.
bool pCalculationGroup::readCalcolo(iInStream& in) {
    _blockBroken = false;
    // Emptied before the first read, so a block that breaks off cannot leave check results of an
    // earlier run behind. The displacement data is replaced only when its own part is reached.
    _calcResults.reset();
    _ulsResults.reset();
    _slsResults.reset();
    set_isValid(false);
    const std::int32_t blockVersion = in.readInt();
    if (in.fail()) {
        // The stream stays failed here, unlike after a broken part, where the state is cleared.
        _blockBroken = true;
        return false;
    }
    instream is(&in);
    try {
        bool complete = read_embedded(_calcResults, is);
        // The read stands to the left of && so that it runs even when an earlier part failed. With
        // the operands swapped, the part would be left in the stream and the next read would start
        // at the wrong place.
        complete = read_embedded(_ulsResults, is) && complete;
        complete = read_embedded(_slsResults, is) && complete;
        // Such a block ends after the SLS part. It counts as incomplete, so the calculation comes
        // back not valid, but _blockBroken stays false and read goes on with the fields behind the
        // block.
        if (blockVersion < 2)
            return false;
        // A new object instead of a refill: the data is reference-counted, and another holder of
        // the old object keeps it unchanged.
        _dispData = new DispData;
        complete = read_embedded(*_dispData, is) && complete;
        return complete;
    } catch (const dastel::StreamError&) {
        // The rest of the record cannot be found: the solver settings keep their values.
        in.clear();
        // With the fail state cleared, this flag is what stops read from taking solver settings
        // from an unknown position.
        _blockBroken = true;
        return false;
    }
}

void pCalculationGroup::readSettings(iInStream& in, int version) {
    const std::int32_t scenarioUid = in.readLong();
    std::int32_t nonSeismic = in.readInt();
    std::int32_t seismic = in.readInt();
    const std::int32_t formulation = in.readInt();
    const double widthstripe = in.readDouble();
    const double stepradius = in.readDouble();
    // Everything is read into locals first, so a record that ends early changes none of these
    // settings.
    if (in.fail())
        return;
    // Version 1 counts the seismic choice from 0, so a stored 0 becomes 3 and a stored 1 becomes
    // 4.
    if (version == 1)
        seismic += 3;
    _scenarioUid.set(scenarioUid);
    set_nonseismcond(iSimpleMapListPtr(m_nonseismcond.map, nonSeismic));
    set_seismcond(iSimpleMapListPtr(m_seismcond.map, seismic));
    // The list of names is kept; only the index into it comes from the record.
    iStringList list = m_formulation;
    list.current = formulation;
    set_formulation(list);
    // The slots are connected by now, so a stored width below the minimum is raised to 0.1 here
    // too.
    set_widthstripe(widthstripe);
    set_stepradius(stepradius);
}

void pCalculationGroup::readSpringSettings(iInStream& in) {
    const double stepMolle = in.readDouble();
    const double dispLimBowles = in.readDouble();
    if (in.fail())
        return;
    set_stepMolle(stepMolle);
    set_dispLimBowles(dispLimBowles);
}

void pCalculationGroup::readSolverSettings(iInStream& in) {
    const bool lineare = in.readBool();
    const double toll = in.readDouble();
    const std::int32_t maxiter = in.readInt();
    if (in.fail())
        return;
    set_lineare(lineare);
    set_toll_mm(toll);
    set_maxiter(maxiter);
}

void pCalculationGroup::read(iInStream& in, int version) {
    // Renewed directly, without sending resultsChanged.
    _resultsRevision = nextResultsRevision();
    readSettings(in, version);
    if (version >= 3)
        readSpringSettings(in);
    // Stands for records below version 4, which hold neither flag nor results.
    set_isValid(false);
    if (version >= 4) {
        const bool stored = in.readBool();
        if (in.fail())
            return;
        const bool complete = readCalcolo(in);
        // A stored true survives only if every part was read.
        set_isValid(stored && complete);
        if (_blockBroken)
            return;
    }
    if (version >= 5)
        readSolverSettings(in);
}

// Writes the current layout only. No field is tagged, so a change of order or type here needs the
// same change in the read methods and a new class version.
void pCalculationGroup::write(iOutStream& out) {
    out.writeLong(_scenarioUid.get());
    out.writeInt(m_nonseismcond.current);
    out.writeInt(m_seismcond.current);
    out.writeInt(m_formulation.current);
    out.writeDouble(m_widthstripe);
    out.writeDouble(m_stepradius);
    out.writeDouble(m_stepMolle);
    out.writeDouble(m_dispLimBowles);
    out.writeBool(m_isValid);
    saveCalcolo(out);
    out.writeBool(m_lineare);
    out.writeDouble(m_toll_mm);
    out.writeInt(m_maxiter);
}
