// The layer filter drop-down list as a real combo box over the criteria layer, driven by the
// keyboard for the user's picks.

#include "product/model/tests/BrenmoTestSupport.h"

#include "framework/scene/document/iClassIcons.h"
#include "product/model/pAnchorCriterionGroup.h"
#include "product/ui/pLayFilterComboBoxWidget.h"
#include "product/model/pVeskCriterionClsCircularGroup.h"
#include "product/model/pVeskCriterionClsRectangularGroup.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

using namespace brenmo_test;

namespace {

// Drives the layer filter combo box over a criteria layer of four objects and records what it
// announces. Tests build the box through make, which logs valueChanged in changed and activated in
// picked; comparing the two logs separates changes made by code from picks made by the user. The
// logs run on through a whole test unless cleared, so the expected lists give the full sequence of
// events. Entry 0 is the blank one, and objects follow from index 1 in the order they were added.
class LayFilterCombo : public Document {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        // One flat colour at the size later asked of the icon, so that no scaling blurs the pixel
        // comparison.
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::darkCyan);
        iconPath = temp.filePath("circular.png");
        ASSERT_TRUE(image.save(iconPath));
        // The override is not tied to the fixture and names a file in the temporary folder, so
        // TearDown has to replace it before that folder goes.
        iOverrideClassIcon("pVeskCriterionClsCircularGroup", iconPath);
        circular = add<pVeskCriterionClsCircularGroup>(criteria, "Pali");
        rectangular = add<pVeskCriterionClsRectangularGroup>(criteria, "Paratia");
        // Shares its name with the first object, so a lookup by name could not tell the two
        // entries apart.
        twin = add<pVeskCriterionClsRectangularGroup>(criteria, "Pali");
        // Not a mCriterionGroup, which makes it the object that lists of that class must leave
        // out.
        anchor = add<pAnchorCriterionGroup>(criteria, "Tiranti");
    }
    void TearDown() override {
        combo.reset();
        iOverrideClassIcon("pVeskCriterionClsCircularGroup", QString());
    }

    pLayFilterComboBoxWidget& make(const std::vector<std::string>& classes, bool subclasses,
                                   const char* layer = "mCriterionsLayer") {
        // Replaces and destroys the previous box, so a reference from an earlier call is no longer
        // valid.
        combo = std::make_unique<pLayFilterComboBoxWidget>(classes, subclasses, layer);
        // qOverload selects the signal that carries the object; QComboBox itself has an activated
        // signal with an index.
        combo->connect(combo.get(), qOverload<iNodeGroup*>(&pLayFilterComboBoxWidget::valueChanged), combo.get(),
                       [this](iNodeGroup* value) { changed.push_back(value); });
        combo->connect(combo.get(), qOverload<iNodeGroup*>(&pLayFilterComboBoxWidget::activated), combo.get(),
                       [this](iNodeGroup* value) { picked.push_back(value); });
        return *combo;
    }
    std::vector<iNodeGroup*> listed() const {
        std::vector<iNodeGroup*> objects;
        for (int i = 1; i < combo->count(); ++i)
            objects.push_back(combo->getValue(i));
        return objects;
    }
    // The user moves the current entry with the keyboard, as on an open list.
    void userStep(Qt::Key key) {
        combo->show();
        combo->setFocus();
        QApplication::setActiveWindow(combo.get());
        // On a closed combo box, Up and Down move the current entry by one and emit activated,
        // which a change of index from code does not.
        QTest::keyClick(combo.get(), key);
    }

    // Plain pointers that keep nothing alive: the layer owns the objects, and removing one there
    // leaves its pointer here dangling.
    iNodeGroup* circular = nullptr;
    iNodeGroup* rectangular = nullptr;
    iNodeGroup* twin = nullptr;
    iNodeGroup* anchor = nullptr;
    QTemporaryDir temp;
    QString iconPath;
    std::unique_ptr<pLayFilterComboBoxWidget> combo;
    std::vector<iNodeGroup*> changed;
    std::vector<iNodeGroup*> picked;
};

