#pragma once

#include <filesystem>
#include <string>

namespace quorint {

// The dashboard chart's choices, kept in the company settings file, section MyQuorint: the
// chart type (ChartType) and the currency charted (ChartCurrency). The chart is shown only
// while the dashboard background (Color) is "Grafic".
class ChartSettings {
  public:
    enum class Type { Line3d, Line2d, Bar3d, Bar2d };

    explicit ChartSettings(std::filesystem::path settingsFile);

    // Reads both choices; a type or currency the program does not know is replaced, in the
    // file too, by "3dLine" or "RON". A file that cannot be written keeps its value and the
    // default is used all the same.
    void AfisazaRapoarteGrafic();

    Type type() const { return type_; }
    const std::string& currency() const { return currency_; }
    // Remembers the choice ("3dLine", "2dLine", "3dBar", "2dBar").
    void setType(Type type);
    // "RON", "EUR" or "USD"; any other text is a mistake of the program
    // (std::invalid_argument).
    void setCurrency(const std::string& currency);
    // True while the dashboard background is the chart.
    bool shown() const;

    static const char* key(Type type);
    static bool isCurrency(const std::string& text);

  private:
    void write(const char* name, const std::string& value) const;

    std::filesystem::path file_;
    Type type_ = Type::Line3d;
    std::string currency_ = "RON";
};

}  // namespace quorint
