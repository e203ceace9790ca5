#pragma once
// Finding patients on a clinic database of 300,000 patients: the search dialog
// by surname prefix, the quick surname list after two letters and opening the
// patient card, timed.
#include <QString>

class QTextStream;

void runPatientBench(QTextStream& out, const QString& dir, int runs);
