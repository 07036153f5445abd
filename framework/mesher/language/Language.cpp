/*
 * Reads the command language from a C stream, character by character with one pushed back as
 * look-ahead: command words, '$' assignments, numeric expressions and strings. pg_getcommand turns
 * the next word into a code through pg_lookup, the argument readers take what follows it on the
 * stream, and pg_execute carries out the built-in statements. Expressions descend from pg_getexpr
 * through read_term to pg_getfactor, which calls pg_getexpr again for parentheses, and a negative
 * status travels back up. Variables, gparm values, the echo flag, the pending commands and the
 * default word are file-level state, so they carry over from one script to the next.
 */
#include "framework/mesher/language/Language.h"

#include "framework/mesher/language/Output.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>

namespace omrik {

// The table has to end with an entry whose word is null, because search walks it until it meets
// one.
const DictEntry* builtin_table_raw();

namespace {

// Module-level state of the language.
struct Variable {
    // Names are read through buffers of this same size, so the strcpy in find_variable fits.
    char name[VARIABLE_NAME_SIZE];
    Value value;
};
// Entries are appended and never removed or moved, so a Variable pointer stays valid while an
// expression adds further variables.
Variable variables[MAX_VARIABLES];
int variable_count = 0;
double gparm_values[GPARM_SIZE];
int echo = 0;
// A stack: of several pushed commands, the newest is returned first.
std::int32_t pending[MAX_PENDING_COMMANDS];
int pending_count = 0;
// Replaces a string argument that is a single unquoted '-'.
char default_word[INCLUDE_NAME_SIZE];
bool builtin_ready = false;
double pi_value = 0.0;

const char* const cast_message = "Error: cannot cast undefined to double or int, assuming zero\n";
const char* const too_long_message = "Warning: word too long, truncated\n";

// Runs on the first lookup or on pg_prepare_dictionaries, whichever comes first. pi_value is 0
// until then, but an expression reaches a constant through pg_lookup alone, and that calls this
// function before it searches.
void ensure_builtin() {
    if (builtin_ready)
        return;
    builtin_ready = true;
    out("Info: initializing PARSER dictionary...\n");
    pi_value = 4.0 * std::atan(1.0);
}

// Leaves out the newline, which is_space includes. Expressions skip blanks only, so a number has
// to start on the line of its command, while pg_getstring also skips newlines in front of a word.
bool is_blank(int c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}
bool is_space(int c) {
    return is_blank(c) || c == '\n';
}
bool is_digit(int c) {
    return c >= '0' && c <= '9';
}
bool is_letter(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_name_char(int c) {
    return is_letter(c) || is_digit(c) || c == '_';
}

// The character returned has already left the source; a caller that cannot use it must push it
// back.
int skip_blanks(FILE* source) {
    int c = pg_getc(source);
    while (is_blank(c))
        c = pg_getc(source);
    return c;
}

// Appends c to a bounded buffer; the first character that does not fit prints the warning once.
struct Bounded {
    char* buffer;
    int size;
    int length = 0;
    bool cut = false;
    // One place is kept for the terminator: with size 4, "abcdef" is held as "abc" and warned
    // about once. The owner writes the first '\0' itself, since a buffer that receives no
    // character is not touched here.
    void add(int c) {
        if (length < size - 1) {
            buffer[length++] = static_cast<char>(c);
        } else if (!cut) {
            cut = true;
            out("%s", too_long_message);
        }
        buffer[length] = '\0';
    }
};

// Reads [A-Za-z0-9_]* into the buffer; the first other character stays in the source.
void read_name(FILE* source, char* buffer, int size) {
    // Characters that do not fit are still consumed, so the tail of a long name is not taken for
    // the next token.
    Bounded word{buffer, size};
    buffer[0] = '\0';
    int c = pg_getc(source);
    while (is_name_char(c)) {
        word.add(c);
        c = pg_getc(source);
    }
    pg_ungetc(c, source);
}

// Reads the digits of an index; values beyond any array size saturate.
std::int64_t read_index(FILE* source) {
    std::int64_t n = 0;
    int c = pg_getc(source);
    while (is_digit(c)) {
        // The test comes before the multiplication, so n stops growing once it has reached INT_MAX
        // and cannot overflow 64 bits. 99999999999 stops at 9999999999, which the callers'
        // comparison with GPARM_SIZE still rejects. Without any digit the result is 0.
        if (n < INT_MAX)
            n = n * 10 + (c - '0');
        c = pg_getc(source);
    }
    pg_ungetc(c, source);
    return n;
}

// Looks a name up and creates it when it is new, so merely reading a variable in an expression
// also takes up an entry, with an undefined value. Null comes back only when the name is new and
// the table is full; callers have to test for it.
Variable* find_variable(const char* name) {
    for (int i = 0; i < variable_count; ++i)
        if (std::strcmp(variables[i].name, name) == 0)
            return &variables[i];
    if (variable_count == MAX_VARIABLES) {
        out("Warning: too many variables\n");
        return nullptr;
    }
    Variable* v = &variables[variable_count++];
    std::strcpy(v->name, name);
    v->value = Value{};
    return v;
}

double to_double(const Value& v) {
    switch (v.type) {
    case Value::Int:
        return v.i;
    case Value::Double:
        return v.d;
    default:
        out("%s", cast_message);
        return 0.0;
    }
}

std::int32_t to_int(const Value& v) {
    switch (v.type) {
    case Value::Int:
        return v.i;
    // 2.9 gives 2, -2.9 gives -2, 3e9 gives 2147483647 and NaN gives 0, all without a message.
    case Value::Double:
        // Truncation toward zero; values outside int32 saturate instead of being undefined.
        if (std::isnan(v.d))
            return 0;
        if (v.d >= 2147483647.0)
            return INT32_MAX;
        if (v.d <= -2147483648.0)
            return INT32_MIN;
        return static_cast<std::int32_t>(v.d);
    default:
        out("%s", cast_message);
        return 0;
    }
}

Value make_int(std::int32_t i) {
    Value v;
    v.type = Value::Int;
    v.i = i;
    return v;
}

Value make_double(double d) {
    Value v;
    v.type = Value::Double;
    v.d = d;
    return v;
}

// Brings two operands to a common type. Returns false when both stay undefined or the result
// is undefined (the operation then leaves the left side undefined).
enum class Common { Int, Double, Undefined };
Common unify(Value& a, Value& b) {
    if (a.type == Value::Int && b.type == Value::Int)
        return Common::Int;
    if (a.type == Value::Undefined && b.type == Value::Undefined)
        return Common::Undefined;
    // An int gives an undefined partner no value: both are emptied without a message, and the
    // result stays undefined until something casts it.
    if ((a.type == Value::Undefined && b.type == Value::Int) ||
        (a.type == Value::Int && b.type == Value::Undefined)) {
        a = Value{};
        b = Value{};
        return Common::Undefined;
    }
    // At least one double; an undefined side is cast with the message.
    a = make_double(to_double(a));
    b = make_double(to_double(b));
    return Common::Double;
}

// Keeps the low 32 bits: 2147483647 + 1 arrives as 2147483648 and leaves as -2147483648. Sums and
// products of two 32-bit ints fit in 64 bits, so nothing is lost before this point.
std::int32_t wrap(std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

// left := left op right, op one of + - * /.
void apply(Value& left, Value right, char op) {
    // The type of the operands picks the arithmetic: 7/2 is 3, 7./2 is 3.5. In doubles a zero
    // divisor gives an infinity or NaN without a message; in ints it gives 0 with a warning.
    switch (unify(left, right)) {
    case Common::Undefined:
        left = Value{};
        return;
    case Common::Double:
        switch (op) {
        case '+':
            left.d += right.d;
            break;
        case '-':
            left.d -= right.d;
            break;
        case '*':
            left.d *= right.d;
            break;
        default:
            left.d /= right.d;
            break;
        }
        return;
    case Common::Int: {
        const std::int64_t a = left.i;
        const std::int64_t b = right.i;
        switch (op) {
        case '+':
            left.i = wrap(a + b);
            break;
        case '-':
            left.i = wrap(a - b);
            break;
        case '*':
            left.i = wrap(a * b);
            break;
        default:
            if (b == 0) {
                out("Warning: integer division by zero\n");
                left.i = 0;
            } else if (a == INT32_MIN && b == -1) {
                // The true quotient, 2147483648, is one more than an int can hold.
                out("Warning: integer overflow\n");
                left.i = 0;
            } else {
                left.i = static_cast<std::int32_t>(a / b);
            }
            break;
        }
        return;
    }
    }
}

// An undefined value passes through unchanged, and the smallest int wraps back to itself.
void negate(Value& v) {
    if (v.type == Value::Int)
        v.i = wrap(-static_cast<std::int64_t>(v.i));
    else if (v.type == Value::Double)
        v.d = -v.d;
}

// Number literal: digits with at most one '.', then 'e', an optional sign and digits.
void read_literal(FILE* source, Value* value) {
    char text[LITERAL_SIZE];
    Bounded literal{text, LITERAL_SIZE};
    text[0] = '\0';
    // The spelling decides the type, not the value: 2 is an int, while 2. and 2e0 are doubles. So
    // 1/2 gives 0 and 1./2 gives 0.5.
    bool is_double = false;
    bool point = false;
    int c = pg_getc(source);
    // A second '.' ends the literal and stays in the source, so 1.2.3 reads as 1.2 with ".3" still
    // to come.
    while (is_digit(c) || (c == '.' && !point)) {
        if (c == '.')
            point = is_double = true;
        literal.add(c);
        c = pg_getc(source);
    }
    if (c == 'e') {
        is_double = true;
        literal.add(c);
        c = pg_getc(source);
        if (c == '+' || c == '-') {
            literal.add(c);
            c = pg_getc(source);
        }
        while (is_digit(c)) {
            literal.add(c);
            c = pg_getc(source);
        }
    }
    pg_ungetc(c, source);
    char* end = nullptr;
    const double d = text_to_double(text, &end);
    if (end == text) {
        // A lone '.' or ".e5": no number can be read from it.
        out("invalid character %c for expression\n", text[0]);
        *value = make_double(0.0);
        return;
    }
    if (!is_double) {
        // Digits only: an int, wrapping like the 32-bit arithmetic when it is too long.
        std::uint32_t n = 0;
        // Unsigned arithmetic makes the wrap well defined: 4294967297 gives 1.
        for (const char* p = text; *p; ++p)
            n = n * 10u + static_cast<std::uint32_t>(*p - '0');
        *value = make_int(static_cast<std::int32_t>(n));
        return;
    }
    *value = make_double(d);
}

// The index is the code of the dictionary entry, so these cases and the table must agree. Angles
// are in radians. The square root of a negative number is NaN, which to_int later turns into 0.
double call_function1(std::int32_t index, double x) {
    switch (index) {
    case 0:
        return std::exp(x);
    case 1:
        return std::sin(x);
    case 2:
        return std::cos(x);
    case 3:
        return std::tan(x);
    default:
        return std::sqrt(x);
    }
}

// Reads ')' after a function's arguments.
void expect_rparen(FILE* source) {
    // A missing ')' is only a warning: the character found goes back to the source, and the
    // function's value is still used.
    const int c = skip_blanks(source);
    if (c != ')') {
        out("Warning: syntax error: rparen espected\n");
        pg_ungetc(c, source);
    }
}

int read_identifier_factor(FILE* source, Value* value, const DictEntry* dictionary) {
    char name[IDENTIFIER_SIZE];
    read_name(source, name, IDENTIFIER_SIZE);
    std::uint32_t cls = 0;
    int score = 0;
    // The mask hides command words from expressions, and the lookup keeps the case of the name as
    // it was typed. The score tells whether anything was found, since code 0 is also a possible
    // value of an entry.
    const std::int32_t code = pg_lookup(
        name, dictionary, false,
        CLASS_INT_CONSTANT | CLASS_DOUBLE_CONSTANT | CLASS_FUNCTION1 | CLASS_FUNCTION2, &cls, &score);
    if (score == 0) {
        out("Error: unknown token: %s\n", name);
        return -1;
    }
    // For an int constant, the code of the entry is the value itself.
    if (cls & CLASS_INT_CONSTANT) {
        *value = make_int(code);
        return 1;
    }
    if (cls & CLASS_DOUBLE_CONSTANT) {
        *value = make_double(pi_value);
        return 1;
    }
    int c = skip_blanks(source);
    if (c != '(') {
        out("Warning: syntax error: lparen expected\n");
        pg_ungetc(c, source);
        return -1;
    }
    Value first;
    int status = pg_getexpr(source, &first, dictionary);
    if (status < 0)
        return status;
    const double x = to_double(first);
    if (cls & CLASS_FUNCTION1) {
        expect_rparen(source);
        *value = make_double(call_function1(code, x));
        return 1;
    }
    // The separator between the two arguments may be ',' or ';' or be left out when the second
    // expression cannot be read as a continuation of the first.
    c = skip_blanks(source);
    if (c != ',' && c != ';')
        pg_ungetc(c, source);
    Value second;
    status = pg_getexpr(source, &second, dictionary);
    if (status < 0)
        return status;
    // The first argument is the ordinate and the second the abscissa, as atan2 wants them: 1 and 0
    // give half of pi.
    const double y = to_double(second);
    expect_rparen(source);
    *value = make_double(std::atan2(x, y));
    return 1;
}

// One term: a factor, then any number of ('*' | '/') factor. The term starts as int 1.
int read_term(FILE* source, Value* term, const DictEntry* dictionary) {
    *term = make_int(1);
    // Starting with '*' on int 1 lets the first factor take the same path as the others and keep
    // its type. Evaluation runs left to right: 8/4*2 is (8/4)*2 = 4.
    char op = '*';
    for (;;) {
        Value factor;
        const int status = pg_getfactor(source, &factor, dictionary);
        if (status < 0)
            return status;
        apply(*term, factor, op);
        // Whatever is not an operator goes back for read_expression, which checks it for '+' or
        // '-'.
        const int c = skip_blanks(source);
        if (c != '*' && c != '/') {
            pg_ungetc(c, source);
            return 1;
        }
        op = static_cast<char>(c);
    }
}

// Reads the argument word of a built-in statement, bounded by its buffer.
void read_word(FILE* source, char* buffer, int size) {
    pg_getstring(source, buffer, size);
}

} // namespace

const DictEntry* builtin_dictionary() {
    return builtin_table_raw();
}

void pg_prepare_dictionaries() {
    NumericLocale guard;
    ensure_builtin();
}

double gparm(int index) {
    return index >= 0 && index < GPARM_SIZE ? gparm_values[index] : 0.0;
}

int echo_flag() {
    return echo;
}

void pg_set_default_word(const char* word) {
    std::snprintf(default_word, sizeof default_word, "%s", word ? word : "");
}

// A null source acts like an exhausted one, and EOF is mapped too, so the readers have a single
// end value to test for.
int pg_getc(FILE* source) {
    if (!source)
        return END_OF_INPUT;
    const int c = std::fgetc(source);
    return c == EOF ? END_OF_INPUT : c;
}

// Pushing back the end of the input does nothing, so readers can return their last character
// without a test. The C library guarantees just one pushed-back character, so a read has to come
// between two calls.
void pg_ungetc(int c, FILE* source) {
    if (!source || c == END_OF_INPUT)
        return;
    std::ungetc(c, source);
}

namespace {
// score is 1000 for an exact match, 1 for an abbreviation and 0 for none; ties counts the entries
// that share the best score.
struct Search {
    std::int32_t code = 0;
    std::uint32_t cls = 0;
    int score = 0;
    int ties = 0;
};

// A word matches an entry when it is equal to it or is its beginning, so "flip" finds "flipdiag".
// Of several equally good entries the first in the table is kept. An exact match beats earlier
// abbreviations and starts the tie count afresh.
Search search(const char* word, const DictEntry* table, std::uint32_t mask) {
    Search best;
    const std::size_t length = std::strlen(word);
    for (const DictEntry* e = table; e->word; ++e) {
        if (!(e->cls & mask))
            continue;
        int score = 0;
        if (std::strcmp(e->word, word) == 0)
            score = 1000;
        else if (length > 0 && std::strncmp(e->word, word, length) == 0)
            score = 1;
        if (score == 0)
            continue;
        if (score > best.score) {
            best.code = e->code;
            best.cls = e->cls;
            best.score = score;
            best.ties = 1;
        } else if (score == best.score) {
            ++best.ties;
        }
    }
    return best;
}

void report_search(const char* word, const Search& s) {
    // An ambiguous word is only warned about; its first match is still used.
    if (s.score == 0)
        out("Error: cannot find word %s in dictionary\n", word);
    else if (s.ties > 1)
        out("Warning: ambiguous word %s\n", word);
}
} // namespace

std::int32_t pg_lookup(const char* word, const DictEntry* dictionary, bool lower, std::uint32_t mask,
                       std::uint32_t* cls, int* score) {
    NumericLocale guard;
    ensure_builtin();
    // Works on a copy, cut to the command word size, so lowering the case leaves the caller's word
    // as it was.
    char text[COMMAND_WORD_SIZE];
    std::snprintf(text, sizeof text, "%s", word ? word : "");
    if (lower)
        for (char* p = text; *p; ++p)
            *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));

