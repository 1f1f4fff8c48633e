// Writing speed of the PDF writer on a page as dense as an invoice, and its memory use as the
// page count grows (the writer streams, so the peak heap must not follow the page count). The
// comparison page is drawn by this writer and by libharu in the same run: six standard fonts,
// 250 texts at 80 % scaling, 20 rectangles and 20 lines, one 626 x 240 picture; documents of one
// page (the invoice case, where the picture is paid for every document) and of 200 pages, with
// their file sizes: the picture raw, through ASCII85 alone, or compressed; libharu without and
// with compression. An invoice drawn by the layout with an 800 x 300 logo and a 300 x 300 stamp
// gives the size a company's documents have.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "core/output/layouts/InvoiceLayout.h"
#include "core/output/pdf/classModulPDF.h"
#include "core/platform/SystemClock.h"

#ifdef QUORINT_WITH_LIBHARU
#include <hpdf.h>
#endif

namespace {

// Every heap block carries its size in front so that the live total can be followed.
std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* allocate(std::size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    *reinterpret_cast<std::size_t*>(block) = size;
    const long long live = liveBytes += static_cast<long long>(size);
    long long peak = peakBytes.load();
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
    }
    return block + kHeader;
}

void release(void* pointer) {
    if (pointer == nullptr) {
        return;
    }
    auto* block = static_cast<unsigned char*>(pointer) - kHeader;
    liveBytes -= static_cast<long long>(*reinterpret_cast<std::size_t*>(block));
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* pointer) noexcept { release(pointer); }
void operator delete[](void* pointer) noexcept { release(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { release(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { release(pointer); }

namespace {

using quorint::classModulPDF;

constexpr int kLogoWidth = 626;
constexpr int kLogoHeight = 240;

// A 24-bit logo the size the invoice layouts print, with enough variety to defeat the "z" group
// of ASCII85.
std::filesystem::path logoFile() {
    static const std::filesystem::path path = [] {
        const auto file = std::filesystem::temp_directory_path() / "quorint-bench-logo.bmp";
        const std::uint32_t row = (kLogoWidth * 3 + 3) / 4 * 4;
        const std::uint32_t dataSize = row * kLogoHeight;
        std::string bytes(54, '\0');
        auto put32 = [&bytes](std::size_t at, std::uint32_t value) {
            for (int i = 0; i < 4; ++i) {
                bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
            }
        };
        bytes[0] = 'B';
        bytes[1] = 'M';
        put32(2, 54 + dataSize);
        put32(10, 54);
        put32(14, 40);
        put32(18, kLogoWidth);
        put32(22, kLogoHeight);
        bytes[26] = 1;
        bytes[28] = 24;
        for (std::uint32_t y = 0; y < kLogoHeight; ++y) {
            std::string line(row, '\0');
            for (std::uint32_t x = 0; x < kLogoWidth * 3; ++x) {
                line[x] = static_cast<char>((x * 7 + y * 13) & 0xFF);
            }
            bytes += line;
        }
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }();
    return path;
}

std::filesystem::path outputFile() {
    return std::filesystem::temp_directory_path() / "quorint-bench.pdf";
}

void declareResources(classModulPDF& pdf) {
    pdf.LoadFont("Fnt1", "Arial", 0);
    pdf.LoadFont("Fnt2", "Arial", 1);
    pdf.LoadFont("Fnt3", "Arial", 2);
    pdf.LoadFont("Fnt4", "Arial", 3);
    pdf.LoadFont("Fnt5", "Times New Roman", 1);
    pdf.LoadFont("Fnt6", "Courier New", 0);
    if (!pdf.LoadImgFromBMPFile("Logo", logoFile(), 0)) {
        std::abort();
    }
}

// About 250 texts, 30 lines and 10 rectangles, the picture: one invoice of 23 lines.
void drawInvoicePage(classModulPDF& pdf) {
    pdf.BeginPage();
    pdf.DrawImg("Logo", 10, 287, 55, 21);
    pdf.SetColorFill(0x804020);
    pdf.SetTextHorizontalScaling(80);
    for (int i = 0; i < 12; ++i) {
        pdf.DrawText(5, 260 - 4 * i, "Furnizor: Ondrevia Servicii SRL, Str. Lunga nr. 12, Brașov",
                     "Fnt4", 9);
        pdf.DrawText(120, 260 - 4 * i, "Cumpărător: Client Exemplu SA, Cluj-Napoca", "Fnt3", 9);
    }
    pdf.SetTextHorizontalScaling(100);
    pdf.DrawText(105, 205, "FACTURA FISCALA", "Fnt5", 14, 2);
    pdf.SetLineWidth(0.2);
    pdf.Rectangle(5, 30, 200, 170, 1, 2);
    for (int row = 0; row < 23; ++row) {
        const double y = 192 - 6.5 * row;
        const std::string n = std::to_string(row + 1);
        pdf.DrawText(8, y, n, "Fnt1", 8, 2);
        pdf.DrawText(14, y, "Produs sau serviciu numarul " + n + " (bucati)", "Fnt1", 8);
        pdf.DrawText(100, y, "buc", "Fnt1", 8, 2);
        pdf.DrawText(120, y, "12.000", "Fnt6", 8, 1);
        pdf.DrawText(140, y, "1,234.56", "Fnt1", 8, 1);
        pdf.DrawText(160, y, "14,814.72", "Fnt1", 8, 1);
        pdf.DrawText(175, y, "19%", "Fnt1", 8, 1);
        pdf.DrawText(190, y, "2,814.80", "Fnt1", 8, 1);
        pdf.DrawText(203, y, "ok", "Fnt2", 8, 1);
        pdf.MoveTo(5, y - 2);
        pdf.LineTo(205, y - 2, 1);
    }
    for (int i = 0; i < 9; ++i) {
        pdf.Rectangle(5 + 22 * i, 10, 20, 15, 5);
    }
    for (int i = 0; i < 7; ++i) {
        pdf.MoveTo(30 + 25 * i, 30);
        pdf.LineTo(30 + 25 * i, 200, 1);
        pdf.DrawText(30 + 25 * i, 27, "Total", "Fnt2", 8, 1);
    }
    pdf.EndPage();
}

void writeDocument(int pages, bool legacyFonts = false) {
    classModulPDF pdf;
    pdf.LegacyFonts(legacyFonts);
    pdf.ScaleMode(2);
    pdf.EncodeASCII85(true);
    std::string name = outputFile().string();
    pdf.InitPDFFile(name);
    declareResources(pdf);
    for (int page = 0; page < pages; ++page) {
        drawInvoicePage(pdf);
    }
    pdf.ClosePDFFile();
}

void BM_InvoicePage(benchmark::State& state) {
    logoFile();
    for (auto _ : state) {
        writeDocument(1);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["pages_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(outputFile()));
}
BENCHMARK(BM_InvoicePage)->Unit(benchmark::kMillisecond);

// The same page with the old fonts, neither embedded nor cut.
void BM_InvoicePageLegacyFonts(benchmark::State& state) {
    logoFile();
    for (auto _ : state) {
        writeDocument(1, true);
    }
    state.counters["pages_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(outputFile()));
}
BENCHMARK(BM_InvoicePageLegacyFonts)->Unit(benchmark::kMillisecond);

// Heap growth above the level before the document, and the resident peak of the process.
void BM_ManyPages(benchmark::State& state) {
    logoFile();
    const int pages = static_cast<int>(state.range(0));
    long long growth = 0;
    for (auto _ : state) {
        const long long before = liveBytes.load();
        peakBytes = before;
        writeDocument(pages);
        growth = peakBytes.load() - before;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_heap_growth_bytes"] = static_cast<double>(growth);
    state.counters["max_rss_kib"] = static_cast<double>(usage.ru_maxrss);
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(outputFile()));
    state.counters["pages_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations() * pages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ManyPages)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

// The pixels the comparison page prints, the same bytes for both writers.
const std::vector<std::uint8_t>& comparisonPixels() {
    static const std::vector<std::uint8_t> pixels = [] {
        std::vector<std::uint8_t> data(std::size_t{kLogoWidth} * kLogoHeight * 3);
        for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7);
        return data;
    }();
    return pixels;
}

constexpr std::array<const char*, 6> kStandardFonts = {
    "Times-Roman",           "Helvetica",          "Helvetica-Bold", "Helvetica-Oblique",
    "Helvetica-BoldOblique", "Courier-BoldOblique"};
constexpr const char* kComparisonText = "Denumire produs 123.45 (Lei)";

void drawComparisonPage(classModulPDF& pdf) {
    pdf.BeginPage();
    pdf.SetLineWidth(0.03);
    for (int r = 0; r < 20; ++r) {
        pdf.Rectangle(3 + r, 8 + r * 30, 200, 20, 1);
        pdf.MoveTo(3, 10 + r * 20);
        pdf.LineTo(590, 10 + r * 20, 1);
    }
    pdf.SetTextHorizontalScaling(80);
    for (int t = 0; t < 250; ++t) {
        const int font = t % 5 + (t % 7 == 0 ? 1 : 0);
        pdf.DrawText(10 + (t % 6) * 90, 800 - (t / 6) * 18, kComparisonText,
                     "F" + std::to_string(font), 9);
    }
    // Placed by its top-left corner, where libharu takes the bottom-left one.
    pdf.DrawImg("Img", 375, 750 + 79, 211, 79);
    pdf.EndPage();
}

// This writer's document of `pages` comparison pages; the picture from memory as it is, or from
// the 24-bit BMP file through ASCII85 as the layouts printed the logo, or with `compressed`
// through Flate and ASCII85 as they print it now. The fonts are the standard ones libharu writes
// too, or with `embedded` the Liberation subsets the layouts print with.
void writeComparison(int pages, bool fromBmp, bool embedded = false, bool compressed = false) {
    classModulPDF pdf;
    pdf.EncodeASCII85(fromBmp);
    pdf.CompressImages(compressed);
    pdf.LegacyFonts(!embedded);
    std::string name = outputFile().string();
    pdf.InitPDFFile(name);
    for (std::size_t i = 0; i < kStandardFonts.size(); ++i) {
        pdf.LoadFontStandard("F" + std::to_string(i), kStandardFonts[i], 0);
    }
    if (fromBmp) {
        if (!pdf.LoadImgFromBMPFile("Img", logoFile(), 0)) std::abort();
    } else {
        pdf.LoadImgFromArray("Img", comparisonPixels(), {}, kLogoWidth, kLogoHeight, 24, 0);
    }
    for (int page = 0; page < pages; ++page) drawComparisonPage(pdf);
    pdf.ClosePDFFile();
}

void reportPages(benchmark::State& state, int pages) {
    state.counters["pages_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations() * pages), benchmark::Counter::kIsRate);
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(outputFile()));
}

// A 24-bit bitmap of the size asked for: with `photo` every pixel differs a little from its
// neighbours, as in a photograph; otherwise flat colours and bars, as a drawn logo or a scanned
// stamp cleaned up.
std::filesystem::path pictureFile(const std::string& name, int width, int height, bool photo) {
    const auto file = std::filesystem::temp_directory_path() / ("quorint-bench-" + name + ".bmp");
    const auto row = static_cast<std::uint32_t>((width * 3 + 3) / 4 * 4);
    const std::uint32_t dataSize = row * static_cast<std::uint32_t>(height);
    std::string bytes(54 + dataSize, '\0');
    auto put32 = [&bytes](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
        }
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, 54 + dataSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    bytes[26] = 1;
    bytes[28] = 24;
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            noise = noise * 1103515245U + 12345U;
            const int jitter = static_cast<int>((noise >> 16) % 24);
            const bool bar = (x / 9) % 3 != 2 && y > height * 2 / 5 && y < height * 4 / 5;
            const std::array<int, 3> rgb =
                photo
                    ? std::array<int, 3>{(x * 255 / width + jitter) % 256,
                                         (y * 255 / height + jitter) % 256, (x + y + jitter) % 256}
                : y < height / 5 ? std::array<int, 3>{20 + 100 * x / width, 60, 140}
                : bar            ? std::array<int, 3>{30, 30, 30}
                                 : std::array<int, 3>{255, 255, 255};
            const std::size_t at =
                54 + static_cast<std::size_t>(y) * row + static_cast<std::size_t>(x) * 3;
            bytes[at] = static_cast<char>(rgb[2]);
            bytes[at + 1] = static_cast<char>(rgb[1]);
            bytes[at + 2] = static_cast<char>(rgb[0]);
        }
    }
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

// The picture as a camera would save it: a baseline JPEG of the bitmap beside it (same name,
// ".jpg"), made by pdftoppm from a page of the bitmap's size.
void jpegBeside(const std::filesystem::path& bitmap, int width, int height) {
    const auto page = std::filesystem::path(bitmap).replace_extension(".pdf");
    {
        classModulPDF pdf;
        pdf.PaperWidth(width);
        pdf.PaperHeight(height);
        pdf.LegacyFonts(true);
        std::string name = page.string();
        pdf.InitPDFFile(name);
        if (!pdf.LoadImgFromBMPFile("Picture", bitmap, 0)) std::abort();
        pdf.BeginPage();
        pdf.DrawImg("Picture", 0, height, width, height);
        pdf.EndPage();
        pdf.ClosePDFFile();
    }
    const auto prefix = std::filesystem::path(bitmap).replace_extension();
    const std::string command =
        "pdftoppm -q -singlefile -r 72 -jpeg '" + page.string() + "' '" + prefix.string() + "'";
    if (std::system(command.c_str()) != 0) std::abort();
    std::filesystem::remove(page);
}

// An invoice of 23 lines drawn by the invoice layout with an 800 x 300 logo and a 300 x 300
// stamp: drawn (argument 0), photographs kept as bitmaps (1), or photographs chosen as JPEG
// files (2), kept beside their bitmaps and carried as they are. Its size and how fast it is
// written; bitmaps are read, compressed and kept by the first document, as in a batch.
void BM_InvoiceWithPictures(benchmark::State& state) {
    const bool photo = state.range(0) != 0;
    const std::string kind = state.range(0) == 0 ? "drawn" : state.range(0) == 1 ? "photo" : "jpeg";
    quorint::LayoutInputs inputs;
    inputs.logo = pictureFile("logo-" + kind, 800, 300, photo);
    inputs.stamp = pictureFile("stamp-" + kind, 300, 300, photo);
    if (state.range(0) == 2) {
        jpegBeside(inputs.logo, 800, 300);
        jpegBeside(inputs.stamp, 300, 300);
    }
    inputs.footer = "Generat cu programul de facturare Quorint";
    inputs.valuePattern = "0.00";
    quorint::PrintRecords::Document document;
    quorint::DocumentRecord& record = document.record;
    record.TipDocument = "Factura";
    record.SerieDocument = "AB";
    record.NumarDocument = "12";
    record.CotaTVA = "19% - Normala";
    record.FurnizorPlatitorTVA = true;
    record.FurnizorNume = "Ondrevia Servicii SRL";
    record.ClientNume = "Client Exemplu SA";
    record.Moneda = "Lei";
    record.ProdusTotalValoare = quorint::Amount::parse("340740.56");
    record.ProdusTotalTVA = quorint::Amount::parse("64740.71");
    record.ProdusTotalGENERAL = quorint::Amount::parse("405481.27");
    for (int i = 1; i <= 23; ++i) {
        document.lines.push_back({i, "Produs sau serviciu numarul " + std::to_string(i), "buc",
                                  "12.000", "1234.56", "14814.72", "2814.80", "19.00"});
    }
    const quorint::SystemClock clock;
    for (auto _ : state) quorint::InvoiceLayout::draw(document, inputs, outputFile(), clock);
    reportPages(state, 1);
    std::error_code ignored;
    for (const auto& picture : {inputs.logo, inputs.stamp}) {
        std::filesystem::remove(picture, ignored);
        std::filesystem::remove(std::filesystem::path(picture).replace_extension(".jpg"), ignored);
    }
}
BENCHMARK(BM_InvoiceWithPictures)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ComparisonRawPicture(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    for (auto _ : state) writeComparison(pages, false);
    reportPages(state, pages);
}
BENCHMARK(BM_ComparisonRawPicture)->Arg(1)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_ComparisonBmpAscii85(benchmark::State& state) {
    logoFile();
    const int pages = static_cast<int>(state.range(0));
    for (auto _ : state) writeComparison(pages, true);
    reportPages(state, pages);
}
BENCHMARK(BM_ComparisonBmpAscii85)->Arg(1)->Arg(200)->Unit(benchmark::kMillisecond);

// The same, the picture compressed with Flate and the PNG predictors before ASCII85.
void BM_ComparisonBmpFlate(benchmark::State& state) {
    logoFile();
    const int pages = static_cast<int>(state.range(0));
    for (auto _ : state) writeComparison(pages, true, false, true);
    reportPages(state, pages);
}
BENCHMARK(BM_ComparisonBmpFlate)->Arg(1)->Arg(200)->Unit(benchmark::kMillisecond);

// The comparison page with every text in an embedded subset: the fonts are cut and compressed
// for every document, the parsed faces kept between documents.
void BM_ComparisonEmbeddedFonts(benchmark::State& state) {
    logoFile();
    const int pages = static_cast<int>(state.range(0));
    for (auto _ : state) writeComparison(pages, true, true);
    reportPages(state, pages);
}
BENCHMARK(BM_ComparisonEmbeddedFonts)->Arg(1)->Arg(200)->Unit(benchmark::kMillisecond);

#ifdef QUORINT_WITH_LIBHARU
void haruError(HPDF_STATUS error, HPDF_STATUS detail, void*) {
    std::fprintf(stderr, "libharu error %04X (%u)\n", static_cast<unsigned>(error),
                 static_cast<unsigned>(detail));
    std::abort();
}

// libharu's side of the comparison: the same page through its own calls, with no compression
// (the baseline) or with all of it (pictures and page contents).
void libharuComparison(benchmark::State& state, HPDF_UINT compression) {
    const int pages = static_cast<int>(state.range(0));
    const std::string file = outputFile().string();
    for (auto _ : state) {
        HPDF_Doc pdf = HPDF_New(haruError, nullptr);
        HPDF_SetCompressionMode(pdf, compression);
        std::array<HPDF_Font, kStandardFonts.size()> fonts{};
        for (std::size_t i = 0; i < fonts.size(); ++i) {
            fonts[i] = HPDF_GetFont(pdf, kStandardFonts[i], "WinAnsiEncoding");
        }
        HPDF_Image image = HPDF_LoadRawImageFromMem(pdf, comparisonPixels().data(), kLogoWidth,
                                                    kLogoHeight, HPDF_CS_DEVICE_RGB, 8);
        for (int p = 0; p < pages; ++p) {
            HPDF_Page page = HPDF_AddPage(pdf);
            HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
            HPDF_Page_SetLineWidth(page, 0.03F);
            for (int r = 0; r < 20; ++r) {
                HPDF_Page_Rectangle(page, static_cast<HPDF_REAL>(3 + r),
                                    static_cast<HPDF_REAL>(8 + r * 30), 200, 20);
                HPDF_Page_Stroke(page);
                HPDF_Page_MoveTo(page, 3, static_cast<HPDF_REAL>(10 + r * 20));
                HPDF_Page_LineTo(page, 590, static_cast<HPDF_REAL>(10 + r * 20));
                HPDF_Page_Stroke(page);
            }
            for (int t = 0; t < 250; ++t) {
                HPDF_Page_BeginText(page);
                HPDF_Page_SetFontAndSize(
                    page, fonts[static_cast<std::size_t>(t % 5 + (t % 7 == 0 ? 1 : 0))], 9);
                HPDF_Page_SetHorizontalScalling(page, 80);
                HPDF_Page_MoveTextPos(page, static_cast<HPDF_REAL>(10 + (t % 6) * 90),
                                      static_cast<HPDF_REAL>(800 - (t / 6) * 18));
                HPDF_Page_ShowText(page, kComparisonText);
                HPDF_Page_EndText(page);
            }
            HPDF_Page_DrawImage(page, image, 375, 750, 211, 79);
        }
        HPDF_SaveToFile(pdf, file.c_str());
        HPDF_Free(pdf);
    }
    reportPages(state, pages);
}

void BM_ComparisonLibharu(benchmark::State& state) { libharuComparison(state, HPDF_COMP_NONE); }
BENCHMARK(BM_ComparisonLibharu)->Arg(1)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_ComparisonLibharuCompressed(benchmark::State& state) {
    libharuComparison(state, HPDF_COMP_ALL);
}
BENCHMARK(BM_ComparisonLibharuCompressed)->Arg(1)->Arg(200)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove(outputFile(), ignored);
    std::filesystem::remove(logoFile(), ignored);
    return 0;
}
