#include "cli/cli_options.h"

#include <algorithm>
#include <cctype>

namespace articlecheck {

const char kCliUsage[] =
    "Usage: articlecheck-cli [OPTIONS] [FILE]\n"
    "Checks whether the article in FILE (standard input when FILE is absent or \"-\")\n"
    "was already published: each sentence is searched, the articles found are\n"
    "downloaded and compared, and the first one holding at least 70% of the\n"
    "sentences is printed.\n"
    "\n"
    "Options:\n"
    "  --search-host HOST[:PORT]   host of the search service\n"
    "  --article-host HOST[:PORT]  host of the article platform\n"
    "  --cookies-file PATH         file whose one line is the search cookie list\n"
    "                              (must not be readable by group or others)\n"
    "  --ca-file PEM               extra certificate authorities to trust\n"
    "  --proxy URL                 send every request through this proxy\n"
    "  --settings PATH             settings file instead of the default one\n"
    "  --encoding utf-8|gbk        encoding of the input (default utf-8)\n"
    "  --json                      print each found article as a JSON object\n"
    "  -q, --quiet                 print only the found addresses and errors\n"
    "  --help                      show this help and exit\n"
    "  --version                   show the version and exit\n"
    "\n"
    "Flags override the settings file ($XDG_CONFIG_HOME/articlecheck/settings.ini).\n"
    "\n"
    "Exit status: 0 an article was found; 1 none was found (or the text has no\n"
    "sentence long enough to search); 3 none was found but some searches failed,\n"
    "so the answer is inconclusive; 2 usage or input error; 130 interrupted.\n";

namespace {

bool HasControlChar(const std::string& value) {
  return std::any_of(value.begin(), value.end(), [](char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
  });
}

CliParseResult Fail(std::string error) {
  CliParseResult result;
  result.error = std::move(error);
  return result;
}

}  // namespace

bool IsValidHost(const std::string& host) {
  std::string name = host;
  std::string port;
  if (!host.empty() && host[0] == '[') {
    std::size_t close = host.find(']');
    if (close == std::string::npos || close == 1) return false;
    for (std::size_t i = 1; i < close; ++i) {
      if (!std::isxdigit(static_cast<unsigned char>(host[i])) && host[i] != ':' && host[i] != '.') {
        return false;
      }
    }
    std::string rest = host.substr(close + 1);
    if (rest.empty()) return true;
    if (rest[0] != ':') return false;
    port = rest.substr(1);
    if (port.empty()) return false;
  } else {
    std::size_t colon = host.find(':');
    if (colon != std::string::npos) {
      name = host.substr(0, colon);
      port = host.substr(colon + 1);
      if (port.empty()) return false;
    }
    if (name.empty() || name.front() == '.' || name.front() == '-') return false;
    for (char c : name) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    }
  }
  if (port.empty()) return true;
  if (port.size() > 5 || port[0] == '0') return false;
  for (char c : port) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  int number = std::stoi(port);
  return number >= 1 && number <= 65535;
}

CliParseResult ParseCliOptions(const std::vector<std::string>& args) {
  CliOptions options;
  bool have_file = false;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_ended || arg == "-" || arg.empty() || arg[0] != '-') {
      if (have_file) return Fail("more than one input file given: '" + arg + "'");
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
    } else if (name != "--encoding") {
      return Fail("unknown option '" + name + "'");
    }
    if (!value) {
      if (i + 1 >= args.size()) return Fail("option '" + name + "' needs a value");
      value = args[++i];
    }
    if (HasControlChar(*value))
      return Fail("the value of '" + name + "' holds a control character");
    if (name == "--encoding") {
      std::string lower = *value;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (lower == "utf-8" || lower == "utf8") {
        options.encoding = InputEncoding::kUtf8;
      } else if (lower == "gbk" || lower == "cp936") {
        options.encoding = InputEncoding::kGbk;
      } else {
        return Fail("unknown encoding '" + *value + "' (use utf-8 or gbk)");
      }
      continue;
    }
    if ((name == "--search-host" || name == "--article-host") && !IsValidHost(*value)) {
      return Fail("'" + *value + "' is not a host name with an optional port (" + name + ")");
    }
    if (value->empty()) return Fail("option '" + name + "' needs a non-empty value");
    *target = *value;
  }
  CliParseResult result;
  result.ok = true;
  result.options = std::move(options);
  return result;
}

}  // namespace articlecheck
