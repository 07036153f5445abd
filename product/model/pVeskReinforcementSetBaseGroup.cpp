/*
 * Holds a set of drawing and bar parameters as named properties, gives them starting values, and
 * saves and loads them as an untagged sequence of values. Both constructors register the
 * properties with the class, fill them through the setters, and connect the slots last. From then
 * on each change of a digit count passes through a slot that pulls it back into range. The two
 * query methods turn the stored unit and digit count into a scale factor and a printf format,
 * which belong together for the same kind of text. The table at the top answers by name whether a
 * changed property calls for a new bar layout.
 */
#include "product/model/pVeskReinforcementSetBaseGroup.h"

#include <cstdint>
#include <cstring>

namespace {

// Each property with its flag byte: bit 0 set when a change needs a new bar layout.
struct RedispEntry {
    // Compared with strcmp, so the spelling must match the name passed to __register_property__ to
    // the letter; a property renamed in one place only would be reported as needing no new layout.
    const char* name;
    // Only bit 0 is tested by isRedispProperty: 3 & 1 gives 1, so true, while 2 & 1 gives 0, so
    // false.
    unsigned char flags;
};

// A property missing from this table gets the same answer as one listed with bit 0 clear. A new
// property that affects the bars therefore has to be added here as well as registered.
const RedispEntry redispTable[] = {
    {"lmaxbarrepalo", 3},
    {"ndiamsovpalo", 3},
    {"spezzaferripalo", 3},
    {"lminferro_m", 3},
    {"gancibasepalo", 3},
    {"gancitestapalo", 3},
    {"lgancipalo_cm", 3},
    {"ndiamancpalo", 3},
    {"copriferro_cm", 3},
    {"lganciostaffepalo_cm", 3},
    {"lpreganciostaffepalo_cm", 3},
    {"htestoferripalo_m", 2},
    {"hquoteparzpalo_m", 2},
    {"hdiststaffepalo", 2},
    {"hnomesez_m", 2},
    {"disferripalo", 2},
    {"marcaferripalo", 2},
    {"unitaquoteferri", 2},
    {"cifreferri", 2},
    {"distanzaFerri_m", 2},
    {"scala_sezioni", 2},
    {"disegnoquote", 2},
    {"unitaquote", 2},
    {"cifre", 2},
    {"htestoquotapalo_m", 2},
    {"dtestoquotapalo_m", 2},
    {"dimtrattoquotapalo_m", 2},
    {"distquoteoggetto_m", 2},
    {"copriferroTrave_cm", 3},
    {"lganciostaffeTrave_cm", 3},
    {"lpreganciostaffeTrave_cm", 3},
    {"scala_sezioneTrave", 2},
};

} // namespace

// Sets the starting values of a new object. They also serve as the values of fields that an older
// record lacks, because read leaves such fields untouched; changing one here changes what old
// documents show after loading.
pVeskReinforcementSetBaseGroup::pVeskReinforcementSetBaseGroup() {
    registerProperties();
    set_spezzaferripalo(true);
    set_lmaxbarrepalo(12.0);
    set_ndiamsovpalo(40);
    set_lminferro_m(3.0);
    set_gancibasepalo(true);
    set_gancitestapalo(true);
    set_lgancipalo_cm(15.0);
    set_ndiamancpalo(40);
    set_copriferro_cm(3.5);
    set_marcaferripalo(true);
    set_lganciostaffepalo_cm(10.0);
    set_lpreganciostaffepalo_cm(5.0);
    set_htestoferripalo_m(0.15);
    set_hquoteparzpalo_m(0.1);
    set_hdiststaffepalo(0.1);
    set_hnomesez_m(0.3);
    set_disferripalo(true);
    set_disegnoquote(true);
    // The property pairs a pointer to the shared unit map with a key. Here key 0 selects "m", so a
    // linear length of 1.25 m is shown with factor 1 and two digits, as 1.25.
    set_unitaquote(iSimpleMapListPtr(getUnits(), 0));
    set_cifre(2);
    set_htestoquotapalo_m(0.1);
    set_dtestoquotapalo_m(0.05);
    set_dimtrattoquotapalo_m(0.05);
    set_distquoteoggetto_m(0.1);
    set_scala_sezioni(2.0);
    // Key 1 selects "cm" for the bars. Together with zero digits below, a bar length of 12 m is
    // scaled by 100 and printed as 1200.
    set_unitaquoteferri(iSimpleMapListPtr(getUnits(), 1));
    set_cifreferri(0);
    set_distanzaFerri_m(0.35);
    set_copriferroTrave_cm(3.5);
    set_lganciostaffeTrave_cm(10.0);
    set_lpreganciostaffeTrave_cm(5.0);
    set_scala_sezioneTrave(2.0);
    // Connected after the values are in place, so the corrections do not run during construction;
    // the digit counts set above, 2 and 0, must therefore lie within the limits by themselves.
    initSlots();
}

