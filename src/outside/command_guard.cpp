/*
 * Runs a command and turns the exceptions it throws into one line on io.err and an exit code,
 * which tells wrong usage, a refused command and a busy writer apart.
 */
#include <ostream>

#include "zo/outside/command_io.h"
#include "zo/platform/platform_error.h"
#include "zo/shared/writer_lock.h"

namespace zo::brx {

int runReported(std::string_view name, CommandFunction run, const CommandArgs& args, CommandIo& io) {
  try {
    return run(args, io);
  } catch (const UsageError& error) {
    io.err << "brx: " << name << ": " << error.what() << " (brx " << name << " --help)\n";
    return kExitUsage;
  } catch (const CommandFailure& error) {
    io.err << "brx: " << name << ": " << error.what() << "\n";
    return kExitRefused;
  } catch (const WriteRefused& refusal) {
    io.err << "brx: " << name << ": " << refusal.what() << "\n";
    return kExitBusy;
  } catch (const platform::PlatformError& error) {
    io.err << "brx: " << name << ": " << error.what() << "\n";
    return kExitUsage;
  } catch (const std::exception& error) {
    // This handler has to stay last: handlers are tried in order, and it would take any type
    // derived from std::exception.
    io.err << "brx: " << name << ": " << error.what() << "\n";
    return kExitUsage;
  }
}

}  // namespace zo::brx
