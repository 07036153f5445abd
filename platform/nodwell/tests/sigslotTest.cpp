#include "platform/nodwell/sigslot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Log = std::vector<std::string>;

class Recorder : public sigslot::has_slots<> {
public:
    Recorder(std::string tag, Log* log) : m_tag(std::move(tag)), m_log(log) {}
    void slot0() { m_log->push_back(m_tag); }
    void slot1(int v) { m_log->push_back(m_tag + std::to_string(v)); }
    void slot4(int a, double b, const std::string& c, bool d) {
        m_log->push_back(m_tag + std::to_string(a) + ":" + std::to_string(b).substr(0, 3) + ":" + c + ":" +
                         (d ? "t" : "f"));
    }

private:
    std::string m_tag;
    Log* m_log;
};

TEST(Nodwell, DeliversInConnectionOrderAndTwiceForADoubleConnect) {
    Log log;
    Recorder a("a", &log), b("b", &log);
    sigslot::signal1<int> sig;
    sig.connect(&a, &Recorder::slot1);
    sig.connect(&b, &Recorder::slot1);
    sig.connect(&a, &Recorder::slot1);
    sig.emit(1);
    sig(2);
    EXPECT_EQ(log, (Log{"a1", "b1", "a1", "a2", "b2", "a2"}));

    log.clear();
    sig.disconnect(&a); // removes both of a's connections
    sig.emit(3);
    EXPECT_EQ(log, (Log{"b3"}));
    EXPECT_EQ(a.connected_signals(), 0u);

    sigslot::signal4<int, double, std::string, bool> sig4;
    sig4.connect(&b, &Recorder::slot4);
    log.clear();
    sig4.emit(7, 2.5, "x", true);
    EXPECT_EQ(log, (Log{"b7:2.5:x:t"}));
}

TEST(Nodwell, DisconnectOneRemovesOnlyTheFirstConnectionOfTheHolder) {
    Log log;
    Recorder a("a", &log), b("b", &log);
    sigslot::signal1<int> sig;
    sig.connect(&a, &Recorder::slot1);
    sig.connect(&b, &Recorder::slot1);
    sig.connect(&a, &Recorder::slot1);

    EXPECT_TRUE(sig.disconnect_one(&a));
    sig.emit(1);
    EXPECT_EQ(log, (Log{"b1", "a1"})); // a's second connection, now after b's, still delivers
    EXPECT_EQ(sig.connection_count(), 2u);
    EXPECT_EQ(a.connected_signals(), 1u); // a still listens: it keeps a connection

    log.clear();
    EXPECT_TRUE(sig.disconnect_one(&a));
    sig.emit(2);
    EXPECT_EQ(log, (Log{"b2"}));
    EXPECT_EQ(a.connected_signals(), 0u); // the last one gone: a forgets the signal
    EXPECT_FALSE(sig.disconnect_one(&a)); // nothing left to remove
    EXPECT_EQ(sig.connection_count(), 1u);

    // A holder told of the end of its last connection is destroyed without touching the signal
    // again, and one that keeps connections is still removed from it when destroyed.
    auto c = std::make_unique<Recorder>("c", &log);
    sig.connect(c.get(), &Recorder::slot1);
    sig.connect(c.get(), &Recorder::slot1);
    EXPECT_TRUE(sig.disconnect_one(c.get()));
    c.reset();
    log.clear();
    sig.emit(3);
    EXPECT_EQ(log, (Log{"b3"}));
}

TEST(Nodwell, BlockedSignalDeliversNothingAndGuardsNest) {
    Log log;
    Recorder a("a", &log);
    sigslot::signal0<> sig;
    sig.connect(&a, &Recorder::slot0);

    EXPECT_FALSE(sig.block(true));
    EXPECT_TRUE(sig.blocked());
    sig.emit();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(sig.block(false));

    {
        sigslot::block_guard outer(sig);
        EXPECT_FALSE(outer.previous());
        {
            sigslot::block_guard inner(sig);
            EXPECT_TRUE(inner.previous());
            sig.emit();
        }
        EXPECT_TRUE(sig.blocked()); // the inner guard put back the outer guard's state
        sig.emit();
        {
            sigslot::block_guard release(sig, false); // unblock for a moment
            sig.emit();
        }
        EXPECT_TRUE(sig.blocked());
    }
    EXPECT_FALSE(sig.blocked());
    sig.emit();
    EXPECT_EQ(log, (Log{"a", "a"}));

    // A guard restores the state also when the guarded code throws.
    try {
        sigslot::block_guard guard(sig);
        throw 1;
    } catch (int) {
    }
    EXPECT_FALSE(sig.blocked());
}

