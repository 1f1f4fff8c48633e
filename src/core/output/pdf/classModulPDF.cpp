/*
 * Writes a PDF file object by object and tracks the byte offset of each object for the
 * cross-reference table written at the end. InitPDFFile opens the file, writes the information
 * dictionary (object 1) and the catalog (object 2), and holds back numbers 3 and 4 for the page
 * tree and the shared resources. The font, image and form loaders, and the pages between BeginPage
 * and EndPage, then take the following numbers and add their names to resource lists kept as text.
 * ClosePDFFile writes the embedded font subsets, then objects 4 and 3, then the cross-reference
 * table and the trailer. Encoded pictures and cut font programs are kept in process-wide,
 * mutex-guarded stores so later documents can reuse them.
 */
#include "core/output/pdf/classModulPDF.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <stdexcept>

#include "core/output/pdf/JpegFile.h"
#include "core/output/pdf/TrueTypeFont.h"
#include "core/platform/SystemClock.h"
#include "core/text/AsciiText.h"
#include "core/text/PrintableText.h"
#include "core/text/Windows1252.h"

namespace quorint {

namespace {

// Size of the pending buffer: smaller writes collect in it, and a single write at least this large
// goes straight to the file.
constexpr std::size_t kFlushThreshold = 64 * 1024;
constexpr double kPi = 3.141592;

// Reals are written rounded to thousandths, shortest form, "." whatever the locale.
std::string number(double value) {
    // A non-finite value would print as "nan" or "inf", which is not a PDF number, so it becomes
    // 0.
    if (!std::isfinite(value)) {
        return "0";
    }
    // Works in whole thousandths: 2.5 becomes 2500 and -0.0004 rounds to 0, which then prints as
    // "0" with no sign.
    const double scaled = std::round(value * 1000.0);
    // Keeps the scaled value inside the range of long long before the cast, so the cast cannot
    // overflow.
    constexpr double kLimit = 9.0e18;
    const auto thousandths = static_cast<long long>(std::clamp(scaled, -kLimit, kLimit));
    // The magnitude is taken in unsigned arithmetic, and the sign is written separately ahead of
    // it.
    const unsigned long long magnitude = thousandths < 0
                                             ? 0ULL - static_cast<unsigned long long>(thousandths)
                                             : static_cast<unsigned long long>(thousandths);
    // At most 19 integer digits, a sign, a point and three decimals are written, so 32 bytes are
    // enough.
    std::array<char, 32> text{};
    char* out = text.data();
    if (thousandths < 0) {
        *out++ = '-';
    }
    out = std::to_chars(out, text.data() + text.size(), magnitude / 1000).ptr;
    // The fraction loop writes digits from tenths down and stops once nothing is left, so no
    // trailing zeros appear: 1050 gives "1.05" (digits 0 and 5) and 2500 gives "2.5".
    unsigned fraction = static_cast<unsigned>(magnitude % 1000);
    if (fraction != 0) {
        *out++ = '.';
        for (unsigned divisor = 100; fraction != 0; divisor /= 10) {
            *out++ = static_cast<char>('0' + fraction / divisor);
            fraction %= divisor;
        }
    }
    return std::string(text.data(), out);
}

// Uses to_chars, so the result does not depend on the locale; 24 bytes hold any long long, sign
// included.
std::string integer(long long value) {
    std::array<char, 24> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), result.ptr);
}

std::string escaped(std::string_view text) {
    std::string result;
    result.reserve(text.size() + 8);
    for (char c : text) {
        // Backslash and both parentheses are escaped so that a literal string always has balanced
        // delimiters. Other bytes pass through unchanged.
        if (c == '\\' || c == '(' || c == ')') {
            result.push_back('\\');
        }
        result.push_back(c);
    }
    return result;
}

// A text string of the information dictionary: readers decode a literal string there as
// PDFDocEncoding, so anything beyond printable ASCII goes as UTF-16BE behind a byte-order mark.
std::string textString(std::string_view utf8) {
    // Printable ASCII, including the empty string, is written as a literal; "()" is what an empty
    // title or author gives.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= ' ' && c <= '~'; })) {
        return "(" + escaped(utf8) + ")";
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    // FEFF is the byte-order mark that tells readers the hex string holds UTF-16BE.
    std::string result = "<FEFF";
    // Writes one 16-bit unit as four upper-case hex digits, most significant first.
    const auto unit = [&result](std::uint32_t value) {
        for (int shift = 12; shift >= 0; shift -= 4) result.push_back(kHex[(value >> shift) & 0xF]);
    };
    // decodeUtf8 moves pos past each character it reads, so the loop advances without its own
    // increment.
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t code = Windows1252::decodeUtf8(utf8, pos);
        // Characters above the Basic Multilingual Plane become a surrogate pair. For example,
        // U+1F600 leaves 0xF600, which gives D83D and then DE00. "é" alone gives <FEFF00E9>.
        if (code >= 0x10000) {
            const std::uint32_t rest = static_cast<std::uint32_t>(code) - 0x10000;
            unit(0xD800 + (rest >> 10));
            unit(0xDC00 + (rest & 0x3FF));
        } else {
            unit(static_cast<std::uint32_t>(code));
        }
    }
    return result + ">";
}

// Only the space character is removed. This turns "Times New Roman" into "TimesNewRoman" for names
// and keys.
std::string withoutBlanks(std::string_view text) {
    std::string result;
    std::copy_if(text.begin(), text.end(), std::back_inserter(result),
                 [](char c) { return c != ' '; });
    return result;
}

const char* styleSuffix(int style) {
    static constexpr std::array<const char*, 4> kSuffixes = {"", ",Bold", ",Italic", ",BoldItalic"};
    // Callers run this before indexing the four per-style tables, so a bad style throws before
    // anything is written.
    if (style < 0 || style > 3) {
        throw std::invalid_argument("font style must be 0 to 3");
    }
    return kSuffixes[static_cast<std::size_t>(style)];
}

// Figures of one style of a legacy font, written as they stand into the font descriptor by
// LoadFont. The bounding box is kept as ready-made text.
struct FaceDescriptor {
    int flags;
    const char* fontBBox;
    int missingWidth;
    int stem;
    int italicAngle;
    int maxWidth;
    int avgWidth;
};

// Figures shared by the four styles of a family. faces holds one FaceDescriptor per style, indexed
// 0 regular, 1 bold, 2 italic, 3 bold italic.
struct FamilyDescriptor {
    FontMetricTables::Family family;
    const char* baseFont;
    int capHeight;
    int xHeight;
    int ascent;
    int descent;
    int leading;
    std::array<FaceDescriptor, 4> faces;
};

// familyNamed returns entries by position, so the order Arial, Times New Roman, Courier New,
// Symbol has to stay as it is.
constexpr std::array<FamilyDescriptor, 4> kFamilies = {{
    {FontMetricTables::Family::Arial,
     "Arial",
     905,
     453,
     905,
     -212,
     150,
     {{{32, "-250 -221 1190 1000", 272, 80, 0, 992, 441},
       {16416, "-250 -212 1120 1000", 311, 153, 0, 933, 479},
       {96, "-250 -212 1134 1000", 259, 80, -11, 945, 441},
       {16480, "-250 -212 1120 1000", 311, 153, -11, 933, 479}}}},
    {FontMetricTables::Family::TimesNewRoman,
     "TimesNewRoman",
     891,
     446,
     891,
     -216,
     149,
     {{{34, "-250 -216 1200 1000", 333, 73, 0, 1000, 401},
       {16418, "-250 -216 1201 1000", 333, 136, 0, 1001, 401},
       {98, "-250 -216 1200 1000", 333, 73, -11, 1000, 402},
       {16482, "-250 -216 1200 1000", 333, 131, -11, 1000, 412}}}},
    {FontMetricTables::Family::CourierNew,
     "CourierNew",
     833,
     417,
     833,
     -300,
     133,
     {{{34, "-250 -300 720 1000", 600, 109, 0, 600, 600},
       {16418, "-250 -300 720 1000", 600, 191, 0, 600, 600},
       {98, "-250 -300 720 1000", 600, 109, -11, 600, 600},
       {16482, "-250 -300 720 1000", 600, 191, -11, 600, 600}}}},
    {FontMetricTables::Family::Symbol,
     "Symbol",
     1005,
     503,
     1005,
     -220,
     225,
     {{{6, "-250 -220 1246 1005", 332, 109, 0, 1038, 601},
       {16390, "-250 -220 1246 1005", 332, 191, 0, 1038, 600},
       {70, "-250 -220 1246 1005", 332, 109, -11, 1038, 600},
       {16454, "-250 -220 1246 1005", 332, 191, -11, 1038, 600}}}},
}};

