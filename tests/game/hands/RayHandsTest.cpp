/*
 * Plays a level with each of the four ray hands and checks what a touch does: which objects the
 * ray acts on, how far it carries and how long its beam is seen. Most tests call start() to load
 * the scene with one hand, then send touches through press, drag and release, each of which runs a
 * frame before the results are read. Loops load the level again on each pass, so objects found in
 * one pass must not be used in the next. The class helpers predict the arm's tip and read the
 * beam's end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "game/beams/Hovl_Laser2_Enemy.h"
#include "game/hands/HandDealMoveEnemy2.h"
#include "game/hands/HandDealScale.h"
#include "game/hands/HandFire.h"
#include "game/hands/HandHide.h"
#include "game/hands/HandIce.h"
#include "game/hands/HandRay.h"
#include "game/hands/HandScale.h"
#include "game/level_objects/Enemy2.h"
#include "game/level_objects/HandDealIce.h"
#include "game/level_objects/Lock.h"
#include "game/level_objects/Man.h"
#include "game/level_objects/Money.h"
#include "tests/game/hands/RayHandFixture.h"

namespace glintmoor {
namespace {

// A run has a single hand type, set before the level loads, so tests go through this list with one
// start() per entry.
constexpr HandType kRayHands[] = {HandType::ICE, HandType::FIRE, HandType::HIDE, HandType::ZOOMIN};

class RayHandsTest : public RayHandFixture {
protected:
    // The arm that turns, and where its tip will be once it faces `finger`.
    static GameObject& arm(Hand& hand) {
        if (auto* h = dynamic_cast<HandIce*>(&hand))
            return *h->hand;
        if (auto* h = dynamic_cast<HandFire*>(&hand))
            return *h->hand;
        if (auto* h = dynamic_cast<HandHide*>(&hand))
            return *h->hand;
        // The reference cast throws std::bad_cast for a hand of some other class, where a pointer
        // cast would hand back null.
        return *dynamic_cast<HandScale&>(hand).hand;
    }
    static GameObject& anchor(Hand& hand) {
        if (auto* h = dynamic_cast<HandIce*>(&hand))
            return *h->shootAnchor;
        if (auto* h = dynamic_cast<HandFire*>(&hand))
            return *h->shootAnchor;
        if (auto* h = dynamic_cast<HandHide*>(&hand))
            return *h->shootAnchor;
        return *dynamic_cast<HandScale&>(hand).shootAnchor;
    }
    // Turning the arm does not change the anchor's distance from the pivot, so the length of its
    // local position gives the reach before the arm has moved. With the pivot at the origin, a
    // reach of 2 and a finger at (0, 3, 4), the direction is (0, 0.6, 0.8) and the tip (0, 1.2,
    // 1.6). The finger must not lie on the pivot, as a zero vector cannot be normalized.
    static glm::vec3 tipFacing(Hand& hand, const glm::vec3& finger) {
        glm::vec3 pivot = arm(hand).transform().position();
        float reach = glm::length(anchor(hand).transform().localPosition());
        return pivot + glm::normalize(finger - pivot) * reach;
    }

    // Gives the lock the receiver of the hand's own power.
    static void addReceiver(GameObject& lock, HandType type) {
        switch (type) {
            case HandType::ICE:
                lock.addComponent<HandDealIce>();
                break;
            case HandType::FIRE:
                lock.addComponent<HandDealFire>();
                break;
            case HandType::HIDE:
                lock.addComponent<HandDealHide>();
                break;
            // Stands for ZOOMIN, the one entry of kRayHands without a case of its own.
            default:
                lock.addComponent<HandDealScale>();
                break;
        }
    }

    // Where the beam of the current shot ends.
    glm::vec3 beamEnd() const {
        // A line beam keeps its end as point 1, a particle beam as a vector in its material. With
        // no beam the result is NaN, which equals no number and so cannot pass for a real point.
        if (auto* line = SceneQuery::findObjectOfType<Hovl_Laser_new1>()) {
            return line->Laser->getPosition(1);
        }
        auto* particles = SceneQuery::findObjectOfType<Hovl_Laser2_new>();
        return particles != nullptr ? glm::vec3(particles->laserMat->getVector("_EndPoint"))
                                    : glm::vec3(NAN);
    }
};

TEST_F(RayHandsTest, EveryRayHandOpensTheLockItPointsAtWithOrWithoutItsReceiver) {
    for (HandType type : kRayHands) {
        for (bool withReceiver : {false, true}) {
            SCOPED_TRACE(HandTypeName(type) + (withReceiver ? " with receiver" : ""));
            ASSERT_NE(start(type), nullptr);
            // The Ref reads false once the lock is destroyed, so it can be tested after the press
            // without another search. The assertion below makes sure it was there to begin with.
            Ref<GameObject> lock = GameObject::find("Lock");
            ASSERT_TRUE(lock);
            if (withReceiver) {
                addReceiver(*lock, type);
            }
            press(lockPoint());
            EXPECT_FALSE(lock);
            Man* man = SceneQuery::findObjectOfType<Man>();
            ASSERT_NE(man, nullptr);
            EXPECT_TRUE(man->hasStartEscape);
            release();
        }
    }
}

TEST_F(RayHandsTest, ACoinOnTheWayNeitherStopsTheRayNorIsTouched) {
    Hand* hand = start(HandType::FIRE);
    ASSERT_NE(hand, nullptr);
    glm::vec3 target(1.5f, 0.5f, 0.0f);
    Ref<GameObject> crate = spawn("Props/Crate", target);
    // The ray leaves from the tip after the arm has turned, so the coin is placed halfway along
    // that future line, not along the arm's present one.
    glm::vec3 tip = tipFacing(*hand, target);
    Ref<GameObject> coin = spawn("Level/Coin", tip + (target - tip) * 0.5f);
    frames(1);
    RaycastHit first;
    // An unfiltered ray along the same line must meet the coin first; otherwise the test would
    // pass with a coin that was never in the way.
    ASSERT_TRUE(Physics::raycast(tip, target - tip, HandRay::length, Physics::kAllLayers, first));
    ASSERT_EQ(first.gameObject(), coin.get()) << "the coin must stand in the way";

    press(target);
    EXPECT_TRUE(crate->getComponent<HandDealFire>()->fired);
    ASSERT_TRUE(coin);
    EXPECT_FALSE(coin->getComponent<Money>()->used);
}

TEST_F(RayHandsTest, TheRayGoesOnPastTheFingerForAHundredUnits) {
    struct Case {
        float front;  // distance from the tip of the arm to the target's surface
        bool reached;
    };
    // The last two distances stand half a unit either side of the hundred-unit limit.
    for (const Case& c : {Case{20.0f, true}, Case{99.5f, true}, Case{100.5f, false}}) {
        SCOPED_TRACE(c.front);
        Hand* hand = start(HandType::FIRE);
        ASSERT_NE(hand, nullptr);
        glm::vec3 finger(1.0f, 3.0f, 0.0f);
        glm::vec3 tip = tipFacing(*hand, finger);
        GameObject* target = nullptr;
        {
            Engine::ConstructionScope scope;
            target = GameObject::create("FarTarget");
            // The sphere's centre lies one radius behind its surface: for a front of 99.5 it is
            // 100 units from the tip. The ray aims at the centre, so it meets the surface at
            // exactly the front distance.
            target->transform().setPosition(tip + glm::normalize(finger - tip) * (c.front + 0.5f));
            target->addComponent<SphereCollider>()->radius = 0.5f;
            target->addComponent<HandDealFire>();
        }
        press(finger);
        EXPECT_EQ(target->getComponent<HandDealFire>()->fired, c.reached);
        release();
    }
}

TEST_F(RayHandsTest, ADragWithoutAPressTurnsTheArmAndTestsTheRayButShowsNoBeam) {
    for (HandType type : kRayHands) {
        SCOPED_TRACE(HandTypeName(type));
        Hand* hand = start(type);
        ASSERT_NE(hand, nullptr);
        Ref<GameObject> lock = GameObject::find("Lock");
        // Goes straight to the controller instead of through the input queue, so the hand gets a
        // drag with no press before it.
        controller->onDrag(PointerEvent{screen(lockPoint()), 0, PointerEvent::Phase::Drag});
        GameObject& turned = arm(*hand);
        glm::vec3 facing = glm::normalize(lockPoint() - turned.transform().position());
        // A dot product of 0.9999 allows an error of about 0.8 degrees.
        EXPECT_GT(glm::dot(turned.transform().forward(), facing), 0.9999f);
        frames(1);
        // The zoom-in hand tests only between a press and its release.
        EXPECT_EQ(static_cast<bool>(lock), type == HandType::ZOOMIN);
        EXPECT_EQ(beams(), 0);
    }
}

TEST_F(RayHandsTest, EachPressShowsABeamUnderTheHandThatGoesASecondAfterTheRelease) {
    for (HandType type : kRayHands) {
        SCOPED_TRACE(HandTypeName(type));
        Hand* hand = start(type);
        ASSERT_NE(hand, nullptr);
        press(glm::vec3(1.0f, 3.0f, 0.0f));
        ASSERT_EQ(beams(), 1);
        // The drawn beam ends at the finger, though the ray that tests for targets runs on past
        // it.
        expectNear(beamEnd(), glm::vec3(1.0f, 3.0f, 0.0f));
        auto* line = SceneQuery::findObjectOfType<Hovl_Laser_new1>();
        auto* particles = SceneQuery::findObjectOfType<Hovl_Laser2_new>();
        // One beam was counted above, so if there is no line it must be the particles.
        Component* beam = line != nullptr ? static_cast<Component*>(line) : particles;
        EXPECT_EQ(beam->transform().parent(), &hand->transform());
        drag(glm::vec3(-1.0f, 2.0f, 0.0f));
        expectNear(beamEnd(), glm::vec3(-1.0f, 2.0f, 0.0f));

        release();
        if (line != nullptr) {
            EXPECT_FALSE(line->Laser->enabled());
        } else {
            EXPECT_EQ(particles->transform().parent(), nullptr) << "left where it was, dissolving";
        }
        // Comes well within the old beam's last second, so a count of one means that beam was
        // removed early.
        press(glm::vec3(0.0f, 3.0f, 0.0f));
        EXPECT_EQ(beams(), 1) << "a new press replaces the old beam at once";
        release();
        // The release has already run one frame, so this wait stops one frame short of a full
        // second. The three frames after it carry the time past the limit.
        seconds(1.0f - 2.0f * kFrame);
        EXPECT_EQ(beams(), 1);
        frames(3);
        EXPECT_EQ(beams(), 0);
    }
}

TEST_F(RayHandsTest, EveryPowerOnTheShieldedGunmanOnlyTriggersHisDefence) {
    for (HandType type : kRayHands) {
        SCOPED_TRACE(HandTypeName(type));
        ASSERT_NE(start(type), nullptr);
        Ref<GameObject> gunman = spawn("Enemy/Enemy2", glm::vec3(1.5f, 0.0f, 0.0f));
        frames(2);
        Enemy2* enemy = gunman->getComponent<Enemy2>();
        glm::vec3 scale = gunman->transform().localScale();
        press(glm::vec3(1.5f, 1.0f, 0.0f));
        // Moves the finger a little while it stays on him, so that the ray strikes him again
        // within the same touch.
        drag(glm::vec3(1.5f, 1.1f, 0.0f));
        EXPECT_FALSE(enemy->canShowNoActionEffect);
        ASSERT_TRUE(enemy->defenseEffect);
        EXPECT_TRUE(enemy->defenseEffect->activeSelf());
        EXPECT_EQ(played("Audio/enemy2Defense"), 1) << "one reaction for the whole touch";
        // Holds the touch long enough for burning, hiding or shrinking to show.
        seconds(0.6f);
        release();
        ASSERT_TRUE(gunman) << "neither burnt nor hidden";
        EXPECT_FALSE(enemy->isDead);
        EXPECT_EQ(gunman->transform().localScale(), scale) << "not shrunk";
        // The sounds are counted from the mixer's event list; left uncleared, the next hand would
        // find this one's defence sound there too.
        engine.service<AudioMixer>().clearEvents();
    }
}

TEST_F(RayHandsTest, TheShieldedGunmanCannotBeDragged) {
    ASSERT_NE(start(HandType::ICE), nullptr);
    GameObject* gunman = spawn("Enemy/Enemy2", glm::vec3(1.5f, 0.0f, 0.0f));
    frames(1);
    // Asking whether he can be moved is itself a use of power: the answer is no, and the question
    // alone sets off his defence, as the next line shows.
    EXPECT_FALSE(gunman->getComponent<HandDealMoveEnemy2>()->checkMove());
    EXPECT_FALSE(gunman->getComponent<Enemy2>()->canShowNoActionEffect);
}

TEST_F(RayHandsTest, TheGunmansBeamTemplateWaitsSwitchedOffWithItsEffectsWired) {
    // Needs no level: the template is made on its own, without a gunman to switch it on.
    GameObject* beam = Resources::instantiate("Beams/EnemyLaser");
    ASSERT_NE(beam, nullptr);
    EXPECT_FALSE(beam->activeSelf()) << "its gunman shows it to shoot";
    auto* laser = beam->getComponent<Hovl_Laser2_Enemy>();
    ASSERT_NE(laser, nullptr);
    EXPECT_TRUE(laser->HitEffect);
    EXPECT_TRUE(laser->FlashEffect);
}

}  // namespace
}  // namespace glintmoor
