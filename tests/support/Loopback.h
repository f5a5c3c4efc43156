#pragma once

#include <cstdint>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace qinv::test {

// Binds `socket` to a free port of 127.0.0.1 and returns the port.
inline std::uint16_t bindLoopback(int socket)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(socket, reinterpret_cast<sockaddr *>(&a), sizeof a);
    socklen_t length = sizeof a;
    ::getsockname(socket, reinterpret_cast<sockaddr *>(&a), &length);
    return ntohs(a.sin_port);
}

} // namespace qinv::test
