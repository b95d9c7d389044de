// zo201-pages: what brx print runs to draw a saved printer stream as pages (brx, linked whole,
// cannot load cairo). Takes brx print's command line after the command's name.

#include <iostream>

#include "command_print.h"
#include "zo/outside/command_args.h"
#include "zo/platform/platform_error.h"

int main(int argc, char** argv) {
  const zo::brx::CommandArgs args(argv + 1, argv + argc);
  try {
    return zo::brx::drawStreamPages(zo::brx::parsePrintRequest(args), std::cout, std::cerr);
  } catch (const zo::brx::CommandFailure& error) {
    std::cerr << "brx: print: " << error.what() << "\n";
    return zo::brx::kExitRefused;
  } catch (const zo::brx::UsageError& error) {
    std::cerr << "brx: print: " << error.what() << "\n";
    return zo::brx::kExitUsage;
  } catch (const zo::platform::PlatformError& error) {
    std::cerr << "brx: print: " << error.what() << "\n";
    return zo::brx::kExitUsage;
  }
}
