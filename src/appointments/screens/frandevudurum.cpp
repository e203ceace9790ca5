/*
 * Builds the status-definitions screen: an editable two-column grid over the logic's status list,
 * plus a row of buttons that each forward to one FrandevudurumLogic call. The colour column is
 * drawn and edited by a local delegate. The delegate reads raw field values from the grid's model
 * to paint. It does not write through setModelData; instead it hands the chosen colour straight to
 * the logic. formShow loads the list only while it is not open yet.
 */
#include "src/appointments/screens/frandevudurum.h"

#include "fields.h"
#include "src/platform/db/dataset.h"
#include "src/platform/planner/appointmentrules.h"
#include "src/platform/ui/buttonrow.h"
#include "src/platform/ui/datasetgrid.h"
#include "src/platform/ui/screennames.h"

#include <QColorDialog>
#include <QComboBox>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace appointments {

namespace D = fields::RANDEVUDURUM;

namespace {

// The colour column: a swatch and the colour number, or "Renk Seçilmemiş"; its
// editor is a list of colours with "Diğer Renk…" opening the colour dialog.
class ColourDelegate : public QStyledItemDelegate {
public:
    ColourDelegate(FrandevudurumLogic& logic, ui::DatasetModel& model, QObject* parent)
        : QStyledItemDelegate(parent), m_logic(logic), m_model(model)
    {}

    // Paints from the raw field value rather than the model's display text. It fills the
    // background first. When colourFromNumberText parses the value, it draws a square swatch inset
    // 3 px from the top and bottom, and the text then starts 6 px right of it. For example, a 24
    // px row gives an 18 px swatch. The label always comes from colourText, so a row without a
    // colour still shows text. save and restore keep the pen changes from reaching other cells.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QVariant raw = m_model.rawValue(index.row(), index.column());
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        p->save();
        p->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
        QRect text = option.rect.adjusted(4, 0, -2, 0);
        if (const auto colour = planner::rules::colourFromNumberText(raw.toString())) {
            const int side = option.rect.height() - 6;
            const QRect swatch(text.left(), option.rect.top() + 3, side, side);
            p->fillRect(swatch, *colour);
            p->setPen(Qt::gray);
            p->drawRect(swatch);
            text.setLeft(swatch.right() + 6);
        }
        p->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
        p->drawText(text, Qt::AlignVCenter | Qt::AlignLeft, FrandevudurumLogic::colourText(raw));
        p->restore();
    }

    // The first item carries an invalid QColor, which reaches setColour as "no colour". The eight
    // named items carry their colours as item data and show a 12 px icon. The last item's data is
    // the string "diger", which the activated handler tells apart from a colour.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->addItem(QStringLiteral("Renk Seçilmemiş"), QColor());
        const QList<QPair<QString, QColor>> colours = {
            {QStringLiteral("Kırmızı"), QColor(0xF4, 0x43, 0x36)},
            {QStringLiteral("Turuncu"), QColor(0xFF, 0x98, 0x00)},
            {QStringLiteral("Sarı"), QColor(0xFF, 0xEB, 0x3B)},
            {QStringLiteral("Yeşil"), QColor(0x8B, 0xC3, 0x4A)},
            {QStringLiteral("Mavi"), QColor(0x64, 0xB5, 0xF6)},
            {QStringLiteral("Mor"), QColor(0xBA, 0x68, 0xC8)},
            {QStringLiteral("Gri"), QColor(0xBD, 0xBD, 0xBD)},
            {QStringLiteral("Beyaz"), QColor(Qt::white)},
        };
        for (const auto& [name, c] : colours) {
            QPixmap swatch(12, 12);
            swatch.fill(c);
            box->addItem(QIcon(swatch), name, c);
        }
        box->addItem(QStringLiteral("Diğer Renk…"), QStringLiteral("diger"));
        // The choice goes to the logic the moment an item is activated, not through setModelData.
        // Cancelling the colour dialog yields an invalid colour, the same value as "Renk
        // Seçilmemiş".
        connect(box, &QComboBox::activated, box, [this, box](int i) {
            if (box->itemData(i).toString() == QLatin1String("diger")) {
                const QColor c = QColorDialog::getColor(Qt::white, box, QStringLiteral("Renk Seçiniz"));
                m_logic.setColour(c.isValid() ? c : QColor());
            } else {
                m_logic.setColour(box->itemData(i).value<QColor>());
            }
        });
        return box;
    }
    // The editor does not start from the stored value, and closing it writes nothing to the model;
    // the only write is the setColour call made on activation.
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

private:
    FrandevudurumLogic& m_logic;
    ui::DatasetModel& m_model;
};

} // namespace

Frandevudurum::Frandevudurum(core::Session& session, QWidget* parent)
    : ui::Screen({screenname::frandevudurum, QStringLiteral("Randevu Durum Tanımları"), {560, 420}, false}, parent),
      m_logic(own<FrandevudurumLogic>(session))
{
    m_grid = new ui::DatasetGrid(m_logic.list(), this);
    // Both columns have readOnly cleared so the grid lets the user type into them.
    ui::GridColumn name = ui::GridColumn::text(D::DURUMADI, QStringLiteral("Randevu Durum Açıklama"), 260);
    name.readOnly = false;
    ui::GridColumn colour = ui::GridColumn::text(D::DURUMRENK, QStringLiteral("Durum Renk"), 200);
    colour.readOnly = false;
    m_grid->setColumns({name, colour});
    m_grid->view()->setSortingEnabled(false);
    m_grid->view()->horizontalHeader()->setSectionsMovable(false);
    // The delegate is bound to column 1, which is the second entry given to setColumns
    // (DURUMRENK). Reordering that list would move the delegate onto the name column.
    m_grid->view()->setItemDelegateForColumn(1, new ColourDelegate(m_logic, *m_grid->model(), this));

    m_ekle = new QPushButton(QStringLiteral("Ekle"), this);
    m_sil = new QPushButton(QStringLiteral("Sil"), this);
    m_duzenle = new QPushButton(QStringLiteral("Düzenle"), this);
    m_kaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    m_vazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    m_yenile = new QPushButton(QStringLiteral("Yenile"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(ui::buttonRow({m_ekle, m_sil, m_duzenle, m_kaydet, m_vazgec, m_yenile}));

    // After ekle, the list's current row is taken as the new row and its name cell is opened for
    // typing. A negative row skips the edit.
    connect(m_ekle, &QPushButton::clicked, this, [this] {
        m_logic.ekle();
        const int row = m_logic.list().currentRow();
        if (row >= 0)
            m_grid->view()->edit(m_grid->model()->index(row, 0));
    });
    connect(m_sil, &QPushButton::clicked, this, [this] { m_logic.sil(); });
    connect(m_duzenle, &QPushButton::clicked, this, [this] { m_logic.duzenle(); });
    connect(m_kaydet, &QPushButton::clicked, this, [this] { m_logic.kaydet(); });
    connect(m_vazgec, &QPushButton::clicked, this, [this] { m_logic.vazgec(); });
    connect(m_yenile, &QPushButton::clicked, this, [this] { m_logic.yenile(); });
}

// Reopening the screen keeps what is already loaded; only a list that is not open gets yenile.
void Frandevudurum::formShow()
{
    if (!m_logic.list().isOpen())
        m_logic.yenile();
}

} // namespace appointments
