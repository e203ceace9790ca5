#pragma once
// The duplicate patient check a new patient's save runs, on the benchmark's
// 300,000 patients: by identity number, and by surname, name and birth date.
#include <QString>

class QTextStream;

void runDuplicateBench(QTextStream& out, const QString& dir, int runs);
