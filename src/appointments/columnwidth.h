#pragma once
// The planners' common column width: one number per workstation in the program's
// settings file (orvelta.ini beside the executable), section "sutun1", key "id",
// as decimal text; and the width remembered for the program's run.
#include <QString>
#include <optional>

namespace appointments {

class ColumnWidth {
public:
    static constexpr int kDefault = 110;
    static constexpr int kMin = 40;
    static constexpr int kMax = 1000;

    // The settings file; tests and tools may name another.
    static QString file();
    static void setFile(const QString& path);

    // The stored width; nothing when the setting is missing, empty, or not a
    // usable width (a broken file must not break the grid).
    static std::optional<int> read();
    // Stores the width; false when the file cannot be written.
    static bool write(int width);

    // The width remembered since the program started (0: none yet).
    static int remembered();
    static void remember(int width);

    // The width a typed answer gives, or the Turkish reason it is refused.
    struct Parsed {
        std::optional<int> width;
        QString error;
    };
    static Parsed parse(const QString& text);

    // Open: the stored width (also remembered), else the default.
    static int atOpen();
};

} // namespace appointments
