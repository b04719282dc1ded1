// Text made safe for a query value of a request address.
#pragma once

#include <string>
#include <string_view>

namespace online {

/// `text` with every byte percent-encoded ("%2B") except letters, digits, "-", ".", "_", "~"
/// and ",". A float's text may hold "+" (as in "1E+20"), which a server would read as a blank,
/// or whatever a culture writes for infinity.
std::string encodeQueryValue(std::string_view text);

} // namespace online
