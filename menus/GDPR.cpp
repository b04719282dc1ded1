// The consent panel: asks once whether the player consents, stores the answer, can be reopened.
#include "menus/GDPR.h"

#include "controller/StoreKeys.h"
#include "platform/World.h"

namespace menus {

// Each button handler is one call of answer, which writes both store keys and then shows or hides
// the canvas. start reads back the answered key alone.
void GDPR::describe(platform::FieldList<GDPR>& f) {
    f.field("GDPRCanvas", &GDPR::GDPRCanvas)
        .operation("onYesClick", &GDPR::onYesClick)
        .operation("onNoClick", &GDPR::onNoClick)
        .operation("onPLClick", &GDPR::onPLClick);
}

void GDPR::start() {
    // Consent plays no part here: a refusal is also an answer and keeps the panel hidden.
    const bool answered = world().store().getInt(controller::keys::resultGdpr) == 1;
    if (platform::Object* canvas = GDPRCanvas.get()) canvas->setActive(!answered);
}

void GDPR::onYesClick() { answer(1, 1, false); }

void GDPR::onNoClick() { answer(1, 0, false); }

void GDPR::onPLClick() { answer(0, 0, true); }

// Both keys are written on every call, so withdrawing an answer also clears an earlier consent.
void GDPR::answer(int answered, int consent, bool shown) {
    platform::Store& store = world().store();
    store.setInt(controller::keys::resultGdpr, answered);
    store.setInt(controller::keys::resultGdprSdk, consent);
    if (platform::Object* canvas = GDPRCanvas.get()) canvas->setActive(shown);
}

} // namespace menus
