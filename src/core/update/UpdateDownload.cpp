/*
 * Downloads the installer that a verified descriptor names and checks it before it may run.
 * Auto_Update resolves the target through installer(), fetches the file through the site and then
 * calls the static verified. Updater also calls verified to recheck the file just before starting
 * it. Captions and pauses go through the callbacks given at construction, so the caller decides
 * how progress is shown and how waiting happens.
 */
#include "core/update/UpdateDownload.h"

#include <stdexcept>
#include <system_error>

#include "core/platform/Prompter.h"
#include "core/update/FileDigest.h"

namespace quorint {

using std::chrono::milliseconds;

UpdateDownload::UpdateDownload(HomeFolder home, UpdateDescriptor descriptor, UpdateSite site,
                               Prompter& prompter, Pause pause, Caption caption)
    : home_(std::move(home)),
      descriptor_(std::move(descriptor)),
      site_(std::move(site)),
      prompter_(prompter),
      pause_(std::move(pause)),
      caption_(std::move(caption)) {}

std::filesystem::path UpdateDownload::installer() const {
    const std::string name = descriptor_.installerName();
    // An empty installer name gives an empty path, which Auto_Update turns into the error message.
    return name.empty() ? std::filesystem::path() : home_.root() / name;
}

bool UpdateDownload::verified(const UpdateDescriptor& descriptor,
                              const std::filesystem::path& installer,
                              const std::function<void()>& pause) {
    // Without a SHA-256 nothing can match, so the file is refused before it is read.
    if (descriptor.sha256().empty()) return false;
    const auto digests = FileDigest::of(installer, pause);
    // The MD5 is compared only when the descriptor gives one; both digests must match character
    // for character.
    return digests && digests->sha256 == descriptor.sha256() &&
           (descriptor.checksum().empty() || digests->md5 == descriptor.checksum());
}

bool UpdateDownload::Auto_Update() {
    try {
        caption_(kDownloading);
        const std::filesystem::path target = installer();
        // Thrown so this case reaches the shared error message below.
        if (target.empty()) throw std::runtime_error("the descriptor names no installer file");
        // A failed download leaves no file, which the digest then refuses.
        site_.download(descriptor_.installerName(), target);
        pause_(milliseconds(500));
        caption_(kVerifying);
        pause_(milliseconds(1000));
        // The digest is handed a 50 ms pause callback.
        if (!verified(descriptor_, target, [this] { pause_(milliseconds(50)); })) {
            caption_(kMismatch);
            pause_(milliseconds(1500));
            return false;
        }
        // Replaces every permission with owner read, write and execute, and only after
        // verification. A failure throws std::filesystem::filesystem_error, which derives from
        // std::runtime_error and is caught below.
        std::filesystem::permissions(target, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        caption_(kVerified);
        pause_(milliseconds(1000));
        caption_(kReady);
        pause_(milliseconds(1000));
        return true;
    } catch (const std::runtime_error&) {
        prompter_.showMessage(MessageIcon::Error, kError, kErrorTitle);
        return false;
    }
}

}  // namespace quorint
