// Draw data for a shop-like popup of 70 graphics whose coin counter punches (scales up and down and
// counts) every frame: building the UI commands and planning their batches, headless. The goals are
// at most 0.3 ms and at most 10 draw calls, counted by the recording renderer the window agrees with.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/render/RecordingRenderer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/UiCollector.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// The counter's punch: a quick swell and settle, and the number it shows going up.
class Punch : public Component {
 public:
  explicit Punch(Text& label) : label_(label) {}

 protected:
  void Update(const FrameTime& time) override {
    const float s = 1 + 0.25f * std::abs(std::sin(static_cast<float>(time.time) * 12));
    GetNode().SetLocalScale({s, s, 1});
    label_.SetText(std::to_string(1000 + ++frames_ / 3));
  }

 private:
  Text& label_;
  int frames_ = 0;
};

struct ShopPopup {
  ShopPopup() {
    scene.Attach(loop);
    Canvas::SetScreenSize({1080, 1920});
    Node& canvasNode = scene.CreateNode("Canvas");
    canvasNode.AddComponent<CanvasScaler>();
    canvasNode.AddComponent<Canvas>();
    Node& dim = Add(canvasNode, "Dim", {0, 0}, {1080, 1920});
    dim.AddComponent<Image>().color = {0, 0, 0, 0.6f};
    Node& panel = Add(canvasNode, "Panel", {0, 0}, {960, 1500});
    Rounded(panel.AddComponent<Image>(), 40);
    Label(Add(panel, "Title", {0, 680}, {600, 80}), "Shop", 56);
    Node& close = Add(panel, "Close", {420, 680}, {90, 90});
    close.AddComponent<Image>().shape = Image::Shape::Circle;
    Add(close, "Icon", {0, 0}, {50, 50}).AddComponent<Image>().sprite = "chevrons";
    Node& counter = Add(panel, "Counter", {0, 560}, {260, 80});
    Rounded(counter.AddComponent<Image>(), 40);
    Add(counter, "Coin", {-90, 0}, {60, 60}).AddComponent<Image>().sprite = "soft_dot";
    counter.AddComponent<Punch>(Label(Add(counter, "Amount", {30, 0}, {160, 70}), "1000", 44));
    // Ten item cards of six graphics each: card, picture, price button, its coin, price, name.
    for (int i = 0; i < 10; ++i) {
      const glm::vec2 at(static_cast<float>(i % 2) * 440 - 220, 400 - static_cast<float>(i / 2) * 245);
      Node& card = Add(panel, "Card", at, {400, 220});
      Rounded(card.AddComponent<Image>(), 24);
      Add(card, "Picture", {-110, 20}, {140, 140}).AddComponent<Image>().sprite = "checker";
      Node& buy = Add(card, "Buy", {80, -70}, {200, 70});
      Rounded(buy.AddComponent<Image>(), 30).color = {0.3f, 0.8f, 0.3f, 1};
      Add(buy, "Coin", {-60, 0}, {44, 44}).AddComponent<Image>().sprite = "soft_dot";
      Label(Add(buy, "Price", {25, 0}, {120, 60}), std::to_string(100 * (i + 1)), 36);
      Label(Add(card, "Name", {80, 40}, {200, 60}), "Skin " + std::to_string(i + 1), 34);
    }
    Node& restore = Add(panel, "Restore", {0, -720}, {300, 40});
    Rounded(restore.AddComponent<Image>(), 30);
    Label(Add(restore, "Label", {0, 0}, {280, 36}), "Restore", 30);
    loop.Step(1.0 / 60);
  }

  Node& Add(Node& parent, const char* name, glm::vec2 centre, glm::vec2 size) {
    Node& node = scene.CreateNode(name, &parent);
    auto& rect = node.AddComponent<RectTransform>();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(centre);
    return node;
  }
  static Image& Rounded(Image& image, float radius) {
    image.shape = Image::Shape::RoundedRectangle;
    image.cornerRadius = radius;
    return image;
  }
  static Text& Label(Node& node, std::string text, float size) {
    auto& label = node.AddComponent<Text>();
    label.SetText(std::move(text));
    label.fontSize = size;
    label.color = {0.1f, 0.1f, 0.1f, 1};
    return label;
  }

  FrameLoop loop;
  Scene scene;
};

void BM_ShopPopupWithPunchingCounter(benchmark::State& state) {
  ShopPopup popup;
  const auto resolver = SpriteLibrary::ResolverFor(SpriteLibrary::WithDefaults());
  RecordingRenderer renderer;
  RenderFrame frame;
  for (auto _ : state) {
    state.PauseTiming();
    popup.loop.Step(1.0 / 60);  // the punch and the layout; only the draw data is timed
    frame.Clear();
    state.ResumeTiming();
    UiCollector::Collect(frame, resolver);
    renderer.Render(frame);
    benchmark::DoNotOptimize(frame.ui.data());
  }
  state.counters["graphics"] = static_cast<double>(frame.ui.size());
  state.counters["draw_calls"] = static_cast<double>(renderer.LastDrawCalls());
}
BENCHMARK(BM_ShopPopupWithPunchingCounter)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
