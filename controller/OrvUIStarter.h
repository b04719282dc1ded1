// The start-up component of every scene: makes the controller object when the scene has none.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Resources.h"

namespace controller {

/// When it is created, copies the template `menuUI_ANDROID` (the controller object with its
/// panels) under the name "OrvUI", unless the scene already holds an object "OrvUI_ANDROID".
class OrvUIStarter final : public platform::Component {
public:
    static void describe(platform::FieldList<OrvUIStarter>& f);

    void awake() override;

    platform::TemplateRef menuUI_ANDROID;

private:
    platform::ObjectRef m_Go;
};

} // namespace controller