TEST_F(LayFilterCombo, ListsTheObjectsOfTheClassesInTheLayerAfterABlankEntry) {
    struct Case {
        std::vector<std::string> classes;
        bool subclasses;
        const char* layer;
        std::vector<iNodeGroup*> expected;
    };
    // Without subclasses only the exact class counts, so a base class name alone lists nothing. An
    // unknown layer or class gives just the blank entry.
    const std::vector<Case> cases{
        {{"mCriterionGroup"}, true, "mCriterionsLayer", {circular, rectangular, twin}},
        {{"mCriterionGroup"}, false, "mCriterionsLayer", {}},
        {{"pVeskCriterionClsCircularGroup", "pAnchorCriterionGroup"}, false, "mCriterionsLayer", {circular, anchor}},
        {{"pVeskCriterionClsBaseGroup"}, false, "mCriterionsLayer", {}},
        {{"mCriterionGroup"}, true, "mNoSuchLayer", {}},
        {{"mNoSuchClass"}, true, "mCriterionsLayer", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classes.front() + (c.subclasses ? " and subclasses in " : " in ") + c.layer);
        pLayFilterComboBoxWidget& box = make(c.classes, c.subclasses, c.layer);
        ASSERT_GE(box.count(), 1);
        EXPECT_EQ(box.itemText(0), QString(21, ' '));
        EXPECT_EQ(box.itemData(0, Qt::UserRole), QVariant(0));
        EXPECT_TRUE(box.itemIcon(0).isNull());
        EXPECT_EQ(box.currentIndex(), 0);
        EXPECT_EQ(listed(), c.expected);
        for (int i = 1; i < box.count(); ++i) {
            EXPECT_EQ(box.itemText(i), QString::fromStdString(c.expected[i - 1]->get_name()));
            // The object's address is stored as an integer. getValue must not simply cast it back,
            // since an entry can outlive its object.
            EXPECT_EQ(box.itemData(i, Qt::UserRole).toLongLong(),
                      qlonglong(reinterpret_cast<quintptr>(c.expected[i - 1])));
        }
        // The blank entry and the indexes just outside both ends all mean no object.
        EXPECT_EQ(box.getValue(0), nullptr);
        EXPECT_EQ(box.getValue(box.count()), nullptr);
        EXPECT_EQ(box.getValue(-1), nullptr);
        EXPECT_TRUE(changed.empty()) << "nothing is announced while the list is filled";
    }
    // Two objects of one name are two entries; each shows its class icon.
    make({"mCriterionGroup"}, true);
    // Both images are brought to one pixel format, because QImage also compares the format.
    const QImage shown = combo->itemIcon(1).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shown, QImage(iconPath).convertToFormat(QImage::Format_ARGB32));
    EXPECT_TRUE(combo->itemIcon(2).isNull()) << "a class without icon";
    EXPECT_EQ(combo->itemText(1), "Pali");
    EXPECT_EQ(combo->itemText(3), "Pali");
}

TEST_F(LayFilterCombo, SetValueMakesTheObjectsEntryCurrentAndAnnouncesTheChange) {
    pLayFilterComboBoxWidget& box = make({"mCriterionGroup"}, true);
    box.setValue(rectangular);
    EXPECT_EQ(box.currentIndex(), 2);
    // The cast selects the overload that takes a unique id instead of a pointer.
    box.setValue(static_cast<long>(twin->getUniqueId()));
    EXPECT_EQ(box.currentIndex(), 3);
    box.setValue(nullptr);
    EXPECT_EQ(box.currentIndex(), 0);
    box.setValue(nullptr);
    box.setValue(anchor); // not listed
    EXPECT_EQ(box.currentIndex(), -1);
    box.setValue(nullptr);
    box.setValue(-1L);
    EXPECT_EQ(box.currentIndex(), -1);
    // Six announcements from eight calls: the second null in a row changes nothing, and neither
    // would -1 without the null before it, which moves the index from -1 back to 0. Blank,
    // unlisted and unknown are all announced as null.
    EXPECT_EQ(changed, (std::vector<iNodeGroup*>{rectangular, twin, nullptr, nullptr, nullptr, nullptr}));
    EXPECT_TRUE(picked.empty()) << "code does not pick";
}

