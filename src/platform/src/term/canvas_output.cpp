#include "term/canvas_output.h"

namespace zo::platform::term {
namespace {

std::string home() { return "\x1b[1;1H"; }

class SymbolOutput final : public CanvasOutput {
 public:
  explicit SymbolOutput(ColorMode colors) : colors_(colors) {}
  std::string show(const GraphicsCanvas& canvas, FrameRenderer& text) override {
    SymbolOptions options;
    options.colors = colors_ == ColorMode::TrueColor ? SymbolColors::kTruecolor : SymbolColors::k16;
    std::string out;
    int row = 1;
    for (const std::string& line : encodeSymbols(canvas, options)) {
      out += "\x1b[" + std::to_string(row++) + ";1H" + line;
    }
    text.invalidate();
    return out;
  }
  std::string leave(FrameRenderer& text) override {
    text.invalidate();
    return {};
  }

 private:
  ColorMode colors_;
};

class SixelOutput final : public CanvasOutput {
 public:
  std::string show(const GraphicsCanvas& canvas, FrameRenderer& text) override {
    text.invalidate();
    return home() + encodeSixel(canvas);
  }
  std::string leave(FrameRenderer& text) override {
    text.invalidate();
    return "\x1b[0m\x1b[2J";  // pixels are not cells: only a clear takes them away everywhere
  }
};

class KittyOutput final : public CanvasOutput {
 public:
  std::string show(const GraphicsCanvas& canvas, FrameRenderer& text) override {
    text.invalidate();
    return home() + encodeKitty(canvas);
  }
  std::string leave(FrameRenderer& text) override {
    text.invalidate();
    return kittyDeleteImage();
  }
};

}  // namespace

std::unique_ptr<CanvasOutput> makeCanvasOutput(GraphicsProtocol protocol, ColorMode colors) {
  switch (protocol) {
    case GraphicsProtocol::kSixel:
      return std::make_unique<SixelOutput>();
    case GraphicsProtocol::kKitty:
      return std::make_unique<KittyOutput>();
    case GraphicsProtocol::kSymbols:
      break;
  }
  return std::make_unique<SymbolOutput>(colors);
}

}  // namespace zo::platform::term
