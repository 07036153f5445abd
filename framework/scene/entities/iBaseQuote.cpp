/*
 * Builds, copies, saves and loads the dimension objects, and paints the label of the point
 * dimension. Construction runs from base to derived: the base hangs a fresh screen transform under
 * the object, then each derived class sets its values and connects its slots or adds its nodes
 * below that transform. From then on a property change reaches a slot, which asks for new geometry
 * through updateGeometry. Each class reads and writes only its own fields, in one fixed order, and
 * a failed read leaves the object's fields as they were.
 */
#include "framework/scene/entities/iBaseQuote.h"

#include <osg/AutoTransform>
#include <osg/DrawPixels>
#include <osg/Geode>
#include <osg/Image>
#include <osg/PositionAttitudeTransform>
#include <osg/StateSet>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <cfloat>
#include <cmath>

KORRIN_REGISTER(iBaseQuote)
KORRIN_REGISTER(iLinearQuote)
KORRIN_REGISTER(iLeader)
KORRIN_REGISTER(iPointQuote)

namespace {

// The copy of a group shares (shallow) or copies (deep) the source's children: the copy's child
// at the place of the source's own node is taken out, so that the copy builds its own.
void dropCopiedChild(osg::Group& copy, const osg::Group& source, const osg::Node* sourceChild) {
    if (!sourceChild)
        return;
    // getChildIndex returns the number of children when the node is not found, so the range check
    // below also covers a source that no longer holds the node.
    const unsigned int index = source.getChildIndex(sourceChild);
    if (index < source.getNumChildren() && index < copy.getNumChildren())
        copy.removeChild(index, 1);
}

} // namespace

// ---- iBaseQuote ---------------------------------------------------------------------------------

iBaseQuote::iBaseQuote() {
    registerProperties();
    build();
}

// The source's transform has to go before build() appends the new one, while the child positions
// of copy and source still match. The values follow build(), because build() assigns the defaults
// and would overwrite them.
iBaseQuote::iBaseQuote(const iBaseQuote& source, const osg::CopyOp& copyop)
    : iGeometricGroup(source, copyop), _text(source._text) {
    registerProperties();
    dropCopiedChild(*this, source, source._autoTransform.get());
    build();
    set_charsize(source.m_charsize);
    set_arrowheadlength(source.m_arrowheadlength);
    set_arrowheadbase(source.m_arrowheadbase);
}

// Defined here rather than in the header, where osg::AutoTransform is only declared: releasing the
// ref_ptr needs the complete type.
iBaseQuote::~iBaseQuote() = default;

void iBaseQuote::registerProperties() {
    // The lambda captures nothing: the properties belong to the class, not to the object under
    // construction. Both constructors come through here, since the first object of a class may be
    // a copy.
    staticClass()->registerPropertiesOnce([] {
        iClass* cls = staticClass();
        __register_property__(cls, "double", "charsize", "Geometry", &iBaseQuote::get_charsize,
                              &iBaseQuote::set_charsize);
        __register_property__(cls, "double", "arrowheadlength", "Geometry", &iBaseQuote::get_arrowheadlength,
                              &iBaseQuote::set_arrowheadlength);
        __register_property__(cls, "double", "arrowheadbase", "Geometry", &iBaseQuote::get_arrowheadbase,
                              &iBaseQuote::set_arrowheadbase);
    });
}

void iBaseQuote::build() {
    _autoTransform = new osg::AutoTransform;
    _autoTransform->setAutoRotateMode(osg::AutoTransform::ROTATE_TO_SCREEN);
    _autoTransform->setAutoScaleToScreen(true);
    // The widest limits a float can hold, so that the scale is not clamped when the camera is very
    // near or very far.
    _autoTransform->setMinimumScale(0.0);
    _autoTransform->setMaximumScale(FLT_MAX);
    addChild(_autoTransform.get());
    set_charsize(0.1);
    set_arrowheadlength(0.01);
    set_arrowheadbase(0.005);
    // Connected only after the defaults are in, so that those assignments do not run the slots on
    // a half-built object.
    charsizeChanged.connect(this, &iBaseQuote::slotcharsizeChanged);
    arrowheadlengthChanged.connect(this, &iBaseQuote::slotarrowheadlengthChanged);
    arrowheadbaseChanged.connect(this, &iBaseQuote::slotarrowheadbaseChanged);
}

