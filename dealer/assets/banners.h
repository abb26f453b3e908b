#pragma once

#include <QByteArray>

// The three banners of the client's main window. Each call makes the same bytes; callable from
// any thread.
namespace assets {

/// Header banner, 409 × 100 animated GIF: "KAMPANYA" slides in, the offer appears under it and a
/// light sweeps over the word; loops forever.
QByteArray headerBannerGif();

/// Strip banner under the search bar, `width` × 50 animated GIF: beside a fixed "DUYURU" label
/// the dealer's announcements stand one at a time and scroll out to the left as the next comes
/// in, in an endless loop. Widths outside 200 … 3840 are brought to the nearer limit.
QByteArray stripBannerGif(int width = 1200);

/// Bottom banner, 1600 × 40 Windows bitmap (24 bits per pixel): the brands the dealer carries,
/// spaced evenly so the picture joins itself when it scrolls round.
QByteArray bottomBannerBmp();

} // namespace assets
