#pragma once
// The input files of the fuzz programs' plain mains: the files named on the
// command line and those held in the folders it names, in name order, and
// each file's bytes.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace vxfuzz {

struct InputFolders {
    bool recursive = false;    // a folder's sub-folders too
    bool missingFails = true;  // a name that is neither file nor folder: said, and no files
};

inline std::optional<std::vector<std::filesystem::path>> InputFiles(int argc, char** argv, InputFolders how) {
    namespace fs = std::filesystem;
    std::vector<fs::path> inputs;
    const auto add = [&inputs](const auto& entries) {
        for (const fs::directory_entry& entry : entries)
            if (entry.is_regular_file()) inputs.push_back(entry.path());
    };
    for (int i = 1; i < argc; ++i) {
        const fs::path path = argv[i];
        if (fs::is_directory(path)) {
            if (how.recursive)
                add(fs::recursive_directory_iterator(path));
            else
                add(fs::directory_iterator(path));
        } else if (fs::is_regular_file(path)) {
            inputs.push_back(path);
        } else if (how.missingFails) {
            std::fprintf(stderr, "%s: no such file or folder\n", argv[i]);
            return std::nullopt;
        }
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

inline std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace vxfuzz
