#pragma once
// Nodwell: signals and slot holders.
//
// A signal (signal0 ... signal4) keeps an ordered list of connections to member functions of
// slot holders (classes derived from has_slots). Emitting calls every connected slot
// synchronously, in connection order, while the signal holds its own lock. Either side going
// away ends the connection: a destroyed holder removes itself from every signal it listens to,
// and a destroyed signal removes itself from every holder.
//
// Rules every caller may rely on:
//  - connecting the same slot twice delivers twice; disconnect(holder) removes every
//    connection of the holder, disconnect_one(holder) only its first;
//  - a blocked signal delivers nothing (block() returns the previous state, block_guard
//    restores it, so blocks nest);
//  - the lock of a signal (multi_threaded_local: one std::recursive_mutex) is held while it
//    delivers and can be taken from outside with lock()/unlock(); it is recursive, so a slot
//    may emit the same signal again, connect, disconnect or destroy holders and signals;
//  - an emission delivers to the connections made before it started; a connection removed
//    during the emission (disconnect, destroyed holder) receives nothing more;
//  - copying a signal or a holder copies no connection.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <type_traits>
#include <vector>

namespace sigslot {

// Lock policies. single_threaded locks nothing; multi_threaded_local gives each signal and
// each slot holder its own recursive mutex.
class single_threaded {
public:
    void lock() {}
    bool try_lock() { return true; }
    void unlock() {}
};

class multi_threaded_local {
public:
    multi_threaded_local() = default;
    // A copy gets a mutex of its own.
    multi_threaded_local(const multi_threaded_local&) {}
    multi_threaded_local& operator=(const multi_threaded_local&) { return *this; }

