#include "ui/UiController.h"

#include <gtest/gtest.h>

#include "ui/UiTestSupport.h"

namespace BW::Ui {
namespace {

using Testing::PlainElement;
using Testing::UiScene;

TEST(UiControllerTest, StacksAScreenAndOpensAPopupOverIt) {
  UiScene ui;
  ui.RegisterScreen("GameScreen");
  ui.RegisterPopup("ShopPopup");
  ui.controller->ReplaceCurrentScreen("GameScreen");
  auto* popup = ui.controller->ShowPopup<PlainElement>("ShopPopup");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->ElementId(), "ShopPopup");
  EXPECT_EQ(ui.controller->OpenedUIElementsCount(), 2);
  EXPECT_EQ(ui.controller->CurrentScreen()->ElementId(), "GameScreen");
  popup->Close();
  EXPECT_EQ(ui.controller->OpenedUIElementsCount(), 1);
}

}  // namespace
}  // namespace BW::Ui
