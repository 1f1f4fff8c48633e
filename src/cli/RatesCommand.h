#pragma once

#include <ostream>
#include <string>

namespace quorint {

class Clock;
class ProgramSettings;
class Prompter;

// The "rates" and "words" commands of quorint-cli: the effective exchange rates from the
// source config.ini names, and an amount in words as a receipt prints it.
class RatesCommand {
  public:
    RatesCommand(std::ostream& out, std::ostream& err);

    // "EUR\t5.0209" and "USD\t4.5975": the rates of `day` ("azi" or "ieri") raised by
    // `percentage`. A failed fetch prints the converter's offline text and returns 1.
    int rates(const ProgramSettings& settings, const Clock& clock, Prompter& prompter,
              const std::string& day, const std::string& percentage);
    // The lei form for "RON", the foreign form with the code for "EUR" and "USD"; an amount
    // the receipt would print without words is refused (1).
    int words(const std::string& amount, const std::string& currency);

  private:
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace quorint
