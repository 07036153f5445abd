// The message table of the result codes and the load-time initialisation. Every test runs in a
// process of its own, so each one sees the table as the library leaves it after loading.

#include "engine/cantilever/common/LoadTime.h"
#include "engine/cantilever/common/MessageTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

struct CodeCase {
    int code;
    const char* text; // nullptr: not checked
    int type;
    bool flag;
};

TEST(MessageTable, CodesGiveTheirTextTypeAndFlag) {
    EXPECT_EQ(fennic::solverCodeTableSize(), 0u) << "the table is filled at the first lookup, not at load";
    const CodeCase cases[] = {
        {0, "eseguito", 0, false},
        {6, "parametro correttivo dell'angolo di resistenza a taglio nullo", 2, true},
        {7, "parametro correttivo della coesione nullo", 2, false},
        {42, "terreno non spingente: controllare il valore della coesione assegnata", 2, true},
        // The spelling "determinate" is the message's own.
        {12,
         "errore interno: impossibile determinate il diagramma di spinta del terreno; contattare il supporto "
         "tecnico",
         2, true},
        {65, "soddisfatta", 0, false},
        {66, "non soddisfatta", 1, false},
        {101, "verifica disabilitata: controllare i settaggi nei criteri di verifica", 1, false},
        {102, "nessuna combinazione rara o quasi permanente e' presente nello scenario di calcolo", 2, false},
        {103, "nessuna combinazione frequente o quasi permanente e' presente nello scenario di calcolo", 2,
         false},
        {104, "armature compresse, impossibile eseguire la verifica a fessurazione", 2, false},
        {109,
         "errore nel calcolo automatico dei valori limite di apertura delle fessure: contattare l'assistenza",
         2, false},
        // Code 27 keeps its text for radii that define no circle; a grid whose every circle
        // crosses the wall has its own code and says so.
        {27,
         "impossibile definire i cerchi di crisi minimi e massimi: aumentare l'estensione del terreno a "
         "valle, "
         "a monte e in profondita'",
         2, false},
        {110,
         "impossibile definire i cerchi di crisi: tutti i cerchi della griglia dei centri attraversano il "
         "muro; modificare la posizione dei centri o i raggi minimi e massimi",
         2, false},
        // A centre of the grid whose every circle crosses the wall: not an error of the check,
        // which goes on with the other centres.
        {111,
         "centro della griglia non esaminato: tutti i suoi cerchi attraversano il muro; modificare la "
         "posizione del centro o i raggi minimi e massimi",
         1, false},
        // Outside the table.
        {112, "descrizione errore sconosciuta!!!", 2, false},
        {-1, "descrizione errore sconosciuta!!!", 2, false},
        {1000000, "descrizione errore sconosciuta!!!", 2, false},
    };
    for (const CodeCase& c : cases) {
        mCodeDescription d;
        d.Text = "stale";
        d.Type = mStatusDone;
        d.Flag = true;
        fennic::solverCodeDescription(c.code, d);
        EXPECT_EQ(d.Text, c.text) << "code " << c.code;
        EXPECT_EQ(d.Type, c.type) << "code " << c.code;
        EXPECT_EQ(d.Flag, c.flag) << "code " << c.code;
    }
    EXPECT_EQ(fennic::solverCodeTableSize(), 112u) << "unknown codes add no entry";
}

// The type and flag of every code, from the lists of the message table's definition.
TEST(MessageTable, TypesAndFlagsOfAllCodes) {
    const std::set<int> type0 = {0, 65, 71, 73, 75, 77, 79, 81, 83, 85, 87, 91, 93, 95, 99};
    const std::set<int> type1 = {66, 67, 68, 69, 70, 72, 74, 76, 78, 80,  82,  84,
                                 86, 88, 89, 90, 92, 94, 96, 97, 98, 100, 101, 111};
    const std::set<int> type2Flagged = {1, 2, 3, 4, 5, 6, 11, 12, 34, 35, 42};
    std::set<std::string> texts;
    for (int code = 0; code <= FENNIC_SLIP_CENTRE_THROUGH_WALL; ++code) {
        mCodeDescription d;
        fennic::solverCodeDescription(code, d);
        const int expectedType = type0.count(code) ? 0 : type1.count(code) ? 1 : 2;
        EXPECT_EQ(d.Type, expectedType) << "code " << code;
        EXPECT_EQ(d.Flag, type2Flagged.count(code) == 1) << "code " << code;
        EXPECT_FALSE(d.Text.empty()) << "code " << code;
        EXPECT_NE(d.Text, "descrizione errore sconosciuta!!!") << "code " << code;
        texts.insert(d.Text);
    }
    EXPECT_EQ(fennic::solverCodeTableSize(), 112u);
    // 71, 73, … repeat "soddisfatta" and 72, 74, … "non soddisfatta"; every other text is its own.
    EXPECT_EQ(texts.size(), 112u - 9u - 9u);
}

TEST(LoadTime, EveryFillRanOnceInOrderWhenTheLibraryWasLoaded) {
    const std::vector<std::string> expected = {"Fennic",          "initChoiceType", "execVerType",
                                               "execVerTypeComb", "choiceCoeff",    "choicePushSection",
                                               "choiceGSform"};
    EXPECT_EQ(fennic::loadTimeSteps(), expected);
}

TEST(LoadTime, ASecondFillChangesNothing) {
    const std::vector<std::string> before = fennic::loadTimeSteps();
    fennic::initChoiceType();
    fennic::execVerType();
    fennic::execVerTypeComb();
    fennic::choiceCoeff();
    fennic::choicePushSection();
    fennic::choiceGSform();
    EXPECT_EQ(fennic::loadTimeSteps(), before);
}

} // namespace
