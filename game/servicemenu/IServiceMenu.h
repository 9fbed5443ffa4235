#pragma once
// The debug service menu as the rest of the app sees it: every deep link goes to it, and it decides
// whether the link is its own (the companion app's handshake).

#include <string>

namespace BW::ServiceMenu {

class IServiceMenu {
 public:
  virtual ~IServiceMenu() = default;
  // Whether the link was the menu's; a text that is no link is logged and gives false.
  virtual bool Handle(const std::string& url) = 0;
};

}  // namespace BW::ServiceMenu
