// The class tree filter over the classes of a base B, its subclass S and its grandchild G,
// driven by real clicks on the tree and on its buttons.

#include "framework/gui/widgets/iTreeClassFilterWidget.h"
#include "framework/gui/widgets/tests/SelectionTest.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include <memory>

namespace {

// Creates the filter by its registered name, gives it a list of classes and clicks on the tree and
// the buttons. fill() hands over the classes in a chosen order, which decides how they nest, and
// shape() turns the resulting tree into text. Clicks are aimed from the geometry of the tree, so
// an item must be visible to be hit. The filtersActive signal is recorded in reports, one string
// per emission. SetUp may run again within a test, which replaces the widget and its connection
// but keeps the reports.
class TreeClassFilter : public testing::Test {
protected:
    void SetUp() override {
        // The alias is the label an item shows, while classname() still gives the class name that
        // the tests search by.
        Kestrum::setClassAlias("sbB", "Base");
        Kestrum::setClassAlias("sbS1", "Derivata");
        Kestrum::setClassAlias("sbG", "Nipote");
        // reset() also destroys the widget of an earlier SetUp, and its connection ends with it.
        made.reset(dynamic_cast<iTreeClassFilterWidget*>(Kestrum::newClass("iTreeClassFilterWidget")));
        ASSERT_NE(made, nullptr) << "created by its registered name";
        filter = made.get();
        QObject::connect(filter, &iTreeClassFilterWidget::filtersActive, filter,
                         [this](const QList<iTreeClassWidgetItem*>& items) {
                             QStringList names;
                             for (iTreeClassWidgetItem* item : items)
                                 names << QString::fromStdString(item->classname());
                             // One string per signal: the size of reports counts the emissions,
                             // and an empty selection still adds an empty string.
                             reports << names.join(' ');
                         });
        filter->resize(260, 300);
        filter->show();
        QApplication::setActiveWindow(filter);
    }

    void fill(const std::vector<std::string>& classes) {
        QList<iTreeClassWidgetItem*> items;
        QIcon none;
        for (const std::string& name : classes)
            items << new iTreeClassWidgetItem(name, none);
        filter->setFilterList(items);
    }
    // The tree as text: each item's class, its children in brackets.
    static QString shape(QTreeWidgetItem* parent) {
        // Recursive: a chain of three classes reads "sbB(sbS1(sbG))", and siblings are parted by a
        // space.
        QStringList parts;
        for (int i = 0; i < parent->childCount(); ++i) {
            auto* item = dynamic_cast<iTreeClassWidgetItem*>(parent->child(i));
            QString text = item ? QString::fromStdString(item->classname()) : "?";
            if (parent->child(i)->childCount())
                text += "(" + shape(parent->child(i)) + ")";
            parts << text;
        }
        return parts.join(' ');
    }
    // Asks the top-level items in turn; findItem also looks below the item, so a nested class is
    // found too. Null if the tree lacks the class.
    iTreeClassWidgetItem* find(const char* className) const {
        std::string name = className;
        for (int i = 0; i < filter->getTree()->topLevelItemCount(); ++i)
            if (auto* top = dynamic_cast<iTreeClassWidgetItem*>(filter->getTree()->topLevelItem(i)))
                if (iTreeClassWidgetItem* hit = top->findItem(name))
                    return hit;
        return nullptr;
    }
    // A click on the item's label (its check box stays as it is).
    void clickLabel(QTreeWidgetItem* item) {
        QTreeWidget* tree = filter->getTree();
        const QRect rect = tree->visualItemRect(item);
        // Ten pixels from the right edge, away from the check box and the expand arrow at the
        // left.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(rect.right() - 10, rect.center().y()));
    }
    // A click on the item's check box.
    void clickCheck(QTreeWidgetItem* item) {
        QTreeWidget* tree = filter->getTree();
        QStyleOptionViewItem option;
        option.initFrom(tree->viewport());
        option.rect = tree->visualItemRect(item);
        // The style places a check box only for an option that says it has one, so the option is
        // filled in by hand with the features, text and rectangle of the item.
        option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = item->text(0);
        const QRect check = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, check.center());
    }

    void saveScreenshot() {
        const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
        QDir().mkpath(folder);
        filter->grab().save(folder + "/tree-class-filter.png");
    }