const FamilyDescriptor& familyNamed(std::string_view fontName) {
    // Matching ignores spaces and case: "Courier New" and "couriernew" both give COURIERNEW.
    const std::string key = AsciiText::upper(withoutBlanks(fontName));
    if (key == "TIMESNEWROMAN") {
        return kFamilies[1];
    }
    if (key == "COURIERNEW") {
        return kFamilies[2];
    }
    if (key == "SYMBOL") {
        return kFamilies[3];
    }
    // Any name not recognised falls back to the Arial figures, so a mistyped family never fails
    // here.
    return kFamilies[0];
}

// Points per user unit. Mode 0 is points, 1 gives 72, 2 gives 72/25.4 (about 2.835) and 3 gives
// 72/2.54.
double pointsPerUnitOf(int scaleMode) {
    switch (scaleMode) {
        case 0:
            return 1;
        case 1:
            return 72;
        case 2:
            return 72 / 25.4;
        case 3:
            return 72 / 2.54;
        // Any other mode gives 0. Length then returns 0 rather than dividing by it.
        default:
            return 0;
    }
}

// Encodes in ASCII85. Each 4 bytes read as a big-endian number become five base-85 digits starting
// at '!', and the bytes 00 00 00 01 give "!!!!\"".
std::string ascii85(std::span<const std::uint8_t> data) {
    std::string text;
    // Five characters per full group, plus room for a partial group and the "~>" end marker.
    text.reserve(data.size() / 4 * 5 + 7);
    std::size_t pos = 0;
    // Fills all five digits with the most significant first and then keeps only the first
    // `characters` of them, which the partial final group relies on.
    auto appendGroup = [&text](std::uint32_t value, std::size_t characters) {
        std::array<char, 5> digits{};
        for (int i = 4; i >= 0; --i) {
            digits[static_cast<std::size_t>(i)] = static_cast<char>('!' + value % 85);
            value /= 85;
        }
        text.append(digits.data(), characters);
    };
    for (; pos + 4 <= data.size(); pos += 4) {
        const std::uint32_t value = (std::uint32_t{data[pos]} << 24) |
                                    (std::uint32_t{data[pos + 1]} << 16) |
                                    (std::uint32_t{data[pos + 2]} << 8) | data[pos + 3];
        // A group of four zero bytes is shortened to the single character 'z'; this applies only
        // to full groups.
        if (value == 0) {
            text.push_back('z');
        } else {
            appendGroup(value, 5);
        }
    }
    // The last 1 to 3 bytes are padded with zeros to a full group, and only rest + 1 digits are
    // written. One byte 0xFF therefore gives two characters.
    const std::size_t rest = data.size() - pos;
    if (rest > 0) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            value = (value << 8) | (i < rest ? data[pos + i] : 0);
        }
        appendGroup(value, rest + 1);
    }
    // "~>" marks the end of the data for ASCII85Decode.
    text += "~>";
    return text;
}

std::uint8_t grey(unsigned red, unsigned green, unsigned blue) {
    // The weights add up to 1.03, so white (255, 255, 255) comes to 263; the min caps it at 255.
    const long value = std::lround(0.33 * red + 0.59 * green + 0.11 * blue);
    return static_cast<std::uint8_t>(std::min(value, 255L));
}

// Reads little-endian, as Windows bitmap headers store values. There is no bounds check here, so
// callers must ensure at + 3 lies inside the vector.
std::uint32_t readU32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} | (std::uint32_t{bytes[at + 1]} << 8) |
           (std::uint32_t{bytes[at + 2]} << 16) | (std::uint32_t{bytes[at + 3]} << 24);
}

std::uint16_t readU16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Only correct for 0 to 99, which covers every calendar field and offset it is given.
std::string twoDigits(int value) {
    return std::string{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

// Uses the POSIX localtime_r, which fills the caller's struct, so concurrent callers do not share
// the static buffer of std::localtime.
std::tm localTime(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

// Data for a FlateDecode stream. Font programs are mostly runs of empty glyph entries, which the
// fastest level packs nearly as well as the others.
std::string deflated(std::string_view data, int level = Z_DEFAULT_COMPRESSION) {
    // compressBound is zlib's worst-case output size, so a single compress2 call always has enough
    // room.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                  reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                  level) != Z_OK) {
        throw std::runtime_error("cannot compress a PDF stream");
    }
    // Shrinks the buffer to the size compress2 actually produced.
    packed.resize(size);
    return packed;
}

// Rows of `rowBytes` bytes, each led by the PNG filter that leaves the smallest differences
// (the usual choice by the sum of their magnitudes) and turned into those differences; pixels
// take `pixelBytes` bytes.
std::string predicted(std::span<const std::uint8_t> data, std::size_t rowBytes,
                      std::size_t pixelBytes) {
    // Only whole rows are encoded; bytes after the last full row are dropped, and rowBytes 0 gives
    // no rows.
    const std::size_t rows = rowBytes == 0 ? 0 : data.size() / rowBytes;
    std::string out;
    out.reserve(rows * (rowBytes + 1));
    // The row "above" the first row is all zeros, as the PNG filters define it.
    std::vector<std::uint8_t> zero(rowBytes, 0);
    // Five reused buffers, one per filter type. Each row is filtered all five ways and the
    // cheapest one is kept.
    std::array<std::vector<std::uint8_t>, 5> candidates;
    for (auto& candidate : candidates) candidate.resize(rowBytes);
    for (std::size_t row = 0; row < rows; ++row) {
        const std::uint8_t* current = data.data() + row * rowBytes;
        const std::uint8_t* above = row == 0 ? zero.data() : current - rowBytes;
        std::array<long long, 5> costs{};
        for (std::size_t i = 0; i < rowBytes; ++i) {
            const int x = current[i];
            // a is the same byte of the pixel to the left, pixelBytes back, and it counts as 0
            // within the first pixel. c is the same byte in the row above.
            const int a = i >= pixelBytes ? current[i - pixelBytes] : 0;
            const int b = above[i];
            const int c = i >= pixelBytes ? above[i - pixelBytes] : 0;
            const int p = a + b - c;
            const int pa = std::abs(p - a);
            const int pb = std::abs(p - b);
            const int pc = std::abs(p - c);
            // The Paeth predictor picks whichever of a, b and c is closest to a + b - c, with ties
            // going to a, then b.
            const int paeth = pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
            // The order None, Sub, Up, Average, Paeth matches the PNG filter type bytes 0 to 4, so
            // an index here is also the byte written.
            const std::array<int, 5> values{x, x - a, x - b, x - (a + b) / 2, x - paeth};
            for (std::size_t f = 0; f < values.size(); ++f) {
                const auto byte = static_cast<std::uint8_t>(values[f] & 0xFF);
                candidates[f][i] = byte;
                // Each byte counts as the magnitude of its signed value: 3 costs 3, and 253 (that
                // is -3) also costs 3.
                costs[f] += byte < 128 ? byte : 256 - byte;
            }
        }
        // min_element returns the first lowest cost, so a tie goes to the lower filter type. For a
        // first row 10, 12 with one byte per pixel, Sub and Paeth both cost 12 and Sub wins.
        const auto best =
            static_cast<std::size_t>(std::min_element(costs.begin(), costs.end()) - costs.begin());
        // The chosen filter type byte leads the row, as a PNG predictor expects.
        out.push_back(static_cast<char>(best));
        out.append(reinterpret_cast<const char*>(candidates[best].data()), rowBytes);
    }
    return out;
}

// Values worth keeping from one document to the next, the oldest dropped when full. They are
// handed out shared, never copied: a kept picture is half a megabyte.
template <typename Key, typename Value, std::size_t Capacity>
class KeptValues {
  public:
    // A linear scan, since a store holds at most Capacity entries. The first equal key wins.
    std::shared_ptr<const Value> find(const Key& key) {
        const std::lock_guard lock(mutex_);
        for (const auto& [stored, value] : entries_) {
            if (stored == key) return value;
        }
        return nullptr;
    }

    // Stores without looking for an existing equal key and returns the shared value, so the caller
    // can use it without a second lookup.
    std::shared_ptr<const Value> keep(Key key, Value value) {
        // Built before the lock is taken, so the move of a large value does not hold up other
        // threads.
        auto kept = std::make_shared<const Value>(std::move(value));
        const std::lock_guard lock(mutex_);
        // Once full, the entry kept longest is dropped first, whether or not it is still being
        // used.
        if (entries_.size() == Capacity) entries_.erase(entries_.begin());
        entries_.emplace_back(std::move(key), kept);
        return kept;
    }

  private:
    std::mutex mutex_;
    std::vector<std::pair<Key, std::shared_ptr<const Value>>> entries_;
};

// A single SystemClock for the whole program, built on first use.
const Clock& systemClock() {
    static const SystemClock clock;
    return clock;
}

}  // namespace

// Deleter of the file handle. closeFile releases the handle before calling fclose itself, so this
// runs only when the handle is reset or destroyed.
void classModulPDF::FileCloser::operator()(std::FILE* file) const { std::fclose(file); }

// Without an explicit clock, dates and temporary names come from the system clock.
classModulPDF::classModulPDF(std::filesystem::path programFolder)
    : classModulPDF(std::move(programFolder), systemClock()) {}

classModulPDF::classModulPDF(std::filesystem::path programFolder, const Clock& clock)
    : programFolder_(std::move(programFolder)), clock_(clock) {}

// A file the caller never closed keeps what was written so far; errors cannot be reported here.
classModulPDF::~classModulPDF() {
    // Flushes whatever is still buffered. The unique_ptr member then closes the file through
    // FileCloser.
    if (file_ && !pending_.empty()) {
        std::fwrite(pending_.data(), 1, pending_.size(), file_.get());
    }
}

void classModulPDF::Title(std::string title) { title_ = std::move(title); }

void classModulPDF::Author(std::string author) { author_ = std::move(author); }

void classModulPDF::Language(std::string language) { language_ = std::move(language); }

// Sets the unit conversion for every later length, so it has to be called before the sizes,
// margins and coordinates given in those units.
void classModulPDF::ScaleMode(int mode) { pointsPerUnit_ = pointsPerUnitOf(mode); }

void classModulPDF::PaperSize(int size) {
    static constexpr std::array<std::array<double, 2>, 4> kSizes = {
        {{595.2, 842}, {842, 1190.5}, {612, 792}, {612, 864}}};
    // Sizes 0 to 3 pick a stored width and height in points; any other value leaves the page size
    // unchanged.
    if (size >= 0 && size <= 3) {
        pageWidth_ = kSizes[static_cast<std::size_t>(size)][0];
        pageHeight_ = kSizes[static_cast<std::size_t>(size)][1];
    }
}

// toPoints converts with the current scale mode, so a later ScaleMode call does not change a size
// already set.
void classModulPDF::PaperWidth(double width) { pageWidth_ = toPoints(width); }

void classModulPDF::PaperHeight(double height) { pageHeight_ = toPoints(height); }

void classModulPDF::Margin(double margin) { margin_ = toPoints(margin); }

void classModulPDF::Orientation(int orientation) { orientation_ = orientation; }

void classModulPDF::EncodeASCII85(bool encode) { encodeASCII85_ = encode; }

void classModulPDF::CompressImages(bool compress) { compressImages_ = compress; }

void classModulPDF::LegacyFonts(bool legacy) { legacyFonts_ = legacy; }

// Every byte goes through here, so offset_ is always the file position the next byte will have,
// including bytes still waiting in pending_.
void classModulPDF::write(std::string_view bytes) {
    if (!file_) {
        throw std::runtime_error("no PDF file is open");
    }
    offset_ += bytes.size();
    // Example: with 60000 bytes pending, a write of 10000 flushes the 60000 and buffers the 10000,
    // while a write of 100000 flushes and then goes straight to the file.
    if (pending_.size() + bytes.size() < kFlushThreshold) {
        pending_.append(bytes);
        return;
    }
    flush();
    // Picture data goes straight to the file rather than through another copy.
    if (bytes.size() >= kFlushThreshold) {
        writeOut(bytes);
    } else {
        pending_.append(bytes);
    }
}

// Writes the buffer and empties it. If the write throws, the buffer is kept.
void classModulPDF::flush() {
    writeOut(pending_);
    pending_.clear();
}

void classModulPDF::writeOut(std::string_view bytes) {
    // A short fwrite, such as a full disk, throws with the file path in the message.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) {
        throw std::runtime_error("cannot write PDF file " + path_);
    }
}

