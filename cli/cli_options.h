// The command line of articlecheck-cli, parsed without side effects.
#ifndef ARTICLECHECK_CLI_CLI_OPTIONS_H_
#define ARTICLECHECK_CLI_CLI_OPTIONS_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace articlecheck {

enum class InputEncoding { kUtf8, kGbk };

struct CliOptions {
  // Flags given on the command line; absent ones leave the settings file's
  // value in force.
  std::optional<std::string> search_host;   // "name[:port]"
  std::optional<std::string> article_host;  // "name[:port]"
  std::optional<std::string> cookies_file;
  std::optional<std::string> ca_file;
  std::optional<std::string> proxy;
  std::optional<std::string> settings_path;  // instead of the default settings file
  std::optional<std::string> report_path;    // where the HTML report goes; none without
  // --budget: the most sentences the check searches (the settings file's
  // search_budget otherwise); 0 searches every sentence.
  std::optional<int> budget;
  // --own, in the order given (each IsValidOwnAddress); when any is given
  // they replace the settings file's own_addresses.
  std::vector<std::string> own_addresses;
  InputEncoding encoding = InputEncoding::kUtf8;
  bool json = false;
  bool quiet = false;
  bool fresh = false;  // ignore the memory of earlier checks for this run
  // Check a text whose searches would clearly exceed what the search service
  // tolerates (check/search_plan.h) without a budget.
  bool force = false;
  bool help = false;
  bool version = false;
  // The files to check, one after another, in the order given; "-" is
  // standard input (at most once). Empty: standard input alone.
  std::vector<std::string> inputs;
};

struct CliParseResult {
  bool ok = false;
  CliOptions options;  // meaningful when ok
  std::string error;   // one line, without the program name; "" when ok
};

// One option of the command line: how --help lists it and how the parser
// takes it. Every option is one row of CliOptionTable().
struct CliOption {
  std::string_view name;        // "--search-host"
  std::string_view short_name;  // "-q"; "" when there is none
  const char* value_name;       // "HOST[:PORT]" in --help; nullptr for a flag
  const char* description;      // English, translated in --help; may hold line breaks
  bool CliOptions::*flag;       // what a flag sets; nullptr for an option with a value
  // Takes the value of an option that has one (a value without control
  // bytes) into `options`; "" when it is valid, else the error, one line.
  std::string (*take)(std::string_view name, const std::string& value, CliOptions* options);
};

// Every option, in the order --help lists them.
std::span<const CliOption> CliOptionTable();

// Parses `args` (the arguments after the program name). Options may come
// before or after the file; values are given as "--name VALUE" or
// "--name=VALUE"; "--" ends the options. Any number of FILEs; "-" (standard
// input) at most once. Hosts must pass
// IsValidHost (settings/host_name.h), a proxy IsValidProxy
// (settings/proxy_address.h); values may not hold control bytes. --help and --version win
// over everything else that parses.
CliParseResult ParseCliOptions(const std::vector<std::string>& args);

// The --help text, in the user's language.
std::string CliUsage();

}  // namespace articlecheck

#endif  // ARTICLECHECK_CLI_CLI_OPTIONS_H_
