/*
 * Adds the site, construction and limit state choices to the spectrum and derives the reference
 * and return periods from them. A change of use class, nominal life or limit state goes through
 * its slot to recomputePeriods, which works through Cu, Vr, Pvr and Tr in that order. The lists
 * are used by index: the position of a text selects its coefficient and is also what the record
 * stores, so list order, value tables and old records depend on each other.
 */
#include "family/model/mSpettroNTC2018Group.h"

#include <cmath>

namespace {

// The arguments after the texts are their count and the chosen index. The count has to follow the
// array when an entry is added.
iStringList soilCategories() {
    static const char* const items[] = {"A", "B", "C", "D", "E"};
    return iStringList(items, 5, 0);
}

iStringList topographicCategories() {
    static const char* const items[] = {"T1", "T2", "T3", "T4"};
    return iStringList(items, 4, 0);
}

iStringList constructionTypes() {
    static const char* const items[] = {"Costruzioni temporanee e provvisorie",
                                        "Costruzioni con livelli di prestazioni ordinari",
                                        "Costruzioni con livelli di prestazioni elevati"};
    return iStringList(items, 3, 1);
}

// The order must match the table in useCoefficient; index 1 chooses class II, whose coefficient is
// 1.0.
iStringList useClasses() {
    static const char* const items[] = {"I", "II", "III", "IV"};
    return iStringList(items, 4, 1);
}

// The order must match the table in exceedanceProbability; index 2 chooses SLV, that is 10 per
// cent.
iStringList limitStates() {
    static const char* const items[] = {"SLO", "SLD", "SLV", "SLC"};
    return iStringList(items, 4, 2);
}

// The list with another chosen index (the texts kept).
iStringList chosen(iStringList list, int index) {
    // The list came by value, so the caller's member changes only when the result is passed to its
    // setter.
    list.current = index;
    return list;
}

} // namespace

mSpettroNTC2018Group::mSpettroNTC2018Group() {
    registerProperties();
    // The members are assigned directly, without the setters and their signals.
    m_latitudine = 0.0;
    m_longitudine = 0.0;
    m_catsuolo = soilCategories();
    m_cattopo = topographicCategories();
    m_tipoCostr = constructionTypes();
    m_vita = 50;
    m_classe = useClasses();
    m_slu = limitStates();
    m_F0 = 2.5;
    // Has to come after the life, the class and the limit state are set, since it reads all three.
    // The defaults give Cu 1.0, Vr 50, Pvr 10 and Tr about 474.56.
    recomputePeriods();
    connectSlots();
}

mSpettroNTC2018Group::mSpettroNTC2018Group(const mSpettroNTC2018Group& source, const osg::CopyOp& copyop)
    : mSpettroGroup(source, copyop) {
    registerProperties();
    m_latitudine = source.m_latitudine;
    m_longitudine = source.m_longitudine;
    m_catsuolo = source.m_catsuolo;
    m_cattopo = source.m_cattopo;
    m_tipoCostr = source.m_tipoCostr;
    m_vita = source.m_vita;
    m_classe = source.m_classe;
    m_slu = source.m_slu;
    // The derived values are copied and not recomputed, so one that was edited by hand in the
    // source survives in the copy.
    m_Cu = source.m_Cu;
    m_Vr = source.m_Vr;
    m_Pvr = source.m_Pvr;
    m_Tr = source.m_Tr;
    m_F0 = source.m_F0;
    connectSlots();
}

mSpettroNTC2018Group::~mSpettroNTC2018Group() = default;

