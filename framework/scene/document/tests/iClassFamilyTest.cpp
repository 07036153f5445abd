// The finder of the objects of a class family: a class, its registered subclasses of every
// generation, nothing of an unregistered class (not every object), model order and selection order.

#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iBaseModel.h"
#include "framework/scene/document/iNodeGroup.h"

#include <gtest/gtest.h>

namespace {

// Three of the test classes form one chain, tFamilyBase, tFamilyChild, tFamilyGrandchild, and
// tFamilyOutsider shares only the iNodeGroup parent with them. A search that matched on
// iNodeGroup, or on nothing at all, would therefore bring "outsider" into a result.
class tFamilyBase : public iNodeGroup {
    KORRIN_CLASS(tFamilyBase, iNodeGroup, 1)

public:
    tFamilyBase() = default;
    tFamilyBase(const tFamilyBase& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : iNodeGroup(source, copyop) {}
};
class tFamilyChild : public tFamilyBase {
    KORRIN_CLASS(tFamilyChild, tFamilyBase, 1)

public:
    tFamilyChild() = default;
    tFamilyChild(const tFamilyChild& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : tFamilyBase(source, copyop) {}
};
class tFamilyGrandchild : public tFamilyChild {
    KORRIN_CLASS(tFamilyGrandchild, tFamilyChild, 1)

public:
    tFamilyGrandchild() = default;
    tFamilyGrandchild(const tFamilyGrandchild& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : tFamilyChild(source, copyop) {}
};
class tFamilyOutsider : public iNodeGroup {
    KORRIN_CLASS(tFamilyOutsider, iNodeGroup, 1)

public:
    tFamilyOutsider() = default;
    tFamilyOutsider(const tFamilyOutsider& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : iNodeGroup(source, copyop) {}
};

} // namespace

// The tests look families up by these names as strings. tFamilyNotRegistered has no line here,
// which is what makes it the unknown class in the tests below.
KESTRUM_REGISTER(tFamilyBase)
KESTRUM_REGISTER(tFamilyChild)
KESTRUM_REGISTER(tFamilyGrandchild)
KESTRUM_REGISTER(tFamilyOutsider)

namespace {

class ClassFamily : public testing::Test {
protected:
    // gtest builds a new fixture for each test, so objects and selection never carry over from one
    // test to the next.
    ClassFamily() : model(new iBaseModel) {}

    // Names the object before it enters the model and hands back a reference. Calls that drop the
    // result leave the object to the model.
    template <class T> osg::ref_ptr<T> add(const std::string& name, osg::Group* parent = nullptr) {
        osg::ref_ptr<T> o = new T;
        o->set_name(name);
        if (parent)
            model->addChildObject(parent, o.get(), true);
        else
            model->addObject(o.get(), true);
        return o;
    }

    // Keeps the order of the list, so comparing the result with a Names value checks order as well
    // as content.
    template <class List> static std::vector<std::string> names(const List& list) {
        std::vector<std::string> out;
        for (const auto& node : list)
            out.push_back(node->getName());
        return out;
    }

    osg::ref_ptr<iBaseModel> model;
};

using Names = std::vector<std::string>;

TEST_F(ClassFamily, FamilyIsTheClassAndEveryGenerationBelowIt) {
    // The parentheses around the braced set keep the macro from splitting it at its commas; the
    // one-name set below has none.
    EXPECT_EQ(korrin::classFamily("tFamilyBase"),
              (iClassNameSet{"tFamilyBase", "tFamilyChild", "tFamilyGrandchild"}));
    EXPECT_EQ(korrin::classFamily("tFamilyGrandchild"), iClassNameSet{"tFamilyGrandchild"});
    // An unknown name gives an empty set, not a set holding just that name.
    EXPECT_TRUE(korrin::classFamily("tFamilyNotRegistered").empty());
}

TEST_F(ClassFamily, ObjectsOfTheFamilyInModelOrderAndNothingOfAnUnregisteredClass) {
    auto base = add<tFamilyBase>("base");
    add<tFamilyOutsider>("outsider");
    auto child = add<tFamilyChild>("child");
    // Sits below "child", so model order puts it after its parent and before the top-level
    // "grandchild".
    add<tFamilyGrandchild>("grandchild in child", child.get());
    add<tFamilyGrandchild>("grandchild");

    const struct {
        const char* className;
        Names expected;
    } cases[] = {
        {"tFamilyBase", {"base", "child", "grandchild in child", "grandchild"}},
        {"tFamilyChild", {"child", "grandchild in child", "grandchild"}},
        {"tFamilyGrandchild", {"grandchild in child", "grandchild"}},
        {"tFamilyOutsider", {"outsider"}},
        // An empty filter would list every object: a misspelt or unloaded class finds none.
        {"tFamilyNotRegistered", {}},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(names(korrin::objectsOf(model.get(), row.className)), row.expected) << row.className;
    }
    // The third argument limits the search to what is below that object: "child" is itself of the
    // family but is not in the result.
    EXPECT_EQ(names(korrin::objectsOf(model.get(), "tFamilyBase", child.get())),
              Names{"grandchild in child"});
    EXPECT_TRUE(korrin::objectsOf(nullptr, "tFamilyBase").empty());

    // Without a name the family is that of T, so this matches the "tFamilyChild" row of the table.
    EXPECT_EQ(names(korrin::objectsOf<tFamilyChild>(model.get())),
              (Names{"child", "grandchild in child", "grandchild"}));
    EXPECT_EQ(korrin::firstOf<tFamilyBase>(model.get()), base.get());
    EXPECT_EQ(korrin::firstOf<tFamilyChild>(model.get()), child.get());
    // Objects of the family named that are not a T are left out.
    EXPECT_EQ(names(korrin::objectsOf<tFamilyChild>(model.get(), "tFamilyBase")),
              (Names{"child", "grandchild in child", "grandchild"}));
    // The family has objects here, but none of them is a tFamilyOutsider, so the result is null.
    EXPECT_EQ(korrin::firstOf<tFamilyOutsider>(model.get(), "tFamilyBase"), nullptr);
    // The reverse case: the model holds objects of type T, but the family named is empty, and T
    // does not stand in for it.
    EXPECT_EQ(korrin::firstOf<tFamilyBase>(model.get(), "tFamilyNotRegistered"), nullptr);
}

TEST_F(ClassFamily, SelectedOfTheFamilyInSelectionOrder) {
    auto base = add<tFamilyBase>("base");
    auto outsider = add<tFamilyOutsider>("outsider");
    auto grandchild = add<tFamilyGrandchild>("grandchild");
    // Objects exist but none is selected yet, which gives null.
    EXPECT_EQ(korrin::firstSelectedOf<tFamilyBase>(model.get()), nullptr);
    model->addObjectSelection(outsider.get());
    model->addObjectSelection(grandchild.get());
    model->addObjectSelection(base.get());
    // Model order would give "base" first. It was selected last, after "grandchild", so it comes
    // second, and the selected outsider is filtered out.
    EXPECT_EQ(names(korrin::selectedOf(model.get(), "tFamilyBase")), (Names{"grandchild", "base"}));
    EXPECT_EQ(korrin::firstSelectedOf<tFamilyBase>(model.get()), grandchild.get());
    EXPECT_TRUE(korrin::selectedOf(model.get(), "tFamilyNotRegistered").empty());
    EXPECT_TRUE(korrin::selectedOf(nullptr, "tFamilyBase").empty());
}

} // namespace
