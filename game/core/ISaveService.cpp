#include "core/ISaveService.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "utilities/ExceptionText.h"

namespace BW::Core {
namespace {

// Collects the parser's own error text without letting it throw; every other event is accepted.
class ErrorCapturingSax final : public nlohmann::json::json_sax_t {
 public:
  std::string error;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& ex) override {
    error = fmt::format("nlohmann::json::parse_error: {}", ex.what());
    return false;
  }
};

}  // namespace

void ISaveService::ReportSaveJsonError(std::string_view key, const std::exception& error) {
  // Straight to the engine console: the logging facade is silent in shipped builds.
  engine::LogError(fmt::format("Save Json key: {0} error {1} {2}", key, "\n", DescribeException(error)));
}

void ISaveService::ReportLoadJsonError(std::string_view key, std::string_view errorText) {
  engine::LogError(fmt::format("Load Json key: {0} error {1} {2}", key, "\n", errorText));
}

std::optional<nlohmann::json> ISaveService::ParseStoredJson(std::string_view key, const std::string& text) {
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_discarded()) {
    return json;
  }
  ErrorCapturingSax sax;
  nlohmann::json::sax_parse(text, &sax, nlohmann::json::input_format_t::json, false);
  ReportLoadJsonError(key, sax.error.empty() ? std::string("invalid JSON text") : sax.error);
  return std::nullopt;
}

std::string ISaveService::DescribeException(const std::exception& error) {
  return Utilities::ExceptionText(error);
}

}  // namespace BW::Core
