/*
 * Builds, compares and ranks calculation messages, each made of a code, a severity, a text and the
 * id of the object concerned. A message built from a code alone takes severity and text from the
 * table through findRow, and the text is translated at that moment. The other constructors and
 * SetErr store the caller's text untranslated. Each table row is an error, so warnings and
 * information come in only with a type given by the caller. The severity then drives the prefix in
 * MakeErrStr and the ranking in getWorstErr.
 */
#include "engine/wall/model/xParaError.h"

#include "translation/Lingwe.h"

#include <utility>

namespace {

// Rows 7 to 35 are not in code order; the texts are translation keys, spelt as stored.
const dastel::ErrorCodeRow kCodeTable[] = {
    {DASTEL_ERR_UNDEFINED, xParaError::TYPE_ERROR, "Errore non definito"},
    {DASTEL_ERR_LOAD_TOO_INCLINED, xParaError::TYPE_ERROR,
     "Carico troppo inclinato nella valutazione del carico limite"},
    {DASTEL_ERR_STRATIGRAPHY_INVALID, xParaError::TYPE_ERROR, "Stratigrafia assente o non valida"},
    {DASTEL_ERR_NO_LAYER_INTERSECTION, xParaError::TYPE_ERROR,
     "Nessuna intersezione degli strati con la verticale"},
    {DASTEL_ERR_NO_PILE_WALL, xParaError::TYPE_ERROR, "Nessuna paratia di pali definita"},
    {DASTEL_ERR_EXCAVATION_NODE_NOT_FOUND, xParaError::TYPE_ERROR,
     "Nodo corrispondente alla quota di fondo scavo non trovato"},
    {DASTEL_ERR_CONDITION_LIST_COUNT, xParaError::TYPE_ERROR,
     "Numero di condizioni e numero di liste di carchi inconsitenti"},
    {DASTEL_ERR_LOAD_UNDEFINED, xParaError::TYPE_ERROR, "Carico non definito"},
    {DASTEL_ERR_NO_FEM_NODES, xParaError::TYPE_ERROR, "Nessun nodo FEM presente"},
    {DASTEL_ERR_NO_FEM_ELEMENTS, xParaError::TYPE_ERROR, "Nessun elemento FEM presente"},
    {DASTEL_ERR_FEM_NODE_NOT_FOUND, xParaError::TYPE_ERROR, "Nodo FEM non trovato"},
    {DASTEL_ERR_SYSTEM_NOT_SOLVED, xParaError::TYPE_ERROR,
     "Soluzione del sistema di equazioni non effettuata, controllare la labilita'"},
    {DASTEL_ERR_ANCHORED_NODE_COUNT, xParaError::TYPE_ERROR,
     "Numero di nodi FEM ancorati non corrispondente al numero di ancoraggi"},
    {DASTEL_ERR_FORCE_NOT_FOUND, xParaError::TYPE_ERROR, "Forza non trovata"},
    {DASTEL_ERR_RESULT_COUNT, xParaError::TYPE_ERROR,
     "Numero errato di risultati verso il numero di combinazioni"},
    {DASTEL_ERR_CIRCULAR_SECTION_UNDEFINED, xParaError::TYPE_ERROR, "Sezione circolare non definita"},
    {DASTEL_ERR_NO_CHECK_ENABLED, xParaError::TYPE_ERROR,
     "Nessuna verifica abilitata nello scenario corrente"},
    {DASTEL_ERR_REINF_SETTINGS_INVALID, xParaError::TYPE_ERROR, "Impostazioni armatura non valide"},
    {DASTEL_ERR_REINF_INVALID_FOR_SECTION, xParaError::TYPE_ERROR,
     "Armatura non valida per la sezione corrente"},
    {DASTEL_ERR_SECTION_INVALID, xParaError::TYPE_ERROR, "Sezione non valida"},
    {DASTEL_ERR_STEEL_PARTIAL_FACTOR_ZERO, xParaError::TYPE_ERROR,
     "Coefficiente parziale del materiale acciaio nullo"},
    {DASTEL_ERR_ANCHOR_AREA_ZERO, xParaError::TYPE_ERROR, "Sezione della barra/cavo di ancoraggio nulla"},
    {DASTEL_ERR_ANCHOR_BULB_MISSING, xParaError::TYPE_ERROR, "Bulbo di ancoraggio assente"},
    {DASTEL_ERR_PULLOUT_FACTOR_ZERO, xParaError::TYPE_ERROR,
     "Coefficiente parziale per la resistenza a sfilamento dell'ancoraggio nullo"},
    {DASTEL_ERR_FAILURE_CIRCLES, xParaError::TYPE_ERROR,
     "Definizione cerchi di crisi minimo e massimo errata"},
    {DASTEL_ERR_STABILITY_FACTORS, xParaError::TYPE_ERROR,
     "Coefficienti parziali per le verifiche SLU della stabilita' errati"},
    {DASTEL_ERR_EMPTY_CENTRE_GRID, xParaError::TYPE_ERROR, "Griglia dei centri vuota"},
    {DASTEL_ERR_EMPTY_POLYGONS, xParaError::TYPE_ERROR, "Vettore dei poligoni vuoto"},
    {DASTEL_ERR_STABILITY_FORMULATION, xParaError::TYPE_ERROR,
     "Formulazione verifica stabilita' non supportata"},
    {DASTEL_ERR_NODE_COUNT_MISMATCH, xParaError::TYPE_ERROR, "Numero di nodi non congruente con il modello"},
    {DASTEL_ERR_CIRCLE_ABOVE_CENTRE, xParaError::TYPE_ERROR,
     "Il cerchio interseca il profilo ad una quota maggiore di quella del centro del cerchio"},
    {DASTEL_ERR_ULTIMATE_PRESSURE_SETTINGS, xParaError::TYPE_ERROR,
     "Settaggi per la pressione ultima per il terreno non trovati, controllare gli intervalli nel criterio "
     "della parete"},
    {DASTEL_ERR_NO_EQUILIBRIUM, xParaError::TYPE_ERROR,
     "equilibrio impossibile, la resistenza del terreno non basta: aumentare l'infissione o i vincoli"},
    {DASTEL_ERR_NO_REINF_AT_ABSCISSA, xParaError::TYPE_ERROR, "Armatura non presente per l'ascissa corrente"},
    {DASTEL_ERR_HYDRAULIC_NO_WATER_TABLE, xParaError::TYPE_ERROR,
     "Verifica idraulica richiesta in assenza di falda"},
    {DASTEL_ERR_ANCHOR_FREE_LENGTH_ZERO, xParaError::TYPE_ERROR, "Lunghezza libera dell'ancoraggio nulla"},
    {DASTEL_ERR_NO_PILES, xParaError::TYPE_ERROR, "Numero di pali della paratia nullo"},
    {DASTEL_ERR_CORRELATION_FACTOR_ZERO, xParaError::TYPE_ERROR, "Fattore di correlazione nullo"},
    {DASTEL_ERR_NO_COMBINATIONS, xParaError::TYPE_ERROR, "Nessuna combinazione di carico da calcolare"},
    {DASTEL_ERR_SOIL_OCR, xParaError::TYPE_ERROR, "Errore: OCR del terreno non valido"},
    {DASTEL_ERR_NONLINEAR_NOT_SETTLED, xParaError::TYPE_ERROR,
     "calcolo non lineare non convergente entro il numero massimo di iterazioni: nessun risultato, aumentare "
     "il numero massimo di iterazioni del solutore non lineare (\"Iterazioni max\" nel gruppo \"Solutore\" "
     "del calcolo)"},
    {DASTEL_ERR_NOT_IN_EQUILIBRIUM, xParaError::TYPE_ERROR,
     "soluzione non in equilibrio (carichi, molle e reazioni dei vincoli non si bilanciano): nessun "
     "risultato, controllare rigidezze e vincoli del modello"},
    {DASTEL_ERR_SLOPE_TOO_STEEP, xParaError::TYPE_ERROR,
     "terreno inclinato quanto o piu' del suo angolo d'attrito: nessuna spinta limite, il pendio non e' "
     "stabile"},
    {DASTEL_ERR_LOAD_ON_EXCAVATION_SIDE, xParaError::TYPE_ERROR,
     "carico sul lato di scavo (posizione negativa): i carichi sul terreno agiscono solo a monte della "
     "paratia"},
    {DASTEL_ERR_SPRING_LIMIT_NOT_FINITE, xParaError::TYPE_ERROR,
     "limite di una molla del terreno non numerico: nessun risultato, controllare i parametri del terreno "
     "e i coefficienti sismici"},
};

// Linear search that always yields a row, so callers need no failure path. Row 0 must stay the
// undefined error, because it is the answer for every code not found.
const dastel::ErrorCodeRow& findRow(DastelErrorType code) {
    // Starts at 1 because row 0 is returned anyway when nothing matches.
    for (std::size_t i = 1; i < std::size(kCodeTable); ++i)
        if (kCodeTable[i].code == code)
            return kCodeTable[i];
    return kCodeTable[0];
}

} // namespace

