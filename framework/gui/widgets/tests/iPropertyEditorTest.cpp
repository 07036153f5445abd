// The property grid over the selection of one layer: header, conflicts, the common class and
// its filter menu, kept rows, registries and callbacks, layout, the go-to menu and state files.

#include "framework/gui/widgets/tests/PropertyEditorTest.h"

#include "framework/gui/shell/iScrollWidget.h"
#include "framework/gui/shell/iSettings.h"
#include "framework/gui/widgets/iExtendedToolTip.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// QString::arg fills the lowest marker left, so chained calls must pass the count, the noun and
// the class title in that order.
const char* const Header = "Proprieta' di <b><font color=#F49C1C>%1</font></b> %2 di tipo:<br><b><font "
                           "color=#F49C1C>%3</font></b>";

// QIcon has no equality operator, so icons are compared by the pixels they render at one fixed
// size.
QImage iconImage(const QIcon& icon) {
    return icon.pixmap(32, 32).toImage();
}

} // namespace

TEST_F(PropertyEditorTest, AnEmptySelectionShowsNoRowsAndOneObjectNamesItsClass) {
    // The map is keyed by class name and handed over by address. Its icon is made at 32x32, the
    // size iconImage renders, and in a colour of its own so that it cannot be mistaken for the
    // info icon.
    const QMap<QString, QString> icons{{"pgWall", icon("wallicon", QSize(32, 32), Qt::darkMagenta)}};
    iPropertyEditor::setClassIconsMap(&icons);

    EXPECT_EQ(editor->getHeaderLabel()->text(), "Nessun oggetto selezionato");
    editor->setViewModel(nullptr);
    EXPECT_EQ(editor->getViewModel(), nullptr);
    EXPECT_EQ(editor->getHeaderLabel()->text(), "Nessun oggetto selezionato");

    // The wall is in the layer but not selected. Binding the layer must leave the grid empty,
    // because rows come from the selection and not from what the layer holds.
    pgWall* a = wall(1, 2);
    editor->setViewModel(walls);
    EXPECT_EQ(editor->getViewModel(), walls);
    EXPECT_TRUE(editor->getCategories().empty());
    EXPECT_EQ(editor->getGridLayout()->count(), 0);
    EXPECT_EQ(editor->getCommonClass(), nullptr);
    EXPECT_EQ(editor->getClassFilterButton()->menu(), nullptr);
    EXPECT_EQ(iconImage(editor->getClassFilterButton()->icon()), iconImage(QIcon(":/images/info.png")));
    EXPECT_EQ(editor->getHeaderLabel()->text(), "Nessun oggetto selezionato");
    EXPECT_EQ(editor->getHeaderLabel()->textFormat(), Qt::RichText);

    // A null model leaves the editor bound.
    editor->setViewModel(nullptr);
    EXPECT_EQ(editor->getViewModel(), walls);

    select({a});
    EXPECT_EQ(editor->getHeaderLabel()->text(),
              "Proprieta' di <b><font color=#F49C1C>1</font></b> oggetto di tipo:<br><b><font "
              "color=#F49C1C>Paratia</font></b>");
    EXPECT_EQ(iconImage(editor->getClassFilterButton()->icon()), iconImage(QIcon(icons["pgWall"])));
    // A filter menu is offered only when the selection mixes classes; with a single class there is
    // nothing to choose between.
    EXPECT_EQ(editor->getClassFilterButton()->menu(), nullptr);
    EXPECT_EQ(editor->getCommonClass(), pgWall::staticClass());
    ASSERT_EQ(editor->getTargets().size(), 1u);
    EXPECT_EQ(editor->getTargets()[0], a);

    // Clearing the selection empties the grid again.
    walls->clearObjectSelection();
    // Nothing is called on the editor after the clear: it follows the layer's selection by itself.
    EXPECT_TRUE(editor->getCategories().empty());
    EXPECT_TRUE(editor->getTargets().empty());
    EXPECT_EQ(editor->getHeaderLabel()->text(), "Nessun oggetto selezionato");
}

