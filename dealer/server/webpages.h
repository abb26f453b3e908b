#pragma once

namespace httplib {
class Server;
}

namespace dealer {

/// The dealer's web addresses next to the DataSnap service: the public-address service
/// (GET /ip), the request form (/formmailgonder.aspx, submissions stored), the payment page
/// (/odeme, shows what it received), the dealer's site (/) and the setup download
/// (/exe/TarvelSetup.exe).
void addWebPages(httplib::Server &http);

} // namespace dealer
