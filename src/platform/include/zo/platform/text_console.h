#pragma once
// The 80x25, 16-colour text console every program writes to and reads keys from.
// Rows and columns count from 1. The console owns the screen model and the key traps;
// the backend only presents the model and delivers keys.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zo/platform/console_backend.h"
#include "zo/platform/key_codes.h"
#include "zo/platform/screen.h"

namespace zo::platform {

class GraphicsCanvas;

// A trapped key: the key, and for user-defined keys the Caps Lock / Num Lock state it was
// defined with. A trap for F1-F10 acts in every lock state; any other trap acts only in its
// own lock state where the backend reports lock states (the window does), and in every lock
// state where it cannot (a terminal).
struct TrapKey {
  KeyCode key = 0;
  bool capsLock = false;
  bool numLock = false;
};

using TrapId = int;

class TextConsole {
 public:
  explicit TextConsole(std::unique_ptr<ConsoleBackend> backend);
  ~TextConsole();
  TextConsole(const TextConsole&) = delete;
  TextConsole& operator=(const TextConsole&) = delete;

  // --- output ---
  void clear();  // clears the current text window, cursor to its top left
  void setColor(int foreground, int background);
  void locate(int row, int column);
  void showCursor(bool visible);
  void setCursorShape(int firstScanLine, int lastScanLine);
  void write(std::string_view text);           // no line end; at row 25, column 80 it does not scroll
  void writeLine(std::string_view text = {});  // text, then a line end (scrolls inside the window)
  int cursorRow() const;
  int cursorColumn() const;
  // Text window: printing, clearing and scrolling stay inside rows top..bottom.
  void setTextWindow(int topRow, int bottomRow);
  void resetTextWindow();  // the whole screen, rows 1..25
  const Screen& screen() const;

  // --- input ---
  // A typed line, echoed, ended by Enter. The prompt is written first, exactly as given.
  std::string readLine(std::string_view prompt = {});
  // A typed line of `count` numbers separated by commas (Enter alone, or a blank item, is 0);
  // anything else gives "?Redo from start" and the prompt again.
  std::vector<float> readNumbers(std::string_view prompt, int count);
  // Waits for one key, traps acting at once (the programs' polling loops and key questions).
  KeyCode readKey();
  // One key without echo; a trapped key acts after the next key, which is then not returned.
  KeyCode readOneKey();
  // A pending key without waiting, or nothing. Traps act at once.
  std::optional<KeyCode> pollKey();
  // Waits until a key is pressed without taking it.
  void waitForKey();
  // Shows the screen as it stands, without waiting or looking at the keyboard (as a poll
  // shows it; a key wait shows it again): for work that need not hold up the screen.
  void showNow();
  // Pauses up to `seconds`, ended early by a key (which stays pending).
  void pause(double seconds);

  // Asks for mouse clicks as KeyCodes (zo/platform/mouse.h), where the backend has a mouse.
  void setMouseReporting(bool on);

  // --- sound ---
  void tone(int frequencyHz, double clockTicks);  // one clock tick = 1/18.2 s
  void beep();

  // --- key traps ---
  // An armed trap runs its action between two program steps: at once while the program
  // polls or waits for a key, after Enter while a line is typed (the line is discarded and
  // read again if the action returns), after the next key in readOneKey. An action may
  // throw ProgramSwitchRequest to leave the program. A trapped key never reaches the program.
  TrapId armTrap(TrapKey key, std::function<void()> action);
  void setTrapEnabled(TrapId id, bool enabled);
  void disarmAllTraps();

  // --- graphics mode ---
  // While on, presenting shows the canvas instead of the text screen.
  void enterGraphics(GraphicsCanvas& canvas);
  void leaveGraphics();
  bool inGraphics() const;

  ConsoleBackend& backend();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zo::platform
