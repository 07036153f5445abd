/*
 * Runs scripts of one-word commands that drive the mesher and keeps the settings those commands
 * change. run_script takes a code from pg_getcommand, offers it to run_main_command and passes
 * what that declines to pg_execute, together with include_handler, so that an include statement
 * comes back into run_script with a new file. The settings are file-level variables shared by all
 * nesting levels, so what an included script sets still holds after it ends. A run stops on the
 * exit code, on a 0 from pg_execute or on a pending fatal message. A load-time object registers
 * the defaults, initialises the context and runs the version command.
 */
#include "framework/mesher/language/Interpreter.h"

#include "framework/mesher/core/Context.h"
#include "framework/mesher/core/Front.h"
#include "framework/mesher/core/Messages.h"
#include "framework/mesher/core/Preparation.h"
#include "framework/mesher/core/Refine.h"
#include "framework/mesher/language/Definitions.h"
#include "framework/mesher/language/Language.h"
#include "framework/mesher/language/Output.h"

#include <cstring>
#include <string>

namespace omrik {

namespace {
// Filled by include_handler alone, and just while it is still empty, so the first included name
// without an extension stays the problem name from then on.
char problem_buffer[INCLUDE_NAME_SIZE];
// Room for 15 characters and the terminator. It is empty until interpreter_defaults puts "1" in
// it.
char subname_buffer[16];
int panelflag = 2;
int panelpattern = 9;
char title_buffer[80];
// Written both by CMD_DEFCOND and by set_default_condition; the last writer wins.
int default_condition_value = 0;
// 0 until something sets it; CMD_DEFDIRICHLET stores 1, CMD_DEFNEUMANN stores 2, and
// set_default_flag stores what it is given.
int default_flag_value = 0;
int datbwithh = 1;
int gsegment = 1;
bool keywords_announced = false;
// Number of include files being run at this moment; include_handler raises and lowers it around
// its run_script call.
int include_depth = 0;

// A name has an extension when it holds a '.' and no ']' follows the last '.'.
bool has_extension(const char* name) {
    // The ']' test ignores a dot inside brackets: "[a.b]part" has no extension, "[a.b]part.ryx"
    // has one.
    const char* dot = std::strrchr(name, '.');
    return dot && !std::strchr(dot, ']');
}

void print_version() {
    out("Omrik version %s, ", "1.0.0 Alpha");
    out("running on a %s ", "PC");
    out("under %s operating system. ", "Linux");
    out("Compiler: %s (%s)\n", "gcc", "ansi");
}

// Plain text with no link to the command dictionary, so a command added to run_main_command shows
// up in the help only when it gets its own line here.
const char* const help_lines[] = {
    "hsize H       define glob_h value",
    "hfunc I       select special h function",
    "domain        begin domain definition",
    "mesh          build the mesh",
    "flipdiag      flipdiag regularization",
    "pigra         pigra regularization",
    "graf G        define a new graf value",
    "debug D       define a new debug value",
    "gsegment S    next opened graphic segment",
    "drawborder    draw domain border",
    "drawmesh      draw the mesh",
    "statistics    print ADVFRONT statistics",
    "readdatb      define domain using DATB definition",
    "datbwithh     DATB file begins with h value (default)",
    "datbwithouth  DATB file does not begin with h value",
    "include F     read commands from file F.ryx",
    "quit          return to caller",
    "system        exit from Ryx program",
};

void print_help() {
    out("Commands available:\n\n");
    for (const char* line : help_lines)
        out("%s\n", line);
}

void print_statistics() {
    const Context& c = *context();
    out("\n\nnumber of elements:   %d\n", static_cast<int>(c.element_count));
    out("number of nodes:      %d\n", static_cast<int>(c.node_count));
    out("number of dnodes:     %d\n", static_cast<int>(c.dnode_count));
    out("          subdomains: %d\n", static_cast<int>(c.subdomain_count));
    out("          splits:     %d\n", static_cast<int>(c.split_count));
    out("          delinks:    %d\n", static_cast<int>(c.delink_count));
    out("          warnings:   %d\n", static_cast<int>(c.warning_count));
    out("%d calls to choose\n", static_cast<int>(c.choose_calls));
    out("%d calls to nearest\n", static_cast<int>(c.nearest_calls));
    out("%d calls to into\n", static_cast<int>(c.into_calls));
    out("%d calls to testtria\n", static_cast<int>(c.testtria_calls));
    out("initial front length: %d\n", static_cast<int>(c.initial_front_length));
    out("max     front length: %d\n", static_cast<int>(c.max_front_length));
    // Divided in single precision; 0 without samples.
    const float medium = c.front_length_samples ? static_cast<float>(c.front_length_sum) /
                                                      static_cast<float>(c.front_length_samples)
                                                : 0.0f;
    // A sum of 250 over 4 samples prints 62.500000.
    out("medium  front length: %f\n", static_cast<double>(medium));
}

void print_status() {
    const Context& c = *context();
    out("*** actual status ***\n");
    out("problem: %s\n", problem_buffer);
    out("subname: %s\n", subname_buffer);
    out("title:  %s\n", title_buffer);
    out("globalflags: %d\n", static_cast<int>(c.globalflags));
    out("debug:   %d\n", static_cast<int>(c.debug));
    // Asking for the status also changes state: hmult is set to 1.0 before current_h is read, and
    // no earlier value is put back afterwards.
    set_hmult(1.0, 0);
    out("h:       %f\n", current_h());
    out("panelflag    %d\n", panelflag);
    out("panelpattern %d\n", panelpattern);
}

// Writes the working mesh as a Wavefront OBJ file named N-subname.obj.
void write_geo(const char* name) {
    char path[224];
    // snprintf returns the length the full text would need, so a result of 220 or more means that
    // the name leaves no room for ".obj".
    if (std::snprintf(path, sizeof path, "%s-%s", name, subname_buffer) >= static_cast<int>(sizeof path) - 4)
        out("Warning: word too long, truncated\n");
    // Keeps at most 219 characters: with the four of ".obj" and the terminator that makes exactly
    // 224, so the strcat below stays inside the buffer. A shorter name ends before this index and
    // is not changed.
    path[sizeof path - 5] = '\0';
    // The test sees the joined name, so a dot in either half counts. With subname "1", "part.v2"
    // becomes "part.v2-1" and is refused with message 50 before a file is created.
    if (has_extension(path)) {
        report(50);
        return;
    }
    std::strcat(path, ".obj");
    // An empty title is filled in for good, so title() and the status report show it from now on,
    // whether or not the file can be opened. Text beyond 79 characters is cut.
    if (!title_buffer[0])
        std::snprintf(title_buffer, sizeof title_buffer, "%s",
                      (std::string("problem: ") + problem_buffer).c_str());
    FILE* file = std::fopen(path, "w");
    if (!file)
        return;
    std::fputs("#Generated from Omrik\n", file);
    std::fputs("g Omrik_mesh\n", file);
    std::uint32_t number = 0;
    // Overwrites each node's number with its place in the list, which is also the order of the "v"
    // lines. The faces below depend on this pass: OBJ counts vertices from 1, so the third node
    // has number 2 and appears as 3 in an "f" line.
    for (Node* node = context()->nodes; node; node = node->next) {
        node->number = number++;
        std::fprintf(file, "v %f %f 0.0\n", static_cast<double>(node->x), static_cast<double>(node->y));
    }
    // An element that lacks a corner gets no face line; the vertices are not affected by it.
    for (MeshRecord* mesh = context()->meshes; mesh; mesh = mesh->next)
        for (Element* e = mesh->elements; e; e = e->next)
            if (e->corner0 && e->corner1 && e->corner2)
                std::fprintf(file, "f %d %d %d\n", static_cast<int>(e->corner0->number + 1),
                             static_cast<int>(e->corner1->number + 1),
                             static_cast<int>(e->corner2->number + 1));
    std::fclose(file);
}

// Runs a mesher command of the main level; false when the code is not one of them.
bool run_main_command(std::int32_t code, FILE* source, const DictEntry* dictionary) {
    // True means that the code was dealt with here, even when the command was refused with a
    // message. Just the default case gives false and lets pg_execute try the code, so a new
    // command without a case here ends in the "unrecognized command" reply there.
    switch (code) {
    case CMD_HSIZE:
        set_glob_h(pg_getdouble(source, dictionary));
        return true;
    case CMD_HFUNC:
        set_hfunc(pg_getint(source, dictionary));
        return true;
    case CMD_DEBUG:
        context()->debug = static_cast<std::uint32_t>(pg_getint(source, dictionary));
        return true;
    case CMD_STRETCH: {
        const std::int32_t s = pg_getint(source, dictionary);
        context()->stretch = static_cast<std::uint32_t>(s);
        out(s ? "Using stretched triangles\n" : "Using non-stretched triangles\n");
        return true;
    }
    case CMD_DEFCOND:
        default_condition_value = pg_getint(source, dictionary);
        return true;
    case CMD_DEFDIRICHLET:
        default_flag_value = 1;
        return true;
    case CMD_DEFNEUMANN:
        default_flag_value = 2;
        return true;
    case CMD_STATISTICS:
        print_statistics();
        return true;
    case CMD_SHOWSTATUS:
        print_status();
        return true;
    case CMD_HELP:
        print_help();
        return true;
    case CMD_SUBNAME:
        // Text that does not fit is cut by pg_getstring with a warning, so the buffer stays
        // terminated.
        pg_getstring(source, subname_buffer, sizeof subname_buffer);
        return true;
    case CMD_TITLE:
        pg_getstring(source, title_buffer, sizeof title_buffer);
        return true;
    case CMD_PANELFLAG:
        panelflag = pg_getint(source, dictionary);
        return true;
    case CMD_PANELPATTERN:
        panelpattern = pg_getint(source, dictionary);
        return true;
    case CMD_GSEGMENT:
        gsegment = pg_getint(source, dictionary);
        return true;
    case CMD_DATBWITHH:
        datbwithh = 1;
        return true;
    case CMD_DATBWITHOUTH:
        datbwithh = 0;
        return true;
    case CMD_DOMAIN:
        define_domain(source, dictionary);
        return true;
    case CMD_DENSPOINT:
        define_denspoint(source, dictionary);
        return true;
    case CMD_WRITEGEO: {
        char name[INCLUDE_NAME_SIZE];
        pg_getstring(source, name, sizeof name);
        write_geo(name);
        return true;
    }
    case CMD_MESH:
    case CMD_ADVFRONT:
        // Both commands refuse to work on top of an existing mesh. The refusal still returns true,
        // and the script goes on with its next command.
        if (context()->meshes) {
            out("Error: Domain already meshed\n");
            return true;
        }
        // CMD_ADVFRONT skips the stages and starts the front on whatever earlier commands have
        // prepared.
        if (code == CMD_MESH) {
            // The preparation stages in their order; a refusal (a fatal message) ends them.
            for (void (*stage)() : {copy_domain, drop_restraint_points, discretise_borders, save_borders,
                                    split_by_restraints, double_restraints, place_restraint_points})
                if (!fatal_pending())
                    stage();
            // advfront must not run on a half-prepared domain. The code counts as handled, and
            // run_script then sees the fatal message and ends with 1.
            if (fatal_pending())
                return true;
        }
        advfront();
        return true;
    case CMD_DOMREFINE:
    case CMD_SUBREFINE:
    case CMD_REFINE:
        // A request has to be placed before refine runs. CMD_REFINE places none and works with the
        // requests that already exist.
        if (code == CMD_DOMREFINE)
            request_refine(0);
        else if (code == CMD_SUBREFINE)
            request_refine(static_cast<std::uint32_t>(pg_getint(source, dictionary)));
        refine();
        refine_check();
        return true;
    case CMD_PIGRA:
        pigra();
        return true;
    case CMD_FLIPDIAG:
        flipdiag();
        return true;
    case CMD_BORDMESH:
        // Runs just two of the stages of CMD_MESH, the copy and the border discretisation, and
        // leaves the domain at that point without starting the front.
        copy_domain();
        if (!fatal_pending())
            discretise_borders();
        return true;
    case CMD_VERSION:
        print_version();
        return true;
    case CMD_INITIALIZE:
        // Makes an unquoted "-" stand for the problem name in later string arguments. With problem
        // "plate" and subname "1", "writegeo -" writes plate-1.obj.
        pg_set_default_word(problem_buffer);
        if (problem_buffer[0])
            initialize(1, problem_buffer, 0);
        else
            initialize(0);
        return true;
    case CMD_SETTAGS:
        settags();
        return true;
    case CMD_TESTMESH:
        flag_listing();
        testmesh();
        return true;
    case CMD_CLEARMESH:
        TMESHSAVE();
        TELEMFREE();
        return true;
    case CMD_CLEARDOMAIN:
        cleardomain();
        return true;
    // Makes the calls of CMD_CLEARMESH and then that of CMD_CLEARDOMAIN; a change to either case
    // belongs here too.
    case CMD_CLEAR:
        TMESHSAVE();
        TELEMFREE();
        cleardomain();
        return true;
    default:
        return false;
    }
}
} // namespace

// Like subname and title, this returns the live buffer and not a copy, so the text behind the
// pointer can change with a later command.
const char* problem() {
    return problem_buffer;
}
const char* subname() {
    return subname_buffer;
}
const char* title() {
    return title_buffer;
}
int default_condition() {
    return default_condition_value;
}
int default_flag() {
    return default_flag_value;
}
void set_default_condition(int condition) {
    default_condition_value = condition;
}
void set_default_flag(int flag) {
    default_flag_value = flag;
}

// Restores the subname, the panel values and the title. The problem name and the default condition
// and flag keep their values.
void interpreter_defaults() {
    std::snprintf(subname_buffer, sizeof subname_buffer, "%s", "1");
    panelflag = 2;
    panelpattern = 9;
    title_buffer[0] = '\0';
}

int run_script(FILE* source) {
    NumericLocale guard;
    reset_messages();
    if (!keywords_announced) {
        keywords_announced = true;
        // The command dictionary is built on the first run; it rests on the built-in one.
        pg_prepare_dictionaries();
        out("Info: initializing Omrik keywords...\n");
    }
    if (fatal_pending())
        return 1;
    const DictEntry* dictionary = command_dictionary();
    for (;;) {
        const std::int32_t code = pg_getcommand(source, dictionary, PROMPT);
        // Tested ahead of both dispatchers, and the one way to a result of 0; every other end of a
        // run gives 1.
        if (code == CMD_EXITRYX)
            return 0;
        // Mesher commands are tried first, and && keeps pg_execute away from codes already
        // handled. It returns 0 for an exit statement or the end of the input; any other value, -1
        // included, lets the loop go on.
        if (!run_main_command(code, source, dictionary) &&
            pg_execute(code, source, dictionary, include_handler) == 0)
            return 1;
        if (fatal_pending()) {
            // The blocks that the fatal message stopped may have pushed back a command that no
            // enclosing level will read now: it must not become the next run's first command.
            pg_discard_pending();
            return 1;
        }
    }
}

int run_command(std::int32_t code) {
    // With a null source, pg_getcommand returns the pushed code first and then reports the end of
    // the input, which ends the run. Arguments find no text either: a number reads as 0 after an
    // "invalid character" message, a word as empty.
    pg_pushcommand(code);
    return run_script(nullptr);
}

std::int32_t include_handler(const char* name) {
    NumericLocale guard;
    if (!name)
        name = "";
    // The limit bounds both the recursion and the number of files open at once. Returning 1 skips
    // this include and lets the including script continue.
    if (include_depth >= MAX_INCLUDE_DEPTH) {
        out("Error: include nesting too deep\n");
        return 1;
    }
    // For "plate" the file is plate.ryx, and "plate" becomes the problem name if there is none
    // yet. "plate.txt" is opened as it stands and leaves the problem name alone.
    const bool extension = has_extension(name);
    if (!problem_buffer[0] && !extension)
        std::snprintf(problem_buffer, sizeof problem_buffer, "%s", name);
    char path[INCLUDE_NAME_SIZE];
    if (std::snprintf(path, sizeof path, "%s%s", name, extension ? "" : ".ryx") >=
        static_cast<int>(sizeof path))
        out("Warning: word too long, truncated\n");
    FILE* file = std::fopen(path, "r");
    // -1 is not 0, so the including script carries on after the message.
    if (!file) {
        out("error opening file %s\n", path);
        return -1;
    }
    ++include_depth;
    // The nested run shares all settings with the outer one. A fatal message raised inside is
    // still pending on return, so the outer loop stops as well, although the value handed back is
    // 1.
    const int result = run_script(file);
    --include_depth;
    std::fclose(file);
    return result;
}

namespace {
// Load-time initialisation: the context with the name "Omrik", then the version line.
struct LoadTimeInit {
    LoadTimeInit() {
        NumericLocale guard;
        set_interpreter_defaults(interpreter_defaults);
        initialize(1, "Omrik", 0);
        // This goes through run_script, so the dictionaries are prepared and announced at this
        // point if no earlier run has done it.
        run_command(CMD_VERSION);
        std::fflush(stdout);
    }
} load_time_init;
} // namespace

} // namespace omrik
