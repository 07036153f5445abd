/*
 * Checks how an exception block collects items and reports on them through signals, and how a
 * single item builds its text. The block tests attach a spy that turns the block's signals into
 * strings in one ordered list, so one comparison covers both which signals came and in what order.
 * A pushed item goes through the block's storage and then out by reference to the spy, which can
 * therefore compare it with the stored one. The item tests need no block and look at the item's
 * fields and at its link to a scene object. No state is shared between tests.
 */
#include "framework/scene/interaction/iExceptionBlock.h"
#include "framework/scene/interaction/iExceptionItem.h"
#include "framework/scene/interaction/iExceptionManager.h"

#include "framework/scene/document/iExceptionManagerInterface.h"
#include "framework/scene/document/iNodeGroup.h"

#include <gtest/gtest.h>

#include <osg/ref_ptr>

#include <string>
#include <vector>

namespace {

// Records the block's signals; copies every pushed item, as a display must.
class BlockSpy : public sigslot::has_slots<> {
public:
    // Keeps a reference to the block, so the block must outlive the spy. The tests declare the
    // block first, which makes the spy go first at scope end; its has_slots base then drops the
    // connections.
    explicit BlockSpy(iExceptionBlock& block) : _block(block) {
        block.sigItemPushed.connect(this, &BlockSpy::pushed);
        block.sigNumStepsChanged.connect(this, &BlockSpy::steps);
        block.sigTextChanged.connect(this, &BlockSpy::text);
        block.sigBegin.connect(this, &BlockSpy::begun);
        block.sigValueChanged.connect(this, &BlockSpy::value);
        block.sigEnd.connect(this, &BlockSpy::ended);
        block.sigCanceled.connect(this, &BlockSpy::canceled);
    }

    std::vector<std::string> events;
    // Held by value, because a reference received in the signal could dangle once later pushes
    // move the block's storage.
    std::vector<iExceptionItem> copies;
    // Whether each pushed reference was the block's stored copy.
    std::vector<bool> wasStored;

private:
    void pushed(const iExceptionItem& item) {
        events.push_back("pushed(" + item.getId() + ")");
        copies.push_back(item);
        // Compares addresses, not contents. It is true only if the item is already the last stored
        // one when the signal comes and the signal hands out that very element, not the caller's
        // item or a temporary.
        wasStored.push_back(&item == &_block.getItems().back());
    }
    void steps(int n) { events.push_back("steps(" + std::to_string(n) + ")"); }
    void text(const std::string& t) { events.push_back("text(" + t + ")"); }
    void begun() { events.push_back("begin"); }
    void value(int v) { events.push_back("value(" + std::to_string(v) + ")"); }
    void ended() { events.push_back("end"); }
    void canceled() { events.push_back("canceled"); }

