/*
 * Holds the settings dialog's state as one text per settings field, seeded from a Settings. Check
 * turns the texts back into a Settings, with one problem per field. ReadCookieInput decides
 * whether a text put into the cookie field rewrites it. StartSettingsForm reads the settings file
 * to choose what the form opens with, and CommentOut turns the file's refused lines into the line
 * numbers saving takes.
 */
#include "settings/settings_form.h"

#include <string_view>

namespace articlecheck {
namespace {

// Strips only spaces and tabs at both ends, and an all-blank text gives "": for "  a b\t", begin
// is 2 and end is 4, giving "a b".
std::string Trimmed(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

}  // namespace

SettingsForm::SettingsForm(const Settings& settings) {
  // Each text is the field's value as SettingValue renders it, stored at the field's enum
  // position.
  for (SettingField field : kSettingFields) texts_[Index(field)] = SettingValue(settings, field);
}

SettingsForm::CookieInput SettingsForm::ReadCookieInput(const std::string& text) {
  CookieInput input;
  input.read = ReadPastedCookies(text);
  // Any other form leaves replace false and cookie_list empty.
  input.replace = input.read.form == PastedCookieForm::kCookieHeader ||
                  input.read.form == PastedCookieForm::kCurlCommand;
  if (input.replace) input.cookie_list = input.read.cookie_list;
  return input;
}

bool SettingsForm::Result::ok() const {
  for (SettingProblem problem : problems) {
    if (problem != SettingProblem::kNone) return false;
  }
  return true;
}

SettingsForm::Result SettingsForm::Check() const {
  Result result;
  for (SettingField field : kSettingFields) {
    // Works on the typed texts, not the settings the form was built from.
    std::string value = Trimmed(Text(field));
    SettingProblem& problem = result.problems[Index(field)];
    if (field == SettingField::kCookieList) {
      // Whatever the field holds, only well-formed pairs are kept: a stray
      // line end or control byte cannot reach the request's header.
      PastedCookies read = ReadPastedCookies(value);
      result.cookie_pieces_dropped = read.dropped;
      // The value checked and kept is the rebuilt pair list, not the typed text.
      value = read.cookie_list;
    }
    problem = CheckSettingValue(field, value);
    // The file is only tried once its name passes the field's rule.
    if (problem == SettingProblem::kNone && field == SettingField::kCaFile) {
      problem = CheckCaFileReadable(value);
    }
    SetSettingValue(&result.settings, field, std::move(value));
  }
  return result;
}

std::vector<int> SettingsFormStart::CommentOut() const {
  std::vector<int> numbers;
  for (const RefusedSettingLine& line : refused) numbers.push_back(line.number);
  return numbers;
}

SettingsFormStart StartSettingsForm(const std::string& path, const Settings& current) {
  SettingsFormStart start;
  start.settings = current;
  // A missing file keeps current and sets no error; a failed read keeps current too, with the
  // reason in read_error.
  SettingsFileReading reading = ReadSettingsFile(path);
  switch (reading.result) {
    case ReadResult::kMissing:
      break;
    case ReadResult::kFailed:
      start.read_error = std::move(reading.error);
      break;
    case ReadResult::kRead:
      start.needs_private_file = reading.NeedsPrivateFile();
      // The file's settings replace current as a whole.
      start.settings = std::move(reading.text.settings);
      start.refused = std::move(reading.text.refused);
      break;
  }
  return start;
}

}  // namespace articlecheck
