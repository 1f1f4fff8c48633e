#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "core/platform/HomeFolder.h"
#include "core/update/UpdateDescriptor.h"
#include "core/update/UpdateSite.h"

namespace quorint {

class Prompter;

// Auto_Update: downloads the installer the descriptor names into the home folder and checks
// its digests against the descriptor's, showing each step in the progress window's caption. Only
// a verified installer is made executable.
class UpdateDownload {
  public:
    static constexpr const char* kDownloading = "Quorint - se descarca update";
    static constexpr const char* kVerifying = "Quorint - verificare fisier update";
    static constexpr const char* kMismatch =
        "Quorint - verificarea fisierului nu a reusit, update-ul nu poate fi realizat !";
    static constexpr const char* kVerified = "Quorint - fisierul update a fost verificat";
    static constexpr const char* kReady = "Quorint - update-ul poate fi realizat";
    static constexpr const char* kError = "A intervenit o eroare, update-ul nu poate fi realizat !";
    static constexpr const char* kErrorTitle = "Quorint update error";

    using Pause = std::function<void(std::chrono::milliseconds)>;
    using Caption = std::function<void(const std::string&)>;

    // `descriptor` is the verified descriptor of the check that offered the update.
    UpdateDownload(HomeFolder home, UpdateDescriptor descriptor, UpdateSite site,
                   Prompter& prompter, Pause pause, Caption caption);

    // True when the installer is downloaded and its digest matches: the installation window
    // comes next. False after the mismatch caption or the error message.
    bool Auto_Update();

    // Where the installer lands; empty when the descriptor names no usable file.
    std::filesystem::path installer() const;

    // True when `installer` holds exactly what `descriptor` describes: its SHA-256 is the
    // descriptor's, and so is its MD5 when the descriptor gives one (digits compared exactly,
    // upper case; another letter case does not match). A descriptor without a SHA-256
    // describes nothing that can be trusted.
    static bool verified(const UpdateDescriptor& descriptor, const std::filesystem::path& installer,
                         const std::function<void()>& pause = {});

  private:
    HomeFolder home_;
    UpdateDescriptor descriptor_;
    UpdateSite site_;
    Prompter& prompter_;
    Pause pause_;
    Caption caption_;
};

}  // namespace quorint
