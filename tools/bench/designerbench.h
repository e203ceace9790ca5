#pragma once
// The report designer's figures: opening it on the epikriz and one change with the page redrawn.
#include <QTextStream>

namespace bench {
void designerBench(QTextStream& out, int runs);
}
