#pragma once

#include <QChar>
#include <QString>

namespace varnel::qt {

// A field as spreadsheets quote it: in double quotes, its quotes doubled, when it holds a comma,
// a quote or a line break; as it is otherwise. For the rows the tool windows copy.
inline QString CsvField(const QString& text) {
  if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
      !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
    return text;
  QString quoted = text;
  quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace varnel::qt
