/*
 * Checks AddressReader against tables of inputs. read() splits a free-text address and a county
 * field into a street, a city and a county code. countyCode() maps one county spelling to its
 * code. folded() lowers the letters and strips the Romanian diacritics. The first test walks
 * kAddresses and compares all three parts, the second covers spellings of single counties, and the
 * third pins the folding of both letter forms.
 */
#include <gtest/gtest.h>

#include "core/efactura/AddressReader.h"

namespace quorint::test {
namespace {

// One row of the address table: the two inputs read() takes, then the street, city and county code
// it must return. An empty expected part means the reader leaves that part unread.
struct AddressCase {
    const char* address;
    const char* county;
    const char* street;
    const char* city;
    const char* code;
};

// Addresses as people and the tax authority's register write them.
const AddressCase kAddresses[] = {
    {"Str. Fabricii nr. 12, Cluj-Napoca", "Cluj", "Str. Fabricii nr. 12", "Cluj-Napoca", "RO-CJ"},
    {"Str. Lapusneanu nr. 41, Iasi", "Iasi", "Str. Lapusneanu nr. 41", "Iasi", "RO-IS"},
    {"Calea Bucuresti nr. 221, Brasov", "jud. Brașov", "Calea Bucuresti nr. 221", "Brasov",
     "RO-BV"},
    {"Str. Traian nr. 17, et. 2, ap. 5, Sector 3, Bucuresti", "Bucuresti",
     "Str. Traian nr. 17, et. 2, ap. 5", "SECTOR3", "RO-B"},
    {"Bd. Iuliu Maniu nr. 6, sectorul 6", "Mun. București", "Bd. Iuliu Maniu nr. 6", "SECTOR6",
     "RO-B"},
    {"Sos. Kiseleff 2, sect.1, Bucuresti", "", "Sos. Kiseleff 2", "SECTOR1", "RO-B"},
    {"Splaiul Unirii 4", "Bucuresti Sector 4", "Splaiul Unirii 4", "SECTOR4", "RO-B"},
    {"MUNICIPIUL BUCUREŞTI, SECTOR 3, ALE ADRIAN CÂRSTEA, NR.3, CAMERA 1, BL.33B, SC.2, ET.8, "
     "AP.100",
     "MUNICIPIUL BUCUREŞTI", "ALE ADRIAN CÂRSTEA, NR.3, CAMERA 1, BL.33B, SC.2, ET.8, AP.100",
     "SECTOR3", "RO-B"},
    {"JUD. PRAHOVA, MUN. PLOIEŞTI, STR. LOGOFĂT TĂUTU, NR.5", "", "STR. LOGOFĂT TĂUTU, NR.5",
     "PLOIEŞTI", "RO-PH"},
    {"Str. Mihai Viteazu 3, Com. Ciugud, jud. Alba", "", "Str. Mihai Viteazu 3", "Ciugud", "RO-AB"},
    {"Str. Gării 10, Oraș Bușteni", "PH", "Str. Gării 10", "Bușteni", "RO-PH"},
    {"Str. Universitatii nr. 8, Suceava, Romania", "SUCEAVA", "Str. Universitatii nr. 8", "Suceava",
     "RO-SV"},
    {"Str. Portului nr. 34, Tulcea, Tulcea", "", "Str. Portului nr. 34", "Tulcea", "RO-TL"},
    {"Bd. Revolutiei din 1989 nr. 15, Timisoara", "Timiș", "Bd. Revolutiei din 1989 nr. 15",
     "Timisoara", "RO-TM"},
    {"Str. Principala 1, Sat Ghimbav", "Județul Bistrița-Năsăud", "Str. Principala 1", "Ghimbav",
     "RO-BN"},
    {"Str. Lunga 5, Satu Mare", "Satu-Mare", "Str. Lunga 5", "Satu Mare", "RO-SM"},
    {"Str. Ţepeş Vodă 2, Târgu Mureș", "Mureş", "Str. Ţepeş Vodă 2", "Târgu Mureș", "RO-MS"},
    {"Str. Morii 1, Voluntari", "RO-IF", "Str. Morii 1", "Voluntari", "RO-IF"},
    // Bucharest without its sector: the city stays unread and the export asks for it.
    {"Str. Traian nr. 17, Bucuresti", "Bucuresti", "Str. Traian nr. 17", "", "RO-B"},
    // A county nobody can read and an address that is only a street.
    {"Str. Fabricii nr. 12", "Transilvania", "Str. Fabricii nr. 12", "", ""},
    {"", "", "", "", ""},
};

// For Bucharest the city is written as SECTOR and the digit, read from "Sector 3", "sectorul 6",
// "sect.1" or a county field such as "Bucuresti Sector 4". When the county field is empty, the
// county comes from the address, from "jud." or a repeated city. A two-letter code or a full RO-
// code in the county field is accepted, and a trailing country name is dropped from the city.
TEST(AddressReaderTest, ReadsStreetCityAndCounty) {
    for (const AddressCase& c : kAddresses) {
        const AddressReader::Read read = AddressReader::read(c.address, c.county);
        // Both inputs are streamed on failure, so the failing row can be told apart from the
        // others in the table.
        EXPECT_EQ(read.street, c.street) << c.address << " / " << c.county;
        EXPECT_EQ(read.city, c.city) << c.address << " / " << c.county;
        EXPECT_EQ(read.county, c.code) << c.address << " / " << c.county;
    }
}

// Matching ignores letter case, blanks versus hyphens, diacritics in either form and a leading
// "jud.". Two-letter abbreviations and the English name of the capital also match. A city name, a
// sector or empty text give an empty code.
TEST(AddressReaderTest, NamesEveryCountyByItsCode) {
    const std::pair<const char*, const char*> cases[] = {
        {"Argeș", "RO-AG"},
        {"ARGES", "RO-AG"},
        {"Caraș-Severin", "RO-CS"},
        {"Caras Severin", "RO-CS"},
        {"Dâmbovița", "RO-DB"},
        {"Dambovita", "RO-DB"},
        {"Vâlcea", "RO-VL"},
        {"Valcea", "RO-VL"},
        // Old spellings, with and without diacritics, cedilla and comma below.
        {"Vîlcea", "RO-VL"},
        {"VÎLCEA", "RO-VL"},
        {"Vilcea", "RO-VL"},
        {"Dîmbovița", "RO-DB"},
        {"Dîmboviţa", "RO-DB"},
        {"Dimbovita", "RO-DB"},
        {"Bistrița-Năsăud", "RO-BN"},
        {"Bistriţa-Năsăud", "RO-BN"},
        {"Bistrita Nasaud", "RO-BN"},
        {"Caraş-Severin", "RO-CS"},
        {"Caras-Severin", "RO-CS"},
        {"jud. Ialomița", "RO-IL"},
        {"Maramureş", "RO-MM"},
        {"Mehedinți", "RO-MH"},
        {"Olt", "RO-OT"},
        {"Municipiul Bucuresti", "RO-B"},
        {"B", "RO-B"},
        {"cj", "RO-CJ"},
        {"Bucharest", "RO-B"},
        {"Alba-Iulia", ""},
        {"Sector 3", ""},
        {"", ""},
    };
    for (const auto& [county, code] : cases) {
        EXPECT_EQ(AddressReader::countyCode(county), code) << county;
    }
}

// The comma-below and cedilla forms of s and t both fold to plain letters, as do a-breve,
// a-circumflex and i-circumflex in either case. A letter outside that set passes through byte for
// byte, as the last expectation shows with its UTF-8 bytes.
TEST(AddressReaderTest, FoldsRomanianLettersInBothForms) {
    EXPECT_EQ(AddressReader::folded("ĂÂÎȘȚăâîșțŞŢşţ"), "aaistaaiststst");
    EXPECT_EQ(AddressReader::folded("Târgu-Mureș"), "targu-mures");
    EXPECT_EQ(AddressReader::folded("Köln"), "k\xc3\xb6ln");
}

}  // namespace
}  // namespace quorint::test
