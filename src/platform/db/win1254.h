#pragma once
// Text travels to and from the database as Windows code page 1254 bytes over a
// connection without a character set. These two functions are the only place
// where that conversion happens.
#include <QByteArray>
#include <QString>

namespace db {

QString fromWin1254(const char* data, qsizetype size);
inline QString fromWin1254(const QByteArray& bytes) { return fromWin1254(bytes.constData(), bytes.size()); }

// Characters that code page 1254 cannot hold become '?'.
QByteArray toWin1254(const QString& text);

} // namespace db