TEST_F(PropertyEditorTest, RowsFollowTheClassChainInCategoriesWithTheirToolTips) {
    pgWall* a = wall(1, 2);
    editor->setViewModel(walls);
    select({a});
    ASSERT_EQ(editor->getCategories().size(), 2u);
    EXPECT_EQ(editor->getCategories()[0]->name, "Geometria");
    EXPECT_EQ(editor->getCategories()[1]->name, "Stato limite");
    // The rows of the base class come first (width and depth), then those pgWall adds (height and
    // note). A label without conflict is its title behind four spaces.
    EXPECT_EQ(labels(), QStringList({"    Larghezza", "    Profondita'", "    Altezza", "    Nota"}));
    // The key names the class that declares the property.
    QWidget* width = editor->findWidgetByProperty("pgBase::width");
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(editor->findWidgetByProperty("pgWall::width"), nullptr);
    EXPECT_EQ(editor->findWidgetByProperty("pgWall::height"), row("pgWall::height")->widget);
    EXPECT_EQ(width->toolTip(), makeExtendedToolTip("Larghezza", "Larghezza della sezione"));
    EXPECT_EQ(row("pgBase::width")->label->toolTip(), width->toolTip());
    EXPECT_EQ(static_cast<QLineEdit*>(width)->text(), "1");
    // The row's widget is also its property item, so a cast from the widget gives access to the
    // item's side: editor, layer, targets and blocked state.
    auto* item = dynamic_cast<tDoubleItem*>(width);
    EXPECT_EQ(item->getPropertyEditor(), editor);
    EXPECT_EQ(item->getViewModel(), walls);
    // The item holds the address of the editor's own target list, not a copy, so it sees each
    // change of targets without being told the new list.
    EXPECT_EQ(item->getTargets(), &editor->getTargets());
    EXPECT_FALSE(item->getBlocked());
    // The property points back to the item through its user object. The cast selects the item base
    // of the object, since a pointer to another base of it could hold a different address.
    EXPECT_EQ(row("pgBase::width")->property->getUserObject(), static_cast<iPropertyEditorItem*>(item));
}

TEST_F(PropertyEditorTest, AConflictIsMarkedUntilAWriteThroughTheItemReachesEveryTarget) {
    // The first argument is the width and the second the height, so these two walls agree on
    // everything shown except height, 2 against 5.
    pgWall* a = wall(1, 2);
    pgWall* b = wall(1, 5);
    editor->setViewModel(walls);
    select({a, b});
    EXPECT_EQ(editor->getHeaderLabel()->text(), QString(Header).arg(2).arg("oggetti").arg("Paratia"));
    EXPECT_EQ(labels(), QStringList({"    Larghezza", "    Profondita'", "<b><font color = #FF0000>    Altezza</font></b>",
                                     "    Nota"}));
    // The count is of targets whose value differs from that of the first target, so two walls with
    // heights 2 and 5 give 1, not 2.
    EXPECT_EQ(row("pgWall::height")->conflictCount, 1);
    EXPECT_TRUE(row("pgWall::height")->item->getConflict());
    EXPECT_EQ(row("pgBase::width")->conflictCount, 0);

    std::vector<std::string> signals;
    // The listener writes into a vector declared before it, which therefore outlives it. Begin and
    // end go to the same list so that their order can be checked too.
    struct Listener : iSlot {
        std::vector<std::string>* out;
        void begin(iProperty* p) { out->push_back("begin " + p->getName()); }
        void end(iProperty* p) { out->push_back("end " + p->getName()); }
    } listener;
    listener.out = &signals;
    editor->signalBeginObjectsPropertyChanged.connect(&listener, &Listener::begin);
    editor->signalEndObjectsPropertyChanged.connect(&listener, &Listener::end);

    // A hidden widget cannot hold the keyboard focus, so the editor is shown before the field is
    // given it.
    editor->show();
    auto* height = static_cast<QLineEdit*>(row("pgWall::height")->widget);
    height->setFocus();
    // Selecting the old text makes the typed digits replace it; otherwise they would be added to
    // the number already in the field.
    height->selectAll();
    QTest::keyClicks(height, "7.5");
    QTest::keyClick(height, Qt::Key_Return);
    EXPECT_EQ(a->get_height(), 7.5);
    EXPECT_EQ(b->get_height(), 7.5);
    // One pair of signals encloses the whole write, although two walls were changed. A listener
    // must not expect a pair for each target.
    EXPECT_EQ(signals, (std::vector<std::string>{"begin height", "end height"}));
    // Right after the write the item drops the conflict mark and leaves the bare title. The
    // four-space indent and the new conflict count are checked only after the layer's loop has
    // run.
    EXPECT_EQ(row("pgWall::height")->label->text(), "Altezza");
    EXPECT_FALSE(row("pgWall::height")->item->getConflict());

    walls->loop();
    EXPECT_EQ(row("pgWall::height")->conflictCount, 0);
    EXPECT_EQ(row("pgWall::height")->label->text(), "    Altezza");
    EXPECT_EQ(height->text(), "7.5");
}

