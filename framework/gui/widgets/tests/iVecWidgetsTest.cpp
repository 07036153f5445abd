// The vector and rotation widgets and the file-name widget, typed into with real key events
// inside an active window.

#include "framework/gui/widgets/iStringFileNameWidget.h"
#include "framework/gui/widgets/iVecWidgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <numbers>

namespace ambrel_vec_widgets_test {

namespace {

using std::numbers::pi;

template <class V> constexpr int components_of() {
    return static_cast<int>(V::num_components);
}

QString vecShots() {
    const QString dir = qEnvironmentVariable("VESK_BINARY_DIR", ".") + "/screenshots";
    QDir().mkpath(dir);
    return dir;
}

// One widget class seen through the operations the table below needs; values as three doubles
// (the third unused by the two-component widget).
struct VecCase {
    const char* name;
    int components;
    std::function<QWidget*()> make;
    std::function<void(QWidget*, double, double, double)> set;
    std::function<std::vector<double>(QWidget*)> get;
    std::function<QLineEdit*(QWidget*, int)> edit;
    const char* signal;
};

template <class W, class V> VecCase vecCase(const char* name, int components, const char* signal) {
    return VecCase{name,
                   components,
                   [] { return new W; },
                   [](QWidget* w, double x, double y, double z) {
                       V v;
                       const double c[3] = {x, y, z};
                       for (int i = 0; i < components_of<V>(); ++i)
                           v[i] = static_cast<typename V::value_type>(c[i]);
                       static_cast<W*>(w)->setValue(v);
                   },
                   [](QWidget* w) {
                       const V v = static_cast<W*>(w)->getValue();
                       return std::vector<double>(v.ptr(), v.ptr() + components_of<V>());
                   },
                   [](QWidget* w, int i) { return static_cast<W*>(w)->lineEditAt(i); },
                   signal};
}

std::vector<VecCase> vecCases() {
    return {vecCase<iVec2dWidget, osg::Vec2d>("iVec2dWidget", 2, SIGNAL(valueChanged(osg::Vec2d))),
            vecCase<iVec3dWidget, osg::Vec3d>("iVec3dWidget", 3, SIGNAL(valueChanged(osg::Vec3d))),
            vecCase<iVec3fWidget, osg::Vec3>("iVec3fWidget", 3, SIGNAL(valueChanged(osg::Vec3))),
            vecCase<iRotation3dWidget, osg::Vec3d>("iRotation3dWidget", 3, SIGNAL(valueChanged(osg::Vec3d)))};
}
} // namespace

// The common behaviour of the four widgets: what setValue shows and emits, what a finished
// field stores and emits, and the field lookup.
TEST(iVecWidgets, ShowSixDigitsAndEmitOnlyForANewComponent) {
    for (const VecCase& c : vecCases()) {
        SCOPED_TRACE(c.name);
        const bool rotation = std::string(c.name) == "iRotation3dWidget";
        std::unique_ptr<QWidget> widget(c.make());
        QSignalSpy spy(widget.get(), c.signal);
        ASSERT_TRUE(spy.isValid());
        QLineEdit* first = c.edit(widget.get(), 0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->text(), ""); // empty before the first setValue
        EXPECT_EQ(c.edit(widget.get(), c.components), nullptr);
        EXPECT_EQ(c.edit(widget.get(), -1), nullptr);

        // Six significant digits; a rotation shows degrees.
        const double big = rotation ? 1234567.0 * pi / 180.0 : 1234567.0;
        c.set(widget.get(), big, rotation ? pi / 360.0 : 0.5, 0.0);
        EXPECT_EQ(first->text(), "1.23457e+06");
        EXPECT_EQ(c.edit(widget.get(), 1)->text(), "0.5");
        EXPECT_EQ(spy.count(), 1);

        // The held value again: the fields are rewritten, nothing is emitted.
        first->setText("99");
        c.set(widget.get(), big, rotation ? pi / 360.0 : 0.5, 0.0);
        EXPECT_EQ(first->text(), "1.23457e+06");
        EXPECT_EQ(spy.count(), 1);

        // An untouched field with more digits than it shows stores the rounded number.
        const double precise = rotation ? 1.23456789 * pi / 180.0 : 1.23456789;
        c.set(widget.get(), precise, 0.0, 0.0);
        spy.clear();
        Q_EMIT first->editingFinished();
        EXPECT_EQ(spy.count(), 1);
        const double rounded = rotation ? 1.23457 * pi / 180.0 : 1.23457;
        if (std::string(c.name) == "iVec3fWidget")
            EXPECT_EQ(c.get(widget.get())[0], static_cast<double>(1.23457f));
        else
            EXPECT_EQ(c.get(widget.get())[0], rounded);

        // A text that is no number stores 0 and emits, unless the component was 0 already.
        QLineEdit* second = c.edit(widget.get(), 1);
        spy.clear();
        second->setText("abc");
        Q_EMIT second->editingFinished();
        EXPECT_EQ(spy.count(), 0);
        first->setText("abc");
        Q_EMIT first->editingFinished();
        EXPECT_EQ(spy.count(), 1);
        EXPECT_EQ(c.get(widget.get())[0], 0.0);
    }
}

// The rotation widget shows 180 for pi and stores a typed 90 as 90 * pi / 180.
TEST(iVecWidgets, TheRotationWidgetShowsDegreesAndHoldsRadians) {
    std::vector<osg::Vec3d> emitted;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* rotation = new iRotation3dWidget;
    layout->addWidget(rotation);
    auto* other = new QLineEdit;
    layout->addWidget(other);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    rotation->setValue(osg::Vec3d(0.0, 0.0, pi));
    EXPECT_EQ(rotation->lineEditAt(2)->text(), "180");
    QObject::connect(rotation, &iVec3dWidget::valueChanged, [&](osg::Vec3d v) { emitted.push_back(v); });
    QLineEdit* x = rotation->lineEditAt(0);
    x->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return x->hasFocus(); }, 10000));
    x->selectAll();
    QTest::keyClicks(x, "90");
    QTest::keyClick(x, Qt::Key_Return);
    ASSERT_EQ(emitted.size(), 1u);
    EXPECT_EQ(emitted[0].x(), 90 * 3.141592653589793 / 180.0);
    EXPECT_EQ(emitted[0].z(), pi);
    EXPECT_EQ(rotation->getValue().x(), 90 * 3.141592653589793 / 180.0);
    // A comma is no decimal separator: the validator refuses it.
    x->selectAll();
    QTest::keyClicks(x, "1,5");
    EXPECT_EQ(x->text(), "15");
    window.grab().save(vecShots() + "/vector-widgets.png");
}

