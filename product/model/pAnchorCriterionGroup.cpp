/*
 * Holds an anchor criterion as registered properties: four numbers and three choices from shared
 * label lists. Choosing numeroProfili overwrites csi3 and csi4 with a table row, through a slot on
 * that property's own change signal. Since the two factors may also differ from the table, copying
 * and reading must not trigger the overwrite: the constructors connect the slot last, and read()
 * raises a flag that the slot checks.
 */
#include "product/model/pAnchorCriterionGroup.h"

#include "engine/wall/model/xNameTables.h"

#include <cstdint>
#include <iterator>

namespace {

using ACG = pAnchorCriterionGroup;

// The key is the row's position, not the number in the label: key 2 is "3" and key 4 is ">=5".
// write() stores the key, so existing keys must keep their meaning.
const ACG::CsiFactors csiTable[] = {
    {0, "1", 1.80, 1.80}, {1, "2", 1.75, 1.70},   {2, "3", 1.70, 1.65},
    {3, "4", 1.65, 1.60}, {4, ">=5", 1.60, 1.55},
};

// A list of label to key from one of the engine's name tables. A catalogue that gave two names
// one translation would lose a key: the second one then keeps its key under its number.
template <class Key> iSimpleMapList listOf(const std::map<Key, std::string>& names) {
    iSimpleMapList list;
    // For example, keys 0 and 3 both named "A" give the entries "A" for 0 and "A (3)" for 3.
    for (const auto& [key, label] : names)
        if (!list.emplace(label, std::int32_t(key)).second)
            list.emplace(label + " (" + std::to_string(int(key)) + ")", std::int32_t(key));
    return list;
}

iSimpleMapListPtr firstOf(const iSimpleMapList* list) {
    return iSimpleMapListPtr(list, list->empty() ? 0 : list->begin()->second);
}

// Sets the flag for its lifetime and puts back the value it had.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : m_flag(flag), m_previous(flag) { m_flag = true; }
    // Restoring the earlier value rather than false lets scopes nest: an inner one leaves the flag
    // raised for the outer one.
    ~FlagScope() { m_flag = m_previous; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
    bool m_previous;
};

} // namespace

pAnchorCriterionGroup::pAnchorCriterionGroup() {
    registerProperties();
    // DefaultProfilesKey has to be a key of csiTable, since the row is used without a null check.
    const CsiFactors* row = getCsiFactors(DefaultProfilesKey);
    set_csi3(row->csi3);
    set_csi4(row->csi4);
    set_fyk(1860.0);
    set_gammas(1.15);
    set_numeroProfili(iSimpleMapListPtr(getProfiles(), DefaultProfilesKey));
    set_csiType(firstOf(getCsiTypes()));
    set_soilcoefftype(firstOf(getSoilCoeffTypes()));
    connectSlots();
}

// The slot is connected only after the setters have run, so edited factors survive: with key 0 and
// csi3 changed to 1.90, the copy keeps 1.90 instead of the table's 1.80.
pAnchorCriterionGroup::pAnchorCriterionGroup(const pAnchorCriterionGroup& source, const osg::CopyOp& copyop)
    : iNodeGroup(source, copyop) {
    registerProperties();
    set_fyk(source.m_fyk);
    set_gammas(source.m_gammas);
    set_csi3(source.m_csi3);
    set_csi4(source.m_csi4);
    set_numeroProfili(source.m_numeroProfili);
    set_csiType(source.m_csiType);
    set_soilcoefftype(source.m_soilcoefftype);
    connectSlots();
}

pAnchorCriterionGroup::~pAnchorCriterionGroup() = default;

const ACG::CsiFactors* pAnchorCriterionGroup::getCsiFactors(int key) {
    for (const CsiFactors& row : csiTable)
        if (row.key == key)
            return &row;
    return nullptr;
}

