#pragma once
// The logic of the service types screen fhizmettur ("Hizmet Türleri"): it
// edits the lookup module's shared types, so every drop-down of the program
// shows a change at once. Types are added and changed, never deleted.
#include "src/catalogues/sharedlistlogic.h"
#include <QVariant>

namespace catalogues {

class FhizmetturLogic : public SharedListLogic {
    Q_OBJECT
public:
    explicit FhizmetturLogic(core::Session& session, QObject* parent = nullptr);

    db::Dataset& thizmettur; // fveriler's

    // The colour chosen for the current row (0x00BBGGRR); puts the row into edit.
    void setColour(quint32 bgr);

    // What the colour column shows: the value in hexadecimal, or "Renk
    // Seçilmemiş" when the row has no readable colour.
    static QString colourText(const QVariant& stored);
};

} // namespace catalogues
