/*
 * Fetches a set of remote values, makes it the active one and remembers it on disk. A fetch passes
 * the interval check, gets a body from a file, a URL or an injected fetcher, parses it into a
 * fresh map, swaps that in and writes it out with its time. Reads look in the active set first,
 * then in the defaults. The constructor loads the kept file, so values and interval carry over a
 * restart. The fetch helpers report trouble as text in their answer, which FetchAndActivate()
 * turns into an exception.
 */
#include "sdk/remoteconfig/RemoteConfig.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/net/HttpClient.h"

namespace sdk::remoteconfig {

namespace {

using ValueMap = std::map<std::string, std::string, std::less<>>;

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// How the kept file and fetched bodies turn a JSON value into the SDK's text.
std::string ValueText(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  return engine::ToCompactJson(value);
}

engine::Task<FetchAnswer> FetchFile(std::filesystem::path path) {
  // Read as text, parsed later with the body of any other source.
  std::string text;
  std::error_code code;
  if (!std::filesystem::is_regular_file(path, code)) {
    co_return FetchAnswer{{}, "cannot read " + path.string() + ": no such file"};
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) co_return FetchAnswer{{}, "cannot read " + path.string() + ": " + std::strerror(errno)};
  char buffer[4096];
  std::size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, read);
  // fread returns 0 both at the end and on an error; ferror tells them apart and has to be asked
  // before fclose.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) co_return FetchAnswer{{}, "cannot read " + path.string()};
  co_return FetchAnswer{std::move(text), {}};
}

// Takes its arguments by value: the coroutine frame then owns the URL and a share of the client,
// so both last until the answer even if the RemoteConfig goes first.
engine::Task<FetchAnswer> FetchUrl(std::shared_ptr<engine::IHttpClient> http, std::string url, double timeoutSeconds) {
  const engine::HttpResponse response = co_await http->GetAsync(url, timeoutSeconds);
  if (!response.Ok()) co_return FetchAnswer{{}, url + ": " + response.error};
  co_return FetchAnswer{response.body, {}};
}

// Written beside the kept file and renamed over it, so a kill mid-write leaves the previous one.
bool WriteWholeFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
  const std::filesystem::path temporary = path.string() + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  std::size_t done = 0;
  while (done < text.size()) {
    // write may take only part of the text, so the loop goes on from `done`; a call interrupted
    // before it wrote anything is simply repeated.
    const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      ::close(fd);
      return false;
    }
    done += static_cast<std::size_t>(wrote);
  }
  // The data has to be on disk before the rename; otherwise a power cut could leave the final name
  // on an empty or partial file.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    error = std::strerror(errno);
    return false;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = std::strerror(errno);
    return false;
  }
  // The rename itself reaches the disk with the folder's entry.
  if (const int folder = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

}  // namespace

// An empty text reads as false whatever its source, unlike in the number readers below. Nothing is
// trimmed, so " true" matches neither list.
std::optional<bool> ConfigValue::TryBool() const {
  const std::string lower = Lower(text);
  for (const char* yes : {"1", "true", "t", "yes", "y", "on"})
    if (lower == yes) return true;
  for (const char* no : {"", "0", "false", "f", "no", "n", "off"})
    if (lower == no) return false;
  return std::nullopt;
}

