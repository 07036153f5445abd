// The calculation object's own record: its settings, the ids of its links, the solver input,
// the spectra, the results and the reinforcement-set input, with the layouts of the older
// versions (family/model/calculation/design.md, "The calculation object's record").

#include "family/model/calculation/mCalcoloGroup.h"

#include "family/model/mFerrowStream.h"

#include <osg/ref_ptr>

#include <cstdint>
#include <memory>

namespace {

// The sizes in this block are passed to ferrow::readList and ferrow::readCount along with the
// lists. This one adds up to 37: 4 for the name, 1 for the flag and 4 for each of the eight list
// counts. It covers a condition with an empty name and no loads, so a real record may be longer.
// Change it whenever iWriteDatiCondizione changes.
constexpr std::int64_t kStreamCondition = 4 + 1 + 8 * 4; // mDatiCondizione
constexpr std::int64_t kStreamCombination = 4 + 1 + 5 + 8 + 4 * 8 + 3 * 8 + 4 + 2 * 8 + 2 * 8 + 4;
constexpr std::int64_t kStreamCombResults = 500;                 // far below what one holds
constexpr std::int64_t kStreamSpectrumEntry = 4 + 4 + 4 + 4 + 4; // class name, object header
// Gives 140: three strings at 4 each, six integers at 4 and thirteen doubles at 8, matching the
// fields that iReadDatiSpettro takes.
constexpr std::int64_t kStreamFlatSpectrum = 3 * 4 + 6 * 4 + 13 * 8;
// The part shared by the load records, 36 in all. iReadDatiCondizione adds 8, 16 or 24 to it
// according to the kind of load.
constexpr std::int64_t kStreamLoadBase = 4 + 4 + 4 + 3 * 8;

// Stores a value read only while the stream is good.
template <class T, class Set> void streamApply(iInStream& in, T value, Set set) {
    // The value was read while the arguments were evaluated, so this test already covers that
    // read. When it failed, the setter is not called and the field keeps its earlier value.
    if (!in.fail())
        set(value);
}


} // namespace

// ---- the payload ----------------------------------------------------------------------------

void mCalcoloGroup::write(iOutStream& out) {
    // The order of these writes is the file format, and nothing in the record names a field. Each
    // write must have its match at the same place in read(). Only the newest layout is written,
    // without the extra id that read() expects for version 3 and below, so the record must be read
    // back with a version above 3.
    out.writeLong(scenarioUid);
    out.writeBool(m_corrtermcohesion);
    out.writeBool(m_rigidwall);
    out.writeBool(m_rankine);
    // Only the selected index of a string list is stored, not its entries. On reading, the index
    // is put into the list the object already holds.
    out.writeInt(m_sectionpushover.current);
    out.writeBool(m_isvalid);
    out.writeLong(calculatedWallUid);
    out.writeInt(m_formulazione.current);
    out.writeDouble(m_widthstripe);
    out.writeDouble(m_stepradius);
    out.writeBool(m_resistenzapassiva);
    out.writeDouble(m_aliquotaresistenza);
    out.writeInt(m_sectionpushslid.current);
    out.writeBool(m_sottospintaidraulica);
    out.writeBool(m_effettoinclcarico);
    out.writeBool(m_fondnastriforme);
    out.writeBool(m_profsignificativadefault);
    out.writeDouble(m_profsignificativa);
    out.writeBool(m_kishida);
    out.writeInt(m_sectionpushlimload.current);
    iWriteSolverData(out, datiInput.solverData);
    // The count goes before the elements so that the reader knows where the list ends. An empty
    // list is stored as a single 0.
    out.writeInt(std::int32_t(datiInput.combinations.size()));
    for (const mCombFramework& combination : datiInput.combinations)
        iWriteCombFramework(out, combination);
    out.writeInt(std::int32_t(datiInput.conditions.size()));
    for (const mDatiCondizione& condition : datiInput.conditions)
        iWriteDatiCondizione(out, condition);
    iWriteDatiSpettri(out);
    out.writeInt(std::int32_t(results.CombResults.size()));
    // A list of lists, with a count at both levels. Two groups holding three runs and none are
    // stored as 2, 3, the three runs, 0.
    for (const std::vector<mCombResults>& runs : results.CombResults) {
        out.writeInt(std::int32_t(runs.size()));
        for (const mCombResults& run : runs)
            iWriteCombResults(out, run);
    }
    out.writeBool(results.Envelope.getIsExecute());
    iWriteEnvelopeDiagrams(out, results.Envelope.Stem);
    iWriteEnvelopeDiagrams(out, results.Envelope.Heel);
    iWriteEnvelopeDiagrams(out, results.Envelope.Tip);
    out.writeBool(results.Reinforcements.getIsCdExecute());
    out.writeBool(results.Reinforcements.getIsVerExecute());
    iWriteCantStemReinf(out, results.Reinforcements.Stem);
    iWriteFondReinf(out, results.Reinforcements.Foundation);
    iWriteReinforcementSetData(out, reinforcementSetData);
    // The settings from here on stand at the end, away from the related ones above, because they
    // were added by later layouts: six belong to version 2 and the last two to version 3. New
    // fields belong after them, with a version test in read(), so that older records keep their
    // positions.
    out.writeBool(m_amplifypushwater);
    out.writeInt(m_sectionpushdisp.current);
    out.writeDouble(m_wlim);
    out.writeDouble(m_slim);
    out.writeBool(m_extvolsignificativodefault);
    out.writeDouble(m_extvolsignificativo);
    out.writeBool(m_shearstrengthpile);
    out.writeDouble(m_percshearstrpile);
}

