/*
 * Reads and writes the dashboard chart's type and currency in the settings file, repairs stored
 * values it does not know, and tells whether the chart background is chosen. write() swallows file
 * errors, so a choice still holds in memory when the file cannot take it.
 */
#include "core/reports/chart/ChartSettings.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "core/foundation/settings/IniFile.h"
#include "core/foundation/settings/Setting.h"

namespace quorint {

namespace {

constexpr const char* kSection = "MyQuorint";
constexpr std::array<ChartSettings::Type, 4> kTypes{
    ChartSettings::Type::Line3d, ChartSettings::Type::Line2d, ChartSettings::Type::Bar3d,
    ChartSettings::Type::Bar2d};

}  // namespace

ChartSettings::ChartSettings(std::filesystem::path settingsFile) : file_(std::move(settingsFile)) {}

// Maps each type to its stored text; a value outside the enum throws std::logic_error.
const char* ChartSettings::key(Type type) {
    switch (type) {
        case Type::Line3d:
            return "3dLine";
        case Type::Line2d:
            return "2dLine";
        case Type::Bar3d:
            return "3dBar";
        case Type::Bar2d:
            return "2dBar";
    }
    throw std::logic_error("unknown chart type");
}

bool ChartSettings::isCurrency(const std::string& text) {
    return text == "RON" || text == "EUR" || text == "USD";
}

void ChartSettings::AfisazaRapoarteGrafic() {
    const std::string storedType = Setting::read(file_, kSection, "ChartType");
    // The default is set first, so an unknown stored text leaves Line3d, which is then written
    // back as "3dLine".
    type_ = Type::Line3d;
    bool known = false;
    for (const Type type : kTypes) {
        if (storedType == key(type)) {
            type_ = type;
            known = true;
        }
    }
    if (!known) write("ChartType", key(type_));

    currency_ = Setting::read(file_, kSection, "ChartCurrency");
    // Only RON, EUR or USD are kept. Anything else, empty included, becomes RON and is written
    // back.
    if (!isCurrency(currency_)) {
        currency_ = "RON";
        write("ChartCurrency", currency_);
    }
}

void ChartSettings::setType(Type type) {
    type_ = type;
    write("ChartType", key(type));
}

void ChartSettings::setCurrency(const std::string& currency) {
    if (!isCurrency(currency)) throw std::invalid_argument("not a chart currency: " + currency);
    currency_ = currency;
    write("ChartCurrency", currency);
}

// The file is read on each call, not cached, so a background change shows at once.
bool ChartSettings::shown() const { return Setting::read(file_, kSection, "Color") == "Grafic"; }

void ChartSettings::write(const char* name, const std::string& value) const {
    try {
        IniFile::INIwrite(file_, kSection, name, value);
    } catch (const std::runtime_error&) {
        // The choice holds for this run; the file keeps what it had.
    }
}

}  // namespace quorint
