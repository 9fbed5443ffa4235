#pragma once
// Reading a settings record or a stand-in's script from text or from a file: text that is not JSON
// (or a file that cannot be read) is reported in `errors` with `fallback` saying what happens
// instead, and the record's defaults come back; otherwise `read` walks the parsed value.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"

namespace sdk {

template <class Record, class Read>
Record ReadJsonRecordText(std::string_view text, std::string_view source, std::vector<std::string>& errors,
                          std::string_view fallback, Read read) {
  nlohmann::json json;
  std::string error;
  if (!engine::TryParseJson(text, json, error, source)) {
    errors.push_back(error + "; " + std::string(fallback));
    return Record{};
  }
  return read(json, source, errors);
}

template <class Record, class Read>
Record ReadJsonRecordFile(const std::filesystem::path& path, std::string_view source, std::vector<std::string>& errors,
                          std::string_view fallback, Read read) {
  nlohmann::json json;
  std::string error;
  if (!engine::TryReadJsonFile(path, json, error)) {
    errors.push_back(error + "; " + std::string(fallback));
    return Record{};
  }
  return read(json, source, errors);
}

}  // namespace sdk
