#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/platform/HomeFolder.h"
#include "core/update/ProgramVersion.h"
#include "core/update/UpdateDescriptor.h"
#include "core/update/UpdateSite.h"

namespace quorint {

class ProgramSettings;
class Prompter;

// Check_Update: fetches update.file and banner.jpg into the home folder, offers a newer
// version in the update window and now and then the banner (its counter is "Count" of section
// UPDATE in config.ini). It never reports that there is no update: a descriptor that cannot
// be fetched offers nothing. One that came but is not signed with UpdatePublicKey (no
// signature, a wrong one, a changed text) offers nothing either, and a check the user asked
// for tells so: that is a site or a network handing out something the maker did not publish,
// not the absence of a newer version.
class UpdateCheck {
  public:
    static constexpr const char* kDescriptorFile = "update.file";
    static constexpr const char* kBannerFile = "banner.jpg";
    static constexpr const char* kProductName = "Quorint";
    static constexpr const char* kNotSigned = "semnatura actualizarii nu este valida";
    static constexpr const char* kTitle = "Quorint update";

    struct Offer {
        // The update window is to be shown (and the backup reminder stopped).
        bool update = false;
        std::string caption;
        std::string heading;
        std::string notesHtml;
        // The banner is to be shown, opening `bannerLink` when clicked.
        bool banner = false;
        std::string bannerLink;
        std::filesystem::path bannerPicture;
        // A descriptor came whose signature is missing or does not verify.
        bool notSigned = false;
    };

    UpdateCheck(HomeFolder home, const ProgramSettings& settings, UpdateSite site,
                ProgramVersion running = ProgramVersion::running());

    // `updateWindowShowing`: the update window of an earlier check is still open, which keeps
    // the banner away. `asked`: the user asked for this check, and is told through it when the
    // descriptor is not signed; the checks the program makes by itself stay silent.
    Offer Check_Update(bool updateWindowShowing = false, Prompter* asked = nullptr);

    // The descriptor of the last check that read one; it holds the checksum the download is
    // verified against.
    const std::optional<UpdateDescriptor>& descriptor() const { return descriptor_; }

  private:
    bool bannerDue(const UpdateDescriptor* descriptor, bool windowShowing);

    HomeFolder home_;
    const ProgramSettings& settings_;
    UpdateSite site_;
    ProgramVersion running_;
    std::optional<UpdateDescriptor> descriptor_;
};

}  // namespace quorint
