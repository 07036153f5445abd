// The dictionaries, the prefix lookup and the expression reader, fed from text in memory.

#include "framework/mesher/language/Language.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

using namespace omrik;

namespace {

// The command words in their dictionary order, "=" joining synonyms.
const char* const command_words =
    "h = hsize, advfront, pigra, flipdiag, flag, tag, condition, domain, hmult, hfunc, subdomain, enddomain, "
    "piece = tract, newcomp, endsubdomain, faced, type, segment, arc = circle, splinebegin, spline, "
    "splineend, "
    "mesh, drawborder, drawmesh, statistics, readdatb, datbwithh, datbwithouth, gsegment, debug, bordmesh, "
    "graf, "
    "exitryx = system, help, domrefine, subrefine, locrefine, noderefine, drawdomain, clearmesh, "
    "cleardomain, "
    "savemesh, loadmesh, drawprecision, problem, showstatus, getpos, ballrefine, refine, addrefine, "
    "shownode, "
    "showelem, singleflip, movenode, initialize, nodemark, settags, testmesh, pansubdomain = panelsubdomain, "
    "panelflag, panelpattern, paneldomain = pandomain, setscale, scalecompute, writegeo, writeprofile, "
    "subname, "
    "title, drawpiece, suntools = sun, defcond, dirichlet, neumann, defdirichlet, defneumann, denspoint, "
    "enddenspoint, varwidth, fixwidth, far, near, hmin, version, stretch, clear, newrestrain, kermit, "
    "novantanove";

// The position in the vector matters too: word i is compared with entry i of the command
// dictionary.
struct Word {
    std::string word;
    int group; // synonyms share a group
};

// Splits command_words into words and numbers their groups. A comma closes a group and "=" keeps
// it open, so "h = hsize, advfront" gives h 0, hsize 0, advfront 1.
std::vector<Word> expected_commands() {
    std::vector<Word> words;
    int group = 0;
    std::string text = command_words;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find_first_of(",=", at);
        if (end == std::string::npos)
            end = text.size();
        std::string w = text.substr(at, end - at);
        w.erase(0, w.find_first_not_of(' '));
        w.erase(w.find_last_not_of(' ') + 1);
        words.push_back({w, group});
        if (end == text.size() || text[end] == ',')
            ++group;
        // After the last word this is one past the size, which ends the loop.
        at = end + 1;
    }
    return words;
}

// In dictionary order, since the tests compare by index. The reference lookup below also uses the
// list to find exact built-in names.
const char* const builtin_words[] = {"include",  "exit",     "quit", "echo", "print", "spawn",
                                     "getgparm", "setgparm", "show", "yes",  "no",    "pi",
                                     "exp",      "sin",      "cos",  "tan",  "sqrt",  "atan2"};

// The caller closes the stream. The text stays in the deque for the rest of the process, so it
// outlives each stream opened on it.
FILE* text_source(const std::string& text) {
    static std::deque<std::string> keep; // fmemopen reads the buffer in place; a deque never moves it
    keep.push_back(text);
    return fmemopen(keep.back().data(), keep.back().size(), "r");
}

// Drains the source through pg_getc, the reader's own input call, so characters the reader has
// given back are seen again. Nothing is left afterwards, so call it last, just before closing the
// stream.
std::string rest_of(FILE* source) {
    std::string rest;
    for (int c = pg_getc(source); c != END_OF_INPUT; c = pg_getc(source))
        rest += static_cast<char>(c);
    return rest;
}

} // namespace

TEST(OmrikDictionaries, CommandDictionaryHoldsTheWordsInOrderWithSynonymsSharingCodes) {
    const std::vector<Word> words = expected_commands();
    ASSERT_EQ(words.size(), 96u);
    const DictEntry* table = command_dictionary();
    int count = 0;
    // An entry with a null word ends the table. The count is asserted before the loop below
    // indexes 96 entries.
    while (table[count].word)
        ++count;
    ASSERT_EQ(count, 96);
    for (int i = 0; i < 96; ++i) {
        EXPECT_STREQ(table[i].word, words[i].word.c_str()) << "entry " << i;
        // The last two entries, kermit and novantanove, are integer constants kept in the command
        // table; the 94 before them are commands.
        EXPECT_EQ(table[i].cls, i < 94 ? std::uint32_t(CLASS_COMMAND) : std::uint32_t(CLASS_INT_CONSTANT))
            << table[i].word;
        // Checks both directions for each pair: synonyms such as h and hsize must have equal
        // codes, and words of different groups must not. A new command that reuses a code fails
        // here.
        for (int j = 0; j < i; ++j)
            EXPECT_EQ(table[i].code == table[j].code, words[i].group == words[j].group)
                << table[i].word << " / " << table[j].word;
    }
    EXPECT_EQ(table[94].code, 65536);
    EXPECT_EQ(table[95].code, 99);
}

