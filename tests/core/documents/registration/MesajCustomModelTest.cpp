/*
 * Checks that MesajCustomModel, built from the type of the document just stored, turns each button
 * into a next action. "ProfAvzFact" leads to the document PDF or email, "Chitanta" leads to the
 * receipt PDF or email, and in both cases Inchide gives Close. Any other stored value, such as
 * "Factura", makes the constructor throw std::logic_error.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/documents/registration/MesajCustomModel.h"

namespace quorint::test {
namespace {

using Button = MesajCustomModel::Button;
using Next = MesajCustomModel::Next;

// One table row: the stored value passed to the constructor, the button clicked and the action
// expected back.
struct ButtonCase {
    std::string generated;
    Button button;
    Next next;
};

class MesajCustomButtonTest : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(MesajCustomButtonTest, LeadsToTheActionOfWhatWasStored) {
    EXPECT_EQ(MesajCustomModel(GetParam().generated).click(GetParam().button), GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, MesajCustomButtonTest,
    ::testing::Values(ButtonCase{"ProfAvzFact", Button::GenereazaPdf, Next::DocumentPdf},
                      ButtonCase{"ProfAvzFact", Button::TransmiteEmail, Next::DocumentEmail},
                      ButtonCase{"ProfAvzFact", Button::Inchide, Next::Close},
                      ButtonCase{"Chitanta", Button::GenereazaPdf, Next::ReceiptPdf},
                      ButtonCase{"Chitanta", Button::TransmiteEmail, Next::ReceiptEmail},
                      ButtonCase{"Chitanta", Button::Inchide, Next::Close}));

TEST(MesajCustomModelTest, FollowsOnlyADocumentOrAReceipt) {
    EXPECT_THROW(MesajCustomModel("Factura"), std::logic_error);
}

}  // namespace
}  // namespace quorint::test
