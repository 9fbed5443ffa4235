/*
 * Parses level text as JSON and turns failures into messages that say where the text went wrong.
 * Empty and UTF-16 texts are refused first; the rest goes to the engine's parser. When that fails,
 * a second pass with MemberTracker finds the member being read, and its path is added to the
 * engine's message.
 */
#include "gameplay/LevelJson.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/json/Json.h"

namespace BW::Gameplay {

namespace {

using Json = nlohmann::json;

// Follows the member being read, to name it when the parser gives up.
class MemberTracker final : public nlohmann::json_sax<Json> {
 public:
  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override { return Open(false); }
  bool key(string_t& name) override {
    if (!open_.empty()) open_.back().key = name;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(true); }
  bool end_array() override { return Close(); }
  // The containers are still open at this point, so their path leads to the fault; returning false
  // ends the parse.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    member = Path();
    return false;
  }

  std::string member;

 private:
  // For an array, index counts the finished elements and so names the one being read: in
  // [[0,0,0],[0,1 the path ends in [1][2].
  struct Container {
    bool array;
    std::string key;
    std::size_t index = 0;
  };
  bool Value() {
    if (!open_.empty() && open_.back().array) ++open_.back().index;
    return true;
  }
  bool Open(bool array) {
    open_.push_back({array, {}, 0});
    return true;
  }
  bool Close() {
    open_.pop_back();
    // A closed container is itself one value of its parent, which moves the parent's index on.
    return Value();
  }
  std::string Path() const {
    std::string path;
    for (const Container& c : open_) {
      if (c.array) {
        path += "[" + std::to_string(c.index) + "]";
      } else if (!c.key.empty()) {
        path += path.empty() ? "\"" + c.key + "\"" : "." + c.key;
      }
    }
    return path;
  }
  std::vector<Container> open_;
};

bool Refuse(nlohmann::json& out, std::string& error, std::string message) {
  out = nullptr;
  error = std::move(message);
  return false;
}

}  // namespace

bool ParseLevelJson(std::string_view text, std::string_view source, nlohmann::json& out, std::string& error) {
  const std::string prefix = std::string(source) + ": ";
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return Refuse(out, error, prefix + "the text is empty");
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
    return Refuse(out, error, prefix + "the text is UTF-16 (it starts with a byte-order mark), not UTF-8");
  if (engine::TryParseJson(text, out, error, source)) return true;
  const bool cutOff = error.find("unexpected end of input") != std::string::npos;
  // The insertion point relies on the error starting with the same prefix.
  if (cutOff) error.insert(prefix.size(), "the text ends too early (cut off?), ");
  if (error.find(": a NUL byte") != std::string::npos || error.find("nested deeper") != std::string::npos) return false;
  MemberTracker tracker;
  // The last argument makes text after the top-level value an error too; all containers are closed
  // by then, so no member is named.
  Json::sax_parse(text.begin(), text.end(), &tracker, nlohmann::detail::input_format_t::json, true);
  if (!tracker.member.empty()) error += "; in " + tracker.member;
  return false;
}

}  // namespace BW::Gameplay