TEST_F(LayFilterCombo, AUserPickAnnouncesTheObjectOnce) {
    pLayFilterComboBoxWidget& box = make({"mCriterionGroup"}, true);
    userStep(Qt::Key_Down);
    EXPECT_EQ(box.currentIndex(), 1);
    EXPECT_EQ(picked, std::vector<iNodeGroup*>{circular});
    EXPECT_EQ(changed, std::vector<iNodeGroup*>{circular});
    userStep(Qt::Key_Up);
    EXPECT_EQ(picked, (std::vector<iNodeGroup*>{circular, nullptr}));

    box.setValue(rectangular);
    box.resize(220, box.sizeHint().height());
    box.showPopup();
    QCoreApplication::processEvents();
    const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(folder);
    box.grab().save(folder + "/layer-filter-combo.png");
    // The open list is a window of its own and does not appear in a picture of the box.
    box.view()->window()->grab().save(folder + "/layer-filter-combo-list.png");
    box.hidePopup();
    EXPECT_EQ(picked.size(), 2u) << "showing the list picks nothing";
}

TEST_F(LayFilterCombo, ADeletedObjectsEntryStandsForNoObject) {
    pLayFilterComboBoxWidget& box = make({"mCriterionGroup"}, true);
    // Taken before the removal, while the object still exists, to look up a dead id later.
    const long id = rectangular->getUniqueId();
    // Watches without owning, so it can prove that the removal really destroyed the object.
    osg::observer_ptr<iNodeGroup> watch(rectangular);
    criteria->removeObject(rectangular, true);
    ASSERT_FALSE(watch.valid()) << "the layer held the only reference";
    rectangular = nullptr;

    // The entry stays at index 2, so the entries after it do not shift, but it no longer yields an
    // object.
    EXPECT_EQ(box.getValue(2), nullptr);
    box.setValue(circular);
    box.setValue(id);
    EXPECT_EQ(box.currentIndex(), -1);
    // Puts the current entry just above the dead one, so that one Down key lands on it.
    box.setValue(circular);
    userStep(Qt::Key_Down); // onto the entry of the deleted object
    EXPECT_EQ(box.currentIndex(), 2);
    EXPECT_EQ(picked, std::vector<iNodeGroup*>{nullptr});
    // In order: circular, null for the dead id, circular again, and null for the key step onto the
    // dead entry.
    EXPECT_EQ(changed, (std::vector<iNodeGroup*>{circular, nullptr, circular, nullptr}));
    EXPECT_EQ(box.getValue(3), twin) << "the other entries keep their objects";
}

// An object made while the list exists (a criterion created while the anchor tool runs) is listed
// when the user opens the list with the mouse; the current object stays current and the refill
// announces nothing.
TEST_F(LayFilterCombo, AnObjectMadeAfterTheListWasFilledIsListedWhenTheListOpens) {
    pLayFilterComboBoxWidget& box = make({"mCriterionGroup"}, true);
    box.setValue(rectangular);
    // Drops the announcement made by setValue, so that what remains could only come from the
    // refill.
    changed.clear();
    iNodeGroup* later = add<pVeskCriterionClsCircularGroup>(criteria, "Nuovo criterio");
    box.resize(220, box.sizeHint().height());
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // Opens the list as a user does, since the opening is what triggers the refill.
    QTest::mouseClick(&box, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.view()->isVisible(); }));
    const std::vector<iNodeGroup*> expected = {circular, rectangular, twin, later};
    EXPECT_EQ(listed(), expected);
    // Checked through the object and not the index, as a refill rebuilds the entries and must find
    // the current object again.
    EXPECT_EQ(box.getValue(box.currentIndex()), rectangular);
    EXPECT_TRUE(changed.empty());
    EXPECT_TRUE(picked.empty());
    box.hidePopup();
}

} // namespace
