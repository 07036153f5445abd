/*
 * Fills the report's descriptive sections: general theory, wall, pile section, material,
 * reinforced-concrete criterion and soil layers. Most of the work follows one pattern: a plan maps
 * template markers to the files to insert, insertPlan applies it, and only then are the fields
 * that came with those files written. writeWallData drives this for the wall and passes the
 * section, the material and the criterion on to their own writers. The soil part stands apart and
 * builds its table directly from the uphill stratigraphy. Objects are looked up in the geometrics
 * layer at each call, and no state is kept between calls.
 */
#include "plugins/Tolvar/report/pReportModelSections.h"

#include "plugins/Tolvar/input/pEngineInputSupport.h"
#include "plugins/Tolvar/pPileSPBaseExceptionBlock.h"
#include "plugins/Tolvar/pPileSheetPilingGroup.h"
#include "plugins/Tolvar/report/pReportDataBlocks.h"

#include "framework/reports/ovrend/iTextDocumentTable.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "engine/utilities/CrossSecProp.h"
#include "family/model/mMaterialGroup.h"
#include "family/model/mSectionGroup.h"
#include "family/model/mStratigrafiaGroup.h"
#include "family/model/mStratoTerrenoGroup.h"
#include "family/model/mTerrenoGroup.h"
#include "product/model/pVeskCriterionClsCircularGroup.h"
#include "product/model/pVeskCriterionClsRectangularGroup.h"
#include "translation/Lingwe.h"

