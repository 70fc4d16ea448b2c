#pragma once

#include <string>

namespace glintmoor {

// What a finished web request brought back. `ok` means the transfer completed and the server
// answered with a status below 400; otherwise `error` says what went wrong (the transport's
// message, or "HTTP <status>"). The body is kept either way: some services put their answer in
// an error page.
struct WebResponse {
    bool ok = false;
    bool timedOut = false;
    long status = 0;
    std::string body;
    std::string error;
};

}  // namespace glintmoor
