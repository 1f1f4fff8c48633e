#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quorint::test {

// Reads back a PDF file the writer produced: raw objects by number and the verdicts of the
// external checkers qpdf and pdftotext.
class PdfChecker {
  public:
    explicit PdfChecker(std::filesystem::path path);

    const std::string& bytes() const { return bytes_; }

    // Offset of the record "n 0 obj" that starts a line; npos when absent.
    std::size_t objectOffset(int number) const;
    // Numbers of the objects in the order they stand in the file.
    std::vector<int> objectOrder() const;
    // Text between "n 0 obj" and its "endobj".
    std::string object(int number) const;
    // Data between "stream" CR LF and the end of line before "endstream" of object n.
    std::string streamData(int number) const;
    // Records of a content stream (split at CR LF) of object n.
    std::vector<std::string> contentRecords(int number) const;
    // The fonts (Tf) and pictures or forms (Do) the content streams of the pages and of the
    // form objects name that the shared resource dictionary, object 4, does not declare.
    std::vector<std::string> undeclaredResources() const;

    // Output of `qpdf --check`; `status` receives its exit status.
    std::string qpdfCheck(int& status) const;
    // Decoded data of a stream object as qpdf reads it through its filters.
    std::string qpdfStreamData(int number) const;
    // Text in content-stream order, so that rotated text reads as drawn.
    std::string pdftotext() const;
    // A value pdfinfo shows of the document ("Title", "Author"…), in UTF-8; empty when it
    // shows none.
    std::string pdfinfo(const std::string& field) const;
    // Renders every page at 72 dpi into prefix-1.ppm, prefix-2.ppm… as a viewer would and
    // returns poppler's messages, which name damage even when it goes on; `status` receives
    // the exit status.
    std::string pdftoppm(const std::filesystem::path& prefix, int& status) const;

    // Output of pdffonts: a line per font with its type, encoding and the emb, sub and uni
    // columns; `status` receives the exit status.
    std::string pdffonts(int& status) const;
    // What MuPDF says while drawing every page (files beside the PDF).
    std::string mutoolDraw(int& status) const;
    // What Ghostscript says while reading every page without drawing it anywhere.
    std::string ghostscript(int& status) const;
    // True when the program can be found on PATH.
    static bool hasTool(const std::string& program);

  private:
    static std::string run(const std::string& command, int& status);
    std::filesystem::path path_;
    std::string bytes_;
};

}  // namespace quorint::test