void iBaseQuote::slotcharsizeChanged(Kestrum*, double value) {
    // Tests the value passed in. A change to -0.2 is answered with 0.0, and a nested call for 0.0
    // does not set again, so the correction cannot loop.
    if (value < 0.0)
        set_charsize(0.0);
    updateGeometry(false);
}

void iBaseQuote::slotarrowheadlengthChanged(Kestrum*, double value) {
    if (value < 0.0)
        set_arrowheadlength(0.0);
    updateGeometry(false);
}

void iBaseQuote::slotarrowheadbaseChanged(Kestrum*, double value) {
    if (value < 0.0)
        set_arrowheadbase(0.0);
    updateGeometry(false);
}

void iBaseQuote::read(iInStream& in, int version) {
    // Nothing may be read for version 1: its record is empty, and a read would eat into the data
    // that follows.
    if (version < 2)
        return;
    // Read into locals first, in the order write() uses, so that a short record changes none of
    // the three sizes.
    const double charsize = in.readDouble();
    const double length = in.readDouble();
    const double base = in.readDouble();
    if (!in)
        return; // a short record: the registry reports the failed read
    set_charsize(charsize);
    set_arrowheadlength(length);
    set_arrowheadbase(base);
}

void iBaseQuote::write(iOutStream& out) {
    out.writeDouble(m_charsize);
    out.writeDouble(m_arrowheadlength);
    out.writeDouble(m_arrowheadbase);
}

// ---- iLinearQuote -------------------------------------------------------------------------------

iLinearQuote::iLinearQuote() {
    registerProperties();
    // The object's own matrix orients a linear dimension along the measured line, so the screen
    // rotation chosen by the base class is switched off.
    getAutoTransform()->setAutoRotateMode(osg::AutoTransform::NO_ROTATION);
    // clrChanged is not connected yet, so this change does not pass through slotquotecolorChanged.
    set_clr(osg::Vec4f(1, 1, 1, 1));
    dirtyDrawables();
    set_offset(0.0);
    set_textoffset(0.0);
    set_fliptext(false);
    set_extlineoffset(0.01);
    connectSlots();
}

iLinearQuote::iLinearQuote(const iLinearQuote& source, const osg::CopyOp& copyop)
    : iBaseQuote(source, copyop), _start(source._start), _end(source._end), _normal(source._normal) {
    registerProperties();
    // Has to be repeated for a copy: the base constructor has just built a new transform that
    // turns to the screen.
    getAutoTransform()->setAutoRotateMode(osg::AutoTransform::NO_ROTATION);
    set_offset(source.m_offset);
    set_textoffset(source.m_textoffset);
    set_fliptext(source.m_fliptext);
    set_extlineoffset(source.m_extlineoffset);
    connectSlots();
}

iLinearQuote::~iLinearQuote() = default;

void iLinearQuote::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        iClass* cls = staticClass();
        __register_property__(cls, "double", "offset", "Geometry", &iLinearQuote::get_offset,
                              &iLinearQuote::set_offset);
        __register_property__(cls, "double", "textoffset", "Geometry", &iLinearQuote::get_textoffset,
                              &iLinearQuote::set_textoffset);
        __register_property__(cls, "bool", "fliptext", "Geometry", &iLinearQuote::get_fliptext,
                              &iLinearQuote::set_fliptext);
        __register_property__(cls, "double", "extlineoffset", "Geometry", &iLinearQuote::get_extlineoffset,
                              &iLinearQuote::set_extlineoffset);
    });
}

// Called last in both constructors, once all values are set. The matrix signal is not connected,
// because the point and normal setters call updateGeometry themselves.
void iLinearQuote::connectSlots() {
    offsetChanged.connect(this, &iLinearQuote::slotoffsetChanged);
    textoffsetChanged.connect(this, &iLinearQuote::slottextoffsetChanged);
    fliptextChanged.connect(this, &iLinearQuote::slotfliptextChanged);
    extlineoffsetChanged.connect(this, &iLinearQuote::slotextlineoffsetChanged);
    clrChanged.connect(this, &iLinearQuote::slotquotecolorChanged);
}