// Every record ends in CR LF. The "\r" inside dictionaries only separates entries.
void classModulPDF::record(std::string_view line) {
    write(line);
    write("\r\n");
}

// Number 0 asks for the next free number. A fixed number such as 3 or 4 fills a slot held back
// earlier. The offset is taken before the "obj" line, which the cross-reference table needs.
void classModulPDF::startObject(int number) {
    if (number == 0) {
        number = highestObject_ + 1;
    }
    highestObject_ = std::max(highestObject_, number);
    // Grows the offset table; slots in between stay 0 until their objects are written.
    if (objectOffsets_.size() <= static_cast<std::size_t>(number)) {
        objectOffsets_.resize(static_cast<std::size_t>(number) + 1, 0);
    }
    objectOffsets_[static_cast<std::size_t>(number)] = offset_;
    record(integer(number) + " 0 obj");
}

// Does nothing when no file is open, so it is safe to call before every new document.
void classModulPDF::closeFile() {
    if (!file_) {
        return;
    }
    // If the final flush fails, the buffer is dropped and the handle closed, so the destructor
    // does not try the write again, and the error is rethrown.
    try {
        flush();
    } catch (...) {
        pending_.clear();
        file_.reset();
        throw;
    }
    // fclose can report a failed write of the stdio buffer, so its result is checked. The handle
    // is released first so it is not closed twice.
    if (std::fclose(file_.release()) != 0) {
        throw std::runtime_error("cannot write PDF file " + path_);
    }
}

// fileName is in and out: when it is empty, a generated path is stored back into it for the
// caller.
void classModulPDF::InitPDFFile(std::string& fileName) {
    // Finishes any file still open before this document begins.
    closeFile();
    const auto now = clock_.now();
    const std::tm local = localTime(now);
    // The generated name is day, hour, minute, second and one random digit read as a decimal
    // number and printed in hex. Day 5 at 14:03:07 with digit 2 gives 51403072, hence
    // "~3105940.pdf".
    if (fileName.empty()) {
        // One generator for the program, seeded once. The digit separates names made within the
        // same second.
        static std::mt19937 random{std::random_device{}()};
        const int digit = std::uniform_int_distribution<int>(0, 9)(random);
        const std::string decimal = integer(local.tm_mday) + twoDigits(local.tm_hour) +
                                    twoDigits(local.tm_min) + twoDigits(local.tm_sec) +
                                    integer(digit);
        std::array<char, 24> hex{};
        const auto end =
            std::to_chars(hex.data(), hex.data() + hex.size(), std::stoull(decimal), 16).ptr;
        std::string name = "~" + AsciiText::upper(std::string_view(hex.data(), end)) + ".pdf";
        // The generated file goes into the program folder given to the constructor.
        fileName = (programFolder_ / name).string();
    }
    path_ = fileName;
    file_.reset(std::fopen(fileName.c_str(), "wb"));
    if (!file_) {
        throw std::runtime_error("cannot create PDF file " + fileName);
    }
    // Offsets restart for the new file; the first byte written is at offset 0.
    offset_ = 0;
    pending_.reserve(kFlushThreshold);

    record("%PDF-1.3");
    // Object 1 is the information dictionary the trailer points at with /Info 1 0 R.
    startObject(1);
    // The offset of the moment, so that readers show the true time of creation.
    const long offsetMinutes = local.tm_gmtoff / 60;
    const long absoluteMinutes = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    // For a zone two hours east, tm_gmtoff 7200 gives 120 minutes and the suffix +02'00'. West of
    // UTC the sign is '-'.
    const std::string creationDate = "D:" + integer(local.tm_year + 1900) +
                                     twoDigits(local.tm_mon + 1) + twoDigits(local.tm_mday) +
                                     twoDigits(local.tm_hour) + twoDigits(local.tm_min) +
                                     twoDigits(local.tm_sec) + (offsetMinutes < 0 ? "-" : "+") +
                                     twoDigits(static_cast<int>(absoluteMinutes / 60)) + "'" +
                                     twoDigits(static_cast<int>(absoluteMinutes % 60)) + "'";
    record("<<\r/Title " + textString(title_) + "\r/Author " + textString(author_) + "\r/Creator " +
           textString("Quorint") + "\r/Producer " + textString("\u00A9 Ondrevia") +
           "\r/CreationDate (" + escaped(creationDate) + ")\r>>");
    record("endobj");
    // Object 2 is the catalog. It points at object 3, the page tree written by ClosePDFFile.
    startObject(2);
    record(
        "<<\r/Type /Catalog\r/Pages 3 0 R\r/PageLayout /OneColumn\r/PageMode /UseNone\r"
        "/Lang " +
        textString(language_) +
        " \r"
        "/ViewerPreferences << /HideToolbar false /DisplayDocTitle true /HideWindowUI false "
        ">>\r>>");
    record("endobj");
    // Holds back 3 (pages) and 4 (resources) so the first automatic number is at least 5. Both are
    // written only at ClosePDFFile.
    highestObject_ = std::max(highestObject_, 4);
}