    void lock() { m_mutex.lock(); }
    bool try_lock() { return m_mutex.try_lock(); }
    void unlock() { m_mutex.unlock(); }
    std::recursive_mutex& mutex() { return m_mutex; }

private:
    std::recursive_mutex m_mutex;
};

using default_mt_policy = multi_threaded_local;

template <class mt_policy> class lock_block {
public:
    explicit lock_block(mt_policy* policy) : m_policy(policy) { m_policy->lock(); }
    ~lock_block() { m_policy->unlock(); }
    lock_block(const lock_block&) = delete;
    lock_block& operator=(const lock_block&) = delete;

private:
    mt_policy* m_policy;
};

class has_slots_base;

// What a slot holder and a blocking guard see of any signal.
class _signal_base {
public:
    // Drops every connection to `holder` without telling the holder (it is going away).
    virtual void slot_disconnect(has_slots_base* holder) = 0;
    virtual bool blocked() const = 0;
    // Sets the blocked state and returns the previous one.
    virtual bool block(bool value = true) = 0;
    virtual void lock() = 0;
    // Takes the lock when it is free (or held by this thread); false, without waiting, else.
    virtual bool try_lock() = 0;
    virtual void unlock() = 0;

protected:
    ~_signal_base() = default;
};

// What a signal sees of any slot holder, whatever its lock policy.
class has_slots_base {
public:
    virtual void signal_connect(_signal_base* sender) = 0;
    virtual void signal_disconnect(_signal_base* sender) = 0;

protected:
    ~has_slots_base() = default;
};

// Base of every class whose member functions are connected to signals.
template <class mt_policy = default_mt_policy> class has_slots : public has_slots_base, public mt_policy {
public:
    has_slots() = default;
    // A copy listens to nothing.
    has_slots(const has_slots&) : has_slots_base(), mt_policy() {}
    has_slots& operator=(const has_slots&) { return *this; }
    virtual ~has_slots() { disconnect_all(); }

    void signal_connect(_signal_base* sender) override {
        lock_block<mt_policy> guard(this);
        m_senders.insert(sender);
    }

    void signal_disconnect(_signal_base* sender) override {
        lock_block<mt_policy> guard(this);
        m_senders.erase(sender);
    }

    // Ends every connection of this holder.
    //
    // Lock order: a signal takes its own lock and then the holder's (connect, disconnect, its
    // destruction). Here the holder's lock comes first, so each signal's lock is only tried,
    // never waited for: a signal that is busy (another thread connecting or destroying it)
    // keeps its place, the holder lets go of its own lock for that thread to finish, and tries
    // again. While the holder's lock is held, every signal still in m_senders is alive: a
    // signal going away must first take that lock to remove itself.
    void disconnect_all() {
        for (;;) {
            {
                lock_block<mt_policy> guard(this);
                for (auto it = m_senders.begin(); it != m_senders.end();) {
                    _signal_base* sender = *it;
                    if (!sender->try_lock()) {
                        ++it;
                        continue;
                    }
                    it = m_senders.erase(it);
                    sender->slot_disconnect(this);
                    sender->unlock();
                }
                if (m_senders.empty())
                    return;
            }
            std::this_thread::yield();
        }
    }

    // Number of distinct signals connected to this holder.
    std::size_t connected_signals() {
        lock_block<mt_policy> guard(this);
        return m_senders.size();
    }

private:
    std::set<_signal_base*> m_senders;
};

namespace detail {

template <class... Args> class connection_base {
public:
    explicit connection_base(has_slots_base* dest) : m_dest(dest) {}
    virtual ~connection_base() = default;
    virtual void call(Args... args) = 0;

    has_slots_base* dest() const { return m_dest; }
    bool alive() const { return m_alive.load(std::memory_order_acquire); }
    void kill() { m_alive.store(false, std::memory_order_release); }

private:
    has_slots_base* m_dest;
    std::atomic<bool> m_alive{true};
};

template <class Dest, class Member, class... Args>
class member_connection final : public connection_base<Args...> {
public:
    member_connection(Dest* object, Member member)
        : connection_base<Args...>(static_cast<has_slots_base*>(object)), m_object(object), m_member(member) {
    }
    void call(Args... args) override { (m_object->*m_member)(args...); }

private:
    Dest* m_object;
    Member m_member;
};

} // namespace detail

template <class mt_policy, class... Args> class signal_base : public _signal_base {
    using connection = detail::connection_base<Args...>;

    // Kept in a shared block so that an emission survives the destruction of the signal by
    // one of its own slots: the emitter holds the block (and its lock) until it returns.
    struct state {
        mt_policy policy;
        std::vector<std::shared_ptr<connection>> connections;
        std::atomic<bool> blocked{false};
    };

public:
    signal_base() : m_state(std::make_shared<state>()) {}
    // A copy starts without connections and unblocked.
    signal_base(const signal_base&) : _signal_base(), m_state(std::make_shared<state>()) {}
    // Assignment leaves the connections and the blocked state of the target as they are.
    signal_base& operator=(const signal_base&) { return *this; }
    ~signal_base() { disconnect_all(); }

    // Appends a connection to `member` of `object`. `member` may belong to a base class of
    // the object and take parameters that the signal's arguments convert to.
    template <class Dest, class Class, class Ret, class... Params>
    void connect(Dest* object, Ret (Class::*member)(Params...)) {
        static_assert(std::is_base_of_v<Class, Dest>, "the slot must be a member of the object's class");
        static_assert(std::is_base_of_v<has_slots_base, Dest>,
                      "the object must derive from sigslot::has_slots");
        static_assert(sizeof...(Params) == sizeof...(Args),
                      "the slot must take as many arguments as the signal");
        if (!object)
            return;
        lock_block<mt_policy> guard(&m_state->policy);
        m_state->connections.push_back(
            std::make_shared<detail::member_connection<Dest, Ret (Class::*)(Params...), Args...>>(object,
                                                                                                  member));
        static_cast<has_slots_base*>(object)->signal_connect(this);
    }

    // Removes every connection to `holder`.
    void disconnect(has_slots_base* holder) {
        lock_block<mt_policy> guard(&m_state->policy);
        if (remove_connections(holder))
            holder->signal_disconnect(this);
    }

    // Removes the first connection to `holder` (in connection order) and leaves its others;
    // false when the holder has none. The holder hears of it only when that was its last one.
    bool disconnect_one(has_slots_base* holder) {
        lock_block<mt_policy> guard(&m_state->policy);
        auto& list = m_state->connections;
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const std::shared_ptr<connection>& c) { return c->dest() == holder; });
        if (it == list.end())
            return false;
        (*it)->kill();
        list.erase(it);
        const bool more = std::any_of(list.begin(), list.end(),
                                      [&](const std::shared_ptr<connection>& c) { return c->dest() == holder; });
        if (!more)
            holder->signal_disconnect(this);
        return true;
    }

    void disconnect_all() {
        lock_block<mt_policy> guard(&m_state->policy);
        std::vector<std::shared_ptr<connection>> connections;
        connections.swap(m_state->connections);
        std::set<has_slots_base*> told;
        for (const auto& c : connections) {
            c->kill();
            if (told.insert(c->dest()).second)
                c->dest()->signal_disconnect(this);
        }
    }

    void slot_disconnect(has_slots_base* holder) override {
        lock_block<mt_policy> guard(&m_state->policy);
        remove_connections(holder);
    }

    std::size_t connection_count() const {
        lock_block<mt_policy> guard(&m_state->policy);
        return m_state->connections.size();
    }

    bool blocked() const override { return m_state->blocked.load(); }
    bool block(bool value = true) override { return m_state->blocked.exchange(value); }
    bool unblock() { return block(false); }

    // The signal's own lock, the one held while it delivers.
    void lock() override { m_state->policy.lock(); }
    bool try_lock() override { return m_state->policy.try_lock(); }
    void unlock() override { m_state->policy.unlock(); }

    void emit(Args... args) {
        std::shared_ptr<state> keep = m_state;
        lock_block<mt_policy> guard(&keep->policy);
        if (keep->blocked.load())
            return;
        const std::vector<std::shared_ptr<connection>> snapshot = keep->connections;
        for (const auto& c : snapshot)
            if (c->alive())
                c->call(args...);
    }

    void operator()(Args... args) { emit(args...); }

