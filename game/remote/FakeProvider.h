#pragma once
// A debugging overlay over another provider: values named in a settings asset win over the remote
// ones while the asset is enabled. Nothing in the shipped game creates it.

#include <memory>
#include <string>
#include <vector>

#include "remote/IRemoteConfigProvider.h"

namespace BW::Remote {

struct FakeRemoteValues {
  struct Parameter {
    std::string Key;
    std::string Value;
  };
  bool Enabled = true;
  std::vector<Parameter> Parameters;
};

class FakeProvider final : public IRemoteConfigProvider {
 public:
  FakeProvider(std::shared_ptr<IRemoteConfigProvider> provider, FakeRemoteValues values);

  // Logs the overriding parameters, then initialises the wrapped provider.
  engine::Task<> Initialize() override;
  bool GetBool(std::string_view key) override;
  std::int32_t GetInt(std::string_view key) override;
  std::int64_t GetLong(std::string_view key) override;
  float GetFloat(std::string_view key) override;
  std::string GetString(std::string_view key) override;
  bool ReadJson(std::string_view key, const RemoteConfig::JsonParse& parse) override;

  bool CanOverride(std::string_view key) const;
  // "^(1|true|t|yes|y|on)$" in any case.
  static bool IsTrueText(std::string_view text);

 private:
  const std::string& Override(std::string_view key) const;
  // An overriding text that is not of the kind is reported and the wrapped provider answers.
  template <class T, class Read>
  T OverrideOr(std::string_view key, std::string_view kind, Read read, T (IRemoteConfigProvider::*wrapped)(std::string_view));

  std::shared_ptr<IRemoteConfigProvider> provider_;
  FakeRemoteValues values_;
  engine::ScopedConnection forwarded_;
};

}  // namespace BW::Remote
