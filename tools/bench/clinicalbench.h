#pragma once
// The examination record on the large clinic with an epikriz row, a protocol
// number and two diagnoses for every visit of the last year: opening the
// record, posting a diagnosis, the protocol number proposal and preparing the
// printed epikriz, with the plans of their statements.
#include <QString>

class QTextStream;

void runClinicalBench(QTextStream& out, const QString& dir, int runs);