// Copies each property by hand through its setter, after the base class has copied its own part. A
// property added to the class must be added to this list too, otherwise a copy silently lacks the
// source's value.
pVeskReinforcementSetBaseGroup::pVeskReinforcementSetBaseGroup(const pVeskReinforcementSetBaseGroup& source,
                                                               const osg::CopyOp& copyop)
    : mReinforcementSetBaseGroup(source, copyop) {
    registerProperties();
    // Guards against an object being constructed from itself, where the members to be read would
    // not hold values yet.
    if (&source != this) {
        set_spezzaferripalo(source.m_spezzaferripalo);
        set_lmaxbarrepalo(source.m_lmaxbarrepalo);
        set_ndiamsovpalo(source.m_ndiamsovpalo);
        set_lminferro_m(source.m_lminferro_m);
        set_gancibasepalo(source.m_gancibasepalo);
        set_gancitestapalo(source.m_gancitestapalo);
        set_lgancipalo_cm(source.m_lgancipalo_cm);
        set_ndiamancpalo(source.m_ndiamancpalo);
        set_copriferro_cm(source.m_copriferro_cm);
        set_marcaferripalo(source.m_marcaferripalo);
        set_lganciostaffepalo_cm(source.m_lganciostaffepalo_cm);
        set_lpreganciostaffepalo_cm(source.m_lpreganciostaffepalo_cm);
        set_htestoferripalo_m(source.m_htestoferripalo_m);
        set_hquoteparzpalo_m(source.m_hquoteparzpalo_m);
        set_hdiststaffepalo(source.m_hdiststaffepalo);
        set_hnomesez_m(source.m_hnomesez_m);
        set_disferripalo(source.m_disferripalo);
        set_disegnoquote(source.m_disegnoquote);
        // Takes over the map pointer together with the key, so source and copy refer to the same
        // unit map.
        set_unitaquote(source.m_unitaquote);
        set_cifre(source.m_cifre);
        set_htestoquotapalo_m(source.m_htestoquotapalo_m);
        set_dtestoquotapalo_m(source.m_dtestoquotapalo_m);
        set_dimtrattoquotapalo_m(source.m_dimtrattoquotapalo_m);
        set_distquoteoggetto_m(source.m_distquoteoggetto_m);
        set_scala_sezioni(source.m_scala_sezioni);
        set_unitaquoteferri(source.m_unitaquoteferri);
        set_cifreferri(source.m_cifreferri);
        set_distanzaFerri_m(source.m_distanzaFerri_m);
        set_copriferroTrave_cm(source.m_copriferroTrave_cm);
        set_lganciostaffeTrave_cm(source.m_lganciostaffeTrave_cm);
        set_lpreganciostaffeTrave_cm(source.m_lpreganciostaffeTrave_cm);
        set_scala_sezioneTrave(source.m_scala_sezioneTrave);
    }
    // The copy connects its own slots to its own signals, so a digit count set on it later is
    // corrected on the copy and not on the source.
    initSlots();
}

