/*
 * Command-line tool that writes a new company database from generated documents and collections,
 * then prints what it made and how long it took. Flags fill the CompanyGenerator options, and
 * number() parses each count. Usage errors exit with 2 and the usage text; any other failure exits
 * with 1.
 */
#include <chrono>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "core/foundation/settings/ProgramSettings.h"
#include "support/CompanyGenerator.h"

namespace {

constexpr const char* kUsage =
    "usage: quorint-genco --out FILE [--password P] [--invoices N] [--collections N]\n"
    "                     [--clients N] [--products N] [--lines N] [--seed N]\n"
    "Writes a new company database filled with generated documents and collections.\n"
    "Without --password the program's default company password is used.\n";

// Accepts only a whole decimal string from 0 to 100,000,000: 12x, an empty value and -5 are
// rejected, and an out-of-range strtol result falls outside the bound too.
int number(std::string_view flag, const char* value) {
    char* end = nullptr;
    const long parsed = std::strtol(value, &end, 10);
    if (end == value || *end != '\0' || parsed < 0 || parsed > 100'000'000) {
        throw std::invalid_argument(std::string(flag) + " needs a whole number, not " + value);
    }
    return static_cast<int>(parsed);
}

}  // namespace

int main(int argc, char** argv) {
    using quorint::bench::CompanyGenerator;
    CompanyGenerator::Options options;
    std::optional<std::string> out;
    std::string password = quorint::ProgramSettings::kDefaultDatabasePassword;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string_view flag = argv[i];
            if (flag == "--help" || flag == "-h") {
                std::cout << kUsage;
                return 0;
            }
            // Every flag but help takes the next argument as its value, verbatim, so --out --help
            // sets the output file to --help.
            if (i + 1 >= argc) throw std::invalid_argument(std::string(flag) + " needs a value");
            const char* value = argv[++i];
            if (flag == "--out") {
                out = value;
            } else if (flag == "--password") {
                password = value;
            } else if (flag == "--invoices") {
                options.invoices = number(flag, value);
            } else if (flag == "--collections") {
                options.collections = number(flag, value);
            } else if (flag == "--clients") {
                options.clients = number(flag, value);
            } else if (flag == "--products") {
                options.products = number(flag, value);
            } else if (flag == "--lines") {
                options.linesPerInvoice = number(flag, value);
            } else if (flag == "--seed") {
                // The seed goes through the same bounded parse before the cast, so it never
                // exceeds 100,000,000.
                options.seed = static_cast<std::uint32_t>(number(flag, value));
            } else {
                throw std::invalid_argument("unknown option " + std::string(flag));
            }
        }
        // Checked after the loop, so --out may come anywhere among the flags.
        if (!out) throw std::invalid_argument("--out is required");

        // Only the generation is timed, not the parsing.
        const auto start = std::chrono::steady_clock::now();
        const auto summary = CompanyGenerator(options).generate(*out, password);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::cout << *out << ": " << summary.invoices << " invoices, " << summary.lines
                  << " lines, " << summary.collections << " collections ("
                  << summary.severalInvoiceCollections << " paying several invoices, "
                  << summary.partialPayments << " partial payments), " << summary.allocations
                  << " allocation rows in " << took.count() << " s\n";
        return 0;
    } catch (const std::invalid_argument& error) {
        std::cerr << "quorint-genco: " << error.what() << "\n" << kUsage;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "quorint-genco: " << error.what() << "\n";
        return 1;
    }
}
