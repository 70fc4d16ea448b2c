#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "engine/data/ComponentRegistry.h"
#include "game/setup/GameSetup.h"

namespace glintmoor {
namespace {

// Each folder registers its own types, so a type whose base lives in another folder depends on
// the order of the folders in GameSetup: a wrong order would leave it without its base's fields.
TEST(GameSetupTest, TypesDerivedAcrossFoldersStartWithTheirBaseFieldsAndRegisteringTwiceIsFine) {
    ComponentRegistry& registry = ComponentRegistry::instance();
    const std::size_t errorsBefore = registry.registrationErrors().size();
    GameSetup::registerTypes();
    GameSetup::registerTypes();
    const auto& errors = registry.registrationErrors();
    for (std::size_t i = errorsBefore; i < errors.size(); ++i) {
        ADD_FAILURE() << errors[i];
    }

    struct Case {
        const char* derived;
        const char* base;
    };
    const Case cases[] = {
        {"GameController", "BaseController"},     // core, from core
        {"ComposeController", "BaseController"},  // compose, from core
        {"HandFire", "Hand"},                     // hands, from hands
        {"DialogPens", "Dialog"},                 // dialogs, from dialogs
        {"DialogUpgradeClient", "Dialog"},        // services/prompts, from dialogs
        {"ButtonToggleSound", "ButtonToggle"},    // sound, from sound
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.derived);
        const ComponentRegistry::Type* derived = registry.find(c.derived);
        const ComponentRegistry::Type* base = registry.find(c.base);
        ASSERT_NE(derived, nullptr);
        ASSERT_NE(base, nullptr);
        ASSERT_FALSE(base->fields.empty() && base->methods.empty()) << c.base << " shows nothing";
        for (const ComponentRegistry::Field& field : base->fields) {
            EXPECT_NE(derived->findField(field.name), nullptr) << c.base << "." << field.name;
        }
        for (const auto& [name, method] : base->methods) {
            EXPECT_EQ(derived->methods.count(name), 1u) << c.base << "." << name;
        }
    }
}

}  // namespace
}  // namespace glintmoor
