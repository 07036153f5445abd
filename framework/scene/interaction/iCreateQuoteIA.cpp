/*
 * Three interactors turn clicks into annotation objects. Each start() creates a preview object,
 * move() and release() shape it from the cursor position, and end() detaches it from the preview
 * group and hands it to the geometrics layer. The base iInteractor keeps the step count, which the
 * overrides read to decide what a cursor event means. The preview pointer is the state shared by
 * these callbacks: it is set by start() and cleared by end(), so most of them test it first.
 * Points arrive both in working-plane and in world coordinates, and which of the two is used
 * depends on the frame the object is kept in at that moment.
 */
#include "framework/scene/interaction/iCreateQuoteIA.h"

#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/entities/iBaseQuote.h"
#include "framework/scene/interaction/iInputPlane.h"
#include "framework/scene/viewer/iViewer.h"

#include "translation/Lingwe.h"

#include <osg/Group>

#include <sstream>
#include "translation/LingweText.h"

KESTRUM_REGISTER(iCreateLinearQuoteIA)
KESTRUM_REGISTER(iCreateLeaderIA)
KESTRUM_REGISTER(iCreatePointQuoteIA)

namespace {

using lingwe::tr8;

// Takes the object out of the preview group, when it hangs there.
void takeOutOfPreview(osg::Group* preview, osg::Node* object) {
    // Removing a child may release the group's reference, so callers must hold one of their own:
    // goBack() relies on the member, the end() methods on a local ref_ptr.
    if (preview && object)
        preview->removeChild(object);
}

} // namespace

// ---- iCreateLinearQuoteIA -----------------------------------------------------------------------

iCreateLinearQuoteIA::iCreateLinearQuoteIA() {
    registerProperties();
    // Three points are picked but four prompts are added: the last one reports the finished
    // dimension and asks for nothing.
    setNumSteps(3);
    addStep(tr8("Inserire il primo punto"), IaPoint3D);
    addStep(tr8("Inserire il secondo punto"), IaPoint3D);
    addStep(tr8("Posizione linea di quota"), IaPoint3D);
    addStep(tr8("Quota inserita"), IaPoint3D);
    set_textoffset(0.0);
    set_extlineoffset(0.005);
    set_charsize(0.3);
    set_fliptext(false);
}

// While the copy holds the shared preview, its start() returns early, so its own properties are
// not linked to that object.
iCreateLinearQuoteIA::iCreateLinearQuoteIA(const iCreateLinearQuoteIA& other)
    : iInteractor(other), _quote(other._quote), _firstLocal(other._firstLocal) {
    registerProperties();
    m_textoffset = other.m_textoffset;
    m_extlineoffset = other.m_extlineoffset;
    m_charsize = other.m_charsize;
    m_fliptext = other.m_fliptext;
}

iCreateLinearQuoteIA::~iCreateLinearQuoteIA() = default;

// Both constructors call this, and the once-guard of the class object keeps the properties from
// being registered again for each instance.
void iCreateLinearQuoteIA::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        iClass* cls = staticClass();
        __register_property__(cls, "double", "textoffset", "None", &iCreateLinearQuoteIA::get_textoffset,
                              &iCreateLinearQuoteIA::set_textoffset);
        __register_property__(cls, "double", "extlineoffset", "None",
                              &iCreateLinearQuoteIA::get_extlineoffset,
                              &iCreateLinearQuoteIA::set_extlineoffset);
        __register_property__(cls, "double", "charsize", "None", &iCreateLinearQuoteIA::get_charsize,
                              &iCreateLinearQuoteIA::set_charsize);
        __register_property__(cls, "bool", "fliptext", "None", &iCreateLinearQuoteIA::get_fliptext,
                              &iCreateLinearQuoteIA::set_fliptext);
    });
}

