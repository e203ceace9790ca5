#pragma once
// The appointment book and the weekly planner on a database of their own:
// 500,000 appointments over ten years (ending a month ahead) for 40 doctors of one clinic.
#include <QString>

class QTextStream;

void runAppointmentBench(QTextStream& out, const QString& dir, int runs);
