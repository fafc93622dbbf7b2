/*
 * Parses the command line into CliOptions and builds the --help text from one table, kOptions.
 * Each row gives an option's long and short names, its value name and a translatable description.
 * It also holds either a bool member to set or a take function that checks and stores a value,
 * returning an error text or "". ParseCliOptions looks each argument up in the table and applies
 * the row. CliUsage lays the same rows out in two columns.
 */
#include "cli/cli_options.h"

#include <cstddef>
#include <string_view>

#include "data/ascii.h"
#include "data/translation.h"
#include "settings/host_name.h"
#include "settings/own_addresses.h"
#include "settings/proxy_address.h"
#include "settings/settings.h"

namespace articlecheck {

namespace {

// The error text shared by the take functions that refuse an empty value.
std::string NeedsNonEmpty(std::string_view name) {
  return Format(_("option '%s' needs a non-empty value"), std::string(name).c_str());
}

// The pointer-to-member template argument makes one plain function per optional string member, so
// a table row can hold `&TakeText<&CliOptions::cookies_file>`. Repeating the option overwrites the
// earlier value.
template <std::optional<std::string> CliOptions::*member>
std::string TakeText(std::string_view name, const std::string& value, CliOptions* options) {
  if (value.empty()) return NeedsNonEmpty(name);
  options->*member = value;
  return "";
}

// There is no separate empty check here: IsValidHost alone decides every value, including an empty
// one.
template <std::optional<std::string> CliOptions::*member>
std::string TakeHost(std::string_view name, const std::string& value, CliOptions* options) {
  if (!IsValidHost(value)) {
    return Format(_("%s: '%s' is not a host name with an optional :port (1 to 65535)"),
                  std::string(name).c_str(), value.c_str());
  }
  options->*member = value;
  return "";
}

std::string TakeProxy(std::string_view name, const std::string& value, CliOptions* options) {
  if (value.empty()) return NeedsNonEmpty(name);
  // The value is not repeated: a proxy address may carry a password.
  if (!IsValidProxy(value)) {
    // TRANSLATORS: the second %s is the rule a proxy follows, "must be ...".
    return Format(_("option '%s' %s"), std::string(name).c_str(), ProxyRuleWords().c_str());
  }
  options->proxy = value;
  return "";
}

// Reuses the settings code for the search_budget field: the value is checked, parsed into a
// scratch Settings, and only its search_budget is copied out.
std::string TakeBudget(std::string_view name, const std::string& value, CliOptions* options) {
  Settings read;
  if (CheckSettingValue(SettingField::kSearchBudget, value) != SettingProblem::kNone) {
    return Format(_("%s: '%s' is not a whole number of sentences from 0 to %d"),
                  std::string(name).c_str(), value.c_str(), kMaxSearchBudget);
  }
  SetSettingValue(&read, SettingField::kSearchBudget, value);
  options->budget = read.search_budget;
  return "";
}

// Each --own adds one entry instead of replacing the last, so repeating the option collects
// several address beginnings.
std::string TakeOwnAddress(std::string_view name, const std::string& value, CliOptions* options) {
  if (value.empty()) return NeedsNonEmpty(name);
  if (!IsValidOwnAddress(value)) {
    // TRANSLATORS: the second %s is the rule own addresses follow, "must be ...".
    return Format(_("option '%s' %s"), std::string(name).c_str(), OwnAddressRuleWords().c_str());
  }
  options->own_addresses.push_back(value);
  return "";
}

// Accepts four spellings in any ASCII case, such as "UTF8" or "CP936", with two of them for each
// InputEncoding; any other value is an error that names it.
std::string TakeEncoding(std::string_view name, const std::string& value, CliOptions* options) {
  auto is = [&value](std::string_view encoding) {
    return EqualsIgnoringAsciiCase(value, encoding);
  };
  if (is("utf-8") || is("utf8")) {
    options->encoding = InputEncoding::kUtf8;
  } else if (is("gbk") || is("cp936")) {
    options->encoding = InputEncoding::kGbk;
  } else {
    return Format(_("unknown encoding '%s' (use utf-8 or gbk)"), value.c_str());
  }
  return "";
}

// The description of a row may hold line breaks: its further lines are
// indented to the description column of --help.
constexpr CliOption kOptions[] = {
    {"--search-host", "", "HOST[:PORT]", N_("host of the search service"), nullptr,
     &TakeHost<&CliOptions::search_host>},
    {"--article-host", "", "HOST[:PORT]", N_("host of the article platform"), nullptr,
     &TakeHost<&CliOptions::article_host>},
    {"--cookies-file", "", "PATH",
     N_("file whose one line is the search cookie list\n"
        "(must not be readable by group or others)"),
     nullptr, &TakeText<&CliOptions::cookies_file>},
    {"--ca-file", "", "PEM", N_("extra certificate authorities to trust"), nullptr,
     &TakeText<&CliOptions::ca_file>},
    {"--proxy", "", "URL", N_("send every request through this proxy"), nullptr, &TakeProxy},
    {"--own", "", "URL",
     N_("an address beginning of your own pages, never\n"
        "downloaded or listed (repeatable; replaces the\n"
        "settings file's own_addresses)"),
     nullptr, &TakeOwnAddress},
    {"--settings", "", "PATH", N_("settings file instead of the default one"), nullptr,
     &TakeText<&CliOptions::settings_path>},
    {"--encoding", "", "utf-8|gbk",
     N_("encoding of the input (default utf-8); input that\n"
        "begins with a byte order mark is read as the\n"
        "UTF-8 or UTF-16 (LE or BE) it names"),
     nullptr, &TakeEncoding},
    {"--json", "", nullptr,
     N_("print each found article at once as a JSON object,\n"
        "then one summary object"),
     &CliOptions::json, nullptr},
    {"--report", "", "FILE.html",
     N_("write the check's evidence to FILE.html, a new or\n"
        "regular file in an existing folder; \"-\": stdout;\n"
        "with several FILEs: an existing folder that gets\n"
        "one report per file and index.html"),
     nullptr, &TakeText<&CliOptions::report_path>},
    {"--quiet", "-q", nullptr, N_("print only the found addresses and errors"), &CliOptions::quiet,
     nullptr},
    {"--fresh", "", nullptr, N_("ignore what earlier checks remembered"), &CliOptions::fresh,
     nullptr},
    {"--budget", "", "N",
     N_("search at most N sentences, the most telling first\n"
        "(0: every sentence; overrides search_budget)"),
     nullptr, &TakeBudget},
    {"--force", "", nullptr,
     N_("check a text of more than 100 sentences without\n"
        "a budget all the same"),
     &CliOptions::force, nullptr},
    {"--help", "-h", nullptr, N_("show this help and exit"), &CliOptions::help, nullptr},
    {"--version", "", nullptr, N_("show the version and exit"), &CliOptions::version, nullptr},
};

// Continuation lines of a description are always indented to this column. A first line starts
// here, or two spaces after flags that reach it.
constexpr std::size_t kDescriptionColumn = 30;

// The option's flags as --help shows them: "-q, --quiet", "--proxy URL".
std::string HelpFlags(const CliOption& option) {
  std::string flags;
  if (!option.short_name.empty()) flags = std::string(option.short_name) + ", ";
  flags += option.name;
  if (option.value_name != nullptr) flags = flags + " " + option.value_name;
  return flags;
}

// Rows without a short form hold "" there, and the emptiness test keeps such rows from matching on
// it. Returns nullptr for a name that is not in the table.
const CliOption* FindOption(std::string_view name) {
  for (const CliOption& option : kOptions) {
    if (name == option.name || (!option.short_name.empty() && name == option.short_name)) {
      return &option;
    }
  }
  return nullptr;
}

}  // namespace

std::span<const CliOption> CliOptionTable() { return kOptions; }

std::string CliUsage() {
  std::string usage = _(
      // xgettext:no-c-format (the 70% below is text, not a placeholder)
      "Usage: articlecheck-cli [OPTIONS] [FILE]...\n"
      "Checks whether the article in FILE (standard input when FILE is absent or \"-\")\n"
      "was already published: each sentence is searched, the articles found are\n"
      "downloaded and compared, and the first one holding at least 70% of the\n"
      "sentences, rounded down (7 of 10, 2 of 3, 1 of 2), and at least one of\n"
      "them, is printed.\n");
  usage +=
      _("Several FILEs are checked one after another in one run, each under its name,\n"
        "then a total line; with --json each line carries \"file\".\n");
  usage += "\n";
  usage += _("Options:\n");
  for (const CliOption& option : kOptions) {
    std::string line = "  " + HelpFlags(option);
    // Example: "  --cookies-file PATH" is 23 characters and is padded to 30; flags 29 characters
    // long would get two spaces and end at 31.
    line.resize(std::max(kDescriptionColumn, line.size() + 2), ' ');
    // Copies the translated description byte by byte, and after each line break appends 30 spaces
    // so that its further lines start at the description column.
    for (const char* c = _(option.description); *c != '\0'; ++c) {
      line += *c;
      if (*c == '\n') line.append(kDescriptionColumn, ' ');
    }
    usage += line + "\n";
  }
  usage += "\n";
  // The paths are format arguments, not part of the translated text, so a translation cannot alter
  // them.
  usage += Format(_("Flags override the settings file (%s).\n"),
                  "$XDG_CONFIG_HOME/articlecheck/settings.ini");
  usage += Format(_("Answered searches and compared articles are remembered for memory_minutes\n"
                    "(settings file, default 120; 0 turns this off) in\n"
                    "%s, so that checking again after a\n"
                    "failure, or an edited text, repeats only what is not known yet.\n"),
                  "$XDG_CACHE_HOME/articlecheck/memory.sqlite3");
  usage += "\n";
  usage +=
      _("Exit status: 0 an article was found; 1 none was found (or the text has no\n"
        "sentence long enough to search); 3 none was found but some searches failed,\n"
        "so the answer is inconclusive; 2 usage or input error, or the report could\n"
        "not be written; 130 interrupted.\n");
  usage +=
      _("With several FILEs the status is the worst of theirs: 130 before 2 before 3\n"
        "before 1 before 0 (a file that cannot be read counts as 2).\n");
  usage +=
      _("An inconclusive check ends with one line on standard error naming the cause\n"
        "and what to do, also with --quiet. When the search service asks for a\n"
        "verification the check stops searching at once: pass the verification in a\n"
        "web browser and give the site's cookies (cookie_list or --cookies-file).\n");
  return usage;
}

namespace {

// A result that carries only the error; ParseCliOptions returns it at the first problem, so later
// arguments are never examined.
CliParseResult Fail(std::string error) {
  CliParseResult result;
  result.error = std::move(error);
  return result;
}

}  // namespace

CliParseResult ParseCliOptions(const std::vector<std::string>& args) {
  CliOptions options;
  bool have_standard_input = false;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Operands are every argument after "--", a lone "-", an empty argument, and anything not
    // starting with '-'.
    if (options_ended || arg == "-" || arg.empty() || arg[0] != '-') {
      if (arg == "-") {
        // Standard input can be read once.
        if (have_standard_input) return Fail(_("standard input ('-') given more than once"));
        have_standard_input = true;
      }
      options.inputs.push_back(arg);
      continue;
    }
    // Only the first "--" ends the options; a later one is taken as an input, because
    // options_ended is tested first.
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    // "--name=VALUE"; a flag takes no value.
    std::string name = arg;
    std::optional<std::string> value;
    const std::size_t equals = arg.find('=');
    // Only long options split at '='. "-q=1" is looked up whole and reported as unknown, and
    // "--budget=" yields an empty value that is handed to its take function.
    if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    }
    const CliOption* option = FindOption(name);
    // A flag written with =VALUE is reported as unknown: "--json=1" gives "unknown option
    // '--json'".
    if (option == nullptr || (option->flag != nullptr && value)) {
      return Fail(Format(_("unknown option '%s'"), name.c_str()));
    }
    if (option->flag != nullptr) {
      options.*(option->flag) = true;
      continue;
    }
    // Without '=', the next argument is the value whatever it looks like, so "--proxy --json"
    // takes "--json" as the proxy.
    if (!value) {
      if (i + 1 >= args.size()) return Fail(Format(_("option '%s' needs a value"), name.c_str()));
      value = args[++i];
    }
    // Runs before any take function, so no option stores a value in which HasControlByte finds a
    // control byte.
    if (HasControlByte(*value))
      return Fail(Format(_("the value of '%s' holds a control character"), name.c_str()));
    std::string error = option->take(name, *value, &options);
    if (!error.empty()) return Fail(std::move(error));
  }
  CliParseResult result;
  result.ok = true;
  result.options = std::move(options);
  return result;
}

}  // namespace articlecheck
