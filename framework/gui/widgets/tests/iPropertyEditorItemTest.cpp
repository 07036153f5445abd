// The item base: binding, the reaction to writes of its property, the write protocol (blocked,
// locked model, several targets, the force-set single write), unit conversion and type errors.

#include "framework/gui/widgets/tests/PropertyEditorTest.h"

#include "framework/scene/document/iNodeLayer.h"

#include <QTest>

#include <cmath>
#include <memory>

namespace {

// A layer whose lock the test sets.
class tLockableLayer : public iNodeLayer {
public:
    void setLocked(bool locked) { locked ? beginLock() : endLock(); }
};

// Logs what the property signals deliver. The strings keep order and property name together, so a
// test can compare a whole sequence such as "begin height", "end height". heightChanged keeps the
// object and ignores the number.
struct Recorder : iSlot {
    std::vector<std::string> signals;
    void begin(iProperty* p) { signals.push_back("begin " + p->getName()); }
    void end(iProperty* p) { signals.push_back("end " + p->getName()); }
    int heightChanges = 0;
    std::vector<Kestrum*> changed;
    void heightChanged(Kestrum* object, double) {
        ++heightChanges;
        changed.push_back(object);
    }
};

} // namespace

// Three walls with heights 1, 2 and 3 form the target list, and a bound item shows the last one,
// hence the "3" many tests start from. The layer serves as a view model whose lock can be
// switched, and the recorder hears the editor's begin and end signals.
class ItemProtocol : public PropertyEditorTest {
protected:
    void SetUp() override {
        PropertyEditorTest::SetUp();
        for (double h : {1.0, 2.0, 3.0})
            targets.push_back(wall(1, h));
        // The property belongs to the class, not to one wall, so a block, a force flag or a
        // connection left on it would affect every wall. Several tests check that nothing stays
        // behind.
        height = pgWall::staticClass()->getProperty("height");
        editor->signalBeginObjectsPropertyChanged.connect(&recorder, &Recorder::begin);
        editor->signalEndObjectsPropertyChanged.connect(&recorder, &Recorder::end);
        layer = new tLockableLayer;
    }
    void TearDown() override {
        // The item goes first, while the editor it was bound to still exists. Its destruction also
        // clears the property's user object.
        item.reset();
        PropertyEditorTest::TearDown();
    }