void iLinearQuote::setStartPoint(const osg::Vec3f& p) {
    _start = p;
    // The frame comes first, so that the geometry update finds the matrix that belongs to the new
    // point.
    updateMatrix();
    updateGeometry(false);
}

void iLinearQuote::setEndPoint(const osg::Vec3f& p) {
    _end = p;
    updateMatrix();
    updateGeometry(false);
}

void iLinearQuote::setNormal(const osg::Vec3f& n) {
    _normal = n;
    updateMatrix();
    updateGeometry(false);
}

// Lets both points change before a single updateMatrix() call. Setting them one by one would build
// an intermediate frame from the new start and the old end.
void iLinearQuote::setPoints(const osg::Vec3f& start, const osg::Vec3f& end) {
    _start = start;
    _end = end;
}

// For start (1,2,0), end (4,6,0) and normal (0,0,1), x is (3,4,0) / 5 = (0.6, 0.8, 0) and y is
// (-0.8, 0.6, 0). Local (5,0,0) then lands on start + 5x = (4,6,0), the end point.
void iLinearQuote::updateMatrix() {
    osg::Vec3f x = _end - _start;
    const float length = x.length();
    if (length > 0.f)
        x /= length;
    const osg::Vec3f& n = _normal;
    osg::Vec3f y(n.y() * x.z() - n.z() * x.y(), n.z() * x.x() - n.x() * x.z(), n.x() * x.y() - n.y() * x.x());
    // The length is zero when the points coincide or the normal is zero or parallel to the line; y
    // then stays zero instead of being divided by zero. The normal itself is not normalised, so
    // its length scales local z.
    const float ylength = y.length();
    if (ylength > 0.f)
        y /= ylength;
    const osg::Matrixd frame(x.x(), x.y(), x.z(), 0.0, y.x(), y.y(), y.z(), 0.0, n.x(), n.y(), n.z(), 0.0,
                             _start.x(), _start.y(), _start.z(), 1.0);
    setWorldMatrix(frame);
}

// The offset is measured inside the local frame, so the matrix stays as it is. Negative values are
// kept, unlike the sizes in the base class.
void iLinearQuote::slotoffsetChanged(Kestrum*, double) {
    updateGeometry(false);
}

void iLinearQuote::slottextoffsetChanged(Kestrum*, double) {
    updateGeometry(false);
}

void iLinearQuote::slotfliptextChanged(Kestrum*, bool) {
    updateGeometry(false);
}

void iLinearQuote::slotextlineoffsetChanged(Kestrum*, double) {
    updateGeometry(false);
}

void iLinearQuote::slotquotecolorChanged(Kestrum*, osg::Vec4f) {
    updateGeometry(false);
}

void iLinearQuote::read(iInStream& in, int version) {
    if (version < 2)
        return;
    // Start, end and normal, three values each, as write() lays them out. They were floats widened
    // to double, so narrowing them again loses nothing.
    double c[9];
    for (double& v : c)
        v = in.readDouble();
    const double offset = in.readDouble();
    const double textoffset = in.readDouble();
    const bool fliptext = in.readBool();
    const double extlineoffset = in.readDouble();
    if (!in)
        return; // a short record: the registry reports the failed read
    // The world matrix comes back with the transform part of the record.
    _start = osg::Vec3f(float(c[0]), float(c[1]), float(c[2]));
    _end = osg::Vec3f(float(c[3]), float(c[4]), float(c[5]));
    _normal = osg::Vec3f(float(c[6]), float(c[7]), float(c[8]));
    // The setters can trigger a geometry update through their slots, so they run after the points
    // and the normal are in place.
    set_offset(offset);
    set_textoffset(textoffset);
    set_fliptext(fliptext);
    set_extlineoffset(extlineoffset);
}

void iLinearQuote::write(iOutStream& out) {
    for (const osg::Vec3f* p : {&_start, &_end, &_normal})
        for (int i = 0; i < 3; ++i)
            out.writeDouble((*p)[i]);
    out.writeDouble(m_offset);
    out.writeDouble(m_textoffset);
    out.writeBool(m_fliptext);
    out.writeDouble(m_extlineoffset);
}

// ---- iLeader ------------------------------------------------------------------------------------

iLeader::iLeader() {
    registerProperties();
    set_clr(osg::Vec4f(1, 1, 1, 1));
    dirtyDrawables();
    set_bleaderline(0.05);
    set_hleaderline(0.05);
    set_lenlandingline(0.05);
    set_flip(false);
    connectSlots();
}

