/*
 * Decides what an update check offers. It downloads the descriptor and the banner picture, reads
 * the descriptor with the configured public key, and fills an Offer with the update texts and
 * whether a banner is due. A counter in the settings file rises on each check and is reset when a
 * banner is shown.
 */
#include "core/update/UpdateCheck.h"

#include <charconv>
#include <stdexcept>

#include "core/foundation/settings/IniFile.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/settings/Setting.h"
#include "core/platform/Prompter.h"

namespace quorint {

namespace {

constexpr const char* kCounterSection = "UPDATE";
constexpr const char* kCounterKey = "Count";

// from_chars leaves value untouched on failure, so empty or non-numeric text counts as 0; "12abc"
// reads as 12.
int counterValue(const std::string& text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

UpdateCheck::UpdateCheck(HomeFolder home, const ProgramSettings& settings, UpdateSite site,
                         ProgramVersion running)
    : home_(std::move(home)), settings_(settings), site_(std::move(site)), running_(running) {}

UpdateCheck::Offer UpdateCheck::Check_Update(bool updateWindowShowing, Prompter* asked) {
    Offer offer;
    // No update site configured: no check at all, and no banner.
    if (!site_.configured()) return offer;
    const std::filesystem::path descriptorFile = home_.root() / kDescriptorFile;
    const std::filesystem::path banner = home_.root() / kBannerFile;
    // The banner download's result is not looked at; only the descriptor's download decides
    // notSigned.
    const bool fetched = site_.download(kDescriptorFile, descriptorFile);
    site_.download(kBannerFile, banner);
    descriptor_ = UpdateDescriptor::read(descriptorFile, settings_.updatePublicKey());
    // A descriptor that was downloaded but not read with the key is flagged; a failed download is
    // not.
    offer.notSigned = fetched && !descriptor_;
    if (offer.notSigned && asked != nullptr) {
        asked->showMessage(MessageIcon::Warning, kNotSigned, kTitle);
    }

    if (descriptor_ && descriptor_->offersNewerThan(running_)) {
        const std::string version = descriptor_->field(3);
        offer.update = true;
        offer.caption = std::string("Update ") + kProductName + " " + version + " !";
        offer.heading =
            std::string("Exista o versiune noua ") + kProductName + " (" + version + ") !";
        offer.notesHtml = "<HTML>" + descriptor_->releaseNotes() + "</HTML>";
    }
    // A pending update offer counts as a showing window, so the banner waits while an update is
    // offered.
    if (bannerDue(descriptor_ ? &*descriptor_ : nullptr, updateWindowShowing || offer.update)) {
        offer.banner = true;
        // bannerDue returns true only when given a descriptor, so descriptor_ holds one here.
        offer.bannerLink = descriptor_->bannerLink();
        offer.bannerPicture = banner;
    }
    return offer;
}

bool UpdateCheck::bannerDue(const UpdateDescriptor* descriptor, bool windowShowing) {
    const int interval = descriptor != nullptr ? descriptor->bannerInterval()
                                               : UpdateDescriptor::kDefaultBannerInterval;
    const std::filesystem::path config = settings_.file();
    try {
        const std::string count = Setting::read(config, kCounterSection, kCounterKey);
        if (count.empty()) IniFile::INIwrite(config, kCounterSection, kCounterKey, "0");
        const int value = counterValue(count);
        // Example with interval 3: checks move the counter 0→1→2→3. The next check finds 3, resets
        // it to 0 and shows the banner, so the banner comes every fourth check.
        if (value < interval) {
            IniFile::INIwrite(config, kCounterSection, kCounterKey, std::to_string(value + 1));
            return false;
        }
        // Returning here leaves the counter at the interval, so the next allowed check shows the
        // banner.
        if (windowShowing || descriptor == nullptr || !descriptor->bannerAllowed()) return false;
        IniFile::INIwrite(config, kCounterSection, kCounterKey, "0");
        return true;
    } catch (const std::runtime_error&) {
        // A counter that cannot be kept shows no banner.
        return false;
    }
}

}  // namespace quorint
