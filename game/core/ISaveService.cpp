/*
 * Holds the parts of SaveJson and LoadJson that do not depend on the record type: the parse step
 * and the error messages. LoadJson parses here first and converts afterwards, and a failure in
 * either step ends in ReportLoadJsonError. Nothing here changes the store.
 */
#include "core/ISaveService.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "utilities/ExceptionText.h"

namespace BW::Core {

void ISaveService::ReportSaveJsonError(std::string_view key, const std::exception& error) {
  // Straight to the engine console: the logging facade is silent in shipped builds.
  engine::LogError(fmt::format("Save Json key: {0} error {1} {2}", key, "\n", DescribeException(error)));
}

void ISaveService::ReportLoadJsonError(std::string_view key, std::string_view errorText) {
  engine::LogError(fmt::format("Load Json key: {0} error {1} {2}", key, "\n", errorText));
}

// Logs the failure itself, so a caller that gets nullopt only has to supply its default.
std::optional<nlohmann::json> ISaveService::ParseStoredJson(std::string_view key, const std::string& text) {
  nlohmann::json json;
  std::string why;
  switch (engine::ParseJsonText(text, json, why)) {
    case engine::JsonParseFailure::None:
      return json;
    case engine::JsonParseFailure::TooDeep:
      ReportLoadJsonError(key, "stored text " + why);
      break;
    case engine::JsonParseFailure::NotJson:
      // The parser may give no reason; a fixed text then keeps the message from ending blank.
      ReportLoadJsonError(key, why.empty() ? std::string("invalid JSON text")
                                           : fmt::format("nlohmann::json::parse_error: {}", why));
      break;
  }
  return std::nullopt;
}

std::string ISaveService::DescribeException(const std::exception& error) {
  return Utilities::ExceptionText(error);
}

}  // namespace BW::Core
