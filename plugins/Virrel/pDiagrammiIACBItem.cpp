/*
 * Builds the widgets of the panel, fills their lists from the tool's current calculation and
 * carries values between widgets and tool in both directions. A choice in a selector goes through
 * a panel-to-tool method into a tool property; the tool's change signal comes back to a slot here,
 * which moves the selector and refills the level below. Combination, condition, load type and load
 * form a chain, so they have to be set in that order, each set clearing what lies under it. The
 * tool holds the chosen values; the panel keeps only its widgets and asks for the tool and its
 * calculation anew in each method. The helpers at the top turn weak links and item ids into
 * objects and back.
 */
#include "plugins/Virrel/pDiagrammiIACBItem.h"

#include "family/model/mCaricoGroup.h"
#include "family/model/mGeometricVolumeGroup.h"
#include "family/model/mLoadConditionGroup.h"
#include "framework/gui/shell/iSettings.h"
#include "framework/gui/widgets/iDoubleSpinBox.h"
#include "framework/gui/widgets/iObjectSelectorWidgets.h"
#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "product/model/pCalcScenarioGroup.h"
#include "product/model/pCalculationGroup.h"
#include "translation/LingweText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVariant>

#include <map>
#include <set>
#include <string>

namespace {

using lingwe::tr8;

// Serves both as the id written for an empty link and as the default when a saved state has no id,
// so loadState can skip the lookup in either case.
constexpr int kNoObject = -1;

// The unique id of a linked object, -1 when the link is empty or its object gone.
template <class T> int uidOf(const osg::observer_ptr<T>& link) {
    // Locking into a ref_ptr keeps the object alive until its id has been read; testing the link
    // and then using it separately would leave a gap.
    osg::ref_ptr<T> object;
    return link.lock(object) ? int(object->getUniqueId()) : kNoObject;
}

// The object behind a weak link, or null. The temporary reference ends with the return, so the
// pointer does not keep the object alive: use it at once and do not store it.
template <class T> T* objectOf(const osg::observer_ptr<T>& link) {
    osg::ref_ptr<T> object;
    return link.lock(object) ? object.get() : nullptr;
}

// The document object with this id, as a T; null when the id names nothing or another class.
template <class T> T* findByUid(int uid) {
    if (uid == kNoObject)
        return nullptr;
    iLayersManager* manager = iLayersManager::getInstance();
    // The cast also takes a null result, so an unknown id and an object of another class both end
    // as null and callers need one test only.
    return manager ? dynamic_cast<T*>(manager->findObjectByUniqueId(uid)) : nullptr;
}

// The entry whose item data is `value`; -1 when none has it.
int entryOf(const QComboBox* combo, int value) {
    for (int i = 0; i < combo->count(); ++i) {
        const QVariant data = combo->itemData(i);
        // The validity test matters for value 0: an entry without data converts to 0 and would
        // otherwise match it. The first matching entry wins.
        if (data.isValid() && data.toInt() == value)
            return i;
    }
    // The same -1 that QComboBox takes as "no selection", so callers pass the result straight to
    // setCurrentIndex.
    return -1;
}

// The registry's forced set of one property: its change notifications run also when the value
// is unchanged. A property missing or of another type sets nothing.
template <class T> void forcedSet(Kestrum* object, const char* name, const T& value) {
    iClass* cls = object->getClass();
    iProperty* property = cls ? cls->getProperty(name) : nullptr;
    if (!property)
        return;
    // The flag belongs to the property and outlives this call, so its earlier value is kept and
    // put back, not simply switched off.
    const bool previous = property->getForceSet();
    property->setForceSet(true);
    // A type mismatch is swallowed here so that the flag below is still restored and loadState
    // goes on with its remaining properties.
    try {
        object->setPropertyValue<T>(name, value);
    } catch (const TypeMismatchError&) {
    }
    property->setForceSet(previous);
}

// A selector as wide as its entries need, for lists whose content changes with the selection. It
// is created without a parent and gets one when the grid layout takes it in.
QComboBox* adjustedCombo() {
    auto* combo = new QComboBox;
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

} // namespace

// Works in a fixed order: create the widgets, fill the lists, connect the tool's signals, emit the
// tool's values once, and only then connect the widgets' own signals. The slots reached by the
// emissions need the widgets and the combination and kind lists to exist already.
pDiagrammiIACBItem::pDiagrammiIACBItem() {
    // The tool only shows: one button, "Chiudi", ends it.
    setType(iOC_Close);
    pDiagrammiIA* ia = tool();
    const int component = ia ? int(ia->get_tipo_diag_pila()) : int(pDiagrammiIA::Flessione);

    auto* container = new QWidget;
    m_grid = new QGridLayout(container);
    m_grid->setContentsMargins(1, 1, 1, 1);
    m_grid->setHorizontalSpacing(4);
    m_grid->setVerticalSpacing(0);

    m_combinazione = new QComboBox;
    m_tipoDiagramma = adjustedCombo();
    m_valoriNumerici = new QPushButton(tr8("Valori numerici"));
    m_condizioneLabel = new QLabel(tr8("Condizione"));
    m_condizione = adjustedCombo();
    m_tipoCaricoLabel = new QLabel(tr8("Tipo Carico"));
    m_tipoCarico = adjustedCombo();
    m_caricoLabel = new QLabel(tr8("Carico"));
    m_carico = adjustedCombo();
    m_componenteLabel = new QLabel(tr8("Tipo"));
    m_componente = new iMapPtrListWidget;
    m_componente->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_etichette = new QCheckBox(tr8("Visualizza etichette"));
    m_charsizeLabel = new QLabel(tr8("Dimensione carattere"));
    m_charsize = new iDoubleSpinBox(nullptr);

    // Columns 0 to 2 hold what stays visible; 4 to 7 the load selectors, 8 and 9 the component, 10
    // and 11 the map options. A Qt layout gives hidden widgets no room, so the block shown by
    // enable_disable moves up next to the fixed columns.
    m_grid->addWidget(new QLabel(tr8("Combinazione di carico")), 0, 0);
    m_grid->addWidget(m_combinazione, 0, 1);
    m_grid->addWidget(new QLabel(tr8("Tipo di diagramma")), 1, 0);
    m_grid->addWidget(m_tipoDiagramma, 1, 1);
    m_grid->addWidget(m_valoriNumerici, 0, 2);
    m_grid->addWidget(m_condizioneLabel, 0, 4);
    m_grid->addWidget(m_condizione, 0, 5);
    m_grid->addWidget(m_tipoCaricoLabel, 1, 4);
    m_grid->addWidget(m_tipoCarico, 1, 5);
    m_grid->addWidget(m_caricoLabel, 0, 6);
    m_grid->addWidget(m_carico, 0, 7);
    m_grid->addWidget(m_componenteLabel, 0, 8);
    m_grid->addWidget(m_componente, 0, 9);
    m_grid->addWidget(m_etichette, 0, 10);
    m_grid->addWidget(m_charsizeLabel, 1, 10);
    m_grid->addWidget(m_charsize, 1, 11);
    addWidget(container, QString());

    pCalculationGroup* calculation = currentCalcolo();
    if (ia && calculation) {
        // Has to come before the emissions below: slotcombinazioneChanged accepts an index only if
        // it is below the number of entries, so with an empty list no combination would be
        // selected.
        fillCombinazioni(calculation);
        fillTipiDiagramma(calculation);
        fillCondzioni(calculation, ia->get_combinazione());
        fillTipoCarico(objectOf(ia->get_condCarico()));
        fillCarichi(objectOf(ia->get_condCarico()), SupportedSoilLoadItem::GROUP_NONE);
        m_componente->setMap(iSimpleMapListPtr(componentMap(pDiagrammiIA::Spostamenti), component));

        // From here on, any set of a tool property also runs the matching slot, including the sets
        // that the slots themselves make to clear the lower levels.
        ia->combinazioneChanged.connect(this, &pDiagrammiIACBItem::slotcombinazioneChanged);
        ia->tipodiagrammaChanged.connect(this, &pDiagrammiIACBItem::slottipodiagrammaChanged);
        ia->condCaricoChanged.connect(this, &pDiagrammiIACBItem::slotcondizioneChanged);
        ia->tipocaricoChanged.connect(this, &pDiagrammiIACBItem::slottipoCaricoChanged);
        ia->caricoChanged.connect(this, &pDiagrammiIACBItem::slotcaricoChanged);
        ia->tipo_diag_pilaChanged.connect(this, &pDiagrammiIACBItem::slottipoDispSollChanged);
        ia->visualizzaetichetteconciChanged.connect(this, &pDiagrammiIACBItem::slotetichetteconciChanged);
        ia->charsizeChanged.connect(this, &pDiagrammiIACBItem::slotcharsizeChanged);
        ia->sigPropertyChanged.connect(this, &pDiagrammiIACBItem::slotpropertyChanged);

        // The widgets brought into line with the tool, each with the value it has at that moment
        // (the combination's slot clears the tool's condition, load type and load).
        ia->combinazioneChanged.emit(ia, ia->get_combinazione());
        ia->tipodiagrammaChanged.emit(ia, ia->get_tipodiagramma());
        ia->condCaricoChanged.emit(ia, ia->get_condCarico());
        ia->tipocaricoChanged.emit(ia, ia->get_tipocarico());
        ia->caricoChanged.emit(ia, ia->get_carico());
        ia->tipo_diag_pilaChanged.emit(ia, ia->get_tipo_diag_pila());
        ia->visualizzaetichetteconciChanged.emit(ia, ia->get_visualizzaetichetteconci());
        ia->charsizeChanged.emit(ia, ia->get_charsize());
    }
    // Matches the condition selector to the tool once more after the cascade. Without a
    // calculation the list is empty, entryOf finds nothing and the selector stays without a
    // choice.
    if (ia)
        setCurrComboCondition(objectOf(ia->get_condCarico()));

    // Connected last on purpose: the fills and emissions above move the selectors, and with these
    // connections in place each move would be written back to the tool as if the user had made it.
    // qOverload picks the signal variant that carries the index.
    connect(m_combinazione, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &pDiagrammiIACBItem::combinazioneChanged);
    connect(m_tipoDiagramma, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &pDiagrammiIACBItem::tipodiagrammaChanged);
    connect(m_condizione, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &pDiagrammiIACBItem::condizioneChanged);
    connect(m_tipoCarico, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &pDiagrammiIACBItem::tipoCaricoChanged);
    connect(m_carico, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &pDiagrammiIACBItem::caricoChanged);
    connect(m_componente, &iMapPtrListWidget::valueChanged, this, &pDiagrammiIACBItem::solldispChanged);
    connect(m_valoriNumerici, &QPushButton::clicked, this, &pDiagrammiIACBItem::visualizzaValoriNumerici);
    connect(m_etichette, &QCheckBox::toggled, this, &pDiagrammiIACBItem::etichetteconciChanged);
    connect(m_charsize, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &pDiagrammiIACBItem::charsizeChanged);

    // The first visibility pass has to be explicit. Later ones come from sigPropertyChanged, which
    // is connected only when there is a calculation and arrives only when a property changes.
    enable_disable();
}

pDiagrammiIACBItem::~pDiagrammiIACBItem() = default;

pDiagrammiIA* pDiagrammiIACBItem::tool() const {
    // Looked up on each call and not cached, so every caller has to test for null: the interactor
    // may be absent or of another class.
    return dynamic_cast<pDiagrammiIA*>(getInteractor());
}

pCalculationGroup* pDiagrammiIACBItem::currentCalcolo() const {
    pDiagrammiIA* ia = tool();
    return ia ? ia->getCurrentCalcolo() : nullptr;
}

// ---- state ---------------------------------------------------------------------------------

void pDiagrammiIACBItem::saveState(iSettings& settings) {
    iOCControlBarItem::saveState(settings);
    pDiagrammiIA* ia = tool();
    if (!ia)
        return;
    // Enumerations are written as integers and links as unique ids, the forms that loadState
    // converts back. The keys here and there have to stay the same, or a value silently falls back
    // to its default.
    settings.write("combinazione", ia->get_combinazione());
    settings.write("tipodiagramma", int(ia->get_tipodiagramma()));
    settings.write("condizione", uidOf(ia->get_condCarico()));
    settings.write("tipocarico", int(ia->get_tipocarico()));
    settings.write("carico", uidOf(ia->get_carico()));
    settings.write("tipo_diag_pila", int(ia->get_tipo_diag_pila()));
    settings.write("charsize", ia->get_charsize());
    settings.write("visualizzaetichetteconci", ia->get_visualizzaetichetteconci());
}

void pDiagrammiIACBItem::loadFirstState() {
    iOCControlBarItem::loadFirstState();
    pDiagrammiIA* ia = tool();
    // Without a calculation or without combinations, index 0 would name nothing, so the tool is
    // left as it is.
    if (!ia || !currentCalcolo() || m_combinazione->count() == 0)
        return;
    // Only unset values are filled in: a combination of -1 becomes 0, while one of 2 stays 2. The
    // setter raises the tool's signal, through which the selector follows.
    if (ia->get_combinazione() < 0)
        ia->set_combinazione(0);
    if (ia->get_tipodiagramma() == pDiagrammiIA::NessunDiagramma)
        ia->set_tipodiagramma(pDiagrammiIA::SpintaTerreno);
}

void pDiagrammiIACBItem::loadState(iSettings& settings) {
    iOCControlBarItem::loadState(settings);
    pDiagrammiIA* ia = tool();
    if (!ia)
        return;
    // All values are read and resolved before the first one is set, because the sets below start
    // the cascade and change the tool. A missing key gives combination 0, no diagram and no
    // objects; component, character size and labels fall back to the tool's present values.
    const int combinazione = settings.read("combinazione", 0).toInt();
    const int tipodiagramma = settings.read("tipodiagramma", int(pDiagrammiIA::NessunDiagramma)).toInt();
    const int condizione = settings.read("condizione", kNoObject).toInt();
    const int carico = settings.read("carico", kNoObject).toInt();

    // The condition among those of the calculation's scenario.
    pDiagrammiIA::LoadConditionLink condition;
    pCalculationGroup* calculation = currentCalcolo();
    auto* scenario =
        calculation ? dynamic_cast<pCalcScenarioGroup*>(objectOf(calculation->get_scenario())) : nullptr;
    // The id is searched among this scenario's conditions and not in the whole document, so a
    // condition that exists elsewhere but does not belong to the scenario comes back as none.
    if (scenario && condizione != kNoObject) {
        for (const auto& link : scenario->getConditions()) {
            mLoadConditionGroup* c = objectOf(link);
            if (c && c->getUniqueId() == condizione) {
                condition = c;
                break;
            }
        }
    }

    const int tipocarico = settings.read("tipocarico", 0).toInt();

    // The load among the objects of the geometrics layer.
    pDiagrammiIA::LoadLink load;
    iNodeLayer* layer = iLayersManager::getLayer("iGeometricsLayer");
    // An id that names an object of another class fails the cast and leaves the link empty, like
    // an id that is not found.
    if (layer && carico != kNoObject)
        load = dynamic_cast<mCaricoGroup*>(layer->findObjectByUniqueId(carico));

    const int tipoDiagPila = settings.read("tipo_diag_pila", int(ia->get_tipo_diag_pila())).toInt();
    const double charsize = settings.read("charsize", ia->get_charsize()).toDouble();
    const bool etichette =
        settings.read("visualizzaetichetteconci", ia->get_visualizzaetichetteconci()).toBool();

    // The order follows the chain. Say condition 41 and load 57 were saved: setting the condition
    // clears type and load, setting the type lists its loads and clears the load again, and only
    // then can 57 be set and found in the list. Forcing matters when the tool already holds the
    // saved value, since the slots that refill the lists must run all the same.
    forcedSet(ia, "combinazione", combinazione);
    // The cast is needed, here and for the other enumerations below: forcedSet deduces its type
    // from the argument, and a plain int could fail the property's type check and be dropped
    // without notice.
    forcedSet(ia, "tipodiagramma", pDiagrammiIA::pTipoDiagramma(tipodiagramma));
    forcedSet(ia, "condCarico", condition);
    forcedSet(ia, "tipocarico", SupportedSoilLoadItem::TypeGroup(tipocarico));
    forcedSet(ia, "carico", load);
    forcedSet(ia, "tipo_diag_pila", pDiagrammiIA::tipo_soll_disp(tipoDiagPila));
    forcedSet(ia, "visualizzaetichetteconci", etichette);
    forcedSet(ia, "charsize", charsize);
}

// ---- lists ---------------------------------------------------------------------------------

const iSimpleMapList* pDiagrammiIACBItem::componentMap(int kind) {
    // Both lists are static because their addresses are handed to the component widget and have to
    // outlive this call. They use the same three values, so a change of kind keeps the component:
    // 2 reads "Momento" among the forces and "Rotazioni" among the displacements.
    static const iSimpleMapList forces = {
        {tr8("Sforzo Normale").toStdString(), pDiagrammiIA::Assiale},
        {tr8("Taglio").toStdString(), pDiagrammiIA::Trasversale},
        {tr8("Momento").toStdString(), pDiagrammiIA::Flessione},
    };
    static const iSimpleMapList displacements = {
        {tr8("Verticali").toStdString(), pDiagrammiIA::Assiale},
        {tr8("Orizzontali").toStdString(), pDiagrammiIA::Trasversale},
        {tr8("Rotazioni").toStdString(), pDiagrammiIA::Flessione},
    };
    return kind == pDiagrammiIA::Spostamenti ? &displacements : &forces;
}

void pDiagrammiIACBItem::collectConditionLoads(std::vector<osg::ref_ptr<mCaricoGroup>>& list, int group,
                                               mLoadConditionGroup* condition) {
    // Cleared before any test, so that each early return leaves an empty list and a caller can
    // reuse one vector for several calls without seeing old loads.
    list.clear();
    iNodeLayer* layer = iLayersManager::getLayer("iGeometricsLayer");
    if (!condition || !layer)
        return;

    iClassNameSet classes;
    // Two ways to the class filter: -1 takes the whole family of load classes, any other number
    // the classes listed for that group in the table of supported loads. A group that the table
    // lacks leaves the set empty.
    if (group == -1) {
        classes = korrin::classFamily(mCaricoGroup::staticClassName());
    } else {
        std::map<SupportedSoilLoadItem::TypeGroup, SupportedSoilLoadItem*> table;
        getSupportedCarchiTerrenoClass(table);
        auto found = table.find(SupportedSoilLoadItem::TypeGroup(group));
        if (found != table.end() && found->second)
            classes.insert(found->second->classNames.begin(), found->second->classNames.end());
    }
    // An unknown group has to give no loads, so the search ends here and never runs with an empty
    // class set.
    if (classes.empty())
        return;

    iNodeList objects;
    layer->getObjectsList(layer->getObjects(), objects, &classes);
    const int conditionUid = condition->getUniqueId();
    for (const auto& node : objects) {
        auto* load = dynamic_cast<mCaricoGroup*>(node.get());
        // Compared by id. A load whose condition is missing or gone yields -1 from uidOf and so
        // does not match the condition's id.
        if (!load || uidOf(load->get_loadcondition()) != conditionUid)
            continue;
        osg::ref_ptr<mGeometricVolumeGroup> target;
        // The target is held while its class is checked; a load whose target has been deleted is
        // skipped. The test includes classes derived from the named one.
        if (!load->get_target().lock(target) ||
            !Kestrum::isClassOf(target->getClassName(), "mStratoBaseGroup"))
            continue;
        list.push_back(load);
    }
}

void pDiagrammiIACBItem::fillCombinazioni(pCalculationGroup* calculation) {
    // Entries carry no item data: the row itself is the combination's index, as used by the tool
    // and by getCombination, so the order of the results must be kept. The method appends without
    // clearing and leaves signals on, which suits its one call, made in the constructor before the
    // selector is connected.
    if (!calculation)
        return;
    for (const xCombResults& result : calculation->getCalcResults().combinations)
        m_combinazione->addItem(QString::fromStdString(result.getCombName()));
}

void pDiagrammiIACBItem::fillTipiDiagramma(pCalculationGroup*) {
    // Adding the first entry to an empty combo box selects it. The blocker hides that passing
    // selection from the tool, and the reset to -1 at the end removes it.
    const QSignalBlocker blocker(m_tipoDiagramma);
    m_tipoDiagramma->clear();
    // The loop relies on the kinds being consecutive values from the first to the last named here.
    // Each kind is stored as item data, so row and kind may differ.
    for (int kind = pDiagrammiIA::SpintaTerreno; kind <= pDiagrammiIA::MappaSicurezza; ++kind)
        m_tipoDiagramma->addItem(QString::fromStdString(pDiagrammiIA::diagramTypeLabel(kind)), kind);
    m_tipoDiagramma->setCurrentIndex(-1);
}

void pDiagrammiIACBItem::fillCondzioni(pCalculationGroup* calculation, int combination) {
    const QSignalBlocker blocker(m_condizione);
    // Cleared before the scenario is looked up: if there is no calculation, scenario or
    // combination, the return below leaves an empty list and not the conditions of the previous
    // combination.
    m_condizione->clear();
    auto* scenario =
        calculation ? dynamic_cast<pCalcScenarioGroup*>(objectOf(calculation->get_scenario())) : nullptr;
    pCombination* comb = scenario ? scenario->getCombination(combination) : nullptr;
    if (!comb)
        return;
    std::vector<osg::ref_ptr<mCaricoGroup>> loads;
    for (const auto& link : scenario->getConditions()) {
        mLoadConditionGroup* condition = objectOf(link);
        // A condition is offered only if its partial factors in this combination are marked
        // active; dead links are passed over.
        if (!condition || !comb->getConditionPartialFactors(condition->getUniqueId()).active)
            continue;
        // Group -1 asks for loads of every class: here it only matters whether the condition has
        // any load at all. Each active condition costs one search of the layer.
        collectConditionLoads(loads, -1, condition);
        if (loads.empty())
            continue;
        m_condizione->addItem(QString::fromStdString(condition->get_name()), int(condition->getUniqueId()));
    }
    m_condizione->setCurrentIndex(-1);
}

void pDiagrammiIACBItem::fillTipoCarico(mLoadConditionGroup* condition) {
    const QSignalBlocker blocker(m_tipoCarico);
    m_tipoCarico->clear();
    std::vector<SupportedSoilLoadItem>* table = getSupportedCarchiTerrenoClass();
    if (!table)
        return;
    std::vector<osg::ref_ptr<mCaricoGroup>> loads;
    for (const SupportedSoilLoadItem& item : *table) {
        // A type is listed only if the condition has at least one load of it; the loads found
        // serve for that test alone. With a null condition each search comes back empty, which is
        // how a cleared condition empties this list.
        collectConditionLoads(loads, int(item.group), condition);
        if (!loads.empty())
            m_tipoCarico->addItem(QString::fromStdString(item.label), int(item.group));
    }
    m_tipoCarico->setCurrentIndex(-1);
}

void pDiagrammiIACBItem::fillCarichi(mLoadConditionGroup* condition, SupportedSoilLoadItem::TypeGroup group) {
    const QSignalBlocker blocker(m_carico);
    m_carico->clear();
    std::vector<osg::ref_ptr<mCaricoGroup>> loads;
    collectConditionLoads(loads, int(group), condition);
    // The vector's references keep the loads alive while name and id are read; the entry itself
    // keeps only those two.
    for (const auto& load : loads)
        m_carico->addItem(QString::fromStdString(load->get_name()), int(load->getUniqueId()));
    m_carico->setCurrentIndex(-1);
}

// ---- selection -----------------------------------------------------------------------------

void pDiagrammiIACBItem::setCurrComboCondition(mLoadConditionGroup* condition) {
    // QComboBox signals only when the row changes. Selecting the current row sends nothing, but
    // going from row 2 to -1, because the condition is null or not listed, runs condizioneChanged
    // and sets an empty link in the tool.
    m_condizione->setCurrentIndex(condition ? entryOf(m_condizione, int(condition->getUniqueId())) : -1);
}

void pDiagrammiIACBItem::setCurrComboTipoCarico(SupportedSoilLoadItem::TypeGroup group) {
    // The empty group is sorted out before the search, so it means "no selection" whatever the
    // entries hold.
    m_tipoCarico->setCurrentIndex(
        group != SupportedSoilLoadItem::GROUP_NONE ? entryOf(m_tipoCarico, int(group)) : -1);
}

void pDiagrammiIACBItem::setCurrComboCarico(mCaricoGroup* load) {
    m_carico->setCurrentIndex(load ? entryOf(m_carico, int(load->getUniqueId())) : -1);
}

mLoadConditionGroup* pDiagrammiIACBItem::getComboCondition(int index) const {
    const QVariant data = index >= 0 ? m_condizione->itemData(index) : QVariant();
    return data.isValid() ? findByUid<mLoadConditionGroup>(data.toInt()) : nullptr;
}

mCaricoGroup* pDiagrammiIACBItem::getComboCarico(int index) const {
    const QVariant data = index >= 0 ? m_carico->itemData(index) : QVariant();
    return data.isValid() ? findByUid<mCaricoGroup>(data.toInt()) : nullptr;
}

SupportedSoilLoadItem::TypeGroup pDiagrammiIACBItem::getComboTipoCarico(int index) const {
    const QVariant data = index >= 0 ? m_tipoCarico->itemData(index) : QVariant();
    // The cast undoes the conversion to int made by fillTipoCarico, the only place that writes
    // these entries.
    return data.isValid() ? SupportedSoilLoadItem::TypeGroup(data.toInt())
                          : SupportedSoilLoadItem::GROUP_NONE;
}

void pDiagrammiIACBItem::enable_disable() {
    pDiagrammiIA* ia = tool();
    // Without a tool the kind counts as "no diagram", which hides all three optional blocks. The
    // three conditions exclude each other, so at most one block is visible.
    const int kind = ia ? int(ia->get_tipodiagramma()) : int(pDiagrammiIA::NessunDiagramma);
    const bool loads = kind == pDiagrammiIA::SpinteCarichi;
    const bool component = kind == pDiagrammiIA::Spostamenti || kind == pDiagrammiIA::Sollecitazioni;
    const bool map = kind == pDiagrammiIA::MappaSicurezza;
    // The casts give the braced list a single element type; labels and combo boxes would otherwise
    // not form one list.
    for (QWidget* widget : {static_cast<QWidget*>(m_condizioneLabel), static_cast<QWidget*>(m_condizione),
                            static_cast<QWidget*>(m_tipoCaricoLabel), static_cast<QWidget*>(m_tipoCarico),
                            static_cast<QWidget*>(m_caricoLabel), static_cast<QWidget*>(m_carico)})
        widget->setVisible(loads);
    m_componenteLabel->setVisible(component);
    m_componente->setVisible(component);
    m_etichette->setVisible(map);
    m_charsizeLabel->setVisible(map);
    m_charsize->setVisible(map);
}

// ---- tool to panel -------------------------------------------------------------------------

void pDiagrammiIACBItem::slotcombinazioneChanged(Kestrum*, int value) {
    pDiagrammiIA* ia = tool();
    if (!ia)
        return;
    // With three combinations, value 2 selects the last row, while 3 or -1 leaves the selector
    // without a choice.
    m_combinazione->setCurrentIndex(value >= 0 && value < m_combinazione->count() ? value : -1);
    fillCondzioni(currentCalcolo(), ia->get_combinazione());
    // The refill ran with the selector's signals blocked, so the tool does not yet know that its
    // condition is no longer selected. Clearing it here also starts the next level: if the tool
    // held a condition, slotcondizioneChanged runs and empties type and load.
    ia->set_condCarico(pDiagrammiIA::LoadConditionLink());
    setCurrComboCondition(nullptr);
}

void pDiagrammiIACBItem::slottipodiagrammaChanged(Kestrum*, pDiagrammiIA::pTipoDiagramma value) {
    m_tipoDiagramma->setCurrentIndex(entryOf(m_tipoDiagramma, int(value)));
    // Only these two kinds have components. The labels are exchanged while the current component
    // is carried over, so component 1 stays 1 under its new label.
    if (value == pDiagrammiIA::Spostamenti || value == pDiagrammiIA::Sollecitazioni)
        m_componente->setMap(iSimpleMapListPtr(componentMap(value), m_componente->getMap().current));
}

void pDiagrammiIACBItem::slotcondizioneChanged(Kestrum*, pDiagrammiIA::LoadConditionLink value) {
    pDiagrammiIA* ia = tool();
    if (!ia)
        return;
    mLoadConditionGroup* condition = objectOf(value);
    setCurrComboCondition(condition);
    // The types are listed for the new condition before the old type is cleared, so the selector
    // already shows the new list when the tool's signal for the type arrives.
    fillTipoCarico(condition);
    ia->set_tipocarico(SupportedSoilLoadItem::GROUP_NONE);
    setCurrComboTipoCarico(SupportedSoilLoadItem::GROUP_NONE);
    // Cleared here as well and not left to slottipoCaricoChanged: if the type was already none,
    // the setter sees no change and that slot does not run.
    ia->set_carico(pDiagrammiIA::LoadLink());
    setCurrComboCarico(nullptr);
}

void pDiagrammiIACBItem::slottipoCaricoChanged(Kestrum*, SupportedSoilLoadItem::TypeGroup value) {
    pDiagrammiIA* ia = tool();
    if (!ia)
        return;
    setCurrComboTipoCarico(value);
    // The condition is read from the tool, not from the selector, so it has to be set there before
    // the type; otherwise the loads of the previous condition would be listed.
    fillCarichi(objectOf(ia->get_condCarico()), value);
    ia->set_carico(pDiagrammiIA::LoadLink());
    setCurrComboCarico(nullptr);
}

void pDiagrammiIACBItem::slotcaricoChanged(Kestrum*, pDiagrammiIA::LoadLink value) {
    setCurrComboCarico(objectOf(value));
}

void pDiagrammiIACBItem::slottipoDispSollChanged(Kestrum*, pDiagrammiIA::tipo_soll_disp value) {
    pDiagrammiIA* ia = tool();
    if (!ia)
        return;
    // The signal brings only the component, so the tool's kind is asked for to choose the labels
    // that go with it.
    m_componente->setMap(iSimpleMapListPtr(componentMap(ia->get_tipodiagramma()), int(value)));
}

void pDiagrammiIACBItem::slotetichetteconciChanged(Kestrum*, bool value) {
    m_etichette->setChecked(value);
}

void pDiagrammiIACBItem::slotcharsizeChanged(Kestrum*, double value) {
    // A Qt spin box fits a value to its range and decimals, so the tool may get an adjusted size
    // back through charsizeChanged.
    m_charsize->setValue(value);
}

void pDiagrammiIACBItem::slotpropertyChanged(Kestrum*, const char*) {
    // Runs for any property, whatever its name, since a change of kind is announced here along
    // with all the others; repeating it changes nothing.
    enable_disable();
}

// ---- panel to tool -------------------------------------------------------------------------

void pDiagrammiIACBItem::combinazioneChanged(int index) {
    // The row is passed on unchanged as the combination's index; -1 from an empty selection
    // reaches the tool as "none".
    if (pDiagrammiIA* ia = tool())
        ia->set_combinazione(index);
}

void pDiagrammiIACBItem::tipodiagrammaChanged(int index) {
    pDiagrammiIA* ia = tool();
    if (!ia)
        return;
    // The kind comes from the item data and not from the row. No selection is turned into "no
    // diagram", so the tool does not keep a kind that the selector no longer shows.
    const QVariant data = index >= 0 ? m_tipoDiagramma->itemData(index) : QVariant();
    ia->set_tipodiagramma(data.isValid() ? pDiagrammiIA::pTipoDiagramma(data.toInt())
                                         : pDiagrammiIA::NessunDiagramma);
}

void pDiagrammiIACBItem::condizioneChanged(int index) {
    // The entry's id is resolved at the moment of choice; if its object has gone since the list
    // was filled, the tool gets an empty link.
    if (pDiagrammiIA* ia = tool())
        ia->set_condCarico(pDiagrammiIA::LoadConditionLink(getComboCondition(index)));
}

void pDiagrammiIACBItem::tipoCaricoChanged(int index) {
    if (pDiagrammiIA* ia = tool())
        ia->set_tipocarico(getComboTipoCarico(index));
}

void pDiagrammiIACBItem::caricoChanged(int index) {
    if (pDiagrammiIA* ia = tool())
        ia->set_carico(pDiagrammiIA::LoadLink(getComboCarico(index)));
}

void pDiagrammiIACBItem::solldispChanged(iSimpleMapListPtr value) {
    // Only the chosen value is taken; the label list that comes with it is the one from
    // componentMap and means nothing to the tool.
    if (pDiagrammiIA* ia = tool())
        ia->set_tipo_diag_pila(pDiagrammiIA::tipo_soll_disp(value.current));
}

void pDiagrammiIACBItem::visualizzaValoriNumerici() {
    // A request and not a switch: the panel only ever sets this to true, does not show its value
    // and does not save it with its state.
    if (pDiagrammiIA* ia = tool())
        ia->set_valorinumerici(true);
}

void pDiagrammiIACBItem::etichetteconciChanged(bool on) {
    if (pDiagrammiIA* ia = tool())
        ia->set_visualizzaetichetteconci(on);
}

void pDiagrammiIACBItem::charsizeChanged(double value) {
    if (pDiagrammiIA* ia = tool())
        ia->set_charsize(value);
}
