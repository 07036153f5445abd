// Dimension objects without a viewer: defaults, the change slots and the property convention,
// the frame of a linear dimension, the records, copies and the raster label of a point
// dimension (offscreen platform, fonts from the test's own font metrics).
#include "framework/scene/entities/iBaseQuote.h"

#include <osg/AutoTransform>
#include <osg/DrawPixels>
#include <osg/Geode>
#include <osg/Image>
#include <osg/PositionAttitudeTransform>

#include <QFont>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Slot receiver that records what a dimension object emits. Geometry updates are only counted,
// while the other three slots share one log, so their relative order can be compared as a list. In
// these tests a Counter is declared after the object it listens to and so is destroyed first; the
// has_slots base then disconnects it.
struct Counter : sigslot::has_slots<> {
    int geometry = 0;
    std::vector<std::string> log;
    void updated(iGeometricGroup*) { ++geometry; }
    // std::to_string prints a double with six decimals, so a value of 2.5 is logged as "changing
    // 2.500000".
    void changing(Kestrum*, double v) { log.push_back("changing " + std::to_string(v)); }
    void changed(Kestrum*, double v) { log.push_back("changed " + std::to_string(v)); }
    void property(Kestrum*, const char* name) { log.push_back(std::string("property ") + name); }
};

// Runs a writer against an in-memory stream and hands back the raw bytes. The string is taken
// while the stream object still exists, so whatever the writer puts out must have reached the
// buffer by the time it returns.
std::string bytesOf(const std::function<void(iOutStream&)>& write) {
    std::stringbuf buffer;
    iOutStream out(&buffer);
    write(out);
    return buffer.str();
}

// Turns raw bytes into upper-case hex pairs separated by single spaces, so that a failed record
// comparison can be read directly.
std::string hex(const std::string& bytes) {
    std::string text;
    // Room for two digits, the space and the terminating zero.
    char part[4];
    // The unsigned type matters: a plain char holding D0 could be widened to a negative int and
    // print as FFFFFFD0, which the buffer would cut short.
    for (unsigned char c : bytes) {
        std::snprintf(part, sizeof part, "%02X ", c);
        text += part;
    }
    // pop_back on an empty string is undefined, so empty input skips the removal of the trailing
    // space.
    if (!text.empty())
        text.pop_back();
    return text;
}

// OSG multiplies row vectors from the left, so rows 0 to 2 of a matrix are the images of the x, y
// and z axes and row 3 is the translation.
osg::Vec3d row(const osg::Matrixd& m, int r) {
    return osg::Vec3d(m(r, 0), m(r, 1), m(r, 2));
}

} // namespace

