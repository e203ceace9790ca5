// A window that calls the composer and the pickers as the examination screen
// will, for looking at them by hand: pickers_demo DATABASE. The chosen codes
// and drugs are only listed in the window.
#include "src/clinical/pickers/screens/ficdkodliste.h"
#include "src/clinical/pickers/screens/pickercalls.h"
#include "src/core/fgirislogic.h"
#include "src/core/session.h"
#include "src/platform/db/database.h"
#include "src/platform/ui/qtmessageservice.h"
#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// Receives each diagnosis the picker hands over and appends it to the window's list, with the mode
// shown as its integer value; returning true accepts every pick.
struct ListedDiagnoses : clinical::DiagnosisTarget {
    // Set by main before any button can be clicked; pickDiagnosis calls addItem through it with no
    // null check.
    QListWidget* list = nullptr;
    bool pickDiagnosis(clinical::DiagnosisMode mode, const QString& kod, const QString& aciklama) override
    {
        list->addItem(QStringLiteral("Tanı (%1): %2 %3").arg(int(mode)).arg(kod, aciklama));
        return true;
    }
};

// Receives each chosen drug and lists its number, name and AKTIF value; returning true accepts
// every drug.
struct ListedDrugs : clinical::DrugTarget {
    QListWidget* list = nullptr;
    bool pickDrug(const clinical::ChosenDrug& d) override
    {
        list->addItem(QStringLiteral("İlaç: %1 %2 (aktif %3)").arg(d.ilacNo, d.ilacAdi, d.aktif));
        return true;
    }
};

} // namespace

int main(int argc, char** argv)
{
    db::prepareClientEnvironment();
    QApplication app(argc, argv);
    // The database name is the one required argument; without it qFatal ends the program before
    // anything is built.
    if (app.arguments().size() < 2)
        qFatal("pickers_demo DATABASE");
    ui::QtMessageService messages;
    core::Session session(messages);
    // The temporary directory serves as the program directory for the login logic and is removed
    // when main returns.
    QTemporaryDir programDir;
    core::FgirisLogic giris(session, programDir.path());
    // Logs in as admin/admin; any result other than LoggedIn exits with status 1 before the window
    // is built.
    if (giris.login(app.arguments().at(1), QStringLiteral("admin"), QStringLiteral("admin"))
        != core::LoginResult::LoggedIn)
        return 1;
    clinical::PickerCalls calls(session);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Muayene (deneme)"));
    auto* sikayet = new QPlainTextEdit(&window);
    sikayet->setObjectName(QStringLiteral("sikayet"));
    auto* list = new QListWidget(&window);
    auto* ackButton = new QPushButton(QStringLiteral("Şikayet Oluştur"), &window);
    auto* icdButton = new QPushButton(QStringLiteral("Kesin Tanı Ekle"), &window);
    auto* ilacButton = new QPushButton(QStringLiteral("İlaç Ekle"), &window);
    auto* listButton = new QPushButton(QStringLiteral("Icd Kod Listesi"), &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(sikayet);
    layout->addWidget(ackButton);
    layout->addWidget(icdButton);
    layout->addWidget(ilacButton);
    layout->addWidget(listButton);
    layout->addWidget(list);
    ListedDiagnoses diagnoses;
    diagnoses.list = list;
    ListedDrugs drugs;
    drugs.list = list;
    // Every lambda captures main's locals by reference; they stay valid because they all outlive
    // app.exec. The composer gets section 1 and the current complaint text, and its result
    // replaces that text.
    QObject::connect(ackButton, &QPushButton::clicked,
                     [&] { sikayet->setPlainText(calls.ackgetir(&window, 1, sikayet->toPlainText())); });
    QObject::connect(icdButton, &QPushButton::clicked,
                     [&] { calls.ICdKoduGetir(&window, clinical::DiagnosisMode::Final, diagnoses); });
    QObject::connect(ilacButton, &QPushButton::clicked, [&] { calls.ilacadiGetir(&window, 1, drugs); });
    // Built once, so each click of the list button runs the same screen again.
    clinical::Ficdkodliste codeList(session);
    QObject::connect(listButton, &QPushButton::clicked, [&] { codeList.exec(); });
    window.resize(600, 500);
    window.move(0, 0);
    window.show();
    const int code = app.exec();
    // The connection is closed only after the event loop has ended and no screen can still use it.
    session.dbase.disconnect();
    return code;
}
