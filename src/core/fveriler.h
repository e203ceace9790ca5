#pragma once
// fveriler: the shared lookup datasets that screens bind their pickers and
// colours to. All run on the one connection and transaction.
#include <QObject>
#include <QVector>

namespace db {
class Dataset;
class Transaction;
} // namespace db

namespace core {

class Fveriler : public QObject {
    Q_OBJECT
    db::Transaction& m_ses; // first: the datasets below are made on it

public:
    explicit Fveriler(db::Transaction& ses, QObject* parent = nullptr);
    ~Fveriler() override;

    db::Dataset& tfirma;
    db::Dataset& til;
    db::Dataset& tilce; // districts of one province: set ilkod and open
    db::Dataset& thizmettur;
    db::Dataset& thizmetturgrup;
    db::Dataset& tsnettur;
    db::Dataset& trandevudurum;
    db::Dataset& trandevudrm;
    db::Dataset& tservis;
    db::Dataset& planservis;

    // The datasets reloaded at login, in their order.
    QVector<db::Dataset*> reloadedAtLogin() const;
    // Closes and reopens them, in order.
    void reloadAtLogin();

private:
    db::Dataset& make(const QString& name, const QString& select);
};

} // namespace core
