// What every widget component shares: its rect on the screen, as scene data.
#pragma once

#include "engine/core/ScreenElement.h"
#include "engine/ui/WidgetRect.h"
#include "platform/Component.h"
#include "platform/Fields.h"

#include <string_view>
#include <vector>

namespace engine::ui {

/// The screen rect of a widget component (Panel, Text, Image and the on-screen controls). Scene
/// fields "anchor", "position" and "size" (see WidgetRect); they are read when the object wakes,
/// and only a windowed device draws by them. The parent rect is that of the first widget on the
/// nearest ancestor that has one, or the whole screen.
class Widget : public core::ScreenElement {
public:

    /// The rect as read at awake; the default rect until then, and after a faulty field.
    const WidgetRect& rect() const { return rect_; }
    void setRect(const WidgetRect& rect) { rect_ = rect; }

protected:
    /// Adds the rect fields to a widget type's field list.
    template <class C> static void describeRect(platform::FieldList<C>& f) {
        using List = std::vector<float>;
        f.field("anchor", static_cast<List C::*>(&Widget::anchor_))
            .field("position", static_cast<List C::*>(&Widget::position_))
            .field("size", static_cast<List C::*>(&Widget::size_));
    }
    /// Reads the rect fields of `self`; a faulty one is reported once (naming `typeName` and the
    /// object) and the default rect is used.
    void readRect(const platform::Component& self, std::string_view typeName);

private:
    std::vector<float> anchor_;
    std::vector<float> position_;
    std::vector<float> size_;
    WidgetRect rect_;
};

} // namespace engine::ui
