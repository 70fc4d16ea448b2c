#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/ResourcePath.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/PageView.h"
#include "game/ui/dialogs/Dialog.h"

namespace glintmoor {

class BrushUiItem;
class ComponentRegistry;

// The brush dialog: the first tab pages through the normal brushes and sells a random one of
// the page on view for coins, with a raffle of highlights; the second tab lists the progress
// men earned on the win dialog's meter. It also pays coins for its own rewarded video.
class DialogPens : public Dialog {
public:
    static constexpr int UNLOCK_COIN = 500;
    static constexpr int VIDEO_COIN_ADD = 300;
    static constexpr const char* videoFrom = "skincoin";
    // The raffle's picks and the pause between them (game time).
    static constexpr int rafflePicks = 5;
    static constexpr float rafflePickSeconds = 0.2f;
    static constexpr float blinkOffSeconds = 0.1f;
    static constexpr float blinkOnSeconds = 0.2f;
    static constexpr float unlockEffectSeconds = 2.0f;

    static void registerType(ComponentRegistry& registry);

    Ref<Button> randomGetBtn;
    std::string unlockItemBg;
    std::string lockItemBg;
    std::string lockItemBg2;
    Ref<PageView> pageView;
    std::vector<Ref<GameObject>> content1AllPage;
    std::vector<Ref<Image>> dots;
    std::string dot1;
    std::string dot2;
    Ref<GameObject> group2;
    ResourcePath unlockEffect;
    Ref<GameObject> raycastBlock;
    Ref<GameObject> tab1Content;
    Ref<GameObject> tab2Content;
    Ref<Image> tab1;
    Ref<Image> tab2;
    std::string tab1SelectedImg;
    std::string tab1UnselectedImg;
    std::string tab2SelectedImg;
    std::string tab2UnselectedImg;
    Ref<Text> tab1Txt;
    Ref<Text> tab2Txt;
    glm::vec4 tabSelectedColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 tabUnselectedColor{0.6f, 0.6f, 0.6f, 1.0f};
    std::vector<std::string> unlockedBrushes;
    std::vector<std::string> allBrushes;
    std::int32_t content1PageIndex = 0;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // Ignored while a random unlock runs: the coins are spent and the brush is not yet saved.
    void OnBackPressed() override;

    void init();
    void updateBtnStatus();
    void initProgressBrush();
    void selectTab(bool selectTab1);
    bool isBrushUnlocked(const std::string& brushID) const;
    void getRandomBrush();
    Routine showRandomAnim(std::vector<Ref<BrushUiItem>> items);
    Routine showUnlockEffect(Ref<BrushUiItem> item);
    void unlockItem(BrushUiItem* item);
    void onBrushUnlocked();
    void onPageChanged(int index);
    bool isCurrentPageHasLockItem() const;
    void onVideoReward(const std::string& videoFrom);

    // The slots of the page on view, in child order.
    std::vector<BrushUiItem*> currentPageItems() const;

private:
    void selectTab1() { selectTab(true); }
    void selectTab2() { selectTab(false); }
    static bool isVip(const std::string& id);
};

}  // namespace glintmoor
