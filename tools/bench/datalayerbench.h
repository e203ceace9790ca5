#pragma once
// The data layer against the bare client API on the same statements.
#include <QString>

struct BenchFigures {
    double bareMs = 0, layerMs = 0;
    double ratio() const { return bareMs > 0 ? layerMs / bareMs : 0; }
};

void fillDataLayerBenchData(const QString& database, int lines, int visits);
// asVariants: every column as a QVariant, as screens read them; otherwise typed reads.
BenchFigures benchFetchQuery(const QString& database, bool asVariants);
BenchFigures benchFetchDataset(const QString& database);
BenchFigures benchLookups(const QString& database, int lookups, int visits);
