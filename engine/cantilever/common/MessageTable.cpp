/*
 * Turns a numeric result code into a text, a status type and a flag. A constant array holds the
 * Italian source rows; the first lookup turns it into a map keyed by code, translating on the way,
 * and later lookups just search that map. An empty map is the one sign that the fill is still due,
 * so nothing else may insert into it beforehand. A code that the map lacks takes a separate path,
 * which builds its answer on the spot and stores nothing.
 */
#include "engine/cantilever/common/MessageTable.h"

#include "translation/Lingwe.h"

#include <map>

namespace fennic {

namespace {

// One source row, made of plain numbers, flags and pointers to literals, so the array needs no
// start-up code and is ready even for a lookup from another static initialiser. Rows are told
// apart by code alone, not by position or wording: "soddisfatta" serves 65, 71 and 73, among
// others.
struct MessageTableEntry {
    int code;
    // Points to a literal, while the map stores a std::string of its own. The wording doubles as
    // the key handed to iTranslate, so even a corrected space or accent makes it a different key.
    const char* text;
    // Cast to mStatusType in the fill without a range check. The rows use 0, 1 and 2: code 65 has
    // 0, its counterpart 66 has 1 and the error 17 has 2.
    int type;
    // Set for codes 1 to 6, 11, 12, 34, 35 and 42, which are all of type 2. The type does not
    // imply the flag: code 7 is also of type 2 and has it clear.
    bool flag;
    bool translated; // false for the texts stored exactly as written
};

// Every code, its Italian text (the translation key), its status type and flag.
const MessageTableEntry messageTableEntries[] = {
    {0, "eseguito", 0, false, true},
    {1, "errore interno: impossibile individuare la sezione di spinta; contattare il supporto tecnico", 2,
     true, true},
    {2, "errore interno: impossibile calcolare i coefficienti di spinta; contattare il supporto tecnico", 2,
     true, true},
    {3, "errore interno: impossibile definire il profilo di monte; contattare il supporto tecnico", 2, true,
     true},
    {4, "errore interno: impossibile definire la stratigrafia; contattare il supporto tecnico", 2, true,
     true},
    {5, "errore interno: proprieta' degli strati non disponibili; contattare il supporto tecnico", 2, true,
     true},
    {6, "parametro correttivo dell'angolo di resistenza a taglio nullo", 2, true, true},
    {7, "parametro correttivo della coesione nullo", 2, false, true},
    {8, "parametro correttivo della coesione non drenata nullo", 2, false, true},
    {9, "parametro correttivo del peso specifico del terreno nullo", 2, false, true},
    {10,
     "errore interno: impossibile spezzare lo strato di terreno sotto in corrispondenza della falda; "
     "contattare il supporto tecnico",
     2, false, true},
    {11,
     "errore interno: intersezione verticale per il tacco fondazione e profilo di monte nulla; contattare il "
     "supporto tecnico",
     2, true, true},
    {12,
     "errore interno: impossibile determinate il diagramma di spinta del terreno; contattare il supporto "
     "tecnico",
     2, true, true},
    {13,
     "errore interno: impossibile definire il punto di applicazione della risultante; contattare il supporto "
     "tecnico",
     2, false, true},
    {14,
     "errore interno: impossibile calcolare la spinta dovuta ai carichi nastriformi agenti sul terrapieno; "
     "contattare il supporto tecnico",
     2, false, true},
    {15,
     "errore interno: impossibile calcolare la spinta dovuta ai carichi lineari agenti sul terrapieno; "
     "contattare il supporto tecnico",
     2, false, true},
    {16,
     "errore interno: impossibile calcolare la spinta dovuta ai carichi puntiformi agenti sul terrapieno; "
     "contattare il supporto tecnico",
     2, false, true},
    {17, "equilibrio in fondazione non soddisfatto: grande eccentricita' dei carichi", 2, false, true},
    {18, "impossibile eseguire la verifica in presenza di pali", 2, false, true},
    {19, "pali assenti", 2, false, true},
    {20,
     "errore interno: impossibile eseguire la verifica a carico limite verticale pali; contattare il "
     "supporto tecnico",
     2, false, true},
    {21,
     "errore interno: impossibile eseguire la verifica a carico limite orizzontale pali; contattare il "
     "supporto tecnico",
     2, false, true},
    {22,
     "errore interno: impossibile eseguire la verifica a carico limite della fondazione superficiale; "
     "contattare il supporto tecnico",
     2, false, true},
    {23, "percentuale geometrica d'armatura minima > di quella massima", 2, false, true},
    {24, "inclinazione eccessiva della risultante dei carichi in fondazione", 2, false, true},
    {25,
     "errore interno: impossibile eseguire la verifica di stabilita' globale; contattare il supporto tecnico",
     2, false, true},
    {26, "errore nella definizione della griglia dei centri", 2, false, true},
    {27,
     "impossibile definire i cerchi di crisi minimi e massimi: aumentare l'estensione del terreno a valle, a "
     "monte e in profondita'",
     2, false, true},
    {28,
     "errore interno: impossibile definire la sezione in C.A. di verifica; contattare il supporto tecnico", 2,
     false, true},
    {29, "lunghezza monconi maggiore dell'altezza dello stelo", 2, false, true},
    {30, "rapporto geometrico di armatura minimo > di quello massimo", 2, false, true},
    {31, "interasse minimo monconi > di quello massimo", 2, false, true},
    {32, "interasse minimo ferri stelo > di quello massimo", 2, false, true},
    {33, "interasse minimo ferri in fondazione > di quello massimo", 2, false, true},
    {34, "terreno non valido", 2, true, true},
    {35, "materiale muro non valido", 2, true, true},
    {36, "materiale pali non valido", 2, false, true},
    {37, "criterio di verifica mensola in elevazione non valido", 2, false, true},
    {38, "criterio di verifica mensole di fondazione non valido", 2, false, true},
    {39, "criterio di verifica pali non valido", 2, false, true},
    {40, "parametri combinazione non validi", 2, false, true},
    {41, "spettro non valido", 2, false, true},
    {42, "terreno non spingente: controllare il valore della coesione assegnata", 2, true, true},
    {43,
     "errore interno: impossibile definire il carico per il calcolo delle sollecitazioni nella mensola in "
     "elevazione; contattare il supporto tecnico",
     2, false, true},
    {44,
     "errore interno: impossibile calcolare le sollecitazioni nella mensola in elevazione; contattare il "
     "supporto tecnico",
     2, false, true},
    {45, "errore interno: elemento linea non trovato nella mappa; contattare il supporto tecnico", 2, false,
     true},
    {46,
     "errore interno: impossibile generare il vettore ascisse relativo ai diagrammi delle sollecitazioni; "
     "contattare il supporto tecnico",
     2, false, true},
    {47, "errore interno: impossibile individuare l'angolo di direzione; contattare il supporto tecnico", 2,
     false, true},
    {48,
     "errore interno: punto di applicazione del carico non appartenente all'elemento beam; contattare il "
     "supporto tecnico",
     2, false, true},
    {49, "errore interno: impossibile determinare la risultante; contattare il supporto tecnico", 2, false,
     true},
    {50,
     "errore interno: impossibile sottrarre dal vettore spinta il peso del terreno fittizio; contattare il "
     "supporto tecnico",
     2, false, true},
    {51,
     "attrito terra/muro e adesione nulli per il terreno di fondazione: assegnare ad almeno uno dei "
     "parametri un valore appropriato",
     2, false, true},
    {52,
     "spinta del terreno nulla: la coesione assegnata al terreno di monte e' tale che il terrapieno e' in "
     "grado di autosostenersi",
     2, false, true},
    {53, "errore interno: impossibile applicare il metodo di bisezione; contattare il supporto tecnico", 2,
     false, true},
    {54, "errore interno: impossibile estrarre il contorno della fondazione; contattare il supporto tecnico",
     2, false, true},
    {55, "errore interno: impossibile estrarre il contorno dello stelo; contattare il supporto tecnico", 2,
     false, true},
    {56, "impossibile eseguire l'inviluppo delle sollecitazioni", 2, false, true},
    {57, "coeff. parziale per la capacita' portante della fondazione: valore non valido", 2, false, true},
    {58, "coeff. parziale per la resistenza a scorrimento: valore non valido", 2, false, true},
    {59, "coeff. parziale per la resistenza del terreno a valle: valore non valido", 2, false, true},
    {60, "coeff. parziale per la verifica di stabilita' globale: valore non valido", 2, false, true},
    {61, "coefficiente parziale per la resistenza alla base del palo: valore non valido", 2, false, true},
    {62, "coefficiente parziale per la resistenza laterale del palo: valore non valido", 2, false, true},
    {63, "coefficiente parziale per la resistenza laterale del palo in trazione: valore non valido", 2, false,
     true},
    {64, "coefficiente parziale per la resistenza dei pali soggetti a carichi trasversali: valore non valido",
     2, false, true},
    {65, "soddisfatta", 0, false, true},
    {66, "non soddisfatta", 1, false, true},
    {67, "verifica stelo soddisfatta, verifica fondazione non soddisfatta", 1, false, true},
    {68, "verifica stelo non soddisfatta", 1, false, true},
    {69, "verifica stelo non soddisfatta, verifica fondazione soddisfatta", 1, false, true},
    {70, "verifica fondazione non soddisfatta", 1, false, true},
    {71, "soddisfatta", 0, false, true},
    {72, "non soddisfatta", 1, false, true},
    {73, "soddisfatta", 0, false, true},
    {74, "non soddisfatta", 1, false, true},
    {75, "soddisfatta", 0, false, true},
    {76, "non soddisfatta", 1, false, true},
    {77, "soddisfatta", 0, false, true},
    {78, "non soddisfatta", 1, false, true},
    {79, "soddisfatta", 0, false, true},
    {80, "non soddisfatta", 1, false, true},
    {81, "soddisfatta", 0, false, true},
    {82, "non soddisfatta", 1, false, true},
    {83, "soddisfatta", 0, false, true},
    {84, "non soddisfatta", 1, false, true},
    {85, "verifica tensioni di esercizio stelo soddisfatta", 0, false, true},
    {86, "verifica tensioni di esercizio stelo non soddisfatta", 1, false, true},
    {87, "verifica tensioni di esercizio fondazione soddisfatta", 0, false, true},
    {88, "verifica tensioni di esercizio fondazione non soddisfatta", 1, false, true},
    {89,
     "verifica tensioni di esercizio stelo soddisfatta, verifica tensioni di esercizio fondazione non "
     "soddisfatta",
     1, false, true},
    {90,
     "verifica tensioni di esercizio stelo non soddisfatta, verifica tensioni di esercizio fondazione "
     "soddisfatta",
     1, false, true},
    {91, "soddisfatta", 0, false, true},
    {92, "non soddisfatta", 1, false, true},
    {93, "verifica fessurazione stelo soddisfatta", 0, false, true},
    {94, "verifica fessurazione stelo non soddisfatta", 1, false, true},
    {95, "verifica fessurazione fondazione soddisfatta", 0, false, true},
    {96, "verifica fessurazione fondazione non soddisfatta", 1, false, true},
    {97, "verifica fessurazione stelo soddisfatta, verifica fessurazione fondazione non soddisfatta", 1,
     false, true},
    {98, "verifica fessurazione stelo non soddisfatta, verifica fessurazione fondazione soddisfatta", 1,
     false, true},
    {99, "soddisfatta", 0, false, true},
    {100, "non soddisfatta", 1, false, true},
    {101, "verifica disabilitata: controllare i settaggi nei criteri di verifica", 1, false, false},
    {102, "nessuna combinazione rara o quasi permanente e' presente nello scenario di calcolo", 2, false,
     true},
    {103, "nessuna combinazione frequente o quasi permanente e' presente nello scenario di calcolo", 2, false,
     true},
    {104, "armature compresse, impossibile eseguire la verifica a fessurazione", 2, false, false},
    {105, "armatura non disposta: settare almeno una combinazione con verifiche strutturali", 2, false, true},
    {106,
     "classe di esposizione scelta non utilizzabile nella verifica secondo EC2: settare una delle classi "
     "riportate nell'EC2 nei criteri di verifica",
     2, false, true},
    {107,
     "errore nella definizione dei valori limite (utente) di apertura delle fessure: contattare l'assistenza",
     2, false, true},
    {108,
     "errore nella definizione dei valori limite utente delle tensioni di esercizio: contattare l'assistenza",
     2, false, true},
    {109,
     "errore nel calcolo automatico dei valori limite di apertura delle fessure: contattare l'assistenza", 2,
     false, true},
    {110,
     "impossibile definire i cerchi di crisi: tutti i cerchi della griglia dei centri attraversano il muro; "
     "modificare la posizione dei centri o i raggi minimi e massimi",
     2, false, true},
    {111,
     "centro della griglia non esaminato: tutti i suoi cerchi attraversano il muro; modificare la posizione "
     "del centro o i raggi minimi e massimi",
     1, false, true},
};

// Kept apart from the rows because it belongs to no particular code. It is translated on use, so
// after a change of language it can come out in the new one while the stored texts keep the old.
const char messageTableUnknownText[] = "descrizione errore sconosciuta!!!";

// Hands out one map by reference, so that the fill, the lookups and the size query work on the
// same object. Being local to the function, it is constructed at the first call, whatever order
// the static initialisers run in. The language guards that construction against concurrent calls,
// but not the fill that follows.
std::map<int, mCodeDescription>& messageTable() {
    static std::map<int, mCodeDescription> table;
    return table;
}

// Expects an empty map and adds one entry per row, for codes 0 to 111. The texts are whatever
// iTranslate returns during this single pass, so the text domain should be bound earlier; the
// load-time initialiser does that through iBindLocale and leaves this table alone.
void fillMessageTable(std::map<int, mCodeDescription>& table) {
    for (const MessageTableEntry& e : messageTableEntries) {
        mCodeDescription d;
        // Code 104 has `translated` false, so its Italian text is stored unchanged and never
        // reaches iTranslate; code 105 has it true and stores the returned text.
        d.Text = e.translated ? iTranslate(e.text) : e.text;
        d.Type = static_cast<mStatusType>(e.type);
        d.Flag = e.flag;
        // emplace keeps the entry already present when a key repeats, so a second row with the
        // same code would be dropped silently and the size would fall short of the number of rows.
        table.emplace(e.code, d);
    }
}

} // namespace

// Both paths set all three fields, so a caller can reuse one mCodeDescription over several calls
// with nothing left from the previous code. Code 66, for example, gives the translation of "non
// soddisfatta", type 1 and a clear flag.
void solverCodeDescription(int code, mCodeDescription& out) {
    std::map<int, mCodeDescription>& table = messageTable();
    // Has to come before the search, since in an empty map even code 0 would look unknown. A map
    // with a single entry already counts as filled, which is why no second thread may look in
    // while the first is filling.
    if (table.empty()) {
        fillMessageTable(table);
    }
    // find leaves the map as it is when the code is missing. Indexing with [] would insert a
    // default entry, raise the size above 112 and make the next lookup of that code succeed with
    // an empty text.
    const auto found = table.find(code);
    if (found != table.end()) {
        // Copies the entry, string included, so the caller may change its result without touching
        // the table.
        out = found->second;
        return;
    }
    // Reached for a code such as 112 or -1. The error type set below keeps an unknown code from
    // passing as a satisfied check.
    out.Text = iTranslate(messageTableUnknownText);
    out.Type = mStatusError;
    out.Flag = false;
}

// Reads the map without filling it. A first lookup of an unknown code fills it too: after asking
// for code 112 the size is 112, not 113.
std::size_t solverCodeTableSize() {
    return messageTable().size();
}

} // namespace fennic
