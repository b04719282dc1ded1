// The image widget: a tinted texture, kept for the renderer.
#pragma once

#include "engine/ui/Widget.h"
#include "platform/Fields.h"
#include "platform/Ui.h"

namespace engine::ui {

/// Registered as "Image". Fields: color (white, opaque), texture (none) and the rect fields.
class ImageWidget final : public platform::Image, public Widget {
public:
    static void describe(platform::FieldList<ImageWidget>& f);

    void awake() override { readRect(*this, "Image"); }

    platform::Color color() const override { return color_; }
    void setColor(platform::Color color) override { color_ = color; }
    const platform::TextureRef& texture() const override { return texture_; }
    void setTexture(platform::TextureRef texture) override { texture_ = std::move(texture); }
    /// A plain-colour image drawn with a button's rounded corners, for a coloured card behind a button.
    bool rounded() const { return rounded_; }

private:
    platform::Color color_;
    platform::TextureRef texture_;
    bool rounded_ = false;
};

} // namespace engine::ui
