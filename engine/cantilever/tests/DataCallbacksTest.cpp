// The progress and status callbacks of the solver input.
#include "engine/cantilever/data/FennicData.h"

#include <gtest/gtest.h>

namespace {

// What the recording stubs received.
struct Record {
    // Separate counters tell a call that never came from one that passed zero, an empty text or
    // null.
    int beginCalls = 0, stepCalls = 0, endCalls = 0, statusCalls = 0;
    int count = 0, step = 0;
    std::string text;
    void* userData = nullptr;
    mStatusMessage status;
};
// The stubs are plain functions without state, so they share this object. They don't reach it
// through the user data, because that pointer is itself under test.
Record record;

void beginStub(int count, void* user) {
    ++record.beginCalls;
    record.count = count;
    record.userData = user;
}
void stepStub(int step, const std::string& text, void* user) {
    ++record.stepCalls;
    record.step = step;
    record.text = text;
    record.userData = user;
}
void endStub(void* user) {
    ++record.endCalls;
    record.userData = user;
}
// Copies the whole message, so a test can still read the fields after the callback has returned,
// however long the sender keeps it.
void statusStub(mStatusMessage* message) {
    ++record.statusCalls;
    record.status = *message;
}

class CallbacksTest : public ::testing::Test {
protected:
    // The record outlives each test, so without this reset the counts of one test would leak into
    // the next one in the same process.
    void SetUp() override { record = Record(); }
    // Only the addresses of the two tokens matter: being distinct objects, they show which user
    // data pointer arrived.
    int progressToken = 0;
    int statusToken = 0;
};

// The progress callbacks work as a set of three: while one is unset, a call does nothing, and the
// unset ones are not called through a null pointer.
TEST_F(CallbacksTest, OnlyBeginSetCallsNothing) {
    FennicData data;
    data.BeginCallback = beginStub;
    data.ProgressUserData = &progressToken;
    data.callSolverBegin(12);
    data.callSolverStep(1, "passo");
    data.callSolverEnd();
    EXPECT_EQ(record.beginCalls, 0);
}

TEST_F(CallbacksTest, TwoOfThreeSetCallNothing) {
    FennicData data;
    data.BeginCallback = beginStub;
    data.StepCallback = stepStub;
    data.callSolverBegin(3);
    data.callSolverStep(1, "passo");
    // Counters never go below zero, so a zero sum means that both are zero.
    EXPECT_EQ(record.beginCalls + record.stepCalls, 0);
}

TEST_F(CallbacksTest, AllThreeSetPassTheirArgumentsAndTheUserData) {
    FennicData data;
    data.BeginCallback = beginStub;
    data.StepCallback = stepStub;
    data.EndCallback = endStub;
    data.ProgressUserData = &progressToken;

    data.callSolverBegin(12);
    EXPECT_EQ(record.beginCalls, 1);
    EXPECT_EQ(record.count, 12);
    EXPECT_EQ(record.userData, &progressToken);

    data.callSolverStep(4, "Calcolo - Ribaltamento 1");
    EXPECT_EQ(record.stepCalls, 1);
    EXPECT_EQ(record.step, 4);
    EXPECT_EQ(record.text, "Calcolo - Ribaltamento 1");

    // The step call left the same address here. Without clearing it, the last check would pass
    // even if the end callback received no user data.
    record.userData = nullptr;
    data.callSolverEnd();
    EXPECT_EQ(record.endCalls, 1);
    EXPECT_EQ(record.userData, &progressToken);
}

TEST_F(CallbacksTest, ProgressUserDataMayBeNull) {
    FennicData data;
    data.BeginCallback = beginStub;
    data.StepCallback = stepStub;
    data.EndCallback = endStub;
    // Starts from a non-null address, so the null found afterwards must have come through the
    // callback.
    record.userData = &progressToken;
    data.callSolverBegin(2);
    EXPECT_EQ(record.beginCalls, 1);
    EXPECT_EQ(record.userData, nullptr);
}

// Unlike the progress callbacks, which pass a null user data on, the status callback is skipped
// when its user data is null.
TEST_F(CallbacksTest, StatusWithoutUserDataCallsNothing) {
    FennicData data;
    data.StatusCallback = statusStub;
    data.callStatusCallback(mStatusError, "dove", "cosa", true);
    EXPECT_EQ(record.statusCalls, 0);
}

TEST_F(CallbacksTest, StatusUserDataWithoutCallbackCallsNothing) {
    FennicData data;
    data.StatusUserData = &statusToken;
    data.callStatusCallback(mStatusError, "dove", "cosa", true);
    EXPECT_EQ(record.statusCalls, 0);
}

TEST_F(CallbacksTest, StatusMessageCarriesEveryArgumentInItsField) {
    FennicData data;
    data.StatusCallback = statusStub;
    data.StatusUserData = &statusToken;
    // Both user data pointers are set, so a status message carrying the progress one would be
    // noticed.
    data.ProgressUserData = &progressToken;
    data.callStatusCallback(mStatusNotSatisfied, "Calcolo - Scorrimento 2", "Verifica non soddisfatta", true);
    ASSERT_EQ(record.statusCalls, 1);
    EXPECT_EQ(record.status.Type, mStatusNotSatisfied);
    EXPECT_EQ(record.status.Title, "Calcolo - Scorrimento 2");
    EXPECT_EQ(record.status.Message, "Verifica non soddisfatta");
    EXPECT_TRUE(record.status.Flag);
    EXPECT_EQ(record.status.UserData, &statusToken);

    // A second call with another type and the opposite flag shows that neither value is fixed or
    // left over.
    data.callStatusCallback(mStatusDone, "a", "b", false);
    EXPECT_EQ(record.status.Type, mStatusDone);
    EXPECT_FALSE(record.status.Flag);
}

TEST_F(CallbacksTest, ACopyCallsTheSameCallbacks) {
    FennicData data;
    data.BeginCallback = beginStub;
    data.StepCallback = stepStub;
    data.EndCallback = endStub;
    data.ProgressUserData = &progressToken;
    // The copy is const, so the call methods must stay const for this to compile.
    const FennicData copy = data;
    copy.callSolverBegin(5);
    EXPECT_EQ(record.beginCalls, 1);
    EXPECT_EQ(record.userData, &progressToken);
}

} // namespace