// Fonts loaded here are never measured: Length finds no widths for them and returns 0.
void classModulPDF::LoadFontStandard(const std::string& name, const std::string& fontName,
                                     int style) {
    // Checked first, so an invalid style throws even on the embedded path.
    const char* suffix = styleSuffix(style);
    // Unless legacy fonts are asked for, every family but Symbol is embedded as a Liberation
    // subset that takes one object number.
    if (!legacyFonts_ && familyNamed(fontName).family != FontMetricTables::Family::Symbol) {
        declareEmbedded(name, fontName, style, false);
        return;
    }
    startObject();
    const int number = highestObject_;
    // The PDF name is the font name without spaces plus the style suffix: "Times New Roman" in
    // style 1 gives /TimesNewRoman,Bold.
    const std::string baseFont = withoutBlanks(fontName);
    // A symbolic face keeps its built-in encoding: with a text encoding some viewers find no
    // glyph for its codes and draw nothing.
    record("<< /Type /Font /Subtype /Type1 /Name /" + name + " /BaseFont /" + baseFont + suffix +
           (AsciiText::upper(baseFont) == "SYMBOL" ? " >>" : " /Encoding /WinAnsiEncoding >>"));
    record("endobj");
    // The name goes into the shared resource dictionary written to object 4 at close.
    fontResources_ += "/" + name + " " + integer(number) + " 0 R \r";
}

// Unlike LoadFontStandard, this makes the font measurable, from its width table on the legacy path
// or from its face when embedded.
void classModulPDF::LoadFont(const std::string& name, const std::string& fontName, int style) {
    const char* suffix = styleSuffix(style);
    const FamilyDescriptor& family = familyNamed(fontName);
    if (!legacyFonts_ && family.family != FontMetricTables::Family::Symbol) {
        declareEmbedded(name, fontName, style, true);
        return;
    }
    // style has already passed styleSuffix, so the index is within the four faces.
    const FaceDescriptor& face = family.faces[static_cast<std::size_t>(style)];
    const FontMetricTables::Widths* widths = FontMetricTables::find(family.family, style);
    const std::string baseFont = std::string(family.baseFont) + suffix;

    // The widths and the missing width are remembered under the upper-cased name, which Length
    // uses for legacy fonts.
    fontMetrics_.push_back({widths, face.missingWidth});
    fontIndex_.emplace(AsciiText::upper(name), fontMetrics_.size() - 1);

    startObject();
    const int number = highestObject_;
    // The descriptor is written straight after this object, so it is number + 1.
    record(
        "<< /Type /Font \r/Subtype /TrueType\r/Name /" + name + "\r/BaseFont /" + baseFont +
        "\r/FirstChar " + integer(widths->firstChar) + "\r/LastChar " + integer(widths->lastChar) +
        "\r/FontDescriptor " + integer(number + 1) + " 0 R\r" +
        (family.family == FontMetricTables::Family::Symbol ? "" : "/Encoding /WinAnsiEncoding\r") +
        "/Widths [");
    std::string line;
    for (int code = widths->firstChar; code <= widths->lastChar; ++code) {
        line += integer(widths->advance[static_cast<std::size_t>(code)]) + " ";
        // Widths are written 16 to a line. Codes 32 to 255, for example, give 224 widths on 14
        // lines.
        if ((code - widths->firstChar) % 16 == 15 || code == widths->lastChar) {
            record(line);
            line.clear();
        }
    }
    record("] >>");
    record("endobj");
    fontResources_ += "/" + name + " " + integer(number) + " 0 R \r";

    // Two numbers taken here, font and descriptor, are what declareEmbedded takes on the embedded
    // path.
    startObject();
    record("<<\r/Type /FontDescriptor\r/FontName /" + baseFont + "\r/Flags " + integer(face.flags) +
           " /FontBBox [" + face.fontBBox + "] /MissingWidth " + integer(face.missingWidth) +
           " /StemV " + integer(face.stem) + " /StemH " + integer(face.stem) + " /ItalicAngle " +
           integer(face.italicAngle) + " /CapHeight " + integer(family.capHeight) + " /XHeight " +
           integer(family.xHeight) + " /Ascent " + integer(family.ascent) + " /Descent " +
           integer(family.descent) + " /Leading " + integer(family.leading) + " /MaxWidth " +
           integer(face.maxWidth) + " /AvgWidth " + integer(face.avgWidth) + "\r>>");
    record("endobj");
}

// Only reserves numbers and records the font. The font objects themselves are written at
// ClosePDFFile, once the glyphs actually drawn are known.
void classModulPDF::declareEmbedded(const std::string& name, const std::string& fontName, int style,
                                    bool measured) {
    const FamilyDescriptor& family = familyNamed(fontName);
    // May throw when the Liberation face is not installed. In that case nothing has been reserved
    // yet.
    const TrueTypeFont& face = TrueTypeFont::liberation(family.family, style);
    // The old fonts took two object numbers (font and descriptor) from LoadFont and one from
    // LoadFontStandard; the same numbers are taken here.
    const int number = highestObject_ + 1;
    // With highestObject_ at 7, a measured font takes 8 for the Type0 font and 9 for its
    // descendant. An unmeasured one takes only 8 and leaves descendant 0, to be numbered at close.
    const int descendant = measured ? number + 1 : 0;
    highestObject_ = measured ? number + 1 : number;
    // Makes room in the offset table for the reserved numbers; their offsets stay 0 until
    // writeEmbeddedFont fills them.
    objectOffsets_.resize(static_cast<std::size_t>(highestObject_) + 1, 0);
    // The stem comes from the legacy family table, since the descriptor written at close needs a
    // StemV value.
    embedded_.push_back({name, number, descendant, measured,
                         family.faces[static_cast<std::size_t>(style)].stem, FontSubset(face)});
    // Looked up by upper-cased name, so any case of the name given here finds the font later.
    embeddedIndex_.emplace(AsciiText::upper(name), embedded_.size() - 1);
}

// The pointer points into embedded_ and stays valid only until another font is declared.
const classModulPDF::EmbeddedFont* classModulPDF::embeddedFont(const std::string& name) const {
    const auto found = embeddedIndex_.find(AsciiText::upper(name));
    return found == embeddedIndex_.end() ? nullptr : &embedded_[found->second];
}

// A character the face lacks draws as its '?' glyph. If '?' is missing too, the result is glyph 0.
std::uint16_t classModulPDF::glyphOf(const TrueTypeFont& face, char32_t codePoint) {
    const std::uint16_t glyph = face.glyph(codePoint);
    return glyph != 0 ? glyph : face.glyph(U'?');
}

// Writes text as a hex string of 16-bit glyph indexes. This fits the Identity-H encoding and
// Identity CID-to-glyph map written at close, where each code is the glyph index itself.
std::string classModulPDF::showGlyphs(EmbeddedFont& font, const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const TrueTypeFont& face = font.subset.face();
    std::string shown;
    // Four digits a glyph at most, for the letters of one or two bytes.
    shown.reserve(text.size() * 4 + 5);
    shown.push_back('<');
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t codePoint = Windows1252::decodeUtf8(text, pos);
        const std::uint16_t glyph = glyphOf(face, codePoint);
        // Records the glyph for the subset. A fallback glyph is recorded as '?', so copied text
        // shows '?' rather than the character that had no glyph.
        font.subset.use(glyph, face.glyph(codePoint) != 0 ? codePoint : U'?');
        // Four hex digits per glyph, most significant first: glyph 36 gives "0024".
        for (int shift = 12; shift >= 0; shift -= 4) shown.push_back(kHex[(glyph >> shift) & 0xF]);
    }
    return shown + "> Tj";
}

// Length is written directly because the data is complete before the object starts. The "\r"
// before endstream is outside that length.
void classModulPDF::writeStreamObject(int number, const std::string& dictionary,
                                      std::string_view data) {
    startObject(number);
    record("<< /Length " + integer(static_cast<long long>(data.size())) + " " + dictionary +
           " >>\rstream");
    write(data);
    record("\rendstream");
    record("endobj");
}