TEST(OmrikDictionaries, BuiltinDictionaryHoldsItsEighteenEntriesInOrder) {
    const DictEntry* table = builtin_dictionary();
    // The classes are separate bits, which is what lets pg_lookup take several of them joined in
    // one mask. The literals pin the values: nine words with 1, yes and no with 2, pi with 4, exp
    // to sqrt with 8, atan2 with 16.
    const std::uint32_t classes[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 4, 8, 8, 8, 8, 8, 16};
    for (int i = 0; i < 18; ++i) {
        ASSERT_NE(table[i].word, nullptr);
        EXPECT_STREQ(table[i].word, builtin_words[i]);
        EXPECT_EQ(table[i].cls, classes[i]) << builtin_words[i];
    }
    EXPECT_EQ(table[18].word, nullptr);
    // exit and quit are synonyms, and yes and no below stand for 1 and 0.
    EXPECT_EQ(table[1].code, CMD_EXIT);
    EXPECT_EQ(table[2].code, CMD_EXIT);
    EXPECT_EQ(table[9].code, 1);
    EXPECT_EQ(table[10].code, 0);
}

// For every pair of adjacent command entries, the shortest prefix of the earlier one that an
// independent reading of the lookup rule gives to it must look up as that entry.
TEST(OmrikDictionaries, ShortestWinningPrefixOfEveryEntryLooksUpAsThatEntry) {
    const std::vector<Word> words = expected_commands();
    const DictEntry* table = command_dictionary();
    // Returns the index of the command that should win for p, -1 if a built-in wins by exact name,
    // -2 if no command fits. The order is exact command, exact built-in, then the first command
    // that starts with p. So "exit" gives -1 although exitryx starts with it, and "exitr" gives
    // the index of exitryx.
    auto reference_winner = [&](const std::string& p) -> int {
        for (std::size_t i = 0; i < words.size(); ++i)
            if (words[i].word == p)
                return static_cast<int>(i);
        for (const char* b : builtin_words)
            if (p == b)
                return -1;
        for (std::size_t i = 0; i < words.size(); ++i)
            if (words[i].word.compare(0, p.size(), p) == 0)
                return static_cast<int>(i);
        return -2;
    };
    // Stops one short of the end because the failure message names the following word.
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        const std::string& w = words[i].word;
        std::string prefix;
        // For hsize, "h" is already the exact name of entry 0, so the shortest winning prefix is
        // "hs".
        for (std::size_t n = 1; n <= w.size(); ++n)
            if (reference_winner(w.substr(0, n)) == static_cast<int>(i)) {
                prefix = w.substr(0, n);
                break;
            }
        ASSERT_FALSE(prefix.empty()) << w << " can never be reached";
        std::uint32_t cls = 0;
        int score = 0;
        // Many short prefixes are ambiguous and print a warning. The text is dropped here;
        // LookupCases checks the messages.
        testing::internal::CaptureStdout();
        const std::int32_t code =
            pg_lookup(prefix.c_str(), table, true, CLASS_COMMAND | CLASS_INT_CONSTANT, &cls, &score);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, table[i].code)
            << "prefix " << prefix << " of " << w << " (before " << words[i + 1].word << ")";
        // An exact hit scores 1000 and a prefix hit 1. The two coincide for a word such as h,
        // whose shortest winning prefix is the whole word.
        EXPECT_EQ(score, prefix == w ? 1000 : 1) << prefix;
    }
}

