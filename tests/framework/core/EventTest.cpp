/*
 * Pins down the contract of EventHandler and Event: when two handlers are equal, how receivers are
 * bound, in what order a raise calls them, and what happens when handlers change the subscriptions
 * or throw during a raise. Receivers write numbers into a shared journal, and tests compare the
 * whole sequence, so order, omissions and repeats all show. The last group reads the line that
 * each raise writes to the event log through a sink installed for the length of a test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Vector3.h"
#include "framework/core/Event.h"

namespace lh {
namespace {

// Receivers write their id into a shared journal, so a test reads the order of calls.
struct Recorder {
    int id = 0;
    std::vector<int>* journal = nullptr;
    // The three handlers write id, -id and id * 100, so an entry tells both the receiver and the
    // method: for id 2 they give 2, -2 and 200.
    void OnEvent() { journal->push_back(id); }
    void OnOther() { journal->push_back(-id); }
    void OnConst() const { journal->push_back(id * 100); }
};

class CapturingEventLog : public IEventLogSink {
public:
    // SetSink hands back the sink it replaces, and the destructor restores it. Capturing logs must
    // therefore end in the reverse order of their creation, as locals in nested scopes do.
    CapturingEventLog() { previous_ = EventLog::SetSink(this); }
    ~CapturingEventLog() override { EventLog::SetSink(previous_); }
    // The view is copied into a string, so the stored line does not depend on the caller's buffer.
    void WriteEventLine(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;

private:
    IEventLogSink* previous_ = nullptr;
};

TEST(EventHandler, EqualExactlyWhenReceiverAndMethodMatch) {
    Recorder a, b;
    using H = EventHandler<>;
    EXPECT_EQ(H(&a, &Recorder::OnEvent), H(&a, &Recorder::OnEvent));  // made afresh
    EXPECT_NE(H(&a, &Recorder::OnEvent), H(&b, &Recorder::OnEvent));
    EXPECT_NE(H(&a, &Recorder::OnEvent), H(&a, &Recorder::OnOther));
    // The same object reached as const and as non-const must give equal handlers.
    EXPECT_EQ(H(&a, &Recorder::OnConst), H(static_cast<const Recorder*>(&a), &Recorder::OnConst));
    EXPECT_EQ(H(), H());
    EXPECT_NE(H(), H(&a, &Recorder::OnEvent));
    // A typed null receiver gives an empty handler even though a method is named.
    EXPECT_TRUE(H(static_cast<Recorder*>(nullptr), &Recorder::OnEvent).IsEmpty());

    void (*f)() = +[] {};
    void (*g)() = +[] {};
    EXPECT_EQ(H(f), H(f));
    EXPECT_NE(H(f), H(g));
}

// A receiver whose handling class is a second base: binding must adjust the pointer, and a
// binding through the derived object equals one through the base subobject.
struct Padding {
    // The virtual destructor and the array give this base a size, so Listener sits at a non-zero
    // offset inside Both.
    virtual ~Padding() = default;
    double pad[3] = {};
};
struct Listener {
    int calls = 0;
    void OnEvent() { ++calls; }
    virtual void OnVirtual() { calls += 10; }
    virtual ~Listener() = default;
};
struct Both : Padding, Listener {
    void OnVirtual() override { calls += 100; }
};

TEST(EventHandler, BindsThroughBaseClassesAndVirtualMethods) {
    Both both;
    EventHandler<> viaDerived(&both, &Listener::OnEvent);
    EventHandler<> viaBase(static_cast<Listener*>(&both), &Listener::OnEvent);
    EXPECT_EQ(viaDerived, viaBase);
    // The stored receiver is the address of the Listener part, not that of the whole object. That
    // is why the two bindings compare equal.
    EXPECT_EQ(viaDerived.Receiver(), static_cast<const void*>(static_cast<Listener*>(&both)));
    viaDerived();
    EXPECT_EQ(both.calls, 1);
    EventHandler<>(&both, &Listener::OnVirtual)();  // dispatches to the override
    // The override adds 100 to the earlier 1; the base version would have given 11.
    EXPECT_EQ(both.calls, 101);
}

TEST(EventHandler, AcceptsArgumentsByValueOrConstReference) {
    struct Target {
        Vector3 byValue, byRef;
        int count = 0;
        void ByValue(Vector3 v, int n) {
            byValue = v;
            count += n;
        }
        void ByRef(const Vector3& v, const int& n) {
            byRef = v;
            count += n;
        }
    } t;
    // One event type takes both handler forms: the parameters may be values or const references,
    // whichever the method declares.
    Event<Vector3, int> e{"Moved"};
    e += EventHandler<Vector3, int>(&t, &Target::ByValue);
    e.Subscribe(&t, &Target::ByRef);
    e.Call(Vector3(1, 2, 3), 5);
    EXPECT_EQ(t.byValue, Vector3(1, 2, 3));
    EXPECT_EQ(t.byRef, Vector3(1, 2, 3));
    // Both methods ran once and each added 5.
    EXPECT_EQ(t.count, 10);
}

class EventRaise : public ::testing::Test {
protected:
    std::vector<int> journal;
    // Ids follow the order of the letters, 1 to 4, and all four write to the one journal declared
    // above.
    Recorder a{1, &journal}, b{2, &journal}, c{3, &journal}, d{4, &journal};
    Event<> event{"TestEvent"};
    using H = EventHandler<>;

    // Clears the journal first, so the result covers this raise alone; it is returned as a copy
    // that later raises do not alter.
    std::vector<int> Raise() {
        journal.clear();
        event.Call();
        return journal;
    }
};

TEST_F(EventRaise, CallsNewestSubscriberFirst) {
    event += H(&a, &Recorder::OnEvent);
    event += H(&b, &Recorder::OnEvent);
    event += H(&c, &Recorder::OnEvent);
    EXPECT_EQ(Raise(), (std::vector<int>{3, 2, 1}));
    event -= H(&b, &Recorder::OnEvent);  // a fresh handler removes the subscription
    EXPECT_EQ(Raise(), (std::vector<int>{3, 1}));
    // The handler is already gone, so the removal must leave the other two in place.
    event -= H(&b, &Recorder::OnEvent);  // not subscribed: nothing happens
    EXPECT_EQ(event.SubscriberCount(), 2);
}

// Handlers whose behaviour during the raise is set per test.
struct Actor {
    int id = 0;
    std::vector<int>* journal = nullptr;
    std::function<void()> action;
    // The id is written before the action runs, so a handler that removes itself or throws still
    // leaves its entry.
    void OnEvent() {
        journal->push_back(id);
        if (action) action();
    }
};

TEST_F(EventRaise, RemovalDuringARaiseNeitherSkipsNorRepeatsOthers) {
    struct Case {
        const char* what;
        // Subscription goes 1, 2, 3 and calls run newest first, so actor 3 acts before the others
        // and actor 1 after them.
        int actor;                 // which of the three runs the action (1..3)
        std::vector<int> removes;  // whom it removes (1..3)
        std::vector<int> firstRaise, secondRaise;
    };
    const Case cases[] = {
        {"self", 2, {2}, {3, 2, 1}, {3, 1}},
        {"one not yet run", 3, {1}, {3, 2}, {3, 2}},
        {"one already run", 1, {3}, {3, 2, 1}, {2, 1}},
        {"all the others before it", 3, {1, 2}, {3}, {3}},
        {"everyone, itself included", 3, {3, 2, 1}, {3}, {}},
    };
    // Each case uses a new event and new actors. For the case where 3 removes 1, the first raise
    // calls 3, which takes 1 off, then 2, and finds 1 gone: 3, 2. Where 1 removes 3, everyone has
    // already run, and the change first shows in the second raise: 2, 1.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Event<> e{"Removal"};
        Actor actors[3] = {{1, &journal, {}}, {2, &journal, {}}, {3, &journal, {}}};
        for (Actor& x : actors) e += EventHandler<>(&x, &Actor::OnEvent);
        actors[k.actor - 1].action = [&] {
            for (int r : k.removes) e -= EventHandler<>(&actors[r - 1], &Actor::OnEvent);
        };
        journal.clear();
        e.Call();
        EXPECT_EQ(journal, k.firstRaise);
        // The second raise must only show who is left, so the removal is switched off first.
        actors[k.actor - 1].action = nullptr;
        journal.clear();
        e.Call();
        EXPECT_EQ(journal, k.secondRaise);
        // Checks the count as well as the calls, so an entry that is skipped but never dropped
        // would be noticed.
        EXPECT_EQ(e.SubscriberCount(), static_cast<int>(k.secondRaise.size()));
    }
}

TEST_F(EventRaise, HandlerAddedDuringARaiseRunsFromTheNextRaise) {
    Actor adder{1, &journal, {}};
    event += H(&adder, &Actor::OnEvent);
    event += H(&b, &Recorder::OnEvent);
    adder.action = [&] {
        event += H(&c, &Recorder::OnEvent);
        adder.action = nullptr;
    };
    // The first raise calls 2, then 1, which adds 3. The newcomer waits for the next raise, where
    // it comes first as the newest.
    EXPECT_EQ(Raise(), (std::vector<int>{2, 1}));
    EXPECT_EQ(Raise(), (std::vector<int>{3, 2, 1}));
}

TEST_F(EventRaise, RemovedAndResubscribedDuringARaiseMovesToNewest) {
    Actor mover{3, &journal, {}};
    event += H(&a, &Recorder::OnEvent);
    event += H(&b, &Recorder::OnEvent);
    event += H(&mover, &Actor::OnEvent);
    mover.action = [&] {
        event -= H(&b, &Recorder::OnEvent);
        event += H(&b, &Recorder::OnEvent);
        mover.action = nullptr;
    };
    // Handler 3 takes 2 off and adds it again before its turn. The new subscription counts as
    // added during the raise, so 2 is not called now: 3, 1. Next time it is the newest and leads:
    // 2, 3, 1.
    EXPECT_EQ(Raise(), (std::vector<int>{3, 1}));
    EXPECT_EQ(Raise(), (std::vector<int>{2, 3, 1}));
}

TEST_F(EventRaise, NestedRaiseSeesRemovalsOfTheInnerRaise) {
    Actor outer{3, &journal, {}};
    Actor quitter{2, &journal, {}};
    event += H(&a, &Recorder::OnEvent);
    event += H(&quitter, &Actor::OnEvent);
    event += H(&outer, &Actor::OnEvent);
    outer.action = [&] {
        outer.action = nullptr;
        event.Call();
    };
    quitter.action = [&] { event -= H(&quitter, &Actor::OnEvent); };
    // Outer: 3, then inner: 3, 2 (removes itself), 1; outer goes on without 2: 1.
    EXPECT_EQ(Raise(), (std::vector<int>{3, 3, 2, 1, 1}));
    // The removal was made two raises deep; once both have ended, only 1 and 3 are counted.
    EXPECT_EQ(event.SubscriberCount(), 2);
    EXPECT_EQ(Raise(), (std::vector<int>{3, 1}));
}

TEST_F(EventRaise, ExceptionPropagatesAndStopsTheRaise) {
    Actor thrower{2, &journal, {}};
    Actor quitter{3, &journal, {}};
    thrower.action = [] { throw std::runtime_error("handler failed"); };
    // Subscribed last and so called first: the removal is already pending when the next handler
    // throws.
    quitter.action = [&] { event -= H(&quitter, &Actor::OnEvent); };
    event += H(&a, &Recorder::OnEvent);
    event += H(&thrower, &Actor::OnEvent);
    event += H(&quitter, &Actor::OnEvent);
    journal.clear();
    EXPECT_THROW(event.Call(), std::runtime_error);
    EXPECT_EQ(journal, (std::vector<int>{3, 2}));  // 1 comes after the thrower: not called
    // The raise unwound cleanly: the removal made during it is complete, and later removals
    // take effect at once.
    EXPECT_EQ(event.SubscriberCount(), 2);
    thrower.action = nullptr;
    // If the event still believed a raise was in progress, this removal might be put off; the
    // count of 1 right after it shows that it was not.
    event -= H(&thrower, &Actor::OnEvent);
    EXPECT_EQ(event.SubscriberCount(), 1);
    EXPECT_EQ(Raise(), (std::vector<int>{1}));
}

TEST_F(EventRaise, DuplicateIsReportedAndSubscribedAgain) {
    CapturingLogSink log;
    event += H(&a, &Recorder::OnEvent);
    // A duplicate needs both the same receiver and the same method.
    event += H(&a, &Recorder::OnOther);  // same receiver, other method: no duplicate
    EXPECT_TRUE(log.Entries().empty());
    event += H(&a, &Recorder::OnEvent);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Entries()[0].message, "Event duplicate subscription detected: TestEvent");
    // The report does not refuse the subscription: the handler is held twice and runs twice, at
    // either end of the raise.
    EXPECT_EQ(Raise(), (std::vector<int>{1, -1, 1}));
    event -= H(&a, &Recorder::OnEvent);  // removes the oldest copy: OnOther is now the oldest
    // Removing the newest copy instead would have given -1, 1, so the order tells which one went.
    EXPECT_EQ(Raise(), (std::vector<int>{1, -1}));
}

TEST_F(EventRaise, EmptyHandlerIsRefusedWithAnError) {
    CapturingLogSink log;
    event += H();
    EXPECT_EQ(event.SubscriberCount(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "TestEvent"), 1);
    event -= H();  // nothing to remove, nothing reported
    // Still the one entry from the refused subscription, so removing an empty handler wrote
    // nothing.
    EXPECT_EQ(log.Entries().size(), 1u);
}

// None of the events has a subscriber, and each raise still writes its line.
TEST(EventLogLine, OneLinePerRaiseInTheDocumentedForm) {
    CapturingEventLog log;
    Event<> plain{"Plain"};
    Event<float> one{"One"};
    Event<Vector3, int> two{"Two"};
    Event<Vector3, Vector3> vectors{"Vectors"};
    Event<int, bool, float> three{"Three"};
    plain.Call();
    one.Call(0.25f);
    two.Call(Vector3(1, 2.5f, -3), 7);
    // A large float is chosen to fix the exponent form, 1e+06, and 0.1 to show that no rounding
    // noise is printed.
    vectors.Call(Vector3(0.1f, 0, 0), Vector3(-1, 1e6f, 2));
    three.Call(-4, true, 1.5f);
    // Compared character by character, so the word True and the two spaces before parameter3 are
    // part of the form.
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "Plain invoked.",
                             "One with parameter 0.25 invoked.",
                             "Two with parameter1 (1, 2.5, -3), parameter2 7 invoked.",
                             "Vectors with parameter1 (0.1, 0, 0), parameter2 (-1, 1e+06, 2) invoked.",
                             "Three with parameter1 -4, parameter2 True,  parameter3 1.5 invoked.",
                         }));
}

TEST(EventLogLine, WrittenBeforeTheHandlersRun) {
    CapturingEventLog log;
    Event<int> e{"Ordered"};
    struct Probe {
        CapturingEventLog* log;
        size_t seen = 0;
        // Takes the number of lines at the moment the handler runs: 1 if the line is already
        // written, 0 if it were to follow.
        void OnEvent(int) { seen = log->lines.size(); }
    } probe{&log};
    e.Subscribe(&probe, &Probe::OnEvent);
    e.Call(3);
    EXPECT_EQ(probe.seen, 1u);
}

TEST(EventLogLine, WithoutASinkHandlersStillRun) {
    std::vector<int> journal;
    Recorder r{1, &journal};
    Event<> e{"Quiet"};
    e += EventHandler<>(&r, &Recorder::OnEvent);
    std::vector<std::string> lines;
    {
        // The sink lives only inside this block, so its lines are copied out before it goes.
        CapturingEventLog log;
        e.Call();
        lines = log.lines;
    }
    // The second raise is only meaningful with no sink at all, so the test stops if an earlier one
    // is still installed.
    ASSERT_EQ(EventLog::Sink(), nullptr);
    e.Call();  // no log manager at all
    EXPECT_EQ(lines, std::vector<std::string>{"Quiet invoked."});
    // One entry from the raise with a sink and one from the raise without.
    EXPECT_EQ(journal, (std::vector<int>{1, 1}));
}

}  // namespace
}  // namespace lh
