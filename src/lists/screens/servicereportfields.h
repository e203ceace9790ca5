#pragma once
// What the two service-report screens share: the filter fields both have
// (service group, group type, "Ameliyatlar" and the dates) read and shown,
// the "Hizmetler" chooser, the grid's number columns and the buttons.
#include "src/lists/servicereportfilter.h"
#include "src/platform/ui/form.h"
#include "src/platform/ui/datasetgrid.h"
#include <QComboBox>
#include <QPointer>

class QPushButton;

namespace core {
class Session;
}
namespace db {
class Dataset;
}

namespace lists {

class ServiceChooser;

namespace servicefields {
inline const QString kPol = QStringLiteral("lpol"), kGrup = QStringLiteral("lgrup"), kTur = QStringLiteral("ltur"),
                     kHizmet = QStringLiteral("ehizmetler"), kKurumGrup = QStringLiteral("lkurumgrup"),
                     kAmeliyat = QStringLiteral("chkameliyat"), kTar1 = QStringLiteral("tar1"),
                     kTar2 = QStringLiteral("tar2"), kDoktor = QStringLiteral("ldoktor"),
                     kGeltip = QStringLiteral("geltip");
inline const QString kCount = QStringLiteral(",0"), kAmount = QStringLiteral(",0.00");

// The rows both screens have: "Hizmet Grupları", "Hizmet Grup Tür",
// "Hizmetler" (its chooser), "Ameliyatlar" and the two dates.
ui::FormRow grupRow(db::Dataset& thizmetgrup);
ui::FormRow turRow(core::Session& session);
ui::FormRow hizmetRow(ServiceChooser* chooser);
ui::FormRow ameliyatRow();
ui::FormRow tar1Row();
ui::FormRow tar2Row();
// The shared fields into the filter, and back.
void readShared(ui::Form& form, ServiceFilter& f);
void showShared(ui::Form& form, const ServiceFilter& f);

// A right-aligned number column of a report grid.
ui::GridColumn numberColumn(const QString& field, const QString& title, const QString& format);
// Read-only, whole rows selected.
void prepareGrid(ui::DatasetGrid* grid);
} // namespace servicefields

// "Hizmetler": the services of the chooser table, code and name in two columns
// of the open list. In the service report the code comes first and only an
// entry of the list can be chosen; in the service/patient report the name
// comes first and a code may also be typed. Delete or Backspace on a closed
// list empties it. Follows its dataset: reopening it refills the entries.
class ServiceChooser : public QComboBox {
    Q_OBJECT
public:
    enum class Mode { CodeFirst, NameFirstTyped };
    ServiceChooser(db::Dataset& list, Mode mode, QWidget* parent = nullptr);
    // The chosen (or typed) service code; empty for none.
    QString code() const;
    void setCode(const QString& code);
    void reload();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QPointer<db::Dataset> m_list;
    Mode m_mode;
};

} // namespace lists
