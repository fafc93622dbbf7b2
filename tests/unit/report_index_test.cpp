// The index of a run of several files and the names of its reports.
#include "evidence/report_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace articlecheck {
namespace {

TEST(ReportIndexTest, EachFileGetsAReportNameOfItsOwnInTheFolder) {
  struct Case {
    const char* name;
    std::vector<std::string> inputs;
    std::vector<std::string> reports;
  };
  const Case cases[] = {
      {"folders and extension dropped",
       {"a/b/稿件.txt", "c\\d.md", "plain"},
       {"稿件.html", "d.html", "plain.html"}},
      {"standard input and empty stems",
       {"-", "dir/", ".profile", ".."},
       {"stdin.html", "stdin-2.html", ".profile.html", "stdin-3.html"}},
      {"same stem, any case",
       {"x/a.txt", "y/a.md", "A.txt", "a-2.txt"},
       {"a.html", "a-2.html", "A-3.html", "a-2-2.html"}},
      {"the index's name is never taken",
       {"index.txt", "INDEX.md"},
       {"index-2.html", "INDEX-3.html"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReportFileNames(c.inputs), c.reports);
  }
}

TEST(ReportIndexTest, LinksStayInTheFolderAndNamesAreEscaped) {
  EXPECT_EQ(RelativeLink("a-b_c.~1.html"), "a-b_c.~1.html");
  // No name can become a scheme, another folder, a query or a fragment.
  EXPECT_EQ(RelativeLink("javascript:x/../?#%\".html"), "javascript%3Ax%2F..%2F%3F%23%25%22.html");
  EXPECT_EQ(RelativeLink("文 .html"), "%E6%96%87%20.html");

  const ReportIndexEntry entries[] = {
      {"<b>&'\".txt", "b.html", CheckVerdict::kFound, ""},
      {"gone.txt", "", std::nullopt, "cannot open <it>"},
  };
  const std::string page = RenderReportIndex(entries);
  EXPECT_NE(page.find("&lt;b&gt;&amp;&#39;&quot;.txt"), std::string::npos) << page;
  EXPECT_NE(page.find("<a href=\"b.html\">b.html</a>"), std::string::npos) << page;
  EXPECT_NE(page.find("cannot open &lt;it&gt;"), std::string::npos) << page;
  EXPECT_EQ(page.find("<b>"), std::string::npos) << page;
  EXPECT_EQ(page.find("<it>"), std::string::npos) << page;
  // The row of the file without a report has no link.
  const std::string gone_row = page.substr(page.find("gone.txt"));
  EXPECT_EQ(gone_row.substr(0, gone_row.find("</tr>")).find("<a "), std::string::npos) << page;
}

}  // namespace
}  // namespace articlecheck
