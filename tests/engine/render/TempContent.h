#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/data/ContentLoader.h"
#include "engine/render/ImageData.h"
#include "engine/render/Material.h"

namespace glintmoor {

// A content folder of the test's own for as long as it lives: GLINTMOOR_CONTENT_DIR points at
// it, and the loaded materials, clips and templates are forgotten on the way in and out, so no
// test sees another's files.
class TempContent {
public:
    TempContent() {
        dir_ = (std::filesystem::temp_directory_path() / "glintmoor-media-XXXXXX").string();
        if (mkdtemp(dir_.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed";
        }
        if (const char* old = std::getenv("GLINTMOOR_CONTENT_DIR")) {
            previous_ = old;
        }
        setenv("GLINTMOOR_CONTENT_DIR", dir_.c_str(), 1);
        forget();
    }
    ~TempContent() {
        forget();
        if (previous_) {
            setenv("GLINTMOOR_CONTENT_DIR", previous_->c_str(), 1);
        } else {
            unsetenv("GLINTMOOR_CONTENT_DIR");
        }
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    const std::string& dir() const { return dir_; }

    void write(const std::string& relative, const std::string& bytes) const {
        std::filesystem::path file = std::filesystem::path(dir_) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

private:
    static void forget() {
        Material::clearCache();
        ImageData::clearCache();
        AudioClip::clearCache();
        ContentLoader::clearCache();
    }

    std::string dir_;
    std::optional<std::string> previous_;
};

}  // namespace glintmoor
