#include "app/qt/window_text.h"

#include <QByteArray>

#include "app/shared/line_ends.h"
#include "data/charset_codec.h"

namespace articlecheck {

Text ToText(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return Utf8ToGbk(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

Text EditTextToText(const QString& text) {
  // The edit box hands out "\n" between lines, but a pasted text may still
  // carry CR or the Unicode separators; all of them end a line alike.
  const std::u16string lines = WithCrLfLineEnds(std::u16string_view(
      reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())));
  return ToText(QString::fromUtf16(lines.data(), static_cast<qsizetype>(lines.size())));
}

QString FromText(const Text& text) { return QString::fromStdString(GbkToUtf8(text)); }

}  // namespace articlecheck