// For a code that is not in the table, id becomes that of row 0 and the code passed in is lost.
xParaError::xParaError(DastelErrorType code, std::int64_t idObj, const char* prefix) : idObj(idObj) {
    const dastel::ErrorCodeRow& row = findRow(code);
    id = row.code;
    type = row.type;
    // The prefix goes in front untranslated and without a separator, so the caller supplies any
    // space or colon: "P1: " with DASTEL_ERR_FORCE_NOT_FOUND gives "P1: " followed by the
    // translated "Forza non trovata". A null prefix leaves the table text alone.
    if (prefix)
        text = prefix;
    text += iTranslate(row.text);
}

xParaError::xParaError(std::string text, std::int64_t idObj, typeErr type)
    : type(type), text(std::move(text)), idObj(idObj) {}

// A null text is stored as an empty string, since building a std::string from a null pointer is
// undefined.
xParaError::xParaError(DastelErrorType code, const char* text, std::int64_t idObj, typeErr type)
    : id(code), type(type), text(text ? text : ""), idObj(idObj) {}

xParaError::xParaError(DastelErrorType code, std::string text, std::int64_t idObj, typeErr type)
    : id(code), type(type), text(std::move(text)), idObj(idObj) {}

// Overwrites all four fields, so nothing of an earlier message remains. The parameters hide the
// members of the same name, hence the this-> on each assignment.
void xParaError::SetErr(DastelErrorType code, const std::string& text, std::int64_t idObj, typeErr type) {
    this->id = code;
    this->text = text;
    this->idObj = idObj;
    this->type = type;
}

