#include "core/output/layouts/PageWriter.h"

#include <string>
#include <system_error>

#include "core/output/pdf/classModulPDF.h"

namespace quorint {

PageWriter::Pictures PageWriter::open(classModulPDF& pdf, const LayoutInputs& inputs,
                                      const std::filesystem::path& file) {
    pdf.ScaleMode(2);
    pdf.PaperSize(0);
    pdf.Margin(0);
    pdf.Orientation(0);
    pdf.EncodeASCII85(inputs.encodeAscii85);
    pdf.CompressImages(true);
    pdf.LegacyFonts(inputs.legacyFonts);
    pdf.Title(inputs.title);
    if (!inputs.author.empty()) pdf.Author(inputs.author);
    pdf.Language("ro-RO");
    std::string name = file.string();
    pdf.InitPDFFile(name);
    pdf.LoadFont("Fnt1", "Times New Roman", 0);
    pdf.LoadFont("Fnt2", "Arial", 0);
    pdf.LoadFont("Fnt3", "Arial", 1);
    pdf.LoadFont("Fnt4", "Arial", 2);
    pdf.LoadFont("Fnt5", "Arial", 3);
    pdf.LoadFontStandard("Fnt_std", "Courier New", 3);
    std::error_code ignored;
    Pictures pictures;
    pictures.logo = std::filesystem::is_regular_file(inputs.logo, ignored) &&
                    pdf.LoadImgFromBMPFile("logo_furnizor", inputs.logo, 0);
    pictures.stamp = std::filesystem::is_regular_file(inputs.stamp, ignored) &&
                     pdf.LoadImgFromBMPFile("stampila_furnizor", inputs.stamp, 0);
    return pictures;
}

}  // namespace quorint
