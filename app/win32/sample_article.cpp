#include "app/win32/sample_article.h"

#include <windows.h>

#include "app/shared/line_ends.h"
#include "app/win32/wide_text.h"

namespace articlecheck {

std::wstring SampleArticle() {
  // Resources live as long as the module; nothing here needs freeing.
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, kSampleArticleResource, MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  if (found == nullptr) return std::wstring();
  HGLOBAL loaded = LoadResource(module, found);
  const DWORD size = SizeofResource(module, found);
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr || size == 0) return std::wstring();
  const std::wstring text = Utf8ToWide(std::string_view(static_cast<const char*>(bytes), size));
  // The edit box breaks lines only at CR LF; a lone LF would show as a glyph.
  return WideFromUtf16(WithCrLfLineEnds(Utf16FromWide(text)));
}

}  // namespace articlecheck