pVeskReinforcementSetBaseGroup::~pVeskReinforcementSetBaseGroup() = default;

// The map is a local static, built on the first call and shared by all callers afterwards. Its
// address stays the same for the life of the process, so properties can hold the plain pointer
// without owning it.
const iSimpleMapList* pVeskReinforcementSetBaseGroup::getUnits() {
    // The numbers are what write stores and what getScalaMetri_to_user switches on. Renumbering an
    // entry would change the unit of documents already saved.
    static const iSimpleMapList units = {{"m", 0}, {"cm", 1}, {"mm", 2}};
    return &units;
}

// Called at the start of both constructors, so whichever runs first describes the properties to
// the class; registerPropertiesOnce keeps later objects from adding them again.
void pVeskReinforcementSetBaseGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        using C = pVeskReinforcementSetBaseGroup;
        // The lambda captures nothing and fetches the class itself, because the registration
        // belongs to the class and not to the object that happens to trigger it.
        iClass* cls = staticClass();
        // Each entry gives the type name, the property name, a group name, the getter and the
        // setter. The type name is plain text that the compiler does not compare with the getter,
        // so it must be kept in step with the declaration by hand.
        __register_property__(cls, "double", "lmaxbarrepalo", "Ferri", &C::get_lmaxbarrepalo,
                              &C::set_lmaxbarrepalo);
        __register_property__(cls, "int", "ndiamsovpalo", "Ferri", &C::get_ndiamsovpalo,
                              &C::set_ndiamsovpalo);
        __register_property__(cls, "bool", "spezzaferripalo", "Ferri", &C::get_spezzaferripalo,
                              &C::set_spezzaferripalo);
        __register_property__(cls, "double", "lminferro_m", "Ferri", &C::get_lminferro_m,
                              &C::set_lminferro_m);
        __register_property__(cls, "bool", "gancibasepalo", "Ferri", &C::get_gancibasepalo,
                              &C::set_gancibasepalo);
        __register_property__(cls, "bool", "gancitestapalo", "Ferri", &C::get_gancitestapalo,
                              &C::set_gancitestapalo);
        __register_property__(cls, "double", "lgancipalo_cm", "Ferri", &C::get_lgancipalo_cm,
                              &C::set_lgancipalo_cm);
        __register_property__(cls, "int", "ndiamancpalo", "Ferri", &C::get_ndiamancpalo,
                              &C::set_ndiamancpalo);
        __register_property__(cls, "double", "copriferro_cm", "Ferri", &C::get_copriferro_cm,
                              &C::set_copriferro_cm);
        __register_property__(cls, "double", "lganciostaffepalo_cm", "Staffe", &C::get_lganciostaffepalo_cm,
                              &C::set_lganciostaffepalo_cm);
        __register_property__(cls, "double", "lpreganciostaffepalo_cm", "Staffe",
                              &C::get_lpreganciostaffepalo_cm, &C::set_lpreganciostaffepalo_cm);
        __register_property__(cls, "double", "htestoferripalo_m", "Testo", &C::get_htestoferripalo_m,
                              &C::set_htestoferripalo_m);
        __register_property__(cls, "double", "hquoteparzpalo_m", "Testo", &C::get_hquoteparzpalo_m,
                              &C::set_hquoteparzpalo_m);
        __register_property__(cls, "double", "hdiststaffepalo", "Testo", &C::get_hdiststaffepalo,
                              &C::set_hdiststaffepalo);
        __register_property__(cls, "double", "hnomesez_m", "Testo", &C::get_hnomesez_m, &C::set_hnomesez_m);
        __register_property__(cls, "bool", "disferripalo", "Disegno", &C::get_disferripalo,
                              &C::set_disferripalo);
        __register_property__(cls, "bool", "marcaferripalo", "Disegno", &C::get_marcaferripalo,
                              &C::set_marcaferripalo);
        // Registered under the type name of the map and key pair and not as an int, although only
        // the key goes into the record.
        __register_property__(cls, "iSimpleMapListPtr", "unitaquoteferri", "Disegno", &C::get_unitaquoteferri,
                              &C::set_unitaquoteferri);
        __register_property__(cls, "int", "cifreferri", "Disegno", &C::get_cifreferri, &C::set_cifreferri);
        __register_property__(cls, "double", "distanzaFerri_m", "Disegno", &C::get_distanzaFerri_m,
                              &C::set_distanzaFerri_m);
        __register_property__(cls, "double", "scala_sezioni", "Disegno", &C::get_scala_sezioni,
                              &C::set_scala_sezioni);
        __register_property__(cls, "bool", "disegnoquote", "Quote", &C::get_disegnoquote,
                              &C::set_disegnoquote);
        __register_property__(cls, "iSimpleMapListPtr", "unitaquote", "Quote", &C::get_unitaquote,
                              &C::set_unitaquote);
        __register_property__(cls, "int", "cifre", "Quote", &C::get_cifre, &C::set_cifre);
        __register_property__(cls, "double", "htestoquotapalo_m", "Quote", &C::get_htestoquotapalo_m,
                              &C::set_htestoquotapalo_m);
        __register_property__(cls, "double", "dtestoquotapalo_m", "Quote", &C::get_dtestoquotapalo_m,
                              &C::set_dtestoquotapalo_m);
        __register_property__(cls, "double", "dimtrattoquotapalo_m", "Quote", &C::get_dimtrattoquotapalo_m,
                              &C::set_dimtrattoquotapalo_m);
        __register_property__(cls, "double", "distquoteoggetto_m", "Quote", &C::get_distquoteoggetto_m,
                              &C::set_distquoteoggetto_m);
        __register_property__(cls, "double", "copriferroTrave_cm", "Trave", &C::get_copriferroTrave_cm,
                              &C::set_copriferroTrave_cm);
        __register_property__(cls, "double", "lganciostaffeTrave_cm", "Trave", &C::get_lganciostaffeTrave_cm,
                              &C::set_lganciostaffeTrave_cm);
        __register_property__(cls, "double", "lpreganciostaffeTrave_cm", "Trave",
                              &C::get_lpreganciostaffeTrave_cm, &C::set_lpreganciostaffeTrave_cm);
        __register_property__(cls, "double", "scala_sezioneTrave", "Trave", &C::get_scala_sezioneTrave,
                              &C::set_scala_sezioneTrave);
    });
}

