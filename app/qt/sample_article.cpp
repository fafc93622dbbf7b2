#include "app/qt/sample_article.h"

#include <QFile>

namespace articlecheck {

QString SampleArticle() {
  QFile file(QStringLiteral(":/articlecheck/sample_article.txt"));
  if (!file.open(QIODevice::ReadOnly)) return QString();
  QString text = QString::fromUtf8(file.readAll());
  // The edit box keeps its own line ends; a CR left in would show as a glyph.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text;
}

}  // namespace articlecheck
