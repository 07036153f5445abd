/*
 * Builds the option panel of the wall tool and keeps its ten fields and the tool's ten properties
 * equal in both directions. The methods whose names begin with "slot" carry a change of the tool
 * into a field; the other handlers carry an edit into the tool, where an equal value ends the
 * round trip. Length and depth are the only fields checked against each other. The tool is looked
 * up at each use, and without one edits and stored state are ignored. loadState writes to the tool
 * alone, and the fields follow through the signals.
 */
#include "plugins/Tolvar/pCreatePileSheetPilingIACBItem.h"

#include "framework/gui/shell/iSettings.h"
#include "framework/gui/widgets/iDoubleSpinBox.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "family/model/mReinforcementSetBaseGroup.h"
#include "family/ui/mCatalogueSelectorWidgets.h"
#include "translation/Lingwe.h"

#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include "translation/LingweText.h"

namespace {

using lingwe::tr8;

// A null object or one of another class gives an empty link, so clearing a selector clears the
// property of the tool.
template <class T> osg::observer_ptr<T> linkTo(iNodeGroup* object) {
    return osg::observer_ptr<T>(dynamic_cast<T*>(object));
}

// The unique id of a linked object; -1 when the link is empty or its object is gone.
template <class T> int uidOf(const osg::observer_ptr<T>& link) {
    const T* object = link.get();
    // The same -1 is the default that loadState reads for a missing key.
    return object ? int(object->getUniqueId()) : -1;
}

// The object with that unique id in any layer of the document, or null.
iNodeGroup* documentObject(int uid) {
    iLayersManager* manager = iLayersManager::getInstance();
    return manager ? manager->findObjectByUniqueId(uid) : nullptr;
}

iDoubleSpinBox* newLengthField() {
    // Created without a parent: adding it to the grid makes the grid's container widget its owner.
    auto* field = new iDoubleSpinBox(nullptr);
    field->setMinimum(0.0);
    return field;
}

} // namespace