TEST(iBaseQuote, DefaultsOfTheFourClasses) {
    // The expected value is a double for both property types; a bool is converted first, so 0.0
    // stands for false.
    struct Row {
        const char* className;
        const char* property;
        double value;
    };
    const Row rows[] = {
        {"iBaseQuote", "charsize", 0.1},
        {"iBaseQuote", "arrowheadlength", 0.01},
        {"iBaseQuote", "arrowheadbase", 0.005},
        {"iLinearQuote", "offset", 0.0},
        {"iLinearQuote", "textoffset", 0.0},
        {"iLinearQuote", "fliptext", 0.0},
        {"iLinearQuote", "extlineoffset", 0.01},
        {"iLeader", "bleaderline", 0.05},
        {"iLeader", "hleaderline", 0.05},
        {"iLeader", "lenlandingline", 0.05},
        {"iLeader", "flip", 0.0},
        {"iPointQuote", "charsize", 0.1},
        {"iLinearQuote", "charsize", 0.1},
        {"iLeader", "arrowheadbase", 0.005},
    };
    for (const Row& r : rows) {
        // The new object goes into a ref_ptr before anything is asserted, so an early return from
        // a failed ASSERT still releases it. The Kestrum pointer below only borrows it.
        osg::ref_ptr<osg::Object> made = dynamic_cast<osg::Object*>(Kestrum::newClass(r.className));
        Kestrum* object = dynamic_cast<Kestrum*>(made.get());
        ASSERT_NE(object, nullptr) << r.className;
        const iProperty* p = object->getClass()->getProperty(r.property, true);
        ASSERT_NE(p, nullptr) << r.className << "." << r.property;
        // Only the two flip properties are bool. The type decides which getPropertyValue
        // instantiation is used further down, so a new bool row must be added to this test as
        // well.
        const bool isBool = std::string(r.property) == "fliptext" || std::string(r.property) == "flip";
        EXPECT_EQ(p->getType(), isBool ? "bool" : "double") << r.property;
        EXPECT_EQ(p->getCategory(), "Geometry") << r.property;
        const double value = isBool ? double(object->getPropertyValue<bool>(r.property))
                                    : object->getPropertyValue<double>(r.property);
        EXPECT_DOUBLE_EQ(value, r.value) << r.className << "." << r.property;
        // No display texts are registered for these properties.
        std::string label, category, description, further, converter;
        EXPECT_FALSE(Kestrum::getPropertyInfo(r.className, r.property, label, category, description, further,
                                              converter))
            << r.property;
        EXPECT_STREQ(made->libraryName(), "Korrin");
        EXPECT_STREQ(made->className(), r.className);
    }
    osg::ref_ptr<iLinearQuote> linear = new iLinearQuote;
    osg::ref_ptr<iLeader> leader = new iLeader;
    osg::ref_ptr<iPointQuote> point = new iPointQuote;
    EXPECT_EQ(linear->get_clr(), osg::Vec4f(1, 1, 1, 1));
    EXPECT_EQ(leader->get_clr(), osg::Vec4f(1, 1, 1, 1));
    // The default alpha is 0, yet the raster label test expects opaque pixels in this colour, so
    // the label does not take its opacity from here.
    EXPECT_EQ(point->get_clr(), osg::Vec4f(0.95f, 0.61f, 0.11f, 0.0f));
    EXPECT_EQ(linear->getStartPoint(), osg::Vec3f(0, 0, 0));
    EXPECT_EQ(linear->getNormal(), osg::Vec3f(0, 0, 0));
    EXPECT_TRUE(point->getText().empty());
    // The screen-facing transform: rotated to the screen, except for a linear dimension.
    EXPECT_EQ(point->getAutoTransform()->getAutoRotateMode(), osg::AutoTransform::ROTATE_TO_SCREEN);
    EXPECT_EQ(linear->getAutoTransform()->getAutoRotateMode(), osg::AutoTransform::NO_ROTATION);
    EXPECT_TRUE(point->getAutoTransform()->getAutoScaleToScreen());
    // The screen-facing transform has to be the last child, whatever other children the object
    // has.
    EXPECT_EQ(point->getChildIndex(point->getAutoTransform()), point->getNumChildren() - 1);
}

TEST(iBaseQuote, NegativeSizesBecomeZeroWithOneUpdateMore) {
    using Setter = void (iBaseQuote::*)(const double&);
    // Pointers to members let one loop drive all three setters; the name beside each is used to
    // read the value back through the property system.
    const std::pair<const char*, Setter> setters[] = {{"charsize", &iBaseQuote::set_charsize},
                                                      {"arrowheadlength", &iBaseQuote::set_arrowheadlength},
                                                      {"arrowheadbase", &iBaseQuote::set_arrowheadbase}};
    for (const auto& [name, set] : setters) {
        // A fresh object for each setter keeps the counts independent and makes 0.7 a real change
        // from the default.
        osg::ref_ptr<iLinearQuote> quote = new iLinearQuote;
        Counter counter;
        quote->sigGeometryUpdated.connect(&counter, &Counter::updated);
        (quote.get()->*set)(0.7);
        const int positive = counter.geometry;
        EXPECT_EQ(positive, 1) << name;
        counter.geometry = 0;
        (quote.get()->*set)(-1.0);
        EXPECT_EQ(quote->getPropertyValue<double>(name), 0.0) << name;
        // The first call signals once and the clamped call twice: with positive equal to 1, the
        // count after -1.0 must be 2.
        EXPECT_EQ(counter.geometry, positive + 1) << name;
    }
}

