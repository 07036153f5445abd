/*
 * Fixes the texts, codes and numbers that the engine reports to its user: error messages, safety
 * factors, name tables and number formatting. An error object gets its text either from the code
 * table, by lookup, or directly from the caller, and the tests keep these two paths apart.
 * Severity, display string, list ranking and equality are then derived from the code, type, text
 * and object number it holds. The expected texts are separate copies, so a wording change in the
 * engine has to be repeated here. The tolerances are shared by the whole process, and the test
 * that changes them puts the defaults back.
 */
#include "engine/wall/model/xFormat.h"
#include "engine/wall/model/xNameTables.h"
#include "engine/wall/model/xParaError.h"
#include "engine/wall/model/xTolerances.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using TE = xParaError::typeErr;

// Row position and code are independent: the seventh row holds code 13, and code 7 comes two rows
// later. A lookup therefore has to search for the code and cannot use it as an index.
TEST(EngineMessages, CodeTableRowByRow) {
    // Copy of the code table in its row order, spelling included; every row is an error.
    const struct {
        int code;
        const char* text;
    } expected[] = {
        {1, "Errore non definito"},
        {2, "Carico troppo inclinato nella valutazione del carico limite"},
        {3, "Stratigrafia assente o non valida"},
        {4, "Nessuna intersezione degli strati con la verticale"},
        {5, "Nessuna paratia di pali definita"},
        {6, "Nodo corrispondente alla quota di fondo scavo non trovato"},
        {13, "Numero di condizioni e numero di liste di carchi inconsitenti"},
        {14, "Carico non definito"},
        {7, "Nessun nodo FEM presente"},
        {8, "Nessun elemento FEM presente"},
        {17, "Nodo FEM non trovato"},
        {18, "Soluzione del sistema di equazioni non effettuata, controllare la labilita'"},
        {10, "Numero di nodi FEM ancorati non corrispondente al numero di ancoraggi"},
        {11, "Forza non trovata"},
        {15, "Numero errato di risultati verso il numero di combinazioni"},
        {12, "Sezione circolare non definita"},
        {19, "Nessuna verifica abilitata nello scenario corrente"},
        {20, "Impostazioni armatura non valide"},
        {21, "Armatura non valida per la sezione corrente"},
        {23, "Sezione non valida"},
        {25, "Coefficiente parziale del materiale acciaio nullo"},
        {26, "Sezione della barra/cavo di ancoraggio nulla"},
        {27, "Bulbo di ancoraggio assente"},
        {28, "Coefficiente parziale per la resistenza a sfilamento dell'ancoraggio nullo"},
        {29, "Definizione cerchi di crisi minimo e massimo errata"},
        {30, "Coefficienti parziali per le verifiche SLU della stabilita' errati"},
        {31, "Griglia dei centri vuota"},
        {32, "Vettore dei poligoni vuoto"},
        {33, "Formulazione verifica stabilita' non supportata"},
        {9, "Numero di nodi non congruente con il modello"},
        {34, "Il cerchio interseca il profilo ad una quota maggiore di quella del centro del cerchio"},
        {24, "Settaggi per la pressione ultima per il terreno non trovati, controllare gli intervalli nel "
             "criterio della parete"},
        // The springs at their limits cannot balance the loads (the stored code keeps its number).
        {16, "equilibrio impossibile, la resistenza del terreno non basta: aumentare l'infissione o i vincoli"},
        {22, "Armatura non presente per l'ascissa corrente"},
        {35, "Verifica idraulica richiesta in assenza di falda"},
        // Input errors of the anchor stiffness.
        {36, "Lunghezza libera dell'ancoraggio nulla"},
        {37, "Numero di pali della paratia nullo"},
        // A resistance divided by a correlation factor that was never set.
        {38, "Fattore di correlazione nullo"},
        // Nothing to calculate, and an at-rest coefficient without a valid OCR.
        {39, "Nessuna combinazione di carico da calcolare"},
        {40, "Errore: OCR del terreno non valido"},
        // A spring state that has not settled within the iterations.
        {41, "calcolo non lineare non convergente entro il numero massimo di iterazioni: nessun "
             "risultato, aumentare il numero massimo di iterazioni del solutore non lineare "
             "(\"Iterazioni max\" nel gruppo \"Solutore\" del calcolo)"},
        // A solution whose loads, springs and reactions do not balance.
        {42, "soluzione non in equilibrio (carichi, molle e reazioni dei vincoli non si bilanciano): nessun "
             "risultato, controllare rigidezze e vincoli del modello"},
        // Ground steeper than its friction, and a surcharge on the excavation side.
        {43, "terreno inclinato quanto o piu' del suo angolo d'attrito: nessuna spinta limite, il pendio non e' "
             "stabile"},
        {44, "carico sul lato di scavo (posizione negativa): i carichi sul terreno agiscono solo a monte della "
             "paratia"},
        // A soil spring whose stiffness or limit is not a finite number.
        {45, "limite di una molla del terreno non numerico: nessun risultato, controllare i parametri del terreno "
             "e i coefficienti sismici"},
    };
    const auto table = dastel::errorCodeTable();
    // This has to stop the test on a mismatch, because the loop below indexes both tables with the
    // same counter and would run past the end of a shorter expected list.
    ASSERT_EQ(table.size(), std::size(expected));
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].code, expected[i].code) << "row " << i + 1;
        // The texts are C strings, so the contents are compared and not the pointers.
        EXPECT_STREQ(table[i].text, expected[i].text) << "row " << i + 1;
        EXPECT_EQ(table[i].type, xParaError::TYPE_ERROR) << "row " << i + 1;
    }
    // Every code of the table finds its own row.
    for (const auto& row : expected) {
        // The constructor without a text and getpredefinedErr are two ways into the same lookup
        // and have to agree. If two rows shared a code, a search would find just one of them, and
        // the other row would fail on its text.
        const xParaError e(DastelErrorType(row.code), 0);
        EXPECT_EQ(e.getID(), row.code);
        EXPECT_EQ(e.getText(), row.text);
        predefinedErr p;
        getpredefinedErr(DastelErrorType(row.code), p);
        EXPECT_EQ(p.id, row.code);
        EXPECT_EQ(p.type, xParaError::TYPE_ERROR);
        EXPECT_EQ(p.text, row.text);
    }
}