TEST_F(PropertyEditorTest, TwoClassesShowTheirCommonBaseAndTheClassMenuFiltersOneOfThem) {
    pgWall* w = wall(1, 2);
    pgAnchor* t = anchor(3, 4);
    pgAnchor* another = anchor(3, 4);
    pgWall* third = wall(1, 1);
    editor->setViewModel(walls);
    select({w, t});
    EXPECT_EQ(editor->getCommonClass(), pgBase::staticClass());
    // Only properties of the common base are shown, so the wall's height and note are gone. Width
    // is 1 on the wall and 3 on the anchor, hence the red mark; depth is equal on both.
    EXPECT_EQ(labels(), QStringList({"<b><font color = #FF0000>    Larghezza</font></b>", "    Profondita'"}));
    EXPECT_EQ(editor->getHeaderLabel()->text(), QString(Header).arg(2).arg("oggetti").arg("(Multipli)"));
    EXPECT_EQ(iconImage(editor->getClassFilterButton()->icon()), iconImage(QIcon(":/images/info.png")));

    QMenu* menu = editor->getClassFilterButton()->menu();
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    // The four entries are the one for all classes, a separator and one for each class in the
    // selection. Classes are ordered by class name: by title, "Paratia" would come before
    // "Tirante".
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->text(), "Tutti");
    EXPECT_EQ(actions[0]->property("_singleclassfilter").toString(), "");
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->text(), "Tirante"); // pgAnchor before pgWall
    // The action shows the class title but carries the class name in a dynamic property, and that
    // name is what becomes the filter.
    EXPECT_EQ(actions[2]->property("_singleclassfilter").toString(), "pgAnchor");
    EXPECT_EQ(actions[3]->text(), "Paratia");

    actions[3]->trigger();
    EXPECT_EQ(editor->getSingleClassFilter(), "pgWall");
    EXPECT_EQ(editor->getCommonClass(), pgWall::staticClass());
    // The filter narrows the targets, not the selection: the anchor is still selected in the layer
    // but is no longer edited.
    ASSERT_EQ(editor->getTargets().size(), 1u);
    EXPECT_EQ(editor->getTargets()[0], w);
    EXPECT_EQ(labels(), QStringList({"    Larghezza", "    Profondita'", "    Altezza", "    Nota"}));
    EXPECT_EQ(editor->getHeaderLabel()->text(), QString(Header).arg(1).arg("oggetto").arg("Paratia"));
    // The pointer is compared, so the menu must be the same object. Replacing it here would delete
    // the action whose trigger is still being handled.
    EXPECT_EQ(editor->getClassFilterButton()->menu(), menu); // the menu stays

    // The next selection change still builds with the filter, then empties it.
    walls->addObjectSelection(another);
    EXPECT_EQ(editor->getSingleClassFilter(), "");
    // Three objects of two classes are now selected, yet the common class is still pgWall, because
    // the filter was emptied only after it had been used for this build.
    EXPECT_EQ(editor->getCommonClass(), pgWall::staticClass());
    walls->addObjectSelection(third);
    // This is the first build without the filter, so all four selected objects are targets and the
    // common class falls back to the base.
    EXPECT_EQ(editor->getCommonClass(), pgBase::staticClass());
    EXPECT_EQ(editor->getTargets().size(), 4u);
}

