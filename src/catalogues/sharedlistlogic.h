#pragma once
// The logic of a screen that edits one of the lookup module's shared lists
// (service types, service groups): every drop-down of the program reads the
// same dataset and shows a change at once. Rows are added and changed, never
// deleted; a refused save shows the database's own text.
#include <QObject>

namespace core {
class Session;
}
namespace db {
class Dataset;
}

namespace catalogues {

class SharedListLogic : public QObject {
    Q_OBJECT
public:
    // Reads the list again, dropping a row left half-typed.
    void formShow();
    bool post();

protected:
    // `openFailure`: what the user reads when the list cannot be read.
    SharedListLogic(core::Session& session, db::Dataset& list, QString openFailure, QObject* parent);

    core::Session& m_s;

private:
    db::Dataset& m_list;
    QString m_openFailure;
};

} // namespace catalogues
