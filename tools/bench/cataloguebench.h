#pragma once
// The catalogue screens on a catalogue of 5,000 services, 300 doctors and
// 1,000 districts (a small database of their own): opening each screen until
// its first frame is drawn, and one post on each; and importing 25,000 drugs
// from a CSV file.
#include <QString>

class QTextStream;

void runCatalogueBench(QTextStream& out, const QString& dir, int runs);
