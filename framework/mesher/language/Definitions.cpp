#include "framework/mesher/language/Definitions.h"

#include "framework/mesher/core/Context.h"
#include "framework/mesher/core/Messages.h"
#include "framework/mesher/language/Interpreter.h"
#include "framework/mesher/language/Output.h"

#include <cstring>

namespace omrik {

void define_denspoint(FILE* source, const DictEntry* dictionary) {
    NumericLocale guard;
    auto* point = static_cast<DensityPoint*>(mesher_alloc(sizeof(DensityPoint)));
    if (!point) {
        report(21);
        return;
    }
    std::memset(point, 0, sizeof *point);
    point->flags = 1;
    point->r_far = 4.0;
    point->r_near = 0.2;
    point->factor = 0.05;
    point->next = density_points;
    density_points = point;
    point->x = pg_getdouble(source, dictionary);
    point->y = pg_getdouble(source, dictionary);

    bool far = false, near = false, hmin = false;
    for (bool reading = true; reading;) {
        switch (const std::int32_t code = pg_getcommand(source, dictionary, PROMPT)) {
        case CMD_VARWIDTH:
            point->flags |= 1;
            break;
        case CMD_FIXWIDTH:
            point->flags &= static_cast<std::uint8_t>(~1u);
            break;
        case CMD_FAR:
            point->r_far = pg_getdouble(source, dictionary);
            far = true;
            break;
        case CMD_NEAR:
            point->r_near = pg_getdouble(source, dictionary);
            near = true;
            break;
        case CMD_HMIN:
            point->factor = pg_getdouble(source, dictionary);
            hmin = true;
            break;
        case CMD_ENDDENSPOINT:
            reading = false;
            break;
        case CMD_EXIT:
        case CMD_END_OF_INPUT:
            out("END/EOF found during denspoint definition\n");
            reading = false;
            break;
        case CMD_UNKNOWN:
            out("parser error\n");
            break;
        default:
            (void)code;
            out("unrecognized command\n");
            break;
        }
    }
    // Complete what was not given. A quotient by 0 is not taken: the value keeps its default.
    if (far && !near && !hmin) {
        point->factor = 0.05;
        point->r_near = point->factor * point->r_far;
    } else if (near && !far && !hmin) {
        point->factor = 0.05;
        point->r_far = 4.0;
    } else if (hmin && !far && !near) {
        point->r_far = 4.0;
        point->r_near = point->factor * point->r_far;
    } else if (far && hmin && !near) {
        point->r_near = point->factor * point->r_far;
    } else if (near && hmin && !far) {
        if (point->factor != 0.0)
            point->r_far = point->r_near / point->factor;
    } else if (far && near && !hmin) {
        if (point->r_far != 0.0)
            point->factor = point->r_near / point->r_far;
    }
}

} // namespace omrik