TEST(EngineMessages, CodeLookup) {
    // The third argument is a prefix placed directly before the table text, so it has to bring its
    // own separator, here the colon and the space.
    const xParaError e(DASTEL_ERR_CONDITION_LIST_COUNT, 42, "Combinazione 'A': ");
    EXPECT_EQ(e.getText(), "Combinazione 'A': Numero di condizioni e numero di liste di carchi inconsitenti");
    EXPECT_EQ(e.getID(), 13);
    EXPECT_EQ(e.getType(), xParaError::TYPE_ERROR);
    EXPECT_EQ(e.getIdObj(), 42);

    // A code not in the table takes the first row, code included.
    for (int code : {0, 99, -1, 1}) {
        // An unknown code is not kept: 99 comes back as 1, so the caller cannot recover the
        // original number from the object. Code 1 is in the list because it is the first row
        // itself and must give the same result. A null prefix adds nothing to the text.
        const xParaError u(DastelErrorType(code), 7, nullptr);
        EXPECT_EQ(u.getID(), 1) << code;
        EXPECT_EQ(u.getText(), "Errore non definito") << code;
        predefinedErr p;
        getpredefinedErr(DastelErrorType(code), p);
        EXPECT_EQ(p.id, 1) << code;
        EXPECT_EQ(p.text, "Errore non definito") << code;
    }
    // A default-built record already equals the first row, the same result that a failed lookup
    // gives.
    const predefinedErr first;
    EXPECT_EQ(first.id, 1);
    EXPECT_EQ(first.type, xParaError::TYPE_ERROR);
    EXPECT_EQ(first.text, "Errore non definito");
}

