#pragma once
// One workstation with the admission screens registered and created, as
// reception uses the program; the screen's own logic holds the visit.
#include "tests/admission/clinic.h"
#include "src/admission/screens/admissionscreens.h"
#include "src/admission/screens/fhasta.h"
#include "src/platform/ui/screenregistry.h"

struct AdmissionScreens : Clinic {
    ui::ScreenRegistry screens;
    admission::Fhasta* fhasta = nullptr;

    explicit AdmissionScreens(const QString& databaseName) : Clinic(databaseName)
    {
        admission::registerAdmissionScreens(screens, session);
        screens.createInOrder({"fhasta", "fhizmetdetay"});
        fhasta = screens.screenAs<admission::Fhasta>("fhasta");
    }
    ~AdmissionScreens()
    {
        delete screens.screen("fhizmetdetay");
        delete fhasta;
    }
    AdmissionScreens(const AdmissionScreens&) = delete;
    AdmissionScreens& operator=(const AdmissionScreens&) = delete;

    // Typed into the screen's visit (the Clinic's own logic is not on the screen).
    void set(const QVariantMap& values)
    {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            fhasta->logic().thastakabul.setValue(it.key(), it.value());
    }
};