iLeader::iLeader(const iLeader& source, const osg::CopyOp& copyop) : iBaseQuote(source, copyop) {
    registerProperties();
    set_bleaderline(source.m_bleaderline);
    set_hleaderline(source.m_hleaderline);
    set_lenlandingline(source.m_lenlandingline);
    set_flip(source.m_flip);
    connectSlots();
}

iLeader::~iLeader() = default;

void iLeader::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        iClass* cls = staticClass();
        __register_property__(cls, "double", "bleaderline", "Geometry", &iLeader::get_bleaderline,
                              &iLeader::set_bleaderline);
        __register_property__(cls, "double", "hleaderline", "Geometry", &iLeader::get_hleaderline,
                              &iLeader::set_hleaderline);
        __register_property__(cls, "double", "lenlandingline", "Geometry", &iLeader::get_lenlandingline,
                              &iLeader::set_lenlandingline);
        __register_property__(cls, "bool", "flip", "Geometry", &iLeader::get_flip, &iLeader::set_flip);
    });
}

void iLeader::connectSlots() {
    bleaderlineChanged.connect(this, &iLeader::slotbleaderlineChanged);
    hleaderlineChanged.connect(this, &iLeader::slothleaderlineChanged);
    lenlandinglineChanged.connect(this, &iLeader::slotlenlandinglineChanged);
    flipChanged.connect(this, &iLeader::slotflipChanged);
    clrChanged.connect(this, &iLeader::slotquotecolorChanged);
    // The anchor is the object's own position, so moving the object must refresh the geometry too.
    // A linear dimension does this in its point setters instead.
    sigMatrixChanged.connect(this, &iLeader::slotMatrixChanged);
}

void iLeader::slotbleaderlineChanged(Kestrum*, double) {
    updateGeometry(false);
}

void iLeader::slothleaderlineChanged(Kestrum*, double) {
    updateGeometry(false);
}

void iLeader::slotlenlandinglineChanged(Kestrum*, double) {
    updateGeometry(false);
}

void iLeader::slotflipChanged(Kestrum*, bool) {
    updateGeometry(false);
}

void iLeader::slotquotecolorChanged(Kestrum*, osg::Vec4f) {
    updateGeometry(false);
}

void iLeader::slotMatrixChanged(iTransformGroup*) {
    updateGeometry(false);
}

// The version is ignored because this class is still at version 1 and its record has held these
// four fields from the start. A new field would need a version test here.
void iLeader::read(iInStream& in, int) {
    const double b = in.readDouble();
    const double h = in.readDouble();
    const double landing = in.readDouble();
    const bool flip = in.readBool();
    if (!in)
        return; // a short record: the registry reports the failed read
    set_bleaderline(b);
    set_hleaderline(h);
    set_lenlandingline(landing);
    set_flip(flip);
}

void iLeader::write(iOutStream& out) {
    out.writeDouble(m_bleaderline);
    out.writeDouble(m_hleaderline);
    out.writeDouble(m_lenlandingline);
    out.writeBool(m_flip);
}

// ---- iPointQuote --------------------------------------------------------------------------------

iPointQuote::iPointQuote() {
    set_clr(osg::Vec4f(0.95f, 0.61f, 0.11f, 0.0f));
    dirtyDrawables();
    // Needs the screen transform, which the base constructor has already created. The label has no
    // content until rebuildGeometry() paints it.
    buildLabel();
}

iPointQuote::iPointQuote(const iPointQuote& source, const osg::CopyOp& copyop) : iBaseQuote(source, copyop) {
    // The copied label nodes went away with the source's screen transform, so the copy needs its
    // own nodes, image and pixel buffer.
    buildLabel();
}

iPointQuote::~iPointQuote() = default;

// Creates the nodes once; later repaints only refill the image and move the transform.
void iPointQuote::buildLabel() {
    _pixels = new osg::UByteArray;
    _image = new osg::Image;
    _labelGeode = new osg::Geode;
    osg::StateSet* state = _labelGeode->getOrCreateStateSet();
    state->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    // Without the depth test, geometry already drawn cannot hide the label.
    state->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF);
    state->setMode(GL_BLEND, osg::StateAttribute::OFF);
    state->setRenderingHint(osg::StateSet::OPAQUE_BIN);
    _drawPixels = new osg::DrawPixels;
    _drawPixels->setImage(_image.get());
    _labelGeode->addDrawable(_drawPixels.get());
    _labelTransform = new osg::PositionAttitudeTransform;
    _labelTransform->addChild(_labelGeode.get());
    getAutoTransform()->addChild(_labelTransform.get());
}