namespace {

// A cut font program and its character map, both deflated, with the program's size before
// compression, which /Length1 needs.
struct FontProgram {
    // Bytes before compression.
    std::size_t size = 0;
    std::string packed;
    std::string packedToUnicode;
};

// Font programs and character maps already cut and compressed, by face and the map of its glyphs
// to characters (which names the glyphs too): the documents of a batch draw the same glyphs of
// their bold and italic faces again and again. The five faces of a page fit a few times over.
std::shared_ptr<const FontProgram> fontProgram(const FontSubset& subset) {
    // One store for the whole process, shared by all writers and threads. The face pointer is part
    // of the key and stays valid because the Liberation faces are kept for the life of the
    // program.
    static KeptValues<std::pair<const TrueTypeFont*, std::string>, FontProgram, 32> kept;
    // The character map text names every glyph used, so two subsets with equal maps hold the same
    // glyphs.
    std::pair key{&subset.face(), subset.toUnicode()};
    if (auto found = kept.find(key)) return found;
    const std::string cut = subset.program();
    // The program is deflated at the fastest level and the character map at zlib's default level.
    FontProgram program{cut.size(), deflated(cut, Z_BEST_SPEED), deflated(key.second)};
    return kept.keep(std::move(key), std::move(program));
}

}  // namespace

// Must run before the resource dictionary is written, because it adds the font's entry to
// fontResources_.
void classModulPDF::writeEmbeddedFont(EmbeddedFont& font) {
    // A font that drew no glyph gets null objects for its reserved numbers, so the cross-reference
    // table has no entry left at offset 0 for them.
    if (font.subset.empty()) {
        // Declared but never drawn: the numbers taken stay in the file, as empty objects, and
        // the font stays out of the resources.
        for (const int number : {font.number, font.descendant}) {
            // An unmeasured font has descendant 0, which was never reserved and is skipped.
            if (number == 0) continue;
            startObject(number);
            record("null");
            record("endobj");
        }
        return;
    }
    const TrueTypeFont& face = font.subset.face();
    // The subset's tag goes in front of the face's PostScript name, so the subset's name differs
    // from the full face's.
    const std::string baseFont = font.subset.tag() + face.postScriptName();
    // These numbers come after everything else in the file. An unmeasured font numbers its
    // descendant here, because LoadFontStandard reserved only one number.
    const int descendant = font.descendant != 0 ? font.descendant : ++highestObject_;
    const int descriptor = ++highestObject_;
    const int program = ++highestObject_;
    const int toUnicode = ++highestObject_;

    startObject(font.number);
    record("<< /Type /Font /Subtype /Type0 /BaseFont /" + baseFont +
           " /Encoding /Identity-H\r/DescendantFonts [" + integer(descendant) +
           " 0 R] /ToUnicode " + integer(toUnicode) + " 0 R >>");
    record("endobj");
    startObject(descendant);
    // Glyphs not listed in the subset's /W array take /DW, the advance of glyph 0.
    record("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + baseFont +
           "\r/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
           "\r/FontDescriptor " +
           integer(descriptor) + " 0 R /CIDToGIDMap /Identity /DW " + integer(face.advance(0)) +
           "\r/W " + font.subset.widths() + " >>");
    record("endobj");
    const auto& box = face.boundingBox();
    // The flag bits follow the face: 1 for fixed pitch, 2 for serif and 64 for a non-zero italic
    // angle, with 32 set in every case.
    const int flags = (face.fixedPitch() ? 1 : 0) | (face.serif() ? 2 : 0) | 32 |
                      (face.italicAngle() != 0 ? 64 : 0);
    startObject(descriptor);
    record("<< /Type /FontDescriptor /FontName /" + baseFont + " /Flags " + integer(flags) +
           "\r/FontBBox [" + integer(box[0]) + " " + integer(box[1]) + " " + integer(box[2]) + " " +
           integer(box[3]) + "] /ItalicAngle " + integer(face.italicAngle()) + " /Ascent " +
           integer(face.ascent()) + " /Descent " + integer(face.descent()) + " /CapHeight " +
           integer(face.capHeight()) + " /StemV " + integer(font.stem) + "\r/FontFile2 " +
           integer(program) + " 0 R >>");
    record("endobj");
    const std::shared_ptr<const FontProgram> cut = fontProgram(font.subset);
    writeStreamObject(
        program, "/Length1 " + integer(static_cast<long long>(cut->size)) + " /Filter /FlateDecode",
        cut->packed);
    writeStreamObject(toUnicode, "/Filter /FlateDecode", cut->packedToUnicode);
    // Only fonts that drew something reach the resources; unused ones were left out above.
    fontResources_ += "/" + font.name + " " + integer(font.number) + " 0 R \r";
}

namespace {

// A picture as the writer puts it into a file: pixel and palette data already encoded.
struct EncodedImage {
    // bits is the bit depth of the source pixels: 24 means 8-bit components, and 1, 4 or 8 mean
    // palette indexes.
    int width = 0;
    int height = 0;
    int bits = 0;
    std::string pixels;
    std::string palette;
};

// The whole file in one read; empty when it cannot be read.
std::vector<std::uint8_t> readWhole(const std::filesystem::path& path, std::uintmax_t size) {
    // The size comes from the caller's earlier file_size. A file that has since shrunk fails the
    // read and gives an empty vector, which decodeBmp rejects.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    if (!in ||
        !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        return {};
    }
    return bytes;
}

// Decodes an uncompressed 1, 4, 8 or 24-bit Windows bitmap into the writer's rows: bottom-up,
// RGB (or one grey byte) for 24 bits, packed indexes with an RGB (or grey) palette otherwise.
struct DecodedBmp {
    // pixels holds height rows of the kept row width. palette holds 2^bits entries of 3 bytes in
    // colour or 1 in grey, and stays empty for 24 bits.
    int width = 0;
    int height = 0;
    int bits = 0;
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> palette;
};

// Returns nullopt for anything it does not handle: not "BM", compressed, a header under 40 bytes,
// zero or negative width, a zero height, another bit depth, or data shorter than the header
// claims.
std::optional<DecodedBmp> decodeBmp(const std::vector<std::uint8_t>& bytes, bool colour) {
    constexpr std::size_t kFileHeader = 14;
    constexpr std::size_t kInfoHeader = 40;
    // 54 bytes cover every header field read below, so the unchecked reads at offsets up to 49
    // stay inside the vector.
    if (bytes.size() < kFileHeader + kInfoHeader || bytes[0] != 'B' || bytes[1] != 'M') {
        return std::nullopt;
    }
    // Fields of the file header and the info header: pixel data offset (10), info header size
    // (14), width (18), height (22), bit count (28), compression (30) and colours used (46).
    const std::uint64_t dataOffset = readU32(bytes, 10);
    const std::uint64_t headerSize = readU32(bytes, 14);
    const auto width = static_cast<std::int32_t>(readU32(bytes, 18));
    const auto storedHeight = static_cast<std::int32_t>(readU32(bytes, 22));
    const int bits = readU16(bytes, 28);
    const std::uint32_t compression = readU32(bytes, 30);
    const std::uint32_t coloursUsed = readU32(bytes, 46);
    // INT32_MIN is refused because its negation does not fit the int height kept below.
    if (headerSize < kInfoHeader || compression != 0 || width <= 0 || storedHeight == 0 ||
        storedHeight == INT32_MIN || (bits != 1 && bits != 4 && bits != 8 && bits != 24)) {
        return std::nullopt;
    }
    // A negative height marks rows stored top row first.
    const bool topDown = storedHeight < 0;
    const auto height = static_cast<std::uint64_t>(
        topDown ? -static_cast<std::int64_t>(storedHeight) : storedHeight);
    const auto columns = static_cast<std::uint64_t>(width);

    DecodedBmp decoded;
    decoded.width = width;
    decoded.height = static_cast<int>(height);
    decoded.bits = bits;
    if (bits != 24) {
        // The palette always gets 2^bits entries, so every index the pixels can hold is covered.
        const std::size_t entries = std::size_t{1} << bits;
        const std::size_t stored =
            coloursUsed == 0 ? entries : std::min<std::size_t>(coloursUsed, entries);
        // The palette follows the info header, whose own size is used here rather than 40, so
        // larger headers are read correctly.
        const std::uint64_t paletteStart = kFileHeader + headerSize;
        if (paletteStart + stored * 4 > bytes.size()) {
            return std::nullopt;
        }
        // A grey picture keeps a one-byte grey palette, turning the indexed colour space into
        // DeviceGray.
        decoded.palette.resize(entries * (colour ? 3 : 1));
        std::uint8_t* out = decoded.palette.data();
        for (std::size_t i = 0; i < entries; ++i) {
            const std::size_t at = paletteStart + i * 4;
            // Entries are stored blue, green, red and a fourth byte that is ignored.
            const unsigned blue = i < stored ? bytes[at] : 0;
            const unsigned green = i < stored ? bytes[at + 1] : 0;
            const unsigned red = i < stored ? bytes[at + 2] : 0;
            if (colour) {
                *out++ = static_cast<std::uint8_t>(red);
                *out++ = static_cast<std::uint8_t>(green);
                *out++ = static_cast<std::uint8_t>(blue);
            } else {
                *out++ = grey(red, green, blue);
            }
        }
    }

    // Stored rows are padded to 4 bytes and kept rows are not. With width 10, 24 bits stores 32
    // bytes and keeps 30 in colour or 10 in grey, and 4 bits stores 8 and keeps 5.
    const std::uint64_t storedRow = (static_cast<std::uint64_t>(bits) * columns + 31) / 32 * 4;
    const std::uint64_t keptRow = bits == 24 ? columns * (colour ? 3 : 1)
                                             : (static_cast<std::uint64_t>(bits) * columns + 7) / 8;
    // The check is done in 64 bits and by subtraction, so a huge row size or offset cannot wrap
    // around and pass.
    if (dataOffset > bytes.size() || storedRow * height > bytes.size() - dataOffset) {
        return std::nullopt;
    }
    decoded.pixels.resize(keptRow * height);
    for (std::uint64_t row = 0; row < height; ++row) {
        // Rows go out bottom-up whatever the order they are stored in.
        const std::uint64_t storedIndex = topDown ? height - 1 - row : row;
        // row is the output row; storedIndex picks the matching stored row.
        const std::uint8_t* in = bytes.data() + dataOffset + storedIndex * storedRow;
        std::uint8_t* out = decoded.pixels.data() + row * keptRow;
        if (bits != 24) {
            // Indexes are copied as packed bytes; only the 4-byte padding is dropped.
            std::copy_n(in, keptRow, out);
            continue;
        }
        // Stored pixels are blue, green, red. They are reordered to RGB, or turned into one grey
        // byte.
        for (std::uint64_t x = 0; x < columns; ++x, in += 3) {
            if (colour) {
                *out++ = in[2];
                *out++ = in[1];
                *out++ = in[0];
            } else {
                *out++ = grey(in[2], in[1], in[0]);
            }
        }
    }
    return decoded;
}

