// A fresh folder under the system's temporary folder for one test, removed with everything in
// it when the test ends. Names and paths are UTF-8 text, as everywhere in the tool.
#pragma once

#include "support/PathText.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

class TempFolder {
public:
    TempFolder()
    {
        std::random_device random;
        std::error_code ec;
        const auto base = std::filesystem::temp_directory_path(ec);
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = base / ("pellim-test-" + std::to_string(random()));
            if (std::filesystem::create_directory(path_, ec))
                return;
        }
        path_.clear();
    }
    ~TempFolder()
    {
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string path() const { return PathToDisplayText(path_); }
    std::string file(std::string_view name) const { return PathToDisplayText(path_ / Native(name)); }

    // Writes the bytes to the named file and returns its path.
    std::string write(std::string_view name, std::string_view bytes) const
    {
        std::ofstream out(path_ / Native(name), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file(name);
    }
    std::string write(std::string_view name, const std::vector<uint8_t>& bytes) const
    {
        return write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    // The names of the entries, sorted.
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ec))
            found.push_back(PathToDisplayText(entry.path().filename()));
        std::sort(found.begin(), found.end());
        return found;
    }

    // The file's bytes, or "<missing>" when it cannot be read.
    std::string read(std::string_view name) const
    {
        std::ifstream in(path_ / Native(name), std::ios::binary);
        if (!in)
            return "<missing>";
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    static std::filesystem::path Native(std::string_view text)
    {
        return TextToPath(text).value_or(std::filesystem::path());
    }

    std::filesystem::path path_;
};
