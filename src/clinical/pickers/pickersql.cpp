/*
 * Defines the statements behind the phrase composer, the ICD pickers and the drug picker. The
 * search statements are built at run time around the type-ahead condition on a stored search
 * column. Each comes in two forms: a plain one and a narrow one that inserts a plan clause before
 * the order by.
 */
#include "src/clinical/pickers/pickersql.h"
#include "src/platform/ui/typeahead.h"

namespace clinical::sql {

const char* const phrasesOfSection = "select * from epikrizgrup where egrupno=:egrupno order by eaciklama";
const char* const phraseInsert =
    "insert into epikrizgrup (EGRUPNO, EACIKLAMA, EACKNO) values (:EGRUPNO, :EACIKLAMA, :EACKNO)";
// Update and delete find a phrase by EACKNO alone, the key bound from the row's old value.
const char* const phraseUpdate = "update epikrizgrup set EACIKLAMA = :EACIKLAMA where EACKNO = :OLD_EACKNO";
const char* const phraseDelete = "delete from epikrizgrup where EACKNO = :OLD_EACKNO";

// A null PASIF counts as active, so only the value '1' hides a code.
const char* const activeCodes = "select l.icdkodno,l.icdkodaciklama from icdkod l "
                                "where (l.pasif is null or l.pasif<>'1') order by l.icdkodno";

// The stored search column ICDARAMA holds the description folded (see the
// schema's search columns); the passive condition stands apart, so a passive
// code stays hidden whatever the search finds.
static QString codesSearch(const char* plan)
{
    // The plan text is placed right before "order by", so it must end with a blank: "" gives
    // "(cond) order by", and the narrow form gives "(cond) plan sort (l natural) order by".
    return QStringLiteral("select l.icdkodno,l.icdkodaciklama from icdkod l "
                          "where (l.pasif is null or l.pasif<>'1') and (%1) %2order by l.icdkodno")
        .arg(ui::typeAheadCondition(QStringLiteral("l.icdarama")), QLatin1String(plan));
}
QString activeCodesSearch() { return codesSearch(""); }
QString activeCodesSearchNarrow() { return codesSearch("plan sort (l natural) "); }

// The computed group name is the first ordering key, so codes of one group stay together.
const char* const codesByGroup = "select (select icdgrupad from icdgrup where icdgrupno=l.icdgrupno) as grup, "
                                 "l.icdkodno,l.icdkodaciklama,l.pasif from icdkod l order by grup,l.icdkodno";
// The update writes the description back along with PASIF, so whatever value the row holds for it
// is stored again.
const char* const codeUpdate =
    "UPDATE ICDKOD SET ICDKODACIKLAMA = :ICDKODACIKLAMA, PASIF = :PASIF WHERE ICDKODNO = :OLD_ICDKODNO";

const char* const drugs = "select e.* from ilacliste e order by e.ilacadi";

static QString drugsSearchWith(const char* plan)
{
    // Unlike the code search, this has no passive condition, so every drug row can match.
    return QStringLiteral("select e.* from ilacliste e where %1 %2order by e.ilacadi")
        .arg(ui::typeAheadCondition(QStringLiteral("e.ilacarama")), QLatin1String(plan));
}
QString drugsSearch() { return drugsSearchWith(""); }
QString drugsSearchNarrow() { return drugsSearchWith("plan sort (e natural) "); }

} // namespace clinical::sql
