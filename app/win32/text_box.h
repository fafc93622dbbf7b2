// The window's edit box: a rich edit control that holds plain text, in
// which the sentences of a listed article can be given a highlight
// background without changing the text, the caret or the undo history.
#ifndef ARTICLECHECK_APP_WIN32_TEXT_BOX_H_
#define ARTICLECHECK_APP_WIN32_TEXT_BOX_H_

#include <windows.h>

#include <string>
#include <vector>

#include "app/shared/sentence_spans.h"

namespace articlecheck {

// The class of the box's control; TextBoxLibraryLoaded must have been true.
const wchar_t* TextBoxClass();
// Loads the library of the box's class (it stays loaded for the process);
// false when it cannot be had.
bool TextBoxLibraryLoaded();

// Makes the control `edit` (of TextBoxClass) the window's edit box holding
// `text`: no length limit to speak of, lines wrapped at its width, the
// window's text colour on white, every paste taken as plain text, Tab typed
// and Ctrl+Tab leaving the box, and no undo step for the text it starts with.
void SetUpTextBox(HWND edit, const std::wstring& text);

// The box's text as the box counts positions (a paragraph end is one), the
// positions highlight spans are given in.
std::wstring TextBoxPositions(HWND edit);

// Gives the text the highlight background over `spans` and the plain one
// elsewhere. The caret, the scroll position and the modified flag stay, and
// no undo step is recorded. Nothing for a null `edit`.
void HighlightTextBox(HWND edit, const std::vector<SentenceSpan>& spans);

}  // namespace articlecheck

#endif  // ARTICLECHECK_APP_WIN32_TEXT_BOX_H_