    std::unique_ptr<iTreeClassFilterWidget> made;
    iTreeClassFilterWidget* filter = nullptr;
    QStringList reports;
};

TEST_F(TreeClassFilter, NestsTheGivenClassesUnderTheFirstByInheritance) {
    struct Case {
        std::vector<std::string> classes;
        const char* shape;
    };
    // The order decides. With sbS1 first, its base sbB comes later and stands beside it, not
    // above. With sbB first, sbG ends up under sbS1 although it is listed before it. sbX is
    // unrelated and stays at the top level.
    const Case cases[] = {
        {{"sbS1", "sbG", "sbB"}, "sbS1(sbG) sbB"},
        {{"sbB", "sbG", "sbS1"}, "sbB(sbS1(sbG))"},
        {{"sbB", "sbX", "sbS1"}, "sbB(sbS1) sbX"},
    };
    for (const Case& c : cases) {
        // A new widget per case, so no case starts with the tree of the one before.
        SetUp();
        fill(c.classes);
        EXPECT_EQ(shape(filter->getRoot()), c.shape);
    }
    // These checks see the tree of the last case, where sbS1 lies under sbB.
    EXPECT_EQ(find("sbB")->text(0), "Base");
    EXPECT_EQ(find("sbB")->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(find("sbS1")->isExpanded());
}

TEST_F(TreeClassFilter, AClickReportsTheFullyTickedItems) {
    fill({"sbB", "sbG", "sbS1"});
    // An item under a collapsed parent has no visible rectangle, so a click could not reach sbG.
    filter->getTree()->expandAll();
    clickCheck(find("sbG"));
    ASSERT_EQ(find("sbG")->checkState(0), Qt::Checked);
    EXPECT_EQ(reports, QStringList{"sbG"});

    // "Tutti" ticks everything and tells nobody; the next click reports every item.
    QTest::mouseClick(filter->getAllButton(), Qt::LeftButton);
    EXPECT_EQ(reports.size(), 1);
    clickLabel(find("sbB"));
    // Reported in tree order, parent before child, not in the order given to fill().
    EXPECT_EQ(reports.back(), "sbB sbS1 sbG");
    saveScreenshot();

    // A partly ticked item is not reported.
    find("sbS1")->setCheckState(0, Qt::PartiallyChecked);
    clickLabel(find("sbS1"));
    // sbS1 drops out while its child sbG stays: an item is judged by its own state, not by its
    // parent's.
    EXPECT_EQ(reports.back(), "sbB sbG");

    QTest::mouseClick(filter->getNoneButton(), Qt::LeftButton);
    // Three clicks on the tree made three reports; neither the two buttons nor the state set from
    // code added one.
    EXPECT_EQ(reports.size(), 3);
    clickLabel(find("sbG"));
    // A click with nothing ticked still reports, with an empty list.
    EXPECT_EQ(reports.back(), "");
}

TEST_F(TreeClassFilter, WithoutAListTheButtonsDoNothing) {
    for (const char* name : {"iTreeClassFilterWidget", "iSelectByPropertyWidget"}) {
        const iClass* record = iClass::findClass(name);
        ASSERT_NE(record, nullptr) << name;
        EXPECT_TRUE(record->isRegistered()) << name;
        EXPECT_EQ(record->getParentName(), "Kestrum") << name;
        EXPECT_EQ(record->getVersion(), 1) << name;
    }
    EXPECT_EQ(filter->getGroupBox()->title(), "Filtro");
    EXPECT_EQ(filter->getAllButton()->text(), "Tutti");
    EXPECT_EQ(filter->getNoneButton()->text(), "Nessuno");
    // There is no root before a list is given, so both buttons must cope with a null one.
    EXPECT_EQ(filter->getRoot(), nullptr);
    QTest::mouseClick(filter->getAllButton(), Qt::LeftButton);
    QTest::mouseClick(filter->getNoneButton(), Qt::LeftButton);
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(filter->getTree()->topLevelItemCount(), 0);
    // "Tutti" must not have ticked the hidden root item that the tree widget itself keeps.
    EXPECT_EQ(filter->getTree()->invisibleRootItem()->checkState(0), Qt::Unchecked);
}

} // namespace