// Ties each digit count to its correcting slot. Both constructors call it as their last step,
// after the values have been set.
void pVeskReinforcementSetBaseGroup::initSlots() {
    cifreChanged.connect(this, &pVeskReinforcementSetBaseGroup::slotcifreChanged);
    cifreferriChanged.connect(this, &pVeskReinforcementSetBaseGroup::slotcifreferriChanged);
}

// Corrects a digit count after it has been stored, by setting it again. For example 9 is stored
// first, then this slot sets 7; that nested change brings in a value within range, so neither
// branch is taken and the chain ends. A listener on the same signal can see the uncorrected value
// before the corrected one.
void pVeskReinforcementSetBaseGroup::slotcifreChanged(Kestrum*, int value) {
    if (value < 0)
        set_cifre(0);
    else if (value > 7)
        set_cifre(7);
}

// Same correction for the bars' digit count: -1 becomes 0 and 12 becomes 7, while 0 to 7 pass
// without a further set.
void pVeskReinforcementSetBaseGroup::slotcifreferriChanged(Kestrum*, int value) {
    if (value < 0)
        set_cifreferri(0);
    else if (value > 7)
        set_cifreferri(7);
}

// With the starting values the result is "%.2lf" for linear dimensions and "%.0lf" for bars. The
// slots matter here, since a negative count would give a malformed format such as "%.-1lf".
std::string pVeskReinforcementSetBaseGroup::getFormat(quote_type type) const {
    return "%." + std::to_string(type == quote_lineari ? m_cifre : m_cifreferri) + "lf";
}

