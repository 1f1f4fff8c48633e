#pragma once

#include <filesystem>
#include <memory>

#include "core/documents/currency/CurrencyModel.h"
#include "core/documents/currency/ExchangeRates.h"
#include "core/documents/currency/RateSource.h"
#include "core/platform/HttpClient.h"

namespace quorint {

class Clock;
class Database;
class ProgramSettings;
class Prompter;

// The editor's currency choice with the rate source of config.ini behind it, for one command.
class EditorCurrency {
  public:
    // `companySettings` is the company's settings file, which keeps the last currency chosen.
    EditorCurrency(Database& db, Prompter& prompter, const ProgramSettings& settings,
                   const std::filesystem::path& companySettings, const Clock& clock);

    CurrencyModel& model() { return model_; }

  private:
    HttpClient http_;
    std::unique_ptr<RateSource> source_;
    ExchangeRates rates_;
    CurrencyModel model_;
};

}  // namespace quorint