// ---- file-name widget ------------------------------------------------------------------------

namespace {
// Answers the browse dialog without showing one, records what it was asked, and puts the
// default back at the end.
struct DialogAnswer {
    explicit DialogAnswer(QString answer) : answer(std::move(answer)) {
        previous = iStringFileNameWidget::setOpenFileFunction(
            [this](QWidget* parent, const QString& caption, const QString& folder, const QString& filter) {
                ++calls;
                this->parent = parent;
                this->caption = caption;
                this->folder = folder;
                this->filter = filter;
                return this->answer;
            });
    }
    ~DialogAnswer() { iStringFileNameWidget::setOpenFileFunction(previous); }
    QString answer;
    int calls = 0;
    QWidget* parent = nullptr;
    QString caption, folder, filter;
    iStringFileNameWidget::OpenFileFunction previous;
};
} // namespace

TEST(iStringFileNameWidget, BrowsesWithItsFolderAndFilterAndReportsWhatTheUserChose) {
    iStringFileNameWidget widget;
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    // The field does not hold the focus, so clicking the button ends no edit of it.
    widget.getBrowseButton()->setFocus();
    QSignalSpy spy(&widget, &iStringFileNameWidget::filenameChanged);
    widget.getLineEdit()->setText("/tmp/prima.txt"); // from code: nothing reported
    EXPECT_EQ(spy.count(), 0);
    {
        DialogAnswer cancelled{QString()};
        QTest::mouseClick(widget.getBrowseButton(), Qt::LeftButton);
        ASSERT_EQ(cancelled.calls, 1);
        EXPECT_EQ(cancelled.parent, &widget);
        EXPECT_EQ(cancelled.caption, "Apri file");
        EXPECT_EQ(cancelled.folder, "/home");
        EXPECT_EQ(cancelled.filter, "Tutti i files (*.*)");
        EXPECT_EQ(widget.getFileName(), "/tmp/prima.txt");
        EXPECT_EQ(spy.count(), 0);
    }
    {
        widget.setPath("/tmp");
        widget.setWildcard("Progetti (*.vsk)");
        DialogAnswer chosen{"/tmp/muro.vsk"};
        QTest::mouseClick(widget.getBrowseButton(), Qt::LeftButton);
        EXPECT_EQ(chosen.folder, "/tmp");
        EXPECT_EQ(chosen.filter, "Progetti (*.vsk)");
        EXPECT_EQ(widget.getFileName(), "/tmp/muro.vsk");
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).toString(), "/tmp/muro.vsk");
    }
    // Every finished edit is reported, also one that changed nothing.
    spy.clear();
    Q_EMIT widget.getLineEdit()->editingFinished();
    Q_EMIT widget.getLineEdit()->editingFinished();
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).toString(), "/tmp/muro.vsk");
    widget.grab().save(vecShots() + "/file-name-widget.png");
}

} // namespace ambrel_vec_widgets_test
