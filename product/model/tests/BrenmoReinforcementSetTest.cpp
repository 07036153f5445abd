// The reinforcement-drawing parameters: dimension formats and units, the digit-count clamp, the
// names that need a new bar layout, the record (against bytes packed here) and copies.

#include "BrenmoTestSupport.h"

#include "product/model/pVeskReinforcementSetBaseGroup.h"

namespace brenmo_reinforcement_set_test {

using namespace brenmo_test;

namespace {

using Set = pVeskReinforcementSetBaseGroup;

// One byte per flag, 1 or 0, with the zero byte kept in the string.
std::string boolByte(bool value) {
    return std::string(1, value ? '\1' : '\0');
}

// Values different from the defaults, in the record's order.
struct Items {
    // The member order also fixes the meaning of the positional values in the defaults constant
    // below, so a member added or moved here needs the same change there.
    bool spezza = false;
    double lmax = 11.0;
    std::int32_t ndiamsov = 45;
    double lmin = 2.5;
    bool gancibase = false, gancitesta = false;
    double lganci = 14.0;
    std::int32_t ndiamanc = 35;
    double copri = 4.5;
    bool marca = false;
    double lganciostaffe = 9.0, lpreganciostaffe = 6.0, htestoferri = 0.2, hquoteparz = 0.12,
           hdiststaffe = 0.11, hnomesez = 0.4;
    bool disferri = false, disegnoquote = false;
    std::int32_t cifre = 3;
    double htestoquota = 0.13, dtestoquota = 0.06, dimtratto = 0.07, distquote = 0.15, scala = 2.5;
    std::int32_t cifreferri = 1;
    double distanzaFerri = 0.4;
    std::int32_t unitFerri = 2, unit = 1;
    double copriTrave = 4.0, lganciostaffeTrave = 11.0, lpreganciostaffeTrave = 6.5, scalaTrave = 3.0;

