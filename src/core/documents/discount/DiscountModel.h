#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorint {

class DocumentEditor;
class Prompter;

// The discount window (`frmDiscount`). A discount is an ordinary line of quantity 1 and a
// negative unit price, typed into the editor's entry row and added by its "Adauga", so every
// rule of lines, VAT and totals applies to it; a discount on one product stands right under
// that product's line.
class DiscountModel {
  public:
    enum class Mode { Procent, ValoareFixa };
    enum class Scope { ProdusSelectat, TotalProduse };
    // The boxes the window can send the caret to.
    enum class Field { None, txtProcent, txtValoare };

    struct Outcome {
        bool done = false;
        Field focus = Field::None;
    };

    static constexpr std::string_view kCaption = "Aplica discount";
    // The selected line's name shows this many characters in the scope label.
    static constexpr std::size_t kShownNameCharacters = 29;

    DiscountModel(DocumentEditor& editor, Prompter& prompter);

    // Opening, with the position of the line selected in the editor's list (none for an empty
    // list). A percentage of nothing makes no sense: an empty list offers only a fixed amount
    // on the total.
    void Deschide(std::optional<std::size_t> intSelectedIndex);

    // The options of "Tip discount": both empty the two boxes.
    void setMode(Mode mode);
    void setScope(Scope scope);
    // The percentage typed; a "-" is dropped, and in percentage mode the amount follows.
    void setProcent(std::string_view text);
    // The fixed amount typed.
    void setValoare(std::string_view text);
    void selectCotaTVA(std::size_t index);
    // Whether `key` typed at `caret` may enter the box (the numeric key filter).
    bool acceptsKey(Field box, char32_t key, std::size_t caret) const;

    // "Aplica": the discount line through the entry row and "Adauga". Done: the window closes.
    Outcome Aplica();

    // --- what the window shows ---
    Mode mode() const { return mode_; }
    Scope scope() const { return scope_; }
    const std::string& txtProcent() const { return percent_; }
    const std::string& txtValoare() const { return amount_; }
    // The percentage box and its "%" show in percentage mode, the amount box in fixed mode.
    bool procentVisible() const { return mode_ == Mode::Procent; }
    bool valoareVisible() const { return mode_ == Mode::ValoareFixa; }
    bool procentEnabled() const { return hasLines_; }
    bool produsSelectatEnabled() const { return hasLines_; }
    // " Valoare fixa (fara TVA) ", for a non-payer " Valoare fixa ".
    std::string_view optValoareFixaCaption() const;
    // "(" + the selected line's name cut to 29 characters + " ...) ".
    const std::string& lblProdusSelectat() const { return selectedLabel_; }
    // A non-payer's discount carries no rate: the combo and its label are hidden.
    bool cotaTVAVisible() const { return payer_; }
    const std::vector<std::string>& cboCotaTVA() const { return rateItems_; }
    std::optional<std::size_t> cotaTVAIndex() const { return rateIndex_; }
    // Where the caret goes when the window opens or a mode is chosen.
    Field focus() const { return focus_; }

  private:
    void recompute();
    std::string lineName() const;

    DocumentEditor& editor_;
    Prompter& prompter_;

    bool payer_ = true;
    bool hasLines_ = false;
    std::optional<std::size_t> selected_;
    std::string selectedName_;
    std::string selectedValue_;
    std::string selectedLabel_;
    std::vector<std::string> rateItems_;
    std::optional<std::size_t> rateIndex_;
    Mode mode_ = Mode::Procent;
    Scope scope_ = Scope::TotalProduse;
    std::string percent_;
    std::string amount_;
    Field focus_ = Field::txtProcent;
};

}  // namespace quorint
