#pragma once
// The report template format: readable XML with a version number (see
// docs/report-templates.md). Writing and reading round-trip exactly. Reading is
// bounded: a file that is too large, too deep or has too many bands or items is
// refused, like one that is empty, truncated, of an unknown version or not XML.
#include "src/platform/report/layout.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace report {

constexpr int kTemplateVersion = 1;
constexpr qsizetype kMaxTemplateBytes = qsizetype(4) * 1024 * 1024;
constexpr int kMaxTemplateDepth = 3; // report > band > item
constexpr int kMaxTemplateBands = 500;
constexpr int kMaxTemplateItems = 10000;
constexpr double kMaxMillimetres = 5000;

QByteArray writeTemplate(const Layout& layout);

struct TemplateReadResult {
    std::optional<Layout> layout;
    QString error;  // Turkish, why the template was refused
    QString detail; // the XML reader's own text, when it has one
};

TemplateReadResult readTemplate(const QByteArray& bytes);

} // namespace report
