#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/MessageManager.h"

namespace glintmoor {
namespace {

using Event = MessageManager::Event;
using Result = MessageManager::Result;

struct TestHand {
    virtual ~TestHand() = default;
};

struct DerivedHand : TestHand {};

// Records who was called with what, in call order, for every listener of a test.
struct Calls {
    std::vector<std::string> who;
    std::vector<const TestHand*> hands;
};

struct Receiver {
    Receiver(Calls& c, std::string n) : calls(c), name(std::move(n)) {}

    void onEvent() { calls.who.push_back(name); }
    void onOtherEvent() { calls.who.push_back(name + "-other"); }
    void onHandSelect(TestHand* hand) {
        calls.who.push_back(name);
        calls.hands.push_back(hand);
    }
    void onConstEvent() const { calls.who.push_back(name + "-const"); }
    int onAsk(int base) { return base + static_cast<int>(name.size()); }

    Calls& calls;
    std::string name;
};

// A second base that does not start at the object's address, so a callback bound through the
// derived pointer and one bound through the base pointer see different raw addresses.
struct Padding {
    virtual ~Padding() = default;
    long padding = 0;
};

struct Watcher {
    virtual ~Watcher() = default;
    void onWatch() { ++watched; }
    int watched = 0;
};

struct PaddedWatcher : Padding, Watcher {};

int freeCalls = 0;
void freeListener() {
    ++freeCalls;
}
void otherFreeListener() {}

class MessageManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        logId = Log::addListener(
            [this](Log::Level, std::string_view line) { logLines.emplace_back(line); });
    }

    void TearDown() override { Log::removeListener(logId); }

    static MessageManager& bus() { return MessageManager::instance(); }

    // The bus is the session's: a fresh one for every test.
    Engine engine;
    Calls calls;
    std::vector<std::string> logLines;
    std::size_t logId = 0;
};

TEST(MessageManagerFunsigTest, IdentityIsTargetAndMethodNotTheBindingInstance) {
    Calls calls;
    Receiver a(calls, "a");
    Receiver b(calls, "b");

    EXPECT_TRUE(funsig<>::bind(&a, &Receiver::onEvent) == funsig<>::bind(&a, &Receiver::onEvent));
    EXPECT_FALSE(funsig<>::bind(&a, &Receiver::onEvent) == funsig<>::bind(&b, &Receiver::onEvent));
    EXPECT_FALSE(funsig<>::bind(&a, &Receiver::onEvent) ==
                 funsig<>::bind(&a, &Receiver::onOtherEvent));
    EXPECT_TRUE(funsig<>::bind(&a, &Receiver::onConstEvent) ==
                funsig<>::bind(static_cast<const Receiver*>(&a), &Receiver::onConstEvent));

    EXPECT_TRUE(funsig<>::bind(&freeListener) == funsig<>::bind(freeListener));
    EXPECT_FALSE(funsig<>::bind(&freeListener) == funsig<>::bind(&otherFreeListener));

    int tagA = 0;
    int tagB = 0;
    EXPECT_TRUE(funsig<>::fromLambda(&tagA, [] {}) == funsig<>::fromLambda(&tagA, [] {}));
    EXPECT_FALSE(funsig<>::fromLambda(&tagA, [] {}) == funsig<>::fromLambda(&tagB, [] {}));
    // A lambda tagged with an object is not that object's member callback.
    EXPECT_FALSE(funsig<>::fromLambda(&a, [] {}) == funsig<>::bind(&a, &Receiver::onEvent));

    PaddedWatcher padded;
    Watcher* asWatcher = &padded;
    ASSERT_NE(static_cast<void*>(asWatcher), static_cast<void*>(&padded));
    EXPECT_TRUE(funsig<>::bind(&padded, &Watcher::onWatch) ==
                funsig<>::bind(asWatcher, &Watcher::onWatch));

    EXPECT_TRUE(funsig<>{} == funsig<>{});
    EXPECT_FALSE(funsig<>{} == funsig<>::bind(&a, &Receiver::onEvent));
    EXPECT_FALSE(static_cast<bool>(funsig<>{}));
    EXPECT_TRUE(static_cast<bool>(funsig<>::bind(&freeListener)));
}