struct LookupCase {
    const char* word;
    // Entries outside these classes do not take part: "p" finds pi without a warning here,
    // although pigra and print also start with p.
    std::uint32_t mask;
    // Whether the word is put in lower case first: DOMAIN is found with true, PI is not found with
    // false.
    bool lower;
    std::int32_t code;
    int score;
    const char* output;
};

TEST(OmrikDictionaries, LookupCases) {
    const LookupCase cases[] = {
        {"dom", CLASS_COMMAND, true, CMD_DOMAIN, 1, "Warning: ambiguous word dom\n"},
        {"doma", CLASS_COMMAND, true, CMD_DOMAIN, 1, ""},
        {"exit", CLASS_COMMAND, true, CMD_EXIT, 1000, ""},
        {"exitr", CLASS_COMMAND, true, CMD_EXITRYX, 1, ""},
        {"DOMAIN", CLASS_COMMAND, true, CMD_DOMAIN, 1000, ""},
        {"incl", CLASS_COMMAND, true, CMD_INCLUDE, 1, ""},
        // "s" opens "subdomain" first among the commands; the built-in "spawn", "setgparm" and
        // "show" tie inside the built-in search and count as one more entry.
        {"s", CLASS_COMMAND, true, CMD_SUBDOMAIN, 1,
         "Warning: ambiguous word s\nWarning: ambiguous word s\n"},
        {"zz", CLASS_COMMAND, true, 0, 0, "Error: cannot find word zz in dictionary\n"},
        {"p", CLASS_DOUBLE_CONSTANT | CLASS_INT_CONSTANT | CLASS_FUNCTION1 | CLASS_FUNCTION2, false, 0, 1,
         ""},
        {"PI", CLASS_DOUBLE_CONSTANT | CLASS_INT_CONSTANT | CLASS_FUNCTION1 | CLASS_FUNCTION2, false, 0, 0,
         "Error: cannot find word PI in dictionary\n"},
        {"k", CLASS_INT_CONSTANT, false, 65536, 1, ""},
    };
    for (const LookupCase& c : cases) {
        std::uint32_t cls = 0;
        // Starts at a value that is not a valid score, so a lookup that leaves it unset shows up.
        int score = -1;
        testing::internal::CaptureStdout();
        const std::int32_t code = pg_lookup(c.word, command_dictionary(), c.lower, c.mask, &cls, &score);
        std::fflush(stdout);
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, c.code) << c.word;
        // The score is needed to tell a hit from a miss: "p" finds pi and "PI" finds nothing, yet
        // both return code 0.
        EXPECT_EQ(score, c.score) << c.word;
        EXPECT_EQ(output, c.output) << c.word;
    }
}

struct ExprCase {
    const char* text;
    // Only the sign of the status is compared, so the exact positive or negative number is left
    // open.
    int status_sign; // 1 success, -1 failure
    Value::Type type;
    // Holds the expected number for both numeric types; for Undefined it is not looked at.
    double value;
    const char* output;
    const char* rest; // what stays in the source
};

