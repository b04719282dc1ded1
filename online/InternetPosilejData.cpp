// Upload of its object's position to the position server, a request every frame.
#include "online/InternetPosilejData.h"

#include "online/QueryText.h"
#include "platform/World.h"

namespace online {

// Builds both request addresses once in awake(), so that must run before either sequence. Each
// update() then starts an upload of the object's current x and y. Uploads and reads hold separate
// slots, so neither uses up the other's.
void InternetPosilejData::describe(platform::FieldList<InternetPosilejData>& fields) {
    fields.field("actual", &InternetPosilejData::actual);
}

void InternetPosilejData::awake() {
    const std::string& base = world().config().positionServer;
    url = base + "ajax.php";
    urlwrite = base + "ajaxwrite.php?x=";
}

void InternetPosilejData::update() { startSequence("PosliData", PosliData()); }

platform::Sequence InternetPosilejData::PosliData() {
    const platform::Vec3 position = object().position();
    const platform::Culture& culture = world().culture();
    // In a culture with a decimal comma 3.5 goes out as "3,5", since the encoder keeps commas.
    urlwrite2 = urlwrite + encodeQueryValue(culture.formatFloat(position.x)) + "&y=" +
                encodeQueryValue(culture.formatFloat(position.y));
    auto request = writes_.start(world().http(), urlwrite2);
    // With four uploads still pending, this frame's position is dropped, not queued.
    if (!request) co_return;
    platform::WaitForResponse reply{std::move(request)};
    co_await reply;
}

platform::Sequence InternetPosilejData::NactiData() {
    auto request = reads_.start(world().http(), url);
    if (!request) co_return;
    platform::WaitForResponse reply{std::move(request)};
    if (const auto number = world().culture().parseInt(co_await reply)) actual = *number;
}

} // namespace online