TEST_F(PropertyEditorTest, TheSameClassKeepsEveryRowWidgetAndAnotherOrderChangesNothing) {
    pgWall* a = wall(1, 2);
    pgWall* b = wall(1, 2);
    pgWall* c = wall(1, 9);
    editor->setViewModel(walls);
    select({a, b});
    // Raw widget pointers are kept to compare identity: equal text in newly made widgets would not
    // be enough.
    std::vector<QWidget*> before;
    for (const auto& record : editor->getCategories())
        for (const auto& item : record->items)
            before.push_back(item->widget);
    auto* height = dynamic_cast<tDoubleItem*>(row("pgWall::height")->widget);
    // The item counts how often it reads its values, which tells a refresh of a kept widget from
    // no work at all.
    const int reads = height->initValues;

    walls->addObjectSelection(c);
    std::vector<QWidget*> after;
    for (const auto& record : editor->getCategories())
        for (const auto& item : record->items)
            after.push_back(item->widget);
    EXPECT_EQ(after, before);
    EXPECT_EQ(height->initValues, reads + 1); // refreshed: the number of targets changed
    // The targets are read in list order and the last one read stays in the field, so with a
    // conflict the text shown is the last target's value.
    EXPECT_EQ(height->lastRead, editor->getTargets().back());
    EXPECT_EQ(height->text(), QString::number(dynamic_cast<pgWall*>(height->lastRead)->get_height()));
    // Targets are sorted by address, so allocation decides which wall comes first. With heights 2,
    // 2 and 9, one target differs from a leading 2, but two differ from a leading 9.
    const double first = dynamic_cast<pgWall*>(editor->getTargets().front())->get_height();
    EXPECT_EQ(row("pgWall::height")->conflictCount, first == 9 ? 2 : 1);

    const auto targets = editor->getTargets();
    EXPECT_TRUE(std::is_sorted(targets.begin(), targets.end()));
    // Once sorted, the same three walls give the same list whatever the order of selection, so the
    // items are not read again.
    select({c, b, a});
    EXPECT_EQ(editor->getTargets(), targets);
    EXPECT_EQ(height->initValues, reads + 1);
    // Rows were collected in grid order (width, depth, height, note), so index 2 is the height.
    EXPECT_EQ(row("pgWall::height")->widget, before[2]);
}

