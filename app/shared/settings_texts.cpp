/*
 * Maps each settings field and each problem to the settings dialog's fixed Chinese caption, grey
 * hint or message. Range messages are built from limit constants such as kMaxMemoryMinutes, so a
 * changed limit changes the text. The proxy and own-address messages reuse the rule words those
 * modules supply.
 */
#include "app/shared/settings_texts.h"

#include "app/shared/utf16_text.h"
#include "settings/own_addresses.h"
#include "settings/proxy_address.h"

namespace articlecheck {

// Switches without default, so that a new field or problem without a text of
// its own is a compiler warning.
std::u16string SettingCaption(SettingField field) {
  switch (field) {
    case SettingField::kSearchHost:
      return u"搜索服务主机：";
    case SettingField::kArticleHost:
      return u"文章平台主机：";
    case SettingField::kCookieList:
      return u"Cookie：";
    case SettingField::kCaFile:
      return u"额外的 CA 证书：";
    case SettingField::kProxy:
      return u"代理：";
    case SettingField::kMemoryMinutes:
      return u"记录保留（分钟）：";
    case SettingField::kSearchBudget:
      return u"搜索预算（句）：";
    case SettingField::kSearchIntervalMs:
      return u"搜索间隔（毫秒）：";
    case SettingField::kOwnAddresses:
      return u"自己的网址：";
  }
  // Reached only for a value outside the enum's named cases, such as an integer cast to
  // SettingField.
  return u"";
}

std::u16string SettingPlaceholder(SettingField field) {
  switch (field) {
    // Both host fields share the same empty hint by falling through.
    case SettingField::kSearchHost:
    case SettingField::kArticleHost:
      return u"";
    case SettingField::kCookieList:
      return u"名称=值; 名称=值";
    case SettingField::kCaFile:
      return u"不填则只用系统的证书";
    case SettingField::kProxy:
      return u"不填则不用代理";
    case SettingField::kMemoryMinutes:
      return u"分钟；0 表示不使用";
    case SettingField::kSearchBudget:
      return u"每次检测最多搜索的句子数；0 表示每句都搜索";
    case SettingField::kSearchIntervalMs:
      return u"两次搜索开始之间至少相隔的毫秒数，不少于 50";
    case SettingField::kOwnAddresses:
      return u"以这些开头的网址不下载、不列出；用空格分隔";
  }
  return u"";
}

std::u16string SettingProblemText(SettingProblem problem) {
  switch (problem) {
    case SettingProblem::kNone:
      return u"";
    case SettingProblem::kControlCharacter:
      return u"含有控制字符（如换行），不能使用。";
    case SettingProblem::kNotHost:
      return u"应为主机名，可带端口，例如 m.baidu.com 或 localhost:8443。";
    case SettingProblem::kUnreadableFile:
      return u"无法读取这个文件。";
    case SettingProblem::kNotMinutes:
      // The upper bound comes from kMaxMemoryMinutes through Utf16Number rather than being written
      // into the text.
      return u"应为 0 到 " + Utf16Number(kMaxMemoryMinutes) +
             u" 之间的整数（0 表示不使用以往检测的记录）。";
    case SettingProblem::kNotProxy:
      // The rule's own words, as the settings file and --proxy say them.
      return Utf8ToUtf16(ProxyRuleWords());
    case SettingProblem::kNotBudget:
      // The budget and interval messages likewise take their bounds from the shared constants.
      return u"应为 0 到 " + Utf16Number(kMaxSearchBudget) + u" 之间的整数（0 表示每句都搜索）。";
    case SettingProblem::kNotInterval:
      return u"应为 " + Utf16Number(kMinSearchIntervalMs) + u" 到 " +
             Utf16Number(kMaxSearchIntervalMs) + u" 之间的整数毫秒。";
    case SettingProblem::kNotOwnAddress:
      return Utf8ToUtf16(OwnAddressRuleWords());
  }
  return u"";
}

std::u16string PastedCookiesNotice(int pairs) {
  // A zero or negative count gives the none-found message rather than a count of 0.
  if (pairs <= 0) return u"粘贴的内容里没有 Cookie。";
  return u"已从粘贴的内容中取出 " + Utf16Number(pairs) + u" 个 Cookie。";
}

}  // namespace articlecheck