// The logo and the stamp of a company go into every document of a batch: the encoded picture is
// kept, keyed by the file as it is on disk, so each is read and encoded once.
struct ImageKey {
    // Size and modification time are in the key, so a file replaced on disk is read again. The
    // colour mode and both encoding switches are in it too because they change the encoded bytes.
    std::string path;
    std::uintmax_t size;
    std::filesystem::file_time_type modified;
    bool colour;
    bool ascii85;
    bool compressed;
    friend bool operator==(const ImageKey&, const ImageKey&) = default;
};

// A company prints with two pictures; a few companies in one run stay within this.
KeptValues<ImageKey, EncodedImage, 8>& imageCache() {
    // A single process-wide store of up to 8 pictures, shared by all writers.
    static KeptValues<ImageKey, EncodedImage, 8> cache;
    return cache;
}

}  // namespace

// Returns false and writes nothing when the file is missing, unreadable or not a bitmap decodeBmp
// accepts.
bool classModulPDF::LoadImgFromBMPFile(const std::string& name, const std::filesystem::path& path,
                                       int colourMode) {
    std::error_code error;
    // These error_code overloads report failure without throwing, so a missing file just gives
    // false.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return false;
    const auto modified = std::filesystem::last_write_time(path, error);
    if (error) return false;
    // Colour mode 0 means RGB; any other value means grey.
    const bool colour = colourMode == 0;
    ImageKey key{path.string(), size, modified, colour, encodeASCII85_, compressImages_};
    // A kept picture is written without reading the file; its filters are rebuilt from the kept
    // width and bit depth.
    if (auto cached = imageCache().find(key)) {
        writeImage(name, cached->pixels, cached->palette, cached->width, cached->height,
                   cached->bits, colourMode,
                   imageFilters(cached->bits == 24, colour ? 3 : 1, cached->width));
        return true;
    }
    const std::optional<DecodedBmp> decoded = decodeBmp(readWhole(path, size), colour);
    if (!decoded) return false;
    const std::size_t pixelBytes = colour ? 3 : 1;
    // 24-bit pixels are filtered row by row with the predictor before deflation. Indexed pixels
    // and the palette are only deflated, and there is no palette for 24 bits.
    EncodedImage image{
        decoded->width, decoded->height, decoded->bits,
        decoded->bits == 24
            ? encodeImageData(decoded->pixels,
                              pixelBytes * static_cast<std::size_t>(decoded->width), pixelBytes)
            : encodeImageData(decoded->pixels),
        decoded->bits == 24 ? std::string() : encodeImageData(decoded->palette)};
    // The picture is written before it is kept, and keep then takes it over by move, so the bytes
    // are never copied.
    writeImage(name, image.pixels, image.palette, image.width, image.height, image.bits, colourMode,
               imageFilters(image.bits == 24, colour ? 3 : 1, image.width));
    imageCache().keep(std::move(key), std::move(image));
    return true;
}

// With compression on, data is deflated, after predictor filtering when rowBytes is not 0. ASCII85
// is then applied on top when enabled, and with neither the bytes pass through unchanged.
std::string classModulPDF::encodeImageData(std::span<const std::uint8_t> data, std::size_t rowBytes,
                                           std::size_t pixelBytes) const {
    std::string packed;
    if (compressImages_) {
        packed = rowBytes > 0 ? deflated(predicted(data, rowBytes, pixelBytes))
                              : deflated(std::string_view(
                                    reinterpret_cast<const char*>(data.data()), data.size()));
        // From here on data points at the deflated bytes in packed, which outlives the return
        // below.
        data = {reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size()};
    }
    if (encodeASCII85_) {
        return ascii85(data);
    }
    return std::string(reinterpret_cast<const char*>(data.data()), data.size());
}

// The result starts with "\r" because it is appended straight after /Height. writeImage strips
// that character for palettes.
std::string classModulPDF::imageFilters(bool predicted, int colours, int columns) const {
    // Predictor 15 lets each row carry its own PNG filter type byte, which is what predicted()
    // writes. Colors and Columns must match the row width it used.
    const std::string parameters = "<< /Predictor 15 /Colors " + integer(colours) +
                                   " /BitsPerComponent 8 /Columns " + integer(columns) + " >>";
    // Filters are listed in decoding order, ASCII85 first. Its entry in DecodeParms is null, since
    // only the Flate stage has parameters.
    if (compressImages_ && encodeASCII85_) {
        return "\r/Filter [/ASCII85Decode /FlateDecode]" +
               (predicted ? "\r/DecodeParms [null " + parameters + "]" : std::string());
    }
    if (compressImages_) {
        return "\r/Filter /FlateDecode" +
               (predicted ? "\r/DecodeParms " + parameters : std::string());
    }
    // With neither switch on, no /Filter entry is written and the data is raw.
    return encodeASCII85_ ? "\r/Filter /ASCII85Decode" : "";
}

// Encoded the same way as a bitmap file but not kept, so the arrays are encoded on each call.
void classModulPDF::LoadImgFromArray(const std::string& name, std::span<const std::uint8_t> pixels,
                                     std::span<const std::uint8_t> palette, int width, int height,
                                     int bitsPerPixel, int colourMode) {
    const std::size_t pixelBytes = colourMode == 0 ? 3 : 1;
    writeImage(
        name,
        bitsPerPixel == 24
            ? encodeImageData(pixels, pixelBytes * static_cast<std::size_t>(width), pixelBytes)
            : encodeImageData(pixels),
        bitsPerPixel == 24 ? std::string() : encodeImageData(palette), width, height, bitsPerPixel,
        colourMode, imageFilters(bitsPerPixel == 24, static_cast<int>(pixelBytes), width));
}

