/*
 * Shows a DebugOptions model as an ImGui window and offers it SDL events. The constructor creates
 * the ImGui context and its SDL and OpenGL backends; ProcessEvent and Draw do nothing unless those
 * started and the options are visible. Draw copies each option into a local, lets a widget edit
 * the copy and stores it through Set when the widget reports a change. Events passed in before
 * Draw shape what its widgets see in that frame.
 */
#include "backends/sdl_gl/DebugPanel.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <cstring>

namespace engine {

DebugPanel::DebugPanel(SDL_Window* window, void* glContext, std::shared_ptr<DebugOptions> options)
    : options_(std::move(options)) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini next to the player's files
  ImGui::StyleColorsDark();
  ready_ = ImGui_ImplSDL2_InitForOpenGL(window, glContext) && ImGui_ImplOpenGL3_Init("#version 330 core");
}

DebugPanel::~DebugPanel() {
  if (ready_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
  }
  ImGui::DestroyContext();
}

bool DebugPanel::ProcessEvent(const SDL_Event& event) {
  if (!ready_ || !options_ || !options_->Visible()) return false;
  ImGui_ImplSDL2_ProcessEvent(&event);
  // ImGui works these capture flags out in NewFrame, so the answer reflects the panel as last
  // drawn.
  const ImGuiIO& io = ImGui::GetIO();
  switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT: return io.WantCaptureKeyboard;
    default: return false;
  }
}

void DebugPanel::Draw() {
  if (!ready_ || !options_ || !options_->Visible()) return;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  ImGui::SetNextWindowSize(ImVec2(420, 520), ImGuiCond_FirstUseEver);
  bool open = true;
  if (ImGui::Begin("Debug options", &open)) {
    for (const std::string& category : options_->Categories()) {
      if (!ImGui::CollapsingHeader(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
      // Widget ids come from their labels, so without this scope two categories with an option of
      // the same name would clash.
      ImGui::PushID(category.c_str());
      for (const DebugOptions::Entry* e : options_->EntriesIn(category)) {
        const char* label = e->name.c_str();
        switch (e->kind) {
          case DebugEntryKind::Bool: {
            auto& o = *std::get<std::shared_ptr<DebugOption<bool>>>(e->option);
            bool v = o.Value();
            if (ImGui::Checkbox(label, &v)) o.Set(v);
            break;
          }
          case DebugEntryKind::Int: {
            auto& o = *std::get<std::shared_ptr<DebugOption<int>>>(e->option);
            int v = o.Value();
            // A range such as 0..10 gets a slider; equal limits such as 0..0 mean no range and get
            // a free input box.
            const bool changed = o.Min() < o.Max() ? ImGui::SliderInt(label, &v, o.Min(), o.Max()) : ImGui::InputInt(label, &v);
            if (changed) o.Set(v);
            break;
          }
          case DebugEntryKind::Float: {
            auto& o = *std::get<std::shared_ptr<DebugOption<float>>>(e->option);
            float v = o.Value();
            const bool changed = o.Min() < o.Max() ? ImGui::SliderFloat(label, &v, o.Min(), o.Max()) : ImGui::InputFloat(label, &v);
            if (changed) o.Set(v);
            break;
          }
          case DebugEntryKind::Text: {
            auto& o = *std::get<std::shared_ptr<DebugOption<std::string>>>(e->option);
            char buffer[256];
            std::strncpy(buffer, o.Value().c_str(), sizeof(buffer) - 1);
            buffer[sizeof(buffer) - 1] = 0;
            // Only Enter stores the text, so the game does not see half-typed values.
            if (ImGui::InputText(label, buffer, sizeof(buffer), ImGuiInputTextFlags_EnterReturnsTrue)) o.Set(buffer);
            break;
          }
          case DebugEntryKind::Button:
            if (ImGui::Button(label)) options_->Press(e->category, e->name);
            break;
          case DebugEntryKind::Info: {
            const std::string text = e->info ? e->info() : std::string();
            ImGui::LabelText(label, "%s", text.c_str());
            break;
          }
        }
      }
      ImGui::PopID();
    }
  }
  // ImGui needs End after each Begin, even when Begin returns false for a collapsed window.
  ImGui::End();
  if (!open) options_->Hide();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
