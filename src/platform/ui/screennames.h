/*
 * Each constant's text is spelled exactly like its identifier. The constants are inline const
 * variables in a header, so every file that includes it shares one object per name. The registry
 * matches names by exact string, so the text here must equal the name each screen is registered
 * under.
 */
#pragma once
// The program's screens by name, shared by the menu, the registry and the
// buttons that open them: a misspelt screen name is a compile error.
#include <QString>

namespace screenname {

// Code that passes a literal such as "fhasta" instead of this constant only finds the same screen
// while both spellings agree; a mismatch makes the registry return null rather than fail to
// compile.
inline const QString fhasta = QStringLiteral("fhasta");
inline const QString fhastagelisliste = QStringLiteral("fhastagelisliste");
inline const QString fhastagelis = QStringLiteral("fhastagelis");
inline const QString fhastakayit = QStringLiteral("fhastakayit");
inline const QString fhastaliste = QStringLiteral("fhastaliste");
inline const QString fhastamesaj = QStringLiteral("fhastamesaj");
inline const QString fhastadetay = QStringLiteral("fhastadetay");
inline const QString fhizmetdetay = QStringLiteral("fhizmetdetay");
inline const QString ficdkodgiris = QStringLiteral("ficdkodgiris");
inline const QString fonlineprotokol = QStringLiteral("fonlineprotokol");
inline const QString fhizmetrapor = QStringLiteral("fhizmetrapor");
inline const QString fhizmethastarapor = QStringLiteral("fhizmethastarapor");
inline const QString frandevuplan = QStringLiteral("frandevuplan");
inline const QString fhaftalikrandevu = QStringLiteral("fhaftalikrandevu");
inline const QString frandevubilgi = QStringLiteral("frandevubilgi");
inline const QString frandevubilgihaftalik = QStringLiteral("frandevubilgihaftalik");
inline const QString ffirma = QStringLiteral("ffirma");
inline const QString fkullanicitanim = QStringLiteral("fkullanicitanim");
inline const QString fhizmet = QStringLiteral("fhizmet");
inline const QString ficdkodliste = QStringLiteral("ficdkodliste");
inline const QString fhizmetturgrup = QStringLiteral("fhizmetturgrup");
inline const QString fhizmettur = QStringLiteral("fhizmettur");
inline const QString fservis = QStringLiteral("fservis");
inline const QString fdoktor = QStringLiteral("fdoktor");
inline const QString frandevudurum = QStringLiteral("frandevudurum");
inline const QString fililce = QStringLiteral("fililce");
inline const QString fepikriztaniekle = QStringLiteral("fepikriztaniekle");
inline const QString fepikrizolustur = QStringLiteral("fepikrizolustur");
inline const QString filacsec = QStringLiteral("filacsec");
inline const QString fmedulafunction = QStringLiteral("fmedulafunction");

} // namespace screenname
