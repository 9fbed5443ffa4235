/*
 * Appends lines to one string, indenting each by the current level. Blocks and scopes are built
 * from the same few steps, so the order of writing a brace and changing the level decides where
 * the brace lands.
 */
#include "utilities/codegen/CodeWriter.h"

namespace BW::Utilities {

void CodeWriter::AppendLine(std::string_view text) {
  if (!text.empty()) {
    text_.append(static_cast<std::size_t>(indentLevel_) * 4, ' ');
    text_.append(text);
  }
  text_.push_back('\n');
}

void CodeWriter::BeginBlock() {
  // The brace is written before the level rises, so it lines up with the line that opened the
  // block; EndBlock mirrors this by lowering the level first.
  AppendLine("{");
  IncreaseIndent();
}

void CodeWriter::EndBlock() {
  DecreaseIndent();
  AppendLine("}");
}

CodeWriter::Scope CodeWriter::BeginBlockScope(std::string_view startLine) {
  AppendLine(startLine);
  BeginBlock();
  return Scope(*this, Scope::Kind::Block);
}

CodeWriter::Scope CodeWriter::BeginIndentScope() {
  IncreaseIndent();
  return Scope(*this, Scope::Kind::Indent);
}

void CodeWriter::Clear() {
  // Scopes still open are not told: one that closes later still lowers the level or writes its "}"
  // into the new text.
  text_.clear();
  indentLevel_ = 0;
}

}  // namespace BW::Utilities