    // Binds a new item the way the grid does.
    tDoubleItem* bind(iPropertyEditor* withEditor, iBaseModel* model, const iProperty* property = nullptr) {
        // The assignment destroys the item of an earlier bind, so pointers returned before must
        // not be used after a new call.
        item = std::make_unique<tDoubleItem>();
        iPropertyEditorItem* base = item.get();
        // A blocked item writes nothing, so filling the field during the binding cannot reach the
        // targets.
        base->setBlocked(true);
        base->setPropertyEditor(withEditor);
        base->setViewModel(model);
        base->setProperty(property ? property : height, &targets);
        base->setBlocked(false);
        return item.get();
    }
    std::vector<double> heights() const {
        std::vector<double> out;
        for (Kestrum* t : targets)
            out.push_back(dynamic_cast<pgWall*>(t)->get_height());
        return out;
    }
    void typeAndReturn(QLineEdit* edit, const QString& text) {
        edit->show();
        edit->setFocus();
        // Selecting all makes the typed text replace the shown one. Otherwise "9" would be added
        // to the "3" already there.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    std::vector<Kestrum*> targets;
    iProperty* height = nullptr;
    Recorder recorder;
    osg::ref_ptr<tLockableLayer> layer;
    std::unique_ptr<tDoubleItem> item;
};

TEST_F(ItemProtocol, ANewItemIsEmptyAndTheBaseComparesNothingWithoutTargets) {
    std::unique_ptr<Kestrum> created(Kestrum::newClass("iPropertyEditorItem"));
    auto* base = dynamic_cast<iPropertyEditorItem*>(created.get());
    ASSERT_NE(base, nullptr);
    EXPECT_STREQ(base->getHandledType(), "iNullType");
    EXPECT_FALSE(base->getConflict());
    EXPECT_FALSE(base->getBlocked());
    EXPECT_EQ(base->getTargets(), nullptr);
    EXPECT_EQ(base->getPropertyEditor(), nullptr);
    EXPECT_EQ(base->getViewModel(), nullptr);
    EXPECT_EQ(base->getWidgetDirection(), iPropertyEditorItem::iHorizontal);
    EXPECT_FALSE(base->compareProperty(targets[0], 0));
    const std::vector<Kestrum*> none;
    base->setTargets(&none);
    // With no targets the index is not looked at: 5 gives false here, while an index past the end
    // of a filled list throws.
    EXPECT_FALSE(base->compareProperty(targets[0], 5));

    // Bound to an empty list, the item runs its steps and reads nothing.
    const std::vector<Kestrum*> empty;
    auto fresh = std::make_unique<tDoubleItem>();
    static_cast<iPropertyEditorItem*>(fresh.get())->setProperty(height, &empty);
    EXPECT_EQ(fresh->initValues, 1);
    EXPECT_EQ(fresh->updates, 1);
    EXPECT_EQ(fresh->lastRead, nullptr);
    EXPECT_EQ(fresh->text(), "0");
    // The bound item registers itself as the property's user object, and its destructor must take
    // that pointer away again.
    EXPECT_EQ(height->getUserObject(), static_cast<iPropertyEditorItem*>(fresh.get()));
    fresh.reset();
    EXPECT_EQ(height->getUserObject(), nullptr);

    // An index that names no target is an error.
    bind(nullptr, nullptr);
    // With three targets the valid indexes are 0 to 2. The result is true for a difference: target
    // 0 against target 2 compares 1 with 3, and target 0 against itself finds none.
    EXPECT_THROW(item->compareProperty(targets[0], 3), std::out_of_range);
    EXPECT_TRUE(item->compareProperty(targets[0], 2));
    EXPECT_FALSE(item->compareProperty(targets[0], 0));
}

TEST_F(ItemProtocol, TheWriteProtocolAsATable) {
    struct Case {
        const char* what;
        bool blocked;
        bool locked;
        std::vector<double> heights;
        QString shown;
        int reads; // initValue calls during the write
        std::vector<std::string> signals;
    };
    // A blocked item leaves the typed "9" standing and touches nothing. A locked model puts the
    // stored "3" back. A normal write sets all three walls within one begin and end pair and reads
    // the value back once.
    const Case cases[] = {
        {"blocked", true, false, {1, 2, 3}, "9", 0, {}},
        {"locked model", false, true, {1, 2, 3}, "3", 0, {}},
        {"three targets", false, false, {9, 9, 9}, "9", 1, {"begin height", "end height"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restores heights 1, 2, 3, since each case starts from a shown "3".
        for (std::size_t i = 0; i < targets.size(); ++i)
            dynamic_cast<pgWall*>(targets[i])->set_height(double(i + 1));
        recorder.signals.clear();
        tDoubleItem* it = bind(editor, layer.get());
        ASSERT_EQ(it->text(), "3");
        it->setBlocked(c.blocked);
        layer->setLocked(c.locked);
        // The counts are taken after the binding, which already reads and updates once.
        const int reads = it->initValues;
        const int updates = it->updates;
        typeAndReturn(it, "9");
        layer->setLocked(false);
        EXPECT_EQ(heights(), c.heights);
        EXPECT_EQ(it->text(), c.shown);
        EXPECT_EQ(it->initValues - reads, c.reads); // the item's own slot ran no time
        // Only the locked case refreshes the field from the property, which is what replaces the
        // typed text.
        EXPECT_EQ(it->updates - updates, c.locked ? 1 : 0);
        EXPECT_EQ(recorder.signals, c.signals);
        EXPECT_EQ(it->getBlocked(), c.blocked);
        if (c.reads) {
            // The read after a write takes the last target, the one whose value the row shows.
            EXPECT_EQ(it->lastRead, targets.back());
        }
        // The notification is blocked during the write to keep the item's own slot from running.
        // It must be released afterwards, or later writes of any wall's height would go unheard.
        EXPECT_FALSE(height->sigValueChanged.blocked());
    }
}

TEST_F(ItemProtocol, AWriteElsewhereReachesOnlyAnItemWithoutEditor) {
    pgWall* other = wall(1, 1);
    tDoubleItem* withEditor = bind(editor, walls);
    const int reads = withEditor->initValues;
    other->setPropertyValue<double>("height", 4);
    EXPECT_EQ(withEditor->initValues, reads);
    // A write to a target reaches no item of an editor that does not show it either.
    dynamic_cast<pgWall*>(targets[2])->setPropertyValue<double>("height", 8);
    EXPECT_EQ(withEditor->initValues, reads);
    EXPECT_EQ(withEditor->text(), "3");

    // Without an editor the item listens to the property directly. This call also destroys the
    // item behind withEditor.
    tDoubleItem* alone = bind(nullptr, walls);
    const int before = alone->initValues;
    const int updates = alone->updates;
    other->setPropertyValue<double>("height", 5);
    EXPECT_GT(alone->initValues, before);
    EXPECT_GT(alone->updates, updates);
    // The write of 5 went to a wall outside the targets. It triggers a refresh, but the field
    // still reads the last target, which holds 8.
    EXPECT_EQ(alone->text(), "8");
    EXPECT_FALSE(alone->getBlocked());
    alone->forceUpdateFromProperty();
    EXPECT_EQ(alone->text(), "8");
}

TEST_F(ItemProtocol, ASingleWriteForcesTheStoredValueIntoTheFirstTargetOnly) {
    for (Kestrum* t : targets) {
        // The height is set before the connection is made, so this preparation is not recorded.
        dynamic_cast<pgWall*>(t)->set_height(4);
        dynamic_cast<pgWall*>(t)->heightChanged.connect(&recorder, &Recorder::heightChanged);
    }
    tDoubleItem* it = bind(editor, layer.get());
    it->notifySingleChanged();
    EXPECT_EQ(recorder.changed, std::vector<Kestrum*>{targets[0]}); // stored although unchanged
    // The force flag sits on the shared property. Left set, it would force later writes made
    // elsewhere.
    EXPECT_FALSE(height->getForceSet());
    EXPECT_EQ(recorder.signals, (std::vector<std::string>{"begin height", "end height"}));

    struct Case {
        const char* what;
        bool conflict;
        bool blocked;
        bool locked;
        int updates;
    };
    // All three cases write nothing and send no signal. Only the locked model also refreshes the
    // field, hence its single update.
    const Case refused[] = {{"in conflict", true, false, false, 0},
                            {"blocked", false, true, false, 0},
                            {"locked model", false, false, true, 1}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        recorder.changed.clear();
        recorder.signals.clear();
        it->setConflict(c.conflict);
        it->setBlocked(c.blocked);
        layer->setLocked(c.locked);
        const int updates = it->updates;
        it->notifySingleChanged();
        layer->setLocked(false);
        EXPECT_TRUE(recorder.changed.empty());
        EXPECT_TRUE(recorder.signals.empty());
        EXPECT_EQ(it->updates - updates, c.updates);
        // One item serves all cases, so a conflict or block left on would refuse the next case for
        // the wrong reason.
        it->setConflict(false);
        it->setBlocked(false);
    }
}

TEST_F(ItemProtocol, AnglesAreShownInDegreesAndStoredInRadians) {
    pgAnchor* a = anchor(1, 1);
    // Half a turn is pi, so the field shows 90 for pi / 2 and 180 for pi.
    a->set_angles(osg::Vec3f(float(M_PI / 2), 0, float(M_PI)));
    const std::vector<Kestrum*> anchors{a};
    tAnglesItem angles;
    iPropertyEditorItem* base = &angles;
    base->setBlocked(true);
    base->setProperty(pgAnchor::staticClass()->getProperty("angles"), &anchors);
    base->setBlocked(false);
    EXPECT_EQ(angles.text(), "90.000 0.000 180.000");
    EXPECT_EQ(angles.value, a->get_angles()); // kept in the stored unit

    angles.show();
    angles.setFocus();
    angles.selectAll();
    QTest::keyClicks(&angles, "45 30 0");
    QTest::keyClick(&angles, Qt::Key_Return);
    // 45 degrees is pi / 4 and 30 degrees is pi / 6. The tolerance covers the float rounding,
    // while zero converts exactly.
    EXPECT_NEAR(a->get_angles().x(), M_PI / 4, 1e-6);
    EXPECT_NEAR(a->get_angles().y(), M_PI / 6, 1e-6);
    EXPECT_EQ(a->get_angles().z(), 0.0f);
    EXPECT_NEAR(angles.value.x(), M_PI / 4, 1e-6); // read back in the stored unit
    base->unbind();
}

TEST_F(ItemProtocol, ATypeErrorLeavesTheWriteWithItsEndSignalAndTheNotificationUnblocked) {
    osg::ref_ptr<pgBroken> broken = new pgBroken;
    const iProperty* bad = pgBroken::staticClass()->getProperty("bad");
    std::vector<Kestrum*> list{broken.get()};
    auto reading = std::make_unique<tDoubleItem>();
    // A try block instead of EXPECT_THROW, because the message is checked too: it must be the
    // property's name.
    try {
        static_cast<iPropertyEditorItem*>(reading.get())->setProperty(bad, &list);
        ADD_FAILURE() << "no TypeMismatchError";
    } catch (const TypeMismatchError& error) {
        EXPECT_STREQ(error.what(), "bad");
    }
    reading->unbind();

    // Bound while there is nothing to read, then written.
    std::vector<Kestrum*> later;
    tDoubleItem* it = nullptr;
    item = std::make_unique<tDoubleItem>();
    it = item.get();
    iPropertyEditorItem* base = it;
    base->setPropertyEditor(editor);
    // The list is empty, so the binding reads nothing and cannot throw yet. The item keeps the
    // list's address, so the object added next becomes its target.
    base->setProperty(bad, &later);
    later.push_back(broken.get());
    EXPECT_THROW(it->setAll(2.0), TypeMismatchError);
    // The end signal must follow even when the write throws, so that listeners who saw the begin
    // can close it.
    EXPECT_EQ(recorder.signals, (std::vector<std::string>{"begin bad", "end bad"}));
    EXPECT_FALSE(const_cast<iProperty*>(bad)->sigValueChanged.blocked());
    EXPECT_EQ(broken->get_bad(), 0);
}

TEST_F(ItemProtocol, DisconnectingAllLeavesEveryRowOfTheProperty) {
    pgWall* a = wall(1, 2);
    pgWall* b = wall(1, 5);
    editor->setViewModel(walls);
    select({a, b});
    iPropertyEditor::iPropertyGridItem* heightRow = row("pgWall::height");
    // The heights 2 and 5 differ, which puts the row in conflict.
    ASSERT_TRUE(heightRow->item->getConflict());
    heightRow->item->disconnectAll();
    EXPECT_EQ(height->sigObjectChanged.connection_count(), 0u);
    // The row no longer hears the write: its conflict mark stays.
    a->setPropertyValue<double>("height", 5);
    EXPECT_TRUE(heightRow->item->getConflict());
    // Other properties' rows still do.
    iPropertyEditor::iPropertyGridItem* widthRow = row("pgBase::width");
    // The mark is set by hand. The width write makes this row compare its targets again, and it
    // clears the mark.
    widthRow->item->setConflict(true);
    a->setPropertyValue<double>("width", 1);
    EXPECT_FALSE(widthRow->item->getConflict());
}