// The cases fix the grammar's limits. A sign may open an expression but not follow an operator, so
// "2*-3" fails with "-3" unread. Only a small e starts an exponent, so "1E3" is 1 with "E3" left.
// A missing left parenthesis after a function is an error, a missing right one only a warning.
TEST(OmrikExpressions, ValuesMessagesAndWhatStaysInTheSource) {
    // Used for pi itself, reached through its prefix "p", and for atan2(1, 1), which is pi / 4.
    const double pi = 4.0 * std::atan(1.0);
    const ExprCase cases[] = {
        {"1 + 2*3\n", 1, Value::Int, 7, "", "\n"},
        {"-7/2", 1, Value::Int, -3, "", ""},
        {"- 2 + 3", 1, Value::Int, 1, "", ""},
        {"7/2.0", 1, Value::Double, 3.5, "", ""},
        {"2*-3\n", -1, Value::Int, 0, "invalid character - for expression\n", "-3\n"},
        {"1e3", 1, Value::Double, 1000, "", ""},
        {"1E3", 1, Value::Int, 1, "", "E3"},
        {"1.5e-1x", 1, Value::Double, 0.15, "", "x"},
        {"sqrt(16)", 1, Value::Double, 4, "", ""},
        {"atan2(1 1)", 1, Value::Double, pi / 4, "", ""},
        {"atan2(1; 1)", 1, Value::Double, pi / 4, "", ""},
        {"sqrt 16", -1, Value::Int, 0, "Warning: syntax error: lparen expected\n", "16"},
        {"sqrt(16\n", 1, Value::Double, 4, "Warning: syntax error: rparen espected\n", "\n"},
        {"(1 + 2\n", 1, Value::Int, 3, "Warning: syntax error: `)' espected\n", "\n"},
        {"$ x", -1, Value::Int, 0, "variable name espected\n", "x"},
        {"PI", -1, Value::Int, 0, "Error: cannot find word PI in dictionary\nError: unknown token: PI\n", ""},
        {"p*2", 1, Value::Double, 2 * pi, "", ""},
        {"s(0)", 1, Value::Double, 0, "Warning: ambiguous word s\n", ""},
        {"kermit + yes", 1, Value::Int, 65537, "", ""},
        {"7/0", 1, Value::Int, 0, "Warning: integer division by zero\n", ""},
        // A sign after '/' cannot start a factor; the quotient needs parentheses to be written.
        {"-2147483648/-1", -1, Value::Int, 0, "invalid character - for expression\n", "-1"},
        {"(-2147483648)/(-1)", 1, Value::Int, 0, "Warning: integer overflow\n", ""},
        {"2147483647 + 1", 1, Value::Int, -2147483647 - 1, "", ""},
        {".", 1, Value::Double, 0, "invalid character . for expression\n", ""},
        {".e5", 1, Value::Double, 0, "invalid character . for expression\n", ""},
        {"$undefined_one + 1", 1, Value::Undefined, 0, "", ""},
        {"$undefined_two + 1.5", 1, Value::Double, 1.5,
         "Error: cannot cast undefined to double or int, assuming zero\n", ""},
        {"$7 * 2", 1, Value::Double, 0, "", ""},
        {"2 3", 1, Value::Int, 2, "", "3"},
        {"", -1, Value::Int, 0, "invalid character \xff for expression\n", ""},
    };
    for (const ExprCase& c : cases) {
        FILE* source = text_source(c.text);
        // A new Value for each case, so nothing carries over. In the cases that fail it is
        // expected to read as Int 0.
        Value value;
        testing::internal::CaptureStdout();
        const int status = pg_getexpr(source, &value, command_dictionary());
        std::fflush(stdout);
        const std::string output = testing::internal::GetCapturedStdout();
        // Arithmetic trouble does not make the status negative: 7/0 succeeds with 0 and a warning,
        // and 2147483647 + 1 wraps to the smallest integer with no message.
        EXPECT_EQ(status > 0 ? 1 : -1, c.status_sign) << c.text;
        EXPECT_EQ(value.type, c.type) << c.text;
        // An undefined variable plus an integer stays undefined, so only its type is checked. Plus
        // 1.5 it counts as zero, with a message, and gives a Double.
        if (value.type == Value::Int) {
            EXPECT_EQ(value.i, static_cast<std::int32_t>(c.value)) << c.text;
        } else if (value.type == Value::Double) {
            EXPECT_DOUBLE_EQ(value.d, c.value) << c.text;
        }
        EXPECT_EQ(output, c.output) << c.text;
        // Blanks after a value are consumed but a newline is not: "2 3" leaves "3", while "1 +
        // 2*3" leaves its line end, so the end of the line can still be seen afterwards.
        EXPECT_EQ(rest_of(source), c.rest) << c.text;
        std::fclose(source);
    }
}

struct WordCase {
    const char* text;
    // The full buffer size with the terminating zero: size 5 holds "abcd".
    int size;
    const char* word;
    const char* output;
    const char* rest;
};

