/*
 * Checks the update pieces that need no network: parsing and ordering of ProgramVersion, reading a
 * signed, '|'-separated UpdateDescriptor and the fields taken from it, and FileDigest hashing of a
 * file. A descriptor is accepted only when its signature checks against the hex public key passed
 * in. The tests sign texts with a fresh test::SigningKey, then change the text or the key to see
 * the parse refused.
 */
#include <gtest/gtest.h>

#include "Files.h"
#include "SigningKey.h"
#include "TempDir.h"
#include "core/update/FileDigest.h"
#include "core/update/ProgramVersion.h"
#include "core/update/UpdateDescriptor.h"

namespace quorint {
namespace {

TEST(ProgramVersion, ComparesThePartsAsNumbers) {
    struct Case {
        const char* running;
        const char* offered;
        bool newer;
    };
    // Parts compare as numbers, not as text: 6.0.9 is older than 6.0.37 and 6.10.0 is newer than
    // 6.9.0.
    for (const Case c : {Case{"6.0.37", "6.0.38", true}, Case{"6.0.37", "6.1.0", true},
                         Case{"6.0.37", "6.0.37", false}, Case{"6.0.37", "6.0.9", false},
                         Case{"6.0.37", "5.99.99", false}, Case{"6.9.0", "6.10.0", true},
                         Case{"6.0.37", "7.0.0", true}}) {
        const auto running = ProgramVersion::parse(c.running);
        const auto offered = ProgramVersion::parse(c.offered);
        ASSERT_TRUE(running && offered);
        EXPECT_EQ(*running < *offered, c.newer) << c.running << " offered " << c.offered;
    }
}

TEST(ProgramVersion, ReadsOnlyThreeWholeNumbers) {
    // Exactly three parts of digits are read. A fourth part, an empty part, signs, letters, blanks
    // inside or a seven-digit part are refused.
    for (const char* bad :
         {"", "6.0", "6.0.37.1", "6..37", "6.0.x", "-6.0.1", "6.0.37a", "1234567.0.0", "6 .0.1"}) {
        EXPECT_FALSE(ProgramVersion::parse(bad)) << "\"" << bad << "\"";
    }
    // Blanks around the whole are trimmed, and text() writes the parts back without leading zeros.
    EXPECT_EQ(ProgramVersion::parse(" 6.1.0 ")->text(), "6.1.0");
    EXPECT_EQ(ProgramVersion::parse("06.01.002")->text(), "6.1.2");
}

class DescriptorTest : public ::testing::Test {
  protected:
    // Signs the text with the fixture's key and parses it against that key's public half, so each
    // test only states the descriptor text.
    std::optional<UpdateDescriptor> parse(const std::string& text) {
        return UpdateDescriptor::parse(key.descriptor(text), key.publicKeyHex());
    }

