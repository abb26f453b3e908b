#pragma once

namespace dealer {

struct HttpRequest;
struct HttpResponse;

/// The dealer's web addresses next to the DataSnap service: the public-address service
/// (GET /ip), the request form (/formmailgonder.aspx, submissions stored), the payment page
/// (/odeme, shows what it received), the dealer's site (/) and the setup download
/// (/exe/TarvelSetup.exe). False when the request is none of them.
bool answerWebPage(const HttpRequest &request, HttpResponse &response);

} // namespace dealer
