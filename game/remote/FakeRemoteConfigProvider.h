#pragma once
// Test doubles of the remote values: a provider over a key map (a missing key reads as the type's
// zero) and a service over that provider.

#include <map>
#include <string>

#include <memory>

#include "remote/IRemoteConfigProvider.h"
#include "remote/IRemoteConfigService.h"

namespace BW::Remote {

class FakeRemoteConfigProvider final : public IRemoteConfigProvider {
 public:
  std::map<std::string, std::string, std::less<>> Values;

  engine::Task<> Initialize() override { co_return; }
  bool GetBool(std::string_view key) override { return Text(key) == "true"; }
  std::int32_t GetInt(std::string_view key) override { return static_cast<std::int32_t>(GetLong(key)); }
  std::int64_t GetLong(std::string_view key) override {
    const auto text = Text(key);
    return text.empty() ? 0 : std::stoll(text);
  }
  float GetFloat(std::string_view key) override {
    const auto text = Text(key);
    return text.empty() ? 0.0f : std::stof(text);
  }
  std::string GetString(std::string_view key) override { return Text(key); }

 private:
  std::string Text(std::string_view key) const {
    auto it = Values.find(key);
    return it == Values.end() ? std::string() : it->second;
  }
};

class FakeRemoteConfigService final : public IRemoteConfigService {
 public:
  std::shared_ptr<FakeRemoteConfigProvider> Provider = std::make_shared<FakeRemoteConfigProvider>();

  engine::Task<> Initialize() override { co_return; }
  RemoteValues& GetRemoteValues() override { return values_; }

 private:
  RemoteValues values_{Provider};
};

}  // namespace BW::Remote