void xParaError::SetErr(DastelErrorType code, const char* text, std::int64_t idObj, typeErr type) {
    // The explicit std::string selects the overload above; passing the bare pointer would call
    // this same method again without end.
    SetErr(code, std::string(text ? text : ""), idObj, type);
}

// For messages without a code: -1 is the mark that makes operator== compare texts. Here type comes
// before idObj, the reverse of the other overloads, and the call below swaps them back.
void xParaError::SetErr(const char* text, typeErr type, std::int64_t idObj) {
    SetErr(static_cast<DastelErrorType>(-1), text, idObj, type);
}

xParaErrorsType xParaError::getErr() const {
    switch (type) {
    case TYPE_ERROR:
        return PARAERR_ERROR;
    case TYPE_WARNING:
        return PARAERR_WARNING;
    case TYPE_INFO:
        return PARAERR_INFO;
    }
    // Reached only when type holds none of the three listed values.
    return PARAERR_NONE;
}

// The prefix is translated on each call, while the text was fixed when the message was set, so a
// language change in between affects the prefix only. Any type other than warning or information
// gets the error prefix.
std::string xParaError::MakeErrStr() const {
    const char* prefix = "Errore: ";
    if (type == TYPE_WARNING)
        prefix = "Attenzione: ";
    else if (type == TYPE_INFO)
        prefix = "Informazione: ";
    return iTranslate(prefix) + text;
}

bool xParaError::operator==(const xParaError& other) const {
    if (type != other.type || idObj != other.idObj)
        return false;
    // Messages without a code can only be told apart by their text. With a code the text is
    // ignored, so the same code on the same object is equal even when the prefixes differ.
    if (id == -1)
        return text == other.text;
    return id == other.id;
}

// Gives PARAERR_NONE for an empty list. The comparison needs the enumerators to rise with
// severity, with PARAERR_NONE lowest and PARAERR_ERROR highest.
xParaErrorsType xParaError::getWorstErr(const std::vector<xParaError>& errors) {
    xParaErrorsType worst = PARAERR_NONE;
    for (const xParaError& e : errors) {
        const xParaErrorsType severity = e.getErr();
        if (severity > worst) {
            // Nothing ranks above an error, so the rest of the list is skipped: for information,
            // error, warning the loop ends at the second entry.
            if (severity == PARAERR_ERROR)
                return PARAERR_ERROR;
            worst = severity;
        }
    }
    return worst;
}

// Starts as the undefined error of row 0, the same content getpredefinedErr gives for an unknown
// code.
predefinedErr::predefinedErr()
    : id(kCodeTable[0].code), type(kCodeTable[0].type), text(iTranslate(kCodeTable[0].text)) {}

namespace dastel {

// The span views the static table, so it stays valid for the whole run. Row 0 is included, and the
// texts are the untranslated keys.
std::span<const ErrorCodeRow> errorCodeTable() {
    return kCodeTable;
}

void getpredefinedErr(DastelErrorType id, predefinedErr& out) {
    const ErrorCodeRow& row = findRow(id);
    // Takes the code of the row, not the argument, so a caller can see from out.id that an unknown
    // code fell back to row 0.
    out.id = row.code;
    out.type = row.type;
    out.text = iTranslate(row.text);
}

} // namespace dastel
