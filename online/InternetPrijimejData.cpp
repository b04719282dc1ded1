// Download of a position from the position server onto its object, every frame.
#include "online/InternetPrijimejData.h"

#include "platform/World.h"

namespace online {

// Starts one read sequence per frame. The y request goes out only after x has arrived and parsed,
// so a position takes two round trips. Sequences of successive frames can overlap, and they share
// the xpozice and ypozice fields.
void InternetPrijimejData::describe(platform::FieldList<InternetPrijimejData>& fields) {
    fields.field("xpozice", &InternetPrijimejData::xpozice)
        .field("ypozice", &InternetPrijimejData::ypozice)
        .field("actual", &InternetPrijimejData::actual);
}

void InternetPrijimejData::awake() {
    const std::string& base = world().config().positionServer;
    url = base + "readx.php";
    url2 = base + "ready.php";
}

void InternetPrijimejData::update() { startSequence("NactiData", NactiData()); }

platform::Sequence InternetPrijimejData::NactiData() {
    auto xRequest = xReads_.start(world().http(), url);
    if (!xRequest) co_return;
    platform::WaitForResponse xReply{std::move(xRequest)};
    const auto x = world().culture().parseFloat(co_await xReply);
    if (!x) co_return;
    xpozice = *x;

    auto yRequest = yReads_.start(world().http(), url2);
    // The new x is already stored here, so a full set of y slots still leaves the object where it
    // was.
    if (!yRequest) co_return;
    platform::WaitForResponse yReply{std::move(yRequest)};
    const auto y = world().culture().parseFloat(co_await yReply);
    if (!y) co_return;
    ypozice = *y;
    // Any depth the object had is replaced by 0.
    object().setPosition({xpozice, ypozice, 0.0f});
}

} // namespace online
