// The consent panel: asks once whether the player consents, stores the answer, can be reopened.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"

namespace menus {

/// Field GDPRCanvas: the consent panel it shows and hides (it sits on an object that stays
/// shown, so that reopening can reach it). Operations onYesClick, onNoClick and onPLClick for the
/// panel's buttons. The answers are stored without a save of their own.
class GDPR final : public platform::Component {
public:
    static void describe(platform::FieldList<GDPR>& f);

    /// Hides the panel when the question was answered ("result_gdpr" is 1), else shows it.
    void start() override;

    /// Consent given: answered, consent 1, panel hidden.
    void onYesClick();
    /// Consent refused: answered, consent 0, panel hidden.
    void onNoClick();
    /// The answer withdrawn: not answered, consent 0, the question shown again.
    void onPLClick();

    platform::ObjectRef GDPRCanvas;

private:
    void answer(int answered, int consent, bool shown);
};

} // namespace menus