// A JPEG is copied as it is under DCTDecode, wrapped in ASCII85 when that is enabled.
// compressImages_ does not apply to it.
bool classModulPDF::LoadImgFromJPEGFile(const std::string& name,
                                        const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return false;
    const std::vector<std::uint8_t> bytes = readWhole(path, size);
    // The whole file is read once, and inspect gives its size and component count. Returns false
    // without writing anything when no frame is found.
    const std::optional<JpegFile::Frame> frame = JpegFile::inspect(bytes);
    if (!frame) return false;
    const std::string data =
        encodeASCII85_ ? ascii85(bytes)
                       : std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // A 3-component JPEG is written as RGB and anything else as grey. Passing 24 keeps writeImage
    // from adding a palette object.
    writeImage(name, data, {}, frame->width, frame->height, 24, frame->components == 3 ? 0 : 1,
               encodeASCII85_ ? "\r/Filter [/ASCII85Decode /DCTDecode]" : "\r/Filter /DCTDecode");
    return true;
}

// Takes three consecutive numbers: the image, then its length, then the palette for indexed
// pictures. The dictionary refers to number + 1 and number + 2 ahead, so nothing may start an
// object in between.
void classModulPDF::writeImage(const std::string& name, std::string_view data,
                               std::string_view lookup, int width, int height, int bitsPerPixel,
                               int colourMode, const std::string& filters) {
    const std::string colourSpace = colourMode == 0 ? "DeviceRGB" : "DeviceGray";
    startObject();
    const int number = highestObject_;
    record("<<\r/Type /XObject\r/Subtype /Image\r/Name /" + name + "\r/Width " + integer(width) +
           "\r/Height " + integer(height) + filters);
    if (bitsPerPixel == 24) {
        // Indexed pictures get [/Indexed base hival palette], where hival = 2^bits - 1. At 8 bits,
        // for example, this gives "/Indexed /DeviceRGB 255 n 0 R".
        record("/BitsPerComponent 8\r/ColorSpace /" + colourSpace + "\r/Length " +
               integer(number + 1) + " 0 R");
    } else {
        record("/BitsPerComponent " + integer(bitsPerPixel) + "\r/ColorSpace [/Indexed /" +
               colourSpace + " " + integer((1LL << bitsPerPixel) - 1) + " " + integer(number + 2) +
               " 0 R]\r/Length " + integer(number + 1) + " 0 R");
    }
    record(">>\rstream");
    write(data);
    record("\rendstream");
    record("endobj");
    // The image joins the XObject resources written to object 4 at close.
    imageResources_ += "/" + name + " " + integer(number) + " 0 R \r";
    startObject();
    // The length object holds only the byte count of the data, which is known once it has been
    // written.
    record(integer(static_cast<long long>(data.size())));
    record("endobj");
    if (bitsPerPixel != 24) {
        startObject();
        // The palette is never compressed through a predictor.
        const std::string paletteFilters = imageFilters(false, 0, 0);
        // The palette was encoded with the same switches as the pixels but with no predictor, so
        // it gets the same filters without DecodeParms.
        record("<<" + (paletteFilters.empty() ? std::string() : paletteFilters.substr(1) + "\r") +
               "/Length " + integer(static_cast<long long>(lookup.size())) + " >>\rstream");
        write(lookup);
        record("\rendstream");
        record("endobj");
    }
}

// The margin box in points, shared by the form bounding box and the page tree's CropBox.
std::string classModulPDF::boxAroundMargin() const {
    return number(margin_) + " " + number(margin_) + " " + number(pageWidth_ - margin_) + " " +
           number(pageHeight_ - margin_);
}

// Starts a form XObject whose content follows until EndObject. Only forms started before a page's
// BeginPage are drawn on that page.
void classModulPDF::StartObject(const std::string& name, int pageOptions) {
    startObject();
    const int number = highestObject_;
    record("<<\r/Type /XObject\r/Subtype /Form\r/FormType 1\r/Name /" + name + "\r/BBox [" +
           boxAroundMargin() + "]\r/Matrix [1 0 0 1 0 0]\r/Length " + integer(number + 1) +
           " 0 R >>\rstream");
    // The stream length is counted from here, just after the "stream" line, up to the "endstream"
    // line.
    streamStart_ = offset_;
    formResources_ += "/" + name + " " + integer(number) + " 0 R \r";
    // The page options are kept so each later BeginPage can decide whether to draw this form.
    formObjects_.push_back({name, pageOptions});
}

// Closes the stream started by StartObject or BeginPage. The next number becomes its length
// object, which matches the reference written earlier only if no other object was started in
// between.
void classModulPDF::closeStream() {
    const std::uint64_t length = offset_ - streamStart_;
    record("endstream");
    record("endobj");
    startObject();
    record(integer(static_cast<long long>(length)));
    record("endobj");
}

void classModulPDF::EndObject() { closeStream(); }

// Takes the page object and its content stream, and leaves the stream open for drawing until
// EndPage. Returns the page count so far, starting at 1.
int classModulPDF::BeginPage() {
    ++pages_;
    startObject();
    const int page = highestObject_;
    // The page has no resources of its own; it takes object 4 through the page tree.
    record("<<\r/Type /Page\r/Parent 3 0 R\r/Contents " + integer(page + 1) + " 0 R\r>>");
    record("endobj");
    pageList_ += integer(page) + " 0 R ";
    startObject();
    record("<< /Length " + integer(page + 2) + " 0 R >>\rstream");
    streamStart_ = offset_;
    const bool even = pages_ % 2 == 0;
    for (const FormObject& form : formObjects_) {
        const int options = form.pageOptions;
        // Options 7 draw on every page, bit 2 on even pages and bit 4 on odd pages, with bit 8
        // leaving out page 1. For options 12, pages 3 and 5 get the form and page 1 does not;
        // options 6 give every page.
        const bool selected = (options & 7) == 7 || (even && (options & 2) != 0) ||
                              (!even && (options & 4) != 0 && !(pages_ == 1 && (options & 8) != 0));
        if (selected) {
            DrawObject(form.name);
        }
    }
    // Each content stream starts with the default graphics state, where horizontal scaling is
    // 100%. The stored value is reset so Length measures as the page will draw.
    horizontalScaling_ = 100;
    return pages_;
}

void classModulPDF::EndPage() { closeStream(); }

// Finishes the document. No drawing calls can follow, and any page or form must already be closed.
void classModulPDF::ClosePDFFile() {
    // Written first because they add their entries to fontResources_, which object 4 below needs.
    for (EmbeddedFont& font : embedded_) {
        writeEmbeddedFont(font);
    }
    startObject(4);
    std::string resources = "<<\r";
    if (!fontResources_.empty()) {
        resources += "/Font <<\r" + fontResources_ + ">>\r";
    }
    resources += "/ProcSet [/PDF /Text";
    if (!imageResources_.empty()) {
        resources += " /ImageB /ImageC /ImageI";
    }
    resources += " ]\r";
    // Images and forms share the one XObject dictionary.
    if (!imageResources_.empty() || !formResources_.empty()) {
        resources += "/XObject <<\r" + imageResources_ + "\r" + formResources_ + ">>\r";
    }
    record(resources + ">>");
    record("endobj");

    // The page tree carries MediaBox, CropBox, Rotate and Resources, and every page inherits them.
    startObject(3);
    record("<<\r/Type /Pages\r/Count " + integer(pages_) + "\r/MediaBox [0 0 " +
           number(pageWidth_) + " " + number(pageHeight_) + "]\r/CropBox [" + boxAroundMargin() +
           "]\r" + (orientation_ == 1 ? "/Rotate 90" : "") + "\r/Kids [" + pageList_ +
           " ]\r/Resources 4 0 R\r>>");
    record("endobj");

    // Taken before the "xref" line, since startxref must point at that line.
    const std::uint64_t crossReference = offset_;
    record("xref");
    record("0 " + integer(highestObject_ + 1));
    record("0000000000 65535 f");
    // Each entry is a 10-digit offset, a generation and a flag, which with CR LF makes the fixed
    // 20 bytes per entry the table needs.
    for (int object = 1; object <= highestObject_; ++object) {
        std::string entry =
            integer(static_cast<long long>(objectOffsets_[static_cast<std::size_t>(object)]));
        entry.insert(0, 10 - std::min<std::size_t>(entry.size(), 10), '0');
        record(entry + " 00000 n");
    }
    // Size is one more than the highest number because it counts object 0.
    record("trailer\r<<\r/Size " + integer(highestObject_ + 1) + "\r/Info 1 0 R\r/Root 2 0 R\r>>");
    record("startxref\r" + integer(static_cast<long long>(crossReference)));
    record("%%EOF\r");
    closeFile();
}