TEST(iBaseQuote, SettersFollowThePropertyConvention) {
    osg::ref_ptr<iLinearQuote> quote = new iLinearQuote;
    Counter counter;
    quote->offsetChanging.connect(&counter, &Counter::changing);
    quote->offsetChanged.connect(&counter, &Counter::changed);
    quote->sigPropertyChanged.connect(&counter, &Counter::property);
    quote->sigGeometryUpdated.connect(&counter, &Counter::updated);

    quote->set_offset(2.5);
    // The order is part of the convention: the changing slot runs first, then the changed slot,
    // and the general property signal comes last, all with the new value 2.5.
    EXPECT_EQ(counter.log,
              (std::vector<std::string>{"changing 2.500000", "changed 2.500000", "property offset"}));
    EXPECT_EQ(counter.geometry, 1);

    // The same value: nothing, unless the property is force-set.
    counter.log.clear();
    counter.geometry = 0;
    // The offset already holds 2.5, so this two-argument overload must return without emitting
    // anything.
    quote->set_offset(nullptr, 2.5);
    EXPECT_TRUE(counter.log.empty());
    EXPECT_EQ(counter.geometry, 0);
    iProperty* offset = quote->getClass()->getProperty("offset", true);
    ASSERT_NE(offset, nullptr);
    // The flag sits on the descriptor obtained from the class and not on this object, so it is
    // cleared right after the single call instead of staying on for other uses of that descriptor.
    offset->setForceSet(true);
    quote->set_offset(2.5);
    offset->setForceSet(false);
    // A forced set of an equal value emits the full sequence again: changing, changed and
    // property.
    EXPECT_EQ(counter.log.size(), 3u);
    EXPECT_EQ(counter.geometry, 1);

    // Colour changes of a linear dimension and a leader, and a leader's move, update the geometry.
    counter.geometry = 0;
    quote->set_clr(osg::Vec4f(1, 0, 0, 1));
    // Only a lower bound is checked here, since the exact number of updates for a colour change is
    // not part of the rule. The leader's move below is treated the same way.
    EXPECT_GE(counter.geometry, 1);
    osg::ref_ptr<iLeader> leader = new iLeader;
    Counter leaderCounter;
    leader->sigGeometryUpdated.connect(&leaderCounter, &Counter::updated);
    leader->setMatrix(osg::Matrixd::translate(1, 2, 3));
    EXPECT_GE(leaderCounter.geometry, 1);
    // The move has already raised the count, so it is cleared before the exact check on the flip.
    leaderCounter.geometry = 0;
    leader->set_flip(true);
    EXPECT_EQ(leaderCounter.geometry, 1);
}

