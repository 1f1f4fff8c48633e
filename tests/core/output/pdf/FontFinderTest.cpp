#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/output/pdf/FontFinder.h"
#include "core/output/pdf/TrueTypeFont.h"

namespace quorint::test {
namespace {

struct Face {
    const char* family;
    const char* style;
    // What the file found must hold: the face asked for, not a substitute.
    const char* postScriptName;
};

// Every family and style the layouts print with.
constexpr Face kFaces[] = {
    {"Liberation Sans", "Regular", "LiberationSans"},
    {"Liberation Sans", "Bold", "LiberationSans-Bold"},
    {"Liberation Sans", "Italic", "LiberationSans-Italic"},
    {"Liberation Sans", "Bold Italic", "LiberationSans-BoldItalic"},
    {"Liberation Serif", "Regular", "LiberationSerif"},
    {"Liberation Serif", "Bold", "LiberationSerif-Bold"},
    {"Liberation Mono", "Regular", "LiberationMono"},
    {"Liberation Mono", "Bold Italic", "LiberationMono-BoldItalic"},
    {"Liberation Sans Narrow", "Bold", "LiberationSansNarrow-Bold"},
};

TEST(FontFinderTest, FindsEachFaceByFamilyAndStyle) {
    for (const Face& face : kFaces) {
        const auto file = FontFinder::trueType(face.family, face.style);
        ASSERT_TRUE(file.has_value()) << face.family << " " << face.style;
        EXPECT_TRUE(file->is_absolute()) << *file;
        EXPECT_EQ(TrueTypeFont(*file).postScriptName(), face.postScriptName) << *file;
    }
}

TEST(FontFinderTest, NoSubstituteForAFamilyOrStyleNotInstalled) {
    // fontconfig would match these to some installed face; the lookup must say "none".
    EXPECT_FALSE(FontFinder::trueType("Quorint No Such Family", "Regular").has_value());
    EXPECT_FALSE(FontFinder::trueType("Liberation Sans", "Ultra Condensed Hairline").has_value());
}

}  // namespace
}  // namespace quorint::test
