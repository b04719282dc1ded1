// A position server of our own on a free loopback port, for the online tests.
#pragma once

#include "engine/http/Connection.h"
#include "engine/posserver/PositionServer.h"

#include <gtest/gtest.h>

#include <string>

namespace tests {

/// Starts a PositionServer on 127.0.0.1 and a free port; `get(path)` asks it directly.
class ServerFixture : public ::testing::Test {
public:
    /// A free port on 127.0.0.1, a few threads, the default base path.
    static engine::posserver::ServerSettings settings() {
        engine::posserver::ServerSettings s;
        s.port = 0;
        s.threads = 2;
        return s;
    }

protected:
    ServerFixture() : server(settings()) {
        const auto error = server.start();
        EXPECT_FALSE(error) << *error;
    }

    /// GET of base address + `path` on its own connection.
    engine::http::Reply get(const std::string& path) { return direct.get(server.baseAddress() + path); }

    engine::posserver::PositionServer server;
    engine::http::Connection direct;
};

} // namespace tests
