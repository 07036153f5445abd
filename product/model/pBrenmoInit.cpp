// Brenmo_Init: the aliases, icons and property texts of the product's classes, once per process.

#include "product/model/Brenmo.h"

#include "framework/scene/document/iClassIcons.h"
#include "platform/kestrum/Kestrum.h"
#include "platform/kestrum/KestrumDomain.h"
#include "translation/Lingwe.h"

#include <QString>

#include <cstring>
#include <iterator>
#include <limits>
#include <string>

namespace {

using brenmo::pPropertyTextRecord;

// These constants are the class names under which texts, aliases and icons are set, so each must
// equal the name in the class's BRENMO_CLASS line. A wrong name still compiles, since it is only a
// string. The tables for the family classes and the domains spell their names out instead, so a
// renamed class has to be changed there too. This one has a single text row and neither an alias
// nor an icon in the tables below.
constexpr const char* Applied = "pAppliedConstraintGroup";
// Its rows in records[] use the property names registered by pAnchorGroup, such as "cableDiam";
// the two spellings must stay equal, including case, for a text to reach its property.
constexpr const char* Anchor = "pAnchorGroup";
// Has a property "fyk" in N/mmq, while the family's "mCriterionGroup" has one of the same name in
// kg/cmq. Texts and domains are set per class and property, so each keeps its own label.
constexpr const char* AnchorCriterion = "pAnchorCriterionGroup";
// Gets an alias, an icon and domains for "young" and "poisson", but has no row in records[] or
// familyRecords[].
constexpr const char* AnchorMaterial = "pAnchorMaterialGroup";
// Has text rows of its own but no entry in laterAliases[], so the alias search in Brenmo_Init()
// finds nothing when its rows begin.
constexpr const char* ClsBase = "pVeskCriterionClsBaseGroup";
// Its alias comes from laterAliases[] and is set just before the "percMinArmCls" row, the first
// one of this class.
constexpr const char* ClsCircular = "pVeskCriterionClsCircularGroup";
// Its rows follow those of the circular class, so its alias is set after that one, just before
// "percMinValle".
constexpr const char* ClsRectangular = "pVeskCriterionClsRectangularGroup";
// Its rows close records[], so its alias is the last one set before the family's. No row of
// domainRecords[] limits its properties.
constexpr const char* Reinforcement = "pVeskReinforcementSetBaseGroup";

// Labels marked false are shown as they stand, in every language. Misspelt texts are kept as
// they are: they are the catalogue's keys.
const pPropertyTextRecord records[] = {
    // The applied elements.
    {Applied, "dist_wall_top", "Distanza dalla testa [m]", "Geometria", "Distanza dalla testa della paratia",
     true},
    // Anchors.
    {Anchor, "amat", "Materiale", "FEM", "Materiale della paratia", true},
    {Anchor, "acrit", "Criterio", "Verifica", "Criterio di verifica della paratia", true},
    {Anchor, "use_soil", "Usa parametri terreno", "Aderenza",
     "Considera i parametri di adesione e attrito del terreno", true},
    {Anchor, "adesion", "Adesione [Kg/cmq]", "Aderenza", "Adesione tra bulbo e terreno", true},
    {Anchor, "friction", "Attrito [\u00b0]", "Aderenza", "Angolo di attrito tra bulbo e terreno", true},
    {Anchor, "cableDiam", "Diametro cavo [m]", "Geometria", "Diametro del tratto libero", true},
    {Anchor, "bulbDiam", "Diametro bulbo [m]", "Geometria", "Diametro del tratto bulbo", true},
    {Anchor, "angleDeg", "Inclinazione [\u00b0]", "Geometria", "Inclinazione del tirante", true},
    {Anchor, "freelength", "Lunghezza libera [m]", "Geometria", "Lunghezza libera", true},
    {Anchor, "bulblength", "Lunghezza bulbo [m]", "Geometria", "Lunghezza del bulbo", true},
    {Anchor, "number", "Numero di tiranti", "Geometria", "Numero di tiranti", true},
    {Anchor, "prestress", "Pretensione [Kg]", "Geometria", "Pretensione del tirante (>=0)", true},
    {Anchor, "alphaD", "&alpha; D", "Geometria", "Rapporto tra diametro perforazione e diametro reale", true},
    // Anchor design criteria.
    {AnchorCriterion, "fyk", "fyk [N/mmq]", "Generali",
     "Resitenza unitaria nominale del tirante (fyk=Frk/Area_cavo)", true},
    {AnchorCriterion, "gammas", "&gamma;S", "Generali",
     "Coefficiente parziale di sicurezza resistenza tirante", true},
    {AnchorCriterion, "numeroProfili", "Numero verticali", "Generali",
     "Numero profili di indagine (cfr. NTC. 6.6.2", true},
    {AnchorCriterion, "csi3", "&#958;3", "Generali",
     "Coefficiente di correlazione in funzione delle verticali indagate", true},
    {AnchorCriterion, "csi4", "&#958;4", "Generali",
     "Coefficiente di correlazione in funzione delle verticali indagate", true},
    {AnchorCriterion, "csiType", "Determinazione &#958;", "Generali",
     "Indica se sono stati usati i valori medi (&#958;3) oppure i minimi (&#958;4)", true},
    {AnchorCriterion, "soilcoefftype", "Resistenza tramite", "Generali",
     "Indica come valutare la resistenza del bulbo: spinta a riposo, attiva o passiva", true},
    // Reinforced-concrete design criteria of the wall.
    {ClsBase, "etaCls", "&eta", "Generici",
     "Coefficiente per il calcolo della resistenza tangenziale del cls NTC 4.1.2.1.1.4 (&eta;=&eta;1*&eta;2)",
     false},
    {ClsBase, "diamFerri", "Diametro ferri [mm]", "Armatura", "Diametro dei ferri del palo", true},
    {ClsBase, "tecnologia", "Tecnologia pali", "Parametri di verifica", "Tecnologia di costruzione del palo",
     true},
    {ClsBase, "applykishida", "Applica correzioni di Kishida", "Parametri di Verifica",
     "Applica le correzioni di Kishida all'angolo di attrito del terreno in corrispondenza della punta dei "
     "pali",
     true},
    {ClsBase, "jtsDispLim", "Spostamento limite a quota scavo [cm]", "Stato Limite di Servizio",
     "Valore limite dello spostamento in corrispondenza della quota di fondo scavo", true},
    {ClsBase, "headDispLim", "Spostamento limite a testa paratia [cm]", "Stato Limite di Servizio",
     "Valore limite dello spostamento in corrispondenza della quota testa paratia", true},
    {ClsBase, "eta", "&#951;", "Parametri di verifica", "Coefficiente di gruppo per carico limite (O-V)",
     true},
    {ClsBase, "calcolacoeffcorr", " ", "Parametri di verifica", "Calcola coefficienti di correlazione",
     false},
    {ClsBase, "xi3", "&#958;3", "Parametri di verifica",
     "Coefficiente di correlazione in funzione delle verticali indagate", true},
    {ClsBase, "xi4", "&#958;4", "Parametri di verifica",
     "Coefficiente di correlazione in funzione delle verticali indagate", true},
    {ClsBase, "valoriterreno", "Valori terreno", "Parametri di verifica", "Parametri meccanici del terreno",
     true},
    {ClsBase, "diamstaffepalo", "Diametro staffe [mm]", "Armatura a taglio", "Diametro delle staffe", true},
    {ClsBase, "narms", "Numero braccia staffa", "Armatura a taglio",
     "Numero braccia da considerare per le staffe", true},
    {ClsBase, "stepminstaffepalo", "Passo minimo staffe [cm]", "Armatura a taglio",
     "Passo minimo delle staffe", true},
    {ClsBase, "stepmaxstaffepalo", "Passo massimo staffe [cm]", "Armatura a taglio",
     "Passo massimo delle staffe", true},
    {ClsBase, "stepinstaffever", "Incremento passo staffe [cm]", "Armatura a taglio",
     "Incremento passo delle staffe", true},
    {ClsBase, "copriFerroCalcolo_trave", "Copriferro Calcolo [cm]", "Armatura Trave", "Copriferro di calcolo",
     true},
    {ClsBase, "stepArmVerifiche_trave", "Step armatura longitudinali", "Armatura Trave",
     "Step incremento armatura longitudinale nelle verifiche (in tondini)", true},
    {ClsBase, "diamFerri_trave", "Diametro ferri longitudinali [mm]", "Armatura Trave",
     "Diametro dei ferri longitudinali", true},
    {ClsBase, "percMinArmCls_trave", "Rapporto minimo armatura/cls [%]", "Armatura Trave",
     "Valore minimo percentuale dell'armatura del palo rispetto al calcestruzzo", true},
    {ClsBase, "percMaxArmCls_trave", "Rapporto massimo armatura/cls [%]", "Armatura Trave",
     "Valore massimo percentuale dell'armatura del palo rispetto al calcestruzzo", true},
    {ClsBase, "diamstaffe_trave", "Diametro staffe [mm]", "Armatura Trave", "Diametro delle staffe", true},
    {ClsBase, "narms_trave", "Numero braccia staffa", "Armatura Trave",
     "Numero braccia da considerare per le staffe", true},
    {ClsBase, "stepminstaffe_trave", "Passo minimo staffe [cm]", "Armatura Trave",
     "Passo minimo delle staffe", true},
    {ClsBase, "stepmaxstaffe_trave", "Passo massimo staffe [cm]", "Armatura Trave",
     "Passo massimo delle staffe", true},
    {ClsBase, "stepinstaffever_trave", "Incremento passo staffe [cm]", "Armatura Trave",
     "Incremento passo delle staffe", true},
    // Circular sections.
    {ClsCircular, "percMinArmCls", "Rapporto minimo armatura/cls [%]", "Armatura",
     "Valore minimo percentuale dell'armatura del palo rispetto al calcestruzzo", true},
    {ClsCircular, "percMaxArmCls", "Rapporto massimo armatura/cls [%]", "Armatura",
     "Valore massimo percentuale dell'armatura del palo rispetto al calcestruzzo", true},
    // Rectangular sections.
    {ClsRectangular, "percMinValle", "Rapporto minimo armatura/cls Valle[%]", "Armatura",
     "Valore minimo percentuale dell'armatura di valle rispetto al calcestruzzo", true},
    {ClsRectangular, "percMaxValle", "Rapporto massimo armatura/cls Valle[%]", "Armatura",
     "Valore massimo percentuale dell'armatura di valle rispetto al calcestruzzo", true},
    {ClsRectangular, "percMinMonte", "Rapporto minimo armatura/cls Monte[%]", "Armatura",
     "Valore minimo percentuale dell'armatura di monte rispetto al calcestruzzo", true},
    {ClsRectangular, "percMaxMonte", "Rapporto massimo armatura/cls Monte[%]", "Armatura",
     "Valore massimo percentuale dell'armatura di monte rispetto al calcestruzzo", true},
    {ClsRectangular, "percCompTesa", "Rapporto minimo armatura compressa/tesa [%]", "Armatura",
     "Percentale minima di armatura compressa rispetto a quella tesa", true},
    {ClsRectangular, "diamMethod", "Calcolo del diametro", "Parametri di verifica",
     "Metodo di calcolo del diametro fittizio del palo per la verifica a carico verticale", true},
    // Reinforcement-drawing parameters.
    {Reinforcement, "lmaxbarrepalo", "Lunghezza massima barre [m]", "Ferri longitudinali",
     "Lunghezza massima delle barre", true},
    {Reinforcement, "ndiamsovpalo", "Numero diametri sovrapposizione", "Ferri longitudinali",
     "Numero di diametri per sovrapposizione ferri", true},
    {Reinforcement, "spezzaferripalo", "Spezza ferri al centro", "Ferri longitudinali",
     "Spezza i ferri al centro", true},
    {Reinforcement, "lminferro_m", "Lunghezza minima cambio armatura [m]", "Ferri longitudinali",
     "Intervallo minimo in cui la armatura del palo non cambia", true},
    {Reinforcement, "gancibasepalo", "Ganci alla base", "Ferri longitudinali",
     "Ganci iniziali per i ferri che partono dalla base del palo", true},
    {Reinforcement, "gancitestapalo", "Ganci in testa", "Ferri longitudinali",
     "Ganci finali per i ferri che arrivano alla testa del palo", true},
    {Reinforcement, "lgancipalo_cm", "Lunghezza ganci [cm]", "Ferri longitudinali", "Lunghezza ganci", true},
    {Reinforcement, "ndiamancpalo", "Numero diametri ancoraggio", "Ferri longitudinali",
     "Numero di diametri per ancoraggio ferri", true},
    {Reinforcement, "copriferro_cm", "Copriferro [cm]", "Ferri longitudinali", "Copriferro di disegno", true},
    {Reinforcement, "lganciostaffepalo_cm", "Lunghezza gancio staffe [cm]", "Staffe",
     "Lunghezza gancio staffe", true},
    {Reinforcement, "lpreganciostaffepalo_cm", "Lunghezza prima del gancio staffe [cm]", "Staffe",
     "Lunghezza prima del gancio delle staffe (solo staffe rettangolari)", true},
    {Reinforcement, "htestoferripalo_m", "Quota Totale ferri [m]", "Altezza testo",
     "Altezza quotatura totale ferri", true},
    {Reinforcement, "hquoteparzpalo_m", "Quote parziali ferri [m]", "Altezza testo",
     "Altezza quotatura parziali ferri", true},
    {Reinforcement, "hdiststaffepalo", "Distinta staffe [m]", "Altezza testo",
     "Altezza testo distinta staffe", true},
    {Reinforcement, "hnomesez_m", "Nome sezione [m]", "Altezza testo", "Altezza testo indicazione sezione",
     true},
    {Reinforcement, "disferripalo", "Ferri nella paratia", "Disegno", "Disegna i ferri nella paratia", true},
    {Reinforcement, "marcaferripalo", "Marca vertici", "Disegno", "Marca i vertici dei ferri", true},
    {Reinforcement, "unitaquoteferri", "Unita' di quotatura ferri", "Disegno",
     "Definisce il fattore di conversione delle quotature dei ferri", true},
    {Reinforcement, "cifreferri", "Numero cifre decimali", "Disegno",
     "Numero di cifre decimali per le quotature dei ferri", true},
    {Reinforcement, "distanzaFerri_m", "Distanza tra i ferri [m]", "Disegno", "Distanza tra i ferri su carta",
     true},
    {Reinforcement, "scala_sezioni", "Scala sezioni", "Disegno", "Scala di disegno delle sezioni", true},
    {Reinforcement, "disegnoquote", "Disegna quota", "Quote", "Disegna tutte le quote lineari", true},
    {Reinforcement, "unitaquote", "Unita' di quotatura", "Quote",
     "Definisce il fattore di conversione delle quotature lineari", true},
    {Reinforcement, "cifre", "Numero cifre decimali", "Quote", "Numero di cifre decimali per le quotature",
     true},
    {Reinforcement, "htestoquotapalo_m", "Altezza testo [m]", "Quote", "Altezza testo quote", true},
    {Reinforcement, "dtestoquotapalo_m", "Distanza testo [m]", "Quote",
     "Distanza testo quotatura dalla linea di quota", true},
    {Reinforcement, "dimtrattoquotapalo_m", "Dimensione tratto [m]", "Quote",
     "Dimensione del tratto delle quote", true},
    {Reinforcement, "distquoteoggetto_m", "Distanza quota [m]", "Quote",
     "Distanza della quota dalla dimensione", true},
    {Reinforcement, "copriferroTrave_cm", "Copriferro [cm]", "Trave di coronamento", "Copriferro di disegno",
     true},
    {Reinforcement, "lganciostaffeTrave_cm", "Lunghezza gancio staffe [cm]", "Trave di coronamento",
     "Lunghezza gancio staffe", true},
    {Reinforcement, "lpreganciostaffeTrave_cm", "Lunghezza prima del gancio staffe [cm]",
     "Trave di coronamento", "Lunghezza prima del gancio delle staffe", true},
    {Reinforcement, "scala_sezioneTrave", "Scala sezioni", "Trave di coronamento",
     "Scala di disegno delle sezioni", true},
};

// The aliases of the anchor classes (set first, with the icons), and those set just before the
// texts of their class.
struct ClassAlias {
    // The registered class name, untranslated. In laterAliases[] it is also compared by content
    // with the class name of each text row.
    const char* className;
    // In the alias tables this is an Italian text that setAlias() translates. In anchorIcons[] the
    // same field holds a resource path, which is passed on as it stands.
    const char* alias;
};

// These are set unconditionally at the start of Brenmo_Init(), unlike laterAliases[], whose
// entries wait for a text row of their class. An alias for a class without rows in records[], such
// as the anchor material, therefore has to be here or in familyAliases[].
const ClassAlias anchorAliases[] = {
    {Anchor, "Tirante"},
    {AnchorCriterion, "Criterio verifica tirante"},
    {AnchorMaterial, "Materiale tirante"},
};

// Reuses ClassAlias as a plain pair of strings. Do not pass these entries to setAlias(): it would
// translate the path and make it the name of the class. The paths begin with ":/", so they name
// files in Qt's resource system, and the images must be compiled into the program's resources
// under exactly these paths.
const ClassAlias anchorIcons[] = {
    {Anchor, ":/images/Objects/tirante.png"},
    {AnchorCriterion, ":/images/general/project_criterion.png"},
    {AnchorMaterial, ":/images/general/mat_tirante.png"},
};

// The order of the entries here has no effect, because the order of records[] decides when each is
// set. An entry is used only if its class has at least one row in records[]; without one, its
// alias would never be set.
const ClassAlias laterAliases[] = {
    {ClsCircular, "Criterio verifica paratia sezione circolare"},
    {ClsRectangular, "Criterio verifica paratia sezione rettangolare"},
    {Reinforcement, "Parametri disegno dei ferri paratia"},
};

// The texts of the family classes that the user meets in the property grids and that no other
// table gives: Italian labels with the unit of the value as it is stored and shown in square
// brackets ("[-]" for pure numbers), set after the product's own texts.
const pPropertyTextRecord familyRecords[] = {
    {"Kestrum", "name", "Nome", "Oggetto", "Nome dell'oggetto", true},
    // Soils: unit weights in kg/mc, strengths and moduli in kg/cmq, angles in degrees.
    {"mTerrenoGroup", "specweight", "Peso specifico [kg/mc]", "Generici", "Peso specifico del terreno", true},
    {"mTerrenoGroup", "satspecweight", "Peso specifico saturo [kg/mc]", "Generici",
     "Peso specifico del terreno saturo", true},
    {"mTerrenoGroup", "Kperm", "Permeabilita' [m/s]", "Generici", "Coefficiente di permeabilita'", true},
    {"mTerrenoGroup", "cohesion", "Coesione [kg/cmq]", "Generici", "Coesione", true},
    {"mTerrenoGroup", "phi", "Angolo di attrito [gradi]", "Generici", "Angolo di attrito interno", true},
    {"mTerrenoGroup", "phisoilwall", "Attrito terreno-paratia [gradi]", "Generici",
     "Angolo di attrito tra terreno e paratia", true},
    {"mTerrenoGroup", "youngmod", "Modulo di Young [kg/cmq]", "Calcolo", "Modulo di Young", true},
    {"mTerrenoGroup", "shearmod", "Modulo di taglio [kg/cmq]", "Calcolo", "Modulo di taglio G", true},
    {"mTerrenoGroup", "poisson", "Coefficiente di Poisson [-]", "Calcolo", "Coefficiente di Poisson", true},
    {"mTerrenoGroup", "adhesionsoilwall", "Adesione terreno-paratia [kg/cmq]", "Calcolo",
     "Adesione tra terreno e paratia", true},
    {"mTerrenoGroup", "dense", "Terreno addensato", "Calcolo", "Il terreno e' addensato", true},
    {"mTerrenoGroup", "ocr", "Grado di sovraconsolidazione OCR [-]", "Calcolo",
     "Grado di sovraconsolidazione", true},
    {"mTerrenoGroup", "edometricmod", "Modulo edometrico [kg/cmq]", "Calcolo", "Modulo edometrico Eed", true},
    // Isotropic materials.
    {"mIsotropicMaterialGroup", "specweight", "Peso specifico [kg/mc]", "Generici", "Peso specifico", true},
    // The concrete and steel values of the design criteria (strengths and moduli in kg/cmq).
    {"mCriterionGroup", "rck", "Rck [kg/cmq]", "Materiali",
     "Resistenza cubica caratteristica del calcestruzzo", true},
    {"mCriterionGroup", "ec0", "&epsilon;c0 [-]", "Materiali", "Deformazione del calcestruzzo al picco",
     true},
    {"mCriterionGroup", "ecu", "&epsilon;cu [-]", "Materiali", "Deformazione ultima del calcestruzzo", true},
    {"mCriterionGroup", "alphacc", "&alpha;cc [-]", "Materiali", "Coefficiente di lunga durata", true},
    {"mCriterionGroup", "gammaCls", "&gamma;c [-]", "Materiali",
     "Coefficiente parziale di sicurezza del calcestruzzo", true},
    {"mCriterionGroup", "fyk", "fyk [kg/cmq]", "Materiali",
     "Tensione caratteristica di snervamento dell'acciaio", true},
    {"mCriterionGroup", "Eacc", "Es [kg/cmq]", "Materiali", "Modulo elastico dell'acciaio", true},
    {"mCriterionGroup", "incrudimento", "Acciaio incrudente", "Materiali", "Acciaio con incrudimento", true},
    {"mCriterionGroup", "kincrudimento", "k incrudimento [-]", "Materiali", "Rapporto di incrudimento", true},
    {"mCriterionGroup", "euk", "&epsilon;uk [-]", "Materiali",
     "Deformazione ultima caratteristica dell'acciaio", true},
    {"mCriterionGroup", "gammaAcciaio", "&gamma;s [-]", "Materiali",
     "Coefficiente parziale di sicurezza dell'acciaio", true},
    {"mCriterionGroup", "copriFerroCalcolo", "Copriferro di calcolo [cm]", "Materiali",
     "Copriferro di calcolo", true},
    {"mCriterionGroup", "stepArmVerifiche", "Step armatura verifiche", "Materiali",
     "Step incremento armatura nelle verifiche (in tondini)", true},
    // Centre grids of the global stability check.
    {"mCenterGridGroup", "orig", "Origine (x, y) [m]", "Generici", "Origine della griglia", true},
    {"mCenterGridGroup", "step", "Passo [m]", "Generici", "Passo della griglia", true},
    {"mCenterGridGroup", "nxsteps", "Numero passi x", "Generici", "Numero di passi lungo x", true},
    {"mCenterGridGroup", "nysteps", "Numero passi y", "Generici", "Numero di passi lungo y", true},
    // Soil layers and groundwater.
    {"mStratoBaseGroup", "quota", "Quota [m]", "Generici", "Quota", true},
    {"mStratoTerrenoGroup", "terreno", "Terreno", "Generici", "Tipo di terreno", true},
    // Loads.
    {"mCaricoGroup", "loadcondition", "Condizione di carico", "Generici", "Condizione di carico", true},
    {"mCaricoApplicatoGroup", "pos", "Posizione [m]", "Generici", "Posizione lungo l'asse di riferimento",
     true},
    {"mCaricoApplicatoGroup", "asseriferimento", "Asse di riferimento", "Generici", "Asse di riferimento",
     true},
    {"mLoadConstraintBaseGroup", "femtarget", "Elemento di calcolo", "Generici",
     "Elemento del modello di calcolo a cui e' applicato", true},
    // Seismic spectra: the site, the construction and the seismic action (ag in units of g,
    // periods in years, the probability in percent).
    {"mSpettroNTC2018Group", "latitudine", "Latitudine [gradi]", "Sito", "Latitudine del sito", true},
    {"mSpettroNTC2018Group", "longitudine", "Longitudine [gradi]", "Sito", "Longitudine del sito", true},
    {"mSpettroNTC2018Group", "catsuolo", "Categoria di sottosuolo", "Sito",
     "Categoria di sottosuolo del sito", true},
    {"mSpettroNTC2018Group", "cattopo", "Categoria topografica", "Sito", "Categoria topografica del sito",
     true},
    {"mSpettroNTC2018Group", "tipoCostr", "Tipo di costruzione", "Costruzione", "Tipo di costruzione", true},
    {"mSpettroNTC2018Group", "vita", "Vita nominale [anni]", "Costruzione", "Vita nominale della costruzione",
     true},
    {"mSpettroNTC2018Group", "classe", "Classe d'uso", "Costruzione", "Classe d'uso della costruzione", true},
    {"mSpettroNTC2018Group", "slu", "Stato limite", "Azione sismica", "Stato limite considerato", true},
    {"mSpettroNTC2018Group", "Cu", "Coefficiente d'uso Cu [-]", "Azione sismica", "Coefficiente d'uso", true},
    {"mSpettroNTC2018Group", "Vr", "Periodo di riferimento Vr [anni]", "Azione sismica",
     "Periodo di riferimento per l'azione sismica", true},
    {"mSpettroNTC2018Group", "Pvr", "Probabilita' di superamento Pvr [%]", "Azione sismica",
     "Probabilita' di superamento nel periodo di riferimento", true},
    {"mSpettroNTC2018Group", "Tr", "Periodo di ritorno Tr [anni]", "Azione sismica",
     "Periodo di ritorno dell'azione sismica", true},
    {"mSpettroNTC2018Group", "F0", "F0 [-]", "Azione sismica",
     "Fattore di amplificazione massima dello spettro orizzontale", true},
    {"mSpettroECBaseGroup", "ag", "ag [g]", "Azione sismica", "Accelerazione orizzontale massima al sito",
     true},
    {"mSpettroECBaseGroup", "Ss", "Ss [-]", "Azione sismica", "Coefficiente di amplificazione stratigrafica",
     true},
    {"mSpettroECBaseGroup", "St", "St [-]", "Azione sismica", "Coefficiente di amplificazione topografica",
     true},
    {"mSpettroECBaseGroup", "betaM", "&beta;m [-]", "Azione sismica",
     "Coefficiente di riduzione dell'accelerazione massima attesa al sito", false},
};

// The physical domains of the values typed into the property grids (platform/kestrum/
// KestrumDomain.h): a value outside is refused where it is typed, with the reason below; files
// are read as they are, and the model check reports what lies outside. Bounds are in the units
// of the labels above. The list and the reason of each bound are in product/design.md.
using DomainRecord = kestrum::DomainRow;

// Upper bound for the quantities that have no limit of their own. The rows still give both ends,
// so an open range is written with the same fields as a closed one. Every finite value lies below
// it.
constexpr double Inf = std::numeric_limits<double>::infinity();
// The reasons from here on are Italian source texts: Brenmo_Init() translates each one when it
// builds the domain, so changing a word here also changes the key given to iTranslate(). They
// contain accented letters written directly, so the file's encoding matters. This one goes with a
// lower bound of 0 that is itself excluded, for both unit weights of a soil. The unit weight of an
// isotropic material uses NotNegative instead and may be 0.
constexpr const char* Weight = "un peso dell'unità di volume è positivo";
// Used for stiffness values, with 0 excluded in each row: Young's, shear and oedometric moduli of
// soils, and the moduli of wall materials, steel and anchor materials. The units differ between
// classes, for example kg/cmq for soils and kg/m² for an anchor material, but a bound of 0 is the
// same in all of them.
constexpr const char* Modulus = "un modulo elastico è positivo";
// Goes with a lower bound of 0 that is included, for quantities that may be absent: no cohesion,
// no prestress, no free length. Use it with the flag set to true; the reasons that say "positivo"
// or "positiva" go with false.
constexpr const char* NotNegative = "non può essere negativo";
// Zero is excluded for the diameters of bars, stirrups, cables and bulbs. A new anchor starts with
// both of its diameters at 0.0, so it lies outside these domains until they are filled in.
constexpr const char* Diameter = "un diametro è positivo";
// Zero is excluded for covers, stirrup spacing increments, the bulb length and the step of the
// centre grid. The free length of an anchor has NotNegative instead: there 0 is a valid value,
// while a bulb of length 0 is outside the domain.
constexpr const char* Length = "una lunghezza è positiva";
constexpr const char* Strength = "una resistenza è positiva";
// Goes with a lower bound of 1 that is included: 1.0 is accepted, 0.99 is refused, and the anchor
// criterion's default of 1.15 passes.
constexpr const char* Partial = "un coefficiente parziale di sicurezza non è minore di 1";
// Goes with the closed range from 0 to 100, so the values are percentages and not fractions: five
// per cent is typed as 5, while 0.05 means a twentieth of one per cent. Each value is tested on
// its own, whatever the matching minimum or maximum holds.
constexpr const char* Percent = "una percentuale";
// Goes with a lower bound of 1 that is included, for the bar increments and the number of anchors.
// The anchor's own slot also raises a smaller number to 1, which covers values that do not come
// from a property grid, such as those read from a file. The grid's step counts use NotNegative, so
// 0 is allowed there.
constexpr const char* Count = "almeno uno";

// Each row gives the class, the property, the lower bound, whether that bound is itself allowed,
// the upper bound with the same kind of flag, and the reason. For "phi", 0 with true and 90 with
// false accept 0 and 89.9 but refuse 90. The optional last field names another property of the
// same object as a further upper limit: with "phi" at 30, a "phisoilwall" of 25 is accepted and
// one of 35 is refused, although 35 is below 90. Bounds must be in the stored unit of the
// property, because the numbers carry no unit.
const DomainRecord domainRecords[] = {
    // Soils.
    {"mTerrenoGroup", "specweight", 0, false, Inf, true, Weight},
    {"mTerrenoGroup", "satspecweight", 0, false, Inf, true, Weight},
    {"mTerrenoGroup", "Kperm", 0, true, Inf, true, NotNegative},
    {"mTerrenoGroup", "cohesion", 0, true, Inf, true, NotNegative},
    {"mTerrenoGroup", "phi", 0, true, 90, false, "un angolo di attrito è compreso tra 0 e l'angolo retto"},
    // The wall friction angle is at most the soil's own: friction on the wall above the
    // friction inside the soil would put the slip surface in the soil, not on the wall (and
    // raise the passive resistance beyond what the soil gives).
    {"mTerrenoGroup", "phisoilwall", 0, true, 90, false,
     "l'angolo di attrito tra terreno e paratia è tra 0 e l'angolo di attrito del terreno", "phi"},
    {"mTerrenoGroup", "youngmod", 0, false, Inf, true, Modulus},
    {"mTerrenoGroup", "shearmod", 0, false, Inf, true, Modulus},
    {"mTerrenoGroup", "edometricmod", 0, false, Inf, true, Modulus},
    {"mTerrenoGroup", "poisson", 0, true, 0.5, false,
     "il coefficiente di Poisson di un terreno è tra 0 e 0.5"},
    {"mTerrenoGroup", "adhesionsoilwall", 0, true, Inf, true, NotNegative},
    {"mTerrenoGroup", "ocr", 1, true, Inf, true, "il grado di sovraconsolidazione non è minore di 1"},
    // Materials of the wall.
    {"mIsotropicMaterialGroup", "specweight", 0, true, Inf, true, NotNegative},
    {"mIsotropicMaterialGroup", "youngmod", 0, false, Inf, true, Modulus},
    {"mIsotropicMaterialGroup", "poissonratio", 0, false, 0.5, false,
     "il coefficiente di Poisson è tra 0 e 0.5"},
    // Design criteria: concrete and steel.
    {"mCriterionGroup", "rck", 0, false, Inf, true, Strength},
    {"mCriterionGroup", "fyk", 0, false, Inf, true, Strength},
    {"mCriterionGroup", "Eacc", 0, false, Inf, true, Modulus},
    {"mCriterionGroup", "ec0", 0, false, Inf, true, "una deformazione limite è positiva"},
    {"mCriterionGroup", "ecu", 0, false, Inf, true, "una deformazione limite è positiva"},
    {"mCriterionGroup", "euk", 0, false, Inf, true, "una deformazione limite è positiva"},
    {"mCriterionGroup", "gammaCls", 1, true, Inf, true, Partial},
    {"mCriterionGroup", "gammaAcciaio", 1, true, Inf, true, Partial},
    {"mCriterionGroup", "copriFerroCalcolo", 0, false, Inf, true, Length},
    {"mCriterionGroup", "stepArmVerifiche", 1, true, Inf, true, Count},
    {"pVeskCriterionClsBaseGroup", "diamFerri", 0, false, Inf, true, Diameter},
    {"pVeskCriterionClsBaseGroup", "diamstaffepalo", 0, false, Inf, true, Diameter},
    {"pVeskCriterionClsBaseGroup", "stepinstaffever", 0, false, Inf, true, Length},
    {"pVeskCriterionClsBaseGroup", "copriFerroCalcolo_trave", 0, false, Inf, true, Length},
    {"pVeskCriterionClsBaseGroup", "stepArmVerifiche_trave", 1, true, Inf, true, Count},
    {"pVeskCriterionClsBaseGroup", "diamFerri_trave", 0, false, Inf, true, Diameter},
    {"pVeskCriterionClsBaseGroup", "diamstaffe_trave", 0, false, Inf, true, Diameter},
    {"pVeskCriterionClsBaseGroup", "stepinstaffever_trave", 0, false, Inf, true, Length},
    {"pVeskCriterionClsBaseGroup", "percMinArmCls_trave", 0, true, 100, true, Percent},
    {"pVeskCriterionClsBaseGroup", "percMaxArmCls_trave", 0, true, 100, true, Percent},
    {"pVeskCriterionClsCircularGroup", "percMinArmCls", 0, true, 100, true, Percent},
    {"pVeskCriterionClsCircularGroup", "percMaxArmCls", 0, true, 100, true, Percent},
    {"pVeskCriterionClsRectangularGroup", "percMinValle", 0, true, 100, true, Percent},
    {"pVeskCriterionClsRectangularGroup", "percMaxValle", 0, true, 100, true, Percent},
    {"pVeskCriterionClsRectangularGroup", "percMinMonte", 0, true, 100, true, Percent},
    {"pVeskCriterionClsRectangularGroup", "percMaxMonte", 0, true, 100, true, Percent},
    // Anchors, their steel and their checks.
    {"pAnchorGroup", "cableDiam", 0, false, Inf, true, Diameter},
    {"pAnchorGroup", "bulbDiam", 0, false, Inf, true, Diameter},
    {"pAnchorGroup", "alphaD", 1, true, Inf, true, "il bulbo non è più stretto del foro"},
    {"pAnchorGroup", "angleDeg", 0, true, 90, false, "l'inclinazione è tra l'orizzontale e la verticale"},
    {"pAnchorGroup", "freelength", 0, true, Inf, true, NotNegative},
    {"pAnchorGroup", "bulblength", 0, false, Inf, true, Length},
    {"pAnchorGroup", "number", 1, true, Inf, true, Count},
    {"pAnchorGroup", "prestress", 0, true, Inf, true, NotNegative},
    {"pAnchorGroup", "adesion", 0, true, Inf, true, NotNegative},
    {"pAnchorGroup", "friction", 0, true, Inf, true, NotNegative},
    {"pAnchorMaterialGroup", "young", 0, false, Inf, true, Modulus},
    {"pAnchorMaterialGroup", "poisson", -1, false, 0.5, true, "il coefficiente di Poisson è tra -1 e 0.5"},
    {"pAnchorCriterionGroup", "fyk", 0, false, Inf, true, Strength},
    {"pAnchorCriterionGroup", "gammas", 1, true, Inf, true, Partial},
    // Centre grids of the global stability.
    {"mCenterGridGroup", "step", 0, false, Inf, true, Length},
    {"mCenterGridGroup", "nxsteps", 0, true, Inf, true, NotNegative},
    {"mCenterGridGroup", "nysteps", 0, true, Inf, true, NotNegative},
    // Seismic spectra.
    {"mSpettroNTC2018Group", "latitudine", -90, true, 90, true, "una latitudine è tra -90 e 90 gradi"},
    {"mSpettroNTC2018Group", "longitudine", -180, true, 180, true, "una longitudine è tra -180 e 180 gradi"},
    {"mSpettroNTC2018Group", "vita", 0, false, Inf, true, "una durata è positiva"},
    {"mSpettroNTC2018Group", "Cu", 0, false, Inf, true, "un coefficiente d'uso è positivo"},
    {"mSpettroNTC2018Group", "Vr", 0, false, Inf, true, "un periodo è positivo"},
    {"mSpettroNTC2018Group", "Pvr", 0, false, 100, false, "una probabilità di superamento"},
    {"mSpettroNTC2018Group", "Tr", 0, false, Inf, true, "un periodo è positivo"},
    {"mSpettroNTC2018Group", "F0", 0, false, Inf, true, "un fattore di amplificazione è positivo"},
    {"mSpettroECBaseGroup", "ag", 0, true, Inf, true, NotNegative},
    {"mSpettroECBaseGroup", "Ss", 0, false, Inf, true, "un fattore di amplificazione è positivo"},
    {"mSpettroECBaseGroup", "St", 0, false, Inf, true, "un fattore di amplificazione è positivo"},
    {"mSpettroECBaseGroup", "betaM", 0, false, Inf, true, "un coefficiente di riduzione è positivo"},
};

// Aliases for family classes, set after all the product's texts and just before familyRecords[].
// The load condition appears here only for its name: it has no row in the text tables of this
// file.
const ClassAlias familyAliases[] = {
    {"mTerrenoGroup", "Terreno"},
    {"mLoadConditionGroup", "Condizione di carico"},
    {"mCenterGridGroup", "Griglia dei centri"},
};

// Looks a source text up through iTranslate() and returns it as a string of its own. The lookup
// happens at the moment of the call, and Brenmo_Init() does its work once, so the language has to
// be chosen before the first call. A later change of language does not make Brenmo_Init() set the
// texts again. The Italian text is the key, so correcting a spelling in a table also requires the
// same change in the translation catalogue.
std::string translated(const char* text) {
    return std::string(iTranslate(text));
}

// Shared by the three alias tables, so an alias is translated in the same way whichever table it
// comes from. The class name is passed on unchanged, since it identifies the class and is not
// shown text.
void setAlias(const ClassAlias& alias) {
    Kestrum::setClassAlias(alias.className, translated(alias.alias));
}

// Sets the label, category and description of one property. It serves both the product's and the
// family's tables, so the translateLabel flag means the same in each.
void setTexts(const pPropertyTextRecord& record) {
    // The flag covers the label alone; category and description are translated in every case.
    // Symbols are the typical use: the "betaM" row keeps "&beta;m [-]" in every language, while
    // its description still follows the language. A label that contains words needs true, or it
    // stays Italian everywhere.
    const std::string label = record.translateLabel ? translated(record.label) : std::string(record.label);
    Kestrum::setPropertyInfo(record.className, record.property, label, translated(record.categoryText),
                             translated(record.description), std::string(), std::string());
}

// 0 not run, 2 running, 1 done.
int initState = 0;

} // namespace

