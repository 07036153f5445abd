#pragma once
// What the combination-editor tests share: two scenario classes holding a property
// "combinazioni" of type "mCombinazioniCarico" (one of them of the EC class name
// "mScenarioECGroup", which no library of the system defines), stored with the set's record
// and resolved through the document; the registered list views "mLoadConditionsView" and
// "mSpettriView"; and the texts of the table's 30 fixed rows as the engineer reads them.
//
// The classes are registered by FerrowUiCombinationTestMain.cpp.

#include "family/ui/combinations/mPropertyEditorItemSetCombinazioni.h"
#include "framework/scene/document/iKorrinClass.h"
#include "framework/scene/document/iNodeGroup.h"
#include "family/model/mCombinazioniCarico.h"
#include "platform/kestrum/iStream.h"

#include <QStringList>

class tCombinazioniScenarioGroup : public iNodeGroup {
    KORRIN_CLASS(tCombinazioniScenarioGroup, iNodeGroup, 1)
    KESTRUM_PROPERTY(mCombinazioniCarico, combinazioni)

public:
    tCombinazioniScenarioGroup() { registerProperties(); }
    tCombinazioniScenarioGroup(const tCombinazioniScenarioGroup& source,
                               const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : iNodeGroup(source, copyop) {
        registerProperties();
        m_combinazioni = source.m_combinazioni;
    }

    void resolveLinks() override {
        iNodeGroup::resolveLinks();
        m_combinazioni.resolveLinks(*this);
    }
    void read(iInStream& in, int) { m_combinazioni.read(in); }
    void write(iOutStream& out) { m_combinazioni.write(out); }

protected:
    ~tCombinazioniScenarioGroup() override = default;

private:
    static void registerProperties() {
        staticClass()->registerPropertiesOnce([] {
            __register_property__(staticClass(), "mCombinazioniCarico", "combinazioni", "Combinazioni",
                                  &tCombinazioniScenarioGroup::get_combinazioni,
                                  &tCombinazioniScenarioGroup::set_combinazioni);
        });
    }
};

// The EC scenario, known to the item only by its class name.
class mScenarioECGroup : public tCombinazioniScenarioGroup {
    KORRIN_CLASS(mScenarioECGroup, tCombinazioniScenarioGroup, 1)

public:
    mScenarioECGroup() = default;
    mScenarioECGroup(const mScenarioECGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : tCombinazioniScenarioGroup(source, copyop) {}

protected:
    ~mScenarioECGroup() override = default;
};

namespace pashet_test {

// The 30 fixed row labels, as the engineer reads them (a single space is a blank label).
inline QStringList fixedRowLabels() {
    return {"Descrizione",
            "Tipo",
            "Spettro",
            "Fattore sisma",
            "Verifica",
            " ",
            " ",
            "Tangente angolo resistenza taglio",
            "Coesione efficace",
            "Resistenza non drenata",
            "Peso unita' di volume",
            "Tangente angolo resistenza taglio",
            "Coesione efficace",
            "Resistenza non drenata",
            "Peso unita' di volume",
            " ",
            "Capacita' portante fondazione",
            "Scorrimento",
            "Ribaltamento",
            "Resistenza terreno a valle",
            "Stabilita' globale",
            "Resistenza pali alla base",
            "Resistenza laterale pali in compressione",
            "Resistenza laterale pali in trazione",
            "Resistenza pali a carichi trasversali",
            " ",
            " ",
            "Permanenti",
            "Strutturali permanenti",
            "Geotecniche permanenti"};
}

} // namespace pashet_test
