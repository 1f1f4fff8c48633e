/*
 * Checks how ObservationsSection fills its list from the Observatii column of tblDocumente and
 * handles the "observatii:" placeholder. When kept, Populeaza_cboObservatii lists each text once
 * and proposes the newest document's text. When not kept, or when there are no documents, it shows
 * the placeholder instead. focusIn clears the placeholder and focusOut restores it when the box is
 * empty, and storedText never returns it.
 */
#include <gtest/gtest.h>

#include "CompanyFile.h"
#include "core/documents/parties/ObservationsSection.h"

namespace quorint::test {
namespace {

class ObservationsSectionTest : public CompanyFile {
  protected:
    void addDocument(const char* observation) {
        db_->execute("INSERT INTO tblDocumente (TipDocument, Observatii) VALUES ('Factura', ?)",
                     observation);
    }
};

TEST_F(ObservationsSectionTest, KeptItListsEachTextOnceAndStartsFromTheNewestDocument) {
    // The empty and NULL texts are not listed, and the exact repeat is listed once. "plata in 30
    // zile" differs only in case and is kept, and items follow the order of first appearance. The
    // proposed text comes from the fifth document, because the sixth one has no text.
    const std::vector<const char*> texts{
        "Plata in 30 zile", "", "Marfa livrata", "plata in 30 zile", "Plata in 30 zile", nullptr};
    for (const char* text : texts) addDocument(text);
    ObservationsSection section(*db_);
    section.setKept(true);
    section.Populeaza_cboObservatii();
    EXPECT_EQ(section.items(),
              (std::vector<std::string>{"Plata in 30 zile", "Marfa livrata", "plata in 30 zile"}));
    EXPECT_EQ(section.text(), "Plata in 30 zile");
    EXPECT_EQ(section.storedText(), "Plata in 30 zile");
}

TEST_F(ObservationsSectionTest, UnkeptOrWithoutDocumentsThePlaceholderIsShownAndNeverStored) {
    ObservationsSection section(*db_);
    section.setKept(true);
    section.Populeaza_cboObservatii();
    // With no documents at all, even a kept section shows the placeholder.
    EXPECT_EQ(section.text(), "observatii:");

    addDocument("Marfa livrata");
    section.setKept(false);
    section.Populeaza_cboObservatii();
    EXPECT_TRUE(section.items().empty());
    EXPECT_EQ(section.text(), "observatii:");
    EXPECT_EQ(section.storedText(), "");

    // Entering the box clears the placeholder. Leaving it empty puts the placeholder back, while
    // typed text survives leaving and re-entering the box.
    section.focusIn();
    EXPECT_EQ(section.text(), "");
    section.focusOut();
    EXPECT_EQ(section.text(), "observatii:");
    section.focusIn();
    section.setText("Urgent");
    section.focusOut();
    section.focusIn();
    EXPECT_EQ(section.storedText(), "Urgent");
}

}  // namespace
}  // namespace quorint::test
