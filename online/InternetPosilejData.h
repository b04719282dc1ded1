// Upload of its object's position to the position server, a request every frame.
#pragma once

#include "online/RequestSlots.h"
#include "platform/Component.h"
#include "platform/Fields.h"

#include <cstdint>
#include <string>

namespace online {

/// Sends its object's world x and y to the position server each frame ("ajaxwrite.php"), as
/// float text in the device's culture, and can read the server's whole number ("ajax.php").
class InternetPosilejData : public platform::Component {
public:
    /// Requests of each kind that may be pending at once.
    static constexpr std::size_t requestsInFlight = 4;

    static void describe(platform::FieldList<InternetPosilejData>& fields);

    void awake() override;
    void update() override;

    /// Sends one upload of the object's current x and y; the reply is ignored.
    platform::Sequence PosliData();
    /// Reads "ajax.php" into `actual`; a reply that is not a whole number leaves it.
    platform::Sequence NactiData();

    /// The last upload address built.
    const std::string& lastUploadAddress() const { return urlwrite2; }

    /// The last whole number read from "ajax.php".
    std::int32_t actual = 0;

private:
    std::string url;        ///< base address + "ajax.php"
    std::string urlwrite;   ///< base address + "ajaxwrite.php?x="
    std::string urlwrite2;  ///< the last complete upload address
    RequestSlots writes_{requestsInFlight, platform::HttpLane::Uploads};
    RequestSlots reads_{requestsInFlight, platform::HttpLane::Reads};
};

} // namespace online