void mSpettroNTC2018Group::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        using C = mSpettroNTC2018Group;
        iClass* cls = staticClass();
        __register_property__(cls, "double", "latitudine", "Sito", &C::get_latitudine, &C::set_latitudine);
        __register_property__(cls, "double", "longitudine", "Sito", &C::get_longitudine, &C::set_longitudine);
        __register_property__(cls, "iStringList", "catsuolo", "Sito", &C::get_catsuolo, &C::set_catsuolo);
        __register_property__(cls, "iStringList", "cattopo", "Sito", &C::get_cattopo, &C::set_cattopo);
        __register_property__(cls, "iStringList", "tipoCostr", "Costruzione", &C::get_tipoCostr,
                              &C::set_tipoCostr);
        __register_property__(cls, "int", "vita", "Costruzione", &C::get_vita, &C::set_vita);
        __register_property__(cls, "iStringList", "classe", "Costruzione", &C::get_classe, &C::set_classe);
        __register_property__(cls, "iStringList", "slu", "AzioneSismica", &C::get_slu, &C::set_slu);
        __register_property__(cls, "double", "Cu", "AzioneSismica", &C::get_Cu, &C::set_Cu);
        __register_property__(cls, "double", "Vr", "AzioneSismica", &C::get_Vr, &C::set_Vr);
        __register_property__(cls, "double", "Pvr", "AzioneSismica", &C::get_Pvr, &C::set_Pvr);
        __register_property__(cls, "double", "Tr", "AzioneSismica", &C::get_Tr, &C::set_Tr);
        __register_property__(cls, "double", "F0", "AzioneSismica", &C::get_F0, &C::set_F0);
    });
}

void mSpettroNTC2018Group::connectSlots() {
    // Member pointers of virtual slots: a subclass's override receives the signals.
    catsuoloChanged.connect(this, &mSpettroNTC2018Group::slotCatSuoloChanged);
    // The inherited slots are protected, so their member pointers must be named through this
    // class. This slot and the one for the soil category are not overridden here and reach the
    // empty bodies of mSpettroGroup.
    tipoCostrChanged.connect(this, &mSpettroNTC2018Group::slotTipoCostrChanged);
    vitaChanged.connect(this, &mSpettroNTC2018Group::slotVitaChanged);
    sluChanged.connect(this, &mSpettroNTC2018Group::slotSluChanged);
    classeChanged.connect(this, &mSpettroNTC2018Group::slotClasseChanged);
}

// The valid coefficients are all positive, so a caller can recognise the -1 of an unknown class by
// its sign.
double mSpettroNTC2018Group::useCoefficient(int useClass) {
    static const double values[] = {0.7, 1.0, 1.5, 2.0};
    return useClass >= 0 && useClass < 4 ? values[useClass] : -1.0;
}

double mSpettroNTC2018Group::exceedanceProbability(int limitState) {
    static const double values[] = {81.0, 63.0, 10.0, 5.0};
    return limitState >= 0 && limitState < 4 ? values[limitState] : -1.0;
}

double mSpettroNTC2018Group::referencePeriod(int nominalLife, double useCoefficient) {
    const double v = nominalLife * useCoefficient;
    return v < 35.0 ? 35.0 : v;
}

// Solves P = 1 - exp(-V / T) for T. For 50 years and 10 per cent, ln(0.9) is about -0.10536 and T
// about 474.56. The probability must lie strictly between 0 and 100: at 0 the logarithm is 0 and
// becomes the divisor, and from 100 up it has no finite value.
double mSpettroNTC2018Group::returnPeriod(double referencePeriod, double probabilityPercent) {
    return -referencePeriod / std::log(1.0 - probabilityPercent / 100.0);
}

// Each step reads the member stored by the one before, so the order matters. Class III, 50 years
// and SLV give Cu 1.5, Vr 75, Pvr 10 and Tr about 711.8. The setters used here belong to values
// that no slot of this class follows, so the calculation does not start itself again.
void mSpettroNTC2018Group::recomputePeriods() {
    const double cu = useCoefficient(m_classe.current);
    if (cu > 0.0)
        set_Cu(cu);
    // Takes m_Cu and not the local cu, which is -1 for an unknown class.
    set_Vr(referencePeriod(m_vita, m_Cu));
    const double pvr = exceedanceProbability(m_slu.current);
    if (pvr > 0.0)
        set_Pvr(pvr);
    // Pvr can also be set from outside, so the range that returnPeriod needs is tested here;
    // outside it Tr keeps its last value.
    if (m_Pvr > 0.0 && m_Pvr < 100.0)
        set_Tr(returnPeriod(m_Vr, m_Pvr));
}