std::optional<std::int64_t> ConfigValue::TryLong() const {
  if (text.empty()) return source == ValueSource::Static ? std::optional<std::int64_t>(0) : std::nullopt;
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, code] = std::from_chars(text.data(), end, value);
  // from_chars takes no leading space or plus sign and reports overflow through `code`. The `stop
  // != end` test refuses trailing text: "1.5" stops at the point and gives nullopt.
  if (code != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::optional<double> ConfigValue::TryDouble() const {
  if (text.empty()) return source == ValueSource::Static ? std::optional<double>(0.0) : std::nullopt;
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, code] = std::from_chars(text.data(), end, value);
  // from_chars accepts "nan" and "inf", hence isfinite; "1e999" already fails as out of range.
  if (code != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

SourceChoice SourceChoice::Parse(std::string_view text) {
  if (text.empty() || text == "none") return {};
  const std::string lower = Lower(text.substr(0, 8));
  if (lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0) return {Kind::Url, std::string(text)};
  return {Kind::File, std::string(text)};
}

std::string SourceChoice::Describe() const {
  switch (kind) {
    case Kind::None: return "none";
    case Kind::File: return "the file " + location;
    case Kind::Url: return location;
  }
  return "none";
}

bool ReadValueTexts(std::string_view body, ValueMap& values, std::string& error, std::string_view source) {
  nlohmann::json json;
  if (!engine::TryParseJson(body, json, error, source)) return false;
  if (!json.is_object()) {
    error = fmt::format("{}: not a JSON object of remote values but {}", source, json.type_name());
    return false;
  }
  // Cleared only once the body has proved to be an object, so a failed read leaves the caller's
  // map as it was.
  values.clear();
  for (const auto& [key, value] : json.items()) values[key] = ValueText(value);
  return true;
}

RemoteConfig::RemoteConfig(Options options) : options_(std::move(options)) {
  if (!options_.wallClock) {
    options_.wallClock = [] {
      return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
    };
  }
  LoadKept();
}

RemoteConfig::~RemoteConfig() = default;

engine::Task<> RemoteConfig::SetConfigSettings(ConfigSettings settings) {
  settings_ = settings;
  return engine::CompletedTask();
}

engine::Task<> RemoteConfig::SetDefaults(ValueMap defaults) {
  defaults_ = std::move(defaults);
  return engine::CompletedTask();
}

std::int64_t RemoteConfig::Now() const { return options_.wallClock(); }

engine::Task<FetchAnswer> RemoteConfig::Fetch() {
  if (options_.fetcher) return options_.fetcher();
  switch (options_.source.kind) {
    case SourceChoice::Kind::None: break;
    case SourceChoice::Kind::File: return FetchFile(options_.source.location);
    case SourceChoice::Kind::Url: {
      if (!options_.http) options_.http = std::make_shared<engine::HttpClient>();
      return FetchUrl(options_.http, options_.source.location,
                      static_cast<double>(settings_.fetchTimeoutInMilliseconds) / 1000.0);
    }
  }
  return engine::FromResult(FetchAnswer{{}, "no remote source is set (--remote-config FILE|URL)"});
}

engine::Task<bool> RemoteConfig::FetchAndActivate() {
  const std::int64_t started = Now();
  // Inside the interval the real SDK answers from what it fetched last; so does this one, and the
  // source is not asked. A clock set back before the last fetch does not hold fetches off.
  if (lastFetchTime_ && started >= *lastFetchTime_ &&
      static_cast<std::uint64_t>(started - *lastFetchTime_) < settings_.minimumFetchIntervalInMilliseconds) {
    // With a last fetch at 1,000 and an interval of 500, a start at 1,499 ends here and one at
    // 1,500 fetches. The `>=` test above also keeps the unsigned cast from turning a negative gap
    // into a huge one.
    co_return false;
  }
  // Only this object owns `alive_`, so the weak pointer expires with it. After the await, no
  // member may be touched before that check.
  const std::weak_ptr<bool> alive = alive_;
  const FetchAnswer answer = co_await Fetch();
  // A shared HTTP client can answer after this object has gone.
  if (alive.expired()) throw FetchError("the remote config went away during the fetch");
  if (!answer.error.empty()) throw FetchError(answer.error);
  ValueMap values;
  std::string error;
  if (!ReadValueTexts(answer.body, values, error, options_.source.Describe())) throw FetchError(error);
  // Stamped after the parse, so a failed fetch leaves the old time and does not hold off the next
  // call. The clock is read anew: the interval counts from the end of the fetch.
  lastFetchTime_ = Now();
  const bool changed = Activate(std::move(values));
  // Written even when no value changed, because the fetch time is new.
  Keep();
  co_return changed;
}

bool RemoteConfig::Activate(ValueMap values) {
  if (values == active_) return false;
  // The set is replaced, not merged: a key missing from the new body falls back to its default.
  active_ = std::move(values);
  return true;
}

ConfigValue RemoteConfig::GetValue(std::string_view key) const {
  if (auto it = active_.find(key); it != active_.end()) return {it->second, ValueSource::Remote};
  if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, ValueSource::Default};
  return {};
}

std::vector<std::pair<std::string, std::string>> RemoteConfig::GetAll() const {
  ValueMap all = defaults_;
  for (const auto& [key, value] : active_) all[key] = value;
  return {all.begin(), all.end()};
}

void RemoteConfig::LoadKept() {
  if (options_.dataDirectory.empty()) return;
  const std::filesystem::path path = options_.dataDirectory / kKeptFileName;
  std::error_code code;
  if (!std::filesystem::exists(path, code)) return;
  nlohmann::json json;
  std::string error;
  if (!engine::TryReadJsonFile(path, json, error)) {
    engine::LogError(error + "; the kept remote values are ignored until the next fetch");
    return;
  }
  engine::JsonReader reader(json, path.string());
  const std::int64_t fetched = reader.Int64("fetch_time_ms");
  ValueMap values;
  if (const nlohmann::json* kept = reader.Raw("values"); kept != nullptr && kept->is_object()) {
    for (const auto& [key, value] : kept->items()) {
      // Keep() writes texts only, so a number here means the file is not as it was kept. Problems
      // gather in the reader and are judged after the loop.
      if (value.is_string()) values[key] = value.get<std::string>();
      else reader.Fail("values." + key, "must be a text");
    }
  } else {
    reader.Fail("values", "must be an object of texts");
  }
  if (!reader.Ok()) {
    engine::LogError(reader.ErrorText() + "\nThe kept remote values are ignored until the next fetch.");
    return;
  }
  // Assigned last and together, so a file with one bad entry loads nothing, neither values nor a
  // time that would hold off the next fetch.
  active_ = std::move(values);
  lastFetchTime_ = fetched;
}

void RemoteConfig::Keep() const {
  if (options_.dataDirectory.empty()) return;
  nlohmann::json values = nlohmann::json::object();
  // A value of 3 is stored as the text "3", the form LoadKept() insists on.
  for (const auto& [key, value] : active_) values[key] = value;
  const nlohmann::json kept = {{"fetch_time_ms", lastFetchTime_.value_or(0)}, {"values", std::move(values)}};
  const std::filesystem::path path = options_.dataDirectory / kKeptFileName;
  std::string error;
  if (!WriteWholeFile(path, engine::ToCompactJson(kept), error)) {
    engine::LogWarning(fmt::format("Cannot keep the remote values in {}: {}; the next start fetches again", path.string(),
                                   error));
  }
}

}  // namespace sdk::remoteconfig