void iPointQuote::rebuildGeometry() {
    const QString text = QString::fromStdString(getText());
    // Fonts need the application's font database: without a GUI application the label stays
    // empty.
    QRect r;
    if (QGuiApplication::instance())
        r = QFontMetrics(QFont("Arial", 12)).boundingRect(text);
    const int w = r.width();
    const int h = r.height();
    // A default QRect has width and height 0, so a missing application ends here just like an
    // empty text. The image is detached from the pixel buffer, and the earlier label disappears.
    if (text.isEmpty() || w <= 0 || h <= 0) {
        _pixels->clear();
        _image->setImage(0, 0, 1, GL_BGRA, GL_BGRA, GL_UNSIGNED_BYTE, nullptr, osg::Image::NO_DELETE, 1);
        _labelTransform->setPosition(osg::Vec3d(0, 0, 0));
        _drawPixels->dirtyBound();
        return;
    }

    // The image has 2w × 2h pixels of 4 bytes: for w = 40 and h = 20 that is 80 · 40 · 4 = 12800 =
    // 16wh. The casts keep the product out of int. Assigning may move the buffer, so its address
    // is taken afterwards.
    _pixels->assign(std::size_t(h) * std::size_t(w) * 16u, 0);
    unsigned char* bytes = &_pixels->front();
    {
        // Wraps the buffer without copying, so the painter writes straight into _pixels. The
        // enclosing block ends the painter, then the image, before the pixels are handed on.
        QImage image(bytes, 2 * w, 2 * h, 2 * w * 4, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        const int v = int(std::lround(h * 0.5));
        // Widens the rectangle on the left to make room for the pointed corner. With w = 40 and h
        // = 20, v is 10 and the box runs from x = 2 to 51, its tip at (2,0) and its body starting
        // at x = 12.
        r.adjust(-v, 0, 0, 0);
        r.moveTopLeft(QPoint(2, 0));
        const osg::Vec4f c = get_clr();
        const QPolygon box({QPoint(r.left(), r.top()), QPoint(r.left() + v, r.top() + v),
                            QPoint(r.left() + v, r.bottom()), QPoint(r.right(), r.bottom()),
                            QPoint(r.right(), r.top())});
        painter.setPen(QPen(Qt::black));
        // Alpha is fixed at 255, because the default colour carries alpha 0 and would leave the
        // box unfilled. The default gives (242, 155, 28).
        painter.setBrush(QBrush(QColor(int(c.r() * 255.f), int(c.g() * 255.f), int(c.b() * 255.f), 255)));
        painter.drawPolygon(box, Qt::OddEvenFill);
        // Takes the widening back, so the text is centred in the body of the box and not over the
        // tip.
        r.adjust(v, 0, 0, 0);
        painter.drawText(r, Qt::AlignHCenter | Qt::AlignVCenter, text);
    }
    // Qt's 32-bit ARGB lies in memory as blue, green, red, alpha.
    _image->setImage(2 * w, 2 * h, 1, GL_BGRA, GL_BGRA, GL_UNSIGNED_BYTE, bytes, osg::Image::NO_DELETE, 1);
    // Qt stores the top row first, while OpenGL draws from the bottom row up.
    _image->flipVertical();
    _image->dirty();
    // The pixels are drawn upwards from this position, so it sits one image height below the
    // object: -40 for h = 20. One unit is one pixel here.
    _labelTransform->setPosition(osg::Vec3d(0, -2.0 * h, 0));
    _drawPixels->dirtyBound();
}

void iPointQuote::read(iInStream& in, int version) {
    if (version < 2) {
        // Clears the text explicitly, so that an object which already had one does not keep it.
        setText(std::string());
        return;
    }
    const std::string text = in.readString();
    if (!in)
        return;
    setText(text);
}

void iPointQuote::write(iOutStream& out) {
    out.writeString(getText());
}
