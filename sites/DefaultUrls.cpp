/*
 * Defines the table of built-in addresses as views over string literals, so reading it allocates
 * nothing and the views stay valid for the whole run. The include is needed here: a const array at
 * namespace scope is private to its source file unless an extern declaration comes first.
 */
#include "DefaultUrls.h"

namespace kestrova {

// The size stands both here and in the header and must change in both. One address too many does
// not compile, but one too few leaves an empty view at the end without an error.
const std::array<std::string_view, 41> kDefaultUrls = {
    // Index 0 is shown at Start when no list file is chosen.
    "https://www.pch.com/",
    // Shopping
    "https://www.barnesandnoble.com/",
    "https://www.powells.com/",
    "https://www.guitarcenter.com/",
    "https://bandcamp.com/",
    "https://www.gap.com/",
    "https://www.llbean.com/",
    "https://www.dell.com/en-us/shop",
    "https://www.microsoft.com/en-us/store/b/home",
    "https://www.bestbuy.com/",
    "https://www.newegg.com/",
    "https://www.staples.com/",
    "https://www.macys.com/",
    "https://www.freecycle.org/",
    // Online auctions
    "https://www.ebay.com/",
    "https://shopgoodwill.com/",
    "https://www.govdeals.com/",
    "https://www.liveauctioneers.com/",
    // Travel
    "https://www.expedia.com/",
    "https://www.booking.com/",
    "https://www.united.com/en/us",
    "https://www.enterprise.com/en/home.html",
    // Sports
    "https://www.espn.com/nfl/",
    "https://www.nba.com/standings",
    "https://www.mlb.com/scores",
    // Finance
    "https://www.morningstar.com/",
    "https://www.chase.com/",
    "https://www.freetaxusa.com/",
    // Entertainment
    "https://www.imdb.com/showtimes/",
    "https://www.tvguide.com/listings/",
    "https://www.pogo.com/",
    // Cars
    "https://www.kbb.com/",
    "https://www.edmunds.com/car-reviews/",
    // Health
    "https://www.mayoclinic.org/diseases-conditions",
    "https://medlineplus.gov/",
    // Jobs
    "https://www.indeed.com/",
    "https://www.usajobs.gov/",
    // Community
    "https://www.reddit.com/",
    "https://www.meetup.com/",
    // News
    "https://www.reuters.com/world/",
    // Weather
    "https://www.weather.gov/",
};

} // namespace kestrova
