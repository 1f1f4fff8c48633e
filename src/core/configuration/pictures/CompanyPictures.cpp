/*
 * Manages one company's logo and stamp files. fileOf builds the path from a per-kind prefix and
 * the company code, after the code passes FiscalCode::problem. Import asks the Prompter for a
 * file, decodes it with the injected decoder, writes it as a 24-bit BMP, then keeps or removes the
 * JPEG copy beside it. Sterge asks first, then removes both files. The Prompter and decoder are
 * held by reference and must outlive the object.
 */
#include "core/configuration/pictures/CompanyPictures.h"

#include <array>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "core/configuration/pictures/BmpFile.h"
#include "core/configuration/pictures/PictureDecoder.h"
#include "core/foundation/registry/FiscalCode.h"
#include "core/platform/Prompter.h"

namespace quorint {

namespace {

// The file prefix and the dialog and question texts of one picture kind.
struct KindTexts {
    const char* prefix;
    const char* dialogTitle;
    const char* question;
    const char* questionTitle;
};

constexpr KindTexts kLogo{"logo_", "Import logo furnizor", "Stergeti logo furnizor ?",
                          "Stergere logo"};
constexpr KindTexts kStamp{"stampila_", "Import stampila furnizor", "Stergeti stampila furnizor ?",
                           "Stergere stampila / semnatura"};

// Any kind other than Logo gets the stamp texts.
const KindTexts& textsOf(CompanyPictures::Kind kind) {
    return kind == CompanyPictures::Kind::Logo ? kLogo : kStamp;
}

}  // namespace

CompanyPictures::CompanyPictures(std::filesystem::path imgFolder, std::string cui,
                                 Prompter& prompter, PictureDecoder& decoder)
    : imgFolder_(std::move(imgFolder)),
      cui_(std::move(cui)),
      prompter_(prompter),
      decoder_(decoder) {}

std::optional<std::filesystem::path> CompanyPictures::fileOf(Kind kind) const {
    // "Demo" is reserved for new companies, not unsafe: the demonstration has pictures too.
    if (cui_ != "Demo" && !FiscalCode::problem(cui_).empty()) return std::nullopt;
    // For example "logo_" + cui + ".bmp" under the image folder.
    return imgFolder_ / (std::string(textsOf(kind).prefix) + cui_ + ".bmp");
}

bool CompanyPictures::exists(Kind kind) const {
    const auto file = fileOf(kind);
    std::error_code ec;
    // The error_code overload turns a missing folder or a permission failure into false rather
    // than an exception.
    return file && std::filesystem::is_regular_file(*file, ec);
}

bool CompanyPictures::saveAsBmp(PictureDecoder& decoder, const std::filesystem::path& from,
                                const std::filesystem::path& to) {
    // Decoding comes before any file-system change, so an unreadable picture leaves `to`
    // untouched.
    const std::optional<Picture> picture = decoder.decode(from);
    if (!picture) return false;
    try {
        // Creates the image folder when the first picture of a fresh home is saved.
        std::filesystem::create_directories(to.parent_path());
        BmpFile::write24(to, *picture);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

bool CompanyPictures::Import(Kind kind) {
    const auto file = fileOf(kind);
    if (!file) {
        // The problem text tells the user why this code cannot name a file.
        prompter_.showMessage(MessageIcon::Warning, FiscalCode::problem(cui_), "Quorint");
        return false;
    }
    const auto chosen =
        prompter_.chooseOpenFile(textsOf(kind).dialogTitle, PictureDecoder::kFileFilter);
    if (!chosen) return false;
    // The JPEG step runs only after the bitmap was written.
    if (!saveAsBmp(decoder_, *chosen, *file)) return false;
    // The JPEG kept beside the bitmap is this picture's or none: a copy that fails is removed
    // rather than left from an earlier picture.
    std::error_code ec;
    const std::filesystem::path jpeg = jpegBeside(*file);
    // The file's first bytes decide, not its ending, so a PNG named ".jpg" gets no copy. The
    // error_code copy_file returns false on failure.
    if (!isJpeg(*chosen) ||
        !std::filesystem::copy_file(*chosen, jpeg,
                                    std::filesystem::copy_options::overwrite_existing, ec)) {
        std::filesystem::remove(jpeg, ec);
    }
    return true;
}

bool CompanyPictures::Sterge(Kind kind) {
    // exists is false when fileOf is empty, so the dereferences below always have a path.
    if (!exists(kind)) return false;
    const KindTexts& texts = textsOf(kind);
    if (!prompter_.askYesNo(MessageIcon::Question, texts.question, texts.questionTitle)) {
        return false;
    }
    std::error_code ec;
    // The JPEG goes first and its failure is ignored; the result tells only whether the bitmap was
    // removed.
    std::filesystem::remove(jpegBeside(*fileOf(kind)), ec);
    return std::filesystem::remove(*fileOf(kind), ec);
}

std::filesystem::path CompanyPictures::jpegBeside(const std::filesystem::path& bitmap) {
    std::filesystem::path jpeg = bitmap;
    // For example logo_<cui>.bmp becomes logo_<cui>.jpg.
    return jpeg.replace_extension(".jpg");
}

bool CompanyPictures::isJpeg(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<char, 3> start{};
    // A JPEG starts with the marker bytes FF D8 followed by the FF of the next marker. A missing
    // or shorter file fails the read and gives false.
    return in.read(start.data(), start.size()) && start[0] == '\xFF' && start[1] == '\xD8' &&
           start[2] == '\xFF';
}

}  // namespace quorint
