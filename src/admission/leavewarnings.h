#pragma once
// Warnings shown when a field is left (a doubtful identity number or birth
// date). They warn once per value: the warning box itself takes the focus from
// the field, and leaving the field again with the same value needs no second
// box. The value always stays as typed.
#include "src/platform/ui/messageservice.h"
#include <QHash>
#include <QString>

namespace admission {

class LeaveWarnings {
public:
    // Shows `warning` (when not empty) unless it was shown for this value of the field already.
    void check(ui::MessageService& messages, const QString& field, const QString& value, const QString& warning)
    {
        if (warning.isEmpty()) {
            m_warned.remove(field);
            return;
        }
        const auto at = m_warned.constFind(field);
        if (at != m_warned.cend() && *at == value)
            return;
        m_warned.insert(field, value);
        messages.warning(QStringLiteral("Uyarı"), warning);
    }
    // A new record: every value is new again.
    void reset() { m_warned.clear(); }

private:
    QHash<QString, QString> m_warned;
};

} // namespace admission