const iSimpleMapList* pAnchorCriterionGroup::getProfiles() {
    // Built on the first call and shared by all objects afterwards, so the returned pointer stays
    // valid between calls.
    static const iSimpleMapList profiles = [] {
        iSimpleMapList list;
        for (const CsiFactors& row : csiTable)
            list.emplace(row.label, row.key);
        return list;
    }();
    return &profiles;
}

const iSimpleMapList* pAnchorCriterionGroup::getCsiTypes() {
    static const iSimpleMapList types = listOf(*xAnchorCsiDataMap());
    return &types;
}

const iSimpleMapList* pAnchorCriterionGroup::getSoilCoeffTypes() {
    static const iSimpleMapList types = listOf(*xSoilCoeffKTypeMap());
    return &types;
}

void pAnchorCriterionGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        iClass* cls = staticClass();
        __register_property__(cls, "double", "fyk", "General", &ACG::get_fyk, &ACG::set_fyk);
        __register_property__(cls, "double", "gammas", "General", &ACG::get_gammas, &ACG::set_gammas);
        __register_property__(cls, "iSimpleMapListPtr", "numeroProfili", "General", &ACG::get_numeroProfili,
                              &ACG::set_numeroProfili);
        __register_property__(cls, "double", "csi3", "General", &ACG::get_csi3, &ACG::set_csi3);
        __register_property__(cls, "double", "csi4", "General", &ACG::get_csi4, &ACG::set_csi4);
        __register_property__(cls, "iSimpleMapListPtr", "csiType", "General", &ACG::get_csiType,
                              &ACG::set_csiType);
        __register_property__(cls, "iSimpleMapListPtr", "soilcoefftype", "General", &ACG::get_soilcoefftype,
                              &ACG::set_soilcoefftype);
    });
}

void pAnchorCriterionGroup::connectSlots() {
    numeroProfiliChanged.connect(this, &ACG::slotnumeroProfiliChanged);
}

void pAnchorCriterionGroup::slotnumeroProfiliChanged(Kestrum*, iSimpleMapListPtr value) {
    if (m_reading)
        return;
    // Key 2 gives 1.70 and 1.65; a key outside the table gives null, and both factors then keep
    // their present values.
    const CsiFactors* row = getCsiFactors(value.current);
    // Copies: the setters may be handed what a slot of theirs changes.
    const double csi3 = row ? row->csi3 : m_csi3;
    const double csi4 = row ? row->csi4 : m_csi4;
    set_csi3(csi3);
    set_csi4(csi4);
}

void pAnchorCriterionGroup::read(iInStream& in, int version) {
    const double fyk = in.readDouble();
    const double gammas = in.readDouble();
    const double csi3 = in.readDouble();
    const double csi4 = in.readDouble();
    const std::int32_t csiType = in.readInt();
    const std::int32_t soilCoeffType = in.readInt();
    // Data older than version 2 does not hold this key, so the object's present choice is kept.
    const std::int32_t profiles = version >= 2 ? in.readInt() : m_numeroProfili.current;
    // Everything read so far sits in locals, so a stream that fails part way leaves the object
    // unchanged.
    if (in.fail())
        return;
    set_fyk(fyk);
    set_gammas(gammas);
    set_csi3(csi3);
    set_csi4(csi4);
    set_csiType(iSimpleMapListPtr(m_csiType.map, csiType));
    set_soilcoefftype(iSimpleMapListPtr(m_soilcoefftype.map, soilCoeffType));
    // The stored factors stay: they may differ from the table's by the user's choice.
    const FlagScope reading(m_reading);
    set_numeroProfili(iSimpleMapListPtr(m_numeroProfili.map, profiles));
}

// The order must match read(), which expects numeroProfili last and only from version 2 on. Lists
// are stored by key, so a label can change without affecting saved data.
void pAnchorCriterionGroup::write(iOutStream& out) {
    out.writeDouble(m_fyk);
    out.writeDouble(m_gammas);
    out.writeDouble(m_csi3);
    out.writeDouble(m_csi4);
    out.writeInt(m_csiType.current);
    out.writeInt(m_soilcoefftype.current);
    out.writeInt(m_numeroProfili.current);
}
