#include "app/window_text.h"

#include <QByteArray>

#include "data/charset_codec.h"

namespace articlecheck {

Text ToText(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return Utf8ToGbk(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

Text EditTextToText(const QString& text) {
  // The edit box hands out "\n" between lines, but a pasted text may still
  // carry CR or the Unicode separators; all of them end a line alike.
  QString lines;
  lines.reserve(text.size() + text.size() / 16);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == u'\r') {
      if (i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
      lines += u"\r\n";
    } else if (c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
      lines += u"\r\n";
    } else {
      lines += c;
    }
  }
  return ToText(lines);
}

QString FromText(const Text& text) { return QString::fromStdString(GbkToUtf8(text)); }

}  // namespace articlecheck