// Multiply a length in metres by this factor before printing it with getFormat for the same type;
// mixing the types would combine one unit with the other's digits.
double pVeskReinforcementSetBaseGroup::getScalaMetri_to_user(quote_type type) const {
    switch ((type == quote_lineari ? m_unitaquote : m_unitaquoteferri).current) {
    case 0:
        return 1.0;
    case 1:
        return 100.0;
    case 2:
        return 1000.0;
    // Reached when the stored key is not in the map, which read permits. A key of 9, for instance,
    // leaves lengths in metres.
    default:
        return 1.0;
    }
}

// Searches the table from the top and lets the first match decide. "copriferro_cm" gives true,
// "cifre" gives false, and "Copriferro_cm" finds no entry and gives false.
bool pVeskReinforcementSetBaseGroup::isRedispProperty(const char* name) {
    // Must come before the loop, because strcmp may not be given a null pointer.
    if (!name)
        return false;
    for (const RedispEntry& entry : redispTable)
        if (std::strcmp(entry.name, name) == 0)
            return (entry.flags & 1u) != 0;
    return false;
}

// Mirrors write item by item. The values carry no names or tags, so an item read out of turn would
// shift everything after it without being noticed here.
void pVeskReinforcementSetBaseGroup::read(iInStream& in, int version) {
    // Nothing is taken from the stream for such a record, and the object keeps the values it had.
    if (version < 2)
        return;
    // Every value of a group is read before any is stored, so a record cut short inside a group
    // leaves that group's values as they were (the registry then refuses the record).
    const bool spezzaferripalo = in.readBool();
    const double lmaxbarrepalo = in.readDouble();
    const std::int32_t ndiamsovpalo = in.readInt();
    const double lminferro_m = in.readDouble();
    const bool gancibasepalo = in.readBool();
    const bool gancitestapalo = in.readBool();
    const double lgancipalo_cm = in.readDouble();
    const std::int32_t ndiamancpalo = in.readInt();
    const double copriferro_cm = in.readDouble();
    const bool marcaferripalo = in.readBool();
    const double lganciostaffepalo_cm = in.readDouble();
    const double lpreganciostaffepalo_cm = in.readDouble();
    const double htestoferripalo_m = in.readDouble();
    const double hquoteparzpalo_m = in.readDouble();
    const double hdiststaffepalo = in.readDouble();
    const double hnomesez_m = in.readDouble();
    const bool disferripalo = in.readBool();
    const bool disegnoquote = in.readBool();
    const std::int32_t cifre = in.readInt();
    const double htestoquotapalo_m = in.readDouble();
    const double dtestoquotapalo_m = in.readDouble();
    const double dimtrattoquotapalo_m = in.readDouble();
    const double distquoteoggetto_m = in.readDouble();
    const double scala_sezioni = in.readDouble();
    const std::int32_t cifreferri = in.readInt();
    const double distanzaFerri_m = in.readDouble();
    // The bars' unit key comes before the linear one, both here and in write. Both are int32, so
    // swapping the two lines would exchange the units without any read failure.
    const std::int32_t unitaquoteferri = in.readInt();
    const std::int32_t unitaquote = in.readInt();
    // One test after the whole group is enough, because no value read above has been stored yet.
    if (in.fail())
        return;
    set_spezzaferripalo(spezzaferripalo);
    set_lmaxbarrepalo(lmaxbarrepalo);
    set_ndiamsovpalo(ndiamsovpalo);
    set_lminferro_m(lminferro_m);
    set_gancibasepalo(gancibasepalo);
    set_gancitestapalo(gancitestapalo);
    set_lgancipalo_cm(lgancipalo_cm);
    set_ndiamancpalo(ndiamancpalo);
    set_copriferro_cm(copriferro_cm);
    set_marcaferripalo(marcaferripalo);
    set_lganciostaffepalo_cm(lganciostaffepalo_cm);
    set_lpreganciostaffepalo_cm(lpreganciostaffepalo_cm);
    set_htestoferripalo_m(htestoferripalo_m);
    set_hquoteparzpalo_m(hquoteparzpalo_m);
    set_hdiststaffepalo(hdiststaffepalo);
    set_hnomesez_m(hnomesez_m);
    set_disferripalo(disferripalo);
    set_disegnoquote(disegnoquote);
    // By now the slots are connected, so a stored count of 12 ends up as 7. The same holds for
    // cifreferri below.
    set_cifre(cifre);
    set_htestoquotapalo_m(htestoquotapalo_m);
    set_dtestoquotapalo_m(dtestoquotapalo_m);
    set_dimtrattoquotapalo_m(dimtrattoquotapalo_m);
    set_distquoteoggetto_m(distquoteoggetto_m);
    set_scala_sezioni(scala_sezioni);
    set_cifreferri(cifreferri);
    set_distanzaFerri_m(distanzaFerri_m);
    // Only the key comes from the record; the map pointer is taken from the property as it stands,
    // so the link to the shared map survives loading.
    set_unitaquoteferri(iSimpleMapListPtr(m_unitaquoteferri.map, unitaquoteferri));
    set_unitaquote(iSimpleMapListPtr(m_unitaquote.map, unitaquote));
    // A version 2 record ends here. The four beam values keep what they had, which in a newly
    // built object is 3.5, 10, 5 and 2.
    if (version < 3)
        return;
    const double copriferroTrave_cm = in.readDouble();
    const double lganciostaffeTrave_cm = in.readDouble();
    const double lpreganciostaffeTrave_cm = in.readDouble();
    const double scala_sezioneTrave = in.readDouble();
    // A failure here leaves the beam values alone, but the first group has already been stored.
    if (in.fail())
        return;
    set_copriferroTrave_cm(copriferroTrave_cm);
    set_lganciostaffeTrave_cm(lganciostaffeTrave_cm);
    set_lpreganciostaffeTrave_cm(lpreganciostaffeTrave_cm);
    set_scala_sezioneTrave(scala_sezioneTrave);
}

