#pragma once
// The drawing parameters of the wall's reinforcement (the objects of the layer
// "mReinforcementSetLayer"): how the piles' longitudinal bars are cut, lapped, anchored and
// hooked, the stirrup hooks, the drawing covers, the text heights, the section scales, the
// capping beam's values (names with "Trave"), and the unit and decimals of dimension texts.
//
// The two unit properties ("unitaquote" for linear dimensions, key 0 "m" when new;
// "unitaquoteferri" for bar dimensions, key 1 "cm") point to one process-wide map, getUnits():
// "m" 0, "cm" 1, "mm" 2, whose factors from metres are 1, 100 and 1000; the property stores the
// key. The digit counts "cifre" (2) and "cifreferri" (0) are kept within 0 to 7 by slots on
// their changed signals. No other value has a limit.
//
// The record (class version 3), in this order (int32, double, one-byte bool): spezzaferripalo,
// lmaxbarrepalo, ndiamsovpalo, lminferro_m, gancibasepalo, gancitestapalo, lgancipalo_cm,
// ndiamancpalo, copriferro_cm, marcaferripalo, lganciostaffepalo_cm, lpreganciostaffepalo_cm,
// htestoferripalo_m, hquoteparzpalo_m, hdiststaffepalo, hnomesez_m, disferripalo, disegnoquote,
// cifre, htestoquotapalo_m, dtestoquotapalo_m, dimtrattoquotapalo_m, distquoteoggetto_m,
// scala_sezioni, cifreferri, distanzaFerri_m, the key of unitaquoteferri, the key of unitaquote
// (the 28 items of version 2), then copriferroTrave_cm, lganciostaffeTrave_cm,
// lpreganciostaffeTrave_cm, scala_sezioneTrave (version 3). A version 1 record holds nothing.
// Reading keeps the unit map and takes the key as read, also a key the map does not hold.

#include "framework/scene/document/iPropertyTypes.h"
#include "family/model/mReinforcementSetBaseGroup.h"
#include "product/model/pBrenmoClass.h"

#include "brenmo_export.h"

#include <string>

class BRENMO_EXPORT pVeskReinforcementSetBaseGroup : public mReinforcementSetBaseGroup {
    BRENMO_CLASS(pVeskReinforcementSetBaseGroup, mReinforcementSetBaseGroup, 3, "Brenmo")
    KESTRUM_PROPERTY(double, lmaxbarrepalo)
    KESTRUM_PROPERTY(int, ndiamsovpalo)
    KESTRUM_PROPERTY(bool, spezzaferripalo)
    KESTRUM_PROPERTY(double, lminferro_m)
    KESTRUM_PROPERTY(bool, gancibasepalo)
    KESTRUM_PROPERTY(bool, gancitestapalo)
    KESTRUM_PROPERTY(double, lgancipalo_cm)
    KESTRUM_PROPERTY(int, ndiamancpalo)
    KESTRUM_PROPERTY(double, copriferro_cm)
    KESTRUM_PROPERTY(double, lganciostaffepalo_cm)
    KESTRUM_PROPERTY(double, lpreganciostaffepalo_cm)
    KESTRUM_PROPERTY(double, htestoferripalo_m)
    KESTRUM_PROPERTY(double, hquoteparzpalo_m)
    KESTRUM_PROPERTY(double, hdiststaffepalo)
    KESTRUM_PROPERTY(double, hnomesez_m)
    KESTRUM_PROPERTY(bool, disferripalo)
    KESTRUM_PROPERTY(bool, marcaferripalo)
    KESTRUM_PROPERTY(iSimpleMapListPtr, unitaquoteferri)
    KESTRUM_PROPERTY(int, cifreferri)
    KESTRUM_PROPERTY(double, distanzaFerri_m)
    KESTRUM_PROPERTY(double, scala_sezioni)
    KESTRUM_PROPERTY(bool, disegnoquote)
    KESTRUM_PROPERTY(iSimpleMapListPtr, unitaquote)
    KESTRUM_PROPERTY(int, cifre)
    KESTRUM_PROPERTY(double, htestoquotapalo_m)
    KESTRUM_PROPERTY(double, dtestoquotapalo_m)
    KESTRUM_PROPERTY(double, dimtrattoquotapalo_m)
    KESTRUM_PROPERTY(double, distquoteoggetto_m)
    KESTRUM_PROPERTY(double, copriferroTrave_cm)
    KESTRUM_PROPERTY(double, lganciostaffeTrave_cm)
    KESTRUM_PROPERTY(double, lpreganciostaffeTrave_cm)
    KESTRUM_PROPERTY(double, scala_sezioneTrave)

public:
    // Which dimension texts a query concerns: linear ones ("unitaquote", "cifre") or the bars'
    // ("unitaquoteferri", "cifreferri"); every value other than quote_lineari counts as quote_ferri.
    enum quote_type { quote_lineari = 0, quote_ferri = 1 };

    pVeskReinforcementSetBaseGroup();
    pVeskReinforcementSetBaseGroup(const pVeskReinforcementSetBaseGroup& source,
                                   const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // The unit map; never null, built once, never changed afterwards.
    static const iSimpleMapList* getUnits();

    // The printf format of a dimension value: "%." + the digit count + "lf".
    std::string getFormat(quote_type type) const;
    // The factor from metres to the number a dimension text shows: 1, 100 or 1000 for the keys
    // 0, 1, 2 of the unit stored for `type`, 1 for any other key.
    double getScalaMetri_to_user(quote_type type) const;
    // True when a change of the property `name` needs the bar layout to be made again (exact,
    // case-sensitive names); false for the other properties, other names and null.
    static bool isRedispProperty(const char* name);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~pVeskReinforcementSetBaseGroup() override;

    void initSlots();

private:
    void registerProperties();

    void slotcifreChanged(Kestrum* sender, int value);
    void slotcifreferriChanged(Kestrum* sender, int value);
};