    const DictEntry* builtin = builtin_table_raw();
    Search result;
    // The built-in table is searched once when it is the one asked for; a second pass would count
    // its own entries as ties.
    if (!dictionary || dictionary == builtin) {
        result = search(text, builtin, mask);
        report_search(text, result);
    } else {
        result = search(text, dictionary, mask);
        if (result.score == 0) {
            result = search(text, builtin, mask);
            report_search(text, result);
        } else if (result.score < 1000) {
            // The given dictionary holds only an abbreviation, so an exact built-in word takes
            // precedence. If one table had "exitall" and the built-in one "exit", typing "exit"
            // would pick the built-in word. An exact match in the given dictionary never gets here
            // and hides a built-in word of the same name.
            const Search inner = search(text, builtin, mask);
            if (inner.score == 1000) {
                result = inner;
                if (inner.ties > 1)
                    out("Warning: ambiguous word %s\n", text);
            } else {
                if (inner.score == 1) {
                    // The built-in search reports its own ties; its best counts as one more.
                    if (inner.ties > 1)
                        out("Warning: ambiguous word %s\n", text);
                    ++result.ties;
                }
                report_search(text, result);
            }
        } else {
            report_search(text, result);
        }
    }
    if (result.score == 0)
        result.code = 0;
    if (cls)
        *cls = result.cls;
    if (score)
        *score = result.score;
    return result.code;
}

void pg_pushcommand(std::int32_t code) {
    // When the stack is full, the new command is dropped and the ones already waiting are kept.
    if (pending_count == MAX_PENDING_COMMANDS) {
        out("Warning: command stack full\n");
        return;
    }
    pending[pending_count++] = code;
}

void pg_discard_pending() {
    pending_count = 0;
}

std::int32_t pg_getcommand(FILE* source, const DictEntry* dictionary, const char* prompt) {
    NumericLocale guard;
    // Pending commands come before the source, which may even be null; this is what lets
    // run_command work without a file.
    if (pending_count > 0)
        return pending[--pending_count];
    if (!source)
        return CMD_END_OF_INPUT;
    if (!prompt)
        prompt = "";
    if (source == stdin)
        out("\n%s", prompt);
    int c;
    for (;;) {
        c = skip_blanks(source);
        if (c == END_OF_INPUT)
            return CMD_END_OF_INPUT;
        if (c == '\n')
            continue;
        // Assignments are carried out here and never reach the caller, which sees only commands.
        if (c == '$') {
            pg_ungetc(c, source);
            pg_assign(source, dictionary, prompt);
            continue;
        }
        // '%' starts a comment only where a command could begin; inside a word it is an ordinary
        // character. The newline is consumed with the comment.
        if (c == '%') {
            do
                c = pg_getc(source);
            while (c != '\n' && c != END_OF_INPUT);
            continue;
        }
        pg_ungetc(c, source);
        break;
    }
    char word[COMMAND_WORD_SIZE];
    Bounded bounded{word, COMMAND_WORD_SIZE};
    word[0] = '\0';
    c = pg_getc(source);
    // Only white space ends a command word. What follows stays in the source for the command's own
    // argument readers.
    while (c != END_OF_INPUT && !is_space(c)) {
        bounded.add(c);
        c = pg_getc(source);
    }
    pg_ungetc(c, source);
    if (bounded.length == 0)
        return CMD_END_OF_INPUT;
    // Echoes the word as typed, before its case is lowered.
    if (echo)
        out("\n...%s %s ", prompt, word);
    for (char* p = word; *p; ++p)
        *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    std::uint32_t cls = 0;
    int score = 0;
    const std::int32_t code = pg_lookup(word, dictionary, true, CLASS_COMMAND, &cls, &score);
    // pg_lookup returns 0 for a word it cannot find, so the score has to tell that apart from a
    // real code. CMD_UNKNOWN then makes pg_execute print "parser error", and the script goes on.
    return score == 0 ? CMD_UNKNOWN : code;
}

void pg_assign(FILE* source, const DictEntry* dictionary, const char* prompt) {
    NumericLocale guard;
    if (!prompt)
        prompt = "";
    int c = pg_getc(source); // the '$'
    // A digit after the '$' selects a gparm value, which is always a double; a letter selects a
    // named variable, which has a type of its own.
    c = pg_getc(source);
    if (is_digit(c)) {
        pg_ungetc(c, source);
        const std::int64_t n = read_index(source);
        c = skip_blanks(source);
        if (c != '=') {
            out("Error: assignment = character espected\n");
            pg_ungetc(c, source);
            return;
        }
        if (echo)
            out("\n...%s $%d = ", prompt, static_cast<int>(n));
        Value value;
        // The status is not looked at. After a syntax error the value holds the terms summed so
        // far, so "2 + )" stores 2.
        pg_getexpr(source, &value, dictionary);
        const double d = to_double(value);
        // An index outside the array stores nothing, but its expression has been read, so the next
        // command is found where it should be.
        if (n >= 0 && n < GPARM_SIZE)
            gparm_values[n] = d;
        if (echo)
            out("%.15g\n", d);
        return;
    }
    if (is_letter(c)) {
        pg_ungetc(c, source);
        char name[VARIABLE_NAME_SIZE];
        read_name(source, name, VARIABLE_NAME_SIZE);
        // Found before the expression is read; the pointer survives even if the expression creates
        // other variables.
        Variable* variable = find_variable(name);
        c = skip_blanks(source);
        if (c != '=') {
            out("Error: assignment = character espected\n");
            pg_ungetc(c, source);
            return;
        }
        if (echo)
            out("\n...%s $%s = ", prompt, name);
        Value value;
        pg_getexpr(source, &value, dictionary);
        if (!variable)
            return; // refused: the expression is read so that the script stays in step
        Value& held = variable->value;
        // The first defined value fixes the type, and later ones are converted to it: after "$n =
        // 1", "$n = 2.7" leaves the int 2, and after "$x = 1.", "$x = 3" leaves the double 3.
        switch (held.type) {
        case Value::Undefined:
            held = value;
            break;
        case Value::Int:
            held = make_int(to_int(value));
            break;
        case Value::Double:
            held = make_double(to_double(value));
            break;
        }
        if (echo) {
            pg_print_value(held);
            out("\n");
        }
        return;
    }
    out("variable name espected\n");
}

namespace {
// Parentheses and function calls nest expressions; a limit keeps a script of thousands of '('
// from exhausting the stack.
constexpr int MAX_EXPRESSION_DEPTH = 200;
// Counts the pg_getexpr calls in progress. Each call raises and lowers it exactly once, also when
// an error comes back, so a failed expression does not use up depth for later ones.
int expression_depth = 0;

// Declared ahead because the functions call each other in a circle: pg_getfactor comes back to
// pg_getexpr for '('.
int read_expression(FILE* source, Value* value, const DictEntry* dictionary);
} // namespace

int pg_getexpr(FILE* source, Value* value, const DictEntry* dictionary) {
    NumericLocale guard;
    *value = make_int(0);
    if (expression_depth >= MAX_EXPRESSION_DEPTH) {
        out("Error: expression nested too deep\n");
        return -1;
    }
    ++expression_depth;
    const int status = read_expression(source, value, dictionary);
    --expression_depth;
    return status;
}

namespace {
int read_expression(FILE* source, Value* value, const DictEntry* dictionary) {
    // Counts on the caller having set the value to int 0, to which the terms are added. A sign is
    // accepted here but not in front of a later factor, so 2*-3 is an error and has to be written
    // 2*(-3).
    int c = skip_blanks(source);
    char sign = '+';
    if (c == '+' || c == '-')
        sign = static_cast<char>(c);
    else
        pg_ungetc(c, source);
    for (;;) {
        Value term;
        const int status = read_term(source, &term, dictionary);
        if (status < 0)
            return status;
        // The sign belongs to the whole term: 5-2*3 adds -(2*3) to 5 and gives -1.
        if (sign == '-')
            negate(term);
        apply(*value, term, '+');
        c = skip_blanks(source);
        if (c != '+' && c != '-') {
            pg_ungetc(c, source);
            return 1;
        }
        sign = static_cast<char>(c);
    }
}

} // namespace

int pg_getfactor(FILE* source, Value* value, const DictEntry* dictionary) {
    NumericLocale guard;
    int c = skip_blanks(source);
    if (is_digit(c) || c == '.') {
        pg_ungetc(c, source);
        read_literal(source, value);
        return 1;
    }
    if (is_letter(c)) {
        pg_ungetc(c, source);
        return read_identifier_factor(source, value, dictionary);
    }
    if (c == '$') {
        c = pg_getc(source);
        if (is_digit(c)) {
            pg_ungetc(c, source);
            // An index beyond the array reads as 0.0, the same answer that gparm gives.
            const std::int64_t n = read_index(source);
            *value = make_double(n < GPARM_SIZE ? gparm_values[n] : 0.0);
            return 1;
        }
        if (is_letter(c)) {
            pg_ungetc(c, source);
            char name[VARIABLE_NAME_SIZE];
            read_name(source, name, VARIABLE_NAME_SIZE);
            // A variable with no value yet is not an error here: it yields undefined, and the cast
            // message appears only if a number is needed from it.
            Variable* variable = find_variable(name);
            *value = variable ? variable->value : Value{};
            return 1;
        }
        out("variable name espected\n");
        return -1;
    }
    if (c == '(') {
        // The ')' is looked for even after an error inside, so that a closing one is consumed; the
        // inner status is passed on unchanged.
        const int status = pg_getexpr(source, value, dictionary);
        c = skip_blanks(source);
        if (c != ')') {
            out("Warning: syntax error: `)' espected\n");
            pg_ungetc(c, source);
        }
        return status;
    }
    out("invalid character %c for expression\n", c);
    // The offending character goes back and will be the first one that the next reader sees.
    pg_ungetc(c, source);
    *value = make_int(0);
    return -1;
}

namespace {
void skip_separator(FILE* source) {
    // The comma is optional between plain numbers, but matters before a sign: "1 -2" is one
    // expression worth -1, while "1, -2" is two arguments.
    const int c = skip_blanks(source);
    if (c != ',' && c != ';')
        pg_ungetc(c, source);
}
} // namespace

std::int32_t pg_getint(FILE* source, const DictEntry* dictionary) {
    NumericLocale guard;
    Value value;
    // As in pg_getdouble, a syntax error is not passed on: the caller gets the sum of the terms
    // read before it, or 0 when there was none.
    pg_getexpr(source, &value, dictionary);
    skip_separator(source);
    const std::int32_t result = to_int(value);
    if (echo)
        out("%d ", result);
    return result;
}

double pg_getdouble(FILE* source, const DictEntry* dictionary) {
    NumericLocale guard;
    Value value;
    pg_getexpr(source, &value, dictionary);
    skip_separator(source);
    const double result = to_double(value);
    if (echo)
        out("%.15g ", result);
    return result;
}

void pg_getstring(FILE* source, char* buffer, int size) {
    NumericLocale guard;
    if (!buffer || size <= 0)
        return;
    Bounded word{buffer, size};
    buffer[0] = '\0';
    int c = pg_getc(source);
    while (is_space(c))
        c = pg_getc(source);
    bool quoted_any = false;
    // Quotes may open and close anywhere in a word and only protect the white space between them:
    // ab"c d"e reads as abc de. The white space that ends the word is consumed with it.
    while (c != END_OF_INPUT && !is_space(c)) {
        if (c == '"') {
            quoted_any = true;
            c = pg_getc(source);
            while (c != '"' && c != '\n' && c != END_OF_INPUT) {
                word.add(c);
                c = pg_getc(source);
            }
            if (c != '"') {
                // Left open: the word ends here, the newline stays in the source.
                pg_ungetc(c, source);
                break;
            }
        } else {
            word.add(c);
        }
        c = pg_getc(source);
    }
    // Quoting the dash keeps it as a literal '-', which is why quotes are tracked apart from the
    // text.
    if (!quoted_any && std::strcmp(buffer, "-") == 0)
        std::snprintf(buffer, static_cast<std::size_t>(size), "%s", default_word);
    if (echo)
        out("%s ", buffer);
}

void pg_print_value(const Value& value) {
    switch (value.type) {
    case Value::Int:
        out("(int) %d", value.i);
        break;
    case Value::Double:
        out("(double) %.15g", value.d);
        break;
    default:
        out("(undefined)");
        break;
    }
}

std::int32_t pg_execute(std::int32_t code, FILE* source, const DictEntry* dictionary,
                        IncludeHandler include_handler) {
    NumericLocale guard;
    // A result of 0 asks the caller to stop reading this source; any other value means go on,
    // including the -1 of a failed expression or include.
    switch (code) {
    case CMD_INCLUDE: {
        char name[INCLUDE_NAME_SIZE];
        read_word(source, name, INCLUDE_NAME_SIZE);
        // The handler's result becomes the statement's own, so a 0 from it also ends the including
        // script.
        return include_handler ? include_handler(name) : 1;
    }
    case CMD_EXIT:
    case CMD_END_OF_INPUT:
        return 0;
    case CMD_ECHO:
        // The argument is read under the old setting, so the command that turns echo on does not
        // echo its own number.
        echo = pg_getint(source, dictionary);
        return 1;
    case CMD_PRINT: {
        char word[PRINT_WORD_SIZE];
        read_word(source, word, PRINT_WORD_SIZE);
        out("%s\n", word);
        return 1;
    }
    case CMD_SPAWN:
        out("not implemented\n");
        return 1;
    case CMD_GETGPARM: {
        const std::int32_t i = pg_getint(source, dictionary);
        out("gparm[%d] = %.15g\n", i, gparm(i));
        return 1;
    }
    case CMD_SETGPARM: {
        const std::int32_t i = pg_getint(source, dictionary);
        const double v = pg_getdouble(source, dictionary);
        // Both arguments have been read before the index is checked, so a bad index leaves no
        // stray number to be taken for a command.
        if (i >= 0 && i < GPARM_SIZE)
            gparm_values[i] = v;
        return 1;
    }
    case CMD_SHOW: {
        Value value;
        // The value is printed even after an error, and then shows what had been summed up to that
        // point.
        const int status = pg_getexpr(source, &value, dictionary);
        out("... Result = ");
        pg_print_value(value);
        out("\n");
        return status;
    }
    case CMD_UNKNOWN:
        out("parser error\n");
        return 1;
    default:
        out("unrecognized command\n");
        return 1;
    }
}

} // namespace omrik
