// Settings: the hosts, cookie list and transport options of the search
// requests, read from a small "key = value" file.
//
// The cookie list is a secret: it is never printed, logged or put into an
// error message, and a file holding one must be readable by its owner only.
#ifndef ARTICLECHECK_SETTINGS_SETTINGS_H_
#define ARTICLECHECK_SETTINGS_SETTINGS_H_

#include <string>
#include <string_view>
#include <vector>

#include "data/text.h"
#include "storage/private_file.h"

namespace articlecheck {

struct Settings {
  // Host of the search service and of the article platform; either may carry
  // a port ("localhost:8443").
  Text search_host = "m.baidu.com";
  Text article_host = "baijiahao.baidu.com";
  // Cookies sent with the search page request: name=value pairs joined by
  // "; ". Empty sends an empty "Cookie" header.
  std::string cookie_list;
  // Extra CA bundle (PEM) trusted beside the system store; "" none.
  std::string ca_file;
  // Proxy handed to the HTTP client; "" none.
  std::string proxy;
  // How long what a check learnt is used by later checks, in minutes; 0
  // turns the memory of earlier checks off.
  int memory_minutes = 120;
  // The most sentences one check searches, the most telling first
  // (check/sentence_order.h); 0 searches every sentence in text order.
  int search_budget = 0;
  // The least time between the starts of two searches, in milliseconds;
  // never below kMinSearchIntervalMs.
  int search_interval_ms = 50;
  // Beginnings of the addresses of the writer's own pages (IsValidOwnAddress,
  // settings/own_addresses.h): a result address that begins with one
  // (check/own_address.h) is never downloaded or listed. Empty: none.
  std::vector<std::string> own_addresses;
};

// The largest memory_minutes a settings file may give: one year.
inline constexpr int kMaxMemoryMinutes = 366 * 24 * 60;
// The largest search_budget a settings file may give.
inline constexpr int kMaxSearchBudget = 1000000;
// The bounds of search_interval_ms: the spacing the search service is used
// to, and one minute.
inline constexpr int kMinSearchIntervalMs = 50;
inline constexpr int kMaxSearchIntervalMs = 60000;
// The values a settings file sets, by the key it names them with.
enum class SettingField {
  kSearchHost,
  kArticleHost,
  kCookieList,
  kCaFile,
  kProxy,
  kMemoryMinutes,
  kSearchBudget,
  kSearchIntervalMs,
  kOwnAddresses
};
inline constexpr SettingField kSettingFields[] = {
    SettingField::kSearchHost,   SettingField::kArticleHost,
    SettingField::kCookieList,   SettingField::kCaFile,
    SettingField::kProxy,        SettingField::kMemoryMinutes,
    SettingField::kSearchBudget, SettingField::kSearchIntervalMs,
    SettingField::kOwnAddresses};

// The key of `field` in the settings file: "search_host", "article_host",
// "cookie_list", "ca_file", "proxy", "memory_minutes", "search_budget",
// "search_interval_ms" or "own_addresses".
const char* SettingKey(SettingField field);
// The field a settings file key names; false for any other text.
bool SettingFieldOfKey(std::string_view key, SettingField* field);
// The value of `field` in `settings`, as the settings file writes it
// (own_addresses: the beginnings separated by one space).
std::string SettingValue(const Settings& settings, SettingField field);
// Sets the value of `field` in *settings; `value` must pass
// CheckSettingValue (a number that does not leaves the number as it is).
void SetSettingValue(Settings* settings, SettingField field, std::string value);

// Why a value cannot be used.
enum class SettingProblem {
  kNone,
  kControlCharacter,  // a byte below 0x20 or 0x7F: would cut or reshape a line
  kNotHost,           // a host field that is not "name[:port]"
  kUnreadableFile,    // the CA file cannot be read (checked on request only)
  kNotMinutes,        // memory_minutes that is no whole number 0..kMaxMemoryMinutes
  kNotProxy,          // a proxy that is not IsValidProxy (settings/proxy_address.h)
  kNotBudget,         // search_budget that is no whole number 0..kMaxSearchBudget
  kNotInterval,       // search_interval_ms that is no whole number
                      // kMinSearchIntervalMs..kMaxSearchIntervalMs
  kNotOwnAddress,     // own_addresses that is not IsValidOwnAddressList (settings/own_addresses.h)
};

// The rule the settings file applies to a value of `field` (trimmed of
// spaces and tabs). Every field may be empty except the two hosts; an empty
// proxy is no proxy. Whether a CA file can be read is not looked at here:
// see CheckCaFileReadable.
SettingProblem CheckSettingValue(SettingField field, std::string_view value);
// kUnreadableFile when `path` is not empty and cannot be read by this
// process; kNone otherwise.
SettingProblem CheckCaFileReadable(const std::string& path);

// Why the loader refuses a line of a settings file.
enum class SettingLineProblem {
  kNoEquals,          // not "key = value": no '=' on the line
  kUnknownKey,        // a key the settings file does not have
  kControlCharacter,  // the value holds a control character
  kNotHost,           // a host key whose value is not "name[:port]"
  kNotMinutes,        // memory_minutes that is no whole number 0..kMaxMemoryMinutes
  kNotProxy,          // a proxy that is not IsValidProxy (settings/proxy_address.h)
  kNotBudget,         // as SettingProblem::kNotBudget
  kNotInterval,       // as SettingProblem::kNotInterval
  kNotOwnAddress,     // own_addresses that is not IsValidOwnAddressList (settings/own_addresses.h)
};

// A line of a settings file the loader refuses, as a person may be told of
// it: where it is and what is wrong, never its value (the line may hold the
// cookie list).
struct RefusedSettingLine {
  int number = 0;  // from 1
  SettingLineProblem problem = SettingLineProblem::kNoEquals;
  // The key the line names when it may be shown: a known key, or an unknown
  // one of at most 32 ASCII letters, digits, '_', '-' and '.'. "" otherwise
  // (no '=' on the line, or a key that could be part of a secret).
  std::string key;
};

// What the text of a settings file sets when each refused line is skipped
// rather than refusing the whole text.
struct SettingsText {
  // The settings handed in, with every accepted line applied in order (a
  // later line of a key wins over an earlier one).
  Settings settings;
  // The refused lines, in the order of the text.
  std::vector<RefusedSettingLine> refused;
  // An accepted line sets a non-empty cookie_list.
  bool holds_cookies = false;
};

// Reads `content` line by line with the rules of LoadSettings (see there),
// over `base`.
SettingsText ReadSettingsText(std::string_view content, const Settings& base);

// Reads settings from the text of a settings file (the rules of LoadSettings,
// without the file's mode). `name` starts every message. *holds_cookies (when
// given) tells whether the text sets a non-empty cookie_list. On false
// *settings is left unchanged.
bool ParseSettingsText(std::string_view content, const std::string& name, Settings* settings,
                       std::string* error, bool* holds_cookies = nullptr);

// $XDG_CONFIG_HOME/articlecheck/settings.ini, else
// $HOME/.config/articlecheck/settings.ini; "" when neither variable is set.
// On Windows %APPDATA%\articlecheck\settings.ini (UTF-8), "" without APPDATA.
std::string DefaultSettingsPath();

// Reads `path` into *settings. A missing file (or an empty path) leaves the
// defaults and returns true. The file holds lines "key = value" with the keys
// search_host, article_host, cookie_list, ca_file and proxy; blank lines and
// lines starting with '#' are skipped; a later line wins over an earlier one.
// memory_minutes is a whole number from 0 to kMaxMemoryMinutes,
// search_budget one from 0 to kMaxSearchBudget, search_interval_ms one from
// kMinSearchIntervalMs to kMaxSearchIntervalMs; own_addresses is
// IsValidOwnAddressList (settings/own_addresses.h).
// Returns false with *error naming the file and line for an unknown key, a
// line without '=', a host that is not "name[:port]", a proxy that is not
// "[scheme://]name[:port]" (IsValidProxy; the message ends with
// ProxyRuleWords), a number outside its bounds or a value
// holding a control character, and false with a
// fix-it message ("chmod 600 <path>") when the file holds a non-empty
// cookie_list and group or others may read it (a check with no meaning on
// Windows, where it is skipped: the per-user folders are private to their
// user). On false *settings is left unchanged.
bool LoadSettings(const std::string& path, Settings* settings, std::string* error);

// A settings file read as far as it can be, for a person to see and mend
// what the loader refuses in it.
struct SettingsFileReading {
  ReadResult result = ReadResult::kMissing;
  // kRead: what the file sets over the settings handed in, refused lines
  // skipped.
  SettingsText text;
  // kRead: group or others may read the file (never on Windows, see
  // ReadWholeFile).
  bool readable_by_others = false;
  // kFailed: the path and the system's reason.
  std::string error;

