/*
 * Pins down DocumentNumber and DocumentTypes with table-driven cases. valueOf reads only the
 * digits at the start of a number, so "12/A" gives 12 and "A12", " 12", "-12" or "" give 0, and it
 * stops at the int64 maximum instead of overflowing. following writes the next value without
 * leading zeros and throws std::overflow_error when there is no next value. The type table checks
 * each document type's series type, title and invoice flag.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "core/documents/series/DocumentNumber.h"
#include "core/documents/series/DocumentTypes.h"

namespace quorint::test {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

TEST(DocumentNumberTest, ValueIsTheLeadingDigits) {
    const struct {
        const char* number;
        std::int64_t value;
    } cases[] = {
        {"12", 12},
        {"0012", 12},
        {"0007", 7},
        {"12/A", 12},
        {"12.9", 12},
        {"1e5", 1},
        {"A12", 0},
        {" 12", 0},
        {"-12", 0},
        {"", 0},
        {"9223372036854775807", kMax},
        {"9223372036854775808", kMax},
        {"99999999999999999999999", kMax},
    };
    for (const auto& c : cases) EXPECT_EQ(DocumentNumber::valueOf(c.number), c.value) << c.number;
}

TEST(DocumentNumberTest, FollowingIsWrittenPlainAndStopsAtTheEndOfTheRange) {
    // "0012" reads as 12, and the next number is written as "13", dropping the zeros.
    EXPECT_EQ(DocumentNumber::following(DocumentNumber::valueOf("0012")), "13");
    EXPECT_EQ(DocumentNumber::following(0), "1");
    EXPECT_EQ(DocumentNumber::following(kMax - 1), "9223372036854775807");
    EXPECT_THROW(DocumentNumber::following(kMax), std::overflow_error);
}

TEST(DocumentTypesTest, TypesMapToTheirSeriesTypeAndTitle) {
    const struct {
        const char* type;
        std::optional<std::string> seriesType;
        std::string title;
        bool invoice;
    } cases[] = {
        {"Factura", "Factura", "Factura", true},
        {"Factura storno", "Factura", "Factura storno", true},
        {"Factura avans", "Factura", "", true},
        {"Proforma", "Proforma", "Proforma", false},
        {"Aviz", "Aviz", "Aviz de Insotire a Marfii", false},
        {"Chitanta", "Chitanta", "", false},
        {"factura", std::nullopt, "", false},
        {"Facturare", std::nullopt, "", true},
        {"Factur", std::nullopt, "", false},
        {"", std::nullopt, "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DocumentTypes::seriesTypeOf(c.type), c.seriesType) << c.type;
        EXPECT_EQ(DocumentTypes::titleOf(c.type), c.title) << c.type;
        EXPECT_EQ(DocumentTypes::isInvoice(c.type), c.invoice) << c.type;
    }
}

}  // namespace
}  // namespace quorint::test