TEST(OmrikWords, StringWordsQuotesDefaultWordAndLimits) {
    // A bare "-" in the source stands for this word; a quoted "-" stays a plain dash.
    pg_set_default_word("square");
    const std::string long_word(300, 'w');
    const WordCase cases[] = {
        {"\n\n  hello world", 80, "hello", "", "world"},
        {"\"a b\"c next", 80, "a bc", "", "next"},
        {"\"open quote\nnext", 80, "open quote", "", "\nnext"},
        {"\"open at end", 80, "open at end", "", ""},
        {"- rest", 80, "square", "", "rest"},
        {"\"-\" rest", 80, "-", "", "rest"},
        {"abcdefgh rest", 5, "abcd", "Warning: word too long, truncated\n", "rest"},
        {"", 80, "", "", ""},
    };
    for (const WordCase& c : cases) {
        FILE* source = text_source(c.text);
        // Eight guard bytes follow the size passed to pg_getstring, so a write past the end is
        // caught without leaving the vector.
        std::vector<char> buffer(static_cast<std::size_t>(c.size) + 8, 'X');
        testing::internal::CaptureStdout();
        pg_getstring(source, buffer.data(), c.size);
        std::fflush(stdout);
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_STREQ(buffer.data(), c.word) << c.text;
        for (int i = c.size; i < c.size + 8; ++i)
            EXPECT_EQ(buffer[static_cast<std::size_t>(i)], 'X') << "written past the buffer for " << c.text;
        EXPECT_EQ(output, c.output) << c.text;
        // The tail of a word that is too long is thrown away, so "abcdefgh rest" leaves "rest" and
        // not "efgh rest". An open quote ends at the line end, which stays in the source.
        EXPECT_EQ(rest_of(source), c.rest) << c.text;
        std::fclose(source);
    }
}

TEST(OmrikWords, CommandsSkipNewlinesCommentsAndAssignmentsAndCutLongWords) {
    const std::string text = "\n% a comment\n$v = 2\n  DOMAIN\n" + std::string(300, 'x') + " hsize\n% last";
    FILE* source = text_source(text);
    testing::internal::CaptureStdout();
    // One call passes over the empty line, the comment and the assignment before it returns a
    // command.
    EXPECT_EQ(pg_getcommand(source, command_dictionary(), "Omrik> "), CMD_DOMAIN);
    // Only the first 127 of the 300 letters are kept for the lookup, but the other 173 are
    // consumed too. Otherwise they would come back as further unknown words before hsize.
    EXPECT_EQ(pg_getcommand(source, command_dictionary(), "Omrik> "), CMD_UNKNOWN);
    EXPECT_EQ(pg_getcommand(source, command_dictionary(), "Omrik> "), CMD_HSIZE);
    // The last comment has no newline, so the skipping must also stop at the end of the input.
    EXPECT_EQ(pg_getcommand(source, command_dictionary(), "Omrik> "), CMD_END_OF_INPUT);
    std::fflush(stdout);
    // The prompt passed to each call is not expected in the output when commands come from a file
    // like this one.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Warning: word too long, truncated\nError: cannot find word " + std::string(127, 'x') +
                  " in dictionary\n");
    std::fclose(source);
}

TEST(OmrikWords, PendingCommandsComeFirstAndTheHundredAndFirstIsRefused) {
    testing::internal::CaptureStdout();
    // Pushes 1 to 101. The stack holds 100, so the last push is dropped with a warning and the
    // earlier ones stay.
    for (int i = 0; i < 101; ++i)
        pg_pushcommand(i + 1);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Warning: command stack full\n");
    // The last command pushed comes back first. The null source is not needed while commands are
    // pending, and taking all of them keeps them out of later tests.
    for (int i = 100; i >= 1; --i)
        EXPECT_EQ(pg_getcommand(nullptr, command_dictionary(), ""), i);
    // With the stack empty, a null source counts as the end of the input.
    EXPECT_EQ(pg_getcommand(nullptr, command_dictionary(), ""), CMD_END_OF_INPUT);
}

TEST(OmrikWords, ByteTwoFiftyFiveEndsTheInput) {
    // The escape ends before the "s", which is no hexadecimal digit, so the text holds the single
    // byte 255 followed by "show 1".
    FILE* source = text_source("print\n\xffshow 1\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(pg_getcommand(source, command_dictionary(), ""), CMD_PRINT);
    // The byte is taken as the end although the file goes on, so "show 1" is not reached.
    EXPECT_EQ(pg_getcommand(source, command_dictionary(), ""), CMD_END_OF_INPUT);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    std::fclose(source);
}