TEST(iLinearQuote, LocalFrame) {
    osg::ref_ptr<iLinearQuote> quote = new iLinearQuote;
    quote->setNormal(osg::Vec3f(0, 0, 1));
    quote->setStartPoint(osg::Vec3f(0, 0, 0));
    // The x axis is the normalised line from start to end: (3, 4, 0) / 5 = (0.6, 0.8, 0). The z
    // axis is the normal, and y is z cross x = (-0.8, 0.6, 0). The start point becomes the
    // translation in row 3.
    quote->setEndPoint(osg::Vec3f(3, 4, 0));
    const osg::Matrixd m = quote->getWorldMatrix();
    const double expected[4][4] = {{0.6, 0.8, 0, 0}, {-0.8, 0.6, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(m(r, c), expected[r][c], 1e-6) << r << "," << c;

    // setPoints stores only; the point setters rebuild at once.
    quote->setPoints(osg::Vec3f(1, 1, 0), osg::Vec3f(1, 5, 0));
    EXPECT_TRUE(quote->getWorldMatrix() == m);
    EXPECT_EQ(quote->getEndPoint(), osg::Vec3f(1, 5, 0));
    // The start point is already (1, 1, 0) from setPoints, but the setter must rebuild all the
    // same. It picks up the stored end point too: (1, 5, 0) - (1, 1, 0) = (0, 4, 0), which gives
    // the x axis (0, 1, 0).
    quote->setStartPoint(osg::Vec3f(1, 1, 0));
    EXPECT_NEAR((row(quote->getWorldMatrix(), 0) - osg::Vec3d(0, 1, 0)).length(), 0.0, 1e-6);
    EXPECT_NEAR((quote->getWorldMatrix().getTrans() - osg::Vec3d(1, 1, 0)).length(), 0.0, 1e-6);
    quote->setEndPoint(osg::Vec3f(4, 1, 0));
    EXPECT_NEAR((row(quote->getWorldMatrix(), 0) - osg::Vec3d(1, 0, 0)).length(), 0.0, 1e-6);

    // Coinciding points: a zero x axis.
    quote->setEndPoint(osg::Vec3f(1, 1, 0));
    // The comparison is exact on purpose. Dividing by the zero length would give NaN, which equals
    // nothing and would fail here.
    EXPECT_EQ(row(quote->getWorldMatrix(), 0), osg::Vec3d(0, 0, 0));
}

TEST(iBaseQuote, Records) {
    // The base record, byte for byte (framework/scene/design.md).
    osg::ref_ptr<iBaseQuote> base = new iBaseQuote;
    base->set_charsize(0.25);
    base->set_arrowheadlength(0.5);
    base->set_arrowheadbase(1.0);
    // Three doubles with the low byte first, in the order charsize, arrowheadlength,
    // arrowheadbase, and no header or version before them. 0.25 is 3FD0000000000000, so its bytes
    // end in D0 3F; 0.5 ends in E0 3F and 1.0 in F0 3F.
    EXPECT_EQ(hex(bytesOf([&](iOutStream& out) { base->write(out); })),
              "00 00 00 00 00 00 D0 3F 00 00 00 00 00 00 E0 3F 00 00 00 00 00 00 F0 3F");

    struct Case {
        const char* name;
        int version;
        bool takesBytes;
    };
    // Round trips of each record at its own version, and the old versions that hold nothing.
    osg::ref_ptr<iLinearQuote> linear = new iLinearQuote;
    linear->setNormal(osg::Vec3f(0, 0, 1));
    linear->setStartPoint(osg::Vec3f(0.1f, 0.2f, 0.3f));
    linear->setEndPoint(osg::Vec3f(1.7f, -2.9f, 0.3f));
    linear->set_offset(0.4);
    linear->set_textoffset(0.6);
    linear->set_fliptext(true);
    linear->set_extlineoffset(0.02);
    linear->set_charsize(0.3);
    // The base part is written first through a qualified call, which bypasses virtual dispatch,
    // and then the class's own part. The reading block has to call the two in the same order.
    const std::string linearBytes = bytesOf([&](iOutStream& out) {
        linear->iBaseQuote::write(out);
        linear->write(out);
        out.writeInt(0x5A5A5A5A); // what follows the record
    });
    {
        std::stringbuf buffer(linearBytes);
        iInStream in(&buffer);
        osg::ref_ptr<iLinearQuote> read = new iLinearQuote;
        read->iBaseQuote::read(in, 2);
        read->read(in, 2);
        // If either read took a byte too many or too few, this marker would come out wrong even
        // when the fields happened to look right.
        EXPECT_EQ(in.readInt(), 0x5A5A5A5A);
        EXPECT_EQ(read->getStartPoint(), osg::Vec3f(0.1f, 0.2f, 0.3f)); // single precision, exactly
        EXPECT_EQ(read->getEndPoint(), osg::Vec3f(1.7f, -2.9f, 0.3f));
        EXPECT_EQ(read->getNormal(), osg::Vec3f(0, 0, 1));
        EXPECT_DOUBLE_EQ(read->get_offset(), 0.4);
        EXPECT_DOUBLE_EQ(read->get_textoffset(), 0.6);
        EXPECT_TRUE(read->get_fliptext());
        EXPECT_DOUBLE_EQ(read->get_extlineoffset(), 0.02);
        EXPECT_DOUBLE_EQ(read->get_charsize(), 0.3);
    }
    {
        // Version-1 records take nothing: the defaults stay and the next bytes stay aligned.
        std::stringbuf buffer(bytesOf([](iOutStream& out) { out.writeInt(0x01020304); }));
        iInStream in(&buffer);
        osg::ref_ptr<iLinearQuote> read = new iLinearQuote;
        read->iBaseQuote::read(in, 1);
        read->read(in, 1);
        EXPECT_EQ(in.readInt(), 0x01020304);
        EXPECT_DOUBLE_EQ(read->get_charsize(), 0.1);
        EXPECT_DOUBLE_EQ(read->get_extlineoffset(), 0.01);
    }
    {
        // A negative size in a stream reads as 0.
        std::stringbuf buffer(bytesOf([](iOutStream& out) {
            out.writeDouble(-2.0);
            out.writeDouble(0.5);
            out.writeDouble(-0.1);
        }));
        iInStream in(&buffer);
        osg::ref_ptr<iBaseQuote> read = new iBaseQuote;
        read->read(in, 2);
        EXPECT_EQ(read->get_charsize(), 0.0);
        EXPECT_EQ(read->get_arrowheadlength(), 0.5);
        EXPECT_EQ(read->get_arrowheadbase(), 0.0);
    }
    // A leader record reads the same whatever version it states.
    osg::ref_ptr<iLeader> leader = new iLeader;
    leader->set_bleaderline(1.5);
    leader->set_hleaderline(2.5);
    leader->set_lenlandingline(3.5);
    leader->set_flip(true);
    const std::string leaderBytes = bytesOf([&](iOutStream& out) { leader->write(out); });
    // Version 2 is the regular one; 0, 1 and 7 show that the version argument neither skips nor
    // adds fields for a leader.
    for (int version : {0, 1, 2, 7}) {
        std::stringbuf buffer(leaderBytes);
        iInStream in(&buffer);
        osg::ref_ptr<iLeader> read = new iLeader;
        read->read(in, version);
        EXPECT_EQ(read->get_bleaderline(), 1.5) << version;
        EXPECT_EQ(read->get_hleaderline(), 2.5) << version;
        EXPECT_EQ(read->get_lenlandingline(), 3.5) << version;
        EXPECT_TRUE(read->get_flip()) << version;
        // Reaching the end of the stream shows that the whole record was consumed for this
        // version.
        EXPECT_EQ(in.peek(), std::char_traits<char>::eof());
    }
    // A point dimension keeps its text; a version-1 record gives an empty one.
    osg::ref_ptr<iPointQuote> point = new iPointQuote;
    point->setText("(1.5, 2, 0)");
    {
        std::stringbuf buffer(bytesOf([&](iOutStream& out) { point->write(out); }));
        iInStream in(&buffer);
        osg::ref_ptr<iPointQuote> read = new iPointQuote;
        read->read(in, 2);
        EXPECT_EQ(read->getText(), "(1.5, 2, 0)");
        // The same object is read a second time, so the empty result proves that an old record
        // clears the earlier text and does not merely leave a default in place.
        read->read(in, 1);
        EXPECT_EQ(read->getText(), "");
    }
    // The whole object through the registry: class versions as recorded.
    std::stringbuf whole;
    iOutStream out(&whole);
    ASSERT_TRUE(Kestrum::writeObject(point.get(), out));
    iInStream in(&whole);
    osg::ref_ptr<iPointQuote> read = new iPointQuote;
    Kestrum::readObject(read.get(), in);
    EXPECT_EQ(read->getText(), "(1.5, 2, 0)");
    EXPECT_EQ(read->getClassVersion(), 2);
}

TEST(iBaseQuote, CopiesHaveTheirOwnNodes) {
    osg::ref_ptr<iLinearQuote> linear = new iLinearQuote;
    linear->setNormal(osg::Vec3f(0, 0, 1));
    // setPoints does not rebuild the frame, so the copies are checked for the stored points and
    // not for a matrix.
    linear->setPoints(osg::Vec3f(1, 2, 3), osg::Vec3f(4, 5, 6));
    linear->set_offset(0.7);
    linear->set_charsize(0.4);
    linear->setText("L");
    // Both copy modes must give the same outcome. A shallow copy would normally share child nodes,
    // which here would tie two dimensions to one transform.
    for (const osg::CopyOp& op :
         {osg::CopyOp(osg::CopyOp::SHALLOW_COPY), osg::CopyOp(osg::CopyOp::DEEP_COPY_ALL)}) {
        osg::ref_ptr<iLinearQuote> copy = dynamic_cast<iLinearQuote*>(linear->clone(op));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getStartPoint(), linear->getStartPoint());
        EXPECT_EQ(copy->getEndPoint(), linear->getEndPoint());
        EXPECT_EQ(copy->getNormal(), linear->getNormal());
        EXPECT_EQ(copy->get_offset(), 0.7);
        EXPECT_EQ(copy->get_charsize(), 0.4);
        EXPECT_EQ(copy->getText(), "L");
        EXPECT_NE(copy->getAutoTransform(), linear->getAutoTransform());
        // Equal child counts catch a copy that creates its own nodes and also takes over those of
        // the source.
        EXPECT_EQ(copy->getNumChildren(), linear->getNumChildren());
        EXPECT_EQ(copy->getAutoTransform()->getAutoRotateMode(), osg::AutoTransform::NO_ROTATION);
    }
    osg::ref_ptr<iLeader> leader = new iLeader;
    leader->set_hleaderline(0.9);
    osg::ref_ptr<iLeader> leaderCopy = dynamic_cast<iLeader*>(leader->clone(osg::CopyOp::SHALLOW_COPY));
    EXPECT_EQ(leaderCopy->get_hleaderline(), 0.9);
    EXPECT_NE(leaderCopy->getAutoTransform(), leader->getAutoTransform());

    osg::ref_ptr<iPointQuote> point = new iPointQuote;
    point->setText("P");
    for (const osg::CopyOp& op :
         {osg::CopyOp(osg::CopyOp::SHALLOW_COPY), osg::CopyOp(osg::CopyOp::DEEP_COPY_ALL)}) {
        osg::ref_ptr<iPointQuote> copy = dynamic_cast<iPointQuote*>(point->clone(op));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getText(), "P");
        EXPECT_NE(copy->getLabelTransform(), point->getLabelTransform());
        EXPECT_NE(copy->getLabelImage(), point->getLabelImage());
        EXPECT_EQ(copy->getAutoTransform()->getNumChildren(), 1u);
        // The copy's screen transform must hold the copy's own label transform. Together with the
        // child count of 1, this rules out a leftover link to the source's label.
        EXPECT_EQ(copy->getAutoTransform()->getChild(0), copy->getLabelTransform());
        EXPECT_EQ(copy->getNumChildren(), point->getNumChildren());
    }
}

