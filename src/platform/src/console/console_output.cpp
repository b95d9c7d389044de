// The output half of the text console: the cell grid, the cursor, the text window and
// scrolling inside it.

#include <algorithm>

#include "console/console_state.h"
#include "zo/platform/graphics_canvas.h"

namespace zo::platform {
namespace {

// Keeps the low four bits, so every int maps to 0 to 15: 17 gives 1 and -1 gives 15.
std::uint8_t colorIndex(int color) { return static_cast<std::uint8_t>(color & 15); }
int clampRow(int row) { return std::clamp(row, 1, kRows); }
int clampColumn(int column) { return std::clamp(column, 1, kColumns); }

}  // namespace

void TextConsole::Impl::clearRow(int row) {
  for (int column = 1; column <= kColumns; ++column)
    screen.at(row, column) = Cell{' ', foreground, background};
}

// Copies from the top down so that each row is read before it is overwritten. In a one-row window
// the loop does not run and the row is just blanked.
void TextConsole::Impl::scrollWindow() {
  for (int row = windowTop; row < windowBottom; ++row) {
    for (int column = 1; column <= kColumns; ++column) screen.at(row, column) = screen.at(row + 1, column);
  }
  clearRow(windowBottom);
}

// Scrolls only when the cursor is exactly on the window's bottom row. A cursor placed below the
// window moves down to the last screen row and stays there. Callers already hold the lock from
// changing(), which must not be taken again here.
void TextConsole::Impl::lineEnd() {
  wrapPending = false;
  screen.cursorColumn = 1;
  if (screen.cursorRow == windowBottom) {
    scrollWindow();
  } else if (screen.cursorRow < kRows) {
    ++screen.cursorRow;
  }
}

void TextConsole::Impl::putChar(std::uint8_t ch) {
  // A full row followed by '\n' still ends just one line, because lineEnd clears the pending wrap
  // itself.
  if (wrapPending) lineEnd();
  screen.at(screen.cursorRow, screen.cursorColumn) = Cell{ch, foreground, background};
  if (screen.cursorColumn < kColumns) {
    ++screen.cursorColumn;
  } else {
    wrapPending = true;
  }
}

TextConsole::Impl::Impl(std::unique_ptr<ConsoleBackend> b) : backend(std::move(b)) {
  // Called from the body, when frameLock, screen and canvas are already constructed, since the
  // backend may read them through frame.
  guarded = backend->followChanges(frame);
  quiet = backend->quietLooks();
}

// The callback runs with frameLock held, so it must not call console methods that lock through
// changing(). The canvas pointer is null outside graphics.
void TextConsole::Impl::Frame::read(
    const std::function<void(const Screen&, const GraphicsCanvas*)>& look) const {
  const std::lock_guard lock(impl_.frameLock);
  look(impl_.screen, impl_.canvas);
}

TextConsole::TextConsole(std::unique_ptr<ConsoleBackend> backend)
    : impl_(std::make_unique<Impl>(std::move(backend))) {}
// The backend goes first: one that follows changes stops reading the screen before it goes.
TextConsole::~TextConsole() { impl_->backend.reset(); }

void TextConsole::clear() {
  const auto lock = impl_->changing();
  for (int row = impl_->windowTop; row <= impl_->windowBottom; ++row) impl_->clearRow(row);
  impl_->screen.cursorRow = impl_->windowTop;
  impl_->screen.cursorColumn = 1;
  impl_->wrapPending = false;
}

// Affects only cells written or blanked later. It takes no lock because these two values are not
// part of what Frame::read hands out.
void TextConsole::setColor(int foreground, int background) {
  impl_->foreground = colorIndex(foreground);
  impl_->background = colorIndex(background);
}

// Clamps to the whole screen, not to the text window, so text can be placed outside the window.
void TextConsole::locate(int row, int column) {
  const auto lock = impl_->changing();
  impl_->screen.cursorRow = clampRow(row);
  impl_->screen.cursorColumn = clampColumn(column);
  // A wrap left pending would push the next character to the line below the chosen place.
  impl_->wrapPending = false;
}

void TextConsole::showCursor(bool visible) {
  const auto lock = impl_->changing();
  impl_->screen.cursorVisible = visible;
}

void TextConsole::setCursorShape(int firstScanLine, int lastScanLine) {
  const auto lock = impl_->changing();
  impl_->screen.cursorShape = CursorShape{firstScanLine, lastScanLine};
}

void TextConsole::write(std::string_view text) {
  // Held for the whole text, so a frame never shows part of one write.
  const auto lock = impl_->changing();
  for (char c : text) {
    if (c == '\n') {
      impl_->lineEnd();
    } else {
      impl_->putChar(static_cast<std::uint8_t>(c));
    }
  }
}

void TextConsole::writeLine(std::string_view text) {
  write(text);
  // Taken only after write has released its own lock, because std::mutex is not recursive. A frame
  // may be read between the two.
  const auto lock = impl_->changing();
  impl_->lineEnd();
}

int TextConsole::cursorRow() const { return impl_->screen.cursorRow; }
int TextConsole::cursorColumn() const { return impl_->screen.cursorColumn; }

// The rows may come in either order: 20 and 5 give a window from 5 to 20.
void TextConsole::setTextWindow(int topRow, int bottomRow) {
  const int top = clampRow(std::min(topRow, bottomRow));
  const int bottom = clampRow(std::max(topRow, bottomRow));
  {
    const auto lock = impl_->changing();
    impl_->windowTop = top;
    impl_->windowBottom = bottom;
  }
  // Outside the block above, because locate takes the lock itself.
  locate(top, 1);
}

void TextConsole::resetTextWindow() { setTextWindow(1, kRows); }

const Screen& TextConsole::screen() const { return impl_->screen; }

// Keeps the canvas by address without owning it, so it must outlive its time on show. A different
// canvas shown before is first detached from frameLock.
void TextConsole::enterGraphics(GraphicsCanvas& canvas) {
  const auto lock = impl_->changing();
  if (impl_->canvas != nullptr && impl_->canvas != &canvas) impl_->canvas->guardChangesWith(nullptr);
  impl_->canvas = &canvas;
  if (impl_->guarded) canvas.guardChangesWith(&impl_->frameLock);
}
void TextConsole::leaveGraphics() {
  const auto lock = impl_->changing();
  if (impl_->canvas != nullptr) impl_->canvas->guardChangesWith(nullptr);
  impl_->canvas = nullptr;
}
bool TextConsole::inGraphics() const { return impl_->canvas != nullptr; }

ConsoleBackend& TextConsole::backend() { return *impl_->backend; }

void TextConsole::tone(int frequencyHz, double clockTicks) { impl_->backend->tone(frequencyHz, clockTicks); }
void TextConsole::beep() { impl_->backend->beep(); }
void TextConsole::setMouseReporting(bool on) { impl_->backend->setMouseReporting(on); }

}  // namespace zo::platform
