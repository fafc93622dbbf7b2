// The texts of the settings dialog, the same in every front end: captions,
// hints, the message beside a field whose value is wrong and the notices
// under the fields. UTF-16. None of them ever holds a value of a field, so
// the cookie list never reaches a message.
#ifndef ARTICLECHECK_APP_SHARED_SETTINGS_TEXTS_H_
#define ARTICLECHECK_APP_SHARED_SETTINGS_TEXTS_H_

#include <string>

#include "settings/settings.h"

namespace articlecheck {

inline constexpr char16_t kSettingsDialogTitle[] = u"设置";
inline constexpr char16_t kShowCookiesToggle[] = u"显示";
inline constexpr char16_t kBrowseButtonText[] = u"浏览…";
inline constexpr char16_t kSaveButtonText[] = u"保存";
inline constexpr char16_t kCancelButtonText[] = u"取消";
inline constexpr char16_t kChooseCaFileTitle[] = u"选择 CA 证书文件";
inline constexpr char16_t kCookieHint[] =
    u"可直接粘贴浏览器里的 Cookie 请求头，或“复制为 cURL”的整条命令，只保留其中的 Cookie。";
// Under the fields when a save found wrong values.
inline constexpr char16_t kSettingsRefusedNotice[] = u"有的设置不对，请按提示改正；设置没有保存。";
// Before the one line (path and reason) of a write that failed.
inline constexpr char16_t kSettingsNotWrittenNotice[] = u"设置没有保存，原来的设置文件保持不变：\n";

// The caption before `field`'s editor, e.g. "搜索服务主机：".
std::u16string SettingCaption(SettingField field);
// The grey hint an empty `field` shows; "" for none.
std::u16string SettingPlaceholder(SettingField field);
// The message beside a field whose value has `problem`; "" for kNone. A
// proxy's is the rule's own words (ProxyRuleWords), in the language the
// program set up (Chinese in the windows).
std::u16string SettingProblemText(SettingProblem problem);
// What a paste into the cookie field kept: the number of pairs taken out of
// it, or that it held none.
std::u16string PastedCookiesNotice(int pairs);

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_SHARED_SETTINGS_TEXTS_H_
