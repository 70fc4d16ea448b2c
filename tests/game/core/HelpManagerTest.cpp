/*
 * Checks that HelpManager reads the "ads" switch when it is created and again at a fetch
 * notification, and ignores the switch once destroyed. The tests store a value in
 * RemoteSettingsSwitch, call notifyFetched() and read the outcome through the static adsEnabled().
 * The last test drives the switch's listener list alone, without a HelpManager.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/HelpManager.h"
#include "sdk/RemoteSettingsSwitch.h"

namespace glintmoor {
namespace {

// The switch and the game's copy of it belong to each test's own engine.
class HelpManagerTest : public ::testing::Test {
protected:
    static RemoteSettingsSwitch& service() { return RemoteSettingsSwitch::instance(); }

    Engine engine;
};

TEST_F(HelpManagerTest, WithoutAValueAdsStayOn) {
    GameObject::create("Help")->addComponent<HelpManager>();
    EXPECT_TRUE(HelpManager::adsEnabled());
}

TEST_F(HelpManagerTest, ReadsOnCreationAndOnEveryFetch) {
    service().setValue("ads", false);
    GameObject::create("Help")->addComponent<HelpManager>();
    EXPECT_FALSE(HelpManager::adsEnabled());

    service().setValue("ads", true);
    EXPECT_FALSE(HelpManager::adsEnabled()) << "a value counts only once it has been fetched";
    service().notifyFetched();
    EXPECT_TRUE(HelpManager::adsEnabled());

    service().setValue("ads", false);
    service().notifyFetched();
    EXPECT_FALSE(HelpManager::adsEnabled());
}

TEST_F(HelpManagerTest, StopsListeningWhenDestroyed) {
    GameObject* object = GameObject::create("Help");
    object->addComponent<HelpManager>();
    Object::destroy(object);
    // The frame completes the destruction. A component still listening would replace the true it
    // started with by false.
    engine.runFrames(1);

    service().setValue("ads", false);
    service().notifyFetched();
    EXPECT_TRUE(HelpManager::adsEnabled());
}

TEST_F(HelpManagerTest, AListenerMayRemoveItselfDuringTheNotification) {
    int calls = 0;
    // Captured by reference below, because the id is known only once addFetchedListener() has
    // returned.
    std::size_t self = 0;
    self = service().addFetchedListener([&] {
        ++calls;
        service().removeFetchedListener(self);
    });
    bool otherCalled = false;
    std::size_t other = service().addFetchedListener([&] { otherCalled = true; });
    service().notifyFetched();
    service().notifyFetched();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(otherCalled);
    // This listener refers to a local of the test, so it must go before that local does.
    service().removeFetchedListener(other);
}

}  // namespace
}  // namespace glintmoor
