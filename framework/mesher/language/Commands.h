#pragma once

// Codes of the mesher's commands (the command dictionary) and of the language's built-in
// statements. Synonyms share one code.

#include <cstdint>

namespace omrik {

enum CommandCode : std::int32_t {
    CMD_HSIZE = 1, // "h", "hsize"
    CMD_ADVFRONT,
    CMD_PIGRA,
    CMD_FLIPDIAG,
    CMD_FLAG,
    CMD_TAG,
    CMD_CONDITION,
    CMD_DOMAIN,
    CMD_HMULT,
    CMD_HFUNC,
    CMD_SUBDOMAIN,
    CMD_ENDDOMAIN,
    CMD_PIECE, // "piece", "tract"
    CMD_NEWCOMP,
    CMD_ENDSUBDOMAIN,
    CMD_FACED,
    CMD_TYPE,
    CMD_SEGMENT,
    CMD_ARC, // "arc", "circle"
    CMD_SPLINEBEGIN,
    CMD_SPLINE,
    CMD_SPLINEEND,
    CMD_MESH,
    CMD_DRAWBORDER,
    CMD_DRAWMESH,
    CMD_STATISTICS,
    CMD_READDATB,
    CMD_DATBWITHH,
    CMD_DATBWITHOUTH,
    CMD_GSEGMENT,
    CMD_DEBUG,
    CMD_BORDMESH,
    CMD_GRAF,
    CMD_EXITRYX, // "exitryx", "system"
    CMD_HELP,
    CMD_DOMREFINE,
    CMD_SUBREFINE,
    CMD_LOCREFINE,
    CMD_NODEREFINE,
    CMD_DRAWDOMAIN,
    CMD_CLEARMESH,
    CMD_CLEARDOMAIN,
    CMD_SAVEMESH,
    CMD_LOADMESH,
    CMD_DRAWPRECISION,
    CMD_PROBLEM,
    CMD_SHOWSTATUS,
    CMD_GETPOS,
    CMD_BALLREFINE,
    CMD_REFINE,
    CMD_ADDREFINE,
    CMD_SHOWNODE,
    CMD_SHOWELEM,
    CMD_SINGLEFLIP,
    CMD_MOVENODE,
    CMD_INITIALIZE,
    CMD_NODEMARK,
    CMD_SETTAGS,
    CMD_TESTMESH,
    CMD_PANSUBDOMAIN, // "pansubdomain", "panelsubdomain"
    CMD_PANELFLAG,
    CMD_PANELPATTERN,
    CMD_PANELDOMAIN, // "paneldomain", "pandomain"
    CMD_SETSCALE,
    CMD_SCALECOMPUTE,
    CMD_WRITEGEO,
    CMD_WRITEPROFILE,
    CMD_SUBNAME,
    CMD_TITLE,
    CMD_DRAWPIECE,
    CMD_SUNTOOLS, // "suntools", "sun"
    CMD_DEFCOND,
    CMD_DIRICHLET,
    CMD_NEUMANN,
    CMD_DEFDIRICHLET,
    CMD_DEFNEUMANN,
    CMD_DENSPOINT,
    CMD_ENDDENSPOINT,
    CMD_VARWIDTH,
    CMD_FIXWIDTH,
    CMD_FAR,
    CMD_NEAR,
    CMD_HMIN,
    CMD_VERSION,
    CMD_STRETCH,
    CMD_CLEAR,
    CMD_NEWRESTRAIN,

    // Codes that pg_getcommand returns for the end of a run.
    CMD_EXIT = 9000, // "exit", "quit"
    CMD_END_OF_INPUT = 9001,

    // Built-in statements.
    CMD_INCLUDE = 9002,
    CMD_ECHO,
    CMD_PRINT,
    CMD_SPAWN,
    CMD_GETGPARM,
    CMD_SETGPARM,
    CMD_SHOW,

    CMD_UNKNOWN = 9999,
};

} // namespace omrik
