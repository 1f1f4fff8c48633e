#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/CommandDeclaration.h"

namespace quorint {

class Clock;
class ProgramSettings;
class Prompter;

// The "rates" and "words" commands of quorint-cli: the effective exchange rates from the
// source config.ini names, and an amount in words as a receipt prints it.
class RatesCommand {
  public:
    // rates and words.
    static std::vector<CommandDeclaration> declarations();

    RatesCommand(std::ostream& out, std::ostream& err);

    // "EUR\t5.0209" and "USD\t4.5975": the rates of `day` ("azi" or "ieri") raised by
    // `percentage`. A failed fetch prints the converter's offline text and returns 1.
    int rates(const ProgramSettings& settings, const Clock& clock, Prompter& prompter,
              const std::string& day, const std::string& percentage);
    // The lei form for "RON", the foreign form with the code for "EUR" and "USD". `amount` is
    // a plain number whose decimals, when it has any, are bani or cents, written with two
    // digits as a receipt writes them ("1.5" is 1 and 50); one with more decimals, or one the
    // receipt would print without words (a sign, a thirteenth digit), is refused (1).
    int words(const std::string& amount, const std::string& currency);

  private:
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace quorint
