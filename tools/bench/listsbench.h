#pragma once
// The visit list, the patient lists and the service reports on the large
// clinic: from the user's action to the first screenful, the choosers, the
// reports over one year, the export of every patient and the printed list.
#include <QString>

class QTextStream;

void runListsBench(QTextStream& out, const QString& dir, int runs);