// Returns the width in user units that DrawText would give this text. It returns 0 for an unknown
// or unmeasured font, or while the scale mode is unknown.
double classModulPDF::Length(const std::string& typed, const std::string& fontName,
                             double fontSize) const {
    // Uses the same PrintableText::of filtering as DrawText, so the measured characters are the
    // drawn ones.
    const std::string text = PrintableText::of(typed);
    if (const EmbeddedFont* font = embeddedFont(fontName)) {
        if (!font->measured || pointsPerUnit_ == 0) return 0;
        const TrueTypeFont& face = font->subset.face();
        long long sum = 0;
        for (std::size_t pos = 0; pos < text.size();) {
            // Adds up the advances of the glyphs showGlyphs would draw, '?' fallbacks included.
            sum += face.advance(glyphOf(face, Windows1252::decodeUtf8(text, pos)));
        }
        return width(sum, fontSize);
    }
    const auto found = fontIndex_.find(AsciiText::upper(fontName));
    if (found == fontIndex_.end() || pointsPerUnit_ == 0) {
        return 0;
    }
    const FontMetrics& metrics = fontMetrics_[found->second];
    // Legacy fonts are measured byte by byte in Windows-1252, the encoding DrawText writes them
    // in. Codes outside the table use the missing width.
    const std::string bytes = Windows1252::fromUtf8(text);
    long long sum = 0;
    for (char c : bytes) {
        const int code = static_cast<unsigned char>(c);
        sum += (code >= metrics.widths->firstChar && code <= metrics.widths->lastChar)
                   ? metrics.widths->advance[static_cast<std::size_t>(code)]
                   : metrics.missingWidth;
    }
    return width(sum, fontSize);
}

// Example: 5000 thousandths at size 12 and 100% scaling make 60 points, and at 72/25.4 points per
// unit that is about 21.17 units.
double classModulPDF::width(long long thousandths, double fontSize) const {
    const double points =
        static_cast<double>(thousandths) * fontSize / 1000 * horizontalScaling_ / 100;
    return points / pointsPerUnit_;
}

void classModulPDF::DrawText(double x, double y, const std::string& typed,
                             const std::string& fontName, double fontSize, int alignment,
                             double rotation) {
    const std::string text = PrintableText::of(typed);
    // Nothing to show selects no font: an embedded font whose glyphs were never drawn is left
    // out of the resources, and a page that named it would name an undeclared font.
    if (text.empty()) return;
    // Alignment 1 puts x at the right end of the text and 2 at its centre; any other value puts it
    // at the left.
    if (alignment == 1) {
        x -= Length(text, fontName, fontSize);
    } else if (alignment == 2) {
        x -= Length(text, fontName, fontSize) / 2;
    }
    record("BT");
    // The font name is written exactly as given, so it must be the name used when the font was
    // loaded, although the lookups here ignore case.
    record("/" + fontName + " " + number(fontSize) + " Tf");
    const std::string position = number(toPoints(x)) + " " + number(toPoints(y));
    if (rotation == 0) {
        record(position + " Td");
    } else {
        // At 90 degrees the matrix prints as "0 1 -1 0 x y Tm", because the cosine rounds to 0 at
        // three decimals.
        const double angle = rotation * kPi / 180;
        const double cosine = std::cos(angle);
        const double sine = std::sin(angle);
        record(number(cosine) + " " + number(sine) + " " + number(-sine) + " " + number(cosine) +
               " " + position + " Tm");
    }
    // Embedded fonts are drawn by glyph index. Legacy fonts are drawn as an escaped Windows-1252
    // literal.
    const auto found = embeddedIndex_.find(AsciiText::upper(fontName));
    if (found != embeddedIndex_.end()) {
        record(showGlyphs(embedded_[found->second], text));
    } else {
        record("(" + escaped(Windows1252::fromUtf8(text)) + ") Tj");
    }
    record("ET");
}

// Bit 1 strokes, bit 2 closes and bit 4 fills. For example, 7 gives b, 5 gives B, 6 gives f, 3
// gives h and then S, and 0 paints nothing, so the path stays open for more segments.
void classModulPDF::paint(int options) {
    if ((options & 7) == 7) {
        record("b");
    } else if ((options & 5) == 5) {
        record("B");
    } else if ((options & 4) != 0) {
        record("f");
    } else if ((options & 2) != 0) {
        record("h");
        if ((options & 1) != 0) {
            record("S");
        }
    } else if ((options & 1) != 0) {
        record("S");
    }
}

void classModulPDF::MoveTo(double x, double y) {
    record(number(toPoints(x)) + " " + number(toPoints(y)) + " m");
}

void classModulPDF::LineTo(double x, double y, int options) {
    record(number(toPoints(x)) + " " + number(toPoints(y)) + " l");
    paint(options);
}

void classModulPDF::Curve(double x1, double y1, double x2, double y2, double x3, double y3,
                          int options) {
    record(number(toPoints(x1)) + " " + number(toPoints(y1)) + " " + number(toPoints(x2)) + " " +
           number(toPoints(y2)) + " " + number(toPoints(x3)) + " " + number(toPoints(y3)) + " c");
    paint(options);
}

// Coordinates are in user units; MoveTo, LineTo and Curve convert them themselves.
void classModulPDF::Rectangle(double x, double y, double width, double height, int options,
                              double radius) {
    // "n" ends any path left open without painting it, so the rectangle starts a new path.
    record("n");
    if (radius <= 0) {
        record(number(toPoints(x)) + " " + number(toPoints(y)) + " " + number(toPoints(width)) +
               " " + number(toPoints(height)) + " re");
    } else {
        // The radius is capped at half of each side: radius 10 on a 12 by 30 box gives r = 6 and
        // control offset k = 3.3.
        const double r = std::min({radius, width / 2, height / 2});
        const double k = 0.55 * r;
        const double right = x + width;
        const double top = y + height;
        // LineTo and Curve are called without paint options here, so the outline is painted once
        // at the end.
        MoveTo(x + r, y);
        LineTo(right - r, y);
        Curve(right - r + k, y, right, y + r - k, right, y + r);
        LineTo(right, top - r);
        Curve(right, top - r + k, right - r + k, top, right - r, top);
        LineTo(x + r, top);
        Curve(x + r - k, top, x, top - r + k, x, top - r);
        LineTo(x, y + r);
        Curve(x, y + r - k, x + r - k, y, x + r, y);
    }
    paint(options);
}

// The matrix scales by width and by minus height, so the picture's unit square runs from y to y -
// height in the current space.
void classModulPDF::DrawImg(const std::string& name, double x, double y, double width,
                            double height) {
    record("q\r" + number(toPoints(width)) + "  0 0 -" + number(toPoints(height)) + " " +
           number(toPoints(x)) + " " + number(toPoints(y)) + " cm\r/" + name + " Do\rQ");
}

void classModulPDF::DrawObject(const std::string& name) { record("/" + name + " Do"); }

void classModulPDF::SaveState() { record("q"); }

void classModulPDF::RestoreState() { record("Q"); }

// Only the translation e, f is converted to points; a to d are taken as plain factors.
void classModulPDF::Transform(double a, double b, double c, double d, double e, double f) {
    record(number(a) + " " + number(b) + " " + number(c) + " " + number(d) + " " +
           number(toPoints(e)) + " " + number(toPoints(f)) + " cm");
}

void classModulPDF::setColour(std::int32_t colour, bool fill) {
    // Values from 0 to -255 are grey levels: 0 gives "0 g" and -255 gives "1 g".
    if (colour <= 0 && colour >= -255) {
        record(number(-colour / 255.0) + (fill ? " g" : " G"));
        return;
    }
    // Any other value is read as bytes red, green, blue from the lowest up: 0x336699 gives "0.6
    // 0.4 0.2 rg".
    const auto packed = static_cast<std::uint32_t>(colour);
    record(number((packed & 0xFF) / 255.0) + " " + number(((packed >> 8) & 0xFF) / 255.0) + " " +
           number(((packed >> 16) & 0xFF) / 255.0) + (fill ? " rg" : " RG"));
}

void classModulPDF::SetColorFill(std::int32_t colour) { setColour(colour, true); }

void classModulPDF::SetColorStroke(std::int32_t colour) { setColour(colour, false); }

void classModulPDF::SetLineWidth(double width) { record(number(toPoints(width)) + " w"); }

void classModulPDF::SetDash(double dashOn, double dashOff) {
    // Both values 0 select a solid line.
    if (dashOn == 0 && dashOff == 0) {
        record("[ ] 0 d");
    } else {
        record("[" + number(toPoints(dashOn)) + " " + number(toPoints(dashOff)) + "] 0 d");
    }
}

void classModulPDF::SetTextHorizontalScaling(double percent) {
    // Stored as well, because Length scales the widths it measures by this percentage.
    horizontalScaling_ = percent;
    record(number(percent) + " Tz");
}

}  // namespace quorint
