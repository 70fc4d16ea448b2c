#pragma once

#include <cstddef>
#include <cstdint>

namespace glintmoor {

// The per-frame hooks a component's class may override. The engine keeps one list per hook and
// calls only the components whose class overrides it.
enum class FrameHook : std::uint8_t { Update, FixedUpdate, LateUpdate };

inline constexpr std::size_t kFrameHookCount = 3;

constexpr std::uint8_t frameHookBit(FrameHook hook) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(hook));
}

inline constexpr std::uint8_t kAllFrameHooks = (1u << kFrameHookCount) - 1;

}  // namespace glintmoor
