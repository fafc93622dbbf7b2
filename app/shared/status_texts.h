// The texts part 1 of the status bar shows at the steps of a check, in GBK
// byte for byte, the same in every window (CheckPresenter writes them; the
// end of a check has its own texts, app/shared/finished_status.h).
#ifndef ARTICLECHECK_APP_SHARED_STATUS_TEXTS_H_
#define ARTICLECHECK_APP_SHARED_STATUS_TEXTS_H_

namespace articlecheck {

// A check starts (CheckEvents::OnCheckStarted): " 正在启动多线程处理检测文本……",
// with the leading space.
inline constexpr char kStartingStatus[] =
    " \xD5\xFD\xD4\xDA\xC6\xF4\xB6\xAF\xB6\xE0\xCF\xDF\xB3\xCC\xB4\xA6\xC0\xED\xBC\xEC\xB2\xE2\xCE"
    "\xC4\xB1\xBE\xA1\xAD\xA1\xAD";

// A worker begins its search (OnSentenceSearching): "检测相似度70%以上的文章中……".
inline constexpr char kSearchingStatus[] =
    "\xBC\xEC\xB2\xE2\xCF\xE0\xCB\xC6\xB6\xC8"
    "70%"
    "\xD2\xD4\xC9\xCF\xB5\xC4\xCE\xC4\xD5\xC2\xD6\xD0\xA1\xAD\xA1\xAD";

// An article is listed (OnArticleListed): "检测成功，双击查看相似文章……".
inline constexpr char kFoundStatus[] =
    "\xBC\xEC\xB2\xE2\xB3\xC9\xB9\xA6\xA3\xAC\xCB\xAB\xBB\xF7\xB2\xE9\xBF\xB4\xCF\xE0\xCB\xC6\xCE"
    "\xC4\xD5\xC2\xA1\xAD\xA1\xAD";

// The settings' CA file cannot be read and no check starts
// (OnCheckRefused): "无法读取 CA 证书文件，检测没有开始：请在设置（Ctrl+,）中改正 CA 证书文件。".
inline constexpr char kCaFileUnreadableStatus[] =
    "\xCE\xDE\xB7\xA8\xB6\xC1\xC8\xA1 CA "
    "\xD6\xA4\xCA\xE9\xCE\xC4\xBC\xFE\xA3\xAC\xBC\xEC\xB2\xE2\xC3\xBB\xD3\xD0\xBF\xAA\xCA\xBC\xA3"
    "\xBA\xC7\xEB\xD4\xDA\xC9\xE8\xD6\xC3\xA3\xA8"
    "Ctrl+,\xA3\xA9\xD6\xD0\xB8\xC4\xD5\xFD CA \xD6\xA4\xCA\xE9\xCE\xC4\xBC\xFE\xA1\xA3";

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_SHARED_STATUS_TEXTS_H_
