/*
 * Exercises the event bus at two levels. The static_asserts fix at compile time which argument
 * lists each message accepts, and the tests then drive the running bus through subscribing,
 * publishing, unsubscribing, disposal and clearing. Listeners append their names to calls and a
 * log listener gathers every logged line, so a test compares who ran, in what order, what Result
 * came back and whether anything was logged. All calls within a test go to one shared instance, so
 * subscriptions add up from step to step.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/MessageManager.h"

namespace glintmoor {
namespace {

using Result = MessageManager::Result;
using Calls = std::vector<std::string>;

// Satisfied when bus.Publish(message, args...) would compile. Turning the question into a bool
// lets a refused call be asserted with !Publishable instead of breaking the build of the test.
template <class Message, class... Args>
concept Publishable = requires(MessageManager& bus, const Message& message, Args... args) {
    bus.Publish(message, args...);
};

// The same question for Subscribe. The bus's own address serves as owner because any pointer will
// do here; only the match between message and listener signature is being probed.
template <class Message, class Listener>
concept Subscribable = requires(MessageManager& bus, const Message& message, Listener listener) {
    bus.Subscribe(message, &bus, listener);
};

using NoArgument = decltype(MessageManager::COIN_UPDATE);
using PickedHand = decltype(MessageManager::HAND_SELECT);
// A class unrelated to Hand, so its pointer has no implicit conversion to Hand*.
struct NotAHand {};

// A publish or a listener that does not match its event is refused by the compiler, so the
// run-time signature check the bus once needed has nothing left to catch.
static_assert(Publishable<NoArgument>);
// The refusals cover an argument too many, one missing, one of the wrong type, and a right one
// followed by an extra int.
static_assert(!Publishable<NoArgument, Hand*>);
static_assert(Publishable<PickedHand, Hand*>);
static_assert(!Publishable<PickedHand>);
static_assert(!Publishable<PickedHand, NotAHand*>);
static_assert(!Publishable<PickedHand, Hand*, int>);
static_assert(Subscribable<PickedHand, void (*)(Hand*)>);
static_assert(!Subscribable<PickedHand, void (*)()>);
static_assert(!Subscribable<NoArgument, void (*)(Hand*)>);

class MessageManagerTest : public ::testing::Test {
protected:
    // The listener captures this, so TearDown has to remove it. Members die in reverse order,
    // logLines before engine, and a line logged while engine shuts down would otherwise be
    // appended to a destroyed vector.
    void SetUp() override {
        logId = Log::addListener(
            [this](Log::Level, std::string_view line) { logLines.emplace_back(line); });
    }
    void TearDown() override { Log::removeListener(logId); }

    static MessageManager& bus() { return MessageManager::instance(); }

    // Subscribes `owner` under `name` to COIN_UPDATE.
    void listen(const void* owner, const std::string& name) {
        bus().Subscribe(MessageManager::COIN_UPDATE, owner,
                        [this, name] { calls.push_back(name); });
    }

    // The bus is the session's: a fresh one for every test.
    Engine engine;
    Calls calls;
    std::vector<std::string> logLines;
    std::size_t logId = 0;
};

TEST_F(MessageManagerTest, HandSelectReachesEveryListenerInSubscriptionOrderWithTheSameHand) {
    int firstHand = 0;
    int secondHand = 0;
    int controller = 0;
    std::vector<const Hand*> hands;
    // Subscribes in an order that is neither alphabetical nor the order of declaration, so a bus
    // that sorted its listeners would fail the comparison below.
    for (auto [owner, name] :
         {std::pair{&secondHand, "hand2"}, std::pair{&controller, "controller"},
          std::pair{&firstHand, "hand1"}}) {
        std::string who = name;
        EXPECT_EQ(bus().Subscribe(MessageManager::HAND_SELECT, owner,
                                  [this, who, &hands](Hand* hand) {
                                      calls.push_back(who);
                                      hands.push_back(hand);
                                  }),
                  Result::Ok);
    }

    // Never looked into: only its address travels.
    int storage = 0;
    Hand* picked = reinterpret_cast<Hand*>(&storage);
    EXPECT_EQ(bus().Publish(MessageManager::HAND_SELECT, picked), Result::Ok);

    EXPECT_EQ(calls, (Calls{"hand2", "controller", "hand1"}));
    EXPECT_EQ(hands, (std::vector<const Hand*>{picked, picked, picked}));
    EXPECT_TRUE(logLines.empty());
}

TEST_F(MessageManagerTest, SubscribedTwiceRunsTwiceAndOneUnsubscribeRemovesEveryOccurrence) {
    int coinLabel = 0;
    int other = 0;
    listen(&coinLabel, "label");
    listen(&coinLabel, "label");
    listen(&other, "other");
    // An empty listener is ignored.
    EXPECT_EQ(bus().Subscribe(MessageManager::COIN_UPDATE, &other, funsig<>{}), Result::Ok);

    EXPECT_EQ(bus().Publish(MessageManager::COIN_UPDATE), Result::Ok);
    EXPECT_EQ(calls, (Calls{"label", "label", "other"}));

    // An owner that never subscribed, or subscribed to another event, changes nothing.
    int stranger = 0;
    // Unsubscribe answers Ok even when it removes nothing, so a caller cannot tell from the Result
    // whether the owner was listening.
    EXPECT_EQ(bus().Unsubscribe(MessageManager::COIN_UPDATE, &stranger), Result::Ok);
    EXPECT_EQ(bus().Unsubscribe(MessageManager::BRUSH_CHANGE, &coinLabel), Result::Ok);
    calls.clear();
    EXPECT_EQ(bus().Publish(MessageManager::COIN_UPDATE), Result::Ok);
    EXPECT_EQ(calls, (Calls{"label", "label", "other"}));

    EXPECT_EQ(bus().Unsubscribe(MessageManager::COIN_UPDATE, &coinLabel), Result::Ok);
    EXPECT_EQ(bus().Unsubscribe(MessageManager::COIN_UPDATE, &other), Result::Ok);
    calls.clear();
    // Once its last owner has gone, an event answers NoListeners, exactly like one nobody ever
    // subscribed to.
    EXPECT_EQ(bus().Publish(MessageManager::COIN_UPDATE), Result::NoListeners);
    EXPECT_TRUE(calls.empty());
}

TEST_F(MessageManagerTest, CoinUpdateWithNobodyListeningDoesNothingAndReportsNothing) {
    EXPECT_EQ(bus().Publish(MessageManager::COIN_UPDATE), Result::NoListeners);
    EXPECT_EQ(bus().Publish(MessageManager::HAND_SELECT, nullptr), Result::NoListeners);
    EXPECT_TRUE(logLines.empty());
}

TEST_F(MessageManagerTest, ListenerThatUnsubscribesItselfIsFollowedByTheRestAndNotCalledAgain) {
    int before = 0;
    int self = 0;
    int after = 0;
    int late = 0;
    listen(&before, "before");
    // Changes the listener list from inside a publish. With before, self, after at positions 0, 1,
    // 2, removing self and adding late leaves before, after, late; a plain index loop moving on to
    // 2 would skip after and call late too early.
    bus().Subscribe(MessageManager::COIN_UPDATE, &self, [&] {
        calls.push_back("self");
        bus().Unsubscribe(MessageManager::COIN_UPDATE, &self);
        // Subscribed during the publish: heard from the next one.
        listen(&late, "late");
    });
    listen(&after, "after");

    EXPECT_EQ(bus().Publish(MessageManager::COIN_UPDATE), Result::Ok);
    EXPECT_EQ(calls, (Calls{"before", "self", "after"}));

    calls.clear();
    EXPECT_EQ(bus().Publish(MessageManager::COIN_UPDATE), Result::Ok);
    EXPECT_EQ(calls, (Calls{"before", "after", "late"}));
}

TEST_F(MessageManagerTest, DisposedBusRefusesEveryCallUntilCleared) {
    int owner = 0;
    listen(&owner, "listener");

    bus().Dispose();
    EXPECT_EQ(bus().Publish(MessageManager::COIN_UPDATE), Result::Disposed);
    EXPECT_EQ(bus().Subscribe(MessageManager::COIN_UPDATE, &owner, [] {}), Result::Disposed);
    EXPECT_EQ(bus().Unsubscribe(MessageManager::COIN_UPDATE, &owner), Result::Disposed);
    // One line per refused call: publish, subscribe and unsubscribe. The earlier listen and
    // Dispose itself log nothing, or the count would be higher.
    EXPECT_EQ(logLines.size(), 3u);
    for (const std::string& line : logLines) {
        EXPECT_NE(line.find("disposed"), std::string::npos) << line;
    }
    EXPECT_TRUE(calls.empty());

    // Cleared, it is as new: the old listeners are gone and new ones are heard.
    bus().clearAll();
    EXPECT_EQ(bus().Publish(MessageManager::COIN_UPDATE), Result::NoListeners);
    listen(&owner, "again");
    EXPECT_EQ(bus().Publish(MessageManager::COIN_UPDATE), Result::Ok);
    EXPECT_EQ(calls, (Calls{"again"}));
}

}  // namespace
}  // namespace glintmoor
