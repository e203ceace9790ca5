#pragma once
// Admission on a large clinic database (1,000,000 visits, 3,000,000 service
// lines, 300,000 patients): the actions reception takes all day, timed.
#include <QString>

class QTextStream;

void runAdmissionBench(QTextStream& out, const QString& dir, int runs);
