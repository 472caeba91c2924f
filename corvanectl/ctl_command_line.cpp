/*
 * Parses corvanectl's arguments into Options. Options are looked up in a static table of
 * OptionSpec entries, each with its own setter, and every other word is collected and read
 * afterwards as the command and its operands. Reading the options stops at the first error, and a
 * --help or -h seen before that error overrides it. Once the command is known, each option given
 * is checked against the commands it belongs to.
 */
#include "corvanectl/ctl_command_line.h"

#include <algorithm>
#include <functional>
#include <initializer_list>

#include "common/text.h"

namespace corvanectl {

namespace {

struct CommandWord {
  const char* word;
  Command command;
};

// The snapshot commands are stored as their two words joined by one space, so readCommand can join
// "snapshot" with the next word and look the result up in this same table.
const std::initializer_list<CommandWord> CommandWords = {
    {"list", Command::List},
    {"query", Command::Query},
    {"groups", Command::Groups},
    {"deps", Command::Deps},
    {"start", Command::Start},
    {"stop", Command::Stop},
    {"restart", Command::Restart},
    {"pause", Command::Pause},
    {"set-start-type", Command::SetStartType},
    {"backup", Command::Backup},
    {"uninstall", Command::Uninstall},
    {"snapshot take", Command::SnapshotTake},
    {"snapshot diff", Command::SnapshotDiff},
    {"snapshot apply", Command::SnapshotApply},
    {"events", Command::Events},
};

std::string wordOf(Command command) {
  for (const CommandWord& entry : CommandWords) {
    if (entry.command == command)
      return entry.word;
  }
  // Help has no entry in the table, so its word is empty.
  return "";
}

// An option: whether it takes a value, the commands it belongs to (none: every command), what
// is said when its value is missing or wrong, and how it sets the options (false: a wrong value).
struct OptionSpec {
  const char* name;
  bool takesValue;
  std::vector<Command> commands;
  const char* valueError;
  std::function<bool(const std::string&, Options&)> set;
};

// Matches the word exactly, including case, against each choice in turn, and leaves target
// untouched when nothing matches.
template <typename T>
bool pick(const std::string& value, std::initializer_list<std::pair<const char*, T>> choices,
          T& target) {
  for (const auto& [word, choice] : choices) {
    if (value == word) {
      target = choice;
      return true;
    }
  }
  return false;
}

const std::vector<OptionSpec>& optionSpecs() {
  // Built once, on the first call. findOption and the given list in parseCommandLine hold pointers
  // into this vector, and those pointers stay valid because the vector is never changed.
  static const std::vector<OptionSpec> specs = {
      {"--machine",
       true,
       {},
       "--machine needs a folder",
       [](const std::string& value, Options& options) {
         // The folder is stored even when it is empty; returning false then turns the empty value
         // into the option's error.
         options.machineFolder = value;
         return !value.empty();
       }},
      {"--json",
       false,
       {Command::List, Command::Query, Command::Groups, Command::Deps, Command::SnapshotDiff,
        Command::Events},
       "--json takes no value",
       [](const std::string&, Options& options) { return options.json = true; }},
      {"--filter",
       true,
       {Command::List},
       "--filter takes services, fs, kernel or all",
       [](const std::string& value, Options& options) {
         return pick<ListFilter>(value,
                                 {{"services", ListFilter::Services},
                                  {"fs", ListFilter::FileSystemDrivers},
                                  {"kernel", ListFilter::KernelDrivers},
                                  {"all", ListFilter::All}},
                                 options.filter);
       }},
      {"--search",
       true,
       {Command::List},
       "--search needs a text",
       [](const std::string& value, Options& options) {
         options.search = value;
         return true;
       }},
      {"--state",
       true,
       {Command::List},
       "--state takes stopped, running, paused or pending",
       [](const std::string& value, Options& options) {
         // The state word goes through a local, so a wrong word leaves options.state as it was.
         StateFilter state{};
         if (!pick<StateFilter>(value,
                                {{"stopped", StateFilter::Stopped},
                                 {"running", StateFilter::Running},
                                 {"paused", StateFilter::Paused},
                                 {"pending", StateFilter::Pending}},
                                state)) {
           return false;
         }
         options.state = state;
         return true;
       }},
      {"--start-type",
       true,
       {Command::List},
       "--start-type takes boot, system, automatic, manual or disabled",
       [](const std::string& value, Options& options) {
         // startTypeOfWord returns nullopt for an unknown word, and that nullopt is also the
         // failure signal returned here.
         options.startType = startTypeOfWord(value);
         return options.startType.has_value();
       }},
      {"--dependents",
       false,
       {Command::Deps},
       "--dependents takes no value",
       [](const std::string&, Options& options) { return options.dependents = true; }},
      {"--one-level",
       false,
       {Command::Deps},
       "--one-level takes no value",
       [](const std::string&, Options& options) { return options.oneLevel = true; }},
      {"--enable",
       false,
       {Command::Start},
       "--enable takes no value",
       [](const std::string&, Options& options) { return options.enable = true; }},
      {"--with-dependents",
       false,
       {Command::Stop},
       "--with-dependents takes no value",
       [](const std::string&, Options& options) { return options.withDependents = true; }},
      {"--yes",
       false,
       {Command::Uninstall},
       "--yes takes no value",
       [](const std::string&, Options& options) { return options.yes = true; }},
      {"--dry-run",
       false,
       {Command::SnapshotApply},
       "--dry-run takes no value",
       [](const std::string&, Options& options) { return options.dryRun = true; }},
      {"--log",
       true,
       {Command::Events},
       "--log takes application, security, system or all",
       [](const std::string& value, Options& options) {
         return pick<LogChoice>(value,
                                {{"application", LogChoice::Application},
                                 {"security", LogChoice::Security},
                                 {"system", LogChoice::System},
                                 {"all", LogChoice::All}},
                                options.log);
       }},
      {"--service",
       true,
       {Command::Events},
       "--service needs a service NAME",
       [](const std::string& value, Options& options) {
         options.service = value;
         return !value.empty();
       }},
      {"--limit",
       true,
       {Command::Events},
       "--limit takes a number of records",
       [](const std::string& value, Options& options) {
         const std::optional<std::int64_t> limit = common::parseDecimal(value);
         // Sign characters are refused outright whether or not parseDecimal accepts them, so "+5"
         // and "-0" are both wrong values.
         if (!limit || *limit < 0 || value.front() == '+' || value.front() == '-')
           return false;
         options.limit = static_cast<std::size_t>(*limit);
         return true;
       }},
  };
  return specs;
}

// A linear search on the exact name; the part after any '=' has already been cut off by the
// caller.
const OptionSpec* findOption(const std::string& name) {
  for (const OptionSpec& spec : optionSpecs()) {
    if (name == spec.name)
      return &spec;
  }
  return nullptr;
}

// "the command list" or "the commands list, query and groups".
std::string commandsText(const std::vector<Command>& commands) {
  // The separator depends on the position: " and " before the last word and ", " before the
  // others. Three commands therefore read "list, query and groups".
  if (commands.size() == 1)
    return "the command " + wordOf(commands.front());
  std::string text = "the commands ";
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (i > 0)
      text += i + 1 == commands.size() ? " and " : ", ";
    text += wordOf(commands[i]);
  }
  return text;
}

// The command and its operands from the words that are not options.
std::string readCommand(const std::vector<std::string>& words, Options& options) {
  if (words.empty())
    return "no command given";
  std::string word = words.front();
  std::size_t operandStart = 1;
  // "snapshot" is joined with the next word, for example into "snapshot diff", and the operands
  // then start at the third word.
  if (word == "snapshot") {
    if (words.size() < 2)
      return "snapshot needs take, diff or apply and a FILE";
    word += " " + words[1];
    operandStart = 2;
  }
  const auto known = std::find_if(CommandWords.begin(), CommandWords.end(),
                                  [&](const CommandWord& entry) { return word == entry.word; });
  if (known == CommandWords.end()) {
    // The message names the word that failed to match: the second word for snapshot, otherwise the
    // first.
    return operandStart == 2 ? "unknown snapshot command " + words[1]
                             : "unknown command " + words.front();
  }
  options.command = known->command;
  const std::vector<std::string> operands(words.begin() + static_cast<long>(operandStart),
                                          words.end());
  // wanted is the exact number of operands the command takes, and missing is the message used when
  // there are fewer.
  std::size_t wanted = 0;
  std::string missing;
  switch (options.command) {
    case Command::List:
    case Command::Groups:
    case Command::Events:
      break;
    case Command::SetStartType:
      wanted = 2;
      missing = "set-start-type needs NAME and boot, system, automatic, manual or disabled";
      break;
    case Command::SnapshotTake:
    case Command::SnapshotDiff:
    case Command::SnapshotApply:
      wanted = 1;
      missing = word + " needs a FILE";
      break;
    default:
      wanted = 1;
      missing = word + " needs a service NAME";
      break;
  }
  if (operands.size() < wanted)
    return missing;
  // Extra operands are an error as well; the message names the first one past the count, so "list
  // x" gives "unexpected argument x".
  if (operands.size() > wanted)
    return "unexpected argument " + operands[wanted];
  if (wanted == 0)
    return "";
  // The single operand of a snapshot command is a FILE; every other command's first operand is a
  // service NAME.
  if (operandStart == 2) {
    options.file = operands[0];
    return "";
  }
  options.name = operands[0];
  // set-start-type's second operand is converted to its number here, with the same words that
  // --start-type accepts.
  if (options.command == Command::SetStartType) {
    const std::optional<std::uint32_t> startType = startTypeOfWord(operands[1]);
    if (!startType)
      return "set-start-type takes boot, system, automatic, manual or disabled";
    options.newStartType = *startType;
  }
  return "";
}

}  // namespace

