#include "settings/settings_writer.h"

#include <algorithm>
#include <array>

namespace articlecheck {
namespace {

std::string_view Trim(std::string_view text) {
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

// The field a line sets; false for comments, blank lines and anything else.
bool FieldOfLine(std::string_view line, SettingField* field) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  line = Trim(line);
  if (line.empty() || line.front() == '#') return false;
  size_t equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  return SettingFieldOfKey(Trim(line.substr(0, equals)), field);
}

std::string Line(const Settings& settings, SettingField field) {
  return std::string(SettingKey(field)) + " = " + SettingValue(settings, field);
}

}  // namespace

std::string ComposeSettingsText(std::string_view existing, const Settings& settings,
                                const std::vector<int>& comment_out) {
  // Only lines the loader refuses are ever commented out, whatever numbers
  // come in.
  std::vector<int> refused;
  for (const RefusedSettingLine& line : ReadSettingsText(existing, Settings()).refused) {
    if (std::find(comment_out.begin(), comment_out.end(), line.number) != comment_out.end()) {
      refused.push_back(line.number);
    }
  }
  std::array<bool, std::size(kSettingFields)> written{};
  // A file written with CR LF line ends gets CR LF on the lines added to it.
  const std::string line_end =
      existing.find("\r\n") != std::string_view::npos ? std::string("\r\n") : std::string("\n");
  std::string out;
  size_t pos = 0;
  int number = 0;
  while (pos < existing.size()) {
    size_t end = existing.find('\n', pos);
    size_t next = end == std::string_view::npos ? existing.size() : end + 1;
    std::string_view line = existing.substr(pos, next - pos);
    pos = next;
    ++number;
    if (std::find(refused.begin(), refused.end(), number) != refused.end()) {
      out += "# ";
      out.append(line);
      continue;
    }
    std::string_view body = line;
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.remove_suffix(1);
    SettingField field;
    if (!FieldOfLine(body, &field)) {
      out.append(line);
      continue;
    }
    bool& done = written[static_cast<size_t>(field)];
    if (done) continue;
    done = true;
    out += Line(settings, field);
    out.append(line.substr(body.size()));
  }
  const Settings defaults;
  for (SettingField field : kSettingFields) {
    if (written[static_cast<size_t>(field)]) continue;
    if (SettingValue(settings, field) == SettingValue(defaults, field)) continue;
    if (!out.empty() && out.back() != '\n') out += line_end;
    out += Line(settings, field) + line_end;
  }
  return out;
}

bool SaveSettings(const std::string& path, const Settings& settings, std::string* error,
                  FileSystemCalls& calls, const std::vector<int>& comment_out) {
  std::string existing;
  bool readable_by_others = false;
  if (ReadWholeFile(path, &existing, &readable_by_others, error) == ReadResult::kFailed)
    return false;
  // A refused line left in place (not in `comment_out`) fails the check
  // below with its own line number.
  std::string composed = ComposeSettingsText(existing, settings, comment_out);
  Settings check;
  if (!ParseSettingsText(composed, path, &check, error)) return false;
  return ReplaceFileAtomically(path, composed, error, calls);
}

}  // namespace articlecheck
