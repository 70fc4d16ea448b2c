/*
 * Runs the skin shop: a paged tab of skins unlocked at random for coins, and a second tab of
 * progress skins. `init` deals the skin ids out to the slots found under the pages, and
 * `unlockedBrushes` caches the saved unlocks that the lock checks read. A purchase runs from
 * getRandomBrush through the raffle, if there is a choice, and the blinking frame to unlockItem,
 * which saves the result. `raycastBlock` is active during that run and also holds off the back
 * key. Bus messages and page changes refresh the cache and the buy button.
 */
#include "game/ui/dialogs/DialogPens.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Resources.h"
#include "game/core/MessageManager.h"
#include "game/core/PrefManager.h"
#include "game/services/ads/AdsManager.h"
#include "game/ui/BrushManager.h"
#include "game/ui/BrushUiItem.h"
#include "game/ui/BrushUiVideoItem.h"
#include "game/ui/CoinManager.h"

namespace glintmoor {
namespace {

// Gathers the slots from the page's direct children in child order, which is the order `init`
// deals ids in; children without a BrushUiItem are left out.
std::vector<BrushUiItem*> slotsOf(const GameObject& page) {
    std::vector<BrushUiItem*> out;
    for (Transform* child : page.transform().children()) {
        if (auto* item = child->gameObject().getComponent<BrushUiItem>()) {
            out.push_back(item);
        }
    }
    return out;
}

}  // namespace

void DialogPens::awake() {
    Dialog::awake();
    // Loaded before listening: its first load announces the VIP unlocks.
    (void)BrushManager::Instance();
    MessageManager& bus = MessageManager::instance();
    bus.Subscribe(MessageManager::BRUSH_UNLOCKED, this, [this] { onBrushUnlocked(); });
    bus.Subscribe(MessageManager::COIN_UPDATE, this, [this] { updateBtnStatus(); });
    AdsManager::Instance().onRewardVideoComplete.add(
        this, [this](const std::string& source) { onVideoReward(source); });
    if (pageView) {
        pageView->OnPageChanged.add(this, [this](int page) { onPageChanged(page); });
    }
}

void DialogPens::onDestroy() {
    // Each callback captures this dialog, so every subscription made in awake is taken back here.
    MessageManager& bus = MessageManager::instance();
    bus.Unsubscribe(MessageManager::BRUSH_UNLOCKED, this);
    bus.Unsubscribe(MessageManager::COIN_UPDATE, this);
    if (AdsManager* ads = AdsManager::existing()) {
        ads->onRewardVideoComplete.removeOwner(this);
    }
    if (pageView) {
        pageView->OnPageChanged.removeOwner(this);
    }
}

void DialogPens::start() {
    Dialog::start();
    init();
}

void DialogPens::OnBackPressed() {
    // The block is active while a purchase plays out; leaving then would cut off the routine that
    // saves the skin already paid for.
    if (raycastBlock && raycastBlock->activeSelf()) {
        return;
    }
    Dialog::OnBackPressed();
}

void DialogPens::init() {
    // Loaded before the slots are filled, because isBrushUnlocked reads this cached list and not
    // the saved game.
    unlockedBrushes = PrefManager::getUnlockedBrush();
    allBrushes = BrushManager::Instance().getAllBrush();
    // Runs on across pages: with 9 slots on the first page, allBrushes[9] goes to the first slot
    // of the second. A page that is not set uses up no ids.
    std::size_t next = 0;
    for (const Ref<GameObject>& page : content1AllPage) {
        if (!page) {
            continue;
        }
        for (BrushUiItem* item : slotsOf(*page)) {
            if (next >= allBrushes.size()) {
                Log::error("vrd DialogPens: more slots than brushes; " + item->gameObject().name() +
                           " on " + page->name() + " stays empty");
                item->gameObject().setActive(false);
                continue;
            }
            item->ID = allBrushes[next++];
            item->dialog = this;
            if (isBrushUnlocked(item->ID)) {
                item->onUnlocked();
            } else if (item->bg) {
                item->bg->setSprite(lockItemBg);
            }
            // The slot may have drawn itself before it had its id.
            item->onBrushChanged();
        }
    }
    updateBtnStatus();
    initProgressBrush();
    selectTab(true);
}

void DialogPens::initProgressBrush() {
    if (!group2) {
        return;
    }
    const std::vector<std::string> men = BrushManager::Instance().getAllProgressBrush();
    const std::vector<std::string> unlocked = PrefManager::getUnlockedProgressBrush();
    const int index = PrefManager::getProgressManIndex();
    std::size_t i = 0;
    for (Transform* child : group2->transform().children()) {
        auto* item = child->gameObject().getComponent<BrushUiVideoItem>();
        if (item == nullptr) {
            continue;
        }
        if (i >= men.size()) {
            Log::error("vrd DialogPens: more progress slots than progress men; " +
                       child->gameObject().name() + " stays empty");
            child->gameObject().setActive(false);
            continue;
        }
        item->ID = men[i];
        item->dialog = this;
        // The saved index counts the progress men already reached. With an index of 2, slots 0 and
        // 1 are passed and show as got or open to a video, while slot 2 and later stay locked.
        const bool passed = static_cast<int>(i) < index;
        const bool got = std::find(unlocked.begin(), unlocked.end(), item->ID) != unlocked.end();
        item->status = passed
                           ? (got ? BrushUiVideoItem::STATUS_GETED : BrushUiVideoItem::STATUS_VIDEO)
                           : BrushUiVideoItem::STATUS_LOCK;
        item->updateStatus();
        item->onBrushChanged();
        // Advances only for children that are progress slots, so other children in the group do
        // not shift the ids.
        ++i;
    }
}

// Needs both the price and something to win on the visible page, so it is called again whenever
// coins, unlocks or the page change.
void DialogPens::updateBtnStatus() {
    if (randomGetBtn) {
        randomGetBtn->interactable =
            PrefManager::getcoin() >= UNLOCK_COIN && isCurrentPageHasLockItem();
    }
}

// VIP skins are kept out of the coin raffle: they neither enable the button nor become candidates.
bool DialogPens::isVip(const std::string& id) {
    return id == BrushManager::vipMan || id == BrushManager::vipMan2;
}

bool DialogPens::isBrushUnlocked(const std::string& brushID) const {
    return std::find(unlockedBrushes.begin(), unlockedBrushes.end(), brushID) !=
           unlockedBrushes.end();
}

std::vector<BrushUiItem*> DialogPens::currentPageItems() const {
    // An index outside the page list, or a page that is not set, gives no slots, which leaves the
    // buy button disabled.
    if (content1PageIndex < 0 || content1PageIndex >= static_cast<int>(content1AllPage.size())) {
        return {};
    }
    const Ref<GameObject>& page = content1AllPage[static_cast<std::size_t>(content1PageIndex)];
    return page ? slotsOf(*page) : std::vector<BrushUiItem*>{};
}

bool DialogPens::isCurrentPageHasLockItem() const {
    for (BrushUiItem* item : currentPageItems()) {
        // Slots beyond the brush list were never given an id in `init`, so an empty id is not
        // counted as something to unlock.
        if (!item->ID.empty() && !isVip(item->ID) && !isBrushUnlocked(item->ID)) {
            return true;
        }
    }
    return false;
}

void DialogPens::onPageChanged(int index) {
    // Stored before updateBtnStatus, which looks for locked skins on the page this index names.
    content1PageIndex = index;
    for (std::size_t i = 0; i < dots.size(); ++i) {
        if (dots[i]) {
            dots[i]->setSprite(static_cast<int>(i) == index ? dot2 : dot1);
        }
    }
    updateBtnStatus();
}

void DialogPens::selectTab(bool selectTab1) {
    if (tab1Content) {
        tab1Content->setActive(selectTab1);
    }
    if (tab2Content) {
        tab2Content->setActive(!selectTab1);
    }
    if (tab1) {
        tab1->setSprite(selectTab1 ? tab1SelectedImg : tab1UnselectedImg);
    }
    if (tab2) {
        tab2->setSprite(selectTab1 ? tab2UnselectedImg : tab2SelectedImg);
    }
    if (tab1Txt) {
        tab1Txt->color = selectTab1 ? tabSelectedColor : tabUnselectedColor;
    }
    if (tab2Txt) {
        tab2Txt->color = selectTab1 ? tabUnselectedColor : tabSelectedColor;
    }
}

void DialogPens::getRandomBrush() {
    // Held as Refs because the routines keep them across waits, during which a slot may be
    // destroyed.
    std::vector<Ref<BrushUiItem>> candidates;
    for (BrushUiItem* item : currentPageItems()) {
        if (!item->ID.empty() && !isVip(item->ID) && !isBrushUnlocked(item->ID)) {
            candidates.emplace_back(item);
        }
    }
    // The button is disabled without a candidate or the coins; a stray call must not take the
    // coins for nothing.
    if (candidates.empty() || PrefManager::getcoin() < UNLOCK_COIN) {
        Log::error("vrd DialogPens.getRandomBrush: nothing to unlock or too few coins");
        updateBtnStatus();
        return;
    }
    // Paid before the animation starts; the skin itself is saved only at the end, in unlockItem.
    CoinManager::useCoin(UNLOCK_COIN);
    if (raycastBlock) {
        raycastBlock->setActive(true);
    }
    // A single candidate needs no raffle and goes straight to the blinking frame.
    if (candidates.size() == 1) {
        startRoutine("unlockEffect", showUnlockEffect(candidates.front()));
    } else {
        startRoutine("raffle", showRandomAnim(candidates));
    }
}

// Highlights one slot after another, and the last one picked wins. Slots are drawn from a bag
// without putting them back, so none repeats until all have had a turn. With 3 candidates and 5
// picks, the first three picks cover each slot once, then the bag is refilled and two more are
// drawn.
Routine DialogPens::showRandomAnim(std::vector<Ref<BrushUiItem>> items) {
    std::vector<Ref<BrushUiItem>> bag = items;
    Ref<BrushUiItem> picked;
    for (int i = 0; i < rafflePicks; ++i) {
        if (bag.empty()) {
            bag = items;
        }
        if (picked) {
            picked->setRaffleVisibility(false);
        }
        // The upper bound is excluded, so the result is a valid index; the bag was refilled above
        // if it had run out.
        const int at = Random::range(0, static_cast<int>(bag.size()));
        picked = bag[static_cast<std::size_t>(at)];
        bag.erase(bag.begin() + at);
        if (picked) {
            picked->setRaffleVisibility(true);
        }
        co_await Routine::seconds(rafflePickSeconds);
    }
    // The winner's highlight is left on, and the blinking starts from it.
    startRoutine("unlockEffect", showUnlockEffect(picked));
}

Routine DialogPens::showUnlockEffect(Ref<BrushUiItem> item) {
    // The winner may have been destroyed during the raffle; the block is lifted so that the dialog
    // takes input again.
    if (!item) {
        if (raycastBlock) {
            raycastBlock->setActive(false);
        }
        co_return;
    }
    item->setRaffleVisibility(true);
    Image* frame = item->raffle ? item->raffle->getComponent<Image>() : nullptr;
    // Three blinks, each hiding the frame through its alpha and then showing it again. The waits
    // run even without a frame image, so the timing stays the same.
    for (int i = 0; i < 3; ++i) {
        if (frame != nullptr) {
            frame->color.a = 0.0f;
        }
        co_await Routine::seconds(blinkOffSeconds);
        if (frame != nullptr) {
            frame->color.a = 1.0f;
        }
        co_await Routine::seconds(blinkOnSeconds);
    }
    // Checked again because the slot may have been destroyed during the waits.
    if (!item) {
        co_return;
    }
    item->setRaffleVisibility(false);
    if (!unlockEffect.empty()) {
        Transform* page = item->transform().parent();
        // The effect is placed one level above the page, beside it rather than among its slots,
        // and is then moved to the slot's position.
        Transform* under = page != nullptr ? page->parent() : nullptr;
        if (GameObject* effect = Resources::instantiate(unlockEffect.path, under)) {
            effect->transform().setPosition(item->transform().position());
            // Destroyed after a delay, so the effect plays on while the unlock below happens at
            // once.
            Object::destroy(effect, unlockEffectSeconds);
        }
    }
    unlockItem(item.get());
}

// Saves the skin as unlocked and also makes it the current one, redraws the slot, and only then
// gives input back.
void DialogPens::unlockItem(BrushUiItem* item) {
    PrefManager::unlockBrush(item->ID);
    PrefManager::setCurrentBrush(item->ID);
    item->onUnlocked();
    if (raycastBlock) {
        raycastBlock->setActive(false);
    }
}

void DialogPens::onBrushUnlocked() {
    // Reads the saved list again so that the lock checks behind the button see the new skin.
    unlockedBrushes = PrefManager::getUnlockedBrush();
    updateBtnStatus();
}

void DialogPens::onVideoReward(const std::string& source) {
    // Rewarded videos started elsewhere report here too, and only this dialog's own tag earns
    // coins.
    if (source != videoFrom) {
        return;
    }
    CoinManager::Instance()->addCoin(VIDEO_COIN_ADD);
}

}  // namespace glintmoor
