#include "zo/shared/line_editor.h"

#include <algorithm>

#include "zo/platform/key_codes.h"
#include "zo/platform/screen.h"
#include "zo/platform/text_console.h"
#include "zo/shared/screen_pieces.h"

namespace zo {
namespace {

namespace key = platform::key;
using platform::KeyCode;

struct CursorLines {
  int first;
  int last;
};
constexpr CursorLines kThinCursor{6, 7};
constexpr CursorLines kBlockCursor{1, 7};

// One call of the editor: the state lives exactly as long as the edit.
class EditSession {
 public:
  EditSession(platform::TextConsole& console, LineEditorForm form, std::string& text)
      : console_(console),
        recordForm_(form == LineEditorForm::RecordEditor),
        text_(text),
        savedText_(text),
        homeRow_(console.cursorRow()),
        homeColumn_(console.cursorColumn()),
        fieldLength_(recordForm_ ? LineEditor::kRecordFieldLength : text.size()),
        insertMode_(recordForm_) {}

  void run() {
    while (!finished_) {
      draw();
      act(console_.readKey());
    }
  }

 private:
  std::size_t lastColumn() const { return fieldLength_ == 0 ? 0 : fieldLength_ - 1; }
  bool blankAt(std::size_t position) const { return position < text_.size() && text_[position] == ' '; }
  void refuse() { refusalTone(console_); }

  void draw() {
    console_.showCursor(false);
    // Padding to the widest line drawn in this edit clears what a longer state left behind.
    widestDrawn_ = std::max(widestDrawn_, text_.size());
    std::string shown = text_;
    shown.resize(widestDrawn_, ' ');
    const auto room = static_cast<std::size_t>(platform::kColumns - homeColumn_ + 1);
    if (shown.size() > room) shown.resize(room);
    console_.locate(homeRow_, homeColumn_);
    console_.write(shown);

    const int column = std::min(homeColumn_ + static_cast<int>(position_), platform::kColumns);
    console_.locate(homeRow_, column);
    // The starting mode of either form shows the thin cursor.
    const bool thin = insertMode_ == recordForm_;
    const CursorLines shape = thin ? kThinCursor : kBlockCursor;
    console_.setCursorShape(shape.first, shape.last);
    console_.showCursor(true);
  }

  void act(KeyCode code) {
    // clang-format off
    switch (code) {
      case key::Ins: insertMode_ = !insertMode_; return;
      case key::Backspace: backspace(); return;
      case key::Del: deleteUnderCursor(); return;
      case key::Left: if (position_ > 0) --position_; return;
      case key::Right: if (position_ + 1 < fieldLength_) ++position_; return;
      case key::Home: position_ = 0; return;
      case key::End: position_ = lastColumn(); return;
      case key::CtrlRight: wordRight(); return;
      case key::CtrlLeft: wordLeft(); return;
      case key::CtrlY:
        text_.assign(fieldLength_, ' ');
        position_ = 0;
        return;
      case key::Enter: finished_ = true; return;
      case key::Esc:
        text_ = savedText_;
        position_ = 0;
        insertMode_ = true;
        return;
      default: break;
    }
    // clang-format on
    if (code == key::CtrlQ && recordForm_) {
      finished_ = true;
    } else if (code > 255 || code < 32) {
      refuse();
    } else {
      type(static_cast<char>(static_cast<unsigned char>(code)));
    }
  }

  // Removing a character adds a blank at the end first, so the line keeps its length and the
  // redrawn line covers the old one. The blank is added even when the cursor stands past the
  // end of the text and there is nothing to remove: the text then grows by that blank.
  void backspace() {
    if (position_ == 0) return;
    --position_;
    removeAfterAddingABlank(position_);
  }

  void deleteUnderCursor() { removeAfterAddingABlank(position_); }

  void removeAfterAddingABlank(std::size_t at) {
    text_.push_back(' ');
    if (at < text_.size()) text_.erase(at, 1);
  }

  void type(char c) {
    const std::size_t p = position_;
    if (insertMode_) {
      text_.insert(std::min(p, text_.size()), 1, c);
      if (text_.size() > fieldLength_) text_.resize(fieldLength_);
    } else if (p < fieldLength_) {
      // Past the end of the text there is no character to replace: fill with blanks up to
      // the cursor, then put the character there.
      if (p >= text_.size()) text_.resize(p + 1, ' ');
      text_[p] = c;
    }
    if (p < fieldLength_) {
      position_ = p + 1;
    } else {
      refuse();
    }
  }

  void wordRight() {
    while (!blankAt(position_) && position_ + 1 < fieldLength_) ++position_;
    while (blankAt(position_) && position_ + 1 < fieldLength_) ++position_;
  }

  // From the first letter of a word, or from inside one, this lands on the first letter of
  // the word before.
  void wordLeft() {
    while (!blankAt(position_) && position_ > 0) --position_;
    while (blankAt(position_) && position_ > 0) --position_;
    while (!blankAt(position_) && position_ > 0) --position_;
    if (position_ > 0) ++position_;
  }

  platform::TextConsole& console_;
  const bool recordForm_;
  std::string& text_;
  const std::string savedText_;
  const int homeRow_;
  const int homeColumn_;
  const std::size_t fieldLength_;
  std::size_t position_ = 0;
  bool insertMode_;
  bool finished_ = false;
  std::size_t widestDrawn_ = 0;
};

}  // namespace

LineEditor::LineEditor(platform::TextConsole& console, LineEditorForm form)
    : console_(console), form_(form) {}

void LineEditor::edit(std::string& text) { EditSession(console_, form_, text).run(); }

}  // namespace zo
