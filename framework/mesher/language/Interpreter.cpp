#include "framework/mesher/language/Interpreter.h"

#include "framework/mesher/core/Context.h"
#include "framework/mesher/core/Messages.h"
#include "framework/mesher/language/Language.h"
#include "framework/mesher/language/Output.h"

#include <cstring>

namespace omrik {

namespace {
char problem_buffer[INCLUDE_NAME_SIZE];
char subname_buffer[16];
int panelflag = 0;
int panelpattern = 0;
char title_buffer[80];
bool keywords_announced = false;
int include_depth = 0;

// A name has an extension when it holds a '.' and no ']' follows the last '.'.
bool has_extension(const char* name) {
    const char* dot = std::strrchr(name, '.');
    return dot && !std::strchr(dot, ']');
}

void print_version() {
    out("Omrik version %s, ", "1.0.0 Alpha");
    out("running on a %s ", "PC");
    out("under %s operating system. ", "Linux");
    out("Compiler: %s (%s)\n", "gcc", "ansi");
}

// Runs a mesher command of the main level; false when the code is not one of them.
bool run_main_command(std::int32_t code) {
    switch (code) {
    case CMD_VERSION:
        print_version();
        return true;
    case CMD_INITIALIZE:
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

const char* problem() {
    return problem_buffer;
}
const char* subname() {
    return subname_buffer;
}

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
        if (code == CMD_EXITRYX)
            return 0;
        if (!run_main_command(code) && pg_execute(code, source, dictionary, include_handler) == 0)
            return 1;
        if (fatal_pending())
            return 1;
    }
}

int run_command(std::int32_t code) {
    pg_pushcommand(code);
    return run_script(nullptr);
}

std::int32_t include_handler(const char* name) {
    NumericLocale guard;
    if (!name)
        name = "";
    if (include_depth >= MAX_INCLUDE_DEPTH) {
        out("Error: include nesting too deep\n");
        return 1;
    }
    const bool extension = has_extension(name);
    if (!problem_buffer[0] && !extension)
        std::snprintf(problem_buffer, sizeof problem_buffer, "%s", name);
    char path[INCLUDE_NAME_SIZE];
    if (std::snprintf(path, sizeof path, "%s%s", name, extension ? "" : ".ryx") >=
        static_cast<int>(sizeof path))
        out("Warning: word too long, truncated\n");
    FILE* file = std::fopen(path, "r");
    if (!file) {
        out("error opening file %s\n", path);
        return -1;
    }
    ++include_depth;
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
        run_command(CMD_VERSION);
        std::fflush(stdout);
    }
} load_time_init;
} // namespace

} // namespace omrik