  // The file holds a cookie list that others may read, which LoadSettings
  // refuses.
  bool NeedsPrivateFile() const { return text.holds_cookies && readable_by_others; }
};

// Reads the settings file at `path` over `base` without refusing it for any
// line or for its mode. An empty path reads as kMissing.
SettingsFileReading ReadSettingsFile(const std::string& path, const Settings& base = Settings());

// What LoadSettings makes of `reading`, the file at `path`: true with
// *settings set (left as it is for kMissing), or false with *error for the
// first refused line, a cookie list others may read, or a file that could not
// be read; *settings is then left unchanged.
bool TakeSettingsFile(const SettingsFileReading& reading, const std::string& path,
                      Settings* settings, std::string* error);

// Reads a cookie list from a file of one line (a trailing line end is
// dropped). False with *error when the file cannot be read, holds more than
// one line or a control character, or is readable by group or others while
// not empty.
bool ReadCookieFile(const std::string& path, std::string* cookies, std::string* error);

// article_host + "/s?id=": how an article address of the host reads after
// its scheme (the whole rule is check/article_address.h). It keys what the
// memory of earlier checks keeps per article host.
Text ArticleUrlMarker(const Settings& settings);

}  // namespace articlecheck

#endif  // ARTICLECHECK_SETTINGS_SETTINGS_H_
