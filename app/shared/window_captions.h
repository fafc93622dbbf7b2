// The fixed texts of the main window, the same in every front end: captions,
// labels, the list's column header, the status bar's fixed parts and
// tooltip, the reminder box, the list's context menu and the report's save
// dialog. UTF-16.
#ifndef ARTICLECHECK_APP_SHARED_WINDOW_CAPTIONS_H_
#define ARTICLECHECK_APP_SHARED_WINDOW_CAPTIONS_H_

namespace articlecheck {

inline constexpr char16_t kWindowCaption[] = u"文章检测";
inline constexpr char16_t kTitleLabelText[] = u"检测文章对比百家号文章库文章是否相似";
// Both feedback labels name where feedback goes, the project's page, in a
// text that fits their place; the tooltip gives the address (the build's
// ARTICLECHECK_FEEDBACK_URL) and a click opens it.
inline constexpr char16_t kContactLabelText[] = u"反馈：项目主页";
inline constexpr char16_t kCheckButtonText[] = u"检测";
// The check button's tooltip names the keys that press it from anywhere in
// the window.
inline constexpr char16_t kCheckButtonTip[] = u"开始检测（Ctrl+Enter 或 F5）";
inline constexpr char16_t kCloseButtonText[] = u"关闭";
inline constexpr char16_t kTextGroupCaption[] = u"检测内容";
inline constexpr char16_t kResultGroupCaption[] = u"检测结果";
inline constexpr char16_t kColumnHeaderText[] = u"相似文章地址(双击查看相似文章)";
inline constexpr char16_t kStatusLabelText[] = u"检测状态：";
inline constexpr char16_t kStatusContactText[] = u"意见反馈：项目主页";
inline constexpr char16_t kFeedbackAddress[] = u"" ARTICLECHECK_FEEDBACK_URL;
inline constexpr char16_t kFeedbackTip[] =
    u"意见和问题请提交到项目主页的问题页（单击打开）：\n" ARTICLECHECK_FEEDBACK_URL;
inline constexpr char16_t kReminderTitle[] = u"温馨提示：";
inline constexpr char16_t kReminderText[] = u"请复制需要检测的文本内容，到文本框里，然后检测.";
inline constexpr char16_t kSettingsProblemTitle[] = u"设置文件有误";
// The question before a check of clearly more searches than the search
// service tolerates (CheckSession::LargeCheckQuestion).
inline constexpr char16_t kLargeCheckTitle[] = u"文本很长";
// Before the one line on why a check ran without the memory of earlier
// checks, in the status bar's tooltip.
inline constexpr char16_t kMemoryProblemPrefix[] = u"本次检测未能使用以往检测的记录：";
inline constexpr char16_t kOpenAction[] = u"打开";
inline constexpr char16_t kCopyAddressAction[] = u"复制地址";
inline constexpr char16_t kExportReportAction[] = u"导出检测报告…";
inline constexpr char16_t kSettingsAction[] = u"设置…";
// The save dialog of the report, and the message box of a report that could
// not be written (the one-line reason follows the text).
inline constexpr char16_t kExportReportTitle[] = u"导出检测报告";
inline constexpr char16_t kExportFailedText[] = u"检测报告未能保存：";

// The face every control is drawn in, and the one that stands in for it
// where it is missing (the CJK face the install script provides).
inline constexpr char16_t kWindowFontFace[] = u"微软雅黑";
inline constexpr char16_t kFallbackFontFace[] = u"WenQuanYi Micro Hei";

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_SHARED_WINDOW_CAPTIONS_H_
