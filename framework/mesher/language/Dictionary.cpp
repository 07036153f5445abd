// The two dictionaries of the command language. Their order decides which entry wins an
// ambiguous prefix, so it must not change.

#include "framework/mesher/language/Language.h"

namespace omrik {

namespace {
// Short form for the class of the entries that are commands; the few entries of another class
// write theirs out.
constexpr std::uint32_t C = CLASS_COMMAND;

// Each entry holds a word, its class and a number whose meaning depends on the class. For commands
// it is the code that the definition blocks switch on, so synonyms such as "piece" and "tract"
// reach the same case. For the two integer constants near the end it is the value itself, 65536
// and 99. Position matters: "dom" fits both "domain" and "domrefine", and "new" fits both
// "newcomp" and "newrestrain". The entry with a null word ends the table and must stay last.
const DictEntry command_table[] = {
    {"h", C, CMD_HSIZE},
    {"hsize", C, CMD_HSIZE},
    {"advfront", C, CMD_ADVFRONT},
    {"pigra", C, CMD_PIGRA},
    {"flipdiag", C, CMD_FLIPDIAG},
    {"flag", C, CMD_FLAG},
    {"tag", C, CMD_TAG},
    {"condition", C, CMD_CONDITION},
    {"domain", C, CMD_DOMAIN},
    {"hmult", C, CMD_HMULT},
    {"hfunc", C, CMD_HFUNC},
    {"subdomain", C, CMD_SUBDOMAIN},
    {"enddomain", C, CMD_ENDDOMAIN},
    {"piece", C, CMD_PIECE},
    {"tract", C, CMD_PIECE},
    {"newcomp", C, CMD_NEWCOMP},
    {"endsubdomain", C, CMD_ENDSUBDOMAIN},
    {"faced", C, CMD_FACED},
    {"type", C, CMD_TYPE},
    {"segment", C, CMD_SEGMENT},
    {"arc", C, CMD_ARC},
    {"circle", C, CMD_ARC},
    {"splinebegin", C, CMD_SPLINEBEGIN},
    {"spline", C, CMD_SPLINE},
    {"splineend", C, CMD_SPLINEEND},
    {"mesh", C, CMD_MESH},
    {"drawborder", C, CMD_DRAWBORDER},
    {"drawmesh", C, CMD_DRAWMESH},
    {"statistics", C, CMD_STATISTICS},
    {"readdatb", C, CMD_READDATB},
    {"datbwithh", C, CMD_DATBWITHH},
    {"datbwithouth", C, CMD_DATBWITHOUTH},
    {"gsegment", C, CMD_GSEGMENT},
    {"debug", C, CMD_DEBUG},
    {"bordmesh", C, CMD_BORDMESH},
    {"graf", C, CMD_GRAF},
    {"exitryx", C, CMD_EXITRYX},
    {"system", C, CMD_EXITRYX},
    {"help", C, CMD_HELP},
    {"domrefine", C, CMD_DOMREFINE},
    {"subrefine", C, CMD_SUBREFINE},
    {"locrefine", C, CMD_LOCREFINE},
    {"noderefine", C, CMD_NODEREFINE},
    {"drawdomain", C, CMD_DRAWDOMAIN},
    {"clearmesh", C, CMD_CLEARMESH},
    {"cleardomain", C, CMD_CLEARDOMAIN},
    {"savemesh", C, CMD_SAVEMESH},
    {"loadmesh", C, CMD_LOADMESH},
    {"drawprecision", C, CMD_DRAWPRECISION},
    {"problem", C, CMD_PROBLEM},
    {"showstatus", C, CMD_SHOWSTATUS},
    {"getpos", C, CMD_GETPOS},
    {"ballrefine", C, CMD_BALLREFINE},
    {"refine", C, CMD_REFINE},
    {"addrefine", C, CMD_ADDREFINE},
    {"shownode", C, CMD_SHOWNODE},
    {"showelem", C, CMD_SHOWELEM},
    {"singleflip", C, CMD_SINGLEFLIP},
    {"movenode", C, CMD_MOVENODE},
    {"initialize", C, CMD_INITIALIZE},
    {"nodemark", C, CMD_NODEMARK},
    {"settags", C, CMD_SETTAGS},
    {"testmesh", C, CMD_TESTMESH},
    {"pansubdomain", C, CMD_PANSUBDOMAIN},
    {"panelsubdomain", C, CMD_PANSUBDOMAIN},
    {"panelflag", C, CMD_PANELFLAG},
    {"panelpattern", C, CMD_PANELPATTERN},
    {"paneldomain", C, CMD_PANELDOMAIN},
    {"pandomain", C, CMD_PANELDOMAIN},
    {"setscale", C, CMD_SETSCALE},
    {"scalecompute", C, CMD_SCALECOMPUTE},
    {"writegeo", C, CMD_WRITEGEO},
    {"writeprofile", C, CMD_WRITEPROFILE},
    {"subname", C, CMD_SUBNAME},
    {"title", C, CMD_TITLE},
    {"drawpiece", C, CMD_DRAWPIECE},
    {"suntools", C, CMD_SUNTOOLS},
    {"sun", C, CMD_SUNTOOLS},
    {"defcond", C, CMD_DEFCOND},
    {"dirichlet", C, CMD_DIRICHLET},
    {"neumann", C, CMD_NEUMANN},
    {"defdirichlet", C, CMD_DEFDIRICHLET},
    {"defneumann", C, CMD_DEFNEUMANN},
    {"denspoint", C, CMD_DENSPOINT},
    {"enddenspoint", C, CMD_ENDDENSPOINT},
    {"varwidth", C, CMD_VARWIDTH},
    {"fixwidth", C, CMD_FIXWIDTH},
    {"far", C, CMD_FAR},
    {"near", C, CMD_NEAR},
    {"hmin", C, CMD_HMIN},
    {"version", C, CMD_VERSION},
    {"stretch", C, CMD_STRETCH},
    {"clear", C, CMD_CLEAR},
    {"newrestrain", C, CMD_NEWRESTRAIN},
    {"kermit", CLASS_INT_CONSTANT, 65536},
    {"novantanove", CLASS_INT_CONSTANT, 99},
    {nullptr, 0, 0},
};

// The double constant's code indexes the constant table, a function's code the function table
// (Language.cpp).
const DictEntry builtin_table[] = {
    {"include", C, CMD_INCLUDE},
    {"exit", C, CMD_EXIT},
    {"quit", C, CMD_EXIT},
    {"echo", C, CMD_ECHO},
    {"print", C, CMD_PRINT},
    {"spawn", C, CMD_SPAWN},
    {"getgparm", C, CMD_GETGPARM},
    {"setgparm", C, CMD_SETGPARM},
    {"show", C, CMD_SHOW},
    {"yes", CLASS_INT_CONSTANT, 1},
    {"no", CLASS_INT_CONSTANT, 0},
    {"pi", CLASS_DOUBLE_CONSTANT, 0},
    {"exp", CLASS_FUNCTION1, 0},
    {"sin", CLASS_FUNCTION1, 1},
    {"cos", CLASS_FUNCTION1, 2},
    {"tan", CLASS_FUNCTION1, 3},
    {"sqrt", CLASS_FUNCTION1, 4},
    {"atan2", CLASS_FUNCTION2, 0},
    {nullptr, 0, 0},
};
} // namespace

// The table is visible only in this namespace block, so other code reaches it through this
// pointer. It is static and constant: the caller neither frees nor changes it, and finds its end
// by the null word, as no length is returned.
const DictEntry* command_dictionary() {
    return command_table;
}

// Here too the number must be read together with the class. It is a command code for "echo", the
// value itself for "yes" (1) and "no" (0), and an index for "pi" and the functions. One-argument
// functions count from 0 for "exp" to 4 for "sqrt", while "atan2" starts again at 0 in its own
// class. The same number 0 therefore stands for "no", "pi", "exp" and "atan2". Reordering the
// functions in their tables means changing these indices as well.
const DictEntry* builtin_table_raw() {
    return builtin_table;
}

} // namespace omrik