// An index item: the current list with the index read, through the setter.
#define PASHET_STREAM_INDEX(prop)                                                                            \
    {                                                                                                        \
        const std::int32_t index = in.readInt();                                                             \
        if (in.fail())                                                                                       \
            return;                                                                                          \
        iStringList list = m_##prop;                                                                         \
        list.current = index;                                                                                \
        set_##prop(list);                                                                                    \
    }
// Both macros paste the name into set_ and go through streamApply, so a value reaches the object
// by its setter and only after a good read.
#define PASHET_STREAM_BOOL(prop) streamApply(in, in.readBool(), [&](bool v) { set_##prop(v); })
#define PASHET_STREAM_DOUBLE(prop) streamApply(in, in.readDouble(), [&](double v) { set_##prop(v); })

// Fills the object in place and in stream order. A failure stops the reading but undoes nothing:
// fields already set keep their new values, so the caller has to look at the stream state before
// using the object.
void mCalcoloGroup::read(iInStream& in, int version) {
    streamApply(in, in.readLong(), [&](std::int32_t v) { scenarioUid = v; });
    PASHET_STREAM_BOOL(corrtermcohesion);
    PASHET_STREAM_BOOL(rigidwall);
    PASHET_STREAM_BOOL(rankine);
    // Unlike the bool and double forms, the index form returns from read() itself when the stream
    // fails.
    PASHET_STREAM_INDEX(sectionpushover);
    // Records up to version 3 carry one more id here. It has to be consumed even though write() no
    // longer stores it, or every later field would be read from the wrong position. Version 4 goes
    // straight on to the validity flag.
    if (version <= 3)
        streamApply(in, in.readLong(), [&](std::int32_t v) { setCenterGridUid(v); });
    PASHET_STREAM_BOOL(isvalid);
    streamApply(in, in.readLong(), [&](std::int32_t v) { calculatedWallUid = v; });
    PASHET_STREAM_INDEX(formulazione);
    PASHET_STREAM_DOUBLE(widthstripe);
    PASHET_STREAM_DOUBLE(stepradius);
    PASHET_STREAM_BOOL(resistenzapassiva);
    PASHET_STREAM_DOUBLE(aliquotaresistenza);
    PASHET_STREAM_INDEX(sectionpushslid);
    PASHET_STREAM_BOOL(sottospintaidraulica);
    PASHET_STREAM_BOOL(effettoinclcarico);
    PASHET_STREAM_BOOL(fondnastriforme);
    PASHET_STREAM_BOOL(profsignificativadefault);
    PASHET_STREAM_DOUBLE(profsignificativa);
    PASHET_STREAM_BOOL(kishida);
    PASHET_STREAM_INDEX(sectionpushlimload);
    if (in.fail())
        return;

    // The version is handed on to the parts whose reader takes it. Conditions, envelopes and the
    // stem and foundation reinforcement are read the same way for every version.
    iReadSolverData(in, datiInput.solverData, version);
    ferrow::readList(in, datiInput.combinations, kStreamCombination,
                   [&](mCombFramework& c) { iReadCombFramework(in, c, version); });
    ferrow::readList(in, datiInput.conditions, kStreamCondition,
                   [&](mDatiCondizione& c) { iReadDatiCondizione(in, c); });
    if (in.fail())
        return;
    iReadDatiSpettri(in, version);
    // The outer size is 4 because a group with no runs still holds its own count.
    ferrow::readList(in, results.CombResults, 4, [&](std::vector<mCombResults>& runs) {
        ferrow::readList(in, runs, kStreamCombResults,
                       [&](mCombResults& run) { iReadCombResults(in, run, version); });
    });
    if (in.fail())
        return;
    streamApply(in, in.readBool(), [&](bool v) { results.Envelope.setIsExecute(v); });
    // The pointers let each diagram be filled in place, in the order write() uses: stem, heel,
    // tip. Once one fails, the rest are left untouched.
    for (mEnvelopediagrams* envelope :
         {&results.Envelope.Stem, &results.Envelope.Heel, &results.Envelope.Tip})
        if (!in.fail())
            iReadEnvelopeDiagrams(in, *envelope);
    if (in.fail())
        return;
    streamApply(in, in.readBool(), [&](bool v) { results.Reinforcements.setIsCdExecute(v); });
    streamApply(in, in.readBool(), [&](bool v) { results.Reinforcements.setIsVerExecute(v); });
    if (in.fail())
        return;
    iReadCantStemReinf(in, results.Reinforcements.Stem);
    if (in.fail())
        return;
    iReadFondReinf(in, results.Reinforcements.Foundation);
    if (in.fail())
        return;
    iReadReinforcementSetData(in, reinforcementSetData, version);
    // A version 1 record ends here. Reading on would consume bytes that belong to whatever
    // follows, so the later settings keep the values the object already had.
    if (in.fail() || version < 2)
        return;
    PASHET_STREAM_BOOL(amplifypushwater);
    PASHET_STREAM_INDEX(sectionpushdisp);
    PASHET_STREAM_DOUBLE(wlim);
    PASHET_STREAM_DOUBLE(slim);
    PASHET_STREAM_BOOL(extvolsignificativodefault);
    PASHET_STREAM_DOUBLE(extvolsignificativo);
    // A version 2 record ends here, and the two pile settings stay as they were.
    if (in.fail() || version < 3)
        return;
    PASHET_STREAM_BOOL(shearstrengthpile);
    PASHET_STREAM_DOUBLE(percshearstrpile);
}

