#pragma once
// The statements of the composer, the ICD pickers and the drug picker.
#include <QString>

namespace clinical::sql {

// Composer: the phrases of one section (:egrupno).
extern const char* const phrasesOfSection;
extern const char* const phraseInsert;
extern const char* const phraseUpdate;
extern const char* const phraseDelete;
inline constexpr const char* kPhraseGenerator = "EPIKRIZACKNOSAY";

// Diagnosis picker: the active codes, and the same searched (:arama).
extern const char* const activeCodes;
QString activeCodesSearch();
QString activeCodesSearchNarrow(); // the same, scanning (see ui::TypeAheadQuery)

// ICD code list: every code with its group's name.
extern const char* const codesByGroup;
extern const char* const codeUpdate;
inline constexpr const char* kGroupName = "GRUP"; // the group name the list computes

// Drug picker: every drug, and the drugs searched (:arama).
extern const char* const drugs;
QString drugsSearch();
QString drugsSearchNarrow();

} // namespace clinical::sql
