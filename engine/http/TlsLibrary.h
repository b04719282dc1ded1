// The TLS library, loaded at the first "https://" request rather than with the game.
#pragma once

#include "engine/http/Connection.h"
#include "engine/http/TlsSession.h"

#include <memory>
#include <string>

namespace engine::http {

/// The name of the entry point the TLS library exports (see TlsChannel.cpp).
inline constexpr const char* tlsClientEntry = "orvball_tls_client";
using TlsClientEntry = bool (*)(const TlsTrust& trust, std::shared_ptr<TlsClient>& client, std::string& error);

/// A TLS client trusting `trust`. The first call loads the library (OpenSSL with it), which then
/// stays for the life of the process; null, with the reason in `error`, when the library does
/// not load or `trust` holds no usable certificate.
std::shared_ptr<TlsClient> makeTlsClient(const TlsTrust& trust, std::string& error);

} // namespace engine::http