#undef PASHET_STREAM_INDEX
#undef PASHET_STREAM_BOOL
#undef PASHET_STREAM_DOUBLE

// ---- load conditions ------------------------------------------------------------------------

void mCalcoloGroup::iWriteDatiCondizione(iOutStream& out, const mDatiCondizione& v) {
    out.writeString(v.Name);
    out.writeBool(v.getInertialEffects());
    // Writes the count, then each element through the given member function, which is why the call
    // goes through this. Being generic, the one lambda serves every load type.
    auto list = [&](const auto& loads, auto write) {
        out.writeInt(std::int32_t(loads.size()));
        for (const auto& load : loads)
            (this->*write)(out, load);
    };
    // Nothing in the stream marks which list is which. Point loads and wall point loads even share
    // one record layout, so only this order keeps them apart, and iReadDatiCondizione must follow
    // it.
    list(v.UniformLoads, &mCalcoloGroup::iWriteULoadProperties);
    list(v.StripLoads, &mCalcoloGroup::iWriteNLoadProperties);
    list(v.LineLoads, &mCalcoloGroup::iWriteLinLoadProperties);
    list(v.PointLoads, &mCalcoloGroup::iWritePLoadProperties);
    list(v.WallPointLoads, &mCalcoloGroup::iWritePLoadProperties);
    list(v.WallLineLoads, &mCalcoloGroup::iWriteLinLoadProperties);
    list(v.WallPointCouples, &mCalcoloGroup::iWriteCLoadProperties);
    list(v.WallLineCouples, &mCalcoloGroup::iWriteCLoadProperties);
}