TEST(MessageManagerFunsigTest, CallsReachTheBoundTarget) {
    Calls calls;
    Receiver a(calls, "a");
    const Receiver& constA = a;
    TestHand hand;

    funsig<>::bind(&a, &Receiver::onEvent)();
    funsig<>::bind(&constA, &Receiver::onConstEvent)();
    funsig<TestHand*>::bind(&a, &Receiver::onHandSelect)(&hand);
    EXPECT_EQ(calls.who, (std::vector<std::string>{"a", "a-const", "a"}));
    EXPECT_EQ(calls.hands, (std::vector<const TestHand*>{&hand}));

    freeCalls = 0;
    funsig<>::bind (&freeListener)();
    EXPECT_EQ(freeCalls, 1);

    PaddedWatcher padded;
    funsig<>::bind(&padded, &Watcher::onWatch)();
    EXPECT_EQ(padded.watched, 1);

    EXPECT_EQ((funsigret<int, int>::bind(&a, &Receiver::onAsk)(10)), 11);
    EXPECT_EQ((funsigret<int, int>::fromLambda(&a, [](int x) { return x * 2; })(4)), 8);
}

TEST_F(MessageManagerTest, HandSelectReachesEveryListenerInSubscriptionOrderWithTheSameHand) {
    Receiver firstHand(calls, "hand1");
    Receiver secondHand(calls, "hand2");
    Receiver controller(calls, "controller");
    for (Receiver* listener : {&secondHand, &controller, &firstHand}) {
        EXPECT_EQ(bus().Subscribe(Event::HAND_SELECT,
                                  funsig<TestHand*>::bind(listener, &Receiver::onHandSelect)),
                  Result::Ok);
    }

    TestHand picked;
    EXPECT_EQ(bus().Publish(Event::HAND_SELECT, &picked), Result::Ok);

    EXPECT_EQ(calls.who, (std::vector<std::string>{"hand2", "controller", "hand1"}));
    EXPECT_EQ(calls.hands, (std::vector<const TestHand*>{&picked, &picked, &picked}));
    EXPECT_TRUE(logLines.empty());
}

TEST_F(MessageManagerTest, EveryListenerGetsItsOwnCopyOfEachArgument) {
    TestHand hand;
    std::vector<std::string> received;
    auto record = [&](int n, std::string text, double x, char c, TestHand* h) {
        received.push_back(std::to_string(n) + text + std::to_string(x) + c +
                           (h == &hand ? "hand" : "other"));
    };
    using Five = funsig<int, std::string, double, char, TestHand*>;
    int first = 0;
    int second = 0;
    bus().Subscribe(Event::HAND_SELECT, Five::fromLambda(&first, record));
    bus().Subscribe(Event::HAND_SELECT, Five::fromLambda(&second, record));

    // A long string defeats the small-string buffer, so a listener handed a moved-from
    // argument would see it empty.
    std::string text(40, 'x');
    EXPECT_EQ(bus().Publish(Event::HAND_SELECT, 7, text, 0.5, 'c', &hand), Result::Ok);

    std::string expected = "7" + text + std::to_string(0.5) + "chand";
    EXPECT_EQ(received, (std::vector<std::string>{expected, expected}));
}