    // The items that versions 2 and 3 share, packed without padding. With 4-byte integers and
    // 8-byte doubles this makes 6 flags, 6 integers and 16 doubles: 6 + 24 + 128 = 158 bytes. The
    // unit of the bars comes before the unit of the linear dimensions, and their different keys, 2
    // and 1, would show a swap.
    std::string first28() const {
        return boolByte(spezza) + doubleBytes(lmax) + int32Bytes(ndiamsov) + doubleBytes(lmin) +
               boolByte(gancibase) + boolByte(gancitesta) + doubleBytes(lganci) + int32Bytes(ndiamanc) +
               doubleBytes(copri) + boolByte(marca) + doubleBytes(lganciostaffe) +
               doubleBytes(lpreganciostaffe) + doubleBytes(htestoferri) + doubleBytes(hquoteparz) +
               doubleBytes(hdiststaffe) + doubleBytes(hnomesez) + boolByte(disferri) +
               boolByte(disegnoquote) + int32Bytes(cifre) + doubleBytes(htestoquota) +
               doubleBytes(dtestoquota) + doubleBytes(dimtratto) + doubleBytes(distquote) +
               doubleBytes(scala) + int32Bytes(cifreferri) + doubleBytes(distanzaFerri) +
               int32Bytes(unitFerri) + int32Bytes(unit);
    }
    // The four beam items, which follow the others from version 3 on and are absent from a version
    // 2 read.
    std::string last4() const {
        return doubleBytes(copriTrave) + doubleBytes(lganciostaffeTrave) +
               doubleBytes(lpreganciostaffeTrave) + doubleBytes(scalaTrave);
    }
};

// Goes through the public setters, so the digit counts pass the clamp; the 3 and 1 in Items lie
// within 0 to 7 and arrive unchanged.
void setItems(Set* s, const Items& v) {
    s->set_spezzaferripalo(v.spezza);
    s->set_lmaxbarrepalo(v.lmax);
    s->set_ndiamsovpalo(v.ndiamsov);
    s->set_lminferro_m(v.lmin);
    s->set_gancibasepalo(v.gancibase);
    s->set_gancitestapalo(v.gancitesta);
    s->set_lgancipalo_cm(v.lganci);
    s->set_ndiamancpalo(v.ndiamanc);
    s->set_copriferro_cm(v.copri);
    s->set_marcaferripalo(v.marca);
    s->set_lganciostaffepalo_cm(v.lganciostaffe);
    s->set_lpreganciostaffepalo_cm(v.lpreganciostaffe);
    s->set_htestoferripalo_m(v.htestoferri);
    s->set_hquoteparzpalo_m(v.hquoteparz);
    s->set_hdiststaffepalo(v.hdiststaffe);
    s->set_hnomesez_m(v.hnomesez);
    s->set_disferripalo(v.disferri);
    s->set_disegnoquote(v.disegnoquote);
    s->set_cifre(v.cifre);
    s->set_htestoquotapalo_m(v.htestoquota);
    s->set_dtestoquotapalo_m(v.dtestoquota);
    s->set_dimtrattoquotapalo_m(v.dimtratto);
    s->set_distquoteoggetto_m(v.distquote);
    s->set_scala_sezioni(v.scala);
    s->set_cifreferri(v.cifreferri);
    s->set_distanzaFerri_m(v.distanzaFerri);
    // The setter takes a key together with its map, so the plain integer of Items is paired here
    // with the units map of the class.
    s->set_unitaquoteferri(iSimpleMapListPtr(Set::getUnits(), v.unitFerri));
    s->set_unitaquote(iSimpleMapListPtr(Set::getUnits(), v.unit));
    s->set_copriferroTrave_cm(v.copriTrave);
    s->set_lganciostaffeTrave_cm(v.lganciostaffeTrave);
    s->set_lpreganciostaffeTrave_cm(v.lpreganciostaffeTrave);
    s->set_scala_sezioneTrave(v.scalaTrave);
}

// Compares doubles exactly, which holds because the values are only stored and read back, never
// calculated. The digit counts in v must already be within 0 to 7, since the getters give the
// clamped ones.
void expectItems(const Set* s, const Items& v) {
    EXPECT_EQ(s->get_spezzaferripalo(), v.spezza);
    EXPECT_EQ(s->get_lmaxbarrepalo(), v.lmax);
    EXPECT_EQ(s->get_ndiamsovpalo(), v.ndiamsov);
    EXPECT_EQ(s->get_lminferro_m(), v.lmin);
    EXPECT_EQ(s->get_gancibasepalo(), v.gancibase);
    EXPECT_EQ(s->get_gancitestapalo(), v.gancitesta);
    EXPECT_EQ(s->get_lgancipalo_cm(), v.lganci);
    EXPECT_EQ(s->get_ndiamancpalo(), v.ndiamanc);
    EXPECT_EQ(s->get_copriferro_cm(), v.copri);
    EXPECT_EQ(s->get_marcaferripalo(), v.marca);
    EXPECT_EQ(s->get_lganciostaffepalo_cm(), v.lganciostaffe);
    EXPECT_EQ(s->get_lpreganciostaffepalo_cm(), v.lpreganciostaffe);
    EXPECT_EQ(s->get_htestoferripalo_m(), v.htestoferri);
    EXPECT_EQ(s->get_hquoteparzpalo_m(), v.hquoteparz);
    EXPECT_EQ(s->get_hdiststaffepalo(), v.hdiststaffe);
    EXPECT_EQ(s->get_hnomesez_m(), v.hnomesez);
    EXPECT_EQ(s->get_disferripalo(), v.disferri);
    EXPECT_EQ(s->get_disegnoquote(), v.disegnoquote);
    EXPECT_EQ(s->get_cifre(), v.cifre);
    EXPECT_EQ(s->get_htestoquotapalo_m(), v.htestoquota);
    EXPECT_EQ(s->get_dtestoquotapalo_m(), v.dtestoquota);
    EXPECT_EQ(s->get_dimtrattoquotapalo_m(), v.dimtratto);
    EXPECT_EQ(s->get_distquoteoggetto_m(), v.distquote);
    EXPECT_EQ(s->get_scala_sezioni(), v.scala);
    EXPECT_EQ(s->get_cifreferri(), v.cifreferri);
    EXPECT_EQ(s->get_distanzaFerri_m(), v.distanzaFerri);
    // Builds the expected value from the same map, so the comparison also works for a key that the
    // map does not contain.
    EXPECT_EQ(s->get_unitaquoteferri(), iSimpleMapListPtr(Set::getUnits(), v.unitFerri));
    EXPECT_EQ(s->get_unitaquote(), iSimpleMapListPtr(Set::getUnits(), v.unit));
    EXPECT_EQ(s->get_copriferroTrave_cm(), v.copriTrave);
    EXPECT_EQ(s->get_lganciostaffeTrave_cm(), v.lganciostaffeTrave);
    EXPECT_EQ(s->get_lpreganciostaffeTrave_cm(), v.lpreganciostaffeTrave);
    EXPECT_EQ(s->get_scala_sezioneTrave(), v.scalaTrave);
}

// The values a new set must hold, listed by position in the member order of Items. Near the end of
// the second row, the 1 and 0 after 0.35 are the unit keys: centimetres for the bars, metres for
// the linear dimensions.
const Items defaults{true, 12.0, 40, 3.0, true, true, 15.0, 40,  3.5, true, 10.0, 5.0, 0.15, 0.1,  0.1, 0.3,
                     true, true, 2,  0.1, 0.05, 0.05, 0.1,  2.0, 0,   0.35, 1,    0,   3.5,  10.0, 5.0, 2.0};

// Calls read directly on bare payload bytes, so a test can choose the version freely. The final
// stream position tells how many bytes that version consumed, which the values alone would not
// show.
void readWith(Set* s, const std::string& bytes, int version, std::streamoff expectedPosition) {
    std::stringbuf buffer(bytes, std::ios::in | std::ios::binary);
    iInStream in(&buffer);
    s->read(in, version);
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(std::streamoff(in.tellg()), expectedPosition);
}

TEST(ProductReinforcementSet, NewSetHoldsTheDefaultsFormatsAndUnits) {
    osg::ref_ptr<Set> set = new Set;
    expectItems(set.get(), defaults);
    // The precision in each format is the digit count of its kind: cifre is 2 and gives "%.2lf",
    // cifreferri is 0 and gives "%.0lf".
    EXPECT_EQ(set->getFormat(Set::quote_lineari), "%.2lf");
    EXPECT_EQ(set->getFormat(Set::quote_ferri), "%.0lf");
    EXPECT_EQ(set->getScalaMetri_to_user(Set::quote_lineari), 1.0);
    // The factor turns metres into the chosen unit: with centimetres for the bars, 0.35 m becomes
    // 35.
    EXPECT_EQ(set->getScalaMetri_to_user(Set::quote_ferri), 100.0);
    EXPECT_EQ(set->get_unitaquote().getStrAt(0), "m");
    EXPECT_EQ(set->get_unitaquoteferri().getStrAt(1), "cm");
    EXPECT_EQ(Set::getUnits()->size(), 3u);
    EXPECT_EQ(set->get_unitaquote().getStrAt(2), "mm");
    EXPECT_STREQ(set->className(), "pVeskReinforcementSetBaseGroup");
}

TEST(ProductReinforcementSet, UnitKeysGiveTheirFactors) {
    osg::ref_ptr<Set> set = new Set;
    // Key 2 is millimetres, hence 1000. The bar factor checked next stays at 100, so the two units
    // are independent of each other.
    set->set_unitaquote(iSimpleMapListPtr(Set::getUnits(), 2));
    EXPECT_EQ(set->getScalaMetri_to_user(Set::quote_lineari), 1000.0);
    EXPECT_EQ(set->getScalaMetri_to_user(Set::quote_ferri), 100.0);
    set->set_unitaquoteferri(iSimpleMapListPtr(Set::getUnits(), 0));
    EXPECT_EQ(set->getScalaMetri_to_user(Set::quote_ferri), 1.0);
    // The map has only the keys for three units; for an unknown key such as 7 the factor falls
    // back to 1.0, as for metres.
    set->set_unitaquote(iSimpleMapListPtr(Set::getUnits(), 7));
    EXPECT_EQ(set->getScalaMetri_to_user(Set::quote_lineari), 1.0);
    // Any type but the linear one asks about the bars.
    set->set_unitaquoteferri(iSimpleMapListPtr(Set::getUnits(), 2));
    // Five digits and millimetres set the bars apart from the linear dimensions, which now have
    // two digits and factor 1.0, so the answers for type 4 show which settings were used.
    set->set_cifreferri(5);
    EXPECT_EQ(set->getScalaMetri_to_user(Set::quote_type(4)), 1000.0);
    EXPECT_EQ(set->getFormat(Set::quote_type(4)), "%.5lf");
}

// Each case sets one digit count on a new set and reads back what was stored: values beyond either
// limit move to that limit, and 7 itself is kept.
TEST(ProductReinforcementSet, DigitCountsStayWithinZeroAndSeven) {
    struct Case {
        // Pointers to the property's setter and getter let one loop serve both digit counts; their
        // types must match the accessors exactly, including the const references.
        void (Set::*set)(const int&);
        const int& (Set::*get)() const;
        int value, stored;
    };
    const Case cases[] = {
        {&Set::set_cifre, &Set::get_cifre, 9, 7},
        {&Set::set_cifre, &Set::get_cifre, -3, 0},
        {&Set::set_cifre, &Set::get_cifre, 7, 7},
        {&Set::set_cifreferri, &Set::get_cifreferri, 7, 7},
        {&Set::set_cifreferri, &Set::get_cifreferri, 8, 7},
        {&Set::set_cifreferri, &Set::get_cifreferri, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        osg::ref_ptr<Set> set = new Set;
        (set.get()->*c.set)(c.value);
        EXPECT_EQ((set.get()->*c.get)(), c.stored);
    }
    osg::ref_ptr<Set> set = new Set;
    set->set_cifre(9);
    // The format is built from the stored count, so a 9 gives seven decimals.
    EXPECT_EQ(set->getFormat(Set::quote_lineari), "%.7lf");
    // No other value has a limit.
    set->set_scala_sezioni(-2.0);
    // Even a negative scale is stored as given.
    EXPECT_EQ(set->get_scala_sezioni(), -2.0);
}

TEST(ProductReinforcementSet, NamesThatNeedANewBarLayout) {
    // Pairs each property name with whether a change of it calls for a new bar layout. Lengths,
    // diameter counts, hooks and covers do; text heights, dimension settings, units, digits and
    // scales do not. A new property should get a row here.
    const std::pair<const char*, bool> table[] = {
        {"lmaxbarrepalo", true},
        {"ndiamsovpalo", true},
        {"spezzaferripalo", true},
        {"lminferro_m", true},
        {"gancibasepalo", true},
        {"gancitestapalo", true},
        {"lgancipalo_cm", true},
        {"ndiamancpalo", true},
        {"copriferro_cm", true},
        {"lganciostaffepalo_cm", true},
        {"lpreganciostaffepalo_cm", true},
        {"htestoferripalo_m", false},
        {"hquoteparzpalo_m", false},
        {"hdiststaffepalo", false},
        {"hnomesez_m", false},
        {"disferripalo", false},
        {"marcaferripalo", false},
        {"unitaquoteferri", false},
        {"cifreferri", false},
        {"distanzaFerri_m", false},
        {"scala_sezioni", false},
        {"disegnoquote", false},
        {"unitaquote", false},
        {"cifre", false},
        {"htestoquotapalo_m", false},
        {"dtestoquotapalo_m", false},
        {"dimtrattoquotapalo_m", false},
        {"distquoteoggetto_m", false},
        {"copriferroTrave_cm", true},
        {"lganciostaffeTrave_cm", true},
        {"lpreganciostaffeTrave_cm", true},
        {"scala_sezioneTrave", false},
    };
    osg::ref_ptr<Set> set = new Set;
    for (const auto& [name, redisp] : table) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Set::isRedispProperty(name), redisp);
        // isRedispProperty answers false for unknown names too, so a misspelt row marked false
        // would pass unnoticed without this lookup in the class.
        EXPECT_NE(set->getClass()->getProperty(name, false), nullptr) << "not a property of the class";
    }
    // The name must match as a whole and in case: a capital first letter or a missing last letter
    // gives false, and so do the empty string and a null pointer.
    EXPECT_FALSE(Set::isRedispProperty("Lmaxbarrepalo"));
    EXPECT_FALSE(Set::isRedispProperty("lmaxbarrepal"));
    EXPECT_FALSE(Set::isRedispProperty("diamFerri"));
    EXPECT_FALSE(Set::isRedispProperty(""));
    EXPECT_FALSE(Set::isRedispProperty(nullptr));
}

TEST(ProductReinforcementSet, RecordHoldsTheItemsInItsOwnOrder) {
    osg::ref_ptr<Set> set = new Set;
    const Items items;
    setItems(set.get(), items);
    const Part part = partOf(recordOf(set.get()), "pVeskReinforcementSetBaseGroup");
    ASSERT_TRUE(part.found);
    EXPECT_EQ(part.version, 3);
    // Compared as hex so that a failure prints readable text and not raw bytes. The expected bytes
    // are packed by Items, independently of the class's own writing code.
    EXPECT_EQ(hex(part.payload), hex(items.first28() + items.last4()));
    // The family base's part stays empty.
    EXPECT_TRUE(partOf(recordOf(set.get()), "mReinforcementSetBaseGroup").payload.empty());
}

TEST(ProductReinforcementSet, RecordReadsBackByVersion) {
    const Items items;
    osg::ref_ptr<Set> source = new Set;
    setItems(source.get(), items);
    osg::ref_ptr<Set> copy = new Set;
    // This first check goes through a complete record; the ones after it feed payload bytes
    // straight to read with a version of their own.
    readRecord(copy.get(), recordOf(source.get()));
    expectItems(copy.get(), items);

    // Version 2: the first 28 items; the capping beam keeps its defaults.
    osg::ref_ptr<Set> two = new Set;
    const std::string bytes = items.first28() + items.last4();
    // The buffer also holds the four beam items, so a version 2 read that went too far would find
    // valid bytes; the position must stop right after the first 28.
    readWith(two.get(), bytes, 2, std::streamoff(items.first28().size()));
    Items expected = items;
    // The source had 4.0, 11.0, 6.5 and 3.0 here; the new set's own defaults must remain in their
    // place.
    expected.copriTrave = 3.5;
    expected.lganciostaffeTrave = 10.0;
    expected.lpreganciostaffeTrave = 5.0;
    expected.scalaTrave = 2.0;
    expectItems(two.get(), expected);

    // Version 1 holds nothing: no byte is taken.
    osg::ref_ptr<Set> one = new Set;
    // All the bytes are there for the taking, yet the position has to stay at 0 and the defaults
    // untouched.
    readWith(one.get(), bytes, 1, 0);
    expectItems(one.get(), defaults);

    // Digit counts from a stream are clamped; a unit key the map lacks is kept.
    Items bad = items;
    // Each changed item keeps its fixed width, so the length of the earlier bytes is still the
    // right end position for this read.
    bad.cifre = 12;
    bad.cifreferri = -4;
    bad.unit = 7;
    osg::ref_ptr<Set> clamped = new Set;
    readWith(clamped.get(), bad.first28() + bad.last4(), 3, std::streamoff(bytes.size()));
    EXPECT_EQ(clamped->get_cifre(), 7);
    EXPECT_EQ(clamped->get_cifreferri(), 0);
    // The key 7 survives the read as it is; only the factor falls back to 1.0.
    EXPECT_EQ(clamped->get_unitaquote(), iSimpleMapListPtr(Set::getUnits(), 7));
    EXPECT_EQ(clamped->getScalaMetri_to_user(Set::quote_lineari), 1.0);
}

TEST(ProductReinforcementSet, ShortRecordChangesNothing) {
    const Items items;
    const std::string bytes = items.first28();
    osg::ref_ptr<Set> set = new Set;
    // Two bytes short of the first 28 items, the data ends inside the last integer, the linear
    // unit. The 27 items before it are complete, and still none may reach the set: read has to
    // have everything before it stores anything.
    std::stringbuf buffer(bytes.substr(0, bytes.size() - 2), std::ios::in | std::ios::binary);
    iInStream in(&buffer);
    set->read(in, 3);
    EXPECT_TRUE(in.fail());
    expectItems(set.get(), defaults);
}

TEST(ProductReinforcementSet, CloneSharesTheUnitMapAndClampsItsOwnDigits) {
    const Items items;
    osg::ref_ptr<Set> source = new Set;
    setItems(source.get(), items);
    osg::ref_ptr<Set> copy = dynamic_cast<Set*>(source->clone(osg::CopyOp::SHALLOW_COPY));
    ASSERT_NE(copy, nullptr);
    expectItems(copy.get(), items);
    // Both compare map pointers: the clone refers to the one units map of the class and does not
    // make its own.
    EXPECT_EQ(copy->get_unitaquote().getMap(), source->get_unitaquote().getMap());
    EXPECT_EQ(copy->get_unitaquoteferri().getMap(), Set::getUnits());
    // The clamp has to work on the clone as on a constructed set: 10 becomes 7 and -2 becomes 0 in
    // the copy, while the source keeps its 3.
    copy->set_cifre(10);
    copy->set_cifreferri(-2);
    EXPECT_EQ(copy->get_cifre(), 7);
    EXPECT_EQ(copy->get_cifreferri(), 0);
    EXPECT_EQ(source->get_cifre(), items.cifre);
}

} // namespace

} // namespace brenmo_reinforcement_set_test
