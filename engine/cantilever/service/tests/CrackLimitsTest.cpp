// The crack-width limits against the two tables they copy: the Italian technical code's limits
// (0.4, 0.3 and 0.2 mm for the ordinary, aggressive and very aggressive conditions) and the
// recommended values of EN 1992-1-1 Table 7.1N (0.4 mm for X0 and XC1, 0.3 mm otherwise, for
// the quasi-permanent combination), row by row, and the error codes of each missing entry.

#include "engine/cantilever/service/CrackLimits.h"

#include <gtest/gtest.h>

namespace {

// The exposure classes in index order, with the condition under each code (−1: no entry).
struct ClassRow {
    const char* name;
    int code0;
    int code1;
};
const ClassRow classRows[] = {
    {"X0", 0, 0},   {"XC1", 0, 0},  {"XC2", 0, 1},  {"XC3", 0, 1},  {"XF1", 0, -1}, {"XC4", 1, 1},
    {"XD1", 1, 2},  {"XS1", 1, 2},  {"XA1", 1, -1}, {"XA2", 1, -1}, {"XF2", 1, -1}, {"XF3", 1, -1},
    {"XD2", 2, 2},  {"XD3", 2, 2},  {"XS2", 2, 2},  {"XS3", 2, 2},  {"XA3", 2, -1}, {"XF4", 2, -1},
};

TEST(CrackLimits, ConditionTable) {
    for (int i = 0; i < 18; ++i) {
        for (int code = 0; code < 2; ++code) {
            const int expected = code == 0 ? classRows[i].code0 : classRows[i].code1;
            FennicCode error = FENNIC_DONE;
            EXPECT_EQ(fennic::getCondAmbient(code, i, error), expected) << classRows[i].name << " code " << code;
            EXPECT_EQ(error, expected < 0 ? FENNIC_ERR_EXPOSURE_CLASS : FENNIC_DONE) << classRows[i].name;
        }
    }
    for (const int bad : {-1, 18}) {
        FennicCode error = FENNIC_DONE;
        EXPECT_EQ(fennic::getCondAmbient(0, bad, error), -1);
        EXPECT_EQ(error, FENNIC_ERR_EXPOSURE_CLASS);
    }
    FennicCode error = FENNIC_DONE;
    EXPECT_EQ(fennic::getCondAmbient(2, 0, error), -1);
    EXPECT_EQ(error, FENNIC_ERR_EXPOSURE_CLASS);
}

TEST(CrackLimits, LimitTable) {
    struct Row {
        int code, type;
        double w[3];
    };
    const Row rows[] = {
        {0, 3, {0.4, 0.3, 0.2}},
        {0, 4, {0.3, 0.2, 0.2}},
        {1, 4, {0.4, 0.3, 0.3}},
    };
    for (const Row& r : rows) {
        for (int c = 0; c < 3; ++c) {
            FennicCode error = FENNIC_DONE;
            EXPECT_EQ(fennic::getWmaxNorme(r.code, r.type, c, error), r.w[c]) << r.code << " " << r.type << " " << c;
            EXPECT_EQ(error, FENNIC_DONE);
        }
    }
    struct Missing {
        int code, type, condition;
    };
    const Missing missing[] = {{1, 3, 0}, {0, 2, 0}, {0, 4, 3}, {0, 4, -1}, {2, 4, 0}};
    for (const Missing& m : missing) {
        FennicCode error = FENNIC_DONE;
        EXPECT_EQ(fennic::getWmaxNorme(m.code, m.type, m.condition, error), -1.0);
        EXPECT_EQ(error, FENNIC_ERR_AUTO_CRACK_LIMITS);
    }
}

TEST(CrackLimits, CalcWmax) {
    struct Case {
        bool automatic;
        int code, type, exposure;
        std::map<int, double> user;
        double wmax;
        FennicCode error;
    };
    const Case cases[] = {
        {true, 1, 4, 4, {}, -1.0, FENNIC_ERR_EXPOSURE_CLASS},            // code 1 has no XF1
        {true, 1, 3, 0, {}, -1.0, FENNIC_ERR_AUTO_CRACK_LIMITS},         // no frequent limit in code 1
        {true, 2, 4, 0, {}, -1.0, FENNIC_ERR_EXPOSURE_CLASS},            // no table for code 2
        {true, 0, 4, 13, {}, 0.2, FENNIC_DONE},                          // XD3, very aggressive
        {true, 1, 4, 13, {}, 0.3, FENNIC_DONE},                          // XD3 under EN 1992-1-1
        {true, 0, 3, 1, {}, 0.4, FENNIC_DONE},                           // XC1, frequent
        {true, 0, 2, 0, {}, -1.0, FENNIC_ERR_NO_FREQUENT_COMBINATION},   // rare
        {false, 0, 2, 0, {{2, 0.3}}, -1.0, FENNIC_ERR_NO_FREQUENT_COMBINATION},
        {false, 0, 1, 0, {}, -1.0, FENNIC_ERR_NO_FREQUENT_COMBINATION},  // seismic
        {false, 0, 4, 0, {{3, 0.25}}, -1.0, FENNIC_ERR_USER_CRACK_LIMITS},
        {false, 7, 4, 99, {{4, 0.25}}, 0.25, FENNIC_DONE},               // user mode ignores code and class
        {false, 0, 3, 0, {{3, 0.35}, {4, 0.25}}, 0.35, FENNIC_DONE},
    };
    for (const Case& c : cases) {
        FennicCode error = FENNIC_DONE;
        EXPECT_EQ(fennic::calcWmax(c.automatic, c.code, c.type, c.exposure, c.user, error), c.wmax)
            << c.automatic << " " << c.code << " " << c.type << " " << c.exposure;
        EXPECT_EQ(error, c.error) << c.automatic << " " << c.code << " " << c.type << " " << c.exposure;
    }
}

// The error argument is written only on failure.
TEST(CrackLimits, ErrorWrittenOnlyOnFailure) {
    FennicCode error = FENNIC_ERR_ENVELOPE;
    EXPECT_EQ(fennic::calcWmax(true, 0, 4, 0, {}, error), 0.3);
    EXPECT_EQ(error, FENNIC_ERR_ENVELOPE);
}

} // namespace