TEST_F(MessageManagerTest, SubscribedTwiceRunsTwiceAndOneUnsubscribeRemovesEveryOccurrence) {
    Receiver coinLabel(calls, "label");
    Receiver other(calls, "other");
    auto callback = funsig<>::bind(&coinLabel, &Receiver::onEvent);
    bus().Subscribe(Event::COIN_UPDATE, callback);
    bus().Subscribe(Event::COIN_UPDATE, funsig<>::bind(&coinLabel, &Receiver::onEvent));

    EXPECT_EQ(bus().Publish(Event::COIN_UPDATE), Result::Ok);
    EXPECT_EQ(calls.who, (std::vector<std::string>{"label", "label"}));

    // Neither a listener that was never subscribed nor a null one changes the list.
    EXPECT_EQ(bus().Unsubscribe(Event::COIN_UPDATE, funsig<>::bind(&other, &Receiver::onEvent)),
              Result::Ok);
    EXPECT_EQ(bus().Unsubscribe(Event::COIN_UPDATE, funsig<>{}), Result::Ok);
    EXPECT_EQ(bus().Publish(Event::COIN_UPDATE), Result::Ok);
    EXPECT_EQ(calls.who.size(), 4u);

    calls.who.clear();
    EXPECT_EQ(bus().Unsubscribe(Event::COIN_UPDATE, callback), Result::Ok);
    EXPECT_EQ(bus().Publish(Event::COIN_UPDATE), Result::NoListeners);
    EXPECT_TRUE(calls.who.empty());
}

TEST_F(MessageManagerTest, NullListenerIsIgnored) {
    EXPECT_EQ(bus().Subscribe(Event::BRUSH_CHANGE, funsig<>{}), Result::Ok);
    EXPECT_EQ(bus().Publish(Event::BRUSH_CHANGE), Result::NoListeners);
}

TEST_F(MessageManagerTest, CoinUpdateWithNobodyListeningDoesNothingAndReportsNothing) {
    EXPECT_EQ(bus().Publish(Event::COIN_UPDATE), Result::NoListeners);
    EXPECT_EQ(bus().PublishRet<int>(Event::COIN_UPDATE).result, Result::NoListeners);
    EXPECT_TRUE(logLines.empty());
}

TEST_F(MessageManagerTest, ListenerThatUnsubscribesItselfIsFollowedByTheRestAndNotCalledAgain) {
    Receiver before(calls, "before");
    Receiver after(calls, "after");
    int selfTag = 0;
    auto self = funsig<>::fromLambda(&selfTag, [&] {
        calls.who.push_back("self");
        bus().Unsubscribe(Event::COIN_UPDATE, funsig<>::fromLambda(&selfTag, [] {}));
    });
    bus().Subscribe(Event::COIN_UPDATE, funsig<>::bind(&before, &Receiver::onEvent));
    bus().Subscribe(Event::COIN_UPDATE, self);
    bus().Subscribe(Event::COIN_UPDATE, funsig<>::bind(&after, &Receiver::onEvent));

    EXPECT_EQ(bus().Publish(Event::COIN_UPDATE), Result::Ok);
    EXPECT_EQ(calls.who, (std::vector<std::string>{"before", "self", "after"}));

    calls.who.clear();
    EXPECT_EQ(bus().Publish(Event::COIN_UPDATE), Result::Ok);
    EXPECT_EQ(calls.who, (std::vector<std::string>{"before", "after"}));
}

TEST_F(MessageManagerTest, ChangesMadeDuringAPublishTakeEffectFromTheNextPublish) {
    Receiver late(calls, "late");
    Receiver removed(calls, "removed");
    int changerTag = 0;
    bool changed = false;
    bus().Subscribe(Event::BRUSH_UNLOCKED, funsig<>::fromLambda(&changerTag, [&] {
                        calls.who.push_back("changer");
                        if (!changed) {
                            changed = true;
                            bus().Subscribe(Event::BRUSH_UNLOCKED,
                                            funsig<>::bind(&late, &Receiver::onEvent));
                            bus().Unsubscribe(Event::BRUSH_UNLOCKED,
                                              funsig<>::bind(&removed, &Receiver::onEvent));
                        }
                    }));
    bus().Subscribe(Event::BRUSH_UNLOCKED, funsig<>::bind(&removed, &Receiver::onEvent));

    EXPECT_EQ(bus().Publish(Event::BRUSH_UNLOCKED), Result::Ok);
    EXPECT_EQ(calls.who, (std::vector<std::string>{"changer", "removed"}));

    calls.who.clear();
    EXPECT_EQ(bus().Publish(Event::BRUSH_UNLOCKED), Result::Ok);
    EXPECT_EQ(calls.who, (std::vector<std::string>{"changer", "late"}));
}

