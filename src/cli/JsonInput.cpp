#include "cli/JsonInput.h"

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace quorint {

namespace {

using Json = nlohmann::json;

// The parser's events made into a value, as the library's own builder does, but for numbers
// with a point or an exponent.
class ExactNumbers {
  public:
    explicit ExactNumbers(Json& root) : root_(root) {}

    bool null() { return put(nullptr); }
    bool boolean(bool value) { return put(value); }
    bool number_integer(Json::number_integer_t value) { return put(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return put(value); }
    bool number_float(Json::number_float_t, const std::string& text) { return put(text); }
    bool string(std::string& value) { return put(std::move(value)); }
    bool binary(Json::binary_t& value) { return put(Json(std::move(value))); }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool key(std::string& name) {
        key_ = std::move(name);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_array() { return close(); }
    // The parser's own exception, of its own type, as nlohmann::json::parse throws it.
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& error) {
        throw error;
    }

  private:
    // Where `value` went: the root, the end of the open array or the current key of the open
    // object. Only the innermost container grows, so the pointers to the open ones hold.
    Json* place(Json value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        // A key given twice keeps its last value, as the library's parser does.
        Json& slot = parent[key_];
        slot = std::move(value);
        return &slot;
    }
    bool put(Json value) {
        place(std::move(value));
        return true;
    }
    bool open(Json container) {
        open_.push_back(place(std::move(container)));
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    Json& root_;
    std::vector<Json*> open_;
    std::string key_;
};

}  // namespace

Json JsonInput::parse(const std::string& text) {
    Json root;
    ExactNumbers builder(root);
    Json::sax_parse(text, &builder);
    return root;
}

}  // namespace quorint
