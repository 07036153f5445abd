#include "family/model/mPilesCriterionGroup.h"

#include "translation/Lingwe.h"

mPilesCriterionGroup::mPilesCriterionGroup() = default;

mPilesCriterionGroup::mPilesCriterionGroup(const mPilesCriterionGroup& source, const osg::CopyOp& copyop)
    : mCriterionGroup(source, copyop) {}

mPilesCriterionGroup::~mPilesCriterionGroup() = default;

const iSimpleMapList* mPilesCriterionGroup::getTechPiles() {
    static const iSimpleMapList techPiles = [] {
        iSimpleMapList map;
        // A catalogue that gave two labels one translation would lose a key: the second one
        // then keeps its own label.
        auto add = [&map](const char* label, TechPiles key) {
            if (!map.emplace(iTranslate(label), key).second)
                map.emplace(label, key);
        };
        add("Pali infissi", Driven);
        add("Pali trivellati", Bored);
        add("Pali ad elica continua", ContinuousFlightAuger);
        return map;
    }();
    return &techPiles;
}
