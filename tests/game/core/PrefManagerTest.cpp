/*
 * Pins down how the player's save is stored and announced: key names, defaults, list format, flag
 * reading, clock handling and overflow. The fixture listens on two sides, with a write listener
 * collecting the keys that reach the store and bus subscriptions collecting the events that are
 * published. A test calls static PrefManager methods, then compares the store's raw content, the
 * getters and these two records. Store and bus are shared objects, so values written early in a
 * test are still there later in it, and several tests clear the records between steps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Clock.h"
#include "engine/platform/KeyValueStore.h"
#include "game/core/MessageManager.h"
#include "game/core/PrefManager.h"
#include "tests/game/core/GameTestSupport.h"

namespace glintmoor {
namespace {

using Event = MessageManager::Event;
using Strings = std::vector<std::string>;

// The messages of the events the save announces.
const MessageManager::Message<>& messageOf(Event event) {
    // The five events handled here carry no argument, which is why one Message<> reference type
    // can return any of them. An event without a case of its own falls through to BRUSH_CHANGE, so
    // a sixth event needs its own case or its listeners would land on the wrong message.
    switch (event) {
        case Event::MUSIC_STATUS_CHANGE:
            return MessageManager::MUSIC_STATUS_CHANGE;
        case Event::SOUND_STATUS_CHANGE:
            return MessageManager::SOUND_STATUS_CHANGE;
        case Event::COIN_UPDATE:
            return MessageManager::COIN_UPDATE;
        case Event::BRUSH_UNLOCKED:
            return MessageManager::BRUSH_UNLOCKED;
        default:
            return MessageManager::BRUSH_CHANGE;
    }
}

// Gives each test a save and an engine, created in that order, and records store writes and bus
// events side by side. The order of declaration counts: engine is destroyed before save.
class PrefManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the key is kept, whatever the write state, so one setter call that wrote twice
        // would show up as two entries.
        writeListener = store().addWriteListener(
            [this](const std::string& key, KeyValueStore::WriteState) { writes.push_back(key); });
        for (Event event : {Event::MUSIC_STATUS_CHANGE, Event::SOUND_STATUS_CHANGE,
                            Event::COIN_UPDATE, Event::BRUSH_UNLOCKED, Event::BRUSH_CHANGE}) {
            // All five subscriptions share this as their owner. Tests that add a listener use
            // another owner, so that removing theirs leaves these in place.
            MessageManager::instance().Subscribe(messageOf(event), this,
                                                 [this, event] { published.push_back(event); });
        }
    }
    // The write listener captures this and the store is shared, so it must go before the fixture
    // does. The clock is reset as well, since a test may have made it virtual and the next one
    // would inherit the frozen time.
    void TearDown() override {
        store().removeWriteListener(writeListener);
        Clock::useSystem();
    }

    static KeyValueStore& store() { return KeyValueStore::shared(); }

    FreshSave save;
    Engine engine;
    std::size_t writeListener = 0;
    std::vector<std::string> writes;
    std::vector<Event> published;
};

TEST_F(PrefManagerTest, FreshInstallReadsTheDefaults) {
    EXPECT_EQ(PrefManager::getCurrentLevel(), 0);
    EXPECT_EQ(PrefManager::getTotalLevelPassed(), 0);
    EXPECT_EQ(PrefManager::getSmallLevel("ICE"), 0);
    EXPECT_EQ(PrefManager::getBonusLevel("ICE"), 0);
    EXPECT_FALSE(PrefManager::isHandDescShowed("ICE"));
    EXPECT_EQ(PrefManager::getcoin(), 0);
    // List defaults are never empty: two materials here, and brush 1 in both brush lists below.
    // The append tests further down build on these values.
    EXPECT_EQ(PrefManager::getSourceShowed(), (Strings{"RUBBER", "ICE"}));
    EXPECT_EQ(PrefManager::getCurrentBrush(), "1");
    EXPECT_EQ(PrefManager::getUnlockedBrush(), (Strings{"1"}));
    EXPECT_EQ(PrefManager::getUnlockedProgressBrush(), (Strings{"1"}));
    EXPECT_EQ(PrefManager::getProgressManIndex(), 0);
    EXPECT_EQ(PrefManager::getProgressManValue(), 0.0f);
    EXPECT_EQ(PrefManager::getFreeGiftClaimTime(), 0);
    EXPECT_FALSE(PrefManager::isFreeGiftFirstClaimed());
    EXPECT_TRUE(PrefManager::isVibrateEnable());
    EXPECT_FALSE(PrefManager::isNotificationEnable());
    EXPECT_FALSE(PrefManager::isBgMusiceEnable());
    EXPECT_TRUE(PrefManager::isSoundEnable());
    EXPECT_EQ(PrefManager::getLocalizetion(), "");
    EXPECT_TRUE(writes.empty()) << "reading must never write";
}

// Other Parts and old saves read these keys by name, so each setter must hit exactly its key.
TEST_F(PrefManagerTest, SettersWriteTheirKeys) {
    // One setter under test: the key it must write, the call itself, and a check that reads the
    // raw key from the store. Going round the getter matters, because a setter and getter sharing
    // a misspelt key would agree with each other.
    struct Case {
        std::string key;
        std::function<void()> set;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"current_level", [] { PrefManager::setCurrentLevel(7); },
         [] { EXPECT_EQ(store().getInt("current_level"), 7); }},
        {"totalLevelPassed", [] { PrefManager::setTotalLevelPassed(9); },
         [] { EXPECT_EQ(store().getInt("totalLevelPassed"), 9); }},
        {"smallLevel_DRAW", [] { PrefManager::setSmallLevel("DRAW", 4); },
         [] { EXPECT_EQ(store().getInt("smallLevel_DRAW"), 4); }},
        {"BonusLevel_ZOOMIN", [] { PrefManager::setBonusLevel("ZOOMIN", 2); },
         [] { EXPECT_EQ(store().getInt("BonusLevel_ZOOMIN"), 2); }},
        {"isHandDescShowed_HIDE", [] { PrefManager::setHandDescShowed("HIDE"); },
         [] { EXPECT_EQ(store().getInt("isHandDescShowed_HIDE"), 1); }},
        {"coin", [] { PrefManager::setcoin(120); }, [] { EXPECT_EQ(store().getInt("coin"), 120); }},
        {"current_brush", [] { PrefManager::setCurrentBrush("5"); },
         [] { EXPECT_EQ(store().getString("current_brush"), "5"); }},
        {"progressManIndex", [] { PrefManager::setProgressManIndex(3); },
         [] { EXPECT_EQ(store().getInt("progressManIndex"), 3); }},
        {"progressManValue", [] { PrefManager::setProgressManValue(0.75f); },
         [] { EXPECT_EQ(store().getFloat("progressManValue"), 0.75f); }},
        {"FreeGiftFirstClaimed", [] { PrefManager::setFreeGiftFirstClaimed(); },
         [] { EXPECT_EQ(store().getInt("FreeGiftFirstClaimed"), 1); }},
        {"VibrateEnable", [] { PrefManager::setVibrateEnable(false); },
         [] { EXPECT_EQ(store().getInt("VibrateEnable", -1), 0); }},
        {"NotificationEnable", [] { PrefManager::setNotificationEnable(true); },
         [] { EXPECT_EQ(store().getInt("NotificationEnable"), 1); }},
        {"BgMusiceEnable", [] { PrefManager::setBgMusiceEnable(true); },
         [] { EXPECT_EQ(store().getInt("BgMusiceEnable"), 1); }},
        {"SoundEnable", [] { PrefManager::setSoundEnable(false); },
         [] { EXPECT_EQ(store().getInt("SoundEnable", -1), 0); }},
        {"Localization_lan", [] { PrefManager::setLocalization("zh"); },
         [] { EXPECT_EQ(store().getString("Localization_lan"), "zh"); }},
    };
    // The records are cleared before each call, so the comparison demands exactly one write, to
    // exactly this key. The cases that store 0 read back with -1 as fallback, which tells a stored
    // 0 from a key that was never written.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        writes.clear();
        c.set();
        EXPECT_EQ(writes, Strings{c.key});
        c.check();
    }
    // And the getters read them back.
    EXPECT_EQ(PrefManager::getCurrentLevel(), 7);
    EXPECT_EQ(PrefManager::getSmallLevel("DRAW"), 4);
    EXPECT_EQ(PrefManager::getBonusLevel("ZOOMIN"), 2);
    EXPECT_TRUE(PrefManager::isHandDescShowed("HIDE"));
    EXPECT_EQ(PrefManager::getProgressManValue(), 0.75f);
    EXPECT_FALSE(PrefManager::isVibrateEnable());
    EXPECT_TRUE(PrefManager::isBgMusiceEnable());
    EXPECT_FALSE(PrefManager::isSoundEnable());
    EXPECT_EQ(PrefManager::getLocalizetion(), "zh");
}

// Flags are read either as "equal to 1" or as "not 0"; only values other than 0 and 1 tell.
TEST_F(PrefManagerTest, FlagsStoredAsTwoReadPerKey) {
    // With 2 stored everywhere, a test for "not 0" gives true and a test for "equal to 1" gives
    // false. Sound and the hand description follow the first rule, the other four the second, so
    // merging them into one helper would change how such saves read.
    for (const char* key : {"SoundEnable", "VibrateEnable", "NotificationEnable", "BgMusiceEnable",
                            "FreeGiftFirstClaimed", "isHandDescShowed_ICE"}) {
        store().setInt(key, 2);
    }
    EXPECT_TRUE(PrefManager::isSoundEnable());
    EXPECT_TRUE(PrefManager::isHandDescShowed("ICE"));
    EXPECT_FALSE(PrefManager::isVibrateEnable());
    EXPECT_FALSE(PrefManager::isNotificationEnable());
    EXPECT_FALSE(PrefManager::isBgMusiceEnable());
    EXPECT_FALSE(PrefManager::isFreeGiftFirstClaimed());
}

TEST_F(PrefManagerTest, PerHandKeysNeverShareACounter) {
    // The hand's name is part of the key, as in smallLevel_ICE, so values set for ICE must leave
    // FIRE at its defaults.
    PrefManager::setSmallLevel("ICE", 3);
    PrefManager::setBonusLevel("ICE", 1);
    PrefManager::setHandDescShowed("ICE");
    EXPECT_EQ(PrefManager::getSmallLevel("FIRE"), 0);
    EXPECT_EQ(PrefManager::getBonusLevel("FIRE"), 0);
    EXPECT_FALSE(PrefManager::isHandDescShowed("FIRE"));
    EXPECT_EQ(PrefManager::getSmallLevel("ICE"), 3);
}

TEST_F(PrefManagerTest, UnlockingABrushAppendsOnceAndPublishesOnce) {
    // Nothing is stored yet, so the new brush joins the default list: 1 plus 3 is saved as 1.3,
    // with a dot between items. The default is thereby written out along with the addition.
    PrefManager::unlockBrush("3");
    EXPECT_EQ(store().getString("unlockedBrushes"), "1.3");
    EXPECT_EQ(PrefManager::getUnlockedBrush(), (Strings{"1", "3"}));
    EXPECT_EQ(published, std::vector<Event>{Event::BRUSH_UNLOCKED});

    // Brushes already in the list, whether added or taken over from the default, cause neither a
    // write nor an event.
    writes.clear();
    published.clear();
    PrefManager::unlockBrush("3");
    PrefManager::unlockBrush("1");
    EXPECT_TRUE(writes.empty());
    EXPECT_TRUE(published.empty());

    // The progress list is a list of its own, with its own default.
    PrefManager::unlockProgressBrush("3");
    EXPECT_EQ(store().getString("unlockedProgressBrushes"), "1.3");
    EXPECT_EQ(published, std::vector<Event>{Event::BRUSH_UNLOCKED});
    published.clear();
    // Brush 3 was already in the other list when the progress list took it and published; only
    // this second attempt, with 3 now in the progress list itself, stays silent.
    PrefManager::unlockProgressBrush("3");
    EXPECT_TRUE(published.empty());
}

TEST_F(PrefManagerTest, SourceShowedDefaultHoldsIceAndGrowsFromItsDefault) {
    // ICE is in the default list, so it counts as shown and the key stays absent. WOOD is new, and
    // the whole list is then written, defaults first.
    PrefManager::setSourceShowed("ICE");
    EXPECT_FALSE(store().hasKey("sourceShowed"));
    PrefManager::setSourceShowed("WOOD");
    EXPECT_EQ(store().getString("sourceShowed"), "RUBBER.ICE.WOOD");
    EXPECT_EQ(PrefManager::getSourceShowed(), (Strings{"RUBBER", "ICE", "WOOD"}));
    EXPECT_TRUE(published.empty()) << "materials are not announced on the bus";
}

TEST_F(PrefManagerTest, ListsKeepEmptyItemsAndForgetTheDefaultOnceWritten) {
    // Two dots in a row enclose an empty item, so 4..6 splits into three entries. Dropping empty
    // ones would change the list on the next save.
    store().setString("unlockedBrushes", "4..6");
    EXPECT_EQ(PrefManager::getUnlockedBrush(), (Strings{"4", "", "6"}));
    // The empty item is an entry like any other.
    PrefManager::unlockBrush("");
    EXPECT_EQ(store().getString("unlockedBrushes"), "4..6");
    // "1" was only the starting value; it is no longer in the stored list.
    PrefManager::unlockBrush("1");
    EXPECT_EQ(store().getString("unlockedBrushes"), "4..6.1");

    store().setString("sourceShowed", "");
    EXPECT_EQ(PrefManager::getSourceShowed(), Strings{""});
    // A written key replaces the default here too. RUBBER and ICE are gone, so adding ICE is a
    // real append, where the untouched default would have made it a no-op.
    PrefManager::setSourceShowed("ICE");
    EXPECT_EQ(store().getString("sourceShowed"), ".ICE");
}

// Listeners read the saved value when told, so the write must come before the publish.
TEST_F(PrefManagerTest, PublishingSettersPublishAfterWriting) {
    // Pairs a setter with the event it must publish and a getter-based check that runs inside the
    // listener. Each setter moves its value away from what was there before, such as coins from 0
    // to 55, so a stale read cannot pass.
    struct Case {
        Event event;
        std::function<void()> set;
        std::function<bool()> seesNewValue;
    };
    const std::vector<Case> cases = {
        {Event::COIN_UPDATE, [] { PrefManager::setcoin(55); },
         [] { return PrefManager::getcoin() == 55; }},
        {Event::BRUSH_CHANGE, [] { PrefManager::setCurrentBrush("7"); },
         [] { return PrefManager::getCurrentBrush() == "7"; }},
        {Event::BRUSH_UNLOCKED, [] { PrefManager::unlockBrush("8"); },
         [] { return PrefManager::getUnlockedBrush().back() == "8"; }},
        {Event::BRUSH_UNLOCKED, [] { PrefManager::unlockProgressBrush("9"); },
         [] { return PrefManager::getUnlockedProgressBrush().back() == "9"; }},
        {Event::MUSIC_STATUS_CHANGE, [] { PrefManager::setBgMusiceEnable(true); },
         [] { return PrefManager::isBgMusiceEnable(); }},
        {Event::SOUND_STATUS_CHANGE, [] { PrefManager::setSoundEnable(false); },
         [] { return !PrefManager::isSoundEnable(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.event));
        bool sawNewValue = false;
        int tag = 0;
        // The getter runs at the moment of the publish. Had the event gone out before the write,
        // the listener would still see the old value and sawNewValue would stay false, even though
        // the save is right once the setter returns.
        MessageManager::instance().Subscribe(messageOf(c.event), &tag,
                                             [&] { sawNewValue = c.seesNewValue(); });
        published.clear();
        c.set();
        EXPECT_EQ(published, std::vector<Event>{c.event});
        EXPECT_TRUE(sawNewValue);
        // The listener refers to locals of this loop pass, so it has to be removed before they go
        // out of scope. BRUSH_UNLOCKED comes up twice in the table, and a leftover listener would
        // then run with dangling references.
        MessageManager::instance().Unsubscribe(messageOf(c.event), &tag);
    }
}

// These setters change the save silently; code that shows such a value has to read it again, since
// no event will prompt it.
TEST_F(PrefManagerTest, SettersThatAnnounceNothingPublishNothing) {
    PrefManager::setCurrentLevel(1);
    PrefManager::setTotalLevelPassed(1);
    PrefManager::setSmallLevel("ICE", 1);
    PrefManager::setVibrateEnable(false);
    PrefManager::setNotificationEnable(true);
    PrefManager::setProgressManValue(0.5f);
    PrefManager::setLocalization("en");
    EXPECT_TRUE(published.empty());
}

TEST_F(PrefManagerTest, TimesAreLocalClockSecondsAndDays) {
    // 2026-01-01 15:59:59 UTC is 23:59:59 local at UTC+8.
    const double utc = 1767283199.0;
    const std::int64_t offset = 8 * 3600;
    // One second before local midnight at UTC+8 makes the offset visible. 1767283199 + 28800 =
    // 1767311999, which is day 20454 when divided by 86400.
    Clock::useVirtual(utc, offset);
    PrefManager::setFreeGiftClaimTime();
    EXPECT_EQ(PrefManager::getFreeGiftClaimTime(), static_cast<int>(utc) + offset);

    const int localDay = static_cast<int>((utc + offset) / 86400);
    // Until it is written the install day is whatever today is.
    EXPECT_EQ(PrefManager::getUserInstallTime(), localDay);
    EXPECT_FALSE(store().hasKey("UserInstallTime"));
    Clock::advanceVirtual(1.0);
    // One second later the local sum is 1767312000, day 20455, while the UTC day is still 20454. A
    // day count without the offset would not move here.
    EXPECT_EQ(PrefManager::getUserInstallTime(), localDay + 1);

    // Writing the install day freezes it at 20455. Three more days pass and the getter still
    // returns that value instead of today's.
    PrefManager::setUserInstallTime();
    Clock::advanceVirtual(3 * 86400.0);
    EXPECT_EQ(PrefManager::getUserInstallTime(), localDay + 1);
}

TEST_F(PrefManagerTest, CountersSaturateInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // Starts one below the limit, so the first addition lands exactly on the maximum without
    // clamping and the second has to clamp. A plain int sum would overflow there, which is
    // undefined behaviour in C++.
    PrefManager::setTotalLevelPassed(kMax - 1);
    PrefManager::addTotalLevelPassed(1);
    EXPECT_EQ(PrefManager::getTotalLevelPassed(), kMax);
    PrefManager::addTotalLevelPassed(1);
    EXPECT_EQ(PrefManager::getTotalLevelPassed(), kMax);
    EXPECT_EQ(PrefManager::saturatingAdd(kMin, -1), kMin);
    // Operands of opposite sign cannot overflow: 2147483647 + (-2147483648) is -1, and clamping
    // must not touch it.
    EXPECT_EQ(PrefManager::saturatingAdd(kMax, kMin), -1);
}

}  // namespace
}  // namespace glintmoor
