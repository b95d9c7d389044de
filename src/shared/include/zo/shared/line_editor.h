#pragma once
// In-place editing of one line of text on the screen: cursor keys, word moves, insert and
// overwrite, Ctrl+Y to blank the line, and Esc back to the text the edit started from.

#include <cstddef>
#include <string>

namespace zo::platform {
class TextConsole;
}

namespace zo {

enum class LineEditorForm {
  // The record editor's form: a field of 65 columns, insert mode first, Enter or Ctrl+Q ends.
  RecordEditor,
  // The data entry form: the field is as long as the text passed in, overwrite mode first,
  // only Enter ends. The starting mode has the thin cursor in both forms.
  DataEntry,
};

class LineEditor {
 public:
  static constexpr std::size_t kRecordFieldLength = 65;

  explicit LineEditor(platform::TextConsole& console, LineEditorForm form = LineEditorForm::RecordEditor);

  // Edits `text` in place, shown from the cursor position at the call in the current colour,
  // and returns when the user ends the edit. Keys come from the console's readKey, so the caller's key
  // traps stay live between keys. Nothing is kept from one call to the next.
  void edit(std::string& text);

 private:
  platform::TextConsole& console_;
  LineEditorForm form_;
};

}  // namespace zo
