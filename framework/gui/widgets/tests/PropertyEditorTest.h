#pragma once
// The fixture of the property grid tests: a few document classes with properties in two
// categories (a common base and its subclasses), a minimal number item and a text item that
// asks for its own row, and a layers manager whose state files lie in a fresh home folder.

#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/gui/widgets/iPropertyEditorItem.h"
#include "framework/gui/widgets/tests/LayerViewTest.h"

#include <QLineEdit>

#include <osg/Vec3f>

#include <string>
#include <vector>

// ---- document classes ----------------------------------------------------------------------

// Base: "Larghezza" and "Profondita'" in "Geometria".
class pgBase : public iNodeGroup {
    KORRIN_CLASS(pgBase, iNodeGroup, 1)
    KESTRUM_PROPERTY(double, width)
    KESTRUM_PROPERTY(double, depth)

public:
    pgBase();
    pgBase(const pgBase& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : iNodeGroup(source, copyop) {}

protected:
    ~pgBase() override = default;
};

// A wall: "Altezza" in "Stato limite" and a note on its own row.
class pgWall : public pgBase {
    KORRIN_CLASS(pgWall, pgBase, 1)
    KESTRUM_PROPERTY(double, height)
    KESTRUM_PROPERTY(std::string, note)

public:
    pgWall();
    pgWall(const pgWall& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY) : pgBase(source, copyop) {}

protected:
    ~pgWall() override = default;
};

// An anchor: "Forza" in "Geometria" and three angles stored in radians.
class pgAnchor : public pgBase {
    KORRIN_CLASS(pgAnchor, pgBase, 1)
    KESTRUM_PROPERTY(double, force)
    KESTRUM_PROPERTY(osg::Vec3f, angles)

public:
    pgAnchor();
    pgAnchor(const pgAnchor& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : pgBase(source, copyop) {}

protected:
    ~pgAnchor() override = default;
};

// Rows that callbacks hide ("load", alone in "Stato limite") and disable ("factor"), and one
// whose item needs a layer that is not there ("linked").
class pgGuarded : public pgBase {
    KORRIN_CLASS(pgGuarded, pgBase, 1)
    KESTRUM_PROPERTY(double, load)
    KESTRUM_PROPERTY(double, factor)
    KESTRUM_PROPERTY(double, linked)

public:
    pgGuarded();
    pgGuarded(const pgGuarded& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : pgBase(source, copyop) {}

protected:
    ~pgGuarded() override = default;
};

// "bad" is registered as "pgDouble" (a double of these tests) but holds an int.
class pgBroken : public iNodeGroup {
    KORRIN_CLASS(pgBroken, iNodeGroup, 1)
    KESTRUM_PROPERTY(int, bad)
    KESTRUM_PROPERTY(double, good)

public:
    pgBroken();
    pgBroken(const pgBroken& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : iNodeGroup(source, copyop) {}

protected:
    ~pgBroken() override = default;
};

// ---- items ---------------------------------------------------------------------------------

// A line edit over a value of type T; the value is written when editing finishes.
template <class T> class tItem : public QLineEdit, public iPropertyEditorItem {
public:
    bool compareProperty(Kestrum* object, unsigned index) override { return targetsDiffer<T>(object, index); }
    void initValue() override {
        ++initValues;
        readLastTarget(value);
        if (getTargets() && !getTargets()->empty())
            lastRead = getTargets()->back();
    }
    void initWidget() override {
        connect(this, &QLineEdit::editingFinished, this, [this] { writeAll(parse(text())); });
    }
    void updateFromProperty() override {
        ++updates;
        setText(format(shownValue(value)));
    }
    // The one-value forms of the write protocol, public for the tests.
    void notifySingleChanged() { writeFirstForced(value); }
    void setAll(const T& v) { writeAll(v); }

    virtual QString format(const T& v) const = 0;
    virtual T parse(const QString& text) const = 0;

    T value{};
    int initValues = 0;
    int updates = 0;
    Kestrum* lastRead = nullptr;
};

class tDoubleItem : public tItem<double> {
    KESTRUM_DECLARE(tDoubleItem, iPropertyEditorItem, 1)

public:
    const char* getHandledType() const override { return "pgDouble"; }
    QString format(const double& v) const override { return QString::number(v); }
    double parse(const QString& text) const override { return text.toDouble(); }
};

// Asks for its own row under the label.
class tNoteItem : public tItem<std::string> {
    KESTRUM_DECLARE(tNoteItem, iPropertyEditorItem, 1)

public:
    tNoteItem() { setWidgetDirection(iVertical); }
    const char* getHandledType() const override { return "pgNote"; }
    QString format(const std::string& v) const override { return QString::fromStdString(v); }
    std::string parse(const QString& text) const override { return text.toStdString(); }
};

class tAnglesItem : public tItem<osg::Vec3f> {
    KESTRUM_DECLARE(tAnglesItem, iPropertyEditorItem, 1)

public:
    const char* getHandledType() const override { return "pgAngles"; }
    QString format(const osg::Vec3f& v) const override {
        return QString("%1 %2 %3").arg(v.x(), 0, 'f', 3).arg(v.y(), 0, 'f', 3).arg(v.z(), 0, 'f', 3);
    }
    osg::Vec3f parse(const QString& text) const override {
        const QStringList parts = text.split(' ', Qt::SkipEmptyParts);
        return osg::Vec3f(parts.value(0).toFloat(), parts.value(1).toFloat(), parts.value(2).toFloat());
    }
};

// ---- callbacks -------------------------------------------------------------------------------

// For pgGuarded: hides "load", disables "factor"; its post-initialise step counts its calls and
// looks a row up through the editor.
class tGuardCallBack : public iPropertyEditorCallBack {
    KESTRUM_DECLARE(tGuardCallBack, iPropertyEditorCallBack, 1)

public:
    unsigned int getState(const iClass*, const iProperty* property, const std::vector<Kestrum*>&) const override;
    void postInitialize(const iClass* cls) const override;

    static int postInitializeCalls;
    static QWidget* widthWidget;
    static std::string postInitializeClass;
};

// A callback without overrides: hides and disables nothing.
class tQuietCallBack : public iPropertyEditorCallBack {
    KESTRUM_DECLARE(tQuietCallBack, iPropertyEditorCallBack, 1)
};

// ---- fixture -------------------------------------------------------------------------------

class PropertyEditorTest : public LayerViewTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new object of the class in the walls layer, with the given values.
    pgWall* wall(double width, double height);
    pgAnchor* anchor(double width, double force);
    // Replaces the layer's selection, announced with one selection-changed notification.
    void select(std::initializer_list<osg::Node*> nodes);

    // The row of a property, found by its declaring class and name.
    iPropertyEditor::iPropertyGridItem* row(const std::string& key) const;
    iPropertyEditor::iPropertyCategory* category(const QString& name) const;
    // The texts of the row labels, in grid order.
    QStringList labels() const;
    QStringList goToEntries() const;
    // The grid position (row, column, row span, column span) of a widget.
    std::vector<int> position(QWidget* widget) const;
    // Deletes the row widgets that the grid scheduled for deletion.
    static void flushDeletes();
    QString statePath(const QString& name) const;

    QTemporaryDir home;
    QByteArray previousHome;
    iPropertyEditor* editor = nullptr;
};