private:
    bool remove_connections(has_slots_base* holder) {
        auto& list = m_state->connections;
        bool removed = false;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const std::shared_ptr<connection>& c) {
                                      if (c->dest() != holder)
                                          return false;
                                      c->kill();
                                      removed = true;
                                      return true;
                                  }),
                   list.end());
        return removed;
    }

    std::shared_ptr<state> m_state;
};

template <class mt_policy = default_mt_policy> class signal0 : public signal_base<mt_policy> {};

template <class A1, class mt_policy = default_mt_policy> class signal1 : public signal_base<mt_policy, A1> {};

template <class A1, class A2, class mt_policy = default_mt_policy>
class signal2 : public signal_base<mt_policy, A1, A2> {};

template <class A1, class A2, class A3, class mt_policy = default_mt_policy>
class signal3 : public signal_base<mt_policy, A1, A2, A3> {};

template <class A1, class A2, class A3, class A4, class mt_policy = default_mt_policy>
class signal4 : public signal_base<mt_policy, A1, A2, A3, A4> {};

// Blocks a signal for the guard's lifetime and then puts back the state it had before, so
// guards nest and an exception leaves the signal as it was.
class block_guard {
public:
    explicit block_guard(_signal_base& signal, bool value = true)
        : m_signal(signal), m_previous(signal.block(value)) {}
    ~block_guard() { m_signal.block(m_previous); }
    block_guard(const block_guard&) = delete;
    block_guard& operator=(const block_guard&) = delete;

    bool previous() const { return m_previous; }

private:
    _signal_base& m_signal;
    bool m_previous;
};

} // namespace sigslot

// The slot holder of the framework's classes (multi-threaded, one lock per holder).
using iSlot = sigslot::has_slots<sigslot::multi_threaded_local>;
