#include "app/win32/text_box.h"

#include <commctrl.h>
#include <richedit.h>
#include <richole.h>
#include <tom.h>

#include <algorithm>

#include "app/shared/window_layout.h"

namespace articlecheck {
namespace {

// The undo history the edit box keeps, in actions.
constexpr int kEditUndoLimit = 100;

// The edit box takes every paste as plain text: a text copied from a web
// page or a word processor keeps the box's own font and colours.
LRESULT CALLBACK PlainPasteProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                UINT_PTR /*id*/, DWORD_PTR /*data*/) {
  const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const bool paste_key = message == WM_KEYDOWN && ((control && !shift && wparam == 'V') ||
                                                   (shift && !control && wparam == VK_INSERT));
  if (message == WM_PASTE || paste_key) {
    SendMessageW(hwnd, EM_PASTESPECIAL, CF_UNICODETEXT, 0);
    return 0;
  }
  // Tab is a character of the text; Ctrl+Tab (and Ctrl+Shift+Tab) leaves
  // the box, as in any multi-line edit: the dialog manager moves the focus
  // when the box does not claim the key.
  if (message == WM_GETDLGCODE) {
    LRESULT code = DefSubclassProc(hwnd, message, wparam, lparam);
    return control ? code & ~static_cast<LRESULT>(DLGC_WANTTAB | DLGC_WANTALLKEYS)
                   : code | DLGC_WANTTAB;
  }
  if (message == WM_CHAR && wparam == L'\t' && control) return 0;
  if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, PlainPasteProc, 0);
  return DefSubclassProc(hwnd, message, wparam, lparam);
}

// Sets the character format `format` on the edit box's selection, or on its
// whole text when `whole` is true.
void SetCharFormat(HWND edit, CHARFORMAT2W format, bool whole) {
  format.cbSize = sizeof(format);
  SendMessageW(edit, EM_SETCHARFORMAT, whole ? SCF_ALL : SCF_SELECTION,
               reinterpret_cast<LPARAM>(&format));
}

// Keeps the edit box from recording undo steps while it lives, so that a
// change of format (the highlight) is no step the person could undo. Where
// the box can suspend its undo history (Windows 8 and later) the steps
// before stay; elsewhere recording is switched off meanwhile, which may
// forget them.
class UndoPause {
 public:
  explicit UndoPause(HWND edit) : edit_(edit) {
    // ITextDocument's identifier, given here rather than taken from a
    // library.
    static const GUID kTextDocument = {
        0x8CC497C0, 0xA1DF, 0x11CE, {0x80, 0x98, 0x00, 0xAA, 0x00, 0x47, 0xBE, 0x5D}};
    IRichEditOle* ole = nullptr;
    if (SendMessageW(edit, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)) &&
        ole != nullptr) {
      ole->QueryInterface(kTextDocument, reinterpret_cast<void**>(&document_));
      ole->Release();
    }
    if (document_ != nullptr && document_->Undo(tomSuspend, nullptr) == S_OK) return;
    if (document_ != nullptr) document_->Release();
    document_ = nullptr;
    SendMessageW(edit_, EM_SETUNDOLIMIT, 0, 0);
  }
  ~UndoPause() {
    if (document_ != nullptr) {
      document_->Undo(tomResume, nullptr);
      document_->Release();
    } else {
      SendMessageW(edit_, EM_SETUNDOLIMIT, kEditUndoLimit, 0);
    }
  }
  UndoPause(const UndoPause&) = delete;
  UndoPause& operator=(const UndoPause&) = delete;

 private:
  HWND edit_;
  ITextDocument* document_ = nullptr;
};

}  // namespace

const wchar_t* TextBoxClass() { return MSFTEDIT_CLASS; }

bool TextBoxLibraryLoaded() { return LoadLibraryW(L"Msftedit.dll") != nullptr; }

void SetUpTextBox(HWND edit, const std::wstring& text) {
  SendMessageW(edit, EM_SETTEXTMODE, TM_RICHTEXT | TM_MULTILEVELUNDO, 0);
  // No length limit to speak of (the box's own default stops at 32767
  // characters).
  SendMessageW(edit, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
  // Lines wrap at the box's width.
  SendMessageW(edit, EM_SETTARGETDEVICE, 0, 0);
  SendMessageW(edit, EM_SETBKGNDCOLOR, 0, RGB(255, 255, 255));
  SendMessageW(edit, EM_SETUNDOLIMIT, kEditUndoLimit, 0);
  CHARFORMAT2W colour = {};
  colour.dwMask = CFM_COLOR | CFM_BACKCOLOR;
  colour.crTextColor = RGB(kEditTextRed, kEditTextGreen, kEditTextBlue);
  colour.dwEffects = CFE_AUTOBACKCOLOR;
  SetWindowSubclass(edit, PlainPasteProc, 0, 0);
  SetWindowTextW(edit, text.c_str());
  // The colours of the text the box holds and of what is typed into an
  // empty box.
  SetCharFormat(edit, colour, true);
  colour.cbSize = sizeof(colour);
  SendMessageW(edit, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&colour));
  SendMessageW(edit, EM_EMPTYUNDOBUFFER, 0, 0);
  SendMessageW(edit, EM_SETMODIFY, FALSE, 0);
}

std::wstring TextBoxPositions(HWND edit) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
  // The box's own positions: a paragraph end counts once, as the box hands
  // its text out with GT_DEFAULT.
  GETTEXTEX how = {};
  how.cb = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  how.flags = GT_DEFAULT;
  how.codepage = 1200;  // UTF-16
  const auto copied = static_cast<size_t>(SendMessageW(
      edit, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&how), reinterpret_cast<LPARAM>(text.data())));
  text.resize(std::min(copied, text.size()));
  return text;
}

void HighlightTextBox(HWND edit, const std::vector<SentenceSpan>& spans) {
  if (edit == nullptr) return;
  // The highlight is no edit: the caret, the scroll position and the
  // modified flag are put back afterwards, and no undo step is recorded.
  CHARRANGE kept = {};
  SendMessageW(edit, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&kept));
  POINT scroll = {};
  SendMessageW(edit, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
  const LRESULT modified = SendMessageW(edit, EM_GETMODIFY, 0, 0);
  SendMessageW(edit, WM_SETREDRAW, FALSE, 0);
  {
    const UndoPause no_undo(edit);

    CHARFORMAT2W plain = {};
    plain.dwMask = CFM_BACKCOLOR;
    plain.dwEffects = CFE_AUTOBACKCOLOR;
    SetCharFormat(edit, plain, true);
    CHARFORMAT2W marked = {};
    marked.dwMask = CFM_BACKCOLOR;
    marked.crBackColor = RGB(kHighlightRed, kHighlightGreen, kHighlightBlue);
    for (const SentenceSpan& span : spans) {
      CHARRANGE range = {span.start, span.start + span.length};
      SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
      SetCharFormat(edit, marked, false);
    }

    SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&kept));
    SendMessageW(edit, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
    SendMessageW(edit, EM_SETMODIFY, modified, 0);
  }
  SendMessageW(edit, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(edit, nullptr, TRUE);
}

}  // namespace articlecheck