TEST_F(MessageManagerTest, PublishNotMatchingEveryListenerFailsWithInvalidCastAndRunsNobody) {
    Receiver first(calls, "first");
    Receiver second(calls, "second");
    TestHand hand;
    DerivedHand derived;
    auto plain = [&] { return funsig<>::bind(&first, &Receiver::onEvent); };
    auto withHand = [&] { return funsig<TestHand*>::bind(&second, &Receiver::onHandSelect); };

    struct Case {
        const char* name;
        std::function<void()> subscribe;
        std::function<Result()> publish;
    };
    std::vector<Case> cases = {
        {"argument to listeners of none", [&] { bus().Subscribe(Event::HAND_SELECT, plain()); },
         [&] { return bus().Publish(Event::HAND_SELECT, &hand); }},
        {"no argument to listeners of one",
         [&] { bus().Subscribe(Event::HAND_SELECT, withHand()); },
         [&] { return bus().Publish(Event::HAND_SELECT); }},
        {"subclass pointer to listeners of the base",
         [&] { bus().Subscribe(Event::HAND_SELECT, withHand()); },
         [&] { return bus().Publish(Event::HAND_SELECT, &derived); }},
        {"mixed slot published as its first signature",
         [&] {
             bus().Subscribe(Event::HAND_SELECT, plain());
             bus().Subscribe(Event::HAND_SELECT, withHand());
         },
         [&] { return bus().Publish(Event::HAND_SELECT); }},
        {"mixed slot published as its last signature",
         [&] {
             bus().Subscribe(Event::HAND_SELECT, plain());
             bus().Subscribe(Event::HAND_SELECT, withHand());
         },
         [&] { return bus().Publish(Event::HAND_SELECT, &hand); }},
        {"plain publish to a listener with a result",
         [&] {
             bus().SubscribeRet(Event::HAND_SELECT,
                                funsigret<int, int>::bind(&first, &Receiver::onAsk));
         },
         [&] { return bus().Publish(Event::HAND_SELECT, 1); }},
        {"publish with a result to a plain listener",
         [&] { bus().Subscribe(Event::HAND_SELECT, plain()); },
         [&] { return bus().PublishRet<int>(Event::HAND_SELECT).result; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bus().clearAll();
        calls = {};
        logLines.clear();
        c.subscribe();
        EXPECT_EQ(c.publish(), Result::InvalidCast);
        EXPECT_TRUE(calls.who.empty());
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find("vrd MessageManager: "), std::string::npos) << logLines[0];
        EXPECT_NE(logLines[0].find("HAND_SELECT"), std::string::npos) << logLines[0];
    }
}

TEST_F(MessageManagerTest, InvalidCastLogNamesBothSignatures) {
    Receiver first(calls, "first");
    bus().Subscribe(Event::HAND_SELECT, funsig<>::bind(&first, &Receiver::onEvent));
    TestHand hand;
    EXPECT_EQ(bus().Publish(Event::HAND_SELECT, &hand), Result::InvalidCast);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("funsig<>"), std::string::npos) << logLines[0];
    EXPECT_NE(logLines[0].find("TestHand*>"), std::string::npos) << logLines[0];
}

TEST_F(MessageManagerTest, EventOutsideTheSlotsFailsEveryCallWithOutOfRange) {
    Receiver listener(calls, "listener");
    auto callback = funsig<>::bind(&listener, &Receiver::onEvent);
    for (int32_t value : {-1, 7, 1000}) {
        SCOPED_TRACE(value);
        auto signal = static_cast<Event>(value);
        logLines.clear();
        EXPECT_EQ(bus().Subscribe(signal, callback), Result::OutOfRange);
        EXPECT_EQ(bus().Unsubscribe(signal, callback), Result::OutOfRange);
        EXPECT_EQ(bus().Publish(signal), Result::OutOfRange);
        EXPECT_EQ(bus().PublishRet<int>(signal).result, Result::OutOfRange);
        EXPECT_EQ(logLines.size(), 4u);
        for (const std::string& line : logLines) {
            EXPECT_NE(line.find(std::to_string(value)), std::string::npos) << line;
        }
    }
    EXPECT_TRUE(calls.who.empty());

    // 5 names no event, yet it is a slot like the others.
    auto unassigned = static_cast<Event>(5);
    EXPECT_EQ(bus().Subscribe(unassigned, callback), Result::Ok);
    EXPECT_EQ(bus().Publish(unassigned), Result::Ok);
    EXPECT_EQ(calls.who, (std::vector<std::string>{"listener"}));
}