namespace brenmo {

// Gives other code the product's own text rows as they are written, before any translation, so the
// strings can be used as catalogue keys. The family's rows are not part of it. The pointer refers
// to a constant table that lives as long as the library is loaded; the caller must not free it. It
// does not depend on Brenmo_Init() having run.
const pPropertyTextRecord* propertyTextRecords() {
    return records;
}

// The number of rows, not of bytes, computed from the array itself so that it follows when rows
// are added. The table has no closing row, so a loop over propertyTextRecords() has to stop at
// this count: valid indices run from 0 to the count minus 1.
std::size_t propertyTextRecordCount() {
    return std::size(records);
}

} // namespace brenmo

// Passes every table above to the registries in a fixed order: anchor aliases and icons, the
// product's texts with the later aliases between them, the family's aliases and texts, and last
// the domains. It returns true once all of this has been done, in this call or an earlier one. The
// state is a plain int without a lock, so calls must not overlap on different threads. The C
// linkage keeps the exported name unmangled, so it can be looked up by that name.
extern "C" bool Brenmo_Init() {
    // A repeated call costs one comparison and sets nothing again, so texts or aliases that other
    // code has set since then are kept.
    if (initState == 1)
        return true;
    // Reached when something called from the loops below calls Brenmo_Init() again. False tells
    // that inner caller that the registrations are not complete yet, and the return prevents an
    // endless recursion; the outer call then carries on with its work.
    if (initState == 2)
        return false;
    // Has to come before the first registration. If it were set later, a nested call would still
    // find 0 and start the whole sequence again.
    initState = 2;
    // Anchor names come first and without conditions, so they are in place before any text row of
    // the anchor classes is set.
    for (const ClassAlias& alias : anchorAliases)
        setAlias(alias);
    // The path goes straight from the table to the icon registry, with no translation. Both
    // strings are converted from UTF-8 to the QString that this call takes.
    for (const ClassAlias& icon : anchorIcons)
        iAddClassIcon(QString::fromUtf8(icon.className), QString::fromUtf8(icon.alias));
    // The texts in their order; the three later aliases come just before the first text of
    // their class.
    const char* previousClass = "";
    // A single pass over the rows. Remembering the class of the previous row is enough to notice
    // where a new class begins, because the rows of each class stand together in the table. Keep
    // them together when adding rows: if a class came back further down, its alias would be set a
    // second time.
    for (const pPropertyTextRecord& record : records) {
        // The names are compared by content, because equal strings in different tables need not
        // share an address. For example, the last row of the base class is followed by
        // "percMinArmCls" of the circular class: the names differ, the search finds the circular
        // alias and sets it, and then the text is set. The next row, "percMaxArmCls", has the same
        // class and skips the search. For a class with no entry in laterAliases[], such as the
        // anchor, the search ends without setting anything.
        if (std::strcmp(previousClass, record.className) != 0)
            for (const ClassAlias& alias : laterAliases)
                if (std::strcmp(alias.className, record.className) == 0)
                    setAlias(alias);
        // Must follow the comparison above; moved before it, the two names would always be equal
        // and no later alias would be set. Only the pointer is kept, which is enough because the
        // names are literals.
        previousClass = record.className;
        setTexts(record);
    }
    // The names of the family classes need no matching against rows, so the table is simply walked
    // through once.
    for (const ClassAlias& alias : familyAliases)
        setAlias(alias);
    // The order matters only if a class and property were ever listed in both text tables: the
    // family's row would then be the later call. No pair is listed twice now.
    for (const pPropertyTextRecord& record : familyRecords)
        setTexts(record);
    // The domain is built from the row together with its translated reason, so the explanation of
    // a refused value is in the same language as the labels. Rows that share a constant such as
    // Modulus translate the same text each time and get the same wording. A property without a row
    // gets no domain from this function.
    for (const DomainRecord& record : domainRecords)
        kestrum::setPropertyDomain(record.className, record.property,
                                   record.domain(translated(record.reason)));
    // Set only after the last table, so that a result of true means aliases, icons, texts and
    // domains have all been passed on. From here on the first test returns at once.
    initState = 1;
    return true;
}
