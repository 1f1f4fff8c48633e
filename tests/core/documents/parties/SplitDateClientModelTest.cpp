/*
 * Checks SplitDateClientModel, which splits a pasted line at the `*|\` separator and writes the
 * pieces into a ClientSection's fields by position, and its isAvailable check of a company ini
 * file. The pieces are, in order, name, fiscal code, registry number, two address parts, county,
 * IBAN, bank, phone and e-mail. When the section's list is kept, the first piece is matched
 * against the client nomenclator before the other pieces are pasted over the loaded fields.
 */
#include <gtest/gtest.h>

#include "CompanyFile.h"
#include "Files.h"
#include "core/documents/parties/ClientSection.h"
#include "core/documents/parties/DelegateSection.h"
#include "core/documents/parties/SplitDateClientModel.h"
#include "core/nomenclators/ClientStore.h"

namespace quorint::test {
namespace {

class SplitDateClientModelTest : public CompanyFile {};

TEST_F(SplitDateClientModelTest, PiecesGoToTheirFieldsByPosition) {
    struct Case {
        std::string line;
        ClientRow expected;
    };
    const ClientRow before{.ClientNume = "Vechi",
                           .ClientSediu = "Adresa veche",
                           .ClientJudet = "Alba",
                           .ClientEmail = "vechi@x.ro",
                           .ClientAfisazaObservatii = false};
    // In the first line, address parts "Str. Unirii 1" and "Sector 3" are joined with ", " into
    // ClientSediu, and the other fields are replaced. A line with no separator changes only the
    // name. The third line is shorter, so Judet and Email keep their earlier values and
    // ClientSediu holds the single part with no ", " added.
    const std::vector<Case> cases{
        {R"(Gamma SRL*|\RO123*|\J40/1/2020*|\Str. Unirii 1*|\Sector 3*|\Bucuresti*|\RO49X*|\BCR*|\021 1*|\g@g.ro)",
         {.ClientNume = "Gamma SRL",
          .ClientSediu = "Str. Unirii 1, Sector 3",
          .ClientJudet = "Bucuresti",
          .ClientCodFiscal = "RO123",
          .ClientNrRegCom = "J40/1/2020",
          .ClientIban = "RO49X",
          .ClientBanca = "BCR",
          .ClientTelefon = "021 1",
          .ClientEmail = "g@g.ro",
          .ClientAfisazaObservatii = false}},
        {"Doar nume, fara separator",
         {.ClientNume = "Doar nume, fara separator",
          .ClientSediu = "Adresa veche",
          .ClientJudet = "Alba",
          .ClientEmail = "vechi@x.ro",
          .ClientAfisazaObservatii = false}},
        {R"(Delta*|\RO9*|\*|\Str. Mare 2)",
         {.ClientNume = "Delta",
          .ClientSediu = "Str. Mare 2",
          .ClientJudet = "Alba",
          .ClientCodFiscal = "RO9",
          .ClientEmail = "vechi@x.ro",
          .ClientAfisazaObservatii = false}},
    };
    DelegateSection delegate(*db_);
    ClientSection client(*db_, delegate);
    SplitDateClientModel model(client);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case starts from the same earlier details, so fields missing from a line can be
        // seen to keep their values.
        client.details() = before;
        model.Split(c.line);
        EXPECT_EQ(client.fields(), c.expected);
    }
}

TEST_F(SplitDateClientModelTest, ThePastedNameIsMatchedBeforeTheDetailsArePasted) {
    const std::int64_t id = ClientStore(*db_).add(
        {.ClientNume = "Gamma SRL", .ClientJudet = "Cluj", .ClientBanca = "BT"});
    DelegateSection delegate(*db_);
    ClientSection client(*db_, delegate);
    client.setKept(true);
    // "gamma srl" matches the stored client ignoring case, so its id and Judet "Cluj" are loaded
    // first, and then the fiscal code from the line is pasted over them.
    SplitDateClientModel(client).Split(R"(gamma srl*|\RO123)");
    EXPECT_EQ(client.id(), id);
    EXPECT_EQ(client.fields().ClientJudet, "Cluj");
    EXPECT_EQ(client.fields().ClientCodFiscal, "RO123");
}

TEST_F(SplitDateClientModelTest, OfferedOnlyWhenTheCompanySettingsAskForIt) {
    const auto ini = dir_.path() / "RO1.ini";
    // A missing file, or Split=0 under [Main], gives false. Only Split=1 gives true.
    EXPECT_FALSE(SplitDateClientModel::isAvailable(ini));
    Files::write(ini, "[Main]\r\nSplit=0\r\n");
    EXPECT_FALSE(SplitDateClientModel::isAvailable(ini));
    Files::write(ini, "[Main]\r\nSplit=1\r\n");
    EXPECT_TRUE(SplitDateClientModel::isAvailable(ini));
}

}  // namespace
}  // namespace quorint::test