// A slot that emits the signal it is called from, a given number of levels deep.
class Reemitter : public sigslot::has_slots<> {
public:
    sigslot::signal1<int> sig;
    std::vector<int> seen;
    Reemitter() { sig.connect(this, &Reemitter::onSig); }
    void onSig(int depth) {
        seen.push_back(depth);
        if (depth < 3) {
            sig.lock(); // the lock is recursive and reachable from a slot too
            sig.emit(depth + 1);
            sig.unlock();
        }
    }
};

TEST(Nodwell, SlotEmittingTheSameSignalAgainDoesNotDeadlock) {
    // Kept alive by the worker: should the emission deadlock, nothing it uses is destroyed.
    auto object = std::make_shared<Reemitter>();
    std::packaged_task<void()> task([object] { object->sig.emit(0); });
    std::future<void> done = task.get_future();
    std::thread(std::move(task)).detach();
    ASSERT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "re-entrant emission hangs";
    EXPECT_EQ(object->seen, (std::vector<int>{0, 1, 2, 3}));
}

TEST(Nodwell, LockTakenFromOutsideHoldsBackDelivery) {
    Log log;
    auto a = std::make_shared<Recorder>("a", &log);
    auto sig = std::make_shared<sigslot::signal0<>>();
    sig->connect(a.get(), &Recorder::slot0);

    sig->lock();
    std::packaged_task<void()> task([sig, a] { sig->emit(); });
    std::future<void> done = task.get_future();
    std::thread(std::move(task)).detach();
    EXPECT_EQ(done.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    EXPECT_TRUE(log.empty());
    sig->unlock();
    ASSERT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(log, (Log{"a"}));
}

TEST(Nodwell, EitherSideGoingAwayEndsTheConnection) {
    Log log;
    sigslot::signal1<int> sig;
    {
        Recorder gone("g", &log);
        sig.connect(&gone, &Recorder::slot1);
        EXPECT_EQ(sig.connection_count(), 1u);
    }
    EXPECT_EQ(sig.connection_count(), 0u);
    sig.emit(1);
    EXPECT_TRUE(log.empty());

    Recorder stays("s", &log);
    {
        sigslot::signal1<int> shortLived;
        shortLived.connect(&stays, &Recorder::slot1);
        sig.connect(&stays, &Recorder::slot1);
        EXPECT_EQ(stays.connected_signals(), 2u);
    }
    EXPECT_EQ(stays.connected_signals(), 1u); // the destroyed signal removed itself
    sig.disconnect_all();
    EXPECT_EQ(stays.connected_signals(), 0u);
}

// Slots that change the connection list while the signal delivers.
class Mutator : public sigslot::has_slots<> {
public:
    std::function<void()> action;
    void run() { action(); }
};

TEST(Nodwell, SlotsMayConnectDisconnectAndDestroyDuringEmission) {
    Log log;
    sigslot::signal0<> sig;
    Mutator first;
    auto victim = std::make_unique<Recorder>("victim", &log);
    Recorder late("late", &log);
    first.action = [&] {
        log.push_back("first");
        victim.reset();                       // a holder later in the list is destroyed
        sig.connect(&late, &Recorder::slot0); // a new connection waits for the next emission
    };
    sig.connect(&first, &Mutator::run);
    sig.connect(victim.get(), &Recorder::slot0);
    sig.emit();
    EXPECT_EQ(log, (Log{"first"}));

    log.clear();
    first.action = [&] { log.push_back("first"); };
    sig.emit();
    EXPECT_EQ(log, (Log{"first", "late"}));

    // A holder that deletes itself, and a slot that destroys the emitting signal.
    struct Owner : sigslot::has_slots<> {
        sigslot::signal0<> sig;
    };
    auto* owner = new Owner;
    struct SelfDeleting : sigslot::has_slots<> {
        void run() { delete this; }
    };
    auto* selfDeleting = new SelfDeleting;
    Mutator killer;
    killer.action = [&owner] {
        delete owner;
        owner = nullptr;
    };
    log.clear();
    owner->sig.connect(selfDeleting, &SelfDeleting::run);
    owner->sig.connect(&killer, &Mutator::run);
    owner->sig.connect(&late, &Recorder::slot0);
    owner->sig.emit();
    EXPECT_EQ(owner, nullptr);
    EXPECT_TRUE(log.empty()); // the destroyed signal delivered nothing more
    EXPECT_EQ(killer.connected_signals(), 0u);
    EXPECT_EQ(late.connected_signals(), 1u); // only `sig` is left
}

// An object with both a signal and slots, as document objects are.
struct Node : sigslot::has_slots<> {
    sigslot::signal1<int> changed;
    Log* log = nullptr;
    void onOther(int v) { log->push_back("node" + std::to_string(v)); }
};

TEST(Nodwell, CopiesStartWithoutConnections) {
    Log log;
    Recorder listener("l", &log);
    Node source;
    source.log = &log;
    Node other;
    other.changed.connect(&source, &Node::onOther);
    source.changed.connect(&listener, &Recorder::slot1);
    source.changed.block(true);

    Node copy(source);
    EXPECT_EQ(copy.changed.connection_count(), 0u);
    EXPECT_FALSE(copy.changed.blocked());
    EXPECT_EQ(copy.connected_signals(), 0u);
    copy.changed.emit(1);
    other.changed.emit(2); // reaches the source only
    EXPECT_EQ(log, (Log{"node2"}));

    Node assigned;
    assigned.changed.connect(&listener, &Recorder::slot1);
    assigned = source;
    EXPECT_EQ(assigned.changed.connection_count(), 1u); // assignment keeps the target's own
}

sigslot::signal1<int> s_staticSignal;

TEST(Nodwell, StaticSignalsAndSingleThreadedPolicy) {
    Log log;
    {
        Recorder a("a", &log);
        s_staticSignal.connect(&a, &Recorder::slot1);
        s_staticSignal.emit(5);
    }
    s_staticSignal.emit(6);
    EXPECT_EQ(s_staticSignal.connection_count(), 0u);

    struct Plain : sigslot::has_slots<sigslot::single_threaded> {
        int calls = 0;
        void hit() { ++calls; }
    } plain;
    sigslot::signal0<sigslot::single_threaded> sig;
    sig.connect(&plain, &Plain::hit);
    sig.emit();
    sig.emit();
    EXPECT_EQ(plain.calls, 2);
    EXPECT_EQ(log, (Log{"a5"}));
}

// Two threads on one signal and one holder: one connects (the signal's lock, then the
// holder's) and emits, the other ends the holder's connections (the holder's lock first).
// Each round is bounded; a deadlock shows as the whole run not finishing in time.
struct Counter : sigslot::has_slots<> {
    std::atomic<int> hits{0};
    void hit(int) { ++hits; }
};

// Runs `body` on a worker thread; false when it has not finished within `limit` (the worker
// is then left behind, keeping alive what it uses).
bool finishesWithin(std::function<void()> body, std::chrono::seconds limit) {
    std::packaged_task<void()> task(std::move(body));
    std::future<void> done = task.get_future();
    std::thread(std::move(task)).detach();
    if (done.wait_for(limit) != std::future_status::ready)
        return false;
    done.get(); // a failure inside the worker comes out here
    return true;
}

TEST(Nodwell, ConnectingWhileAnotherThreadDisconnectsTheHolderDoesNotDeadlock) {
    struct Shared {
        sigslot::signal1<int> sig;
        Counter holder;
    };
    auto shared = std::make_shared<Shared>();
    constexpr int rounds = 4000;
    ASSERT_TRUE(finishesWithin(
        [shared] {
            std::thread connector([shared] {
                for (int i = 0; i < rounds; ++i) {
                    shared->sig.connect(&shared->holder, &Counter::hit);
                    shared->sig.emit(i);
                }
            });
            for (int i = 0; i < rounds; ++i)
                shared->holder.disconnect_all();
            connector.join();
            shared->holder.disconnect_all();
        },
        std::chrono::seconds(30)))
        << "connect and disconnect_all deadlock";
    EXPECT_EQ(shared->sig.connection_count(), 0u);
    EXPECT_EQ(shared->holder.connected_signals(), 0u);
    EXPECT_GT(shared->holder.hits.load(), 0);
}

TEST(Nodwell, SignalAndHolderDestroyedTogetherOnTwoThreadsDoNotDeadlock) {
    constexpr int rounds = 500;
    ASSERT_TRUE(finishesWithin(
        [] {
            for (int i = 0; i < rounds; ++i) {
                auto sig = std::make_unique<sigslot::signal1<int>>();
                auto other = std::make_unique<sigslot::signal1<int>>();
                auto holder = std::make_unique<Counter>();
                sig->connect(holder.get(), &Counter::hit);
                other->connect(holder.get(), &Counter::hit);
                std::atomic<bool> go{false};
                std::thread destroyer([&] {
                    while (!go.load())
                        std::this_thread::yield();
                    sig.reset();
                });
                go = true;
                holder.reset();
                destroyer.join();
                if (other->connection_count() != 0)
                    throw std::runtime_error("a destroyed holder is still connected");
            }
        },
        std::chrono::seconds(30)))
        << "destroying a signal and a holder at once deadlocks";
}

} // namespace
