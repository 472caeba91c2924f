/*
 * Turns the text of services.ini into a behaviour for each service and maps run states to their
 * words and back. The lines come from iniLines one at a time. Each line's section, lower-cased,
 * picks the behaviour it fills. Each key line is handed to applyKey, which knows a fixed set of
 * keys. The first line that cannot be used throws a MachineFileError naming the file and that
 * line's number, so a file either parses whole or not at all.
 */
#include "platform/sim/sim_service_behaviour.h"

#include <limits>

#include "common/text.h"
#include "platform/sim/sim_ini_lines.h"
#include "platform/sim/sim_machine_error.h"

namespace platform::sim {

namespace {

struct StateName {
  std::uint32_t state;
  std::string_view word;
};
// Both stateWord and stateOfWord search this table; stateOfWord ignores case.
constexpr StateName kStateNames[] = {{state::Stopped, "stopped"},
                                     {state::Running, "running"},
                                     {state::Paused, "paused"},
                                     {state::StartPending, "start-pending"}};

// The range check means text such as "-1" or "4294967296" gives nothing instead of wrapping into a
// uint32.
std::optional<std::uint32_t> parseUnsigned(std::string_view text) {
  const auto number = common::parseDecimal(text);
  if (!number || *number < 0 || *number > std::numeric_limits<std::uint32_t>::max())
    return std::nullopt;
  return static_cast<std::uint32_t>(*number);
}

// Applies one key line to the behaviour; false when the key is unknown, and a problem text when
// the value cannot be read.
bool applyKey(ServiceBehaviour& rules, std::string_view key, std::string_view value,
              std::string& problem) {
  // A value that cannot be read leaves the field as it was and only sets `problem`, which the
  // caller then throws.
  const auto number = [&](std::uint32_t& field) {
    const auto parsed = parseUnsigned(value);
    if (parsed)
      field = *parsed;
    else
      problem =
          std::string("\"").append(value).append("\" is not a number of milliseconds or a count");
  };
  if (common::equalsIgnoreCase(key, "State")) {
    const auto parsed = stateOfWord(value);
    if (parsed)
      rules.state = *parsed;
    else
      problem =
          "State \"" + std::string(value) + "\" is not stopped, running, paused or start-pending";
  } else if (common::equalsIgnoreCase(key, "Accepts")) {
    // Accepts replaces both flags instead of adding to them: a blank value clears both, and "stop"
    // alone clears pause. "Stop, pause" sets both. An unknown word does not stop the loop, so the
    // last unknown word is the one reported.
    rules.acceptsStop = false;
    rules.acceptsPause = false;
    if (common::trim(value).empty())
      return true;
    for (std::string_view word : common::split(value, ',')) {
      word = common::trim(word);
      if (common::equalsIgnoreCase(word, "stop"))
        rules.acceptsStop = true;
      else if (common::equalsIgnoreCase(word, "pause"))
        rules.acceptsPause = true;
      else
        problem = "Accepts lists \"" + std::string(word) + "\"; only stop and pause are known";
    }
  } else if (common::equalsIgnoreCase(key, "StartMs")) {
    number(rules.startMs);
  } else if (common::equalsIgnoreCase(key, "StopMs")) {
    number(rules.stopMs);
  } else if (common::equalsIgnoreCase(key, "PauseMs")) {
    number(rules.pauseMs);
  } else if (common::equalsIgnoreCase(key, "ContinueMs")) {
    number(rules.continueMs);
  } else if (common::equalsIgnoreCase(key, "CheckPoints")) {
    number(rules.checkPoints);
  } else if (common::equalsIgnoreCase(key, "WaitHint")) {
    number(rules.waitHint);
  } else if (common::equalsIgnoreCase(key, "Outcome")) {
    // "<word>:<exit code>"; the code, or nothing when `value` is not that.
    const auto codeAfter = [&](std::string_view word) -> std::optional<std::uint32_t> {
      // At least one character must follow the colon. For "fails:5" and the word "fails", the size
      // 7 is more than 6, the prefix matches and value[5] is ':', so "5" is parsed. "fails:" alone
      // gives nothing.
      if (value.size() <= word.size() + 1 ||
          !common::equalsIgnoreCase(value.substr(0, word.size()), word) ||
          value[word.size()] != ':')
        return std::nullopt;
      return parseUnsigned(common::trim(value.substr(word.size() + 1)));
    };
    if (common::equalsIgnoreCase(value, "runs")) {
      rules.outcome = StartOutcome::Runs;
    } else if (common::equalsIgnoreCase(value, "exits")) {
      rules.outcome = StartOutcome::Exits;
    } else if (common::equalsIgnoreCase(value, "hangs")) {
      rules.outcome = StartOutcome::Hangs;
    } else if (const auto failCode = codeAfter("fails")) {
      rules.outcome = StartOutcome::Fails;
      rules.exitCode = *failCode;
    } else if (const auto exitCode = codeAfter("exits")) {
      rules.outcome = StartOutcome::Exits;
      rules.exitCode = *exitCode;
    } else if (const auto specificCode = codeAfter("exits-specific")) {
      rules.outcome = StartOutcome::Exits;
      // The exit code becomes the service-specific marker, and the given number is kept apart in
      // serviceSpecificExitCode.
      rules.exitCode = err::ServiceSpecificError;
      rules.serviceSpecificExitCode = *specificCode;
    } else {
      problem = "Outcome \"" + std::string(value) +
                "\" is not runs, fails:<exit code>, exits, exits:<exit code>, "
                "exits-specific:<code> or hangs";
    }
  } else {
    // Returning false, rather than setting `problem`, makes the caller report the key's name as
    // unknown.
    return false;
  }
  return true;
}

}  // namespace

std::string_view stateWord(std::uint32_t state) {
  for (const StateName& name : kStateNames)
    if (name.state == state)
      return name.word;
  // A state number not in the table is written as "stopped".
  return "stopped";
}

std::optional<std::uint32_t> stateOfWord(std::string_view word) {
  for (const StateName& name : kStateNames)
    if (common::equalsIgnoreCase(name.word, word))
      return name.state;
  return std::nullopt;
}

ServiceBehaviours parseServiceBehaviours(std::string_view text, const std::string& shownName) {
  ServiceBehaviours behaviours;
  for (const IniLine& line : iniLines(text)) {
    // The entry is made before the header check, so a section with no keys still gets a default
    // behaviour. Its name is lower-cased to match the manager's look-ups.
    ServiceBehaviour& rules = behaviours[common::toLowerAscii(line.section)];
    if (line.kind == IniLine::Kind::Header)
      continue;
    if (line.kind == IniLine::Kind::Plain)
      throw MachineFileError(shownName, line.number, "\"" + line.value + "\" is not a key line");
    std::string problem;
    if (!applyKey(rules, line.key, line.value, problem))
      throw MachineFileError(shownName, line.number, "unknown key \"" + line.key + "\"");
    if (!problem.empty())
      throw MachineFileError(shownName, line.number, problem);
  }
  return behaviours;
}

}  // namespace platform::sim
