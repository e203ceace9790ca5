#pragma once
// Prescriptions on the large clinic: adding a drug line (post, numbering,
// quantity words) and preparing the prescription print, with a prescription of
// three lines on every visit of the last year.
#include <QString>

class QTextStream;

void runPrescriptionBench(QTextStream& out, const QString& dir, int runs);