// An existing preview is kept, which also avoids connecting the signals twice. The new object is
// not put in the preview group yet: it has no start point before the first click, so release()
// attaches it.
void iCreateLinearQuoteIA::start() {
    iInteractor::start();
    if (_quote)
        return;
    _quote = new iLinearQuote;
    _quote->set_offset(0.0);
    _quote->set_textoffset(m_textoffset);
    _quote->set_extlineoffset(m_extlineoffset);
    _quote->set_charsize(m_charsize);
    _quote->set_fliptext(m_fliptext);
    iLinearQuote* q = _quote.get();
    iBaseQuote* base = q;
    // The casts pick the setter overload that takes the sender as its first argument, which is the
    // signature the signal calls.
    textoffsetChanged.connect(
        q, static_cast<void (iLinearQuote::*)(Kestrum*, double)>(&iLinearQuote::set_textoffset));
    extlineoffsetChanged.connect(
        q, static_cast<void (iLinearQuote::*)(Kestrum*, double)>(&iLinearQuote::set_extlineoffset));
    // The character size setter is taken from iBaseQuote, so this connection goes through the base
    // pointer.
    charsizeChanged.connect(base,
                            static_cast<void (iBaseQuote::*)(Kestrum*, double)>(&iBaseQuote::set_charsize));
    fliptextChanged.connect(q,
                            static_cast<void (iLinearQuote::*)(Kestrum*, bool)>(&iLinearQuote::set_fliptext));
}

// Must run while _quote is still set, as it names the target to disconnect. Without it, a
// dimension already placed in the layer would keep changing with the tool's properties.
void iCreateLinearQuoteIA::disconnectPreview() {
    if (!_quote)
        return;
    textoffsetChanged.disconnect(_quote.get());
    extlineoffsetChanged.disconnect(_quote.get());
    charsizeChanged.disconnect(_quote.get());
    fliptextChanged.disconnect(_quote.get());
}

bool iCreateLinearQuoteIA::move(const iIAPoint& p) {
    iInteractor::move(p);
    if (!_quote)
        return true;
    // Step 1 stretches the dimension to the cursor, step 2 shifts the dimension line. At step 0
    // there is nothing to show yet.
    if (getCurrentStep() == 1) {
        // The Z axis serves as the normal when there is no viewer or no input plane.
        osg::Vec3f normal(0, 0, 1);
        if (iViewer* viewer = getViewer())
            if (iInputPlane* plane = viewer->getIPlane())
                normal = plane->getNormal();
        _quote->setNormal(normal);
        _quote->setEndPoint(p.getGlobalPos());
        _quote->updateGeometry(false);
    } else if (getCurrentStep() == 2) {
        // The cursor is brought from the working plane into the dimension's own frame, where y is
        // the distance from the measured line. With a frame merely shifted to (2, 1, 0), a cursor
        // at (5, 4, 0) becomes (3, 3, 0) and the offset is 3.
        const osg::Vec3d local = osg::Vec3d(p.getLocalPos()) * _quote->getInverseMatrix();
        _quote->set_offset(local.y());
        _quote->updateGeometry(false);
    }
    return true;
}

bool iCreateLinearQuoteIA::release(const iIAPoint& p) {
    // Read before the base call, which can advance the step or end the tool; the tests below are
    // about the step this click belonged to.
    const int step = getCurrentStep();
    if (step == 1) {
        const float distance = (p.getLocalPos() - _firstLocal).length();
        // Returning before iInteractor::release() leaves the tool at step 1, so the user can click
        // the second point again. A length of 0.0005 is refused, 0.002 goes on.
        if (distance < 0.001f) {
            emitMessage(tr8("Impossibile creare la quota, lunghezza inferiore al minimo consentito"),
                        MsgWarning);
            return true;
        }
    }
    if (step == 0)
        _firstLocal = p.getLocalPos();
    iInteractor::release(p);
    // After the third point the tool has ended: nothing of it is touched any more.
    if (step == 0 && _quote) {
        // In the preview group first, so that the frame is set relative to it.
        if (osg::Group* preview = getILayer(); preview && !preview->containsNode(_quote.get()))
            preview->addChild(_quote.get());
        // Both ends start at the same point, giving a zero length until move() pulls the second
        // end away.
        _quote->setStartPoint(p.getGlobalPos());
        _quote->setEndPoint(p.getGlobalPos());
        _quote->set_offset(0.0);
        _quote->updateGeometry(false);
    }
    return true;
}

// The preview is undone according to the step being left, so the step is tested before the base
// call. Leaving step 1 discards the first point and hides the object until release() adds it
// again; leaving step 2 puts the dimension line back on the measured points.
void iCreateLinearQuoteIA::goBack() {
    if (_quote) {
        if (getCurrentStep() == 1)
            takeOutOfPreview(getILayer(), _quote.get());
        else if (getCurrentStep() == 2)
            _quote->set_offset(0.0);
    }
    iInteractor::goBack();
}