TEST_F(PropertyEditorTest, RegistriesRefuseRepeatsAndUnknownItemsAndCallbacksHideAndDisableRows) {
    // A property type that is already registered keeps its first item class, and an item class
    // that cannot be found is refused. Both calls return false and leave the map unchanged.
    EXPECT_FALSE(iPropertyEditor::registerPropertyItemClass("pgDouble", "tNoteItem", nullptr));
    EXPECT_FALSE(iPropertyEditor::registerPropertyItemClass("pgOther", "tNoSuchItem", nullptr));
    const QMap<QString, QStringList>& items = iPropertyEditor::getPropertyItemsMap();
    // Each entry holds the item class first and then the name of the layer the item depends on.
    EXPECT_EQ(items.value("pgDouble"), QStringList({"tDoubleItem", ""}));
    EXPECT_EQ(items.value("pgLinked"), QStringList({"tDoubleItem", "Collegamenti"}));
    EXPECT_FALSE(items.contains("pgOther"));

    osg::Node* guarded = add(walls, "pgGuarded", "Protetto");
    editor->setViewModel(walls);
    select({guarded});
    // "linked" needs the layer "Collegamenti", which is not there.
    EXPECT_EQ(row("pgGuarded::linked"), nullptr);
    EXPECT_EQ(editor->findWidgetByProperty("pgGuarded::linked"), nullptr);
    auto* load = row("pgGuarded::load");
    auto* factor = row("pgGuarded::factor");
    ASSERT_NE(load, nullptr);
    ASSERT_NE(factor, nullptr);
    // Each state is packed as tens for visible and units for enabled, label before widget. Thus
    // "load" is hidden but enabled (1), "factor" is shown but disabled (10) and width is both
    // (11). The dynamic property is read because isVisible() is false for every child until the
    // editor is shown.
    std::vector<int> states;
    for (const iPropertyEditor::iPropertyGridItem* r : {load, factor, row("pgBase::width")})
        for (QWidget* w : {static_cast<QWidget*>(r->label), r->widget})
            states.push_back(w->property("_iPropVisible").toBool() * 10 + w->isEnabled());
    EXPECT_EQ(states, (std::vector<int>{1, 1, 10, 10, 11, 11}));
    // Once the editor is shown, the real visibility must agree with the flags read above.
    editor->show();
    EXPECT_FALSE(load->label->isVisible());
    EXPECT_FALSE(load->widget->isVisible());
    EXPECT_TRUE(factor->widget->isVisible());
    // The group of "load" alone is hidden and not offered for going to.
    EXPECT_FALSE(category("Stato limite")->group->isVisible());
    EXPECT_TRUE(category("Carichi")->group->isVisible());
    EXPECT_EQ(goToEntries(), QStringList({"Geometria", "Carichi"}));
    EXPECT_EQ(iPropertyEditor::processPropertyState(pgGuarded::staticClass(), load->property, editor->getTargets()),
              1u);
    // Property and targets are the same as before and only the class differs: the state depends on
    // the class passed in, not on the property alone.
    EXPECT_EQ(iPropertyEditor::processPropertyState(pgWall::staticClass(), load->property, editor->getTargets()),
              0u);

    // The post-initialise step runs once per row of the rebuild, with the editor.
    EXPECT_EQ(tGuardCallBack::postInitializeCalls, 4);
    EXPECT_EQ(tGuardCallBack::postInitializeClass, "pgGuarded");
    EXPECT_EQ(tGuardCallBack::widthWidget, row("pgBase::width")->widget);
    // An update without refresh does not run it again; with refresh the states are applied anew.
    walls->addObjectSelection(add(walls, "pgGuarded", "Protetto 2"));
    // The added object has the same class, so the rows are kept and only refreshed.
    EXPECT_EQ(tGuardCallBack::postInitializeCalls, 4);
    EXPECT_EQ(load->widget->property("_iPropVisible").toBool(), false);

    // The callback base has a descriptor but cannot be created by name; its subclasses can.
    EXPECT_FALSE(Kestrum::findClass("iPropertyEditorCallBack"));
    EXPECT_TRUE(Kestrum::isClassOf("tGuardCallBack", "iPropertyEditorCallBack"));
    // A callback without overrides changes nothing.
    tQuietCallBack quiet;
    EXPECT_EQ(quiet.getState(nullptr, nullptr, {}), 0u);
    // Without an editor the lookup returns null; once an editor is set, the same call finds that
    // editor's widget.
    EXPECT_EQ(quiet.findWidgetByProperty("pgBase::width"), nullptr);
    quiet.setPropertyEditor(editor);
    EXPECT_EQ(quiet.findWidgetByProperty("pgBase::width"), row("pgBase::width")->widget);
}

