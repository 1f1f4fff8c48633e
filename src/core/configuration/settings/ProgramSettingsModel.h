#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/configuration/ProgramSetariRow.h"
#include "core/configuration/settings/ColorScheme.h"
#include "core/configuration/settings/ServerSettingsModel.h"
#include "core/foundation/registry/CurrentCompany.h"

namespace quorint {

class Database;
class PictureDecoder;
class Prompter;

// The settings tab ("Setari") of frmConfigurare and the database choice of its backup tab (local,
// network folder, or a PostgreSQL server through ServerSettingsModel): decimals, exchange-rate
// options, colours, the save-first switch and the parts of output file names, the colour scheme.
// Every choice is written at once; a choice the settings file refuses is told to the user
// (Setting::write) and not taken.
class ProgramSettingsModel {
  public:
    static constexpr std::array<std::string_view, 7> kDecimalPatterns{
        "0", "0.0", "0.00", "0.000", "0.0000", "0.00000", "0.000000"};
    static constexpr std::array<std::string_view, 3> kFileNameParts{"Nume firma", "Tip document",
                                                                    "Serie / nr. document"};
    // The scheme pictures "Grafic", "Rosu", "Gri", "Albastru" and the names they store.
    static constexpr std::array<std::string_view, 4> kSchemeCaptions{"Grafic", "Rosu", "Gri",
                                                                     "Albastru"};
    static constexpr std::array<std::string_view, 4> kSchemeNames{"Grafic", "Mocha", "Black",
                                                                  "White"};

    // What a network choice asks of the program.
    enum class Network {
        Unchanged,
        // The mode was changed: the user was told to restart, and the program ends without
        // offering to save the supplier data.
        Restart
    };

    ProgramSettingsModel(Database& db, Prompter& prompter, PictureDecoder& decoder,
                         CurrentCompany company, std::filesystem::path imgFolder);

    // Reads the settings row, the save-first switch, the file-name parts and the network mode.
    void Populeaza_setari();

    // The values as the tab shows them; OptionCursValutarIeriAzi is empty while neither
    // exchange-rate option is selected.
    const ProgramSetariRow& values() const { return values_; }
    // Each writes the settings at once and is false when not done: a pattern outside
    // kDecimalPatterns is refused without a word (the window offers no other), a write that
    // fails is told to the user.
    bool setZecimaleValori(std::string_view pattern);
    bool setZecimaleCantitati(std::string_view pattern);
    bool setCursAzi(bool azi);
    bool setDoc2Negru(bool negru);
    bool setChit3Negru(bool negru);
    bool setLocalBackup(bool ticked);
    bool setEmailBackup(bool ticked);
    // What the percentage box keeps of a typed text: digits, one ".", a leading "-", at most 5
    // characters.
    static std::string procentAsTyped(std::string_view text);
    // Keeps what the percentage box accepts and writes it.
    bool setProcent(std::string_view text);
    // "Modifica_setari": writes the tab's columns in one update; a failure is told.
    bool Modifica_setari();

    bool saveFirst() const { return saveFirst_; }
    bool setSaveFirst(bool ticked);
    // Shown only while save-first is ticked.
    bool fileNameFrameShown() const { return saveFirst_; }

    const std::array<std::string, 3>& fileNameParts() const { return fileNameParts_; }
    // A part outside kFileNameParts is refused; the three parts are written together.
    bool setFileNamePart(std::size_t index, std::string_view part);

    // The stored scheme name ("Grafic", "Mocha", "Black", "White" or "Custom").
    const std::string& colorScheme() const { return colorScheme_; }
    // A click on one of kSchemeCaptions; the custom picture is deleted.
    bool chooseScheme(std::string_view caption);
    // "Alege": a picture chosen by the user becomes img/custom_image.bmp.
    bool chooseCustomScheme();
    std::filesystem::path customImage() const { return imgFolder_ / ColorScheme::kCustomPicture; }

    // The frame "Database conection" is shown with Avansat "1" in section DbConnect, and
    // always for a company on a server, whose address the user must be able to see.
    bool networkFrameShown() const { return networkFrameShown_; }
    bool networkSelected() const { return networkSelected_; }
    const std::string& networkPath() const { return networkPath_; }
    // "Network" chosen; with an empty path field the folder dialog follows.
    Network selectNetwork();
    Network Browse();
    // "Local" chosen; a change from a network folder ends the program.
    Network selectLocal();
    // A company on a server stays there whatever local or network choice is made: the file a
    // move left behind must never be opened in its place. Those choices, and "Server" for a
    // company in a file, only tell the user how to move it.
    bool serverSelected() const { return server_.onServer(); }
    Network selectServer();
    ServerSettingsModel& server() { return server_; }
    const ServerSettingsModel& server() const { return server_; }
    // The server's address written from the boxes; the program then ends.
    Network saveServer(const ServerSettingsModel::Fields& typed);

  private:
    // The settings row could not be written: the user is told why.
    void refuseSave(const std::runtime_error& error);
    bool writeSetting(std::string_view section, std::string_view key, std::string_view value);
    // Sets one column and writes the settings; the tab keeps the older value when the file
    // refuses.
    template <typename Value>
    bool change(Value ProgramSetariRow::*column, Value value);

    Database& db_;
    Prompter& prompter_;
    PictureDecoder& decoder_;
    CurrentCompany company_;
    std::filesystem::path imgFolder_;
    ProgramSetariRow values_;
    bool saveFirst_ = true;
    std::array<std::string, 3> fileNameParts_{};
    std::string colorScheme_;
    bool networkFrameShown_ = false;
    bool networkSelected_ = false;
    std::string networkPath_;
    ServerSettingsModel server_;
};

}  // namespace quorint
