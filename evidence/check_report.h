// The check report: one self-contained HTML page (UTF-8, inline CSS, no
// script, no external resource) that shows a check's evidence to a person:
// the verdict, when and against which hosts the check ran, its counts, how
// much of the text was found; then the text sentence by sentence, each marked
// found (with links to the articles that hold it), not found, search failed
// (with the cause) or not searched, by colour and by a label, so that it
// reads without colour too; then the compared articles, highest similarity
// first.
//
// Everything that came from outside (the text, titles, addresses) is
// escaped; an address becomes a link only when it is an http or https
// address. The page's own policy forbids scripts and outside resources, so
// even a mistake in the escaping could not make it run or fetch anything.
// The cookie list is not an input, so it can never appear.
#ifndef ARTICLECHECK_EVIDENCE_CHECK_REPORT_H_
#define ARTICLECHECK_EVIDENCE_CHECK_REPORT_H_

#include <string>
#include <string_view>

#include "check/check_ledger.h"
#include "check/check_outcome.h"

namespace articlecheck {

// The page for a check that ended with `verdict` and gathered `ledger`. Pure;
// any thread. Linear in the size of the ledger.
std::string RenderCheckReport(CheckVerdict verdict, const CheckLedger& ledger);

// `text` (UTF-8) with &, <, >, " and ' written as character references and
// every control character other than tab, line feed and carriage return
// replaced by U+FFFD; safe inside element content and quoted attributes.
std::string HtmlEscape(std::string_view text);

}  // namespace articlecheck

#endif  // ARTICLECHECK_EVIDENCE_CHECK_REPORT_H_
