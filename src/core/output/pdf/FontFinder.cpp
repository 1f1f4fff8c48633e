#include "core/output/pdf/FontFinder.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <set>
#include <string_view>

namespace quorint {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* objects) const { FcObjectSetDestroy(objects); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* fonts) const { FcFontSetDestroy(fonts); }
};
struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};

// fontconfig's implicit default configuration lives until FcFini, which nobody may call while
// Qt could still use fontconfig; a configuration of our own is released with the process's
// statics instead of being left behind.
FcConfig* configuration() {
    static const std::unique_ptr<FcConfig, ConfigDeleter> config(FcInitLoadConfigAndFonts());
    return config.get();
}

const FcChar8* fcText(const std::string& text) {
    return reinterpret_cast<const FcChar8*>(text.c_str());
}

std::string_view textOf(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr) {
        return {};
    }
    return reinterpret_cast<const char*>(value);
}

}  // namespace

std::optional<std::filesystem::path> FontFinder::trueType(const std::string& family,
                                                          const std::string& style) {
    // A list, not a match: a match always answers, with a substitute when the family is absent.
    const std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    const std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(
        FcObjectSetBuild(FC_FILE, FC_FONTFORMAT, static_cast<char*>(nullptr)));
    FcConfig* config = configuration();
    if (!config || !pattern || !objects) return std::nullopt;
    FcPatternAddString(pattern.get(), FC_FAMILY, fcText(family));
    FcPatternAddString(pattern.get(), FC_STYLE, fcText(style));
    const std::unique_ptr<FcFontSet, FontSetDeleter> fonts(
        FcFontList(config, pattern.get(), objects.get()));
    if (!fonts) return std::nullopt;
    // The order of a list is fontconfig's own; sorted, the same installation always gives the
    // same file.
    std::set<std::filesystem::path> files;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        const std::string_view file = textOf(font, FC_FILE);
        std::error_code ignored;
        if (textOf(font, FC_FONTFORMAT) == "TrueType" && !file.empty() &&
            std::filesystem::is_regular_file(file, ignored)) {
            files.emplace(file);
        }
    }
    if (files.empty()) return std::nullopt;
    return *files.begin();
}

}  // namespace quorint
