#pragma once
// What the record tests of the calculation object share: its record operations opened for the
// tests, the bytes a write gives, and a read of bytes that tells whether the stream failed and
// how much it left.

#include "engine/cantilever/tests/FieldsOf.h"
#include "family/model/calculation/mCalcoloGroup.h"

#include <functional>
#include <sstream>
#include <string>

namespace pashet_test {

class tCalcoloRecords : public mCalcoloGroup {
public:
    using mCalcoloGroup::iReadCalcoloProperty;
    using mCalcoloGroup::iReadCombFramework;
    using mCalcoloGroup::iReadCriterionPile;
    using mCalcoloGroup::iReadLoadCondition;
    using mCalcoloGroup::iReadPLoadResults;
    using mCalcoloGroup::iReadQLHpiledata;
    using mCalcoloGroup::iReadQlsurfdata;
    using mCalcoloGroup::iReadQLVpiledata;
    using mCalcoloGroup::iReadReinforcementSetData;
    using mCalcoloGroup::iReadSolverData;
    using mCalcoloGroup::iWriteCalcoloProperty;
    using mCalcoloGroup::iWriteCombFramework;
    using mCalcoloGroup::iWriteCriterionPile;
    using mCalcoloGroup::iWriteLoadCondition;
    using mCalcoloGroup::iWriteQLHpiledata;
    using mCalcoloGroup::iWriteQlsurfdata;
    using mCalcoloGroup::iWriteQLVpiledata;
    using mCalcoloGroup::iWriteReinforcementSetData;
    using mCalcoloGroup::iWriteSoilLayProperty;
    using mCalcoloGroup::iWriteSolverData;
    using mCalcoloGroup::iWriteWallProperty;

protected:
    ~tCalcoloRecords() override = default;
};

// Bytes written by `write`.
inline std::string recordBytes(const std::function<void(iOutStream&)>& write) {
    std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
    iOutStream out(&buffer);
    write(out);
    return buffer.str();
}

struct RecordReadOutcome {
    bool failed;
    std::streamoff left;
};

inline RecordReadOutcome readRecordBytes(const std::string& bytes,
                                         const std::function<void(iInStream&)>& read) {
    std::stringbuf buffer(bytes, std::ios::in | std::ios::binary);
    iInStream in(&buffer);
    read(in);
    const bool failed = in.fail();
    in.clear();
    return {failed, in.bytesLeft()};
}

// A filled combination whose seismic flag agrees with its kind (the record stores the flag as
// "TypeComb is 1").
inline mCombFramework seismicCombination() {
    mCombFramework c = fennic::testing::filled<mCombFramework>();
    c.setTypeComb(1);
    c.setSismica(true);
    return c;
}

} // namespace pashet_test