pCreatePileSheetPilingIACBItem::pCreatePileSheetPilingIACBItem() {
    auto* container = new QWidget;
    auto* grid = new QGridLayout(container);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(0);
    // A label takes the given column and its field the next one, so the pairs start at the even
    // columns 0 to 8, in two rows of five. The container becomes the owner of both widgets.
    const auto place = [grid](int row, int column, const char* label, QWidget* field) {
        grid->addWidget(new QLabel(tr8(label)), row, column);
        grid->addWidget(field, row, column + 1);
    };
    m_section = new mSectionsSelectorWidget(nullptr);
    place(0, 0, "Sezione pali", m_section);
    m_criterion = new mCriterionsSelectorWidget(nullptr);
    place(1, 0, "Criterio", m_criterion);
    m_material = new mMaterialSelector;
    place(0, 2, "Materiale", m_material);
    m_paramDis = new mReinforcementSetSelectorWidget;
    place(1, 2, "Parametri disegno", m_paramDis);
    m_numpiles = new QSpinBox;
    // At least one pile, so the wall's extension, (number - 1) times the distance, cannot come out
    // negative. The upper limit stays at QSpinBox's default of 99.
    m_numpiles->setMinimum(1);
    place(0, 4, "Numero pali", m_numpiles);
    m_pileslength = newLengthField();
    place(1, 4, "Lunghezza pali [m]", m_pileslength);
    m_pilesdistance = newLengthField();
    place(0, 6, "Interasse pali [m]", m_pilesdistance);
    m_depth = newLengthField();
    place(1, 6, "Quota di fondo scavo [m]", m_depth);
    m_baseTrave = newLengthField();
    place(0, 8, "Base trave di coronamento [m]", m_baseTrave);
    m_altezzaTrave = newLengthField();
    place(1, 8, "Altezza trave di coronamento [m]", m_altezzaTrave);
    addWidget(container, QString());

    // The tool's values first, the widgets' signals after: building the panel changes nothing on
    // the tool.
    if (pCreatePileSheetPilingIA* ia = tool()) {
        using P = pCreatePileSheetPilingIACBItem;
        ia->pilesectionChanged.connect(this, &P::slotpilesectionChanged);
        ia->pileslengthChanged.connect(this, &P::slotpileslengthChanged);
        ia->numpilesChanged.connect(this, &P::slotnumpilesChanged);
        ia->pilesdistanceChanged.connect(this, &P::slotpilesdistanceChanged);
        ia->depthChanged.connect(this, &P::slotdepthChanged);
        ia->materialChanged.connect(this, &P::slotmaterialChanged);
        ia->criterionChanged.connect(this, &P::slotcriterionChanged);
        ia->paramDisChanged.connect(this, &P::slotparamDisChanged);
        ia->baseTraveChanged.connect(this, &P::slotbaseTraveChanged);
        ia->altezzaTraveChanged.connect(this, &P::slotaltezzaTraveChanged);

        // The handlers that write to the tool are not connected yet, so a value that a field
        // limits or rounds here is not sent back.
        m_section->setValue(ia->get_pilesection().get());
        m_pileslength->setValue(ia->get_pileslength());
        m_numpiles->setValue(ia->get_numpiles());
        m_pilesdistance->setValue(ia->get_pilesdistance());
        m_depth->setValue(ia->get_depth());
        m_material->setValue(ia->get_material().get());
        m_criterion->setValue(ia->get_criterion().get());
        m_paramDis->setValue(ia->get_paramDis().get());
        m_baseTrave->setValue(ia->get_baseTrave());
        m_altezzaTrave->setValue(ia->get_altezzaTrave());
    }
    using P = pCreatePileSheetPilingIACBItem;
    // valueChanged is overloaded, so the wanted form has to be named. The four selectors share the
    // signal of their base class and the five length fields that of QDoubleSpinBox, so two member
    // pointers serve nine fields.
    const auto selected = qOverload<iNodeGroup*>(&mNodeGroupSelectorWidget::valueChanged);
    const auto real = qOverload<double>(&QDoubleSpinBox::valueChanged);
    connect(m_section, selected, this, &P::pilesectionChanged);
    connect(m_pileslength, real, this, &P::pileslengthChanged);
    connect(m_numpiles, qOverload<int>(&QSpinBox::valueChanged), this, &P::numpilesChanged);
    connect(m_pilesdistance, real, this, &P::pilesdistanceChanged);
    connect(m_depth, real, this, &P::depthChanged);
    connect(m_material, selected, this, &P::materialChanged);
    connect(m_criterion, selected, this, &P::criterionChanged);
    connect(m_paramDis, selected, this, &P::paramDisChanged);
    connect(m_baseTrave, real, this, &P::baseTraveChanged);
    connect(m_altezzaTrave, real, this, &P::altezzaTraveChanged);
    sigIAStateChanged();
}

pCreatePileSheetPilingIACBItem::~pCreatePileSheetPilingIACBItem() = default;

pCreatePileSheetPilingIA* pCreatePileSheetPilingIACBItem::tool() const {
    // Null when there is no interactor or when it is of another class; callers test for this.
    return dynamic_cast<pCreatePileSheetPilingIA*>(getInteractor());
}

// ---- tool to widget -----------------------------------------------------------------------------

void pCreatePileSheetPilingIACBItem::slotpilesectionChanged(Kestrum*, mSectionObserver value) {
    // An empty link, or one whose object is gone, reaches the selector as null.
    m_section->setValue(value.get());
}

void pCreatePileSheetPilingIACBItem::slotpileslengthChanged(Kestrum*, double value) {
    // A changed field emits its own signal, which runs pileslengthChanged. A length below the
    // depth field is therefore raised even when it comes from the tool.
    m_pileslength->setValue(value);
}

void pCreatePileSheetPilingIACBItem::slotnumpilesChanged(Kestrum*, int value) {
    m_numpiles->setValue(value);
}

