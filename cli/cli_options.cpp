#include "cli/cli_options.h"

#include <cstddef>
#include <string_view>

#include "data/ascii.h"
#include "data/translation.h"
#include "settings/host_name.h"
#include "settings/proxy_address.h"

namespace articlecheck {

namespace {

// One row of the option table in --help; the flags stay as typed, the
// description is translated. A description may hold line breaks: its further
// lines are indented to the description column.
struct OptionHelp {
  const char* flags;
  const char* description;
};

constexpr OptionHelp kOptionHelp[] = {
    {"--search-host HOST[:PORT]", N_("host of the search service")},
    {"--article-host HOST[:PORT]", N_("host of the article platform")},
    {"--cookies-file PATH", N_("file whose one line is the search cookie list\n"
                               "(must not be readable by group or others)")},
    {"--ca-file PEM", N_("extra certificate authorities to trust")},
    {"--proxy URL", N_("send every request through this proxy")},
    {"--settings PATH", N_("settings file instead of the default one")},
    {"--encoding utf-8|gbk", N_("encoding of the input (default utf-8); input that\n"
                                "begins with a byte order mark is read as the\n"
                                "UTF-8 or UTF-16 (LE or BE) it names")},
    {"--json", N_("print each found article at once as a JSON object,\n"
                  "then one summary object")},
    {"--report FILE.html", N_("write the check's evidence to FILE.html, a new or\n"
                              "regular file in an existing folder; \"-\": stdout")},
    {"-q, --quiet", N_("print only the found addresses and errors")},
    {"--fresh", N_("ignore what earlier checks remembered")},
    {"-h, --help", N_("show this help and exit")},
    {"--version", N_("show the version and exit")},
};

constexpr std::size_t kDescriptionColumn = 30;

}  // namespace

std::string CliUsage() {
  std::string usage = _(
      // xgettext:no-c-format (the 70% below is text, not a placeholder)
      "Usage: articlecheck-cli [OPTIONS] [FILE]\n"
      "Checks whether the article in FILE (standard input when FILE is absent or \"-\")\n"
      "was already published: each sentence is searched, the articles found are\n"
      "downloaded and compared, and the first one holding at least 70% of the\n"
      "sentences, rounded down (7 of 10, 2 of 3, 1 of 2), and at least one of\n"
      "them, is printed.\n");
  usage += "\n";
  usage += _("Options:\n");
  for (const OptionHelp& option : kOptionHelp) {
    std::string line = std::string("  ") + option.flags;
    line.resize(std::max(kDescriptionColumn, line.size() + 2), ' ');
    for (const char* c = _(option.description); *c != '\0'; ++c) {
      line += *c;
      if (*c == '\n') line.append(kDescriptionColumn, ' ');
    }
    usage += line + "\n";
  }
  usage += "\n";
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
      _("An inconclusive check ends with one line on standard error naming the cause\n"
        "and what to do, also with --quiet. When the search service asks for a\n"
        "verification the check stops searching at once: pass the verification in a\n"
        "web browser and give the site's cookies (cookie_list or --cookies-file).\n");
  return usage;
}

namespace {

CliParseResult Fail(std::string error) {
  CliParseResult result;
  result.error = std::move(error);
  return result;
}

}  // namespace

CliParseResult ParseCliOptions(const std::vector<std::string>& args) {
  CliOptions options;
  bool have_file = false;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_ended || arg == "-" || arg.empty() || arg[0] != '-') {
      if (have_file) return Fail(Format(_("more than one input file given: '%s'"), arg.c_str()));
      options.input = arg;
      have_file = true;
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    if (arg == "--version") {
      options.version = true;
      continue;
    }
    if (arg == "--json") {
      options.json = true;
      continue;
    }
    if (arg == "-q" || arg == "--quiet") {
      options.quiet = true;
      continue;
    }
    if (arg == "--fresh") {
      options.fresh = true;
      continue;
    }

    std::string name = arg;
    std::optional<std::string> value;
    std::size_t equals = arg.find('=');
    if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    }
    std::optional<std::string>* target = nullptr;
    if (name == "--search-host") {
      target = &options.search_host;
    } else if (name == "--article-host") {
      target = &options.article_host;
    } else if (name == "--cookies-file") {
      target = &options.cookies_file;
    } else if (name == "--ca-file") {
      target = &options.ca_file;
    } else if (name == "--proxy") {
      target = &options.proxy;
    } else if (name == "--settings") {
      target = &options.settings_path;
    } else if (name == "--report") {
      target = &options.report_path;
    } else if (name != "--encoding") {
      return Fail(Format(_("unknown option '%s'"), name.c_str()));
    }
    if (!value) {
      if (i + 1 >= args.size()) return Fail(Format(_("option '%s' needs a value"), name.c_str()));
      value = args[++i];
    }
    if (HasControlByte(*value))
      return Fail(Format(_("the value of '%s' holds a control character"), name.c_str()));
    if (name == "--encoding") {
      auto is = [&value](std::string_view name) { return EqualsIgnoringAsciiCase(*value, name); };
      if (is("utf-8") || is("utf8")) {
        options.encoding = InputEncoding::kUtf8;
      } else if (is("gbk") || is("cp936")) {
        options.encoding = InputEncoding::kGbk;
      } else {
        return Fail(Format(_("unknown encoding '%s' (use utf-8 or gbk)"), value->c_str()));
      }
      continue;
    }
    if ((name == "--search-host" || name == "--article-host") && !IsValidHost(*value)) {
      return Fail(Format(_("%s: '%s' is not a host name with an optional :port (1 to 65535)"),
                         name.c_str(), value->c_str()));
    }
    if (value->empty()) return Fail(Format(_("option '%s' needs a non-empty value"), name.c_str()));
    // The value is not repeated: a proxy address may carry a password.
    if (name == "--proxy" && !IsValidProxy(*value)) {
      // TRANSLATORS: the second %s is the rule a proxy follows, "must be ...".
      return Fail(Format(_("option '%s' %s"), name.c_str(), ProxyRuleWords().c_str()));
    }
    *target = *value;
  }
  CliParseResult result;
  result.ok = true;
  result.options = std::move(options);
  return result;
}

}  // namespace articlecheck
