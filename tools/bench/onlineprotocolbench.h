#pragma once
// The database side of the online protocol request and of cancelling a number,
// on the large clinic with an epikriz row and a protocol number for every visit
// of the last year. The service calls themselves are left out.
#include <QString>

class QTextStream;

void runOnlineProtocolBench(QTextStream& out, const QString& dir, int runs);