void pCreatePileSheetPilingIACBItem::slotpilesdistanceChanged(Kestrum*, double value) {
    m_pilesdistance->setValue(value);
}

void pCreatePileSheetPilingIACBItem::slotdepthChanged(Kestrum*, double value) {
    // This runs depthChanged in the same way, so a depth from the tool is held to the length shown
    // in the panel.
    m_depth->setValue(value);
}

void pCreatePileSheetPilingIACBItem::slotmaterialChanged(Kestrum*, pMaterialObserver value) {
    m_material->setValue(value.get());
}

void pCreatePileSheetPilingIACBItem::slotcriterionChanged(Kestrum*, pCriterionObserver value) {
    m_criterion->setValue(value.get());
}

void pCreatePileSheetPilingIACBItem::slotparamDisChanged(Kestrum*, pParamDisObserver value) {
    m_paramDis->setValue(value.get());
}

void pCreatePileSheetPilingIACBItem::slotbaseTraveChanged(Kestrum*, double value) {
    // Shows the tool's width only: a correction of the width that the wall makes itself is not
    // passed to the tool and does not appear here.
    m_baseTrave->setValue(value);
}

void pCreatePileSheetPilingIACBItem::slotaltezzaTraveChanged(Kestrum*, double value) {
    // Unlike the width, a height that the wall changes itself does arrive here, from the wall to
    // the tool and on to this slot.
    m_altezzaTrave->setValue(value);
}

// ---- widget to tool -----------------------------------------------------------------------------

void pCreatePileSheetPilingIACBItem::pilesectionChanged(iNodeGroup* object) {
    if (pCreatePileSheetPilingIA* ia = tool())
        ia->set_pilesection(linkTo<mSectionGroup>(object));
}

void pCreatePileSheetPilingIACBItem::pileslengthChanged(double length) {
    pCreatePileSheetPilingIA* ia = tool();
    if (!ia)
        return;
    // The field being edited gives way, not the depth: entering 2.0 with a depth of 3.0 leaves 3.0
    // in the field and in the tool. Equal values are allowed.
    if (m_depth->value() > length) {
        // The field's own change comes back here once with the depth, which passes.
        length = m_depth->value();
        m_pileslength->setValue(length);
    }
    // After a correction the nested call has already stored this length, so the setter finds an
    // equal value and drops it.
    ia->set_pileslength(length);
}

void pCreatePileSheetPilingIACBItem::numpilesChanged(int number) {
    if (pCreatePileSheetPilingIA* ia = tool())
        ia->set_numpiles(number);
}

void pCreatePileSheetPilingIACBItem::pilesdistanceChanged(double distance) {
    if (pCreatePileSheetPilingIA* ia = tool())
        ia->set_pilesdistance(distance);
}

void pCreatePileSheetPilingIACBItem::depthChanged(double depth) {
    pCreatePileSheetPilingIA* ia = tool();
    if (!ia)
        return;
    // The mirror of the rule in pileslengthChanged: a depth of 12.0 with piles of 10.0 is cut to
    // 10.0, and the length stays as it is. Setting the field calls this method once more with
    // 10.0, which passes.
    if (depth > m_pileslength->value()) {
        depth = m_pileslength->value();
        m_depth->setValue(depth);
    }
    ia->set_depth(depth);
}

void pCreatePileSheetPilingIACBItem::materialChanged(iNodeGroup* object) {
    // Objects of class mMaterialGroup are accepted here, while the calculation later needs an
    // mIsotropicMaterialGroup and stops with an error otherwise (mapWallAndSection).
    if (pCreatePileSheetPilingIA* ia = tool())
        ia->set_material(linkTo<mMaterialGroup>(object));
}

void pCreatePileSheetPilingIACBItem::criterionChanged(iNodeGroup* object) {
    if (pCreatePileSheetPilingIA* ia = tool())
        ia->set_criterion(linkTo<mCriterionGroup>(object));
}

