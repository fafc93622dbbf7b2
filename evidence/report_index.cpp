/*
 * Builds the index for a run over several files. ReportFileNames picks a distinct report name for
 * each input. RenderReportIndex lays out one table row per entry, escaping the user's texts with
 * HtmlEscape and linking each report through RelativeLink so that the href names a file in the
 * same folder. VerdictShortWords gives each row its Chinese verdict, and VerdictName gives its
 * style class.
 */
#include "evidence/report_index.h"

#include <cstdio>
#include <set>

#include "data/ascii.h"

#include "evidence/check_json.h"
#include "evidence/check_report.h"
#include "evidence/html_page.h"

namespace articlecheck {
namespace {

// The index's look: inline style only (see HtmlPageStart).
constexpr std::string_view kStyle =
    R"(body{font-family:"Microsoft YaHei","微软雅黑","WenQuanYi Micro Hei","Noto Sans CJK SC",sans-serif;color:#202124;background:#fff;margin:0 auto;max-width:60em;padding:1.5em 1.5em 3em;line-height:1.6}
h1{font-size:1.6em;margin:0 0 .6em}
a{color:#1a56c4}
table{border-collapse:collapse;width:100%}
th,td{border:1px solid #dadce0;padding:.35em .6em;text-align:left;vertical-align:top}
th{background:#f1f3f4}
td.file{word-break:break-all}
.v-found{color:#a50e0e;font-weight:bold}
.v-not_found{color:#0d652d}
.v-inconclusive,.v-interrupted,.v-none{color:#8a4b00}
footer{margin-top:2.5em;color:#5f6368;font-size:.85em}
)";

// What follows the page start: the heading and the table's start.
constexpr std::string_view kTableStart = R"(<h1>文章检测报告目录</h1>
<table>
<thead><tr><th>#</th><th>文件</th><th>结果</th><th>报告</th></tr></thead>
<tbody>
)";

// Short forms for a table cell; a value outside the listed ones gives "".
std::string_view VerdictShortWords(CheckVerdict verdict) {
  switch (verdict) {
    case CheckVerdict::kFound:
      return "找到相似文章";
    case CheckVerdict::kNotFound:
      return "未发现相似文章";
    case CheckVerdict::kInconclusive:
      return "结果不可靠";
    case CheckVerdict::kNoSentences:
      return "没有可检测的句子";
    case CheckVerdict::kStopped:
      return "检测已停止";
  }
  return "";
}

// Only ASCII letters change, so two names that differ only in the case of those letters collide,
// as they would on Windows.
std::string Lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(AsciiLower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::vector<std::string> ReportFileNames(const std::vector<std::string>& inputs) {
  // The index's own name is taken from the start, so an input named index.txt gets index-2.html.
  std::set<std::string> taken = {Lowered(kReportIndexName)};
  std::vector<std::string> names;
  names.reserve(inputs.size());
  for (const std::string& input : inputs) {
    std::string stem = input;
    const std::size_t slash = stem.find_last_of("/\\");
    if (slash != std::string::npos) stem.erase(0, slash + 1);
    const std::size_t dot = stem.rfind('.');
    // The test dot > 0 keeps a leading dot: ".profile" stays ".profile", while ".." becomes ".",
    // which the next line turns into "stdin".
    if (dot != std::string::npos && dot > 0) stem.erase(dot);
    if (input == "-" || stem.empty() || stem == "." || stem == "..") stem = "stdin";
    std::string name = stem + ".html";
    // Example: "a/Report.txt" and then "b/report.md" give "Report.html" and "report-2.html"; a
    // third input "REPORT" then gives "REPORT-3.html".
    for (int n = 2; taken.count(Lowered(name)) > 0; ++n)
      name = stem + "-" + std::to_string(n) + ".html";
    taken.insert(Lowered(name));
    names.push_back(std::move(name));
  }
  return names;
}

std::string RelativeLink(std::string_view name) {
  std::string out;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out += c;
    } else {
      char escaped[4];
      // Four bytes hold "%", two hex digits and the terminator: a space becomes "%20", and each
      // byte of a Chinese character gets its own %XX.
      std::snprintf(escaped, sizeof(escaped), "%%%02X", byte);
      out += escaped;
    }
  }
  return out;
}

std::string RenderReportIndex(std::span<const ReportIndexEntry> entries) {
  std::string html = HtmlPageStart("文章检测报告目录", kStyle, /*data_images=*/false);
  html += kTableStart;
  int number = 0;
  for (const ReportIndexEntry& entry : entries) {
    html += "<tr><td>" + std::to_string(++number) + "</td><td class=\"file\">";
    html += HtmlEscape(entry.file);
    html += "</td><td class=\"v-";
    // An entry that was never checked gets the class "v-none", which is styled like an
    // inconclusive one.
    html += entry.verdict ? VerdictName(*entry.verdict) : "none";
    html += "\">";
    html += entry.verdict ? std::string(VerdictShortWords(*entry.verdict)) : "未检测";
    // The problem is text for people that comes from elsewhere, so it is escaped like the file
    // name.
    if (!entry.problem.empty()) html += "（" + HtmlEscape(entry.problem) + "）";
    html += "</td><td>";
    if (entry.report.empty()) {
      html += "—";
    } else {
      // A dot segment can never be a whole name here (names end in ".html"),
      // so the link stays in this folder.
      html += "<a href=\"" + RelativeLink(entry.report) + "\">" + HtmlEscape(entry.report) + "</a>";
    }
    html += "</td></tr>\n";
  }
  html +=
      "</tbody>\n</table>\n<footer>本目录由 articlecheck "
      "生成；每个文件的报告在同一文件夹中。</footer>\n</body>\n</html>\n";
  return html;
}

}  // namespace articlecheck