namespace tolvar {

namespace {

std::string yesNo(bool value) {
    return value ? "Si" : "No";
}

} // namespace

void writeGeneralTheory(pReportContext& context) {
    // Keys are markers in the template and values are the files that take their place. The list is
    // fixed: unlike writeCheckTheory, this function doesn't look at the checkTheory switch.
    const SectionPlan plan = {
        {"Formulazioni_Spinta", "Formulazioni_Spinta.rtf"},
        {"Coefficienti_Sismici", "Coefficienti_Sismici_NT.rtf"},
        {"Teoria_Effetto_Coesione", "Teoria_Effetto_Coesione.rtf"},
        {"Teoria_Spinta_Falda", "Teoria_Spinta_Falda.rtf"},
        {"Teoria_Spinta_Opere_Rigide", "Teoria_Spinta_Opere_Rigide_NT.rtf"},
        {"Teoria_Spinte_Carichi", "Teoria_Spinte_Carichi.rtf"},
        {"Semplificazioni_di_Calcolo", "Semplificazioni_di_Calcolo.rtf"},
    };
    insertPlan(context, plan);
}

void writeWallData(pReportContext& context) {
    iGeometricsLayer* layer = geometricsLayer();
    // The layer is handed on untested, so findPileWall must accept null. Without a wall the
    // function stops before any marker is touched.
    pPileSheetPilingGroup* wall = findPileWall(layer);
    if (!wall)
        return;
    iRtfTemplateManager& m = *context.manager;
    m.changeFieldStr("Nome_Paratia", wall->getName());
    m.changeFieldStr("Quota_Fondo_Scavo", twoDecimals(wall->get_depth()));
    m.changeFieldStr("Interasse_Pali", twoDecimals(wall->get_pilesdistance()));
    m.changeFieldStr("Lunghezza_Pali", twoDecimals(wall->get_pileslength()));
    m.changeFieldStr("Numero_Pali", formatInteger(wall->get_numpiles()));
    // The length runs from the first pile's axis to the last one's, so it counts the gaps and not
    // the piles: 11 piles at 0.8 m give 10 gaps and 8 m; a single pile gives 0.
    m.changeFieldStr("Sviluppo_Longitudinale",
                     twoDecimals((wall->get_numpiles() - 1) * wall->get_pilesdistance()));

    mSectionGroup* section = wall->get_pilesection().get();
    // A cast of null gives null, so a missing material and one that isn't isotropic are treated
    // alike: the material sub-section isn't printed. The same holds for the two criterion casts
    // below.
    auto* material = dynamic_cast<mIsotropicMaterialGroup*>(wall->get_material().get());
    mCriterionGroup* criterion = wall->get_criterion().get();
    auto* circular = dynamic_cast<pVeskCriterionClsCircularGroup*>(criterion);
    auto* rectangular = dynamic_cast<pVeskCriterionClsRectangularGroup*>(criterion);

    // Every sub-section has an entry, so that the marker of one that is not printed goes too.
    SectionPlan plan = {{"Dati_Sezione", ""}, {"Materiale", ""}, {"Criterio_di_Verifica", ""}};
    // A file name is set only when its object exists. An entry left with the empty name stands for
    // a sub-section that isn't printed.
    if (section)
        plan["Dati_Sezione"] = "Dati_Sezione.rtf";
    if (material)
        plan["Materiale"] = "Materiale.rtf";
    if (circular)
        plan["Criterio_di_Verifica"] = "Criterio_di_Verifica_Circ.rtf";
    else if (rectangular)
        plan["Criterio_di_Verifica"] = "Criterio_di_Verifica_Rett.rtf";
    // Has to come before the writers below: the fields they fill are in the files inserted here.
    insertPlan(context, plan);

    // The section can be dereferenced because its entry has a file name only when the pointer
    // isn't null. Keep the two conditions together when changing the plan.
    if (isPlanned(plan, "Dati_Sezione"))
        writeSectionData(context, *section);
    if (isPlanned(plan, "Materiale"))
        writeMaterialFields(context, material);
    if (circular) {
        // The minimum and maximum steel ratios aren't part of writeCriterionData, since the
        // circular criterion has one pair and the rectangular one has separate pairs for the two
        // faces.
        writeCriterionData(context, *circular);
        m.changeFieldStr("%minAs/Ac", twoDecimals(circular->get_percMinArmCls()));
        m.changeFieldStr("%maxAs/Ac", twoDecimals(circular->get_percMaxArmCls()));
    } else if (rectangular) {
        writeRectangularCriterionFields(context, *rectangular);
    }
}

// Writes the shared criterion fields first, then those that only the rectangular criterion has.
// The file with these fields must already be inserted.
void writeRectangularCriterionFields(pReportContext& context, pVeskCriterionClsRectangularGroup& criterion) {
    writeCriterionData(context, criterion);
    iRtfTemplateManager& m = *context.manager;
    const iSimpleMapListPtr method = criterion.get_diamMethod();
    const std::string label = method.getStrAt(method.current);
    // An empty label would leave a blank in the text, so it is replaced by the sign for a missing
    // value.
    m.changeFieldStr("diammethod", label.empty() ? std::string(NoValue) : label);
    m.changeFieldStr("%minValleAs/Ac", twoDecimals(criterion.get_percMinValle()));
    m.changeFieldStr("%maxValleAs/Ac", twoDecimals(criterion.get_percMaxValle()));
    m.changeFieldStr("%minMonteAs/Ac", twoDecimals(criterion.get_percMinMonte()));
    m.changeFieldStr("%maxMonteAs/Ac", twoDecimals(criterion.get_percMaxMonte()));
    m.changeFieldStr("ratiocomptesa", twoDecimals(criterion.get_percCompTesa()));
}

void writeSectionData(pReportContext& context, mSectionGroup& section) {
    iRtfTemplateManager& m = *context.manager;
    m.changeFieldStr("nomesezione", section.getName());
    m.changeFieldStr("tiposezione", describeSection(&section));
    // The values the calculation uses: computed from the section's dimensions as they are now,
    // as the run does. The stored "area", "ix", ... are what the property grid shows and lag
    // behind the dimensions while "autorecalc" is off. A section kind the engine does not take
    // prints the stored values.
    if (const osg::ref_ptr<xCrossSecProp> properties = makeSectionProperties(&section)) {
        // The properties are computed here, and the getters below read the result, so this call
        // must come first. A section of 0.3 by 0.5 m has an area of 150000 mm², which prints as
        // 1500 cm².
        properties->computeProp();
        // engine units: mm², mm⁴, mm, mm³; printed in cm², cm⁴, cm, cm³
        m.changeFieldStr("areasezione", twoDecimals(properties->getArea() * 1e-2));
        m.changeFieldStr("iysezione", twoDecimals(properties->getJy() * 1e-4));
        m.changeFieldStr("izsezione", twoDecimals(properties->getJz() * 1e-4));
        m.changeFieldStr("rysezione", twoDecimals(properties->getRy() * 1e-1));
        m.changeFieldStr("rzsezione", twoDecimals(properties->getRz() * 1e-1));
        m.changeFieldStr("wysezione", twoDecimals(properties->getWy() * 1e-3));
        m.changeFieldStr("wzsezione", twoDecimals(properties->getWz() * 1e-3));
        return;
    }
    // Stored values are in metres, unlike the engine's, hence the different factors: 1e4 for an
    // area, 1e8 for a moment of inertia, 100 for a radius and 1e6 for a modulus. An area of 0.15
    // m² prints as 1500 cm², the same figure the engine's branch gives for 150000 mm².
    m.changeFieldStr("areasezione", twoDecimals(section.get_area() * 1e4));
    // The engine bends the wall about the section's x axis: its Jy is "ix".
    m.changeFieldStr("iysezione", twoDecimals(section.get_ix() * 1e8));
    // The axis names shift by one letter between model and report: x is printed as y, and y as z.
    // The radii and moduli below follow the same shift, so the pairs must not be matched by
    // letter.
    m.changeFieldStr("izsezione", twoDecimals(section.get_iy() * 1e8));
    m.changeFieldStr("rysezione", twoDecimals(section.get_rx() * 100.0));
    m.changeFieldStr("rzsezione", twoDecimals(section.get_ry() * 100.0));
    m.changeFieldStr("wysezione", twoDecimals(section.get_wx() * 1e6));
    m.changeFieldStr("wzsezione", twoDecimals(section.get_wy() * 1e6));
}

// Writes the fields common to both criterion shapes, which is why it takes the base class. Callers
// add the fields of their own shape afterwards.
void writeCriterionData(pReportContext& context, pVeskCriterionClsBaseGroup& c) {
    iRtfTemplateManager& m = *context.manager;
    const bool hardening = c.get_incrudimento();
    m.changeFieldStr("nomecriterio", c.getName());
    m.changeFieldStr("fckcube", twoDecimals(c.get_rck()));
    m.changeFieldStr("fyk", twoDecimals(c.get_fyk()));
    // Strains are stored as plain ratios and printed as percentages: 0.0035 becomes 0.35. The same
    // factor applies to euk below.
    m.changeFieldStr("ec2", twoDecimals(c.get_ec0() * 100.0));
    m.changeFieldStr("ecu2", twoDecimals(c.get_ecu() * 100.0));
    m.changeFieldStr("modelloincrudente", yesNo(hardening));
    // The hardening ratio and the ultimate steel strain mean something only for the hardening
    // model. Without it both fields are still written, with the sign for a missing value, so that
    // no raw marker stays in the text.
    m.changeFieldStr("k", hardening ? twoDecimals(c.get_kincrudimento()) : std::string(NoValue));
    m.changeFieldStr("euk", hardening ? twoDecimals(c.get_euk() * 100.0) : std::string(NoValue));
    m.changeFieldStr("eacc", twoDecimals(c.get_Eacc()));
    m.changeFieldStr("gammacls", twoDecimals(c.get_gammaCls()));
    m.changeFieldStr("gammaacciaio", twoDecimals(c.get_gammaAcciaio()));
    m.changeFieldStr("riduzionefcd", twoDecimals(c.get_alphacc()));
    m.changeFieldStr("etacls", twoDecimals(c.get_etaCls()));
    m.changeFieldStr("copriferrocalcolo", twoDecimals(c.get_copriFerroCalcolo()));
    m.changeFieldStr("steparmatura", formatInteger(c.get_stepArmVerifiche()));
    const iSimpleMapListPtr technology = c.get_tecnologia();
    m.changeFieldStr("tecnologiapali", technology.getStrAt(technology.current));
    // The pair is stored with the horizontal value in x and the vertical one in y, and the
    // vertical one is written first.
    m.changeFieldStr("etav", twoDecimals(c.get_eta().y()));
    m.changeFieldStr("etah", twoDecimals(c.get_eta().x()));
    // Only the indices 0 and 1 have a text; any other choice clears the field instead of printing
    // a wrong word.
    const int soilValues = c.get_valoriterreno().current;
    m.changeFieldStr("valoriverifica", soilValues == 0   ? std::string(iTranslate("medi"))
                                       : soilValues == 1 ? std::string(iTranslate("minimi"))
                                                         : std::string());
    m.changeFieldStr("csi3", twoDecimals(c.get_xi3()));
    m.changeFieldStr("csi4", twoDecimals(c.get_xi4()));
    m.changeFieldStr("Kishida", yesNo(c.get_applykishida()));
    m.changeFieldStr("diametroferri", twoDecimals(c.get_diamFerri()));
    m.changeFieldStr("diametrostaffe", twoDecimals(c.get_diamstaffepalo()));
    m.changeFieldStr("bracciastaffe", formatInteger(c.get_narms()));
    m.changeFieldStr("passomaxstaffe", twoDecimals(c.get_stepmaxstaffepalo()));
    m.changeFieldStr("passominstaffe", twoDecimals(c.get_stepminstaffepalo()));
    m.changeFieldStr("incrpassostaffe", twoDecimals(c.get_stepinstaffever()));
    // From here on the fields ending in _trave have getters of their own; they don't reuse the
    // values written above for the piles. Their bar and stirrup diameters are formatted as
    // integers, while those above have two decimals.
    m.changeFieldStr("copriFerroCalcolo_trave", twoDecimals(c.get_copriFerroCalcolo_trave()));
    m.changeFieldStr("stepArmVerifiche_trave", formatInteger(c.get_stepArmVerifiche_trave()));
    m.changeFieldStr("diamFerri_trave", formatInteger(c.get_diamFerri_trave()));
    m.changeFieldStr("percMinArmCls_trave", twoDecimals(c.get_percMinArmCls_trave()));
    m.changeFieldStr("percMaxArmCls_trave", twoDecimals(c.get_percMaxArmCls_trave()));
    m.changeFieldStr("diamstaffe_trave", formatInteger(c.get_diamstaffe_trave()));
    m.changeFieldStr("narms_trave", formatInteger(c.get_narms_trave()));
    m.changeFieldStr("stepminstaffe_trave", twoDecimals(c.get_stepminstaffe_trave()));
    m.changeFieldStr("stepmaxstaffe_trave", twoDecimals(c.get_stepmaxstaffe_trave()));
    m.changeFieldStr("stepinstaffever_trave", twoDecimals(c.get_stepinstaffever_trave()));
    m.changeFieldStr("jtsDispLim", twoDecimals(c.get_jtsDispLim()));
    m.changeFieldStr("headDispLim", twoDecimals(c.get_headDispLim()));
}

void writeStratigraphy(pReportContext& context) {
    // Done before the lookups below, so the groundwater field is handled even when there is no
    // layer or no stratigraphy.
    writeGroundwaterField(context);
    iGeometricsLayer* layer = geometricsLayer();
    if (!layer)
        return;
    mStratigrafiaGroup* stratigraphy = uphillStratigraphy(*layer);
    if (!stratigraphy)
        return;
    iTextDocumentTable table(0, 15);
    bool first = true;
    // A dead link, a layer that is not of soil or a soil layer without soil drops the whole
    // soil table: no row of it is printed, and its marker goes.
    auto drop = [&context] { context.manager->removeField("tabstrati"); };
    for (const mStratoObserver& link : stratigraphy->getListaStrati()) {
        // One test covers two cases, since the cast gives null both for a dead link and for a
        // layer of another class.
        auto* stratum = dynamic_cast<mStratoTerrenoGroup*>(link.get());
        if (!stratum)
            return drop();
        // Only the first layer's profile is printed, as the ground profile. It is placed at once,
        // so it stays in the report even if a later layer makes the soil table drop.
        if (first)
            writeProfileTable(context, stratum->getProfile());
        first = false;
        mTerrenoGroup* soil = stratum->get_terreno().get();
        if (!soil)
            return drop();
        // Rows collect in the local table and reach the document only after the loop, which is
        // what lets drop leave without a half-filled table behind.
        const int row = table.appendRow() - 1;
        // The order of the cells is the order of the columns in the template's table. The 15 here,
        // in the table's constructor and in the loop below must change together.
        const std::string cells[15] = {
            formatInteger(row + 1),
            twoDecimals(stratum->get_quota()),
            twoDecimals(stratum->getAngolo()),
            twoDecimals(soil->get_specweight()),
            twoDecimals(soil->get_satspecweight()),
            twoDecimals(soil->get_phi()),
            twoDecimals(soil->get_phisoilwall()),
            twoDecimals(soil->get_cohesion()),
            twoDecimals(soil->get_adhesionsoilwall()),
            iTranslate(soil->get_dense() ? "SI" : "NO"),
            twoDecimals(soil->get_ocr()),
            twoDecimals(soil->get_youngmod()),
            twoDecimals(soil->get_edometricmod()),
            twoDecimals(soil->get_poisson()),
            twoDecimals(soil->get_shearmod()),
        };
        for (int column = 0; column < 15; ++column)
            table.setCellData(row, column, cells[column]);
    }
    context.manager->fillTableColor("tabstrati", table);
}

} // namespace tolvar
