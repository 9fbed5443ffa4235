#pragma once
// The remote-config SDK stand-in: defaults, one active set of fetched values, and fetch-and-activate
// from a source picked at start (none, a local JSON file, or an HTTP(S) URL fetched on a worker
// thread). What was activated is kept in the data directory, so the next start reads it before any
// fetch, and a fetch inside the minimum interval of the last one is answered from that kept copy
// without asking the source, across restarts too.
//
// Fetched text is one JSON object of key -> value, like the defaults file. Values are kept as text,
// as the real SDK keeps them: texts as they are, numbers and true/false as written, objects and
// arrays as compact JSON. Typed reads are the caller's business (ConfigValue's Try* readers say
// when a text is not of the kind asked for). Main thread only; completions arrive there.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/async/Task.h"

namespace engine {
class IHttpClient;
}

namespace sdk::remoteconfig {

struct ConfigSettings {
  // 0: no time-out of the SDK's own; the transport's applies.
  std::uint64_t fetchTimeoutInMilliseconds = 0;
  std::uint64_t minimumFetchIntervalInMilliseconds = 12ull * 60 * 60 * 1000;
};

enum class ValueSource { Static, Default, Remote };

// One key's value as text, with where it came from. Static: neither fetched nor a default.
struct ConfigValue {
  std::string text;
  ValueSource source = ValueSource::Static;

  // nullopt when the text is not of the kind: bool takes 1/true/t/yes/y/on and 0/false/f/no/n/off
  // in any case; a long is a plain decimal integer in 64 bits; a double a finite decimal number.
  std::optional<bool> TryBool() const;
  std::optional<std::int64_t> TryLong() const;
  std::optional<double> TryDouble() const;
};

// A fetch that got no usable answer: the source failed, answered with an error, or sent something
// that is not a JSON object. The message says which, and names the source.
class FetchError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a source answers: the body on success, or why there is none.
struct FetchAnswer {
  std::string body;
  std::string error;
};
using Fetcher = std::function<engine::Task<FetchAnswer>()>;

// Where fetches go: "" or "none" for nowhere, "http://..." or "https://..." for a URL, anything
// else a path to a JSON file.
struct SourceChoice {
  enum class Kind { None, File, Url };
  Kind kind = Kind::None;
  std::string location;

  static SourceChoice Parse(std::string_view text);
  std::string Describe() const;
};

class RemoteConfig {
 public:
  struct Options {
    SourceChoice source;
    // Where the activated values and the last fetch time are kept; empty keeps nothing.
    std::filesystem::path dataDirectory;
    // Milliseconds since the epoch; the system clock unless a test steps its own.
    std::function<std::int64_t()> wallClock;
    // For tests and fuzzing: answers fetches instead of the source.
    Fetcher fetcher;
    // For a URL source; made on first use when not given.
    std::shared_ptr<engine::IHttpClient> http;
  };

  // Reads the kept values, if any: a kept file that cannot be read is reported and ignored.
  explicit RemoteConfig(Options options);
  ~RemoteConfig();
  RemoteConfig(const RemoteConfig&) = delete;
  RemoteConfig& operator=(const RemoteConfig&) = delete;

  // The name of the kept file inside the data directory.
  static constexpr const char* kKeptFileName = "remote_config.json";

  engine::Task<> SetConfigSettings(ConfigSettings settings);
  engine::Task<> SetDefaults(std::map<std::string, std::string, std::less<>> defaults);
  // Fetches (or takes the kept copy inside the minimum interval) and activates. Ends true when the
  // active values changed; faults with FetchError when nothing usable came.
  engine::Task<bool> FetchAndActivate();

  ConfigValue GetValue(std::string_view key) const;
  // Every key with a default or an active value, in key order, with the value as GetValue gives it.
  std::vector<std::pair<std::string, std::string>> GetAll() const;

  const ConfigSettings& Settings() const { return settings_; }
  // When the last fetch that reached its source ended, kept across restarts; nullopt before any.
  std::optional<std::int64_t> LastFetchTime() const { return lastFetchTime_; }
  const SourceChoice& Source() const { return options_.source; }

 private:
  engine::Task<FetchAnswer> Fetch();
  bool Activate(std::map<std::string, std::string, std::less<>> values);
  void LoadKept();
  void Keep() const;
  std::int64_t Now() const;

  Options options_;
  ConfigSettings settings_;
  std::map<std::string, std::string, std::less<>> defaults_;
  std::map<std::string, std::string, std::less<>> active_;
  std::optional<std::int64_t> lastFetchTime_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// One JSON object of key -> value (a fetched body, the defaults file) as the SDK keeps it: key ->
// text. False with `error` set (naming `source`) when the text is not one JSON object.
bool ReadValueTexts(std::string_view body, std::map<std::string, std::string, std::less<>>& values,
                       std::string& error, std::string_view source);

}  // namespace sdk::remoteconfig
