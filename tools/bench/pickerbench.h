#pragma once
// Figures of the type-ahead search in the diagnosis picker, the drug picker
// and the composer, on lists of the size clinics have.
class QString;
class QTextStream;

void runPickerBench(QTextStream& out, const QString& dir, int runs);
