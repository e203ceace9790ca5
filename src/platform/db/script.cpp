/*
 * splitSqlScript walks the script once: it keeps quoted text, drops comments and cuts at whichever
 * terminator is in force. runSqlScript sends each piece unparsed through Query::executeRaw on one
 * transaction. It commits after schema statements, at an explicit COMMIT and at the end.
 */
#include "src/platform/db/script.h"

#include "src/platform/db/database.h"
#include "src/platform/db/query.h"

#include <QRegularExpression>

namespace db {

QStringList splitSqlScript(const QString& script)
{
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    QString terminator = QStringLiteral(";");
    QString current;
    const qsizetype n = script.size();
    qsizetype i = 0;
    auto finish = [&] {
        const QString stmt = current.trimmed();
        current.clear();
        if (stmt.isEmpty())
            return;
        // A SET TERM statement is not added to the output; it only changes the terminator.
        // Example: "SET TERM ^ ;" sets "^", and a later "SET TERM ; ^", ended by "^", sets ";"
        // again.
        const auto m = setTerm.match(stmt);
        if (m.hasMatch())
            terminator = m.captured(1);
        else
            out << stmt;
    };
    while (i < n) {
        const QChar c = script.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            while (j < n) {
                if (script.at(j) == c) {
                    if (j + 1 < n && script.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            current += script.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && script.at(i + 1) == QLatin1Char('-')) {
            qsizetype j = script.indexOf(QLatin1Char('\n'), i);
            // Comments are skipped entirely. A line comment stops before its newline, so the
            // newline still separates the words around it.
            i = j < 0 ? n : j; // comments are dropped
        } else if (c == QLatin1Char('/') && i + 1 < n && script.at(i + 1) == QLatin1Char('*')) {
            qsizetype j = script.indexOf(QLatin1String("*/"), i + 2);
            i = j < 0 ? n : j + 2;
        } else if (script.mid(i, terminator.size()) == terminator) {
            // "SET TERM ^ ;" itself ends with the terminator in force before it.
            finish();
            // The terminator is matched exactly, in case and length, and may be several characters
            // long.
            i += terminator.size();
        } else {
            current += c;
            ++i;
        }
    }
    finish();
    return out;
}

void runSqlScript(Transaction& tr, const QString& script)
{
    static const QRegularExpression ddl(
        QStringLiteral("^\\s*(CREATE|ALTER|RECREATE|DROP|DECLARE|SET\\s+GENERATOR|COMMENT|GRANT)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& stmt : splitSqlScript(script)) {
        // A COMMIT statement is not sent to the server; it becomes a commit of tr.
        if (stmt.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0) {
            tr.commit();
            continue;
        }
        Query::executeRaw(tr, stmt);
        // Only statements that match the pattern are committed at once. Others, such as inserts,
        // stay in the transaction until the next such statement, an explicit COMMIT, or the final
        // commit.
        if (ddl.match(stmt).hasMatch())
            tr.commit();
    }
    tr.commit();
}

} // namespace db
