#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace quorint::fuzz {

// What a harness makes of the fuzzer's bytes.
class FuzzInput {
  public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : text_(reinterpret_cast<const char*>(data), size) {}

    std::string_view text() const { return text_; }

    // The text cut at every `separator`: always `count` parts, the last ones empty when the
    // text has fewer separators, the last one holding the rest.
    std::vector<std::string_view> parts(std::size_t count, char separator = '\0') const {
        std::vector<std::string_view> result;
        std::string_view rest = text_;
        while (result.size() + 1 < count) {
            const std::size_t at = rest.find(separator);
            if (at == std::string_view::npos) break;
            result.push_back(rest.substr(0, at));
            rest.remove_prefix(at + 1);
        }
        result.push_back(rest);
        result.resize(count);
        return result;
    }

    // A file of this process for the harnesses that read files; the same path every run, in a
    // folder removed when the process ends. In memory where the system offers it: rewriting a
    // file on a disk's file system flushes it at every run, which made the picture harness a
    // hundred times slower.
    static std::filesystem::path scratchFile(std::string_view name) {
        static const ScratchFolder folder;
        return folder.path / std::string(name);
    }

    static void writeFile(const std::filesystem::path& file, std::string_view content) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
    }

    // A broken property: stops the run so the fuzzer keeps the input.
    [[noreturn]] static void fail() { std::abort(); }

  private:
    struct ScratchFolder {
        ScratchFolder() {
            std::error_code error;
            const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                                   ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path();
            path = base / ("quorint-fuzz-" + std::to_string(getpid()));
            std::filesystem::create_directories(path);
        }
        ~ScratchFolder() {
            std::error_code error;
            std::filesystem::remove_all(path, error);
        }
        ScratchFolder(const ScratchFolder&) = delete;
        ScratchFolder& operator=(const ScratchFolder&) = delete;
        std::filesystem::path path;
    };

    std::string text_;
};

}  // namespace quorint::fuzz