void pCreatePileSheetPilingIACBItem::paramDisChanged(iNodeGroup* object) {
    if (pCreatePileSheetPilingIA* ia = tool())
        ia->set_paramDis(linkTo<mReinforcementSetBaseGroup>(object));
}

void pCreatePileSheetPilingIACBItem::baseTraveChanged(double width) {
    if (pCreatePileSheetPilingIA* ia = tool())
        ia->set_baseTrave(width);
}

void pCreatePileSheetPilingIACBItem::altezzaTraveChanged(double height) {
    if (pCreatePileSheetPilingIA* ia = tool())
        ia->set_altezzaTrave(height);
}

// ---- state ----------------------------------------------------------------------------------------

void pCreatePileSheetPilingIACBItem::loadState(iSettings& settings) {
    iOCControlBarItem::loadState(settings);
    pCreatePileSheetPilingIA* ia = tool();
    if (!ia)
        return;
    // Each number falls back to the tool's present value, so a missing key changes nothing. The
    // length goes before the depth because the panel limits the depth by it: stored values 12.0
    // and 11.0 over the present 10.0 and 3.0 both arrive, whereas the depth set first would be cut
    // to 10.0.
    ia->set_pileslength(settings.read("pileslength", ia->get_pileslength()).toDouble());
    ia->set_numpiles(settings.read("numpiles", ia->get_numpiles()).toInt());
    ia->set_pilesdistance(settings.read("pilesdistance", ia->get_pilesdistance()).toDouble());
    ia->set_depth(settings.read("depth", ia->get_depth()).toDouble());

    // The section is searched in its own layer only, and when the id finds no section there the
    // tool keeps the one it has.
    const int sectionUid = settings.read("pilesection", -1).toInt();
    if (iNodeLayer* sections = iLayersManager::getLayer("mSectionsLayer"))
        if (auto* section = dynamic_cast<mSectionGroup*>(sections->findObjectByUniqueId(sectionUid)))
            ia->set_pilesection(mSectionObserver(section));

    // These three are searched through the layers manager and assigned in either case: an id that
    // finds nothing, or an object of another class, empties the link.
    ia->set_criterion(linkTo<mCriterionGroup>(documentObject(settings.read("criterion", -1).toInt())));
    ia->set_material(linkTo<mMaterialGroup>(documentObject(settings.read("material", -1).toInt())));
    ia->set_paramDis(linkTo<mReinforcementSetBaseGroup>(documentObject(settings.read("paramDis", -1).toInt())));

    ia->set_baseTrave(settings.read("baseTrave", ia->get_baseTrave()).toDouble());
    ia->set_altezzaTrave(settings.read("altezzaTrave", ia->get_altezzaTrave()).toDouble());
}

void pCreatePileSheetPilingIACBItem::saveState(iSettings& settings) {
    iOCControlBarItem::saveState(settings);
    pCreatePileSheetPilingIA* ia = tool();
    if (!ia)
        return;
    // Written from the tool, not from the fields, under the keys that loadState reads; a key
    // renamed here must be renamed there.
    settings.write("pileslength", ia->get_pileslength());
    settings.write("numpiles", ia->get_numpiles());
    settings.write("pilesdistance", ia->get_pilesdistance());
    settings.write("depth", ia->get_depth());
    // Links are stored as unique ids, with -1 for an empty one, so they can only be restored where
    // an object with that id exists.
    settings.write("pilesection", uidOf(ia->get_pilesection()));
    settings.write("criterion", uidOf(ia->get_criterion()));
    settings.write("material", uidOf(ia->get_material()));
    settings.write("paramDis", uidOf(ia->get_paramDis()));
    settings.write("baseTrave", ia->get_baseTrave());
    settings.write("altezzaTrave", ia->get_altezzaTrave());
}

void pCreatePileSheetPilingIACBItem::read(iInStream&, int) {}
void pCreatePileSheetPilingIACBItem::write(iOutStream&) {}