    test::SigningKey key;
};

TEST_F(DescriptorTest, OnlyASignatureByTheProgramsKeyIsRead) {
    const std::string text = "upfile|Quorint/standard/2016||6.0.38||ABC|notes|0||3";
    EXPECT_TRUE(parse(text));
    test::SigningKey other;
    // The same text signed by another key is refused.
    EXPECT_FALSE(UpdateDescriptor::parse(other.descriptor(text), key.publicKeyHex()));
    // A text changed after signing: a newer version slipped in.
    std::string altered = key.descriptor(text);
    altered.replace(altered.find("6.0.38"), 6, "9.9.99");
    EXPECT_FALSE(UpdateDescriptor::parse(altered, key.publicKeyHex()));
    // A text with no signature is refused, as is any text checked against an empty or non-hex key.
    EXPECT_FALSE(UpdateDescriptor::parse("Update=" + text + "\r\n", key.publicKeyHex()));
    EXPECT_FALSE(UpdateDescriptor::parse(key.descriptor(text), ""));
    EXPECT_FALSE(UpdateDescriptor::parse(key.descriptor(text), "zz"));
}

TEST_F(DescriptorTest, AnOversizedFileIsNotRead) {
    test::TempDir dir;
    // Notes alone of kMaxBytes push the signed file past kMaxBytes, so read refuses it. A short
    // file is read, and a missing one gives nothing.
    const std::string notes(UpdateDescriptor::kMaxBytes, 'n');
    test::Files::write(dir.path() / "update.file",
                       key.descriptor("upfile|Quorint/standard/2016||6.0.38||ABC|" + notes));
    EXPECT_FALSE(UpdateDescriptor::read(dir.path() / "update.file", key.publicKeyHex()));
    test::Files::write(dir.path() / "update.file",
                       key.descriptor("upfile|Quorint/standard/2016||6.0.38||ABC|short"));
    EXPECT_TRUE(UpdateDescriptor::read(dir.path() / "update.file", key.publicKeyHex()));
    EXPECT_FALSE(UpdateDescriptor::read(dir.path() / "missing.file", key.publicKeyHex()));
}

TEST_F(DescriptorTest, OffersOnlyThisProductAtANewerVersion) {
    // Every case parses, so offersNewerThan alone decides. The product path compares without
    // regard to case, but edition and year must match, the first field must be "upfile", and an
    // unreadable or absent version offers nothing.
    const ProgramVersion running(6, 0, 37);
    struct Case {
        const char* text;
        bool offered;
    };
    for (const Case c : {Case{"upfile|Quorint/standard/2016||6.0.38", true},
                         Case{"upfile|quorint/STANDARD/2016||6.0.38", true},
                         Case{"upfile|Quorint/standard/2016||6.1.0", true},
                         Case{"upfile|Quorint/standard/2016||6.0.37", false},
                         Case{"upfile|Quorint/standard/2017||6.0.38", false},
                         Case{"upfile|Quorint/pro/2016||6.0.38", false},
                         Case{"downfile|Quorint/standard/2016||6.0.38", false},
                         Case{"upfile|Quorint/standard/2016||six", false}, Case{"upfile", false}}) {
        const auto descriptor = parse(c.text);
        // Even a text of just "upfile" parses; only the offer is refused.
        ASSERT_TRUE(descriptor) << c.text;
        EXPECT_EQ(descriptor->offersNewerThan(running), c.offered) << c.text;
    }
}

TEST_F(DescriptorTest, BannerFieldsIgnoreBlanks) {
    struct Case {
        const char* flag;
        const char* interval;
        bool allowed;
        int every;
    };
    // Fields are trimmed of blanks. The banner is allowed only for the flag "1", so "11" is not.
    // An empty, zero, negative or non-numeric interval falls back to 3, for example "-2" gives 3
    // while "2" is kept.
    for (const Case c : {Case{"1", "3", true, 3}, Case{" 1 ", " 5 ", true, 5},
                         Case{"0", "", false, 3}, Case{"", "0", false, 3}, Case{"1", "-2", true, 3},
                         Case{"1", "x", true, 3}, Case{"11", "2", false, 2}}) {
        const auto descriptor = parse(std::string("upfile|Quorint/standard/2016||6.0.38||ABC|n|") +
                                      c.flag + "| https://firma.ro/x |" + c.interval);
        ASSERT_TRUE(descriptor);
        EXPECT_EQ(descriptor->bannerAllowed(), c.allowed) << "\"" << c.flag << "\"";
        EXPECT_EQ(descriptor->bannerInterval(), c.every) << "\"" << c.interval << "\"";
        // The link is the field's text with the blanks around it removed.
        EXPECT_EQ(descriptor->bannerLink(), "https://firma.ro/x");
    }
}

TEST_F(DescriptorTest, TheInstallerStaysInTheProgramFolder) {
    struct Case {
        const char* field;
        const char* name;
    };
    // An empty installer field defaults to "update.exe" and a plain file name is kept. A name
    // holding '/' or '\\', a bare "..", or a leading '-' gives an empty name.
    for (const Case c : {Case{"", "update.exe"}, Case{"quorint-6.0.38.deb", "quorint-6.0.38.deb"},
                         Case{"../bin/quorint", ""}, Case{"/usr/bin/x", ""}, Case{"..", ""},
                         Case{"-rf", ""}, Case{"a\\b", ""}}) {
        const auto descriptor =
            parse(std::string("upfile|Quorint/standard/2016||6.0.38|") + c.field + "|ABC");
        ASSERT_TRUE(descriptor);
        EXPECT_EQ(descriptor->installerName(), c.name) << c.field;
    }
}

TEST(FileDigest, WritesMd5InUpperCaseHex) {
    test::TempDir dir;
    struct Case {
        std::string content;
        const char* md5;
    };
    // Digests are 32 upper-case hex digits. The third case, 51 KiB, is checked only for the pause
    // count and the length.
    for (const Case& c : {Case{"", "D41D8CD98F00B204E9800998ECF8427E"},
                          Case{"abc", "900150983CD24FB0D6963F7D28E17F72"},
                          Case{std::string(1024 * 51, 'a'), nullptr}}) {
        test::Files::write(dir.path() / "f", c.content);
        int pauses = 0;
        // The callback runs while the file is read. One call for 51 KiB over 51 blocks means
        // blocks of 1024 bytes.
        const std::string digest = FileDigest::md5(dir.path() / "f", [&pauses] { ++pauses; });
        if (c.md5 != nullptr) {
            EXPECT_EQ(digest, c.md5);
        } else {
            // 51 blocks: one pause after the fiftieth.
            EXPECT_EQ(pauses, 1);
            EXPECT_EQ(digest.size(), 32u);
        }
    }
    // A file that cannot be read gives an empty digest, and the callback may be left out.
    EXPECT_EQ(FileDigest::md5(dir.path() / "missing"), "");
}

}  // namespace
}  // namespace quorint