TEST_F(MessageManagerTest, PublishRetReturnsTheLastListenersResult) {
    Receiver a(calls, "a");
    Receiver abc(calls, "abc");
    bus().SubscribeRet(Event::SOUND_STATUS_CHANGE, funsigret<int, int>::bind(&a, &Receiver::onAsk));
    bus().SubscribeRet(Event::SOUND_STATUS_CHANGE,
                       funsigret<int, int>::bind(&abc, &Receiver::onAsk));

    MessageManager::Returned<int> returned = bus().PublishRet<int>(Event::SOUND_STATUS_CHANGE, 10);
    EXPECT_EQ(returned.result, Result::Ok);
    EXPECT_EQ(returned.value, 13);

    bus().UnsubscribeRet(Event::SOUND_STATUS_CHANGE,
                         funsigret<int, int>::bind(&abc, &Receiver::onAsk));
    EXPECT_EQ(bus().PublishRet<int>(Event::SOUND_STATUS_CHANGE, 10).value, 11);

    bus().UnsubscribeRet(Event::SOUND_STATUS_CHANGE,
                         funsigret<int, int>::bind(&a, &Receiver::onAsk));
    returned = bus().PublishRet<int>(Event::SOUND_STATUS_CHANGE, 10);
    EXPECT_EQ(returned.result, Result::NoListeners);
    EXPECT_FALSE(returned.value.has_value());
}

TEST_F(MessageManagerTest, ClearAllEmptiesEverySlot) {
    Receiver listener(calls, "listener");
    for (int32_t value = 0; value < static_cast<int32_t>(Event::MAX); ++value) {
        bus().Subscribe(static_cast<Event>(value), funsig<>::bind(&listener, &Receiver::onEvent));
    }
    bus().clearAll();
    for (int32_t value = 0; value < static_cast<int32_t>(Event::MAX); ++value) {
        EXPECT_EQ(bus().Publish(static_cast<Event>(value)), Result::NoListeners) << value;
    }
    EXPECT_TRUE(calls.who.empty());
}

TEST_F(MessageManagerTest, DisposedBusRefusesEveryCallUntilCleared) {
    Receiver listener(calls, "listener");
    auto callback = funsig<>::bind(&listener, &Receiver::onEvent);
    bus().Subscribe(Event::MUSIC_STATUS_CHANGE, callback);

    bus().Dispose();
    EXPECT_EQ(bus().Publish(Event::MUSIC_STATUS_CHANGE), Result::Disposed);
    EXPECT_EQ(bus().PublishRet<int>(Event::MUSIC_STATUS_CHANGE).result, Result::Disposed);
    EXPECT_EQ(bus().Subscribe(Event::MUSIC_STATUS_CHANGE, callback), Result::Disposed);
    EXPECT_EQ(bus().Unsubscribe(Event::MUSIC_STATUS_CHANGE, callback), Result::Disposed);
    // Disposed wins over a bad event: there are no slots left to be out of range of.
    EXPECT_EQ(bus().Publish(static_cast<Event>(-1)), Result::Disposed);
    EXPECT_TRUE(calls.who.empty());
    EXPECT_EQ(logLines.size(), 5u);

    bus().clearAll();
    EXPECT_EQ(bus().Publish(Event::MUSIC_STATUS_CHANGE), Result::NoListeners);
    EXPECT_EQ(bus().Subscribe(Event::MUSIC_STATUS_CHANGE, callback), Result::Ok);
    EXPECT_EQ(bus().Publish(Event::MUSIC_STATUS_CHANGE), Result::Ok);
    EXPECT_EQ(calls.who, (std::vector<std::string>{"listener"}));
}

}  // namespace
}  // namespace glintmoor