void iCreateLinearQuoteIA::end() {
    iInteractor::end();
    disconnectPreview();
    // The local reference keeps the object alive once the member is cleared and the preview group
    // has let go of it. With the member null, a second call finds nothing to add.
    osg::ref_ptr<iLinearQuote> quote = _quote;
    _quote = nullptr;
    if (!quote)
        return;
    takeOutOfPreview(getILayer(), quote.get());
    iGeometricsLayer* layer = getGeometricsLayer();
    if (!layer)
        return;
    // The undo state is stored before the layer changes, and only once a layer is known to exist.
    storeForUndo(getClassAlias());
    layer->addObject(quote.get(), true);
    // The frame was set under the preview group, which follows the working plane: in the layer
    // it is rebuilt from the world points.
    quote->updateMatrix();
    quote->updateGeometry(false);
}

// ---- iCreateLeaderIA ----------------------------------------------------------------------------

iCreateLeaderIA::iCreateLeaderIA() {
    registerProperties();
    // One click places the leader; the second prompt only confirms it.
    setNumSteps(1);
    addStep(tr8("Cliccare per definire il punto"), IaPoint3D);
    addStep(tr8("Direttrice inserita"), IaPoint3D);
    set_bleaderline(0.5);
    set_hleaderline(0.5);
    set_lenlandingline(0.4);
    set_charsize(0.3);
    set_flip(false);
}

// The preview is shared with the original, and the property values are copied straight into the
// members.
iCreateLeaderIA::iCreateLeaderIA(const iCreateLeaderIA& other) : iInteractor(other), _leader(other._leader) {
    registerProperties();
    m_bleaderline = other.m_bleaderline;
    m_hleaderline = other.m_hleaderline;
    m_lenlandingline = other.m_lenlandingline;
    m_charsize = other.m_charsize;
    m_flip = other.m_flip;
}

iCreateLeaderIA::~iCreateLeaderIA() = default;

void iCreateLeaderIA::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        iClass* cls = staticClass();
        __register_property__(cls, "double", "bleaderline", "Geometry", &iCreateLeaderIA::get_bleaderline,
                              &iCreateLeaderIA::set_bleaderline);
        __register_property__(cls, "double", "hleaderline", "Geometry", &iCreateLeaderIA::get_hleaderline,
                              &iCreateLeaderIA::set_hleaderline);
        __register_property__(cls, "double", "lenlandingline", "Geometry",
                              &iCreateLeaderIA::get_lenlandingline, &iCreateLeaderIA::set_lenlandingline);
        __register_property__(cls, "double", "charsize", "Geometry", &iCreateLeaderIA::get_charsize,
                              &iCreateLeaderIA::set_charsize);
        __register_property__(cls, "bool", "flip", "Geometry", &iCreateLeaderIA::get_flip,
                              &iCreateLeaderIA::set_flip);
    });
}

// Unlike the linear dimension, the leader enters the preview group at once, because it follows the
// cursor before any click.
void iCreateLeaderIA::start() {
    iInteractor::start();
    if (_leader)
        return;
    _leader = new iLeader;
    iLeader* l = _leader.get();
    iBaseQuote* base = l;
    // The current values are pushed by hand first, since the connections below only carry later
    // changes.
    l->set_bleaderline(m_bleaderline);
    l->set_hleaderline(m_hleaderline);
    l->set_lenlandingline(m_lenlandingline);
    l->set_flip(m_flip);
    l->set_charsize(m_charsize);
    using Double = void (iLeader::*)(Kestrum*, double);
    bleaderlineChanged.connect(l, static_cast<Double>(&iLeader::set_bleaderline));
    hleaderlineChanged.connect(l, static_cast<Double>(&iLeader::set_hleaderline));
    lenlandinglineChanged.connect(l, static_cast<Double>(&iLeader::set_lenlandingline));
    charsizeChanged.connect(base,
                            static_cast<void (iBaseQuote::*)(Kestrum*, double)>(&iBaseQuote::set_charsize));
    flipChanged.connect(l, static_cast<void (iLeader::*)(Kestrum*, bool)>(&iLeader::set_flip));
    if (osg::Group* preview = getILayer())
        preview->addChild(l);
}

// Called by end() before the member is cleared, so that later property changes no longer reach the
// placed leader.
void iCreateLeaderIA::disconnectPreview() {
    if (!_leader)
        return;
    bleaderlineChanged.disconnect(_leader.get());
    hleaderlineChanged.disconnect(_leader.get());
    lenlandinglineChanged.disconnect(_leader.get());
    charsizeChanged.disconnect(_leader.get());
    flipChanged.disconnect(_leader.get());
}