std::optional<std::uint32_t> startTypeOfWord(const std::string& word) {
  std::uint32_t startType = 0;
  // Each word maps to the number written beside it, from boot 0 to disabled 4. Any other word,
  // including one in a different case, gives nullopt.
  if (pick<std::uint32_t>(
          word, {{"boot", 0}, {"system", 1}, {"automatic", 2}, {"manual", 3}, {"disabled", 4}},
          startType)) {
    return startType;
  }
  return std::nullopt;
}

Options parseCommandLine(const std::vector<std::string>& arguments, std::string& error) {
  Options options;
  bool help = false;
  std::vector<std::string> words;
  std::vector<const OptionSpec*> given;
  // error.empty() in the condition ends the loop after a setter reports a wrong value, since that
  // path does not break.
  for (std::size_t i = 0; i < arguments.size() && error.empty(); ++i) {
    const std::string& argument = arguments[i];
    // Help is only noted, so the loop continues and a later error still ends it; the error is
    // cleared further down.
    if (argument == "--help" || argument == "-h") {
      help = true;
      continue;
    }
    // A lone "-" and any argument that does not begin with '-' is a plain word for readCommand.
    if (argument.size() < 2 || argument[0] != '-') {
      words.push_back(argument);
      continue;
    }
    // "--name=value" is split at the first '='. Without '=', an option that takes a value uses the
    // next argument instead.
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const OptionSpec* spec = findOption(name);
    if (spec == nullptr) {
      error = "unknown option " + name;
      break;
    }
    std::string value;
    if (equals != std::string::npos) {
      // A value given with '=' to a flag that takes no value is an error, for example "--json=1".
      if (!spec->takesValue) {
        error = spec->valueError;
        break;
      }
      value = argument.substr(equals + 1);
    } else if (spec->takesValue) {
      if (i + 1 >= arguments.size()) {
        error = spec->valueError;
        break;
      }
      // The next argument is taken as the value even if it starts with '-', so "--search -x"
      // searches for "-x".
      value = arguments[++i];
    }
    if (!spec->set(value, options))
      error = spec->valueError;
    // Options are kept in the order given for the ownership check after the command is known. A
    // repeated option appears twice, and its later setter call has already overwritten the earlier
    // value.
    given.push_back(spec);
  }
  // With help, any words are ignored and the command is Help, with the other options set as far as
  // parsing reached.
  if (help) {
    error.clear();
    options.command = Command::Help;
    return options;
  }
  // An option error is reported in place of any error in the command words.
  if (!error.empty())
    return options;
  error = readCommand(words, options);
  for (const OptionSpec* spec : given) {
    if (!error.empty())
      break;
    const std::vector<Command>& owners = spec->commands;
    // An option with no owners applies to every command. The first option whose owners do not
    // include the command gives the error, so "list --dependents" gives "--dependents belongs to
    // the command deps".
    if (!owners.empty() &&
        std::find(owners.begin(), owners.end(), options.command) == owners.end()) {
      error = std::string(spec->name) + " belongs to " + commandsText(owners);
    }
  }
  return options;
}

}  // namespace corvanectl