TEST(iPointQuote, RasterLabel) {
    osg::ref_ptr<iPointQuote> point = new iPointQuote;
    point->setText("(1.5, 2, 0)");
    point->updateGeometry(true);
    // The expected size is measured with the same font and text instead of being written as
    // constants, because the metrics depend on the fonts at hand.
    const QRect r = QFontMetrics(QFont("Arial", 12)).boundingRect(QString("(1.5, 2, 0)"));
    const int w = r.width(), h = r.height();
    ASSERT_GT(w, 0);
    osg::Image* image = point->getLabelImage();
    // The image is twice the text's bounding box in each direction, which leaves room around the
    // painted box.
    EXPECT_EQ(image->s(), 2 * w);
    EXPECT_EQ(image->t(), 2 * h);
    EXPECT_EQ(image->r(), 1);
    EXPECT_EQ(image->getPixelFormat(), GLenum(GL_BGRA));
    EXPECT_EQ(image->getInternalTextureFormat(), GLint(GL_BGRA));
    EXPECT_EQ(image->getDataType(), GLenum(GL_UNSIGNED_BYTE));
    EXPECT_EQ(point->getLabelDrawable()->getImage(), image);
    // The label is lowered by the full image height 2 * h. Pixels are drawn upwards from the
    // raster position, so the top edge of the image ends up at the transform's origin.
    EXPECT_EQ(point->getLabelTransform()->getPosition(), osg::Vec3d(0, -2.0 * h, 0));
    // The mode value may carry inheritance flags such as OVERRIDE, so only the ON bit is tested.
    EXPECT_EQ(point->getLabelGeode()->getStateSet()->getMode(GL_DEPTH_TEST) & osg::StateAttribute::ON, 0u);

    // Inside the box left of the text: the object colour, opaque. The image is flipped: row 0
    // is the bottom of the painted picture.
    const int v = int(std::lround(h * 0.5));
    ASSERT_GE(v, 3);
    const int x = 2 + v - 1, y = 2;
    const unsigned char* px = image->data(x, 2 * h - 1 - y);
    // BGRA puts blue first. The components are cut and not rounded: 0.11 * 255 = 28.05 gives 28,
    // 0.61 * 255 = 155.55 gives 155 and 0.95 * 255 = 242.25 gives 242.
    EXPECT_EQ(int(px[0]), 28);  // blue
    EXPECT_EQ(int(px[1]), 155); // green
    EXPECT_EQ(int(px[2]), 242); // red
    EXPECT_EQ(int(px[3]), 255);
    // Below the box the image stays transparent.
    EXPECT_EQ(int(image->data(x, 0)[3]), 0);
    // Some text is drawn in the box: dark pixels inside it.
    int dark = 0;
    // The scan covers the text area with one pixel left out at each edge. Columns run up to v + w,
    // so the text must be wider than v for the reads to stay within the 2 * w columns.
    for (int yy = 1; yy < h - 1; ++yy)
        for (int xx = 2 + v + 1; xx < 2 + v + w - 1; ++xx) {
            // The box has a red value of 242, so an opaque pixel with red below 100 can only come
            // from the text.
            const unsigned char* p = image->data(xx, 2 * h - 1 - yy);
            dark += (p[2] < 100 && p[3] == 255) ? 1 : 0;
        }
    // A loose threshold, since the exact number of dark pixels depends on how the font is
    // rasterised.
    EXPECT_GT(dark, 10);

    // An empty text: an empty label.
    point->setText("");
    point->updateGeometry(true);
    // The pointer was fetched before the text changed, so the label must resize the same image
    // object and not swap in a new one.
    EXPECT_EQ(image->s(), 0);
    EXPECT_EQ(image->t(), 0);
}
