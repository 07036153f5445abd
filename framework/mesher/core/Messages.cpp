/*
 * Prints numbered messages, worded by the range the number falls in. The last number and its
 * repeat count are shared state: report cuts long runs short with them, and fatal_pending tests
 * the last number alone, until reset_messages clears both.
 */
#include "framework/mesher/core/Messages.h"

#include "framework/mesher/language/Output.h"

namespace omrik {

namespace {
std::int32_t last_message = -1;
std::int32_t repeat_count = 0;
} // namespace

void report(std::int32_t n) {
    if (n == last_message) {
        ++repeat_count;
        if (repeat_count > 20)
            return;
        // The first report and 19 repeats print in full, the 20th repeat prints this notice.
        if (repeat_count == 20) {
            out("-----------> skipping messages...\n");
            return;
        }
    } else {
        if (repeat_count >= 20)
            out("------------> last message repeated %d times\n", repeat_count);
        repeat_count = 0;
        last_message = n;
    }
    out("\nFatal: Error number %d\n\n", n);
    if (n < 1000)
        out("\nFatal: Fatal error number %d\n\n", n);
    else if (n < 2000)
        out("\nError: Error number %d\n\n", n - 1000);
    else if (n < 3000)
        out("\nInformation: Warning number %d\n\n", n - 2000);
    else
        out("\nInfo: Information number %d\n\n", n - 3000);
}

void reset_messages() {
    last_message = -1;
    repeat_count = 0;
}

bool fatal_pending() {
    return last_message >= 1 && last_message <= 999;
}

} // namespace omrik
