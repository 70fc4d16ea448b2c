#pragma once

namespace glintmoor {

// The tag and layer names the level objects and hands test against (content/project.json
// defines them).
class TagLayer {
public:
    static constexpr const char* TAG_DOOR = "Door";
    static constexpr const char* TAG_MAN = "Man";
    static constexpr const char* TAG_HELP = "Help";
    static constexpr const char* TAG_ENEMY = "Enemy";
    static constexpr const char* TAG_Roof = "Roof";

    static constexpr const char* LAYER_DEFAULT = "Default";
    static constexpr const char* LAYER_MONEY = "MONEY";
    static constexpr const char* LAYER_HELP = "HELP";
    static constexpr const char* LAYER_BODY = "BODY";
    static constexpr const char* LAYER_LOCK = "LOCK";
    static constexpr const char* LAYER_SOLID = "SOLID";
    static constexpr const char* LAYER_DRAW = "DRAW";
};

}  // namespace glintmoor