    iExceptionBlock& _block;
};

// Takes the type as an int so that a test can pass a value outside the three counted kinds. The
// texts derive from the id: "w" gives "message w" and "description w". The tool class is null.
iExceptionItem makeItem(const std::string& id, int type, iNodeGroup* object = nullptr) {
    return iExceptionItem(id, iExceptionItem::ItemType(type), object, "message " + id, "description " + id,
                          nullptr);
}

TEST(CheckClasses, RegisteredUnderTheirNames) {
    struct Row {
        const char* name;
    };
    for (const Row& row :
         {Row{"iExceptionBlock"}, Row{"iExceptionManager"}, Row{"iExceptionManagerInterface"}}) {
        SCOPED_TRACE(row.name);
        // The caller owns what newClass returns, hence the unique_ptr.
        std::unique_ptr<Kestrum> object(Kestrum::newClass(row.name));
        ASSERT_NE(object, nullptr);
        EXPECT_STREQ(object->getClassName(), row.name);
        EXPECT_STREQ(object->getParentClassName(), "Kestrum");
        EXPECT_EQ(object->getClassVersion(), 1);
    }
    iExceptionBlock block;
    EXPECT_EQ(block.getTitle(), "");
    // With no items and no data object this call must be harmless and add nothing.
    block.handleExceptions();
    EXPECT_EQ(block.getNumItems(), 0);
    EXPECT_EQ(block.getDataObject(), nullptr);
    EXPECT_FALSE(block.isCanceled());
}

// The values 0, 1 and 2 count as information, warning and error. The list holds one 0, two 1s,
// three 2s and one 3, so the three counters add up to 6 while the block holds 7 items.
TEST(ExceptionBlock, CountsItemsByType) {
    iExceptionBlock block;
    BlockSpy spy(block);
    // Type 3 is stored but counted as nothing.
    const int types[] = {0, 1, 2, 1, 3, 2, 2};
    for (int i = 0; i < int(std::size(types)); ++i) {
        iExceptionItem item = makeItem("id" + std::to_string(i), types[i]);
        ASSERT_EQ(item.getParentBlock(), nullptr);
        block.pushItem(item);
        // The push also writes the parent into the caller's own item, which had none a line
        // earlier, not just into the stored copy.
        EXPECT_EQ(item.getParentBlock(), &block);
    }
    EXPECT_EQ(block.getNumInformations(), 1);
    EXPECT_EQ(block.getNumWarnings(), 2);
    EXPECT_EQ(block.getNumErrors(), 3);
    EXPECT_EQ(block.getNumItems(), 7);
    ASSERT_EQ(block.getItems().size(), 7u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(block.getItems()[i].getId(), "id" + std::to_string(i));
        EXPECT_EQ(int(block.getItems()[i].getType()), types[i]);
        EXPECT_EQ(block.getItems()[i].getParentBlock(), &block);
    }
    EXPECT_EQ(spy.wasStored, std::vector<bool>(7, true));
}

TEST(ExceptionBlock, CopiedItemsKeepTheirTextsAfterFurtherPushes) {
    iExceptionBlock block;
    BlockSpy spy(block);
    // Enough pushes to move the stored items several times.
    for (int i = 0; i < 100; ++i) {
        // Odd items name a tool class and even ones pass null, which must read back as an empty
        // string.
        iExceptionItem item("id" + std::to_string(i), iExceptionItem::Warning, nullptr,
                            "message " + std::to_string(i), "description " + std::to_string(i),
                            i % 2 ? "iSelectIA" : nullptr);
        block.pushItem(item);
    }
    ASSERT_EQ(spy.copies.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        const iExceptionItem& copy = spy.copies[i];
        EXPECT_EQ(copy.getId(), "id" + std::to_string(i));
        EXPECT_EQ(copy.getMessage(), "message " + std::to_string(i));
        EXPECT_EQ(copy.getDescription(), "description " + std::to_string(i));
        EXPECT_EQ(copy.getIAClass(), i % 2 ? "iSelectIA" : "");
        EXPECT_EQ(copy.getParentBlock(), &block);
    }
}

// Runs with both values of the flag, and the outcome checked here is the same for either.
TEST(ExceptionBlock, CancelAddsOneErrorItem) {
    for (bool flag : {true, false}) {
        SCOPED_TRACE(flag);
        iExceptionBlock block;
        BlockSpy spy(block);
        iExceptionItem warning = makeItem("w", 1);
        block.pushItem(warning);
        block.cancel(flag);
        EXPECT_TRUE(block.isCanceled());
        // The warning pushed earlier stays: cancelling appends to the items and does not clear
        // them.
        EXPECT_EQ(block.getNumErrors(), 1);
        EXPECT_EQ(block.getNumWarnings(), 1);
        ASSERT_EQ(block.getNumItems(), 2);
        const iExceptionItem& item = block.getItems()[1];
        EXPECT_EQ(item.getId(), "iExceptionBlock::canceled");
        EXPECT_EQ(item.getType(), iExceptionItem::Error);
        EXPECT_EQ(item.getMessage(), "Annullato");
        EXPECT_EQ(item.getDescription(), "Azione annullata");
        EXPECT_EQ(item.getIAClass(), "");
        EXPECT_EQ(item.getObject(), nullptr);
        EXPECT_EQ(item.getParentBlock(), &block);
        // The error item is pushed before the canceled signal, so a listener to that signal
        // already finds it in the block.
        EXPECT_EQ(spy.events,
                  (std::vector<std::string>{"pushed(w)", "pushed(iExceptionBlock::canceled)", "canceled"}));
    }
}

// The progress calls pass straight through in call order with their arguments unchanged, and leave
// no item behind.
TEST(ExceptionBlock, ProgressOnlyReachesTheSignals) {
    iExceptionBlock block;
    BlockSpy spy(block);
    block.begin();
    block.setNumSteps(4);
    block.setText("Combinazione 1");
    block.setValue(3);
    block.end();
    EXPECT_EQ(spy.events,
              (std::vector<std::string>{"begin", "steps(4)", "text(Combinazione 1)", "value(3)", "end"}));
    EXPECT_EQ(block.getNumItems(), 0);
}

TEST(ExceptionItem, FieldsAsGiven) {
    const iExceptionItem plain("Vesk::nocalculus", iExceptionItem::Error, nullptr, "Calcolo non definito",
                               "Selezionare un solo calcolo", nullptr);
    EXPECT_EQ(plain.getId(), "Vesk::nocalculus");
    EXPECT_EQ(plain.getType(), iExceptionItem::Error);
    EXPECT_EQ(plain.getMessage(), "Calcolo non definito");
    EXPECT_EQ(plain.getDescription(), "Selezionare un solo calcolo");
    EXPECT_EQ(plain.getIAClass(), "");
    EXPECT_EQ(plain.getParentBlock(), nullptr);
    const iExceptionItem withTool("a", iExceptionItem::Information, nullptr, "m", "d", "iSelectIA");
    EXPECT_EQ(withTool.getIAClass(), "iSelectIA");
}

// The text is built on request from the message and the object's current name, joined by " : ".
// The item does not keep its object alive.
TEST(ExceptionItem, FormattedMessageNamesTheObjectWhileItLives) {
    osg::ref_ptr<iNodeGroup> wall = new iNodeGroup;
    wall->set_name("Paratia 1");
    iExceptionItem item("id", iExceptionItem::Warning, wall.get(), "Materiale non definito", "", nullptr);
    // Taken while the item still points at the wall, to show later that the two links are
    // independent.
    const iExceptionItem copy = item;
    EXPECT_EQ(item.getFormattedMessage(), "Materiale non definito : Paratia 1");
    // The name as it is now.
    wall->set_name("Paratia A");
    EXPECT_EQ(item.getFormattedMessage(), "Materiale non definito : Paratia A");

    osg::ref_ptr<iNodeGroup> other = new iNodeGroup;
    other->set_name("Ancoraggio");
    item.setObject(other.get());
    EXPECT_EQ(item.getFormattedMessage(), "Materiale non definito : Ancoraggio");
    item.setObject(nullptr);
    EXPECT_EQ(item.getFormattedMessage(), "Materiale non definito");
    EXPECT_EQ(item.getObject(), nullptr);

    // The copy still follows the wall; once the wall is deleted it gives the message alone.
    EXPECT_EQ(copy.getFormattedMessage(), "Materiale non definito : Paratia A");
    // This drops the last counted reference and deletes the wall. If the copy held a counted
    // reference of its own, getObject() would still return the wall below.
    wall = nullptr;
    EXPECT_EQ(copy.getFormattedMessage(), "Materiale non definito");
    EXPECT_EQ(copy.getObject(), nullptr);

    const iExceptionItem none("id", iExceptionItem::Error, nullptr, "Paratia non definita", "", nullptr);
    EXPECT_EQ(none.getFormattedMessage(), "Paratia non definita");
}

} // namespace