TEST(EngineMessages, ConstructorsAndSetErr) {
    // An ID of -1 marks an error without a code. The same value in the object number means that no
    // object is attached.
    const xParaError none;
    EXPECT_EQ(none.getID(), -1);
    EXPECT_EQ(none.getType(), xParaError::TYPE_ERROR);
    EXPECT_EQ(none.getText(), "");
    EXPECT_EQ(none.getIdObj(), -1);

    // Free text also leaves the ID at -1. The type is independent of it, so a message without a
    // code can still be mere information.
    const xParaError freeText(std::string("testo"), 3, xParaError::TYPE_INFO);
    EXPECT_EQ(freeText.getID(), -1);
    EXPECT_EQ(freeText.getType(), xParaError::TYPE_INFO);
    EXPECT_EQ(freeText.getText(), "testo");

    // No table lookup: the text is kept as given, a null text is empty.
    const xParaError given(DASTEL_ERR_SECTION_INVALID, "altro", 4, xParaError::TYPE_WARNING);
    EXPECT_EQ(given.getID(), 23);
    EXPECT_EQ(given.getText(), "altro");
    EXPECT_EQ(given.getType(), xParaError::TYPE_WARNING);
    // The cast selects the overload that takes a C string. A std::string must not be built from a
    // null pointer, so null has to be turned into an empty text before that happens.
    const xParaError nullText(DASTEL_ERR_SECTION_INVALID, static_cast<const char*>(nullptr), 4, TE(1));
    EXPECT_EQ(nullText.getText(), "");
    // Code 50 is not in the table, yet it is kept because the text comes with it. The constructor
    // that looks the text up would have replaced the code with 1.
    const xParaError fromString(DastelErrorType(50), std::string("s"), 9, TE(2));
    EXPECT_EQ(fromString.getID(), 50);

    // One object is reused for the three calls, so each call has to overwrite what the one before
    // it left behind.
    xParaError e;
    e.SetErr(DASTEL_ERR_LOAD_UNDEFINED, std::string("x"), 11, xParaError::TYPE_WARNING);
    EXPECT_EQ(e.getID(), 14);
    EXPECT_EQ(e.getText(), "x");
    EXPECT_EQ(e.getIdObj(), 11);
    EXPECT_EQ(e.getType(), xParaError::TYPE_WARNING);
    e.SetErr(DASTEL_ERR_FORCE_NOT_FOUND, static_cast<const char*>(nullptr), 12, xParaError::TYPE_INFO);
    EXPECT_EQ(e.getText(), "");
    // This overload takes the type before the object number, the reverse of the coded ones. It
    // also has to drop the code set by the previous call and return the ID to -1, since equality
    // depends on that value.
    e.SetErr("libero", xParaError::TYPE_ERROR, 13);
    EXPECT_EQ(e.getID(), -1);
    EXPECT_EQ(e.getText(), "libero");
    EXPECT_EQ(e.getIdObj(), 13);
}

// Types outside 0 to 2 are forced in by a cast. They have no severity, so getErr gives
// PARAERR_NONE, but the display string still falls back to the error prefix, so the message is
// never shown without one.
TEST(EngineMessages, SeverityAndDisplayString) {
    const struct {
        int type;
        xParaErrorsType severity;
        const char* shown;
    } cases[] = {
        {0, PARAERR_ERROR, "Errore: x"},      {1, PARAERR_WARNING, "Attenzione: x"},
        {2, PARAERR_INFO, "Informazione: x"}, {7, PARAERR_NONE, "Errore: x"},
        {-1, PARAERR_NONE, "Errore: x"},
    };
    for (const auto& c : cases) {
        const xParaError e(std::string("x"), -1, TE(c.type));
        EXPECT_EQ(e.getErr(), c.severity) << c.type;
        EXPECT_EQ(e.MakeErrStr(), c.shown) << c.type;
    }
}

// The numeric types run against the ranking: 0 is an error and 2 is information. Taking the
// largest number would therefore pick the mildest message.
TEST(EngineMessages, WorstOfAList) {
    auto msg = [](int type) { return xParaError(std::string("m"), -1, TE(type)); };
    // In {1, 0, 2} the error in the middle wins, so neither the first nor the last entry decides.
    // Unknown types count as no severity: {5, 5} gives the same result as an empty list, and {0,
    // 5} is still an error.
    const struct {
        std::vector<int> types;
        xParaErrorsType worst;
    } cases[] = {
        {{2, 1}, PARAERR_WARNING},  // information, warning
        {{1, 0, 2}, PARAERR_ERROR}, // warning, error, information
        {{}, PARAERR_NONE},         {{5, 5}, PARAERR_NONE}, {{2}, PARAERR_INFO}, {{0, 5}, PARAERR_ERROR},
    };
    for (const auto& c : cases) {
        std::vector<xParaError> list;
        for (int t : c.types)
            list.push_back(msg(t));
        EXPECT_EQ(xParaError::getWorstErr(list), c.worst) << testing::PrintToString(c.types);
    }
}

