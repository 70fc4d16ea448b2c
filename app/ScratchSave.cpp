/*
 * Copies a saved game into a fresh temporary folder that lives as long as the object.
 */
#include "app/ScratchSave.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace glintmoor {

namespace fs = std::filesystem;

std::unique_ptr<ScratchSave> ScratchSave::make(const std::string& from, std::string& error) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) {
        base = "/tmp";
    }
    std::string dir = (base / "glintmoor-scratch-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so dir names a real folder only after
    // this call.
    if (mkdtemp(dir.data()) == nullptr) {
        error = "cannot make a scratch folder for the saved game in " + base.string();
        return nullptr;
    }
    // Owned from here on, so returning null after a failed copy also removes the half-filled
    // folder.
    std::unique_ptr<ScratchSave> scratch(new ScratchSave(dir));
    for (const fs::directory_entry& entry : fs::directory_iterator(from, ec)) {
        const std::string name = entry.path().filename().string();
        // The store rebuilds its shared-memory index from the file and its write-ahead log; the
        // logs say nothing the run needs.
        if (!entry.is_regular_file(ec) || name.ends_with("-shm") ||
            name.find(".log") != std::string::npos) {
            // Subfolders are passed over as well: only regular files at the top level are copied.
            continue;
        }
        fs::copy_file(entry.path(), fs::path(dir) / name, ec);
        if (ec) {
            error =
                "cannot copy " + entry.path().string() + " to a scratch folder: " + ec.message();
            return nullptr;
        }
    }
    return scratch;
}

ScratchSave::~ScratchSave() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    fs::remove_all(dir_, ec);
}

}  // namespace glintmoor