bool iCreateLeaderIA::move(const iIAPoint& p) {
    iInteractor::move(p);
    // Only step 0 moves the leader; after the click it stays put. Working-plane coordinates fit
    // here because the preview group supplies the plane's transform.
    if (getCurrentStep() == 0 && _leader) {
        _leader->setPosition(p.getLocalPos());
        _leader->updateGeometry(false);
    }
    return true;
}

// The base class handles the click. The leader's position is not set here: it is the one given by
// the last move().
bool iCreateLeaderIA::release(const iIAPoint& p) {
    iInteractor::release(p);
    return true;
}

void iCreateLeaderIA::end() {
    iInteractor::end();
    disconnectPreview();
    osg::ref_ptr<iLeader> leader = _leader;
    _leader = nullptr;
    if (!leader)
        return;
    // Placed in working-plane coordinates: its world place is its matrix on the plane.
    const osg::Matrixd world = leader->getMatrix() * getLocalToWorldMatrix();
    // The world matrix had to be computed before this removal. Row vectors are used, so the
    // object's matrix comes first: a leader at (1, 2, 0) on a plane shifted by (10, 0, 0) ends at
    // (11, 2, 0).
    takeOutOfPreview(getILayer(), leader.get());
    iGeometricsLayer* layer = getGeometricsLayer();
    if (!layer)
        return;
    storeForUndo(getClassAlias());
    layer->addObject(leader.get(), true);
    // Applied after addObject(), when the layer is already the parent under which the world place
    // has to hold.
    leader->setWorldMatrix(world);
}

// ---- iCreatePointQuoteIA ------------------------------------------------------------------------

iCreatePointQuoteIA::iCreatePointQuoteIA() {
    setNumSteps(1);
    setAllowConstructionLines(false);
    addStep(tr8("Cliccare per inserire la quota"), IaPoint3D);
    addStep(tr8("Quota inserita"), IaPoint3D);
}

// Shares the preview with the original; this tool has no properties of its own to copy.
iCreatePointQuoteIA::iCreatePointQuoteIA(const iCreatePointQuoteIA& other)
    : iInteractor(other), _quote(other._quote) {}

iCreatePointQuoteIA::~iCreatePointQuoteIA() = default;

// The preview is attached immediately, so the coordinates can be read while the cursor moves,
// before the click.
void iCreatePointQuoteIA::start() {
    iInteractor::start();
    if (_quote)
        return;
    _quote = new iPointQuote;
    if (osg::Group* preview = getILayer())
        preview->addChild(_quote.get());
}

bool iCreatePointQuoteIA::move(const iIAPoint& p) {
    iInteractor::move(p);
    if (_quote) {
        const osg::Vec3f local = p.getLocalPos();
        _quote->setPosition(local);
        // The default stream formatting: six significant digits, a dot whatever the locale.
        std::ostringstream text;
        text.imbue(std::locale::classic());
        // A point at (1.5, 2, 0) gives "(1.5, 2, 0)", without padding zeros, while a coordinate of
        // 1234567 is written as 1.23457e+06.
        text << "(" << local.x() << ", " << local.y() << ", " << local.z() << ")";
        _quote->setText(text.str());
        _quote->updateGeometry(false);
    }
    return true;
}

// Nothing is updated here: position and label remain those of the last move().
bool iCreatePointQuoteIA::release(const iIAPoint& p) {
    iInteractor::release(p);
    return true;
}

// The base end() comes last in this tool, after the plane matrix, the preview group and the layer
// have been used. The member is cleared first, so a repeated call adds nothing.
void iCreatePointQuoteIA::end() {
    osg::ref_ptr<iPointQuote> quote = _quote;
    _quote = nullptr;
    if (quote) {
        // Out of the preview group, at its world place: one parent, the layer.
        const osg::Matrixd world = quote->getMatrix() * getLocalToWorldMatrix();
        takeOutOfPreview(getILayer(), quote.get());
        if (iGeometricsLayer* layer = getGeometricsLayer()) {
            // Stored before the object is added, so the undo step describes the layer without it.
            storeForUndo(getClassAlias());
            layer->addObject(quote.get(), true);
            quote->setWorldMatrix(world);
            quote->updateGeometry(false);
        }
    }
    iInteractor::end();
}
