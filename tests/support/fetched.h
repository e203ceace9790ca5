#pragma once
#include <QTest>

// The value of a data column, for use inside an expression.
// A type cannot stand in parentheses, hence the NOLINT.
#define FETCHED(Type, name)                                                                                            \
    (*static_cast<Type*>(QTest::qData(#name, ::qMetaTypeId<Type>()))) // NOLINT(bugprone-macro-parentheses)