// The periods do not depend on ag, so only the inherited update of kh runs.
void mSpettroNTC2018Group::slotAgChanged(Kestrum* sender, double value) {
    mSpettroGroup::slotAgChanged(sender, value);
}

void mSpettroNTC2018Group::slotVitaChanged(Kestrum* sender, int value) {
    mSpettroGroup::slotVitaChanged(sender, value);
    // The parameter is not used: the calculation reads m_vita, and so relies on the new life being
    // stored before the signal goes out.
    recomputePeriods();
}

void mSpettroNTC2018Group::slotSluChanged(Kestrum* sender, iStringList value) {
    mSpettroGroup::slotSluChanged(sender, value);
    recomputePeriods();
}

// There is no base slot to call first, because mSpettroGroup has none for the use class.
void mSpettroNTC2018Group::slotClasseChanged(Kestrum*, iStringList) {
    recomputePeriods();
}

void mSpettroNTC2018Group::read(iInStream& in, int version) {
    // Nothing may be read here, since a version 1 record of this class holds no bytes.
    if (version < 2)
        return;
    const double latitudine = in.readDouble();
    const double longitudine = in.readDouble();
    // Five chosen indices in the order of the record, then the nominal life in years as the sixth
    // integer.
    std::int32_t index[6];
    for (std::int32_t& value : index)
        value = in.readInt();
    double values[5];
    for (double& value : values)
        value = in.readDouble();
    if (in.fail())
        return; // cut short: the registry reports it, and the values stay as they were
    // The guards put the blocked states back as they were, in reverse order.
    sigslot::block_guard catsuoloBlock(catsuoloChanged);
    // The guards cover the six values stored as integers, so that setting them one by one starts
    // no recomputation from a half-restored state.
    sigslot::block_guard cattopoBlock(cattopoChanged);
    sigslot::block_guard tipoCostrBlock(tipoCostrChanged);
    sigslot::block_guard classeBlock(classeChanged);
    sigslot::block_guard sluBlock(sluChanged);
    sigslot::block_guard vitaBlock(vitaChanged);
    set_latitudine(latitudine);
    set_longitudine(longitudine);
    // Only the index comes from the record; the texts stay those this object was made with.
    set_catsuolo(chosen(m_catsuolo, index[0]));
    set_cattopo(chosen(m_cattopo, index[1]));
    set_tipoCostr(chosen(m_tipoCostr, index[2]));
    set_classe(chosen(m_classe, index[3]));
    set_slu(chosen(m_slu, index[4]));
    set_vita(index[5]);
    // The derived values are taken from the record after their inputs, so edited ones come back as
    // they were saved.
    set_Cu(values[0]);
    set_Vr(values[1]);
    set_Pvr(values[2]);
    set_Tr(values[3]);
    set_F0(values[4]);
}

void mSpettroNTC2018Group::write(iOutStream& out) {
    out.writeDouble(m_latitudine);
    out.writeDouble(m_longitudine);
    // Writes positions, not texts, so the record does not depend on the language. Reordering a
    // list would change the meaning of records already saved.
    out.writeInt(m_catsuolo.current);
    out.writeInt(m_cattopo.current);
    out.writeInt(m_tipoCostr.current);
    out.writeInt(m_classe.current);
    out.writeInt(m_slu.current);
    out.writeInt(m_vita);
    out.writeDouble(m_Cu);
    out.writeDouble(m_Vr);
    out.writeDouble(m_Pvr);
    out.writeDouble(m_Tr);
    out.writeDouble(m_F0);
}