void mCalcoloGroup::iReadDatiCondizione(iInStream& in, mDatiCondizione& v) {
    v.Name = in.readString();
    streamApply(in, in.readBool(), [&](bool b) { v.setInertialEffects(b); });
    // The counterpart of the lambda in iWriteDatiCondizione, with the record size added for
    // ferrow::readList.
    auto list = [&](auto& loads, std::int64_t size, auto read) {
        ferrow::readList(in, loads, size, [&](auto& load) { (this->*read)(in, load); });
    };
    // Sizes are the shared 36 plus the load's own values: 44 for uniform loads and couples, 60 for
    // strip loads, 52 for line and point loads.
    list(v.UniformLoads, kStreamLoadBase + 8, &mCalcoloGroup::iReadULoadProperties);
    list(v.StripLoads, kStreamLoadBase + 24, &mCalcoloGroup::iReadNLoadProperties);
    list(v.LineLoads, kStreamLoadBase + 16, &mCalcoloGroup::iReadLinLoadProperties);
    list(v.PointLoads, kStreamLoadBase + 16, &mCalcoloGroup::iReadPLoadProperties);
    list(v.WallPointLoads, kStreamLoadBase + 16, &mCalcoloGroup::iReadPLoadProperties);
    list(v.WallLineLoads, kStreamLoadBase + 16, &mCalcoloGroup::iReadLinLoadProperties);
    list(v.WallPointCouples, kStreamLoadBase + 8, &mCalcoloGroup::iReadCLoadProperties);
    list(v.WallLineCouples, kStreamLoadBase + 8, &mCalcoloGroup::iReadCLoadProperties);
}

// ---- spectra --------------------------------------------------------------------------------

void mCalcoloGroup::iWriteDatiSpettri(iOutStream& out) {
    // Null entries are not written, so the valid ones are counted first. Three entries with one
    // null give a count of 2; storing the vector's size would make the reader look for a third
    // record.
    std::int32_t count = 0;
    for (const osg::ref_ptr<mDatiSpettroBase>& set : datiInput.spectra)
        if (set.valid())
            ++count;
    out.writeInt(count);
    for (const osg::ref_ptr<mDatiSpettroBase>& set : datiInput.spectra) {
        if (!set.valid())
            continue;
        // The class name comes first because the reader must create an object of that class before
        // it can read the object's content.
        out.writeString(set->getClassName());
        // The method returns nothing, so a failed object write is reported through the stream
        // state.
        if (!Kestrum::writeObject(set.get(), out))
            out.setstate(std::ios::failbit);
    }
}

