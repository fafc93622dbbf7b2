#include "app/shared/settings_file_problem.h"

#include <vector>

#include "app/shared/utf16_text.h"
#include "settings/own_addresses.h"
#include "settings/proxy_address.h"

namespace articlecheck {
namespace {

// A file of many broken lines (another file picked by mistake) is not
// listed whole: a message box or the dialog would grow past the screen.
constexpr std::size_t kLinesListed = 3;

// Switch without default, so that a new problem without a text of its own is
// a compiler warning.
std::u16string LineProblemText(SettingLineProblem problem) {
  switch (problem) {
    case SettingLineProblem::kNoEquals:
      return u"不是“名称 = 值”的形式";
    case SettingLineProblem::kUnknownKey:
      return u"没有这个设置项";
    case SettingLineProblem::kControlCharacter:
      return u"值含有控制字符";
    case SettingLineProblem::kNotHost:
      return u"不是主机名（可带端口）";
    case SettingLineProblem::kNotMinutes:
      return u"不是 0 到 " + Utf16Number(kMaxMemoryMinutes) + u" 之间的整数";
    case SettingLineProblem::kNotProxy:
      return Utf8ToUtf16(ProxyRuleWords());
    case SettingLineProblem::kNotBudget:
      return u"不是 0 到 " + Utf16Number(kMaxSearchBudget) + u" 之间的整数";
    case SettingLineProblem::kNotInterval:
      return u"不是 " + Utf16Number(kMinSearchIntervalMs) + u" 到 " +
             Utf16Number(kMaxSearchIntervalMs) + u" 之间的整数";
    case SettingLineProblem::kNotOwnAddress:
      return Utf8ToUtf16(OwnAddressRuleWords());
  }
  return u"";
}

// "第 3 行（cookie_list）：值含有控制字符", one per line, the first few.
std::u16string RefusedLinesText(const std::vector<RefusedSettingLine>& refused) {
  std::u16string text;
  for (std::size_t i = 0; i < refused.size() && i < kLinesListed; ++i) {
    const RefusedSettingLine& line = refused[i];
    text += u"\n第 " + Utf16Number(line.number) + u" 行";
    if (!line.key.empty()) text += u"（" + Utf8ToUtf16(line.key) + u"）";
    text += u"：" + LineProblemText(line.problem);
  }
  if (refused.size() > kLinesListed) {
    text +=
        u"\n……另有 " + Utf16Number(static_cast<long long>(refused.size() - kLinesListed)) + u" 行";
  }
  return text;
}

}  // namespace

WindowSettings LoadWindowSettings(const std::string& path) {
  WindowSettings start;
  const SettingsFileReading reading = ReadSettingsFile(path);
  std::string error;
  if (TakeSettingsFile(reading, path, &start.settings, &error)) return start;
  // The window still works on the defaults, so the user is told and the
  // program goes on rather than refusing to start.
  start.settings = Settings();
  if (reading.result != ReadResult::kRead) {
    // The reason names the file.
    start.problem = u"设置文件无法读取，本次按默认设置运行：\n" + Utf8ToUtf16(error);
    return start;
  }
  start.problem = u"设置文件 " + Utf8ToUtf16(path) + u" 无法使用，本次按默认设置运行。";
  std::u16string mends;
  if (reading.NeedsPrivateFile()) {
    start.problem += u"\n文件中保存了 Cookie，但其他用户也能读取它。";
    mends = u"文件将改为只有你能读写";
  }
  if (!reading.text.refused.empty()) {
    start.problem += u"\n以下几行无法识别：" + RefusedLinesText(reading.text.refused);
    if (!mends.empty()) mends += u"，";
    mends += u"无法识别的行将改为注释，其余设置保持不变";
  }
  start.problem +=
      u"\n请打开“设置…”（Ctrl+, 或检测结果列表的右键菜单），核对后点击“保存”：" + mends + u"。";
  return start;
}

SettingsDialogNotice OpeningNotice(const SettingsFormStart& start) {
  SettingsDialogNotice notice;
  if (!start.read_error.empty()) {
    notice.text = u"设置文件无法读取，保存不会成功：\n" + Utf8ToUtf16(start.read_error);
    notice.is_problem = true;
    return notice;
  }
  if (!start.refused.empty()) {
    notice.text = u"设置文件中有无法识别的行，保存时将改为注释（行首加 #），其余内容保持不变：" +
                  RefusedLinesText(start.refused);
    notice.is_problem = true;
  }
  if (start.needs_private_file) {
    if (!notice.text.empty()) notice.text += u"\n";
    notice.text += u"设置文件中保存了 Cookie，但其他用户也能读取它；保存后只有你能读写。";
  }
  return notice;
}

}  // namespace articlecheck
