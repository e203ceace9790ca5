#pragma once
// The logic of the provinces screen fililce ("İl/İlçe Tanımlama"): the
// provinces and foreign countries, the districts of the current one, their
// numbers (highest plus one; district numbers over all provinces), and
// deleting a province or district that no stored record names.
#include "src/platform/db/dataset.h"
#include <QObject>

namespace core {
class Session;
}

namespace catalogues {

class FililceLogic : public QObject {
    Q_OBJECT
public:
    explicit FililceLogic(core::Session& session, QObject* parent = nullptr);

    db::Dataset til;
    db::Dataset tilce; // the districts of the current province
    db::Dataset tilkodbul;
    db::Dataset tilcekodbul;

    void formShow();
    bool postIl();
    bool postIlce();
    bool silIl();
    bool silIlce();

private:
    // The current province changed: its districts are read.
    void ilChanged();
    core::Session& m_s;
};

} // namespace catalogues