TEST_F(PropertyEditorTest, AVerticalItemTakesTheNextRowAndAGroupHeaderOpensAndCloses) {
    pgWall* a = wall(1, 2);
    editor->setViewModel(walls);
    select({a});
    editor->resize(400, 600);
    editor->show();
    // Rows: 0 "Geometria", 1 width, 2 depth, 3 "Stato limite", 4 height, 5 note label, 6 note.
    iPropertyEditorGroup* limit = category("Stato limite")->group;
    // Positions are given as row, column, row span and column span. A group header spans both
    // columns.
    EXPECT_EQ(position(category("Geometria")->group), (std::vector<int>{0, 0, 1, 2}));
    EXPECT_EQ(position(row("pgBase::width")->label), (std::vector<int>{1, 0, 1, 1}));
    EXPECT_EQ(position(row("pgBase::width")->widget), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(position(limit), (std::vector<int>{3, 0, 1, 2}));
    EXPECT_EQ(position(row("pgWall::note")->label), (std::vector<int>{5, 0, 1, 1}));
    // The vertical item leaves its label alone on row 5 and takes the whole width of row 6, so any
    // row after it would have to start one further down.
    EXPECT_EQ(position(row("pgWall::note")->widget), (std::vector<int>{6, 0, 1, 2}));
    EXPECT_EQ(limit->getTitle(), "Stato limite");
    // The group holds labels as well as editing widgets: two each for height and note. Closing it
    // has to hide them all, but not the header, which is needed to open it again.
    EXPECT_EQ(limit->rowWidgets().size(), 4);
    EXPECT_EQ(limit->sizeHint().height(), limit->fontMetrics().height() + 4);
    EXPECT_EQ(limit->minimumSizeHint().width(), limit->fontMetrics().horizontalAdvance("Stato limite") + 24);

    QTest::mouseClick(limit, Qt::LeftButton);
    EXPECT_FALSE(limit->isExpanded());
    EXPECT_FALSE(row("pgWall::height")->widget->isVisible());
    EXPECT_FALSE(row("pgWall::note")->label->isVisible());
    EXPECT_TRUE(limit->isVisible());
    EXPECT_TRUE(row("pgBase::width")->widget->isVisible());
    QTest::mouseClick(limit, Qt::LeftButton);
    EXPECT_TRUE(limit->isExpanded());
    EXPECT_TRUE(row("pgWall::note")->widget->isVisible());
}

TEST_F(PropertyEditorTest, GoingToAGroupScrollsToItOpensItAndMakesItBlink) {
    pgWall* a = wall(1, 2);
    editor->setViewModel(walls);
    select({a});
    // The size is small on purpose: the rows must overflow, or there would be no scroll range to
    // test.
    editor->resize(320, 220);
    editor->show();
    iPropertyEditorGroup* limit = category("Stato limite")->group;
    // The group is closed first so that going to it has something to open.
    QTest::mouseClick(limit, Qt::LeftButton); // closed
    ASSERT_EQ(goToEntries(), QStringList({"Geometria", "Stato limite"}));
    QAction* action = editor->getGoToMenu()->actions()[1];
    // The action carries the group's address as an integer, which ties the menu entry to one
    // widget even if titles were alike.
    EXPECT_EQ(action->property("_groupwidgetptr").toLongLong(), qlonglong(reinterpret_cast<quintptr>(limit)));

    action->trigger();
    QScrollBar* bar = editor->getScrollWidget()->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    // The group is brought to the top as far as the range allows. With y at 150 and a maximum of
    // 100, for example, the bar would stop at 100.
    EXPECT_EQ(bar->value(), std::min(limit->y(), bar->maximum()));
    EXPECT_TRUE(limit->isExpanded());
    EXPECT_TRUE(row("pgWall::height")->widget->isVisible());
    ASSERT_NE(limit->getBlinkTimer(), nullptr);
    EXPECT_TRUE(limit->getBlinkTimer()->isActive());
    EXPECT_EQ(limit->getBlinkTimer()->interval(), 200);
    EXPECT_FALSE(limit->isHighlighted());

    struct Tick {
        float elapsed;
        bool highlight;
        bool running;
    };
    // Each call adds 200 and flips the highlight. The seventh, which would reach 1400, resets the
    // time to 0, removes the highlight and stops the timer. One more call counts from 200 again
    // but does not restart the timer.
    const Tick ticks[] = {{200, true, true},   {400, false, true}, {600, true, true},  {800, false, true},
                          {1000, true, true},  {1200, false, true}, {0, false, false}, {200, true, false}};
    for (const Tick& tick : ticks) {
        // The slot is called directly, so the test neither waits for the real timer nor depends on
        // its precision.
        limit->blinkTimer();
        SCOPED_TRACE(tick.elapsed);
        EXPECT_EQ(limit->getBlinkElapsed(), tick.elapsed);
        EXPECT_EQ(limit->isHighlighted(), tick.highlight);
        EXPECT_EQ(limit->getBlinkTimer()->isActive(), tick.running);
    }

    // An action that names no group of the grid does nothing.
    QAction stray("x");
    // The number is no group's address. It has to be compared with the groups of the grid before
    // being used as a pointer, since following it would crash.
    stray.setProperty("_groupwidgetptr", qlonglong(12345));
    editor->goToTriggered(&stray);
    editor->goToTriggered(nullptr);
}

TEST_F(PropertyEditorTest, ATypeMismatchLeavesThatRowOutAndBuildsTheOthers) {
    osg::ref_ptr<pgBroken> broken = new pgBroken;
    // The exception is caught by hand because its text is checked as well: it is the name of the
    // property that was read with the wrong type.
    try {
        broken->getPropertyValue<double>("bad");
        ADD_FAILURE() << "no TypeMismatchError";
    } catch (const TypeMismatchError& error) {
        EXPECT_STREQ(error.what(), "bad");
    }

    osg::Node* object = add(walls, "pgBroken", "Rotto");
    editor->setViewModel(walls);
    select({object});
    EXPECT_EQ(row("pgBroken::bad"), nullptr);
    EXPECT_EQ(editor->findWidgetByProperty("pgBroken::bad"), nullptr);
    ASSERT_NE(row("pgBroken::good"), nullptr);
    EXPECT_EQ(labels(), QStringList({"    good"}));
    // The property outlives the grid, so after a failed build it must not keep a pointer to an
    // item that is not there.
    EXPECT_EQ(pgBroken::staticClass()->getProperty("bad")->getUserObject(), nullptr);
}

TEST_F(PropertyEditorTest, EachClassGetsItsOwnScrollPositionsBackAndGroupsKeepTheirOpenState) {
    pgWall* w = wall(1, 2);
    pgAnchor* t = anchor(3, 4);
    editor->setViewModel(walls);
    editor->resize(320, 200);
    editor->show();
    select({w});
    QScrollBar* bar = editor->getScrollWidget()->verticalScrollBar();
    // The checks below need a range of more than 10; with less, setValue would clamp and the saved
    // position would not be 10.
    ASSERT_GT(bar->maximum(), 10);
    bar->setValue(10);

    select({t}); // A -> B: A's positions saved under A
    // The anchor has fewer rows and may scroll by less than 3, so the position really reached is
    // read back and used as the expected value.
    bar->setValue(bar->maximum() > 3 ? 3 : bar->maximum());
    const int anchorPosition = bar->value();
    select({w}); // B -> A: B's saved under B, A's loaded
    EXPECT_EQ(bar->value(), 10);
    {
        // The state is stored under the class name followed by "PropertyEditor", so each class has
        // its own scroll position.
        iSettings settings("pgWallPropertyEditor", iSettings::iOpenRead);
        ASSERT_TRUE(settings.isOpen());
        EXPECT_EQ(settings.read("scrollPosY").toInt(), 10);
        EXPECT_EQ(settings.read("scrollPosX").toInt(), 0);
        iSettings anchorState("pgAnchorPropertyEditor", iSettings::iOpenRead);
        EXPECT_EQ(anchorState.read("scrollPosY").toInt(), anchorPosition);
    }

    // The open state is written when the grid's groups go, and read at the next build.
    QTest::mouseClick(category("Stato limite")->group, Qt::LeftButton);
    select({t});
    // The group writes its state when it is destroyed, so pending deletions must be carried out
    // before the file is read.
    flushDeletes();
    {
        // Open states are stored by group title rather than by class, separately from the scroll
        // positions.
        iSettings settings("Stato limitePropertyEditor", iSettings::iOpenRead);
        ASSERT_TRUE(settings.isOpen());
        EXPECT_EQ(settings.read("groups/Stato limite/expanded").toString(), "false");
        iSettings geometry("GeometriaPropertyEditor", iSettings::iOpenRead);
        EXPECT_EQ(geometry.read("groups/Geometria/expanded").toString(), "true");
    }
    QFile file(statePath("Stato limitePropertyEditor"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // In the raw file the space of the title is escaped by its code, hexadecimal 20, whereas
    // reading through iSettings above uses the plain title.
    EXPECT_TRUE(file.readAll().contains("Stato_x0020_limite"));

    select({w});
    // This is a newly built group, so being closed can only come from the stored state.
    EXPECT_FALSE(category("Stato limite")->group->isExpanded());
    EXPECT_FALSE(row("pgWall::height")->widget->isVisible());
    EXPECT_TRUE(category("Geometria")->group->isExpanded());
}

TEST_F(PropertyEditorTest, TheHeaderCanBeHiddenAndTheWidgetsAreLaidOutAsDescribed) {
    EXPECT_TRUE(editor->getTitleHeaderVisible());
    editor->setTitleHeaderVisible(false);
    EXPECT_FALSE(editor->getTitleHeaderVisible());
    editor->setTitleHeaderVisible(true);
    EXPECT_EQ(editor->minimumWidth(), 290);
    EXPECT_EQ(editor->getClassFilterButton()->maximumSize(), QSize(60, 36));
    EXPECT_EQ(editor->getClassFilterButton()->toolTip(), "Cliccare per impostare il filtro sulla selezione");
    EXPECT_EQ(editor->getGoToButton()->text(), "Vai alla sezione...");
    EXPECT_EQ(editor->getGoToButton()->popupMode(), QToolButton::InstantPopup);
    EXPECT_EQ(editor->getGridLayout()->columnMinimumWidth(0), 100);
    EXPECT_EQ(editor->getScrollWidget()->horizontalScrollBar()->isVisible(), false);

    // The factory returns the base type and the caller owns the object, hence the unique_ptr and
    // the cast to check what was made.
    std::unique_ptr<Kestrum> created(Kestrum::newClass("iPropertyEditor"));
    EXPECT_NE(dynamic_cast<iPropertyEditor*>(created.get()), nullptr);
}

TEST_F(PropertyEditorTest, Screenshot) {
    // Width and note are equal on both walls and only the height differs, so exactly one label
    // should be red.
    pgWall* a = wall(0.8, 6);
    pgWall* b = wall(0.8, 7.5);
    a->set_note("Paratia di monte");
    b->set_note("Paratia di monte");
    editor->setViewModel(walls);
    select({a, b});
    editor->resize(360, 420);
    editor->show();
    QTest::mouseClick(category("Geometria")->group, Qt::LeftButton); // closed
    // The wait lets the event loop handle pending layout and paint events before the picture is
    // taken.
    QTest::qWait(50);
    saveScreenshot(*editor, "property-editor");
    // Sanity of what the picture shows: a closed group, an open one, the red conflicting row.
    EXPECT_FALSE(row("pgBase::width")->widget->isVisible());
    EXPECT_TRUE(row("pgWall::height")->widget->isVisible());
    EXPECT_TRUE(row("pgWall::height")->label->text().contains("#FF0000"));
    // The conflicting label is drawn in red, the plain one is not.
    auto hasRed = [](QWidget* w) {
        const QImage image = w->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Pure #FF0000 is (255, 0, 0) and passes. Smoothed edges of the letters may not,
                // so a single matching pixel is enough.
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                    return true;
            }
        return false;
    };
    // The earlier check only finds the colour in the markup; this one proves that the label
    // renders it instead of showing it as plain text.
    EXPECT_TRUE(hasRed(row("pgWall::height")->label));
    EXPECT_FALSE(hasRed(row("pgWall::note")->label));
}
