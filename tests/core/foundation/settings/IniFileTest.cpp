#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

#include "Files.h"
#include "TempDir.h"
#include "Unprivileged.h"
#include "core/foundation/settings/IniFile.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr auto kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;

class IniFileTest : public ::testing::Test {
  protected:
    fs::path file() const { return dir_.path() / "Demo.ini"; }

    void put(const std::string& content) const {
        std::ofstream out(file(), std::ios::binary);
        out << content;
    }

    std::string content() const {
        std::ifstream in(file(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::perms permissions() const { return fs::status(file()).permissions() & fs::perms::all; }

    std::string read(const char* section, const char* key) const {
        return IniFile::INIread(file(), section, key);
    }

    void write(const char* section, const char* key, const std::string& value) const {
        IniFile::INIwrite(file(), section, key, value);
    }

    TempDir dir_;
};

TEST_F(IniFileTest, ReadingAMissingFileCreatesItEmpty) {
    EXPECT_EQ(read("Main", "FurnizorNume"), "");
    ASSERT_TRUE(fs::exists(file()));
    EXPECT_EQ(fs::file_size(file()), 0u);
}

TEST_F(IniFileTest, FirstWriteGivesHeaderAndEntryLines) {
    write("Main", "FurnizorNume", "SC Alfa SRL");
    EXPECT_EQ(content(), "[Main]\r\nFurnizorNume=SC Alfa SRL\r\n");
    put("");
    write("Main", "FurnizorNume", "SC Alfa SRL");
    EXPECT_EQ(content(), "[Main]\r\nFurnizorNume=SC Alfa SRL\r\n");
    EXPECT_EQ(read("Main", "FurnizorNume"), "SC Alfa SRL");
}

TEST_F(IniFileTest, NewKeyGoesDirectlyBelowTheHeader) {
    write("Main", "FurnizorNume", "SC Alfa SRL");
    write("Main", "FacturaIn", "EURO");
    write("Main", "Valuta", "USD");
    EXPECT_EQ(content(), "[Main]\r\nValuta=USD\r\nFacturaIn=EURO\r\nFurnizorNume=SC Alfa SRL\r\n");
}

TEST_F(IniFileTest, ExistingKeyIsReplacedInPlaceWithTheCallersSpelling) {
    put("[main]\r\nfurnizornume=Vechi\r\nFacturaIn=EURO\r\n\r\n[Save]\r\nSaveFirst=1\r\n");
    write("Main", "FurnizorNume", "Nou");
    EXPECT_EQ(content(),
              "[main]\r\nFurnizorNume=Nou\r\nFacturaIn=EURO\r\n\r\n[Save]\r\nSaveFirst=1\r\n");
    write("Save", "SaveFirst", "0");
    EXPECT_EQ(read("SAVE", "savefirst"), "0");
    EXPECT_EQ(read("Main", "FacturaIn"), "EURO");
}

TEST_F(IniFileTest, NewSectionIsAppendedAfterOneEmptyLine) {
    write("Main", "FurnizorNume", "SC Alfa SRL");
    write("Backup", "AutoBackup", "1");
    EXPECT_EQ(content(), "[Main]\r\nFurnizorNume=SC Alfa SRL\r\n\r\n[Backup]\r\nAutoBackup=1\r\n");
}

TEST_F(IniFileTest, HeaderInCapitalsIsFound) {
    put("[MAIN]\r\nFurnizorNume=SC Alfa SRL\r\n");
    EXPECT_EQ(read("Main", "FurnizorNume"), "SC Alfa SRL");
    EXPECT_EQ(read("main", "FURNIZORNUME"), "SC Alfa SRL");
}

TEST_F(IniFileTest, HeaderWithATrailingBlankIsAnotherSection) {
    put("[Main] \r\nFurnizorNume=Vechi\r\n");
    EXPECT_EQ(read("Main", "FurnizorNume"), "");
    write("Main", "FurnizorNume", "Nou");
    EXPECT_EQ(content(), "[Main] \r\nFurnizorNume=Vechi\r\n\r\n[Main]\r\nFurnizorNume=Nou\r\n");
    EXPECT_EQ(read("Main", "FurnizorNume"), "Nou");
}

struct ReadCase {
    const char* name;
    const char* file;
    const char* section;
    const char* key;
    const char* value;
};

TEST_F(IniFileTest, ReadFindsOnlyWholeEntriesOfTheSection) {
    const ReadCase cases[] = {
        {"blanks around = are not the key", "[Main]\r\nKey = value\r\n", "Main", "Key", ""},
        {"trailing blanks are kept", "[Main]\r\nKey=value  \r\n", "Main", "Key", "value  "},
        {"leading blanks are kept", "[Main]\r\nKey=  value\r\n", "Main", "Key", "  value"},
        {"empty value", "[Main]\r\nKey=\r\n", "Main", "Key", ""},
        {"value holding =", "[Main]\r\nKey=a=b\r\n", "Main", "Key", "a=b"},
        {"a longer key is another key", "[Main]\r\nKeyX=1\r\n", "Main", "Key", ""},
        {"key of another section", "[Other]\r\nKey=1\r\n[Main]\r\nA=2\r\n", "Main", "Key", ""},
        {"section ends at any line with [", "[Main]\r\nA=1\r\nnote [x]\r\nKey=2\r\n", "Main", "Key",
         ""},
        {"a repeated section continues the search",
         "[Main]\r\nA=1\r\n[Other]\r\nKey=9\r\n[Main]\r\nKey=2\r\n", "Main", "Key", "2"},
        {"first entry wins", "[Main]\r\nKey=1\r\nKey=2\r\n", "Main", "Key", "1"},
        {"no final line break", "[Main]\r\nKey=last", "Main", "Key", "last"},
        {"LF line ends", "[Main]\nKey=lf\n", "Main", "Key", "lf"},
        {"entries before any header", "Key=1\r\n[Main]\r\n", "Main", "Key", ""},
        {"header with text after it", "[Main]x\r\nKey=1\r\n", "Main", "Key", ""},
        {"UTF-8 value", "[Main]\r\nKey=\xC8\x98tefan\r\n", "Main", "Key", "\xC8\x98tefan"},
    };
    for (const auto& c : cases) {
        put(c.file);
        EXPECT_EQ(read(c.section, c.key), c.value) << c.name;
    }
}

struct WriteCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

TEST_F(IniFileTest, WriteKeepsTheFileTidy) {
    const WriteCase cases[] = {
        {"empty lines at the ends and in runs are folded",
         "\r\n\r\n[Main]\r\nA=1\r\n\r\n\r\n\r\n[X]\r\nB=2\r\n\r\n\r\n", "Main", "C", "3",
         "[Main]\r\nC=3\r\nA=1\r\n\r\n[X]\r\nB=2\r\n"},
        {"a missing final line break is added", "[Main]\r\nA=1", "Main", "A", "2",
         "[Main]\r\nA=2\r\n"},
        {"control characters at the ends are dropped", "\t\r\n[Main]\r\nA=1\r\n\t\0"s, "Main", "A",
         "2", "[Main]\r\nA=2\r\n"},
        {"a header the trimming uncovers is the section's header", "\b\b[Main]\r\nA=1\r\n", "Main",
         "A", "2", "[Main]\r\nA=2\r\n"},
        {"an empty value is written as key=", "[Main]\r\nA=1\r\n", "Main", "A", "",
         "[Main]\r\nA=\r\n"},
        {"only the whole line of the old value is replaced", "[Main]\r\nA=old value\r\nAB=keep\r\n",
         "Main", "A", "new", "[Main]\r\nA=new\r\nAB=keep\r\n"},
        {"an entry past a [ of the section is not the one replaced",
         "[Main]\r\nnote=(x]\r\nX=[y\r\nA=1\r\n", "Main", "A", "2",
         "[Main]\r\nA=2\r\nnote=(x]\r\nX=[y\r\nA=1\r\n"},
        {"a later same section is left alone", "[Main]\r\nA=1\r\n\r\n[X]\r\n\r\n[Main]\r\nB=2\r\n",
         "Main", "B", "3", "[Main]\r\nB=3\r\nA=1\r\n\r\n[X]\r\n\r\n[Main]\r\nB=2\r\n"},
        {"LF-only lines of another entry survive, written with CR LF", "[Main]\r\nA=1\nB=2\r\n",
         "Main", "A", "9", "[Main]\r\nA=9\r\nB=2\r\n"},
    };
    for (const auto& c : cases) {
        put(c.before);
        write(c.section, c.key, c.value);
        EXPECT_EQ(content(), c.after) << c.name;
    }
}

// A file edited by hand may have any line ends; the writer must find the same sections and
// keys the reader finds, or it appends a second section that the reader never reaches.
TEST_F(IniFileTest, WriterAndReaderAgreeOnEveryLineEnd) {
    const struct {
        const char* name;
        const char* end;
    } styles[] = {{"CR LF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}};
    for (const auto& style : styles) {
        SCOPED_TRACE(style.name);
        const std::string e = style.end;
        put("[Main]" + e + "FurnizorNume=Alfa" + e + e + "[DbConnect]" + e + "Avansat=1" + e +
            "Mod=Retea" + e + "NetworkPath=/srv/firme" + e);

        write("DbConnect", "Mod", "");
        write("DbConnect", "NetworkPath", "");
        write("Main", "FacturaIn", "EURO");

        EXPECT_EQ(read("DbConnect", "Avansat"), "1");
        EXPECT_EQ(read("DbConnect", "Mod"), "");
        EXPECT_EQ(read("DbConnect", "NetworkPath"), "");
        EXPECT_EQ(read("Main", "FurnizorNume"), "Alfa");
        EXPECT_EQ(read("Main", "FacturaIn"), "EURO");
        EXPECT_EQ(content(),
                  "[Main]\r\nFacturaIn=EURO\r\nFurnizorNume=Alfa\r\n\r\n[DbConnect]\r\n"
                  "Avansat=1\r\nMod=\r\nNetworkPath=\r\n");
    }
}

TEST_F(IniFileTest, ValuesTheFormatCannotHoldAreMadeStorable) {
    const struct {
        std::string value;
        std::string stored;
    } cases[] = {
        {"a\r\nb", "a b"},
        {"a\nb", "a b"},
        {"a\rb", "a b"},
        {"a\r\n\r\nb", "a  b"},
        {"\n\rx", "  x"},
        {"x[1]", "x(1]"},
        {"[Main]", "(Main]"},
        {"tab\tin", "tab in"},
        {"end\t", "end "},
        {"nul\0in"s, "nul in"},
        {"\x1f stays", "\x1f stays"},
    };
    for (const auto& c : cases) {
        put("");
        write("Main", "A", c.value);
        write("Main", "FurnizorNume", "SC Alfa SRL");
        EXPECT_EQ(read("Main", "A"), c.stored) << '"' << c.value << '"';
        EXPECT_EQ(read("Main", "FurnizorNume"), "SC Alfa SRL") << '"' << c.value << '"';
        EXPECT_EQ(content(), "[Main]\r\nFurnizorNume=SC Alfa SRL\r\nA=" + c.stored + "\r\n");
    }
}

TEST_F(IniFileTest, UnusableSectionOrKeyIsRefusedBeforeTouchingTheFile) {
    const struct {
        const char* section;
        const char* key;
    } cases[] = {
        {"", "A"},         {"Main", ""},     {"Ma[in", "A"},   {"Main", "A[0]"},
        {"Main\r\n", "A"}, {"Main", "A\nB"}, {"Main", "A\tB"},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(read(c.section, c.key), std::invalid_argument) << c.section << "/" << c.key;
        EXPECT_THROW(write(c.section, c.key, "v"), std::invalid_argument)
            << c.section << "/" << c.key;
    }
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(IniFileTest, CreatedFilesAreForTheOwnerOnly) {
    const mode_t previous = ::umask(0);
    write("Main", "A", "1");
    const fs::path other = dir_.path() / "config.ini";
    IniFile::INIread(other, "UPDATE", "Count");
    ::umask(previous);
    EXPECT_EQ(permissions(), kOwnerOnly);
    EXPECT_EQ(fs::status(other).permissions() & fs::perms::all, kOwnerOnly);
}

TEST_F(IniFileTest, ExistingFilesAreResetToOwnerReadWrite) {
    put("[Main]\r\nA=1\r\n");
    fs::permissions(file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::replace);
    EXPECT_EQ(read("Main", "A"), "1");
    EXPECT_EQ(permissions(), kOwnerOnly);

    fs::permissions(file(), fs::perms::owner_read, fs::perm_options::replace);
    write("Main", "A", "2");
    EXPECT_EQ(permissions(), kOwnerOnly);
    EXPECT_EQ(read("Main", "A"), "2");
}

TEST_F(IniFileTest, WritingLeavesNoTemporaryFileBehind) {
    for (int i = 0; i < 5; ++i) write("Main", "A", std::to_string(i));
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
        EXPECT_EQ(entry.path().filename(), file().filename());
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(IniFileTest, WritingThroughALinkUpdatesItsTargetAndKeepsTheLink) {
    const fs::path link = dir_.path() / "link.ini";
    put("[Main]\r\nA=1\r\n");
    fs::create_symlink(file(), link);
    IniFile::INIwrite(link, "Main", "A", "2");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(content(), "[Main]\r\nA=2\r\n");
}

TEST_F(IniFileTest, AFolderThatDoesNotExistIsAnError) {
    const fs::path missing = dir_.path() / "nu" / "Demo.ini";
    EXPECT_THROW(IniFile::INIread(missing, "Main", "A"), std::runtime_error);
    EXPECT_THROW(IniFile::INIwrite(missing, "Main", "A", "1"), std::runtime_error);
    EXPECT_FALSE(fs::exists(missing.parent_path()));
}

TEST_F(IniFileTest, AFolderNamedLikeTheFileIsNeitherReadNorChanged) {
    fs::create_directory(file());
    const fs::perms before = permissions();
    EXPECT_THROW(read("Main", "A"), std::runtime_error);
    EXPECT_THROW(write("Main", "A", "1"), std::runtime_error);
    EXPECT_EQ(permissions(), before);
    EXPECT_TRUE(fs::is_empty(file()));
}

// A file the user may not write (read-only, another owner's as on a shared folder) is read all
// the same, and a write that would change nothing leaves it alone.
TEST_F(IniFileTest, AFileTheUserMayNotWriteIsStillRead) {
    const std::string before = "[DbConnect]\r\nAvansat=1\r\nMod=Retea\r\n";
    put(before);
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(file(), readOnly, fs::perm_options::replace);
    const std::string path = file().string();

    EXPECT_EQ(Unprivileged::run([&] { return IniFile::INIread(path, "DbConnect", "Mod"); }),
              "Retea");
    EXPECT_EQ(Unprivileged::run([&] {
                  IniFile::INIwrite(path, "DbConnect", "Mod", "Retea");
                  return std::string("written");
              }),
              "written");
    EXPECT_EQ(content(), before);
}

// A write that changes nothing does not replace the file: programs sharing it see no write,
// and a start that finds its settings in order writes nothing.
TEST_F(IniFileTest, WritingWhatTheFileHoldsLeavesItUntouched) {
    put("[Main]\r\nFurnizorNume=Alfa\r\n\r\n[DbConnect]\r\nMod=\r\n");
    const fs::path probe = dir_.path() / "probe";
    fs::create_hard_link(file(), probe);

    write("DbConnect", "Mod", "");
    write("Main", "FurnizorNume", "Alfa");
    EXPECT_TRUE(fs::equivalent(file(), probe));

    write("Main", "FurnizorNume", "Beta");
    EXPECT_FALSE(fs::equivalent(file(), probe));
    EXPECT_EQ(read("Main", "FurnizorNume"), "Beta");

    // The same value in a file not written the writer's way is a change of form: the file is
    // tidied.
    put("[Main]\nFurnizorNume=Beta\n");
    write("Main", "FurnizorNume", "Beta");
    EXPECT_EQ(content(), "[Main]\r\nFurnizorNume=Beta\r\n");
}

TEST_F(IniFileTest, LeftoversOfKilledWritersGoAndTheRestStays) {
    const char* leftovers[] = {".Demo.ini.AbC123", ".config.ini.Zz9yX8", ".RO1.INI.000000"};
    const char* others[] = {"Demo.ini",          ".Demo.ini.AbC12", "Demo.ini.AbC123", ".hidden",
                            ".notes.txt.AbC123", ".ini.AbC123",     ".Demo.ini.AbC12-"};
    for (const char* name : leftovers) Files::write(dir_.path() / name, "[Main]\r\n");
    for (const char* name : others) Files::write(dir_.path() / name, "[Main]\r\n");
    fs::create_directory(dir_.path() / ".Folder.ini.Abc123");
    // A writer at work holds its temporary locked.
    const fs::path working = dir_.path() / ".RO2.ini.Wr1t3r";
    Files::write(working, "[Main]\r\n");
    const int held = ::open(working.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    IniFile::removeLeftovers(dir_.path());
    ::close(held);

    for (const char* name : leftovers) EXPECT_FALSE(fs::exists(dir_.path() / name)) << name;
    for (const char* name : others) EXPECT_TRUE(fs::exists(dir_.path() / name)) << name;
    EXPECT_TRUE(fs::is_directory(dir_.path() / ".Folder.ini.Abc123"));
    EXPECT_TRUE(fs::exists(working));
}

// The writer's own temporaries are of the form the start removes, and none stays behind.
TEST_F(IniFileTest, TheWritersTemporariesAreWhatTheStartRemoves) {
    write("Main", "A", "1");
    EXPECT_EQ(Files::tree(dir_.path()), std::set<std::string>{"Demo.ini"});
    // A temporary the writer left when it was killed after creating it.
    const std::string pattern = (dir_.path() / ".Demo.ini.XXXXXX").string();
    std::string name = pattern;
    const int fd = ::mkstemp(name.data());
    ASSERT_GE(fd, 0);
    ::close(fd);

    IniFile::removeLeftovers(dir_.path());

    EXPECT_EQ(Files::tree(dir_.path()), std::set<std::string>{"Demo.ini"});
}

}  // namespace
}  // namespace quorint::test
