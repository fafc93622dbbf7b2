/*
 * Reads, checks and writes the settings. Each "key = value" line is trimmed and its key mapped to
 * a SettingField. Its value is checked by CheckSettingValue and stored by SetSettingValue, while
 * each refused line is kept with its number and a key that may be shown. ReadSettingsText does
 * this over a base Settings, and ReadSettingsFile adds reading the file. TakeSettingsFile turns
 * that into success, or into the message of the first refused line, and refuses a file that sets a
 * cookie list others may read. LoadSettings chains the two, and ReadCookieFile applies the same
 * privacy rule to a one-line cookie file.
 */
#include "settings/settings.h"

#include <string_view>

#include "data/ascii.h"
#include "data/translation.h"
#include "settings/host_name.h"
#include "settings/own_addresses.h"
#include "settings/proxy_address.h"
#include "storage/private_file.h"

namespace articlecheck {

namespace {

// A file holding a cookie list must be private to its owner.
bool CheckPrivate(const std::string& path, bool readable_by_others, std::string* error) {
  // A file others cannot read passes at once; otherwise the message names the path twice, once as
  // the file and once inside the chmod command.
  if (!readable_by_others) return true;
  *error = Format(_("%s: holds a cookie list but group or others may read it; make it private "
                    "with \"chmod 600 %s\""),
                  path.c_str(), path.c_str());
  return false;
}

std::string_view Trim(std::string_view text) {
  // Only spaces and tabs are trimmed, so a '\r' must be removed by the caller; a text of blanks
  // alone gives an empty view.
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

// A whole number from `low` to `high`, decimal digits only.
bool ParseWholeNumber(std::string_view text, int low, int high, int* number) {
  // Seven digits at most keeps value below 10,000,000, well inside int, before the bounds are
  // applied. Leading zeros are accepted, so "050" is 50. On any refusal *number is left untouched.
  if (text.empty() || text.size() > 7) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return false;
  *number = value;
  return true;
}

// The bounds of a numeric field and the problem of a value outside them;
// false for a field that is no number.
struct NumberRule {
  int low = 0;
  int high = 0;
  SettingProblem problem = SettingProblem::kNone;
  // This is the int field of Settings that the parsed number is written into.
  int Settings::*member = nullptr;
};
bool NumberRuleOf(SettingField field, NumberRule* rule) {
  switch (field) {
    case SettingField::kMemoryMinutes:
      *rule = {0, kMaxMemoryMinutes, SettingProblem::kNotMinutes, &Settings::memory_minutes};
      return true;
    case SettingField::kSearchBudget:
      *rule = {0, kMaxSearchBudget, SettingProblem::kNotBudget, &Settings::search_budget};
      return true;
    case SettingField::kSearchIntervalMs:
      *rule = {kMinSearchIntervalMs, kMaxSearchIntervalMs, SettingProblem::kNotInterval,
               &Settings::search_interval_ms};
      return true;
    case SettingField::kSearchHost:
    case SettingField::kArticleHost:
    case SettingField::kCookieList:
    case SettingField::kCaFile:
    case SettingField::kProxy:
    case SettingField::kOwnAddresses:
      return false;
  }
  // This is reached only for a value outside the listed enumerators, which then counts as no
  // number.
  return false;
}

// The key of a refused line, when showing it cannot show a secret.
std::string ShownKey(std::string_view key, bool known) {
  if (known) return std::string(key);
  // An unknown key is shown only when it is 1 to 32 characters of letters, digits, '_', '-' or
  // '.'. So "cookie" is shown, while "sid;x" or an empty key gives "", since such text could be
  // part of a pasted secret.
  if (key.empty() || key.size() > 32) return "";
  for (char c : key) {
    const bool shown = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-' || c == '.';
    if (!shown) return "";
  }
  return std::string(key);
}

std::string RefusedLineMessage(const std::string& name, const RefusedSettingLine& line) {
  // Only the kNotHost message quotes line.key; the other messages name the file and line number
  // alone, and those with bounds print the constants.
  switch (line.problem) {
    case SettingLineProblem::kNoEquals:
      return Format(_("%s line %d: expected \"key = value\""), name.c_str(), line.number);
    case SettingLineProblem::kUnknownKey:
      return Format(_("%s line %d: unknown key; the keys are search_host, article_host, "
                      "cookie_list, ca_file, proxy, memory_minutes, search_budget, "
                      "search_interval_ms and own_addresses"),
                    name.c_str(), line.number);
    case SettingLineProblem::kControlCharacter:
      return Format(_("%s line %d: the value holds a control character"), name.c_str(),
                    line.number);
    case SettingLineProblem::kNotHost:
      return Format(_("%s line %d: %s is not a host name with an optional :port (1 to 65535)"),
                    name.c_str(), line.number, line.key.c_str());
    case SettingLineProblem::kNotMinutes:
      return Format(_("%s line %d: memory_minutes must be a whole number of minutes from 0 "
                      "to %d (0 turns the memory off)"),
                    name.c_str(), line.number, kMaxMemoryMinutes);
    case SettingLineProblem::kNotProxy:
      // TRANSLATORS: the last %s is the rule a proxy follows, "must be ...".
      return Format(_("%s line %d: proxy %s"), name.c_str(), line.number, ProxyRuleWords().c_str());
    case SettingLineProblem::kNotBudget:
      return Format(_("%s line %d: search_budget must be a whole number of sentences from 0 "
                      "to %d (0 searches every sentence)"),
                    name.c_str(), line.number, kMaxSearchBudget);
    case SettingLineProblem::kNotInterval:
      return Format(_("%s line %d: search_interval_ms must be a whole number of milliseconds "
                      "from %d to %d"),
                    name.c_str(), line.number, kMinSearchIntervalMs, kMaxSearchIntervalMs);
    case SettingLineProblem::kNotOwnAddress:
      // TRANSLATORS: the last %s is the rule own addresses follow, "must be ...".
      return Format(_("%s line %d: own_addresses %s"), name.c_str(), line.number,
                    OwnAddressRuleWords().c_str());
  }
  return "";
}

}  // namespace

const char* SettingKey(SettingField field) {
  switch (field) {
    case SettingField::kSearchHost:
      return "search_host";
    case SettingField::kArticleHost:
      return "article_host";
    case SettingField::kCookieList:
      return "cookie_list";
    case SettingField::kCaFile:
      return "ca_file";
    case SettingField::kProxy:
      return "proxy";
    case SettingField::kMemoryMinutes:
      return "memory_minutes";
    case SettingField::kSearchBudget:
      return "search_budget";
    case SettingField::kSearchIntervalMs:
      return "search_interval_ms";
    case SettingField::kOwnAddresses:
      return "own_addresses";
  }
  return "";
}

bool SettingFieldOfKey(std::string_view key, SettingField* field) {
  for (SettingField candidate : kSettingFields) {
    // The comparison is exact and case-sensitive, so "Proxy" or "proxy " names no field; the
    // caller trims blanks first.
    if (key == SettingKey(candidate)) {
      *field = candidate;
      return true;
    }
  }
  return false;
}

std::string SettingValue(const Settings& settings, SettingField field) {
  switch (field) {
    case SettingField::kSearchHost:
      return settings.search_host;
    case SettingField::kArticleHost:
      return settings.article_host;
    case SettingField::kCookieList:
      return settings.cookie_list;
    case SettingField::kCaFile:
      return settings.ca_file;
    case SettingField::kProxy:
      return settings.proxy;
    case SettingField::kMemoryMinutes:
      return std::to_string(settings.memory_minutes);
    case SettingField::kSearchBudget:
      return std::to_string(settings.search_budget);
    case SettingField::kSearchIntervalMs:
      return std::to_string(settings.search_interval_ms);
    case SettingField::kOwnAddresses:
      // The joined text is what SplitOwnAddresses reads back, so writing and rereading a valid
      // list gives the same beginnings.
      return JoinOwnAddresses(settings.own_addresses);
  }
  return "";
}

void SetSettingValue(Settings* settings, SettingField field, std::string value) {
  switch (field) {
    case SettingField::kSearchHost:
      settings->search_host = std::move(value);
      break;
    case SettingField::kArticleHost:
      settings->article_host = std::move(value);
      break;
    case SettingField::kCookieList:
      settings->cookie_list = std::move(value);
      break;
    case SettingField::kCaFile:
      settings->ca_file = std::move(value);
      break;
    case SettingField::kProxy:
      settings->proxy = std::move(value);
      break;
    case SettingField::kMemoryMinutes:
    case SettingField::kSearchBudget:
    case SettingField::kSearchIntervalMs: {
      NumberRule rule;
      NumberRuleOf(field, &rule);
      // The number is written through the member pointer only when it parses within bounds;
      // otherwise the field keeps its earlier value.
      ParseWholeNumber(value, rule.low, rule.high, &(settings->*rule.member));
      break;
    }
    case SettingField::kOwnAddresses:
      settings->own_addresses = SplitOwnAddresses(value);
      break;
  }
}

SettingProblem CheckSettingValue(SettingField field, std::string_view value) {
  // Control bytes are tested first for every field, so "5\x01" under memory_minutes reports
  // kControlCharacter, not kNotMinutes.
  if (HasControlByte(value)) return SettingProblem::kControlCharacter;
  NumberRule rule;
  int number = 0;
  // For a numeric field, a value such as "10" for search_interval_ms falls below 50 and returns
  // the rule's problem, here kNotInterval.
  if (NumberRuleOf(field, &rule) && !ParseWholeNumber(value, rule.low, rule.high, &number)) {
    return rule.problem;
  }
  if ((field == SettingField::kSearchHost || field == SettingField::kArticleHost) &&
      !IsValidHost(value)) {
    return SettingProblem::kNotHost;
  }
  if (field == SettingField::kProxy && !value.empty() && !IsValidProxy(value)) {
    return SettingProblem::kNotProxy;
  }
  if (field == SettingField::kOwnAddresses && !IsValidOwnAddressList(value)) {
    return SettingProblem::kNotOwnAddress;
  }
  return SettingProblem::kNone;
}

SettingProblem CheckCaFileReadable(const std::string& path) {
  if (path.empty()) return SettingProblem::kNone;
  std::string content;
  std::string error;
  bool readable_by_others = false;
  // Only the read result matters; the content, the error text and the file's mode are discarded.
  return ReadWholeFile(path, &content, &readable_by_others, &error) == ReadResult::kRead
             ? SettingProblem::kNone
             : SettingProblem::kUnreadableFile;
}

SettingsText ReadSettingsText(std::string_view content, const Settings& base) {
  SettingsText read;
  // Starting from base, every key the text does not name keeps the caller's value.
  read.settings = base;
  int line_number = 0;
  size_t pos = 0;
  while (pos < content.size()) {
    size_t end = content.find('\n', pos);
    if (end == std::string::npos) end = content.size();
    std::string_view line(content.data() + pos, end - pos);
    // This steps past the '\n'. On a last line without one, end is the size, so pos passes it and
    // the loop ends. A trailing '\n' adds no empty line, because pos then equals the size.
    pos = end + 1;
    // Every line is counted, blank and comment lines included, so the numbers in messages match
    // the file.
    ++line_number;
    // This drops the '\r' of a CRLF line before Trim, which would keep it.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = Trim(line);
    // A '#' counts only as the first character after trimming; a later '#' stays part of the
    // value.
    if (line.empty() || line.front() == '#') continue;

    auto refuse = [&](SettingLineProblem problem, std::string key) {
      read.refused.push_back({line_number, problem, std::move(key)});
    };
    // The split happens at the first '=', so a value may hold more. For "cookie_list = a=1; b=2",
    // the key is "cookie_list" and the value is "a=1; b=2".
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      refuse(SettingLineProblem::kNoEquals, "");
      continue;
    }
    std::string_view key = Trim(line.substr(0, equals));
    std::string_view value = Trim(line.substr(equals + 1));
    SettingField field;
    if (!SettingFieldOfKey(key, &field)) {
      refuse(SettingLineProblem::kUnknownKey, ShownKey(key, false));
      continue;
    }
    switch (CheckSettingValue(field, value)) {
      case SettingProblem::kNone:
      // CheckSettingValue never returns kUnreadableFile, since the CA file is read only by
      // CheckCaFileReadable, so a ca_file value is stored without looking at the file.
      case SettingProblem::kUnreadableFile:
        break;
      case SettingProblem::kControlCharacter:
        refuse(SettingLineProblem::kControlCharacter, ShownKey(key, true));
        continue;
      case SettingProblem::kNotHost:
        refuse(SettingLineProblem::kNotHost, ShownKey(key, true));
        continue;
      case SettingProblem::kNotMinutes:
        refuse(SettingLineProblem::kNotMinutes, ShownKey(key, true));
        continue;
      case SettingProblem::kNotProxy:
        refuse(SettingLineProblem::kNotProxy, ShownKey(key, true));
        continue;
      case SettingProblem::kNotBudget:
        refuse(SettingLineProblem::kNotBudget, ShownKey(key, true));
        continue;
      case SettingProblem::kNotInterval:
        refuse(SettingLineProblem::kNotInterval, ShownKey(key, true));
        continue;
      case SettingProblem::kNotOwnAddress:
        refuse(SettingLineProblem::kNotOwnAddress, ShownKey(key, true));
        continue;
    }
    // This is reached only for a value that passed its check. A later line of the same key
    // overwrites the earlier one.
    SetSettingValue(&read.settings, field, std::string(value));
    if (field == SettingField::kCookieList) {
      // The flag only ever turns on: "cookie_list = x" followed by "cookie_list =" leaves
      // cookie_list empty but holds_cookies true.
      read.holds_cookies = read.holds_cookies || !value.empty();
    }
  }
  return read;
}

// Messages name the line but never quote it: it may hold the cookie list.
bool ParseSettingsText(std::string_view content, const std::string& name, Settings* settings,
                       std::string* error, bool* holds_cookies) {
  // Reading over *settings means unnamed keys keep their values, and only the first refused line
  // becomes the message.
  SettingsText read = ReadSettingsText(content, *settings);
  if (!read.refused.empty()) {
    if (error != nullptr) *error = RefusedLineMessage(name, read.refused.front());
    return false;
  }
  if (holds_cookies != nullptr) *holds_cookies = read.holds_cookies;
  *settings = std::move(read.settings);
  // *settings and *holds_cookies are written only here, after no line was refused.
  return true;
}

SettingsFileReading ReadSettingsFile(const std::string& path, const Settings& base) {
  SettingsFileReading reading;
  // The default reading has result kMissing, which TakeSettingsFile accepts without change.
  if (path.empty()) return reading;
  std::string content;
  reading.result = ReadWholeFile(path, &content, &reading.readable_by_others, &reading.error);
  // text stays default-built unless the file was read, so callers must check result first.
  if (reading.result == ReadResult::kRead) reading.text = ReadSettingsText(content, base);
  return reading;
}

bool TakeSettingsFile(const SettingsFileReading& reading, const std::string& path,
                      Settings* settings, std::string* error) {
  std::string scratch;
  // A null error is written to scratch, so every branch below can assign *error.
  if (error == nullptr) error = &scratch;
  switch (reading.result) {
    case ReadResult::kMissing:
      return true;
    case ReadResult::kFailed:
      *error = reading.error;
      return false;
    case ReadResult::kRead:
      break;
  }
  // Refused lines are reported before the file's mode, so a bad line is named even in a file
  // others may read.
  if (!reading.text.refused.empty()) {
    *error = RefusedLineMessage(path, reading.text.refused.front());
    return false;
  }
  // Only a cookie list written in this file asks for a private file; one the
  // caller already holds is no reason to refuse it.
  if (reading.text.holds_cookies && !CheckPrivate(path, reading.readable_by_others, error)) {
    return false;
  }
  *settings = reading.text.settings;
  return true;
}

bool LoadSettings(const std::string& path, Settings* settings, std::string* error) {
  // The current *settings is the base, so the file overrides only the keys it names.
  return TakeSettingsFile(ReadSettingsFile(path, *settings), path, settings, error);
}

bool ReadCookieFile(const std::string& path, std::string* cookies, std::string* error) {
  std::string scratch;
  if (error == nullptr) error = &scratch;
  std::string content;
  bool readable_by_others = false;
  switch (ReadWholeFile(path, &content, &readable_by_others, error)) {
    case ReadResult::kMissing:
      *error = Format(_("%s: no such file"), path.c_str());
      return false;
    case ReadResult::kFailed:
      return false;
    case ReadResult::kRead:
      break;
  }
  if (!content.empty() && content.back() == '\n') content.pop_back();
  // One '\n' and then one '\r' are dropped, so "a=1\r\n" becomes "a=1". For "a\n\n", one '\n'
  // remains and the file counts as two lines.
  if (!content.empty() && content.back() == '\r') content.pop_back();
  if (content.find_first_of("\r\n") != std::string::npos) {
    *error = Format(_("%s: must hold the cookie list on one line"), path.c_str());
    return false;
  }
  if (HasControlByte(content)) {
    *error = Format(_("%s: the cookie list holds a control character"), path.c_str());
    return false;
  }
  // An empty file is accepted whatever its mode, since it holds no secret.
  if (!content.empty() && !CheckPrivate(path, readable_by_others, error)) return false;
  *cookies = std::move(content);
  return true;
}

// For article_host "localhost:8443", this gives "localhost:8443/s?id=".
Text ArticleUrlMarker(const Settings& settings) { return settings.article_host + "/s?id="; }

}  // namespace articlecheck