// Writes the full version 3 layout whatever version the object was read from. A new field belongs
// at the end, with a higher class version and a matching version test in read, so that older
// records still line up.
void pVeskReinforcementSetBaseGroup::write(iOutStream& out) {
    out.writeBool(m_spezzaferripalo);
    out.writeDouble(m_lmaxbarrepalo);
    out.writeInt(m_ndiamsovpalo);
    out.writeDouble(m_lminferro_m);
    out.writeBool(m_gancibasepalo);
    out.writeBool(m_gancitestapalo);
    out.writeDouble(m_lgancipalo_cm);
    out.writeInt(m_ndiamancpalo);
    out.writeDouble(m_copriferro_cm);
    out.writeBool(m_marcaferripalo);
    out.writeDouble(m_lganciostaffepalo_cm);
    out.writeDouble(m_lpreganciostaffepalo_cm);
    out.writeDouble(m_htestoferripalo_m);
    out.writeDouble(m_hquoteparzpalo_m);
    out.writeDouble(m_hdiststaffepalo);
    out.writeDouble(m_hnomesez_m);
    out.writeBool(m_disferripalo);
    out.writeBool(m_disegnoquote);
    out.writeInt(m_cifre);
    out.writeDouble(m_htestoquotapalo_m);
    out.writeDouble(m_dtestoquotapalo_m);
    out.writeDouble(m_dimtrattoquotapalo_m);
    out.writeDouble(m_distquoteoggetto_m);
    out.writeDouble(m_scala_sezioni);
    out.writeInt(m_cifreferri);
    out.writeDouble(m_distanzaFerri_m);
    // Stores the key without the label or the map, as read expects.
    out.writeInt(m_unitaquoteferri.current);
    out.writeInt(m_unitaquote.current);
    out.writeDouble(m_copriferroTrave_cm);
    out.writeDouble(m_lganciostaffeTrave_cm);
    out.writeDouble(m_lpreganciostaffeTrave_cm);
    out.writeDouble(m_scala_sezioneTrave);
}
