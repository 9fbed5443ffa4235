#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace BW::Utilities {

// Builds indented source text line by line: 4 spaces per level, "{" and "}" lines for blocks.
class CodeWriter {
 public:
  // Closes what it opened when it goes out of scope or when Dispose is called, whichever comes first;
  // later calls do nothing.
  class Scope {
   public:
    enum class Kind { Block, Indent };
    Scope(CodeWriter& writer, Kind kind) : writer_(&writer), kind_(kind) {}
    Scope(Scope&& other) noexcept : writer_(other.writer_), kind_(other.kind_) { other.writer_ = nullptr; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    Scope& operator=(Scope&&) = delete;
    ~Scope() { Dispose(); }
    void Dispose() {
      if (!writer_) return;
      CodeWriter* writer = std::exchange(writer_, nullptr);
      if (kind_ == Kind::Block) {
        writer->EndBlock();
      } else {
        writer->DecreaseIndent();
      }
    }

   private:
    CodeWriter* writer_;
    Kind kind_;
  };

  // An empty text gives an empty line without indentation.
  void AppendLine(std::string_view text = {});
  void BeginBlock();
  // One level back (never below 0), then "}".
  void EndBlock();
  [[nodiscard]] Scope BeginBlockScope(std::string_view startLine);
  [[nodiscard]] Scope BeginIndentScope();
  void IncreaseIndent() { ++indentLevel_; }
  void DecreaseIndent() {
    if (indentLevel_ > 0) --indentLevel_;
  }
  void Clear();
  const std::string& ToString() const { return text_; }
  int IndentLevel() const { return indentLevel_; }

 private:
  std::string text_;
  int indentLevel_ = 0;
};

}  // namespace BW::Utilities
