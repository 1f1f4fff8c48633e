#include "cli/ReportOptions.h"

#include <algorithm>
#include <array>

#include "core/reports/SortKey.h"

namespace quorint {

namespace {

constexpr std::array<std::string_view, 4> kNouns{"journal", "statement", "ageing", "reminder"};
constexpr std::array<std::string_view, 2> kSharedValueOptions{"--home", "--company"};

}  // namespace

bool ReportOptions::isReportNoun(std::string_view noun) {
    return std::find(kNouns.begin(), kNouns.end(), noun) != kNouns.end();
}

bool ReportOptions::isReport(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with("--")) return isReportNoun(arg);
        const bool takesValue = std::find(kSharedValueOptions.begin(), kSharedValueOptions.end(),
                                          arg) != kSharedValueOptions.end();
        if (takesValue) ++i;
    }
    return false;
}

std::string ReportOptions::take(std::vector<std::string>& args, ReportOptions& options) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--all-overdue") {
            if (options.allOverdue) return "optiunea --all-overdue este data de doua ori";
            options.allOverdue = true;
            continue;
        }
        if (arg == "--csv") {
            if (options.csv) return "optiunea --csv este data de doua ori";
            // The file is optional: without one, or with "-", the rows go to standard output.
            const bool named = i + 1 < args.size() && !args[i + 1].starts_with("--");
            options.csv = named ? args[++i] : std::string("-");
            continue;
        }
        std::optional<std::string>* target = arg == "--client" ? &options.client
                                             : arg == "--pdf"  ? &options.pdf
                                                               : nullptr;
        if (target == nullptr) {
            rest.push_back(arg);
            continue;
        }
        if (target->has_value()) return "optiunea " + arg + " este data de doua ori";
        if (i + 1 >= args.size()) return "optiunea " + arg + " cere o valoare";
        *target = args[++i];
    }
    args = std::move(rest);
    return {};
}

std::string ReportOptions::isoDay(const std::string& text) {
    const std::string key = SortKey::date(text);
    if (key.empty()) return key;
    return key.substr(0, 4) + "-" + key.substr(4, 2) + "-" + key.substr(6, 2);
}

}  // namespace quorint
