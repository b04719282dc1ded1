// Download of a position from the position server onto its object, every frame.
#pragma once

#include "online/RequestSlots.h"
#include "platform/Component.h"
#include "platform/Fields.h"

#include <cstdint>
#include <string>

namespace online {

/// Each frame reads x ("readx.php") and then y ("ready.php") from the position server, as float
/// text in the device's culture, and puts its object at (x, y, 0).
class InternetPrijimejData : public platform::Component {
public:
    /// Requests of each kind that may be pending at once.
    static constexpr std::size_t requestsInFlight = 4;

    static void describe(platform::FieldList<InternetPrijimejData>& fields);

    void awake() override;
    void update() override;

    /// Reads one position and applies it. A reply that is not a number ends it there: a bad x
    /// changes nothing, a bad y keeps the new `xpozice` and leaves `ypozice` and the object.
    platform::Sequence NactiData();

    /// The last x and y read.
    float xpozice = 0.0f;
    float ypozice = 0.0f;
    /// Kept as configured; nothing reads or writes it.
    std::int32_t actual = 0;

private:
    std::string url;   ///< base address + "readx.php"
    std::string url2;  ///< base address + "ready.php"
    RequestSlots xReads_{requestsInFlight, platform::HttpLane::Reads};
    RequestSlots yReads_{requestsInFlight, platform::HttpLane::Reads};
};

} // namespace online
