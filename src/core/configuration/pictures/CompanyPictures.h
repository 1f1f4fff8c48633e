#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quorint {

class PictureDecoder;
class Prompter;

// The logo and the stamp of the company: img/logo_<CUI>.bmp and img/stampila_<CUI>.bmp under
// the home folder, always 24-bit BMP whatever the user chose. A picture chosen as a JPEG is
// also kept as it was, beside the bitmap with ".jpg" for its ending: printed documents carry it
// unchanged, which keeps a photograph small and as sharp as it came.
class CompanyPictures {
  public:
    enum class Kind { Logo, Stampila };

    // `cui` is the company's database file name without ".db" ("Demo" for the demonstration).
    CompanyPictures(std::filesystem::path imgFolder, std::string cui, Prompter& prompter,
                    PictureDecoder& decoder);

    // The picture's file; empty when the fiscal code cannot name a file (it would leave the
    // folder or hold a character a file system refuses).
    std::optional<std::filesystem::path> fileOf(Kind kind) const;
    bool exists(Kind kind) const;

    // A left click: the file dialog, then the chosen picture saved as the company's, replacing
    // the earlier one (and its JPEG). False when cancelled or when the picture cannot be read
    // (nothing saved).
    bool Import(Kind kind);
    // A right click on a shown picture: asks, then deletes the file and its JPEG.
    bool Sterge(Kind kind);

    // Decodes `from` and writes it to `to` as a 24-bit BMP; false, leaving `to` as it was,
    // when `from` is no picture or `to` cannot be written.
    static bool saveAsBmp(PictureDecoder& decoder, const std::filesystem::path& from,
                          const std::filesystem::path& to);
    // Where the JPEG a picture was chosen as is kept: beside its bitmap, ending in ".jpg".
    static std::filesystem::path jpegBeside(const std::filesystem::path& bitmap);

  private:
    // True when the file begins as a JPEG does.
    static bool isJpeg(const std::filesystem::path& file);

    std::filesystem::path imgFolder_;
    std::string cui_;
    Prompter& prompter_;
    PictureDecoder& decoder_;
};

}  // namespace quorint