// Replaces the current spectra, which are dropped before anything is read. The list may end up
// shorter than the stored count, since entries of unknown classes are left out.
void mCalcoloGroup::iReadDatiSpettri(iInStream& in, int version) {
    std::vector<osg::ref_ptr<mDatiSpettroBase>>& spectra = datiInput.spectra;
    spectra.clear();
    if (version < 2) { // flat records
        const std::int32_t count = ferrow::readCount(in, kStreamFlatSpectrum);
        for (std::int32_t i = 0; i < count && !in.fail(); ++i) {
            mDatiSpettro flat;
            iReadDatiSpettro(in, flat);
            // Old flat records are converted to the present class on loading. The check before
            // this keeps a record that broke off halfway out of the list.
            if (!in.fail())
                spectra.push_back(pashet::toSpettroNTC2008(flat));
        }
        return;
    }
    const std::int32_t count = ferrow::readCount(in, kStreamSpectrumEntry);
    for (std::int32_t i = 0; i < count && !in.fail(); ++i) {
        const std::string className = in.readString();
        if (in.fail())
            return;
        // Only a spectrum set can be made from the name read.
        osg::ref_ptr<mDatiSpettroBase> set =
            dynamic_cast<mDatiSpettroBase*>(Kestrum::newClassOf(className, "mDatiSpettroBase"));
        try {
            if (set.valid()) {
                // The set joins the list only after it is read completely. If readObject throws,
                // the local reference releases the half-filled object.
                Kestrum::readObject(set.get(), in);
                spectra.push_back(set);
            } else {
                // A class this program cannot make: its record is passed over by its part
                // lengths (a root object takes none of its parts) and the entry dropped.
                Kestrum skipped;
                // The bytes must still be consumed, or the next class name would be read from the
                // middle of this record.
                Kestrum::readObject(&skipped, in);
            }
        } catch (const KestrumReadError&) {
            // Turns the exception into the stream failure that read() tests for. Sets read before
            // this one stay in the list.
            in.setstate(std::ios::failbit);
            return;
        }
    }
}

// The flat layout: three strings, two doubles, five integers, two doubles, one integer, nine
// doubles. The order does not follow the numbers in the field names; ecBaseReal2 and ecBaseReal3,
// for instance, come before ecBaseReal1.
void mCalcoloGroup::iWriteDatiSpettro(iOutStream& out, const mDatiSpettro& v) {
    out.writeString(v.name);
    out.writeString(v.ntcText1);
    out.writeString(v.ntcText2);
    out.writeDouble(v.ntcReal1);
    out.writeDouble(v.ntcReal2);
    out.writeInt(v.ecBaseInt);
    out.writeInt(v.ntcInt1);
    out.writeInt(v.ntcInt2);
    out.writeInt(v.ntcInt3);
    out.writeInt(v.ntcInt4);
    out.writeDouble(v.ntcReal3);
    out.writeDouble(v.ntcReal4);
    out.writeInt(v.ntcInt5);
    out.writeDouble(v.ntcReal5);
    out.writeDouble(v.ntcReal6);
    out.writeDouble(v.ecBaseReal2);
    out.writeDouble(v.ntcReal7);
    out.writeDouble(v.ecBaseReal3);
    out.writeDouble(v.ecBaseReal1);
    out.writeDouble(v.ntcReal8);
    out.writeDouble(v.baseReal1);
    out.writeDouble(v.baseReal2);
}

// Mirrors iWriteDatiSpettro field by field. Swapping two neighbouring doubles would not fail the
// stream but would silently exchange their values. Nothing is checked between reads, so the caller
// must test the stream before using the result, as iReadDatiSpettri does.
void mCalcoloGroup::iReadDatiSpettro(iInStream& in, mDatiSpettro& v) {
    v.name = in.readString();
    v.ntcText1 = in.readString();
    v.ntcText2 = in.readString();
    v.ntcReal1 = in.readDouble();
    v.ntcReal2 = in.readDouble();
    v.ecBaseInt = in.readInt();
    v.ntcInt1 = in.readInt();
    v.ntcInt2 = in.readInt();
    v.ntcInt3 = in.readInt();
    v.ntcInt4 = in.readInt();
    v.ntcReal3 = in.readDouble();
    v.ntcReal4 = in.readDouble();
    v.ntcInt5 = in.readInt();
    v.ntcReal5 = in.readDouble();
    v.ntcReal6 = in.readDouble();
    v.ecBaseReal2 = in.readDouble();
    v.ntcReal7 = in.readDouble();
    v.ecBaseReal3 = in.readDouble();
    v.ecBaseReal1 = in.readDouble();
    v.ntcReal8 = in.readDouble();
    v.baseReal1 = in.readDouble();
    v.baseReal2 = in.readDouble();
}
