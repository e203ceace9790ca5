#pragma once
#include <QString>

namespace db {

enum class FieldType {
    Unknown,
    SmallInt,
    Integer,
    BigInt,
    Numeric,
    Float,
    Double,
    Date,
    Time,
    Timestamp,
    Text,
    Char,
    Blob,
    TextBlob,
    Boolean
};

struct FieldInfo {
    QString name;     // upper-case alias as the server reports it
    QString relation; // table it comes from, if any
    FieldType type = FieldType::Unknown;
    int scale = 0;  // number of decimals for Numeric
    int length = 0; // characters for Text/Char
    bool nullable = true;
};

} // namespace db
