// The computer corvanectl works on, with its catalogue and the state a request needs.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>

#include "corvane/base/request_state.h"
#include "corvane/base/program_state.h"
#include "corvanectl/stream_dialogs.h"
#include "platform/platform.h"

namespace corvanectl {

// Exit codes.
inline constexpr int ExitOk = 0;
inline constexpr int ExitFailed = 1;  // the operation or the check failed, or an error was reported
inline constexpr int ExitUsage = 2;
inline constexpr int ExitNoService = 3;

class Session {
 public:
  // `installDir`: the program folder, which holds the registry backups.
  Session(platform::Platform& machine, const std::string& installDir, std::ostream& output,
          std::ostream& errors);

  // Rebuilds the catalogue with a connection of its own. False, with a line on the error stream,
  // when the service control manager cannot be opened.
  bool RefreshCatalogue();

  const corvane::Catalogue& Catalogue() const { return program.catalogue; }
  // The record NAME stands for: the first whose key name equals it, else the first whose display
  // name does, letter case ignored. Nothing, with a line on the error stream, when none does.
  std::optional<std::size_t> Resolve(const std::string& name);

  platform::Platform& computer;
  corvane::ProgramState program;
  corvane::RequestState request;
  std::ostream& out;
  std::ostream& err;
  // The catalogue's messages, one line each on the error stream.
  StreamDialogs dialogs;
};

// The record NAME stands for (see Session::Resolve), without a message.
std::optional<std::size_t> FindService(const corvane::Catalogue& catalogue,
                                       const std::string& name);

}  // namespace corvanectl
