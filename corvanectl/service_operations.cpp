/*
 * Carries out the single-service commands by driving the same ServiceCommands object the main
 * window uses. The window's callbacks report the resolved service as the selection and run each
 * submitted request at once through a RequestRunner. CommandQuestions answers the command's
 * question from the command-line option. The exit code then comes from a declined question, the
 * submitted code, the console host's error and ending state and, for uninstall, a fresh catalogue.
 */
#include "corvanectl/service_operations.h"

#include "corvane/base/request_state.h"
#include "corvane/catalogue/catalogue_lookups.h"
#include "corvane/engine/service_commands.h"
#include "corvanectl/command_questions.h"
#include "corvanectl/request_runner.h"

namespace corvanectl {

namespace {

bool IsSingleServiceCode(std::int32_t code) {
  // The single-service request codes lie from ReqManualAndStart up to ReqStart, and any code in
  // that range must end quietly to count as success.
  return code <= corvane::ReqStart && code >= corvane::ReqManualAndStart;
}

void RunCommand(corvane::ServiceCommands& commands, const Options& options) {
  switch (options.command) {
    case Command::Start:
      commands.Start();
      break;
    case Command::Stop:
      commands.Stop();
      break;
    case Command::Restart:
      commands.Restart();
      break;
    case Command::Pause:
      commands.PauseResume();
      break;
    case Command::SetStartType:
      commands.SetStartType(options.newStartType);
      break;
    case Command::Backup:
      commands.SaveRegEntry();
      break;
    case Command::Uninstall:
      commands.Uninstall();
      break;
    // A command without a single-service operation submits nothing, which is then reported as a
    // failure.
    default:
      break;
  }
}

// After an uninstall: the service is gone, or marked for deletion and no longer opened.
bool StillInstalled(Session& session, const std::string& name) {
  // A catalogue that cannot be read counts as still installed, so an uninstall is never reported
  // as done when it cannot be checked.
  if (!session.RefreshCatalogue())
    return true;
  const std::ptrdiff_t record =
      corvane::findRecordByServiceName(session.Catalogue(), name, corvane::LetterCase::Heeded);
  return record >= 0 &&
         session.Catalogue().ServiceTable[static_cast<std::size_t>(record)].FailMark == 0;
}

}  // namespace

int runServiceOperation(Session& session, const Options& options) {
  if (!session.RefreshCatalogue())
    return ExitFailed;
  const std::optional<std::size_t> record = session.Resolve(options.name);
  if (!record)
    return ExitNoService;
  // The record is copied because the callbacks still read it after refreshes have rebuilt the
  // catalogue.
  const corvane::ServiceRecord service = session.Catalogue().ServiceTable[*record];

  RequestRunner runner(session, service.ServiceName);
  std::optional<std::int32_t> submitted;
  corvane::CommandWindow window{[] {},
                                [&]() -> std::optional<corvane::SelectedService> {
                                  return corvane::SelectedService{service.ServiceName,
                                                                  service.DisplayName,
                                                                  service.StartTypeText};
                                },
                                [&](std::int32_t code, corvane::RefreshFlags flags) {
                                  submitted = code;
                                  runner.Run(code, flags);
                                },
                                {}};
  // One flag answers any question, because each of these commands has a single answering option.
  CommandQuestions questions(session.dialogs,
                             options.enable || options.withDependents || options.yes);
  // Boot and System need no option: the start-type warnings are not asked.
  session.program.settings.ShowWarnings = false;
  corvane::ServiceCommands commands(window, questions, session.program);
  RunCommand(commands, options);
  runner.Host().FinishTranscript();

  // A declined question is checked first; the option it names follows the command, and every
  // command other than start and stop gets --yes.
  if (questions.declined()) {
    const char* option = options.command == Command::Start  ? "--enable"
                         : options.command == Command::Stop ? "--with-dependents"
                                                            : "--yes";
    session.err << "corvanectl: " << *questions.declined() << " (" << option << " answers yes)\n";
    return ExitFailed;
  }
  // No submitted code means the command never reached the worker.
  if (!submitted || runner.Host().ErrorShown())
    return ExitFailed;
  if (IsSingleServiceCode(*submitted) && !runner.Host().EndedQuietly())
    return ExitFailed;
  if (*submitted == corvane::ReqUninstall && StillInstalled(session, service.ServiceName))
    return ExitFailed;
  return ExitOk;
}

}  // namespace corvanectl