// The left operand chooses the rule. If it has no code, the texts are compared; if it has one,
// code, object and type must all match and the text is ignored. Equality is therefore not
// symmetric: in the last two cases the same pair of values gives true one way round and false the
// other.
TEST(EngineMessages, Equality) {
    const struct {
        xParaError a, b;
        bool equal;
        const char* why;
    } cases[] = {
        {{std::string("a"), 1, TE(0)}, {std::string("a"), 1, TE(0)}, true, "free text, same text"},
        {{std::string("a"), 1, TE(0)}, {std::string("b"), 1, TE(0)}, false, "free text, other text"},
        {{DastelErrorType(5), "a", 1, TE(0)},
         {DastelErrorType(5), "b", 1, TE(0)},
         true,
         "coded: texts ignored"},
        {{DastelErrorType(5), "a", 1, TE(0)}, {DastelErrorType(6), "a", 1, TE(0)}, false, "other code"},
        {{DastelErrorType(5), "a", 1, TE(0)}, {DastelErrorType(5), "a", 2, TE(0)}, false, "other object"},
        {{DastelErrorType(5), "a", 1, TE(0)}, {DastelErrorType(5), "a", 1, TE(1)}, false, "other type"},
        {{std::string("a"), 1, TE(0)},
         {DastelErrorType(5), "a", 1, TE(0)},
         true,
         "left free text: texts compared"},
        {{DastelErrorType(5), "a", 1, TE(0)},
         {std::string("a"), 1, TE(0)},
         false,
         "left coded: codes compared"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.a == c.b, c.equal) << c.why;
}

// The factor is |resistance / action|, limited to 1e10, and the same limit stands in for the
// division when the action is zero. For example, 1 / 1e-12 would be 1e12 and comes back as 1e10.
// Signs are dropped, so a resistance of -2 against an action of 4 gives 0.5, below 1. Negative
// zero compares equal to zero and takes the same path.
TEST(EngineMessages, SafetyFactor) {
    const struct {
        double action, resistance, sf;
    } cases[] = {
        {0.0, 5.0, 1e10},                     // zero action
        {-0.0, 5.0, 1e10},  {-2.0, 5.0, 2.5}, // |5 / -2|
        {4.0, -2.0, 0.5},                     // |-2 / 4|: a failure
        {1e-12, 1.0, 1e10},                   // capped
        {2.0, 0.0, 0.0},    {3.0, 3.0, 1.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalculateSF(c.action, c.resistance), c.sf) << c.action << " " << c.resistance;
}

TEST(EngineMessages, Tolerances) {
    // The pointer is kept for the whole test to show that later changes reach the same instance.
    const xTolerances* t = getTolerances();
    // This holds only while the shared instance still has its defaults, so a test that runs
    // earlier in the same process must not leave other values in it.
    for (double v : {t->tol0, t->zero, t->tol2, t->area, t->samePoint, t->linePoly1, t->linePoly2, t->angle})
        EXPECT_EQ(v, 1e-6);
    xTolerances other;
    other.angle = 0.5;
    setTolerances(other);
    EXPECT_EQ(getTolerances()->angle, 0.5);
    // setTolerances writes into the existing instance and does not replace it, so pointers
    // obtained earlier stay valid and see the new values.
    EXPECT_EQ(getTolerances(), t);
    setTolerances(*getTolerances()); // the instance itself: nothing happens
    EXPECT_EQ(getTolerances()->angle, 0.5);
    // Without this step, tests that run later in the same process would work with an angle
    // tolerance of 0.5.
    setTolerances(xTolerances());
}

TEST(EngineMessages, NameTables) {
    using Names = std::map<int, std::string>;
    // The tables are keyed by different enum types, so the keys are turned into integers and a
    // single map type serves for all the comparisons. This also fixes the numeric value of each
    // key: reordering an enum fails here even if the names stay the same.
    auto asInts = [](const auto* table) {
        Names out;
        for (const auto& [key, name] : *table)
            out.emplace(int(key), name);
        return out;
    };
    // Whole maps are compared, so an added entry fails just as a missing or renamed one does. The
    // same holds for the tables below.
    EXPECT_EQ(asInts(xGetChecksTypeMap()), (Names{
                                               {0, "Atto di moto rigido"},
                                               {1, "Carico limite verticale"},
                                               {2, "Sfilamento ancoraggi"},
                                               {3, "Stabilita' globale"},
                                               {4, "Resistenza strutturale ancoraggi"},
                                               {5, "Resistenza strutturale paratia"},
                                               {6, "Resistenza strutturale trave"},
                                               {7, "Verifica sifonamento"},
                                               {8, "Verifica sollevamento"},
                                               {9, "Controllo degli spostamenti"},
                                           }));
    EXPECT_EQ(asInts(xGetCombTypeMap()), (Names{
                                             {0, "Non Sismica (SLU)"},
                                             {1, "Sismica"},
                                             {2, "Rara"},
                                             {3, "Frequente"},
                                             {4, "Quasi Permanente"},
                                             {5, "Accidentale"},
                                         }));
    EXPECT_EQ(asInts(xcheckUlsFactorsMap()), (Names{
                                                 {0, "Resistenza terreno a valle"},
                                                 {1, "Stabilita' globale"},
                                                 {2, "Resistenza pali alla base"},
                                                 {3, "Resistenza laterale pali in compressione"},
                                                 {4, "Resistenza laterale pali in trazione"},
                                                 {5, "Resistenza ancoraggi"},
                                                 {6, "Sifonamento"},
                                                 {7, "Sollevamento"},
                                             }));
    EXPECT_EQ(asInts(xAnchorCsiDataMap()), (Names{{0, "Valori medi"}, {1, "Valori minimi"}}));
    EXPECT_EQ(asInts(xSoilCoeffKTypeMap()), (Names{
                                                {0, "Coefficiente di spinta a riposo K0"},
                                                {1, "Coefficiente di spinta attiva Ka"},
                                                {2, "Valore medio tra K0 e Ka"},
                                            }));
    // The flag is true for Mononobe - Okabe and Wood, the two earthquake thrust formulations, and
    // false for the three static ones.
    const std::map<int, frmtype> formulations = {
        {0, {false, "Spinta a riposo"}}, {1, {false, "Rankine"}}, {2, {false, "Coulomb"}},
        {3, {true, "Mononobe - Okabe"}}, {4, {true, "Wood"}},
    };
    // The values here are records and not strings, so asInts cannot be used and the keys are
    // converted by a loop of its own.
    std::map<int, frmtype> got;
    for (const auto& [key, value] : *xformulType_Map())
        got.emplace(int(key), value);
    EXPECT_EQ(got, formulations);

    // One process-wide table each.
    EXPECT_EQ(xGetChecksTypeMap(), xGetChecksTypeMap());
    EXPECT_EQ(xformulType_Map(), xformulType_Map());

    // Just the indices 0 to 2 have a name. Others, negative ones included, give an empty string,
    // so a caller has to be ready for an empty name.
    EXPECT_EQ(getPredefined_CondName(0), "Permanente strutturali");
    EXPECT_EQ(getPredefined_CondName(1), "Permanenti geotecniche");
    EXPECT_EQ(getPredefined_CondName(2), "Spinta idrostatica");
    EXPECT_EQ(getPredefined_CondName(3), "");
    EXPECT_EQ(getPredefined_CondName(-1), "");
}

// The results must match printf in the C locale character for character, because they become part
// of message texts.
TEST(EngineMessages, NumbersInMessagesUseADot) {
    // The fixed form keeps its trailing zeros and must cope with long numbers: 1e20 with one
    // decimal takes 23 characters. The general form keeps six significant digits and drops
    // trailing zeros, so 1234567 becomes 1.23457e+06. It changes to an exponent when that is below
    // -4 or at least 6, which is why 1e-5 is written as 1e-05 while 0.1 stays plain.
    const struct {
        std::string got, expected;
    } cases[] = {
        {dastel::formatFixed(-2.0, 2), "-2.00"}, // printf "%.*lf", 2
        {dastel::formatFixed(1234.5678, 2), "1234.57"},
        {dastel::formatFixed(0.125, 0), "0"},
        {dastel::formatFixed(1e20, 1), "100000000000000000000.0"},
        {dastel::formatGeneral(20.0), "20"}, // printf "%lg"
        {dastel::formatGeneral(0.1), "0.1"},
        {dastel::formatGeneral(1234567.0), "1.23457e+06"},
        {dastel::formatGeneral(1e-5), "1e-05"},
        {dastel::formatGeneral(-3.25), "-3.25"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

} // namespace
